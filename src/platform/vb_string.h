#pragma once
// Text functions of the original run time over byte strings. Positions are 1-based and
// counts are signed, as in the original; bad arguments raise run-time error 5.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Substring from start (1-based) to the end, or of at most length bytes. start < 1 or
// length < 0 raises 5; start past the end gives "".
std::string Mid(std::string_view s, long start);
std::string Mid(std::string_view s, long start, long length);
// First / last n bytes (all of s when n >= Len). Negative n raises 5.
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);

// 1-based position of find in s at or after start, or 0. start < 1 raises 5; start > Len(s)
// gives 0; otherwise an empty find gives start. Comparison is case-sensitive.
long InStr(std::string_view s, std::string_view find);
long InStr(long start, std::string_view s, std::string_view find);
// 1-based position of the last occurrence of find that ends at or before start (-1: end of
// s), or 0. start 0 or below -1 raises 5; an empty s gives 0; an empty find gives start.
long InStrRev(std::string_view s, std::string_view find, long start = -1);

// Every occurrence of find replaced by with, left to right; an empty find leaves s as is.
std::string Replace(std::string_view s, std::string_view find, std::string_view with);

// Remove spaces (only spaces, as the original does) at either or both ends.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// ASCII case mapping; other bytes are left alone.
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
char UpperAscii(char c);
char LowerAscii(char c);

// Code 0..255 of the first byte; empty s raises 5.
int Asc(std::string_view s);
// One-byte string of code 0..255; any other code raises 5.
std::string Chr(int code);
long Len(std::string_view s);
// n spaces / n copies of ch; negative n raises 5.
std::string Space(long n);
std::string StringOf(long n, char ch);

// Parts of s between delimiters. An empty s gives no parts; an empty delimiter gives s as
// the only part.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ");
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

// -1, 0 or 1. Binary compare orders by unsigned byte values; text compare ignores ASCII case.
int StrComp(std::string_view a, std::string_view b, bool textCompare = false);
// Equal ignoring ASCII case.
bool SameText(std::string_view a, std::string_view b);
// a is not empty and equals b ignoring ASCII case.
bool SameTextNotEmpty(std::string_view a, std::string_view b);

}  // namespace platform
