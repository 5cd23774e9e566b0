#pragma once
// Text measurement without a font engine. Every character has a fixed width as a share of the
// font size, by its class (blank, narrow, digit, lower case, upper case, wide), bold text is
// 8 % wider, and a line is 1.25 times the font size high. The figures approximate a
// proportional sans-serif font, so a label that sizes itself or a caption that is measured
// lands within a few pixels of what a real screen shows; the result is the same on every
// machine, which is what the layouts and their tests rely on.
//
// Sizes are in twips (20 per point, 15 per pixel of the screen below).

#include <string>
#include <string_view>
#include <vector>

#include "widgets/control.h"

namespace widgets {

// The screen's twips per pixel, horizontally and vertically (15 on the screen the layouts
// assume).
inline constexpr int kScreenTwipsPerPixelX = 15;
inline constexpr int kScreenTwipsPerPixelY = 15;

// Width of the widest line of text (lines end at "\n"; "\r" takes no room).
int TextWidthTwips(std::string_view text, const StdFont& font);
// Height of one line.
int LineHeightTwips(const StdFont& font);
// Height of all lines of text (at least one line).
int TextHeightTwips(std::string_view text, const StdFont& font);
// The baseline of a line below its top.
int AscentTwips(const StdFont& font);

// The lines a box of width twips shows: the text's own lines, each broken at blanks where it
// would overflow; a word wider than the box stands on a line of its own.
std::vector<std::string> WrapText(std::string_view text, const StdFont& font, int width);

}  // namespace widgets
