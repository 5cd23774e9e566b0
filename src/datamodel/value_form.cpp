#include "datamodel/value_form.h"

#include <exception>
#include <string>

#include "datamodel/hart_request.h"
#include "datamodel/value_types.h"
#include "platform/variant.h"

namespace datamodel {

using platform::Variant;

namespace {

// A number of a numeric subtype (a Boolean is none here: the Boolean elements hold numbers of
// their own, and a text stays the text it is).
bool IsNumber(const Variant& value) {
    return value.IsNumericType() && value.VarType() != platform::vbBoolean;
}

// The number as a read of the element's coding type would carry it: divided by the scaling
// factor, for a device-specific element in the base unit of its unit element (when the
// context is known), in the coding's precision.
double OnTheWire(const framework::DTMContext* context, const clsDataElement& element,
                 DataValueType coding, double number) {
    number /= static_cast<double>(element.ScalingFactor);
    const bool device = element.HARTParamReadCommand == kCmdReadWriteObject ||
                        element.HARTParamReadCommand == kCmdDeviceSpecific131;
    if (device && context != nullptr && element.nInitUnit != 0) {
        if (const DataElementRef unit = UnitElementOf(*context, element.Name)) {
            number = ConvertUnit(*context, number, platform::CLng(unit->TransientValue),
                                 unit->nBaseUnit);
        }
    }
    return coding == dvtFloat ? static_cast<double>(platform::CSng(Variant(number))) : number;
}

// Whether value is the element's present number on the wire (a Single or Double coding).
bool IsHeldNumber(const framework::DTMContext* context, const clsDataElement& element,
                  const Variant& value) {
    const Variant& held = element.TransientValue;
    if (!IsNumber(held) || !IsNumber(value)) return false;
    const DataValueType coding = CodingTypeOf(element);
    if ((coding != dvtFloat && coding != dvtDouble) || element.ScalingFactor == 0.0f) return false;
    try {
        return OnTheWire(context, element, coding, held.NumericValue()) ==
               OnTheWire(context, element, coding, value.NumericValue());
    } catch (const std::exception&) {
        return false;  // a number the coding cannot carry is no number of the wire
    }
}

std::string WithoutFilling(std::string text) {
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

Variant OwnForm(const framework::DTMContext* context, const clsDataElement& element,
                const Variant& value) {
    if (element.ValueType == dvtString) {
        if (!value.IsString() || !HasHartCommand(element)) return value;
        return Variant(WithoutFilling(value.StringRef()));
    }
    return IsHeldNumber(context, element, value) ? element.TransientValue : value;
}

void clsDataElement::StoreValue(const framework::DTMContext* context, const Variant& value) {
    TransientValue = OwnForm(context, *this, value);
}

}  // namespace datamodel
