/*
 * Turns the text and attributes of one stored value back into a Variant. DecodeScalar switches on
 * the type code, parses numbers and booleans from the text, and passes hex content through
 * FromHex; a byte array also takes its lower bound from ReadLowerBound. Bad input is reported by a
 * false return rather than an error, and the output may already have been changed by then.
 */
#include "platform/property_bag_format.h"

#include <vector>

#include "platform/hex.h"

namespace platform::bag_format {

// An odd length leaves bytes as it was, while a bad digit leaves the pairs decoded before it. "4A"
// gives 4 * 16 + 10 = 74.
bool FromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// An attribute that is present but empty is unreadable, unlike an absent one, because ParseNumber
// refuses empty text.
bool ReadLowerBound(const std::optional<std::string_view>& attribute, int32_t& lowerBound) {
    lowerBound = 0;
    return !attribute || ParseNumber(*attribute, lowerBound);
}

namespace {

// A number of type T read from the whole text.
template <class T>
bool DecodeNumber(std::string_view text, Variant& value) {
    // T sets the range: 40000 is refused as int16_t because from_chars reports it out of range,
    // and value then keeps its old content.
    T n;
    if (!ParseNumber(text, n)) return false;
    value = Variant(n);
    return true;
}

}  // namespace

bool DecodeScalar(int32_t type, ValueParts& parts, Variant& value) {
    std::string& text = parts.Text;
    switch (type) {
        case vbEmpty:
            value = Variant();
            return text.empty();
        case vbNull:
            value = Variant::Null();
            return text.empty();
        case vbInteger:
            return DecodeNumber<int16_t>(text, value);
        case vbLong:
            return DecodeNumber<int32_t>(text, value);
        case vbByte:
            return DecodeNumber<uint8_t>(text, value);
        case vbSingle:
            return DecodeNumber<float>(text, value);
        case vbDouble:
        case vbDate:
        case vbDecimal: {
            double d;
            if (!ParseNumber(text, d)) return false;
            value = type == vbDouble ? Variant(d)
                    : type == vbDate ? Variant::FromDate(d)
                                     : Variant::FromDecimal(d);
            return true;
        }
        case vbBoolean:
            if (text != "-1" && text != "0") return false;
            value = Variant(text == "-1");
            return true;
        case vbString: {
            if (!parts.Encoding) {
                // The text is moved out, so parts.Text must not be relied on after this.
                value = Variant(std::move(text));
                return true;
            }
            std::string bytes;
            if (*parts.Encoding != "hex" || !FromHex(text, bytes)) return false;
            value = Variant(std::move(bytes));
            return true;
        }
        case kByteArray: {
            int32_t lowerBound;
            std::string bytes;
            if (!ReadLowerBound(parts.LowerBound, lowerBound) || !FromHex(text, bytes)) {
                return false;
            }
            value =
                Variant::FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), lowerBound);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace platform::bag_format
