/*
 * Compares two values of an element, disregarding code-0 filling at the end of texts.
 */
#include "datamodel/value_on_the_wire.h"

#include <string_view>

#include "datamodel/value_types.h"

namespace datamodel {

namespace {

// The result is a view into the caller's text and must not outlive it; a text of nothing but code
// 0 becomes empty.
std::string_view WithoutFill(std::string_view text) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return text;
}

}  // namespace

bool SameValueOnTheWire(const clsDataElement& element, const platform::Variant& a,
                        const platform::Variant& b) {
    if (element.ValueType == dvtString && a.IsString() && b.IsString()) {
        return WithoutFill(a.StringRef()) == WithoutFill(b.StringRef());
    }
    return platform::VariantsEqual(a, b);
}

}  // namespace datamodel
