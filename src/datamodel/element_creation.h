#pragma once
// CreateDataElement: the one way data elements are made. It gives a new element the creation
// defaults and appends it to the parameter container.

#include <cstdint>
#include <memory>
#include <string>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace datamodel {

// A new element named Name, with the initial value and value type given and ValueTypeLength
// (the type's default length when negative), appended to Parameters and returned. Defaults:
// ElementMode 144, no commands or positions (-1), ScalingFactor 1, RequiredUserLevel 1,
// ControlType 1, bPackedCoding True, AccessMask 255, valid and in use; a text element gets range
// 0 = 32 to 95 (the characters of packed ASCII); a byte-array element with a length above 0
// and a scalar initial value starts as that many copies of the scalar as bytes. Errors of the
// setup or of the container (a name already present) reach the caller.
std::shared_ptr<clsDataElement> CreateDataElement(framework::Parameters& Parameters,
                                                  const std::string& Name,
                                                  const platform::Variant& InitialValue,
                                                  DataValueType ValueType, int32_t ValueTypeLength);

}  // namespace datamodel
