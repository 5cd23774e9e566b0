// Reading the parameter rows of a picture back: each row is a group titled with its whole
// label, holding its background, label, value box, value and unit in this order, the value
// and the unit each inside a clip.
#pragma once

#include <algorithm>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "widgets/text_metrics.h"

namespace testing_pictures {

// One parameter row of a picture. Right edges of texts are where they end unclipped; the
// clips say what of them is seen.
struct DrawnRow {
    std::string Title;
    std::string Label;   // the label's shown part; "" when the row draws none
    int LabelRight = 0;  // where the label's text ends (twips)
    int ValueLeft = 0;   // where the value box starts
    int ValueRight = 0;  // where it ends
    std::string Value;   // the value, or a command's caption
    int ValueEnd = 0;    // where the value's text ends
    int TextRight = 0;   // where the value (a command's caption) is seen to end
    std::string Unit;    // "" when the row draws none
    int UnitLeft = 0;    // where the unit's text starts
    int UnitEnd = 0;     // where it ends
    int UnitClipLeft = 0;
    int UnitClipRight = 0;
    int UnitRight = 0;  // where the unit is seen to end
    int RowRight = 0;   // where the row ends
};

inline int Number(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).as_int();
}

inline widgets::StdFont FontOf(const pugi::xml_node& text) {
    return {"Arial", text.attribute("font-size").as_double() / 20.0,
            std::string(text.attribute("font-weight").value()) == "bold", false};
}

// A rectangle or text inside a row's group, and the left and right edges of the clips it is
// drawn in.
struct Shape {
    pugi::xml_node Node;
    int ClipLeft;
    int ClipRight;
};

// The rectangles and texts inside a node, in document order (through the groups that clip them).
inline std::vector<Shape> ShapesIn(const pugi::xml_node& node, int clipLeft = -(1 << 30),
                                   int clipRight = 1 << 30) {
    std::vector<Shape> shapes;
    for (const pugi::xml_node& child : node.children()) {
        const std::string name = child.name();
        if (name == "rect" || name == "text") shapes.push_back({child, clipLeft, clipRight});
        if (name != "g") continue;
        int left = clipLeft;
        int right = clipRight;
        const std::string clip = child.attribute("clip-path").value();
        if (clip.starts_with("url(#")) {
            const std::string id = clip.substr(5, clip.size() - 6);
            const pugi::xml_node rect =
                node.root().select_node(("//clipPath[@id='" + id + "']/rect").c_str()).node();
            left = std::max(left, Number(rect, "x"));
            right = std::min(right, Number(rect, "x") + Number(rect, "width"));
        }
        const auto inner = ShapesIn(child, left, right);
        shapes.insert(shapes.end(), inner.begin(), inner.end());
    }
    return shapes;
}

// The rows of a picture.
inline std::vector<DrawnRow> RowsOf(const pugi::xml_document& picture) {
    std::vector<DrawnRow> rows;
    for (const pugi::xpath_node& found : picture.select_nodes("//g[title]")) {
        const pugi::xml_node group = found.node();
        DrawnRow row;
        row.Title = group.child_value("title");
        int rects = 0;
        int textsAfterBox = 0;
        for (const auto& [child, clipLeft, clipRight] : ShapesIn(group)) {
            const std::string name = child.name();
            if (name == "rect" && ++rects == 1) {
                row.RowRight = Number(child, "x") + Number(child, "width");
            }
            if (name == "rect" && rects == 2) {
                row.ValueLeft = Number(child, "x");
                row.ValueRight = row.ValueLeft + Number(child, "width");
            }
            if (name != "text") continue;
            const int left = Number(child, "x");
            const int end = left + widgets::TextWidthTwips(child.child_value(), FontOf(child));
            const int right = std::min(clipRight, end);
            if (rects < 2) {
                row.Label = child.child_value();
                row.LabelRight = end;
            } else if (++textsAfterBox == 1) {
                row.Value = child.child_value();
                row.ValueEnd = end;
                row.TextRight = std::max(row.TextRight, right);
            } else if (textsAfterBox == 2) {
                row.Unit = child.child_value();
                row.UnitLeft = left;
                row.UnitEnd = end;
                row.UnitClipLeft = clipLeft;
                row.UnitClipRight = clipRight;
                row.UnitRight = right;
            } else {
                row.TextRight = std::max(row.TextRight, right);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace testing_pictures
