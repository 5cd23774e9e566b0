/*
 * Sets up an element completely before adding it to the container; callers then adjust modes,
 * commands and positions through the returned pointer.
 */
#include "datamodel/element_creation.h"

#include <vector>

namespace datamodel {

std::shared_ptr<clsDataElement> CreateDataElement(framework::Parameters& Parameters,
                                                  const std::string& Name,
                                                  const platform::Variant& InitialValue,
                                                  DataValueType ValueType,
                                                  int32_t ValueTypeLength) {
    auto element = std::make_shared<clsDataElement>();
    element->Name = Name;
    element->InitialValue.Share(InitialValue);
    element->ValueType = ValueType;

    // Zero is kept as a given length; only a negative one selects the type's default.
    const int32_t length =
        ValueTypeLength >= 0 ? ValueTypeLength : DefaultValueTypeLength(ValueType);
    if (ValueType == dvtString) {
        element->SetRange(0, platform::Variant(int16_t{32}), platform::Variant(int16_t{95}));
    }
    element->ValueTypeLength = length;
    // A scalar is spread over the whole length: 32 with length 3 becomes the bytes 32, 32, 32. An
    // array or an empty value stays as given, whatever the length.
    if (ValueType == dvtByteArray && length > 0 && !InitialValue.IsArray() &&
        !InitialValue.IsEmpty()) {
        const uint8_t byte = platform::CByte(InitialValue);
        element->InitialValue.Share(
            platform::Variant::FromBytes(std::vector<uint8_t>(static_cast<size_t>(length), byte)));
    }

    element->ElementMode = emCreationDefault;
    // The request builder makes no request for a command of -1 and skips a position below 0.
    element->HARTParamReadCommand = -1;
    element->HARTParamWriteCommand = -1;
    element->ReadResponsePosition = -1;
    element->WriteRequestPosition = -1;
    element->WriteResponsePosition = -1;
    element->ReadUnitResponsePosition = -1;
    element->WriteUnitRequestPosition = -1;
    element->WriteUnitResponsePosition = -1;
    element->ReadIndexRequestPosition = -1;
    element->WriteIndexRequestPosition = -1;
    element->ScalingFactor = 1.0F;
    element->RequiredUserLevel = 1;
    element->SetControlType(pctEdit);
    element->bPackedCoding = true;
    element->bBitEncoding = false;
    element->AccessMask = 255;
    element->SetValidity(true);
    element->SetInUse(true);

    // Added last, so an error raised during the setup leaves the container without a half-made
    // element.
    Parameters.Add(element);
    return element;
}

}  // namespace datamodel
