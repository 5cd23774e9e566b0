#pragma once
// The optional-parameter list "OptParList" and the text form of bit lists.
//
// "OptParList" (a byte array of ValueTypeLength bytes, shown as a bit list) holds the on/off
// state of every selectable optional parameter: entry i belongs to the i-th element of the
// container whose ParamOptSelectable is True; its key-list entry i is that element's name, its
// value-list entry i the element's label, and its bit is bit (i Mod 8) of byte
// (ValueTypeLength - 1 - i \ 8), i.e. the array is a big-endian number whose bit i is entry i.
// The capacity is 8 * ValueTypeLength entries (64 for the model's list).
//
// Bit-list text: entries "0" or "1" separated by "|", entry 0 first, entry k standing for bit k
// of the value.

#include <cstdint>
#include <string>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace datamodel {

// Rebuilds "OptParList" from the container (BuildOptParList). A container without the list has
// nothing to rebuild. Called after the element texts of a language were loaded, so that the
// value list carries the current labels.
void RefreshOptParList(framework::DTMContext& DTMContext);

// Sets the key and value list entries of every selectable optional element of Parameters, in
// container order, and the list's TransientValue to the array of their in-use bits (no
// announcement). Entries beyond the last one written stay as they were. More selectable
// elements than the list's capacity raise error 9 (nothing of the list is changed then).
void BuildOptParList(clsDataElement& OptParList, const framework::Parameters& Parameters);

// Switches every listed element on or off from its bit of the list's TransientValue, for the
// key-list entries 0, 1, ... up to the first empty one. An element whose state changes gets
// its InUse, is announced (Parameters::DataChanged) and updates its optional-dependent
// elements; the others are left alone. A listed name that is not in the container raises the
// container's error; a value that is not a byte array of ValueTypeLength bytes raises the
// run-time error of the array access (9 or 13).
void ApplyOptParList(clsDataElement& OptParList, framework::Parameters& Parameters);

// The bit-list text of a value: a byte array lists 8 entries per byte, from the last byte to
// the first, each least significant bit first; a Byte 8, an Integer 16, a Long 32 entries of
// its two's-complement pattern; a Double 32 entries of its value as an unsigned 32-bit number
// (outside -2147483648 to 4294967295 raises error 6); anything else the empty text.
std::string ValueToBitList(const platform::Variant& Value);

// A bit-list text back to a value of ValueType. An entry is set when it reads as a number
// other than 0. Type 1: Empty for the empty text, else a byte array of
// max(ValueTypeLength, ceiling(entries / 8)) bytes. Types 2 (Byte), 3, 4, 6, 7 (Long), 5
// (Integer, entry 15 the sign bit) and 16 (Double, 0 to 4294967295) from entries 0 to 31, a
// set bit beyond the width of a Byte or Integer raising error 6; any other type gives Null.
platform::Variant BitListToValue(const std::string& Text, int32_t ValueType,
                                 int32_t ValueTypeLength);

}  // namespace datamodel
