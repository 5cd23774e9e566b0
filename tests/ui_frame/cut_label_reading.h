// Reading a cut row label back: its segments between the "…" and where they lie in a label, so a
// test can tell whether a shown label is a cut of a given label.
#pragma once

#include <string>
#include <vector>

namespace testing_cuts {

inline constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The segments of a shown label between its "…" (the first or last "" where it starts or ends
// with "…"); a label without "…" is one segment.
inline std::vector<std::string> CutSegments(const std::string& label) {
    const std::string ellipsis = kEllipsis;
    std::vector<std::string> pieces;
    size_t at = 0;
    for (size_t found = label.find(ellipsis); found != std::string::npos;
         found = label.find(ellipsis, at)) {
        pieces.push_back(label.substr(at, found - at));
        at = found + ellipsis.size();
    }
    pieces.push_back(label.substr(at));
    return pieces;
}

// Where the segments of a cut lie in text, or none when they are no cut of it: text begins with
// the first, ends with the last and holds the others between in their order, none overlapping.
inline std::vector<size_t> CutPlacesIn(const std::string& text,
                                       const std::vector<std::string>& pieces) {
    size_t length = 0;
    for (const std::string& piece : pieces) length += piece.size();
    if (pieces.size() < 2 || length > text.size() || !text.starts_with(pieces.front()) ||
        !text.ends_with(pieces.back())) {
        return {};
    }
    std::vector<size_t> places{0};
    size_t at = pieces.front().size();
    const size_t tailStart = text.size() - pieces.back().size();
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        const size_t found = text.find(pieces[i], at);
        if (found == std::string::npos || found + pieces[i].size() > tailStart) return {};
        places.push_back(found);
        at = found + pieces[i].size();
    }
    places.push_back(tailStart);
    return places;
}

inline bool IsCutOf(const std::string& shown, const std::string& text) {
    return !CutPlacesIn(text, CutSegments(shown)).empty();
}

}  // namespace testing_cuts
