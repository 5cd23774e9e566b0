#pragma once
// Codes and bit masks of a data element: its value types, element-mode bits, status flag word
// and parameter control types.

#include <cstdint>

namespace datamodel {

// Type of an element's value in the system and in the device.
using DataValueType = int32_t;
inline constexpr DataValueType dvtNone = 0;       // records, commands without data
inline constexpr DataValueType dvtByteArray = 1;  // ValueTypeLength bytes
inline constexpr DataValueType dvtUInt8 = 2;
inline constexpr DataValueType dvtUInt16 = 3;
inline constexpr DataValueType dvtUInt24 = 4;
inline constexpr DataValueType dvtInt16 = 5;
inline constexpr DataValueType dvtInt24 = 6;
inline constexpr DataValueType dvtInt32 = 7;
inline constexpr DataValueType dvtFloat = 8;
inline constexpr DataValueType dvtDouble = 9;
inline constexpr DataValueType dvtBoolean = 10;
inline constexpr DataValueType dvtHartDate = 11;  // HART date in commands 128 and 131
inline constexpr DataValueType dvtDate12 = 12;
inline constexpr DataValueType dvtDate13 = 13;
inline constexpr DataValueType dvtString = 14;
inline constexpr DataValueType dvtDecimal = 15;
inline constexpr DataValueType dvtUInt32 = 16;

// The ValueTypeLength an element gets when its creation passes a negative length.
constexpr int32_t DefaultValueTypeLength(DataValueType type) {
    switch (type) {
        case dvtUInt8:
            return 1;
        case dvtUInt16:
            return 2;
        case dvtUInt24:
            return 3;
        case dvtInt16:
            return 2;
        case dvtInt24:
            return 3;
        case dvtInt32:
            return 4;
        case dvtFloat:
            return 4;
        case dvtDouble:
            return 8;
        case dvtBoolean:
            return 1;
        case dvtHartDate:
            return 8;
        case dvtDate12:
            return 8;
        case dvtDate13:
            return 17;
        case dvtString:
            return 10;
        case dvtUInt32:
            return 4;
        default:
            return 0;
    }
}

// Use of an element (ElementMode).
using ElementModeFlags = int32_t;
inline constexpr ElementModeFlags emUpload = 0x1;
inline constexpr ElementModeFlags emDownload = 0x2;
inline constexpr ElementModeFlags emDeviceCommand = 0x4;
inline constexpr ElementModeFlags emMarksDataSetChanged = 0x10;
inline constexpr ElementModeFlags emFramework40 = 0x40;
inline constexpr ElementModeFlags emFramework80 = 0x80;
inline constexpr ElementModeFlags emPrintSelected = 0x400000;
inline constexpr ElementModeFlags emCreationDefault = 0x90;

// The status flag word. Bits 24 to 27 are protected: StatusFlags neither shows nor changes them.
using StatusFlagValue = int32_t;
inline constexpr StatusFlagValue sfReadOnly = 0x1;
inline constexpr StatusFlagValue sfDynamic = 0x2;
inline constexpr StatusFlagValue sfChanged = 0x4;
inline constexpr StatusFlagValue sfNeeded = 0x8;
inline constexpr StatusFlagValue sfOnlineEditPending = 0x20;
inline constexpr StatusFlagValue sfInputErrorMask = 0xF000;
inline constexpr StatusFlagValue sfInputNotANumber = 0x2000;
inline constexpr StatusFlagValue sfInputOutOfRange = 0x4000;
inline constexpr StatusFlagValue sfInputTooLong = 0x5000;
inline constexpr StatusFlagValue sfInputCharNotAllowed = 0x6000;
inline constexpr StatusFlagValue sfCommErrorMask = 0xF0000;
inline constexpr StatusFlagValue sfCmdErrorMask = 0xF00000;
inline constexpr StatusFlagValue sfValidity = 0x1000000;
inline constexpr StatusFlagValue sfParamOptional = 0x2000000;
inline constexpr StatusFlagValue sfInUse = 0x4000000;
inline constexpr StatusFlagValue sfKept = 0x8000000;
inline constexpr StatusFlagValue sfProtectedMask = 0xF000000;
inline constexpr StatusFlagValue sfVisibleMask = static_cast<StatusFlagValue>(0xF0FFFFFFu);
// The bits saved with the project: needed and the protected bits.
inline constexpr StatusFlagValue sfPersistedMask = 0xF000008;
// The flags of an element whose project entry has none: valid and in use.
inline constexpr StatusFlagValue sfPersistedDefault = 0x5000000;
// The flags as the project file keeps them: the use the rules derive from the values is no part
// of the data set (a load derives it again), so only a use a page keeps (sfKept) stands as it
// is; any other counts as used.
constexpr uint32_t AsTheFileKeepsThem(uint32_t flags) {
    return (flags & static_cast<uint32_t>(sfKept)) != 0 ? flags
                                                        : flags | static_cast<uint32_t>(sfValidity);
}

// Kind of parameter control a page uses for an element.
using ParamControlType = int32_t;
inline constexpr ParamControlType pctNotSet = 0;
inline constexpr ParamControlType pctEdit = 1;
inline constexpr ParamControlType pctCheckBox = 2;
inline constexpr ParamControlType pctList = 3;
inline constexpr ParamControlType pctBitList = 4;
inline constexpr ParamControlType pctButton = 5;

// Unit code of a unit that is not specified: values in it are never converted.
inline constexpr int32_t kUnitNotSpecified = 252;

}  // namespace datamodel
