/*
 * Renders a user control and the controls on it as indented text. DumpControlTree writes the
 * host's own line, then DumpChildren descends container by container and gets each line from
 * DumpControl. DumpControl asks Has before it reads a shared property, because the accessors raise
 * 438 for a kind that lacks it, and joins the fields with Append.
 */
#include "widgets/dump.h"

#include "widgets/user_control.h"

namespace widgets {

namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                quoted += c;
        }
    }
    return quoted + "\"";
}

void Append(std::string& line, const std::string& field) {
    // Skipping empty fields avoids double spaces. An empty caption still shows, since Quote turns
    // it into two quote characters.
    if (field.empty()) return;
    if (!line.empty()) line += ' ';
    line += field;
}

void DumpChildren(const UserControl& host, const Control& container, int depth, std::string& out) {
    for (const auto& child : host.ChildrenOf(container)) {
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += DumpControl(*child);
        out += '\n';
        // Descending into the host again would list the same children without end.
        if (child->IsContainer() && child.get() != &host) {
            DumpChildren(host, *child, depth + 1, out);
        }
    }
}

}  // namespace

std::string DumpControl(const Control& control) {
    std::string line = control.TypeName();
    std::string name = control.Name();
    if (control.IsArrayMember()) {
        name += '(';
        name += std::to_string(control.Index());
        name += ')';
    }
    Append(line, name);
    Append(line, control.DumpGeometry());
    if (control.Has(kCaption)) {
        Append(line, Quote(control.Caption()));
    } else if (control.Has(kText)) {
        // Read by name so that a kind's override answers: a ListBox gives its selected item here.
        Append(line, Quote(platform::CStr(control.GetProperty("Text"))));
    }
    if (control.Has(kVisible) && !control.Visible()) Append(line, "hidden");
    if (control.Has(kEnabled) && !control.Enabled()) Append(line, "disabled");
    Append(line, control.DumpDetails());
    return line;
}

std::string DumpControlTree(const UserControl& host) {
    std::string out = DumpControl(host) + "\n";
    DumpChildren(host, host, 1, out);
    return out;
}

}  // namespace widgets
