#include "ui/frame/row_labels.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/ctl_parameter.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // "…"

// The byte offsets where the characters of text start, and its length at the end.
std::vector<size_t> CharacterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 || c >= 0xC0) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

// Shown: neither the row nor a frame or picture box it sits in on the page is hidden.
bool Shown(const widgets::Control& row, const widgets::UserControl& page) {
    for (const widgets::Control* c = &row; c != nullptr && c != &page; c = c->Container()) {
        if (c->Has(widgets::kVisible) && !c->Visible()) return false;
    }
    return true;
}

// The byte ranges of the words (parts between spaces) of text.
struct Word {
    size_t Start;
    size_t End;
};
std::vector<Word> WordsOf(const std::string& text) {
    std::vector<Word> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        const size_t end = std::min(text.find(' ', start), text.size());
        words.push_back({start, end});
        at = end;
    }
    return words;
}

// Where text differs from another label: the first and the last of its words that the other
// label does not have in the same place counted from the beginning or from the end.
struct Difference {
    Word First;
    Word Last;
};
std::optional<Difference> DifferenceFrom(const std::string& text, const std::string& other) {
    const std::vector<Word> mine = WordsOf(text);
    const std::vector<Word> theirs = WordsOf(other);
    const auto word = [](const std::string& t, const Word& w) {
        return std::string_view(t).substr(w.Start, w.End - w.Start);
    };
    size_t same = 0;
    while (same < mine.size() && same < theirs.size() &&
           word(text, mine[same]) == word(other, theirs[same])) {
        ++same;
    }
    size_t sameEnd = 0;
    while (sameEnd < mine.size() - same && sameEnd < theirs.size() - same &&
           word(text, mine[mine.size() - 1 - sameEnd]) ==
               word(other, theirs[theirs.size() - 1 - sameEnd])) {
        ++sameEnd;
    }
    if (same + sameEnd >= mine.size()) return std::nullopt;  // no word of its own
    return Difference{mine[same], mine[mine.size() - 1 - sameEnd]};
}

// Whether other can be read as head … middle … tail (no middle where it is empty): it begins
// with head, ends with tail and holds middle between them, none of them overlapping.
bool IsCutOf(std::string_view other, std::string_view head, std::string_view middle,
             std::string_view tail) {
    if (other.size() < head.size() + middle.size() + tail.size() || !other.starts_with(head) ||
        !other.ends_with(tail)) {
        return false;
    }
    if (middle.empty()) return true;
    const size_t at = other.find(middle, head.size());
    return at != std::string_view::npos && at + middle.size() + tail.size() <= other.size();
}

}  // namespace

std::string CutLabel(const std::string& text, const widgets::StdFont& font, int room,
                     const std::set<std::string>& taken, const std::vector<std::string>& others) {
    if (widgets::TextWidthTwips(text, font) <= room) return text;
    const std::vector<size_t> starts = CharacterStarts(text);
    const int count = static_cast<int>(starts.size()) - 1;
    const std::string_view whole(text);
    const auto part = [&](int from, int to) {  // characters [from, to)
        return whole.substr(starts[from], starts[to] - starts[from]);
    };
    std::vector<Difference> differences;
    std::vector<std::string_view> unlike;  // the other labels, not this one again
    for (const std::string& other : others) {
        if (other == text) continue;
        unlike.push_back(other);
        if (auto difference = DifferenceFrom(text, other)) differences.push_back(*difference);
    }
    const std::vector<Word> words = WordsOf(text);
    struct Cut {
        std::string Text;
        int Fits;     // how many other labels it is a cut of too
        int Apart;    // how many other labels it keeps a whole word of difference from
        bool Piece;   // it keeps a piece from the middle
        int Middle;   // that piece's width
        int Aligned;  // how many ends of that piece lie at a word's beginning or end
        int Off;      // how far the beginning's width lies from a quarter of the shown text
        int Tail;
    };
    // The first head characters, those of [from, to) where a piece is kept, and the last tail
    // characters, joined by "…".
    const auto shownText = [&](int head, int from, int to, int tail, bool piece) {
        std::string shown = std::string(part(0, head)) + kEllipsis;
        if (piece) shown += std::string(part(from, to)) + kEllipsis;
        return shown + std::string(part(count - tail, count));
    };
    const auto fitsRoom = [&](int head, int from, int to, int tail, bool piece) {
        return widgets::TextWidthTwips(shownText(head, from, to, tail, piece), font) <= room;
    };
    // Whether the character before to ends a word.
    const auto wordEnd = [&](int to) {
        return text[starts[to] - 1] != ' ' && (to == count || text[starts[to]] == ' ');
    };
    std::vector<Cut> cuts;
    // Adds the cut keeping characters [0, head), [from, to) (no piece when from == to) and the
    // last tail.
    const auto add = [&](int head, int from, int to, int tail) {
        const std::string_view shownHead = part(0, head);
        const std::string_view middle = part(from, to);
        const std::string_view shownTail = part(count - tail, count);
        const int fits =
            static_cast<int>(std::count_if(unlike.begin(), unlike.end(), [&](std::string_view o) {
                return IsCutOf(o, shownHead, middle, shownTail);
            }));
        const auto keeps = [&](const Word& w) {
            return (from < to && starts[from] <= w.Start && w.End <= starts[to]) ||
                   w.End <= starts[head] || starts[count - tail] <= w.Start;
        };
        const int apart = static_cast<int>(
            std::count_if(differences.begin(), differences.end(), [&](const Difference& d) {
                return std::any_of(words.begin(), words.end(), [&](const Word& w) {
                    return d.First.Start <= w.Start && w.End <= d.Last.End && keeps(w);
                });
            }));
        const int aligned = from < to ? (text[starts[from]] != ' ' &&
                                         (from == 0 || text[starts[from] - 1] == ' ')) +
                                            wordEnd(to)
                                      : 0;
        const int headWidth = widgets::TextWidthTwips(shownHead, font);
        const int tailWidth = widgets::TextWidthTwips(shownTail, font);
        cuts.push_back({shownText(head, from, to, tail, from < to), fits, apart, from < to,
                        widgets::TextWidthTwips(middle, font), aligned,
                        std::abs(3 * headWidth - tailWidth), tail});
    };
    // For each length of the beginning the longest end that still fits; a longer beginning
    // leaves no more room for the end.
    int tail = count - 1;
    for (int head = 0; head < count && tail >= 0; ++head) {
        tail = std::min(tail, count - 1 - head);
        while (tail >= 0 && !fitsRoom(head, 0, 0, tail, false)) --tail;
        if (tail < 0) break;
        add(head, 0, 0, tail);
    }
    if (cuts.empty()) return {};  // not even the ellipsis fits
    // Where no such cut is one of this label only, a piece from the middle may tell it apart
    // ("…COLD…"): for each first character of the piece the longest piece that fits between
    // the beginning and end, and the longest of those ending with a word, a character left out
    // on either side of it. The piece alone comes first; only where no piece alone is one of
    // this label only, beginnings and ends beside it.
    const auto escapes = [&] {
        return std::any_of(cuts.begin(), cuts.end(), [](const Cut& c) { return c.Fits == 0; });
    };
    const auto addPieces = [&](int head, int last) {
        int to = head + 1;
        for (int from = head + 1; from + last + 1 < count; ++from) {
            to = std::max(to, from);
            while (to + last + 1 < count && fitsRoom(head, from, to + 1, last, true)) ++to;
            if (to == from) continue;
            add(head, from, to, last);
            for (int word = to - 1; word > from; --word) {
                if (!wordEnd(word)) continue;
                add(head, from, word, last);
                break;
            }
        }
    };
    if (!escapes()) addPieces(0, 0);
    if (!escapes()) {
        for (int head = 0; head + 3 <= count && fitsRoom(head, 0, 0, 0, true); ++head) {
            for (int last = head == 0 ? 1 : 0;
                 head + last + 3 <= count && fitsRoom(head, 0, 0, last, true); ++last) {
                addPieces(head, last);
            }
        }
    }
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
        if (a.Fits != b.Fits) return a.Fits < b.Fits;
        if (a.Apart != b.Apart) return a.Apart > b.Apart;
        if (a.Piece != b.Piece) return !a.Piece;
        if (a.Aligned != b.Aligned) return a.Aligned > b.Aligned;
        if (a.Middle != b.Middle) return a.Middle > b.Middle;
        return a.Off != b.Off ? a.Off < b.Off : a.Tail > b.Tail;
    });
    for (const Cut& c : cuts) {
        if (taken.count(c.Text) == 0) return c.Text;
    }
    return cuts.front().Text;
}

std::map<const framework::ctlParameter*, std::string> ShownRowLabels(
    const widgets::UserControl& page) {
    std::vector<const framework::ctlParameter*> rows;
    for (const widgets::ControlPtr& control : page.Controls()) {
        const auto* row = dynamic_cast<const framework::ctlParameter*>(control.get());
        if (row && ColumnsOf(*row).Label > 0 && Shown(*row, page)) rows.push_back(row);
    }
    std::map<const framework::ctlParameter*, std::string> shown;
    std::set<std::string> taken;
    for (const auto* row : rows) {
        const int room = LabelRoom(ColumnsOf(*row).Label);
        if (widgets::TextWidthTwips(row->LabelText(), row->Font()) > room) continue;
        shown[row] = row->LabelText();
        taken.insert(row->LabelText());
    }
    std::vector<std::string> labels;
    for (const auto* row : rows) labels.push_back(row->LabelText());
    for (const auto* row : rows) {
        if (shown.count(row) != 0) continue;
        const std::string text = CutLabel(row->LabelText(), row->Font(),
                                          LabelRoom(ColumnsOf(*row).Label), taken, labels);
        shown[row] = text;
        taken.insert(text);
    }
    return shown;
}

}  // namespace ui
