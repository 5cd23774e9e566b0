#pragma once
// The part of each parameter row's label that a picture shows. The label column is as wide as
// the row's label width; a label wider than its column is cut inside, its beginning and end
// joined by "…", so that nothing of it lies under the value box. The cut keeps about a quarter
// of the room for the beginning and the rest for the end: the labels of a page mostly begin
// alike ("Current output A …") and tell their rows apart at the end. The shown labels of a
// page differ from each other: where the cut of one row reads as another row's label, the row
// takes the next cut that keeps another share of beginning and end. A cut is one of its own
// label only where it can be (no other label begins with its beginning, ends with its end and
// holds what it keeps between), and keeps the words in which its label differs from the page's
// other labels where it can. Where no beginning and end do, a piece from the middle that fits
// between two "…" tells the label apart ("…WARM…" beside "…COLD…" in a narrow column).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/frame/row_columns.h"
#include "widgets/user_control.h"

namespace framework {
class ctlParameter;
}

namespace ui {

// text in room twips of font: the whole text when it fits; else the first cut not in taken,
// the cuts ordered by how few of the others they are a cut of too, then by how many of the
// others they tell text apart from (the cut keeps whole a word in which text differs from the
// other label: "…minimum temperature" beside "…maximum temperature"), then cuts of a
// beginning and end first, by how near the beginning comes to a quarter of the shown text
// (more end first where two are as near); the first cut when all are taken. Cuts keeping a
// middle piece are tried only where no cut of a beginning and end is one of text alone, the
// pieces ordered by how many of their ends lie at a word's beginning or end, then by width.
// Never cuts inside a character.
std::string CutLabel(const std::string& text, const widgets::StdFont& font, int room,
                     const std::set<std::string>& taken = {},
                     const std::vector<std::string>& others = {});

// The shown label of every shown row of page that has a label column, by row: the whole labels
// first, then the cut ones in the page's control order, each unlike those before.
std::map<const framework::ctlParameter*, std::string> ShownRowLabels(
    const widgets::UserControl& page);

}  // namespace ui
