/*
 * Formats a Variant by a picture string. Format settles special values and named formats first,
 * then Classify chooses the number, date or text path. For numbers, ToDecimal yields decimal
 * digits, ParseNumberSection yields tokens, and RenderNumber merges the two. FormatDate walks its
 * picture over the parts from SplitOleDate, and FormatText fills placeholders with characters. The
 * three paths share one quoting rule: a backslash makes the next character a literal, and double
 * quotes enclose literal text.
 */
#include "platform/vb_format.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/vb_date.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace platform {
namespace {

// The position must not exceed s.size(), since the subtraction is unsigned.
bool StartsWithIgnoreCase(std::string_view s, size_t at, std::string_view prefix) {
    return s.size() - at >= prefix.size() && SameText(s.substr(at, prefix.size()), prefix);
}

// Calls fn(index) for each picture character outside quotes and backslash escapes.
template <class Fn>
void ForEachActive(std::string_view picture, Fn fn) {
    // The index is relative to the whole picture, so callbacks can look ahead from it. A quote
    // without a partner hides the rest of the picture.
    for (size_t i = 0; i < picture.size(); ++i) {
        if (picture[i] == '\\') {
            ++i;
        } else if (picture[i] == '"') {
            const size_t end = picture.find('"', i + 1);
            i = end == std::string_view::npos ? picture.size() : end;
        } else {
            fn(i);
        }
    }
}

// Returns one to four views into picture, which must outlive them; an empty picture gives one
// empty section. Sections after the fourth are dropped.
std::vector<std::string_view> SplitSections(std::string_view picture) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    ForEachActive(picture, [&](size_t i) {
        if (picture[i] == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = i + 1;
        }
    });
    sections.push_back(picture.substr(start));
    if (sections.size() > 4) sections.resize(4);
    return sections;
}

bool IsAmPmAt(std::string_view picture, size_t i) {
    return StartsWithIgnoreCase(picture, i, "am/pm") || StartsWithIgnoreCase(picture, i, "a/p") ||
           StartsWithIgnoreCase(picture, i, "ampm");
}

enum class PictureKind { Number, Date, Text };

// Digit placeholders make a number picture; text placeholders a text picture; date tokens
// a date picture. Literals alone go through the number formatter.
PictureKind Classify(std::string_view picture) {
    bool digits = false, text = false, date = false;
    ForEachActive(picture, [&](size_t i) {
        switch (LowerAscii(picture[i])) {
            case '0':
            case '#':
                digits = true;
                break;
            case '@':
            case '&':
            case '<':
            case '>':
                text = true;
                break;
            case 'd':
            case 'm':
            case 'y':
            case 'h':
            case 'n':
            case 's':
            case 'w':
            case 'q':
            case 'c':
            case 't':
                date = true;
                break;
            case 'a':
                date = date || IsAmPmAt(picture, i);
                break;
            default:
                break;
        }
    });
    // The order settles mixed pictures: one with both 0 and d is a number picture, and its d is a
    // literal.
    if (digits) return PictureKind::Number;
    if (text) return PictureKind::Text;
    return date ? PictureKind::Date : PictureKind::Number;
}

// --- Numbers -------------------------------------------------------------------------------

// A non-negative decimal number: the digits without leading or trailing zeros, and how many
// of them stand before the decimal point (may be negative or beyond the digits). Zero has no
// digits.
struct Decimal {
    // The value is 0.digits times ten to the power of point: 123.4 is "1234" with point 3, 1200 is
    // "12" with point 4, and 0.05 is "5" with point -1.
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    std::string IntegerDigits() const {
        if (point <= 0) return {};
        const size_t n = static_cast<size_t>(point);
        if (digits.size() >= n) return digits.substr(0, n);
        return digits + std::string(n - digits.size(), '0');
    }
    char FractionDigit(int q) const {
        // Places outside the stored digits are zeros. For 0.05, q = 0 gives index -1 and so '0',
        // and q = 1 gives index 0 and so '5'.
        const int index = point + q;
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
    void StripTrailingZeros() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) point = 0;
    }
};

// |value| to precision significant digits (the decimal form the run time shows).
Decimal ToDecimal(double value, int precision) {
    Decimal r;
    if (value == 0) return r;
    char buf[64];
    // The scientific form has one digit before the point, so the exponent plus 1 is the position
    // of the point: 123.4 has exponent 2 and gets point 3. The value must be finite, or there is
    // no exponent to read. Rounding here also removes binary noise: 1.005 is stored slightly low
    // but becomes "1005" with point 1.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, precision - 1);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = sci.find('e');
    for (char c : sci.substr(0, e)) {
        if (c != '.') r.digits += c;
    }
    r.point = std::atoi(std::string(sci.substr(e + 1)).c_str()) + 1;
    r.StripTrailingZeros();
    return r;
}

// Keeps fracDigits digits after the point, rounding half away from zero.
void RoundAt(Decimal& v, int fracDigits) {
    // This is the index of the first dropped digit. For 1.005 at two places it is 3, the digit
    // there is 5, and "100" becomes "101", read as 1.01. A negative index means the value is too
    // small to round up, so it becomes zero.
    const long cut = static_cast<long>(v.point) + fracDigits;
    if (cut >= static_cast<long>(v.digits.size())) return;
    if (cut < 0) {
        v = Decimal{};
        return;
    }
    const bool up = v.digits[cut] >= '5';
    v.digits.resize(static_cast<size_t>(cut));
    if (up) {
        // The carry runs left over nines. If it leaves the front, as for 9.96 at one place, a 1
        // goes before the digits and the point moves right, giving 10.
        long i = cut - 1;
        while (i >= 0 && v.digits[i] == '9') v.digits[i--] = '0';
        if (i < 0) {
            v.digits.insert(v.digits.begin(), '1');
            ++v.point;
        } else {
            ++v.digits[i];
        }
    }
    v.StripTrailingZeros();
}

struct NumberToken {
    enum Type { Literal, IntDigit, FracDigit, Point, Exponent } type;
    std::string text;  // a literal, or the exponent letter
};

// One section of a number picture.
struct NumberSection {
    std::vector<NumberToken> tokens;
    int intDigits = 0;   // placeholders before the point
    int intMin = 0;      // integer digits always shown: from the first "0" to the point
    int fracDigits = 0;  // placeholders after the point
    int fracMin = 0;     // fraction digits always shown: up to the last "0"
    bool hasPoint = false;
    bool grouping = false;
    int scale = 0;  // power of ten applied: +2 per "%", -3 per scaling ","
    bool scientific = false;
    bool expPlus = false;  // "E+" shows the sign of positive exponents too
    int expMin = 0;        // exponent digits always shown

    bool ShowsNumber() const { return intDigits > 0 || fracDigits > 0 || hasPoint || scientific; }
};

NumberSection ParseNumberSection(std::string_view s) {
    NumberSection p;
    // The phase moves forward only and decides what a placeholder counts as. A second point, or a
    // comma after the point, ends up as a literal.
    enum { Int, Frac, Exp } phase = Int;
    int firstZero = -1;
    int pendingCommas = 0;  // "," after an integer placeholder, not yet followed by another
    auto literal = [&](std::string_view t) {
        if (!p.tokens.empty() && p.tokens.back().type == NumberToken::Literal) {
            p.tokens.back().text += t;
        } else {
            p.tokens.push_back({NumberToken::Literal, std::string(t)});
        }
    };
    // Commas still pending when the integer part ends divide the value by a thousand each:
    // 12345678 under 0,, shows 12. A comma followed by another integer placeholder turns on
    // grouping instead.
    auto endInteger = [&] {
        p.scale -= 3 * pendingCommas;
        pendingCommas = 0;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            if (i + 1 < s.size()) literal(s.substr(++i, 1));
        } else if (c == '"') {
            size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) end = s.size();
            literal(s.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            if (phase == Exp) {
                if (c == '0') ++p.expMin;
            } else if (phase == Int) {
                if (pendingCommas > 0) p.grouping = true;
                pendingCommas = 0;
                if (c == '0' && firstZero < 0) firstZero = p.intDigits;
                ++p.intDigits;
                p.tokens.push_back({NumberToken::IntDigit, {}});
            } else {
                ++p.fracDigits;
                // Remembers the last 0, so 0.0## shows at least one decimal place and 0.#0 at
                // least two.
                if (c == '0') p.fracMin = p.fracDigits;
                p.tokens.push_back({NumberToken::FracDigit, {}});
            }
        } else if (c == '.' && phase == Int) {
            endInteger();
            phase = Frac;
            p.hasPoint = true;
            p.tokens.push_back({NumberToken::Point, {}});
        } else if (c == ',' && phase == Int && p.intDigits > 0) {
            ++pendingCommas;
        } else if ((c == 'E' || c == 'e') && phase != Exp && i + 1 < s.size() &&
                   (s[i + 1] == '+' || s[i + 1] == '-')) {
            if (phase == Int) endInteger();
            phase = Exp;
            p.scientific = true;
            p.expPlus = s[++i] == '+';
            p.tokens.push_back({NumberToken::Exponent, std::string(1, c)});
        } else {
            // The percent sign scales by 100 and also stays in the output: 0.125 under 0.0% shows
            // 12.5%.
            if (c == '%') p.scale += 2;
            literal(s.substr(i, 1));
        }
    }
    if (phase == Int) endInteger();
    // In #0## the first 0 is at index 1 of four placeholders, so at least three digits show.
    p.intMin = firstZero < 0 ? 0 : p.intDigits - firstZero;
    return p;
}

std::string RenderNumber(double value, int precision, const NumberSection& p, bool withMinus) {
    Decimal v = ToDecimal(value, precision);
    // Scaling moves the point alone, which is exact. It has to come before rounding, so that the
    // places kept are those of the scaled number.
    if (!v.IsZero()) v.point += p.scale;
    int exponent = 0;
    if (p.scientific) {
        if (!v.IsZero()) {
            // The integer placeholders are filled and the exponent takes the difference: 12345
            // under 0.00E+00 has point 5, so the exponent is 4 and the result is 1.23E+04.
            exponent = v.point - p.intDigits;
            v.point = p.intDigits;
            RoundAt(v, p.fracDigits);
            if (v.point > p.intDigits) {  // rounding carried into a new digit
                // 9.999 under 0.00E+00 rounds to 10, so the point goes back to 1 and the exponent
                // rises to 1, giving 1.00E+01.
                exponent += v.point - p.intDigits;
                v.point = p.intDigits;
            }
        }
    } else {
        RoundAt(v, p.fracDigits);
    }

    std::string intText = v.IntegerDigits();
    if (static_cast<int>(intText.size()) < p.intMin)
        intText.insert(0, p.intMin - intText.size(), '0');
    std::string fracText;
    for (int q = 0; q < p.fracDigits; ++q) fracText += v.FractionDigit(q);
    // Optional zeros are dropped down to fracMin. The point is a token of its own and stays, so 5
    // under 0.## shows a 5 and a bare point.
    while (static_cast<int>(fracText.size()) > p.fracMin && fracText.back() == '0') {
        fracText.pop_back();
    }

    // The sign is decided after rounding, so -0.001 under 0.00 shows no minus. It stands before
    // leading literals: -5 under $0 gives -$5.
    std::string out = withMinus && !v.IsZero() && p.ShowsNumber() ? "-" : "";
    const int total = static_cast<int>(intText.size());
    int next = 0;  // next integer digit to show
    // Separators depend on the digits still to come, not on where the commas stood, so 1234567
    // under #,##0 gives 1,234,567. The count must not exceed the digits left.
    auto showIntegerDigits = [&](int count) {
        for (int k = 0; k < count; ++k) {
            out += intText[next++];
            const int remaining = total - next;
            if (p.grouping && remaining > 0 && remaining % 3 == 0) out += ',';
        }
    };
    int placeholder = 0;
    size_t fracIndex = 0;
    for (const NumberToken& t : p.tokens) {
        switch (t.type) {
            case NumberToken::Literal:
                out += t.text;
                break;
            case NumberToken::IntDigit: {
                // Placeholders take digits from the right; the first takes any surplus.
                const int fromRight = p.intDigits - 1 - placeholder;
                // 15551234 under 000-0000 has 8 digits for 7 placeholders, so the first takes two
                // and the result is 1555-1234. With too few digits the leading placeholders print
                // nothing, since the zeros required by intMin are already in intText.
                if (placeholder == 0 && total > p.intDigits) {
                    showIntegerDigits(total - p.intDigits + 1);
                } else if (fromRight < total) {
                    showIntegerDigits(1);
                }
                ++placeholder;
                break;
            }
            case NumberToken::Point:
                // Without integer placeholders the integer digits have not been shown yet: 12.5
                // under .00 gives 12.50.
                if (p.intDigits == 0) showIntegerDigits(total);
                out += '.';
                break;
            case NumberToken::FracDigit:
                if (fracIndex < fracText.size()) out += fracText[fracIndex];
                ++fracIndex;
                break;
            case NumberToken::Exponent: {
                if (p.intDigits == 0 && !p.hasPoint) showIntegerDigits(total);
                out += t.text;
                if (exponent < 0) {
                    out += '-';
                } else if (p.expPlus) {
                    out += '+';
                }
                const std::string digits = std::to_string(std::abs(exponent));
                if (static_cast<int>(digits.size()) < p.expMin) {
                    out += std::string(p.expMin - digits.size(), '0');
                }
                out += digits;
                break;
            }
        }
    }
    return out;
}

std::string FormatNumber(double value, int precision, std::string_view picture) {
    if (!std::isfinite(value)) return FormatGeneralNumber(value, precision);
    const std::vector<std::string_view> sections = SplitSections(picture);
    std::string_view section = sections[0];
    // An empty second section falls back to the first with a minus sign, and an empty third one to
    // the first. The unrounded value decides, so 0.001 does not use the zero section even if it
    // then shows as 0.00.
    bool withMinus = value < 0;
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];  // the negative section shows its own signs
        withMinus = false;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    }
    return RenderNumber(value, precision, ParseNumberSection(section), withMinus);
}

// The literals of a section, for a Null value.
std::string SectionLiterals(std::string_view section) {
    std::string out;
    for (const NumberToken& t : ParseNumberSection(section).tokens) {
        if (t.type == NumberToken::Literal) out += t.text;
    }
    return out;
}

// --- Dates ---------------------------------------------------------------------------------

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

std::string Pad2(int n) {
    return fmt::format("{:02d}", n);
}

std::string Pad(int n, size_t width) {
    std::string s = std::to_string(n);
    return s.size() < width ? std::string(width - s.size(), '0') + s : s;
}

std::string ShortDate(const DateParts& d) {
    return Pad(d.Year, 4) + '-' + Pad2(d.Month) + '-' + Pad2(d.Day);
}

int DayOfYear(const DateParts& d) {
    // Both values are at midnight and therefore whole, so the difference counts days correctly on
    // either side of day 0.
    return static_cast<int>(DateSerialTime(d.Year, d.Month, d.Day) - DateSerialTime(d.Year, 1, 1)) +
           1;
}

// Week of the year with weeks starting on Sunday and week 1 holding January 1.
int WeekOfYear(const DateParts& d) {
    // The weekday of January 1 shortens the first week. In 2022 it was Saturday, 7, so January 2
    // gives (1 + 6) / 7 + 1 = 2.
    const int jan1Weekday = SplitOleDate(DateSerialTime(d.Year, 1, 1)).Weekday;
    return (DayOfYear(d) - 1 + jan1Weekday - 1) / 7 + 1;
}

std::string FormatDate(double oleDate, std::string_view picture) {
    const DateParts d = SplitOleDate(oleDate);
    // The whole picture is searched first, because the AM/PM marker may stand after the hour it
    // changes. Hours 0 and 12 then show as 12, and 13 as 1.
    bool twelveHour = false;
    ForEachActive(picture, [&](size_t i) { twelveHour = twelveHour || IsAmPmAt(picture, i); });
    const int hour = twelveHour ? (d.Hour % 12 == 0 ? 12 : d.Hour % 12) : d.Hour;

    std::string out;
    bool afterHour = false;  // m and mm right after an hour token show minutes
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        const char lc = LowerAscii(c);
        size_t run = 1;
        while (i + run < picture.size() && LowerAscii(picture[i + run]) == lc) ++run;
        if (c == '\\') {
            if (i + 1 < picture.size()) out += picture[++i];
            continue;
        }
        if (c == '"') {
            size_t end = picture.find('"', i + 1);
            if (end == std::string_view::npos) end = picture.size();
            out += picture.substr(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (lc == 'a' && IsAmPmAt(picture, i)) {
            const bool pm = d.Hour >= 12;
            if (StartsWithIgnoreCase(picture, i, "am/pm")) {
                // The chosen half is copied from the picture, which keeps its letter case. The
                // index stops on the marker's last character, and the loop steps past it.
                out += picture.substr(pm ? i + 3 : i, 2);
                i += 4;
            } else if (StartsWithIgnoreCase(picture, i, "ampm")) {
                out += pm ? "PM" : "AM";
                i += 3;
            } else {
                out += picture[pm ? i + 2 : i];
                i += 2;
            }
            continue;
        }
        bool token = true;
        switch (lc) {
            case 'd':
                if (run == 1) out += std::to_string(d.Day);
                if (run == 2) out += Pad2(d.Day);
                if (run == 3) out += std::string(kDayNames[d.Weekday - 1]).substr(0, 3);
                if (run == 4) out += kDayNames[d.Weekday - 1];
                if (run >= 5) out += ShortDate(d);
                break;
            case 'm':
                if (run >= 3) {
                    const std::string name = kMonthNames[d.Month - 1];
                    out += run == 3 ? name.substr(0, 3) : name;
                } else {
                    const int n = afterHour ? d.Minute : d.Month;
                    out += run == 1 ? std::to_string(n) : Pad2(n);
                }
                break;
            case 'y':
                if (run == 1) out += std::to_string(DayOfYear(d));
                if (run == 2 || run == 3) out += Pad2(d.Year % 100);
                if (run >= 4) out += Pad(d.Year, 4);
                break;
            case 'h':
                out += run == 1 ? std::to_string(hour) : Pad2(hour);
                break;
            case 'n':
                out += run == 1 ? std::to_string(d.Minute) : Pad2(d.Minute);
                break;
            case 's':
                out += run == 1 ? std::to_string(d.Second) : Pad2(d.Second);
                break;
            case 'w':
                out += std::to_string(run == 1 ? d.Weekday : WeekOfYear(d));
                break;
            case 'q':
                out += std::to_string((d.Month - 1) / 3 + 1);
                break;
            case 'c':
                out += FormatGeneralDate(oleDate);
                break;
            case 't':
                // A shorter run is literal text, copied one character at a time.
                if (run >= 5) {
                    out += Pad2(d.Hour) + ':' + Pad2(d.Minute) + ':' + Pad2(d.Second);
                } else {
                    token = false;
                }
                break;
            default:
                token = false;
                break;
        }
        if (token) {
            // A token uses up its whole run, while a literal uses one character and leaves
            // afterHour alone. So the colon in hh:mm keeps mm as minutes, but in hh:nn mm the nn
            // clears the flag and mm is the month.
            afterHour = lc == 'h';
            i += run - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// --- Text ----------------------------------------------------------------------------------

std::string FormatText(std::string text, std::string_view picture) {
    struct Token {
        bool placeholder;
        char ch;  // '@' or '&' for a placeholder, else a literal character
    };
    std::vector<Token> tokens;
    // These flags apply to the entire text wherever they stand in the picture, so the tokens are
    // gathered before output begins. If both < and > occur, upper case wins.
    bool lower = false, upper = false, leftToRight = false;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '\\') {
            if (i + 1 < picture.size()) tokens.push_back({false, picture[++i]});
        } else if (c == '"') {
            size_t end = picture.find('"', i + 1);
            if (end == std::string_view::npos) end = picture.size();
            for (char q : picture.substr(i + 1, end - i - 1)) tokens.push_back({false, q});
            i = end;
        } else if (c == '@' || c == '&') {
            tokens.push_back({true, c});
        } else if (c == '<') {
            lower = true;
        } else if (c == '>') {
            upper = true;
        } else if (c == '!') {
            leftToRight = true;
        } else {
            tokens.push_back({false, c});
        }
    }
    for (char& c : text) c = upper ? UpperAscii(c) : lower ? LowerAscii(c) : c;

    size_t placeholders = 0;
    for (const Token& t : tokens) placeholders += t.placeholder ? 1 : 0;
    std::string out;
    if (placeholders == 0) {
        // Without placeholders the literals come first and the text follows, so a lone > gives the
        // text in capitals.
        for (const Token& t : tokens) out += t.ch;
        return out + text;
    }
    const size_t n = text.size();
    size_t seen = 0;
    size_t next = 0;  // next character of text
    for (const Token& t : tokens) {
        if (!t.placeholder) {
            out += t.ch;
            continue;
        }
        ++seen;
        // Filling from the left puts the padding last: ab under !@@@@ gives ab and two blanks,
        // while & adds no padding. Surplus text goes in at the last placeholder.
        if (leftToRight) {
            if (next < n) {
                out += text[next++];
            } else if (t.ch == '@') {
                out += ' ';
            }
            if (seen == placeholders) out += text.substr(std::min(next, n));
        } else {
            // Right to left: the last placeholder holds the last character; the first one
            // also holds any surplus.
            if (seen == 1 && n > placeholders) {
                out += text.substr(0, n - placeholders);
                next = n - placeholders;
            }
            // Short text skips the leading placeholders: abc under @@@@@ gives two blanks, then
            // abc.
            if (n + seen > placeholders) {
                out += text[next++];
            } else if (t.ch == '@') {
                out += ' ';
            }
        }
    }
    return out;
}

// --- Values --------------------------------------------------------------------------------

// The number a value shows under a number picture, with its significant digits; nullopt for
// text that does not read as a number.
std::optional<double> NumberOf(const Variant& v, int& precision) {
    // A Single holds about 7 reliable digits; at 15 a stored 0.1 would show as 0.100000001490116.
    precision = v.VarType() == vbSingle ? 7 : 15;
    if (!v.IsString()) return v.NumericValue();
    double x = 0;
    if (!TryParseNumber(v.StringRef(), x)) return std::nullopt;
    return x;
}

// The OLE date a value shows under a date picture; nullopt for text that is neither a
// number nor a date.
std::optional<double> DateOf(const Variant& v) {
    if (!v.IsString()) return v.NumericValue();
    double x = 0;
    // The number reading comes first, so a string holding a day count works as a date too.
    if (TryParseNumber(v.StringRef(), x)) return x;
    return ParseDateText(v.StringRef());
}

struct NamedFormat {
    const char* name;
    const char* picture;
};
// These pictures take the same path as one passed by the caller. Short Time and Long Time rely on
// FormatDate reading mm after hh as minutes.
constexpr NamedFormat kNamedFormats[] = {
    {"Fixed", "0.00"},
    {"Standard", "#,##0.00"},
    {"Percent", "0.00%"},
    {"Scientific", "0.00E+00"},
    {"Short Date", "yyyy-mm-dd"},
    {"Long Time", "hh:mm:ss"},
    {"Medium Time", "hh:nn AM/PM"},
    {"Short Time", "hh:mm"},
};

// Both texts sit in one array with a NUL between them, the one for nonzero values first. Format
// reaches the second by stepping over the first and its terminator, so a new entry needs both.
constexpr NamedFormat kTwoWordFormats[] = {
    {"Yes/No", "Yes\0No"}, {"True/False", "True\0False"}, {"On/Off", "On\0Off"}};

}  // namespace

std::string Format(const Variant& value, std::string_view picture) {
    if (value.IsObject() || value.IsArray()) RaiseError(vbErrTypeMismatch);
    // Null and Empty are settled before a number or date is asked of the value. Null shows
    // something only if the picture has a fourth section with literals.
    if (value.IsNull()) {
        const std::vector<std::string_view> sections = SplitSections(picture);
        return sections.size() >= 4 ? SectionLiterals(sections[3]) : std::string();
    }
    if (value.IsEmpty()) return {};
    if (picture.empty()) return CStr(value);

    int precision = 15;
    // Names are compared before Classify sees the picture, because their letters would count as
    // tokens: the d in Fixed would make it a date picture.
    if (SameText(picture, "General Number")) {
        const std::optional<double> x = NumberOf(value, precision);
        return x ? FormatGeneralNumber(*x, precision) : value.StringRef();
    }
    if (SameText(picture, "General Date")) {
        const std::optional<double> date = DateOf(value);
        return date ? FormatGeneralDate(*date) : value.StringRef();
    }
    for (const NamedFormat& f : kTwoWordFormats) {
        if (SameText(picture, f.name)) {
            const std::optional<double> x = NumberOf(value, precision);
            if (!x) return value.StringRef();
            const char* trueText = f.picture;
            const char* falseText = f.picture + std::char_traits<char>::length(f.picture) + 1;
            return *x != 0 ? trueText : falseText;
        }
    }
    for (const NamedFormat& f : kNamedFormats) {
        if (SameText(picture, f.name)) {
            picture = f.picture;
            break;
        }
    }

    switch (Classify(picture)) {
        case PictureKind::Text:
            return FormatText(CStr(value), picture);
        case PictureKind::Date: {
            const std::optional<double> date = DateOf(value);
            return date ? FormatDate(*date, picture) : value.StringRef();
        }
        case PictureKind::Number: {
            const std::optional<double> x = NumberOf(value, precision);
            return x ? FormatNumber(*x, precision, picture) : value.StringRef();
        }
    }
    // Each picture kind returns inside the switch, so this just closes the function.
    return {};
}

}  // namespace platform
