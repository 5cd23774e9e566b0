#pragma once
// The one form of a value an element holds. Every value that enters an element's
// TransientValue (typed, imported, loaded, initial, read, copied by a method) takes it, and so
// does the converter's value entering DeviceValue (a read, a write's answer, a method's
// written working copy) against TransientValue, so two values that are one value for the
// device are one value in the data set too: they compare plainly, and storing one over the
// other changes nothing.
//
//  - A text that travels to the device ends before its trailing blanks and code-0 characters,
//    as a read gives it; the coding fills the field again on the wire.
//  - A number that is the element's present value once both are coded for the wire (divided
//    by the scaling factor, for a device-specific element in the base unit of its unit
//    element, in the coding's precision) is the present value: a Double a project brought
//    stays a Double rather than becoming the Single a read or a page gives.
//  - A number (Byte, Integer, Long, Single, Double) of the value the project file holds
//    (PersistentValue) takes the file's subtype, else one of the value the element holds keeps
//    the element's: a value set back to the file's leaves the file as it was.
//
// Other values are held as they come: an element may hold a value of another subtype than its
// type (the Boolean "CommStatus" holds numbers, a twin a number's text, the rules write their
// codes as Byte or Integer, which the change notices compare by value), and a value that is
// no number of its type keeps its form for the input validation to judge.

#include <cmath>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "platform/variant.h"

namespace datamodel {

// The value in the element's own form, against what the element holds now. Without a context,
// a device-specific number is compared in the element's unit rather than in the base unit.
platform::Variant OwnForm(const framework::DTMContext* context, const clsDataElement& element,
                          const platform::Variant& value);

// Whether a and b are one number for the device: numbers of a Single or Double coding that
// code alike for the wire (see above). OwnForm keeps the held value by this test.
bool OneNumberOnTheWire(const framework::DTMContext* context, const clsDataElement& element,
                        const platform::Variant& a, const platform::Variant& b);

// Equal in value and subtype: what a save would leave in the project file as it is.
inline bool SameInForm(const platform::Variant& a, const platform::Variant& b) {
    return a.VarType() == b.VarType() && platform::StrictEquals(a, b);
}

// Strictly equal, or both a Single or Double NaN: the converter's NaN held on is no change,
// though a NaN never equals itself.
inline bool SameValue(const platform::Variant& a, const platform::Variant& b) {
    return platform::StrictEquals(a, b) ||
           (a.IsFloat() && b.IsFloat() && std::isnan(a.NumericValue()) &&
            std::isnan(b.NumericValue()));
}

}  // namespace datamodel
