/*
 * Implements 1-based text functions over bytes on top of the zero-based string_view operations.
 * Functions that take positions or counts check them while they are still signed, then shift by
 * one going in and, for searches, by one coming out. Results that are text are fresh copies, so
 * they do not depend on the caller's buffer. Several functions lean on others: Trim joins LTrim
 * and RTrim, Space goes through StringOf, and SameText rests on StrComp. No state is kept between
 * calls.
 */
#include "platform/vb_string.h"

#include <algorithm>

#include "platform/vb_error.h"

namespace platform {

namespace {

// Has to run before a count is cast to size_t: -1 would turn into the largest size_t, and substr
// would then return the whole rest of the text instead of failing.
void CheckNotNegative(long n) {
    if (n < 0) RaiseError(vbErrInvalidCall);
}

}  // namespace

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

std::string Mid(std::string_view s, long start) {
    if (start < 1) RaiseError(vbErrInvalidCall);
    const auto from = static_cast<size_t>(start - 1);
    // substr throws std::out_of_range for a position beyond the end, so the test comes first.
    return from >= s.size() ? std::string() : std::string(s.substr(from));
}

std::string Mid(std::string_view s, long start, long length) {
    if (start < 1) RaiseError(vbErrInvalidCall);
    CheckNotNegative(length);
    const auto from = static_cast<size_t>(start - 1);
    // Mid("abcdef", 3, 2) has from = 2 and gives "cd". substr clips a length that runs past the
    // end, so Mid("abc", 2, 10) gives "bc".
    return from >= s.size() ? std::string()
                            : std::string(s.substr(from, static_cast<size_t>(length)));
}

std::string Left(std::string_view s, long n) {
    CheckNotNegative(n);
    return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, long n) {
    CheckNotNegative(n);
    // The clamp keeps the subtraction below from wrapping: Right("abc", 5) uses count 3 and starts
    // at index 0.
    const size_t count = std::min(s.size(), static_cast<size_t>(n));
    return std::string(s.substr(s.size() - count));
}

long InStr(std::string_view s, std::string_view find) {
    return InStr(1, s, find);
}

long InStr(long start, std::string_view s, std::string_view find) {
    if (start < 1) RaiseError(vbErrInvalidCall);
    // Tested before the empty find, so InStr(4, "abc", "") is 0 while InStr(3, "abc", "") is 3.
    if (start > Len(s)) return 0;
    if (find.empty()) return start;
    const size_t pos = s.find(find, static_cast<size_t>(start - 1));
    return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

long InStrRev(std::string_view s, std::string_view find, long start) {
    if (start == 0 || start < -1) RaiseError(vbErrInvalidCall);
    if (s.empty()) return 0;
    if (start == -1) start = Len(s);
    if (start > Len(s)) return 0;
    if (find.empty()) return start;
    // Without this test the unsigned subtraction below would wrap to a huge index.
    if (find.size() > static_cast<size_t>(start)) return 0;
    // rfind limits where a match begins, so taking off the length of find limits where it ends.
    // InStrRev("abcabc", "bc", 5) searches back from index 3, finds index 1 and returns 2; the
    // later match ends at position 6.
    const size_t pos = s.rfind(find, static_cast<size_t>(start) - find.size());
    return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
    // An empty find would match at from without moving it on, and the loop would not end.
    if (find.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    // Searching goes on after the match and not in the inserted text, so Replace("aaa", "aa", "b")
    // gives "ba" and a with that contains find is not replaced again.
    for (size_t pos; (pos = s.find(find, from)) != std::string_view::npos;
         from = pos + find.size()) {
        out.append(s.substr(from, pos - from));
        out.append(with);
    }
    out.append(s.substr(from));
    return out;
}

std::string Trim(std::string_view s) {
    // The temporary from RTrim lives until the full expression ends, so the view LTrim reads stays
    // valid.
    return LTrim(RTrim(s));
}

std::string LTrim(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string RTrim(std::string_view s) {
    const size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string UCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
    return out;
}

int Asc(std::string_view s) {
    if (s.empty()) RaiseError(vbErrInvalidCall);
    // Where char is signed, byte 0xE9 would otherwise come out as -23 instead of 233.
    return static_cast<unsigned char>(s.front());
}

std::string Chr(int code) {
    if (code < 0 || code > 255) RaiseError(vbErrInvalidCall);
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

long Len(std::string_view s) {
    return static_cast<long>(s.size());
}

std::string Space(long n) {
    return StringOf(n, ' ');
}

std::string StringOf(long n, char ch) {
    CheckNotNegative(n);
    return std::string(static_cast<size_t>(n), ch);
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
    std::vector<std::string> parts;
    if (s.empty()) return parts;
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    size_t from = 0;
    for (size_t pos; (pos = s.find(delimiter, from)) != std::string_view::npos;
         from = pos + delimiter.size()) {
        parts.emplace_back(s.substr(from, pos - from));
    }
    // Adds the text after the last delimiter even when it is empty, so "a,," split at "," gives
    // "a", "" and "".
    parts.emplace_back(s.substr(from));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

int StrComp(std::string_view a, std::string_view b, bool textCompare) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char ca = a[i], cb = b[i];
        if (textCompare) {
            ca = LowerAscii(ca);
            cb = LowerAscii(cb);
        }
        const auto ua = static_cast<unsigned char>(ca), ub = static_cast<unsigned char>(cb);
        if (ua != ub) return ua < ub ? -1 : 1;
    }
    // The common prefix is equal here, so the shorter text sorts first: "ab" comes before "abc".
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StrComp(a, b, true) == 0;
}

bool SameTextNotEmpty(std::string_view a, std::string_view b) {
    return !a.empty() && SameText(a, b);
}

}  // namespace platform
