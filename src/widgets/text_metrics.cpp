/*
 * Estimates text sizes from fixed character widths. Text is first cut into lines; each line is
 * summed in thousandths of the font size, then scaled to twips and rounded. The exported functions
 * take the widest line, multiply the line count by the line height, or re-break the lines with
 * that same measure, so wrapping and measuring agree. No state is kept between calls.
 */
#include "widgets/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace widgets {

namespace {

// Width of one character in thousandths of the font size.
int CharWidth(unsigned char c) {
    if (c == ' ') return 278;
    // Narrow and wide letters are matched before the range tests, which would give 'i' 530 instead
    // of 250 and 'W' 680 instead of 860.
    if (std::strchr("ijlI|!.,:;'`", c) != nullptr) return 250;
    if (std::strchr("ftr()[]{}-/\\\"", c) != nullptr) return 333;
    if (std::strchr("mwMW", c) != nullptr) return 860;
    if (c == '@' || c == '%') return 900;
    if (c >= '0' && c <= '9') return 556;
    if (c >= 'a' && c <= 'z') return 530;
    if (c >= 'A' && c <= 'Z') return 680;
    return 560;
}

double EmTwips(const StdFont& font) {
    return font.Size * 20.0;
}

int LineWidth(std::string_view line, const StdFont& font) {
    long units = 0;
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') continue;
        if (c >= 0x80 && c < 0xC0) continue;  // UTF-8 continuation byte: counted with its lead
        units += CharWidth(c);
    }
    const double boldFactor = font.Bold ? 1.08 : 1.0;
    // At 8 points the em is 160 twips, so "10" is 1112 units or 177.92 twips, rounded to 178; bold
    // gives 192.
    return static_cast<int>(std::lround(units / 1000.0 * EmTwips(font) * boldFactor));
}

// Empty text yields one empty line, and a final line feed adds another. The views point into text,
// which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

int TextWidthTwips(std::string_view text, const StdFont& font) {
    int widest = 0;
    for (const std::string_view line : SplitLines(text)) {
        widest = std::max(widest, LineWidth(line, font));
    }
    return widest;
}

int LineHeightTwips(const StdFont& font) {
    return static_cast<int>(std::lround(EmTwips(font) * 1.25));
}

int TextHeightTwips(std::string_view text, const StdFont& font) {
    return LineHeightTwips(font) * static_cast<int>(SplitLines(text).size());
}

int AscentTwips(const StdFont& font) {
    return static_cast<int>(std::lround(EmTwips(font) * 1.0));
}

std::vector<std::string> WrapText(std::string_view text, const StdFont& font, int width) {
    std::vector<std::string> out;
    for (const std::string_view line : SplitLines(text)) {
        std::string current;
        size_t pos = 0;
        bool any = false;
        // The bound includes line.size() so that an empty line or a blank at the end still yields
        // an empty word; blank lines survive that way.
        while (pos <= line.size()) {
            size_t blank = line.find(' ', pos);
            if (blank == std::string_view::npos) blank = line.size();
            const std::string_view word = line.substr(pos, blank - pos);
            std::string candidate = any ? current + " " + std::string(word) : std::string(word);
            // The first word is taken whatever its width, so no empty line precedes an overlong
            // one. At 8 points "aa bb" measures 384 twips: it stays whole at width 384 and breaks
            // at 383.
            if (any && LineWidth(candidate, font) > width) {
                out.push_back(current);
                current = std::string(word);
            } else {
                current = std::move(candidate);
            }
            any = true;
            pos = blank + 1;
        }
        out.push_back(current);
    }
    return out;
}

}  // namespace widgets
