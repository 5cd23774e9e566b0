#pragma once
// The system's single-byte code page (Windows-1252) beside the UTF-8 that the program holds
// its texts in. Texts cross into the code page only where they leave the program one byte per
// character (the plain texts of the HART coding).
//
// The five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D hex) stand for the control
// characters of the same number, both ways, so that any byte a device sends reads back to the
// same byte.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The Unicode code points of a UTF-8 text; a byte that starts no valid sequence counts alone,
// as the code point of its own value.
std::vector<uint32_t> Utf8CodePoints(std::string_view text);
// The characters of a UTF-8 text, each as the bytes it takes, split as Utf8CodePoints splits.
std::vector<std::string_view> Utf8Characters(std::string_view text);
// The number of characters of a UTF-8 text, counted as Utf8CodePoints counts them.
size_t Utf8Length(std::string_view text);
// The first n characters of a UTF-8 text (all of it when it has no more), never cut inside a
// character.
std::string Utf8Left(std::string_view text, size_t n);
// The number of leading bytes of a UTF-8 text that hold whole characters and are at most
// maxBytes: where a cut to a byte budget may fall.
size_t Utf8CutWithin(std::string_view text, size_t maxBytes);

// A text as it is shown: up to its first character of code 0. A device fills the rest of a
// text field with that character; the value keeps the filling (it goes back to the device as
// it came), what is shown, printed or drawn ends before it.
std::string_view TextBeforePadding(std::string_view text);

// Appends the UTF-8 bytes of a code point (up to U+FFFF) to out.
void AppendUtf8(std::string& out, uint32_t point);

// The code-page byte of a code point; nullopt when the code page lacks the character.
std::optional<uint8_t> Windows1252ByteOf(uint32_t codePoint);

// The code-page bytes of a UTF-8 text, one per character; nullopt when the code page lacks
// one of its characters.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

// The UTF-8 text of code-page bytes.
std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace platform
