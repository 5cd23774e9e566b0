#include "platform/property_bag_format.h"

#include <vector>

#include "platform/hex.h"

namespace platform::bag_format {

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

bool ReadLowerBound(const std::optional<std::string_view>& attribute, int32_t& lowerBound) {
    lowerBound = 0;
    return !attribute || ParseNumber(*attribute, lowerBound);
}

bool DecodeScalar(int32_t type, ValueParts& parts, Variant& value) {
    std::string& text = parts.Text;
    switch (type) {
        case vbEmpty:
            value = Variant();
            return text.empty();
        case vbNull:
            value = Variant::Null();
            return text.empty();
        case vbInteger: {
            int16_t n;
            if (!ParseNumber(text, n)) return false;
            value = Variant(n);
            return true;
        }
        case vbLong: {
            int32_t n;
            if (!ParseNumber(text, n)) return false;
            value = Variant(n);
            return true;
        }
        case vbByte: {
            uint8_t n;
            if (!ParseNumber(text, n)) return false;
            value = Variant(n);
            return true;
        }
        case vbSingle: {
            float f;
            if (!ParseNumber(text, f)) return false;
            value = Variant(f);
            return true;
        }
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
