#pragma once
// What the reference frame shows of an open page: its parameter rows as a readable form, one
// line per row a user sees. A row that is hidden, or lies in a hidden frame or picture box, is
// left out. The label, value and unit are those the row shows (the value cleaned for the
// terminal, and masked for a password row or a secret element whatever the row shows); the
// state is the element's state column of the parameter list (parameter_view.h), a device error
// followed by the device's text for it ("device error: Access restricted"), "" for a row
// bound to no element. A command row (a button bound to a device command) is marked.

#include <string>
#include <vector>

namespace framework {
class DTMContext;
}
namespace widgets {
class UserControl;
}

namespace frame {

struct PageRow {
    std::string Path;  // the row's parameter tag
    std::string Label;
    std::string Value;
    std::string Unit;
    std::string State;
    bool Command = false;  // a command row: clicked, never typed into
};

std::vector<PageRow> PageRowsOf(const widgets::UserControl& page,
                                const framework::DTMContext& context);

}  // namespace frame
