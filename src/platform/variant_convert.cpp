// Conversions between Variant subtypes with the original run time's rules: text read in
// the fixed invariant locale, half-even rounding to integer types, error 6 out of range.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/variant.h"
#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

// Line feeds do not count as blanks here, so text such as "12" followed by a line feed does not
// read as a number, while Val drops the line feed and reads 12.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The result is a view into the caller's characters, so it is usable only while that text lives.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Handles ASCII letters by arithmetic and leaves other bytes as they are, so the result does not
// depend on the C locale.
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Gives -1 for a character that is no digit in base: "F" is 15 in base 16 but -1 in base 8, as is
// "9".
int DigitValue(char c, int base) {
    int d = -1;
    if (IsDigit(c)) {
        d = c - '0';
    } else if (UpperAscii(c) >= 'A' && UpperAscii(c) <= 'F') {
        d = UpperAscii(c) - 'A' + 10;
    }
    return d < base ? d : -1;
}

// The value of a decimal mantissa ("123.45", digits and at most one point) times 10^exp10.
// Too large for a double gives +infinity, too small gives 0.
double DecimalToDouble(std::string_view mantissa, long exp10) {
    // Mantissa and exponent go through from_chars as one text ("1.5" and -3 become "1.5e-3"), so
    // the result is rounded once; scaling by a power of ten afterwards would round again.
    std::string text(mantissa);
    text += 'e';
    text += std::to_string(exp10);
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    (void)ptr;
    // from_chars reports overflow and underflow with the same code and leaves value unset, so the
    // code below has to tell them apart.
    if (ec != std::errc::result_out_of_range) return value;
    // Out of range either way: the position of the first significant digit tells which.
    long power = 0;
    bool found = false;
    const size_t point = mantissa.find('.');
    const long intDigits =
        static_cast<long>(point == std::string_view::npos ? mantissa.size() : point);
    long pos = 0;  // index among the digits, the point skipped
    for (char c : mantissa) {
        if (c == '.') continue;
        if (c != '0') {
            // The power of ten of the first non-zero digit: "123.45" has 3 integer digits and pos
            // 0, giving 2; "0.001" has 1 and pos 3, giving -3.
            power = intDigits - pos - 1;
            found = true;
            break;
        }
        ++pos;
    }
    if (!found) return 0.0;
    // The sign of the sum is enough, because a number outside the double range has a power far
    // from 0: "1" with exp10 400 gives 400, hence infinity.
    return power + exp10 > 0 ? HUGE_VAL : 0.0;
}

// Radix text ("&H1F", "&O17") read as a typed literal: hex of at most 4 digits and octal of
// at most 6 digits up to &O177777 are 16-bit, the rest 32-bit.
double RadixLiteralValue(uint32_t bits, int base, int digits) {
    // Four hex digits cannot exceed 16 bits, but six octal digits can, hence the extra test on
    // bits: &O177777 is -1, while &O200000 stays 65536. Leading zeros count as digits.
    const bool sixteen = base == 16 ? digits <= 4 : (digits <= 6 && bits <= 0xFFFF);
    if (sixteen) return static_cast<int16_t>(static_cast<uint16_t>(bits));
    return static_cast<int32_t>(bits);
}

// A number read from text.
struct NumberText {
    // Both readings of radix text are kept because the callers differ: ToInteger and CBool use
    // bits, the others value.
    bool radix = false;  // "&H" / "&O": bits holds the unsigned value
    uint32_t bits = 0;
    double value = 0;  // the decimal value, or the radix text as a typed literal
};

// Overflow is reported just for radix text over 32 bits. A decimal number too large for a double
// is Ok with an infinite value, which NumericSource turns into error 6.
enum class ReadResult { Ok, Invalid, Overflow };

// The whole trimmed text must be used up by the number. out is written only on Ok, and the decimal
// path does not reset radix, so callers pass a fresh NumberText.
ReadResult ReadNumberText(std::string_view text, NumberText& out) {
    text = TrimBlanks(text);
    if (text.empty()) return ReadResult::Invalid;
    if (text[0] == '&') {
        if (text.size() < 3) return ReadResult::Invalid;
        const char kind = UpperAscii(text[1]);
        const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
        if (base == 0) return ReadResult::Invalid;
        uint64_t bits = 0;
        bool tooBig = false;
        for (char c : text.substr(2)) {
            const int d = DigitValue(c, base);
            if (d < 0) return ReadResult::Invalid;
            // bits is at most 32 bits wide before this step, so the product fits easily in 64.
            bits = bits * base + d;
            if (bits > 0xFFFFFFFFu) {
                tooBig = true;
                bits = 0;  // keep scanning for bad characters without overflowing
            }
        }
        // Decided after the scan so that a bad character wins over the size: "&H123456789G" is
        // Invalid, not Overflow.
        if (tooBig) return ReadResult::Overflow;
        out.radix = true;
        out.bits = static_cast<uint32_t>(bits);
        out.value = RadixLiteralValue(out.bits, base, static_cast<int>(text.size() - 2));
        return ReadResult::Ok;
    }

    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    const size_t mantissaStart = i;
    // Counts digits on both sides of the point, so "5." and ".5" are read but "." and "-" are not.
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return ReadResult::Invalid;
    const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);
    long exp10 = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        // An exponent letter needs at least one digit: "1E" and "1E+" are Invalid here, whereas
        // Val reads both as 1.
        if (i == text.size() || !IsDigit(text[i])) return ReadResult::Invalid;
        while (i < text.size() && IsDigit(text[i])) {
            // Further digits are skipped once exp10 reaches 100000, which keeps it at or below
            // 999999 and prevents overflow of the long.
            if (exp10 < 100000) exp10 = exp10 * 10 + (text[i] - '0');
            ++i;
        }
        if (expNegative) exp10 = -exp10;
    }
    if (i != text.size()) return ReadResult::Invalid;
    const double value = DecimalToDouble(mantissa, exp10);
    out.value = negative ? -value : value;
    return ReadResult::Ok;
}

// The number a value converts from: Empty is 0, text is read, Null raises 94, objects and
// arrays raise 13, text beyond the Double range raises 6.
NumberText NumericSource(const Variant& v) {
    NumberText n;
    if (v.IsEmpty()) return n;
    if (v.IsNull()) RaiseError(vbErrInvalidUseOfNull);
    if (v.IsString()) {
        switch (ReadNumberText(v.StringRef(), n)) {
            // The cases have no break, so they rely on RaiseError not returning; otherwise control
            // would run on into the next case.
            case ReadResult::Invalid:
                RaiseError(vbErrTypeMismatch);
            case ReadResult::Overflow:
                RaiseError(vbErrOverflow);
            case ReadResult::Ok:
                break;
        }
        // Applies to text alone: an infinity already held in a Single or Double passes through
        // below, which lets CSng and CDbl return it.
        if (std::isinf(n.value)) RaiseError(vbErrOverflow);
        return n;
    }
    if (!v.IsNumericType()) RaiseError(vbErrTypeMismatch);
    n.value = v.NumericValue();
    return n;
}

// Round half to even, independent of the floating-point rounding mode.
double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5) return lower + 1;
    if (diff < 0.5) return lower;
    // Exactly half-way, the even neighbour wins: 2.5 has lower 2 and stays 2, 3.5 has lower 3 and
    // gives 4, -2.5 has lower -3 and gives -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Integer conversion: radix text wraps into the target width (bits up to mask), everything
// else rounds half to even and must lie in [lo, hi].
template <class T>
T ToInteger(const Variant& v, double lo, double hi, uint32_t mask) {
    const NumberText n = NumericSource(v);
    if (n.radix) {
        // Bits beyond the target width are an error rather than cut off: CByte("&HFF") is 255,
        // CByte("&H100") raises error 6. Within the width the top bit becomes the sign, so
        // CInt("&H8000") is -32768.
        if (n.bits > mask) RaiseError(vbErrOverflow);
        using U = std::make_unsigned_t<T>;
        return static_cast<T>(static_cast<U>(n.bits));
    }
    const double r = RoundHalfEven(n.value);
    // The range is tested after rounding: CInt(32767.4) gives 32767, but 32767.5 rounds to 32768
    // and raises error 6. The test must precede the cast, which is undefined for a value T cannot
    // hold.
    if (!(r >= lo && r <= hi)) RaiseError(vbErrOverflow);  // NaN fails too
    return static_cast<T>(r);
}

// The largest Decimal: 79228162514264337593543950335.
constexpr double kMaxDecimal = 79228162514264337593543950335.0;
// Doubles from here up round to infinity as Singles (half-way past FLT_MAX).
constexpr double kSingleOverflow = 0x1.ffffffp127;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

// Booleans are handled before ToInteger because True is -1 there and would fail the 0 to 255
// range.
uint8_t CByte(const Variant& v) {
    // True is stored as all bits set, which a Byte shows as 255.
    if (v.VarType() == vbBoolean) return v.NumericValue() != 0 ? 255 : 0;
    return ToInteger<uint8_t>(v, 0, 255, 0xFF);
}

int16_t CInt(const Variant& v) {
    return ToInteger<int16_t>(v, -32768, 32767, 0xFFFF);
}

int32_t CLng(const Variant& v) {
    return ToInteger<int32_t>(v, -2147483648.0, 2147483647.0, 0xFFFFFFFF);
}

float CSng(const Variant& v) {
    const double d = NumericSource(v).value;
    if (!std::isfinite(d)) return static_cast<float>(d);
    if (std::fabs(d) >= kSingleOverflow) RaiseError(vbErrOverflow);
    // Values between FLT_MAX and the half-way point are nearest to FLT_MAX; setting it explicitly
    // keeps the result independent of the rounding mode.
    if (std::fabs(d) > FLT_MAX) return d < 0 ? -FLT_MAX : FLT_MAX;
    return static_cast<float>(d);
}

double CDbl(const Variant& v) {
    return NumericSource(v).value;
}

Variant CDec(const Variant& v) {
    const double d = NumericSource(v).value;
    // Written as a negated test so that NaN raises error 6 along with infinities and values that
    // are too large.
    if (!(std::fabs(d) <= kMaxDecimal)) RaiseError(vbErrOverflow);
    return Variant::FromDecimal(d);
}

bool CBool(const Variant& v) {
    if (v.IsString()) {
        const std::string_view text = TrimBlanks(v.StringRef());
        if (EqualsIgnoreCase(text, "True")) return true;
        if (EqualsIgnoreCase(text, "False")) return false;
    }
    const NumberText n = NumericSource(v);
    // Text other than True or False arrives here as a number, so "0" is False and "abc" has
    // already raised error 13. NaN differs from 0 and gives True.
    return n.radix ? n.bits != 0 : n.value != 0;
}

std::string CStr(const Variant& v) {
    switch (v.VarType()) {
        case vbEmpty:
            return {};
        case vbNull:
            RaiseError(vbErrInvalidUseOfNull);
        case vbBoolean:
            return v.NumericValue() != 0 ? "True" : "False";
        case vbByte:
        case vbInteger:
        case vbLong:
            return std::to_string(static_cast<long>(v.NumericValue()));
        case vbSingle:
            // Seven digits hide the tail a Single shows once widened to double: 0.1 is held as
            // about 0.100000001 and prints as "0.1".
            return FormatGeneralNumber(v.NumericValue(), 7);
        case vbDouble:
        case vbDecimal:
            return FormatGeneralNumber(v.NumericValue(), 15);
        case vbDate:
            return FormatGeneralDate(v.NumericValue());
        case vbString:
            return v.StringRef();
        default:
            RaiseError(vbErrTypeMismatch);
    }
}

Variant CDate(const Variant& v) {
    if (v.VarType() == vbDate) return v;
    if (v.IsEmpty()) return Variant::FromDate(0);
    if (v.IsNull()) RaiseError(vbErrInvalidUseOfNull);
    if (v.IsString()) {
        const std::optional<double> date = ParseDateText(v.StringRef());
        if (!date) RaiseError(vbErrTypeMismatch);
        return Variant::FromDate(*date);
    }
    if (!v.IsNumericType()) RaiseError(vbErrTypeMismatch);
    const double d = v.NumericValue();
    // The time part of a negative OLE date counts away from zero (-1.25 is day -1 at 06:00), so
    // the first day reaches down almost to kMinOleDate - 1. The last day runs up to the next whole
    // number. NaN fails the test as well.
    if (!(d > kMinOleDate - 1.0 && d < std::floor(kMaxOleDate) + 1.0)) RaiseError(vbErrOverflow);
    return Variant::FromDate(d);
}

// value keeps its old content when the result is false, which includes radix text beyond 32 bits.
bool TryParseNumber(std::string_view text, double& value) {
    NumberText n;
    if (ReadNumberText(text, n) != ReadResult::Ok) return false;
    value = n.value;
    return true;
}

bool IsNumeric(const Variant& v) {
    if (v.IsEmpty()) return true;
    if (v.IsString()) {
        double ignored = 0;
        return TryParseNumber(v.StringRef(), ignored);
    }
    // IsNumericType counts Date as numeric, so it has to be excluded here; Boolean still counts.
    return v.IsNumericType() && v.VarType() != vbDate;
}

double Val(std::string_view text) {
    // Blanks, tabs and line feeds anywhere do not stop the reading.
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    size_t i = 0;
    if (s.size() >= 2 && s[0] == '&' && (UpperAscii(s[1]) == 'H' || UpperAscii(s[1]) == 'O')) {
        const int base = UpperAscii(s[1]) == 'H' ? 16 : 8;
        uint64_t bits = 0;
        int digits = 0;
        // Stops at the first character that is no digit in base, so "&H1FG" gives 31. digits
        // excludes that character, which matters because RadixLiteralValue picks the width from
        // it.
        for (i = 2; i < s.size() && DigitValue(s[i], base) >= 0; ++i, ++digits) {
            bits = bits * base + DigitValue(s[i], base);
            if (bits > 0xFFFFFFFFu) RaiseError(vbErrOverflow);
        }
        return digits == 0 ? 0.0 : RadixLiteralValue(static_cast<uint32_t>(bits), base, digits);
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    const std::string_view mantissa = std::string_view(s).substr(start, i - start);
    long exp10 = 0;
    if (i < s.size() && (UpperAscii(s[i]) == 'E' || UpperAscii(s[i]) == 'D')) {
        // An exponent without digits is ignored and leaves exp10 at 0, so "1E" and "1E+" read as
        // 1.
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        while (j < s.size() && IsDigit(s[j])) {
            if (exp10 < 100000) exp10 = exp10 * 10 + (s[j] - '0');
            ++j;
        }
        if (expNegative) exp10 = -exp10;
    }
    const double value = DecimalToDouble(mantissa, exp10);
    if (std::isinf(value)) RaiseError(vbErrOverflow);
    return negative ? -value : value;
}

std::string FormatGeneralNumber(double value, int precision) {
    if (std::isnan(value)) return std::signbit(value) ? "-1.#IND" : "1.#QNAN";
    if (std::isinf(value)) return value < 0 ? "-1.#INF" : "1.#INF";
    // Also catches negative zero, which would otherwise not lose its sign in to_chars.
    if (value == 0) return "0";
    precision = precision < 1 ? 1 : precision > 17 ? 17 : precision;
    char buf[64];
    // Rounding happens before the exponent is read, so it can change the form: 9999999.6 at
    // precision 7 becomes 1.000000e+07 and is shown as "1E+07".
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    // sci is "[-]d[.ddd]e(+|-)xx".
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (IsDigit(c)) digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exp10 = std::atoi(std::string(sci.substr(e + 1)).c_str());

    std::string out = value < 0 ? "-" : "";
    // exp10 is the power of the first digit. 1.5E-07 has digits "15" and exp10 -7, so the point
    // goes after the first digit and the exponent is padded to two digits.
    if (exp10 >= precision || exp10 < -4) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        const std::string expDigits = std::to_string(std::abs(exp10));
        out += exp10 < 0 ? "E-" : "E+";
        if (expDigits.size() < 2) out += '0';
        out += expDigits;
    } else if (exp10 >= 0) {
        // With exp10 3 four digits stand before the point: "12345" gives "1234.5", and "15" is
        // filled up to "1500".
        const size_t intLen = static_cast<size_t>(exp10) + 1;
        if (digits.size() <= intLen) {
            out += digits + std::string(intLen - digits.size(), '0');
        } else {
            out += digits.substr(0, intLen) + '.' + digits.substr(intLen);
        }
    } else {
        // Here exp10 is -1 to -4 and -exp10 - 1 zeros follow the point: 0.00025 has digits "25"
        // and exp10 -4, so three zeros.
        out += "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
    }
    return out;
}

}  // namespace platform
