#pragma once
// The terminal session's commands on user interfaces in general: open and close the user
// interface of a function and keep it open, and work on the current user interface as a person
// works on a form: show it (rows with label, value, unit and state, then its buttons), type
// into a row, click a button or a command row, read or write a parameter page, write its
// picture.
//
// The current user interface is the one opened or selected last that is still open (open-ui,
// nav, node, method, identify open); for the navigation it is the page of the selected node,
// the container itself while it hosts none. Once a method that was current has closed without
// the user closing it (the tree dropped its node), none is current until the user makes one
// current: the session never falls back to another open user interface then.

#include <cstdint>
#include <memory>
#include <string>

namespace CLI {
class App;
}
namespace widgets {
class TextBox;
class UserControl;
}  // namespace widgets

namespace demo {

class Session;
struct CommandArgs;

// The functions whose user interfaces read measured values that the converter then moves
// (open-ui and a navigation node of the function switch them on).
bool ObservesValues(int32_t function);
// The current user interface as the session finds it: the one place that decides it.
struct CurrentUserInterface {
    std::string InvokeId;                           // the hosted one (the navigation for its page)
    std::shared_ptr<widgets::UserControl> Control;  // null when none is current
    std::string Refusal;                            // why none is, as an error line says it
};
// Finds the current user interface and notes it when it is a method (Session::NoteCurrentMethod).
CurrentUserInterface FindCurrent(Session& s);
// The current user interface when it is of the kind isKind tells (also one the navigation
// hosts), else the method the session keeps open when it is of that kind; null, with `missing`
// or the refusal reported, when there is none. A method that closed on its own is named, not
// passed over for another.
std::shared_ptr<widgets::UserControl> CurrentOrKept(Session& s,
                                                    bool (*isKind)(const widgets::UserControl&),
                                                    const std::string& missing);
template <class T>
std::shared_ptr<T> CurrentOfKind(Session& s, const std::string& missing) {
    return std::dynamic_pointer_cast<T>(CurrentOrKept(
        s, [](const widgets::UserControl& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        missing));
}
// The current user interface; null while none is.
std::shared_ptr<widgets::UserControl> CurrentControl(Session& s);
// The current user interface; null (the reason reported) while none is.
std::shared_ptr<widgets::UserControl> CurrentOrReport(Session& s);
// Prints a page as a form: its shown rows, then its shown buttons.
void PrintForm(Session& s, const widgets::UserControl& page);
// Lets the work a page starts on its own (its first read) end on the converter's clock, at
// most two minutes.
void SettlePage(Session& s, const widgets::UserControl& page);
// Lets the work a user's action started run on the converter's clock: a second, then until the
// control is idle again (the default pointer), at most two minutes.
void Settle(Session& s, const widgets::UserControl& control);
// Types text into a text box as a keyboard does: at most its MaxLength characters (not bytes).
void TypeText(widgets::TextBox& box, const std::string& text);

void DeclareOpenUi(CLI::App& app, CommandArgs& args);
bool RunOpenUi(Session& s, const CommandArgs& args);
void DeclareCloseUi(CLI::App& app, CommandArgs& args);
bool RunCloseUi(Session& s, const CommandArgs& args);
bool RunForm(Session& s, const CommandArgs& args);
void DeclareEnter(CLI::App& app, CommandArgs& args);
bool RunEnter(Session& s, const CommandArgs& args);
void DeclareClick(CLI::App& app, CommandArgs& args);
bool RunClick(Session& s, const CommandArgs& args);
bool RunRead(Session& s, const CommandArgs& args);
bool RunWrite(Session& s, const CommandArgs& args);
void DeclareSvg(CLI::App& app, CommandArgs& args);
bool RunSvg(Session& s, const CommandArgs& args);

}  // namespace demo
