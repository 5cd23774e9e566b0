/*
 * Prints through the navigation's own print menu rather than calling a print function. RunPrint
 * gets the navigation container, opening it if needed, raises the print button's event to fill the
 * menu, clicks the item that the user's word stands for and then looks at the frame's list of
 * printed documents. A longer list is the sign of success, and its last entry is shown.
 */
#include "commands_doc.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "commands.h"
#include "platform/vb_string.h"
#include "session.h"
#include "ui/frame/ctl_navig_container.h"

namespace demo {

namespace {

// The key of the drop-down's item: "All", "Current", or "ID" and the function id.
std::string PrintItemKey(const std::string& item) {
    // Turns the user's word into a menu key: "101" and "id101" both become "ID101".
    if (platform::SameText(item, "all")) return "All";
    if (platform::SameText(item, "current")) return "Current";
    if (platform::UCase(item.substr(0, 2)) == "ID") return "ID" + item.substr(2);
    return "ID" + item;
}

// The navigation container the session keeps open, opened when it is not.
std::shared_ptr<ui::ctlNavigContainer> Navigation(Session& s) {
    // Null when no navigation was noted, when it has been closed since, or when the control is of
    // another type. It is asked before opening and again afterwards.
    auto open = [&]() -> std::shared_ptr<ui::ctlNavigContainer> {
        if (s.NavigationId.empty() || !s.Interfaces().IsOpen(s.NavigationId)) return nullptr;
        return std::dynamic_pointer_cast<ui::ctlNavigContainer>(
            s.Interfaces().Control(s.NavigationId));
    };
    if (auto container = open()) return container;
    if (!s.EnsureOpen()) return nullptr;
    const std::string id = s.OpenFunction(10);
    if (id.empty()) {
        s.Error(s.Interfaces().LastError());
        return nullptr;
    }
    s.NavigationId = id;
    // A step of the print: noted on err, so that a printed document stands alone on out.
    s.Err() << fmt::format("  (navigation of {} open, invoke id {})\n", s.Tag(), id);
    return open();
}

std::string ItemList(const framework::NavToolbar& toolbar) {
    std::string list;
    for (const auto& item : toolbar.PrintItems()) {
        const std::string name = item->Key == "All"       ? "all"
                                 : item->Key == "Current" ? "current"
                                                          : item->Key.substr(2);
        // The blank and the comma are part of the search, so that "10" is not taken as present
        // because "101" is.
        if (list.find(" " + name + ",") != std::string::npos) continue;  // filled again
        list += " " + name + ",";
    }
    // Drops the last comma, giving for example " all, current, 101"; the leading blank joins the
    // list to the message of RunPrint.
    if (!list.empty()) list.pop_back();
    return list;
}

}  // namespace

void DeclarePrint(CLI::App& app, CommandArgs& args) {
    app.add_option("item", args.Value,
                   "all (the whole tree), current (the parameters of the shown page) "
                   "or the id of a printable function")
        ->required();
    args.Limit = 20;
    app.add_option("--limit", args.Limit, "at most this many variables (0: all)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_flag("--xml", args.Xml, "print the document");
}

bool RunPrint(Session& s, const CommandArgs& a) {
    const auto container = Navigation(s);
    if (!container) return false;
    const auto browser = container->Browser();
    const auto toolbar = browser ? browser->GetNavToolbar() : nullptr;
    if (!toolbar) return s.Error("the navigation has no tool bar");
    if (toolbar->Locked) return s.Error("the navigation is locked");
    // The print button's drop-down, filled as the button fills it for a user.
    browser->ToolbarButtonClick.Raise(ui::ctlNavigContainer::kPrintButton);
    // Counted before the click, since the list may already hold documents printed earlier.
    const size_t printedBefore = s.Frame().Printed(s.Tag()).size();
    const std::string key = PrintItemKey(a.Value);
    if (!browser->ClickPrintItem(key)) {
        return s.Error("the print menu has no item '" + a.Value + "' (it offers" +
                       ItemList(*toolbar) + ")");
    }
    const auto& printed = s.Frame().Printed(s.Tag());
    // The item was there, yet the list did not grow: the frame's last error is given as the
    // reason, if it has one.
    if (printed.size() == printedBefore) {
        return s.Error(s.Frame().LastError().empty() ? "nothing was printed"
                                                     : s.Frame().LastError());
    }
    s.ShowDocument(fmt::format("printed function {}", printed.back().FunctionId),
                   printed.back().Xml, a.Limit, a.Xml);
    return true;
}

}  // namespace demo
