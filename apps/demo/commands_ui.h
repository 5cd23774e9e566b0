#pragma once
// The terminal session's commands on user interfaces in general: open and close the user
// interface of a function and keep it open, and work on the current user interface as a person
// works on a form: show it (rows with label, value, unit and state, then its buttons), type
// into a row, click a button or a command row, read or write a parameter page, write its
// picture.
//
// The current user interface is the one opened or selected last that is still open (open-ui,
// nav, node, method, identify open); for the navigation it is the page of the selected node,
// the container itself while it hosts none. A command that would open a control that is open
// already (open-ui, identify open, method, node with a method's node) makes that one current
// instead (FindOpen); node with the node the navigation shows makes the navigation current as
// it is, and ui N with function N open shows that one (ShowOpen). When it closes, the one used
// before it is current again, along the order of use the session keeps (Session::InOrderOfUse).
// Once a method that was current has closed without the user closing it (the tree dropped its
// node), none is current until the user makes one current: the session never falls back to another
// open user interface then.

#include <cstdint>
#include <functional>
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
// What the user sees of an open user interface: for the navigation the page it hosts for its
// selected node, the container while it hosts none; null when the id is not open.
std::shared_ptr<widgets::UserControl> ShownControl(Session& s, const std::string& invokeId);
// The user interface as an error line names it: "the user interface of function 41
// (measured_values2)", "the device method Trim_Curr_Out_A", "the page tqz410 of the
// navigation's node Start page (Node0)".
std::string Describe(Session& s, const CurrentUserInterface& current);
// The current user interface when it is of the kind isKind tells (also one the navigation
// hosts); null, the refusal reported, when it is not: `missing` while none is open, else the
// current one named and that it is not `kind`, with how one is made current (`makes`).
std::shared_ptr<widgets::UserControl> CurrentOfKind(Session& s,
                                                    bool (*isKind)(const widgets::UserControl&),
                                                    const std::string& missing,
                                                    const std::string& kind,
                                                    const std::string& makes);
template <class T>
std::shared_ptr<T> CurrentOfKind(Session& s, const std::string& missing, const std::string& kind,
                                 const std::string& makes) {
    return std::dynamic_pointer_cast<T>(CurrentOfKind(
        s, [](const widgets::UserControl& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        missing, kind, makes));
}
// An open user interface that shows a given control.
struct OpenUserInterface {
    std::string InvokeId;                           // the hosted one (the navigation for its page)
    std::shared_ptr<widgets::UserControl> Control;  // null when none is open
};
// The one place that finds what a command would open among every open user interface: the
// open one of the control progId (a ProgID), hosted or the page the navigation hosts for its
// selected node (a page that did not start, showing its design, is none), the one used last
// first. Compared by control, not by the command that opened it: open-ui 50, method diagnosis
// and the node Diagnosis open one control. Every command that opens a control asks it first
// and makes what it finds current (MakeCurrent) instead of opening a second one.
OpenUserInterface FindOpen(Session& s, const std::string& progId);
// Makes the open user interface current (Session::Focus), says so and shows it as form does.
bool MakeCurrent(Session& s, const OpenUserInterface& open);
// Shows the controls of the open user interface as ui does, and writes their picture to
// svgFile when given; the current user interface stays.
bool ShowOpen(Session& s, const OpenUserInterface& open, const std::string& svgFile);
// Of the open user interfaces as the user sees them (ShownControl), the one used last that
// fits; null when none does.
std::shared_ptr<widgets::UserControl> LatestOpen(
    Session& s, const std::function<bool(const widgets::UserControl&)>& fits);
// The same for a kind T and, when given, what a control of it must fit.
template <class T>
std::shared_ptr<T> LatestOfKind(Session& s, bool (*fits)(const T&) = nullptr) {
    return std::dynamic_pointer_cast<T>(LatestOpen(s, [fits](const widgets::UserControl& c) {
        const auto* control = dynamic_cast<const T*>(&c);
        return control && (!fits || fits(*control));
    }));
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
