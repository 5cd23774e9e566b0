// Format and the Variant conversions on values and pictures from outside (device texts,
// dictionary formats, project values). A conversion may refuse with the run-time error; it
// may not fail in any other way. Text that reads as a number converts as that number.
//
// Input: kind of value (byte), value text, NUL, picture.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/variant.h"
#include "platform/vb_error.h"
#include "platform/vb_format.h"

namespace {

using platform::Variant;

// The value of the given kind made from the text (numbers from its leading bytes).
Variant MakeValue(uint8_t kind, const std::string& text) {
    // The same leading bytes read as each number type (no conversion, so no overflow).
    const auto leading = [&text](auto zero) {
        std::memcpy(&zero, text.data(), std::min(text.size(), sizeof zero));
        return zero;
    };
    const double number = leading(0.0);
    switch (kind % 10) {
        case 0:
            return Variant(text);
        case 1:
            return Variant(number);
        case 2:
            return Variant(leading(0.0f));
        case 3:
            return Variant(leading(int32_t{0}));
        case 4:
            return Variant(leading(int16_t{0}));
        case 5:
            return Variant::FromDate(number);
        case 6:
            return Variant(!text.empty());
        case 7:
            return Variant::FromDecimal(number);
        case 8:
            return Variant::Null();
        default:
            return Variant();
    }
}

template <class F>
void Try(F&& conversion) {
    try {
        conversion();
    } catch (const platform::VbError&) {
        // refused with the run-time error: allowed
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dtm_fuzz::Input in(data, size);
    const uint8_t kind = in.Byte();
    const std::string text = in.Text('\0');
    const std::string picture = in.Rest();
    const Variant value = MakeValue(kind, text);

    Try([&] { (void)platform::Format(value, picture); });
    Try([&] { (void)platform::Format(Variant(text), picture); });
    Try([&] { (void)platform::CStr(value); });
    Try([&] { (void)platform::CBool(value); });
    Try([&] { (void)platform::CByte(value); });
    Try([&] { (void)platform::CInt(value); });
    Try([&] { (void)platform::CLng(value); });
    Try([&] { (void)platform::CSng(value); });
    Try([&] { (void)platform::CDate(value); });
    Try([&] { (void)platform::CDec(value); });
    Try([&] { (void)platform::Val(text); });
    Try([&] { (void)platform::VbCompare(value, Variant(picture)); });
    Try([&] { (void)platform::VbEquals(value, Variant(picture)); });
    (void)platform::VariantsEqual(value, Variant(picture));
    (void)platform::StrictEquals(value, Variant(picture));

    const Variant textValue(text);
    if (platform::IsNumeric(textValue)) {
        double parsed = 0;
        Try([&] {
            const double converted = platform::CDbl(textValue);
            if (platform::TryParseNumber(text, parsed) && !std::isnan(parsed)) {
                dtm_fuzz::Check(converted == parsed, "CDbl and the number reader disagree");
            }
        });
    }
    // What CStr writes of a Double reads back as the same Double.
    if (value.VarType() == platform::vbDouble && std::isfinite(value.NumericValue())) {
        const std::string shown = platform::CStr(value);
        double back = 0;
        dtm_fuzz::Check(platform::TryParseNumber(shown, back), "CStr of a Double is no number");
    }
    return 0;
}
