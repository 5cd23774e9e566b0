#include "ui/methods/ident_structure.h"

#include <cmath>

#include "platform/code_page.h"
#include "platform/hex.h"

namespace ui::methods {

namespace {

// Where a field starts in each view (character positions from 1) and the shortest text that
// shows it; the same minimum in both views.
struct FieldPlace {
    size_t Hart;
    size_t Gdc;
    size_t MinLength;
};

constexpr FieldPlace kField1{5, 1, 14};
constexpr FieldPlace kField2{15, 11, 16};
constexpr FieldPlace kField3{17, 13, 18};
constexpr FieldPlace kField4{25, 21, 26};
constexpr FieldPlace kField5{33, 29, 34};
constexpr FieldPlace kField6{41, 37, 44};

bool IsHex(std::string_view text) {
    for (char c : text)
        if (platform::HexDigitValue(c) < 0) return false;
    return true;
}

// The count characters from position at (from 1) as bytes; nullopt when the text ends before
// them or one of them is not a hex digit.
std::optional<std::vector<uint8_t>> BytesAt(std::string_view text, size_t at, size_t count) {
    if (at - 1 + count > text.size()) return std::nullopt;
    const std::string_view digits = text.substr(at - 1, count);
    if (!IsHex(digits)) return std::nullopt;
    return platform::HexToBytes(digits);
}

// Multi-byte numbers of the GDC view come least significant byte first.
std::string NumberDigits(const std::vector<uint8_t>& bytes, bool bFromHARTCmd) {
    return platform::BytesToHex(bFromHARTCmd ? bytes : ReverseBytes(bytes));
}

std::string Decimal(double value) {
    return std::to_string(static_cast<uint64_t>(value));
}

// The character of a code of 32 or more in the system's code page; nothing below 32.
std::string CharacterOf(uint8_t code) {
    if (code < 32) return {};
    return platform::Windows1252ToUtf8(std::string(1, static_cast<char>(code)));
}

// Eight digits: a signed 16-bit number, then two single bytes, joined by "-".
std::string NumberAndTwoBytes(std::string_view text, const FieldPlace& place, bool bFromHARTCmd) {
    if (text.size() < place.MinLength) return {};
    const auto bytes = BytesAt(text, bFromHARTCmd ? place.Hart : place.Gdc, 8);
    if (!bytes) return {};
    const std::vector<uint8_t> number{(*bytes)[0], (*bytes)[1]};
    const std::vector<uint8_t> ordered = bFromHARTCmd ? number : ReverseBytes(number);
    const auto value = static_cast<int16_t>(ordered[0] << 8 | ordered[1]);
    return std::to_string(value) + "-" + std::to_string((*bytes)[2]) + "-" +
           std::to_string((*bytes)[3]);
}

}  // namespace

std::vector<uint8_t> ReverseBytes(const std::vector<uint8_t>& bytes) {
    return {bytes.rbegin(), bytes.rend()};
}

std::optional<double> HexToUnsigned32(std::string_view text) {
    if (text.size() != 8) return 0.0;
    if (!IsHex(text)) return std::nullopt;
    const auto bytes = platform::HexToBytes(text);
    return bytes[0] * 16777216.0 + ((bytes[1] << 16) | (bytes[2] << 8) | bytes[3]);
}

int32_t clsIdentStructure::Get_Length() const {
    return static_cast<int32_t>(
        std::nearbyint(static_cast<double>(m_IdentStructHexStr.size()) / 2));
}

std::string clsIdentStructure::Format(bool bFromHARTCmd) const {
    return Get_Field1(bFromHARTCmd) + ", " + Get_Field2(bFromHARTCmd) + ", " +
           Get_Field3(bFromHARTCmd) + ", " + Get_Field4(bFromHARTCmd) + ", " +
           Get_Field5(bFromHARTCmd) + ", " + Get_Field6(bFromHARTCmd);
}

std::string clsIdentStructure::Get_Field1(bool bFromHARTCmd) const {
    const std::string_view text = m_IdentStructHexStr;
    if (text.size() < kField1.MinLength) return {};
    const size_t at = bFromHARTCmd ? kField1.Hart : kField1.Gdc;
    const auto number = BytesAt(text, at, 8);
    const auto code = BytesAt(text, at + 8, 2);
    if (!number || !code) return {};
    return Decimal(*HexToUnsigned32(NumberDigits(*number, bFromHARTCmd))) + CharacterOf((*code)[0]);
}

std::string clsIdentStructure::Get_Field2(bool bFromHARTCmd) const {
    const std::string_view text = m_IdentStructHexStr;
    if (text.size() < kField2.MinLength) return {};
    const auto byte = BytesAt(text, bFromHARTCmd ? kField2.Hart : kField2.Gdc, 2);
    return byte ? std::to_string((*byte)[0]) : std::string();
}

std::string clsIdentStructure::Get_Field3(bool bFromHARTCmd) const {
    const std::string_view text = m_IdentStructHexStr;
    if (text.size() < kField3.MinLength) return {};
    const auto bytes = BytesAt(text, bFromHARTCmd ? kField3.Hart : kField3.Gdc, 8);
    if (!bytes) return {};
    const auto& b = *bytes;
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) +
           CharacterOf(b[3]);
}

std::string clsIdentStructure::Get_Field4(bool bFromHARTCmd) const {
    return NumberAndTwoBytes(m_IdentStructHexStr, kField4, bFromHARTCmd);
}

std::string clsIdentStructure::Get_Field5(bool bFromHARTCmd) const {
    return NumberAndTwoBytes(m_IdentStructHexStr, kField5, bFromHARTCmd);
}

// A HART text of 44 to 47 characters has fewer than eight digits here: the field shows 0.
std::string clsIdentStructure::Get_Field6(bool bFromHARTCmd) const {
    const std::string_view text = m_IdentStructHexStr;
    if (text.size() < kField6.MinLength) return {};
    const size_t at = bFromHARTCmd ? kField6.Hart : kField6.Gdc;
    std::string digits(text.substr(at - 1, 8));
    if (!bFromHARTCmd && IsHex(digits))
        digits = NumberDigits(platform::HexToBytes(digits), bFromHARTCmd);
    const auto value = HexToUnsigned32(digits);
    return value ? Decimal(*value) : std::string();
}

}  // namespace ui::methods
