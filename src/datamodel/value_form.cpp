#include "datamodel/value_form.h"

#include <exception>
#include <string>
#include <utility>

#include "datamodel/hart_request.h"
#include "datamodel/value_types.h"
#include "framework/store_notes.h"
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

}  // namespace

bool OneNumberOnTheWire(const framework::DTMContext* context, const clsDataElement& element,
                        const Variant& a, const Variant& b) {
    if (!IsNumber(a) || !IsNumber(b)) return false;
    const DataValueType coding = CodingTypeOf(element);
    if ((coding != dvtFloat && coding != dvtDouble) || element.ScalingFactor == 0.0f) return false;
    try {
        return OnTheWire(context, element, coding, a.NumericValue()) ==
               OnTheWire(context, element, coding, b.NumericValue());
    } catch (const std::exception&) {
        return false;  // a number the coding cannot carry is no number of the wire
    }
}

namespace {

// Numbers of the plain numeric subtypes with the same value: one number, whichever subtype a
// typed, read, coded or converted value happens to have (an Integer initial value of a UInt32
// element and the Double a read decodes, a Double 4 and a Single 4).
bool OneNumber(const Variant& a, const Variant& b) {
    const auto number = [](const Variant& v) {
        const auto type = v.VarType();
        return type == platform::vbByte || type == platform::vbInteger ||
               type == platform::vbLong || type == platform::vbSingle || type == platform::vbDouble;
    };
    return number(a) && number(b) && a.NumericValue() == b.NumericValue();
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
    // A number the project file holds keeps the file's subtype, so the file stays as it was;
    // else one the element holds keeps the element's.
    if (OneNumber(element.PersistentValue, value)) return element.PersistentValue;
    if (OneNumber(element.TransientValue, value)) return element.TransientValue;
    return OneNumberOnTheWire(context, element, element.TransientValue, value)
               ? element.TransientValue.Get()
               : value;
}

void clsDataElement::StoreValue(const framework::DTMContext* context, const Variant& value) {
    Variant own = OwnForm(context, *this, value);
    // A run notes what it stores itself; a store of anyone else ends its note. The rules write
    // on every run: where they derive again what a run derived and leave the value as it is,
    // the element is still as the run left it.
    if (!framework::AreRulesRederivingARunsValue() || !SameInForm(own, TransientValue)) {
        framework::TellStoreNotes(*this);
    }
    TransientValue = std::move(own);
}

void clsDataElement::StoreDeviceValue(const framework::DTMContext* context, const Variant& value) {
    DeviceValue = OwnForm(context, *this, value);
}

}  // namespace datamodel
