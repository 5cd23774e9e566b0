/*
 * Carries out the commands that open, show, fill in, click, transfer, draw and close a user
 * interface, with text output in place of a screen. A command without a function id takes its
 * target from FindCurrent: the first interface in the session's order of use or, for a navigation,
 * the page it hosts. Work on the target goes through its child controls, found by name, label, tag
 * or caption. Clicks and transfers may end in later events, so the session's loop is run until the
 * control is idle before the outcome is judged and printed.
 */
#include "commands_ui.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "commands_method.h"
#include "commands_nav.h"
#include "datamodel/data_element.h"
#include "dtm/main/dtm_main.h"
#include "frame/page_view.h"
#include "frame/parameter_edit.h"
#include "frame/parameter_view.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/vb_string.h"
#include "session.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/frame/frame_control.h"
#include "ui/methods/method_template.h"
#include "ui/pages/page_template.h"
#include "widgets/common_controls.h"
#include "widgets/dump.h"
#include "widgets/standard_controls.h"

namespace demo {

namespace {

// A control whose mouse pointer has this value counts as busy; SettlePage and Settle wait until it
// has another one.
constexpr int kHourglass = 11;
constexpr int64_t kSettleMs = 1000;
// The longest wait on the loop's clock, two minutes. A wait can end by reaching it, so code that
// must know the outcome tests its condition once more afterwards.
constexpr int64_t kBusyLimitMs = 120000;

// Shown: neither the control nor a frame or picture box it sits in is hidden (a kind without
// a Visible property, such as a timer, is never shown).
bool Shown(const widgets::Control& control) {
    for (const widgets::Control* c = &control; c != nullptr; c = c->Container()) {
        // Has is asked first, so that Visible is not read from a kind that lacks the property. One
        // hidden container on the way up is enough to end the walk.
        if (!c->Has(widgets::kVisible) || !c->Visible()) return false;
    }
    return true;
}

constexpr size_t kLogLinesShown = 200;

// A log (the monitor's) as its lines, the newest kLogLinesShown of them.
void PrintLog(Session& s, const widgets::RichTextBox& log) {
    std::vector<std::string> lines;
    const std::string& text = log.Text();
    // Cuts at line feeds and drops a carriage return before one, so both kinds of line end are
    // read. A line feed at the very end adds no empty line: "a\r\nb\n" gives "a" and "b".
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(frame::CleanDisplayText(platform::Replace(line, "\t", "    ")));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    s.Out() << fmt::format("  log: {} line{}\n", lines.size(), lines.size() == 1 ? "" : "s");
    // With 250 lines, first is 50: the heading still says 250, a note tells of 50 earlier lines,
    // and the last 200 are printed.
    const size_t first = lines.size() > kLogLinesShown ? lines.size() - kLogLinesShown : 0;
    if (first > 0) s.Out() << fmt::format("    | ({} earlier lines)\n", first);
    for (size_t i = first; i < lines.size(); ++i) s.Out() << "    | " << lines[i] << "\n";
}

// A button, check box or option button a user can click, as the form shows it.
std::optional<std::string> ButtonText(const widgets::Control& control) {
    const auto* box = dynamic_cast<const widgets::CheckBox*>(&control);
    const auto* option = dynamic_cast<const widgets::OptionButton*>(&control);
    const auto* button = dynamic_cast<const widgets::CommandButton*>(&control);
    // No value means that there is nothing to click by caption, for other kinds of control as well
    // as for a button with an empty caption. PrintForm leaves such a control out of its list of
    // buttons, and RunClick takes it only when it is a parameter row.
    if (!box && !option && !button) return std::nullopt;
    const std::string caption = frame::CleanDisplayText(control.Caption());
    if (caption.empty()) return std::nullopt;
    // Only vbChecked gives the cross, so a greyed box reads as "[ ]" too.
    if (box) return (box->Value() == widgets::vbChecked ? "[x] " : "[ ] ") + caption;
    if (option) return (option->Value() ? "(o) " : "( ) ") + caption;
    // A button without the Enabled property counts as enabled. The brackets carry the state: a
    // caption Start reads "[Start]" when enabled and "(Start)" when not.
    const bool enabled = !control.Has(widgets::kEnabled) || control.Enabled();
    return enabled ? "[" + caption + "]" : "(" + caption + ")";
}

// "NAME" or "NAME(INDEX)" names a control; else a caption, a row's label or its tag.
bool Names(const widgets::Control& control, const std::string& text) {
    // The bare name fits every member of a control array, so one text can name several controls.
    // NAME(INDEX) picks a single member.
    if (platform::SameText(control.Name(), text)) return true;
    if (control.IsArrayMember() &&
        platform::SameText(fmt::format("{}({})", control.Name(), control.Index()), text)) {
        return true;
    }
    if (const auto* row = dynamic_cast<const framework::ctlParameter*>(&control)) {
        // The tag has to match exactly, while the label is compared through SameText in its
        // cleaned form, as it is printed. A row is decided here and never gets to the comparison
        // of captions.
        return row->ParameterTag() == text ||
               platform::SameText(frame::CleanDisplayText(row->LabelText()), text);
    }
    // ButtonText is asked first, so a caption counts only on a control that can be clicked by it;
    // a frame or a label with the same caption does not match.
    return ButtonText(control) &&
           platform::SameText(frame::CleanDisplayText(control.Caption()), platform::Trim(text));
}

// Gives the name in the form Names accepts, so that a name from an error message can be typed back
// as it stands and picks one member of an array.
std::string NameOf(const widgets::Control& control) {
    return control.IsArrayMember() ? fmt::format("{}({})", control.Name(), control.Index())
                                   : control.Name();
}

// Null when the session's tag leads to no instance. PrintForm then prints a page without rows, and
// RunningCommands counts nothing.
std::shared_ptr<framework::DTMContext> ContextOf(Session& s) {
    const auto dtm = s.Frame().Dtm(s.Tag());
    return dtm ? dtm->DTMContext() : nullptr;
}

// A missing context or process manager counts as 0 running commands. The number has meaning only
// in comparison: RunClick takes it before the click and CommandFailure compares against it
// afterwards.
size_t RunningCommands(Session& s) {
    const auto context = ContextOf(s);
    const auto processes = context ? context->OnlineProcessManager() : nullptr;
    return processes ? processes->RunningCommands() : 0;
}

// The end of the device command a command row's click started (more commands run than before
// it): waits for it on the converter's clock and tells how it failed, as the row's element
// holds the outcome: refused (a device error) or its answer lost or damaged (a communication
// error). "" when it succeeded or no command started.
std::string CommandFailure(Session& s, const framework::ctlParameter& row, size_t runningBefore) {
    if (RunningCommands(s) <= runningBefore) return "";
    // Waits for the count to fall back to its earlier value, not to zero, because other commands
    // may have been running before the click: with 1 before and 2 after it, the wait ends at 1.
    s.Loop().RunUntil([&] { return RunningCommands(s) <= runningBefore; }, kBusyLimitMs);
    const std::string name = NameOf(row);
    // The wait may have ended at its time limit, so the count is asked again before the outcome is
    // read.
    if (RunningCommands(s) > runningBefore) {
        return fmt::format("the command of {} did not end", name);
    }
    const auto context = ContextOf(s);
    const auto element =
        context && context->Parameters()
            ? datamodel::AsDataElement(context->Parameters()->Find(row.ParameterTag()))
            : nullptr;
    if (!element) return "";
    const frame::ParameterRow state = frame::ParameterRowOf(*element, *context);
    // Tested before the general error state, because the two outcomes mean different things to the
    // user: after a lost answer the command may have run, after a refusal it did not.
    if (state.State == "comm error") {
        return fmt::format(
            "{}: the converter's answer to the command was lost or damaged ({}); it may have "
            "been carried out or not",
            name, frame::StateText(state));
    }
    if (frame::IsErrorState(state)) {
        return fmt::format("{} was not carried out: the converter refused it ({})", name,
                           frame::StateText(state));
    }
    return "";
}

// Reads or writes the current page through its read/write bar, as the navigation's tool bar
// does, and waits for the transfer's end.
bool Transfer(Session& s, bool write) {
    const auto control = CurrentOrReport(s);
    if (!control) return false;
    const auto page = std::dynamic_pointer_cast<ui::pages::PageTemplate>(control);
    const auto transfer =
        std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(control);
    const auto bar = page ? page->ReadWriteBar() : nullptr;
    // Both are needed: the interface starts the transfer, and the bar tells whether the page is
    // locked, when the transfer ends and why it failed.
    if (!transfer || !bar) {
        return s.Error(
            fmt::format("{} has no read and write (a parameter page has)", control->TypeName()));
    }
    if (!s.EnsureConnected()) return false;
    // The page settles before the lock is tested, so that a bar which is disabled just while the
    // page is still loading is not reported as locked.
    SettlePage(s, *control);
    if (!bar->Enabled()) return s.Error("the page is locked now");
    std::optional<platform::Variant> result;
    // Subscribed before the start, since the event may come while the start call is still running.
    // The outcome is the second argument of the event; without one an empty value is stored, so
    // that the wait below still sees that the event came.
    const auto subscription = bar->Subscribe("TransferDone", [&](widgets::EventParams& p) {
        result = p.size() > 1 ? p[1] : platform::Variant();
    });
    const bool started = write ? transfer->IPrivateGUIReadWriteSaveLoad_WriteParameter()
                               : transfer->IPrivateGUIReadWriteSaveLoad_ReadParameter();
    if (started) s.Loop().RunUntil([&] { return result.has_value(); }, kBusyLimitMs);
    // Ends the subscription before any of the returns below, because the handler writes to the
    // local result by reference and must not outlive this call.
    bar->Unsubscribe(subscription);
    const char* what = write ? "write" : "read";
    // A start that failed because the page has nothing to transfer gets a message of its own; the
    // next check covers the other refusals to start.
    if (!started && bar->FoundNothing()) {
        return s.Error(fmt::format("nothing was {}: the page holds no value the converter {}",
                                   write ? "written" : "read", write ? "takes" : "gives"));
    }
    if (!started) return s.Error(fmt::format("the page starts no {} now", what));
    if (!result) return s.Error(fmt::format("the page's {} did not end", what));
    int32_t error = 0;
    try {
        // An empty outcome means success. One that cannot be converted to a number raises VbError
        // and becomes -1 below, so that it counts as a failure and is not taken for 0.
        error = result->IsEmpty() ? 0 : platform::CLng(*result);
    } catch (const platform::VbError&) {
        error = -1;
    }
    // Asked before the plain error number, so that the user is pointed to the values to set and
    // not given just a code.
    if (framework::NothingSent(*result)) {
        return s.Error(fmt::format(
            "the page's {} failed: nothing was sent (the message names the values to set)", what));
    }
    if (error != 0) {
        // A cancelled connection comes before the bar's own reason: it is the cause, and the code
        // of the transfer would only show its effect.
        const std::string cancelled = s.ConnectionCancelled();
        if (!cancelled.empty())
            return s.Error(fmt::format("the page's {} failed: {}", what, cancelled));
        const std::string& reason = bar->LastFailure();
        return s.Error(reason.empty()
                           ? fmt::format("the page's {} failed (0x{:X})", what, error)
                           : fmt::format("the page's {} failed (0x{:X}): {}", what, error, reason));
    }
    s.Out() << fmt::format("  page {} the converter\n", write ? "written to" : "read from");
    PrintForm(s, *control);
    return true;
}

}  // namespace

// Tells which functions show values that change with time: trend, live list and simulation.
// RunOpenUi enables the device's live observed values for these before it opens them.
bool ObservesValues(int32_t function) {
    return function == 40 || function == 41 || function == 60;
}

// --- The current user interface -----------------------------------------------------------------

CurrentUserInterface FindCurrent(Session& s) {
    // A method that was current and closed without the user closing it leaves none current:
    // another open user interface (a page of the navigation) is not what the user worked on.
    if (const std::string closed = s.ClosedOnItsOwn(); !closed.empty()) {
        // The refusal travels with the empty result and is not reported here, so that callers such
        // as CurrentOfKind can choose other words.
        return {"", nullptr,
                fmt::format("no user interface is current: the device method {} closed on its "
                            "own (node, method, open-ui, identify open or nav makes one current)",
                            closed)};
    }
    const std::vector<std::string> used = s.InOrderOfUse();
    if (used.empty()) {
        return {"", nullptr, "no user interface is open (open-ui, nav, node or method opens one)"};
    }
    // The invoke id stays that of the navigation even where Control is the page it hosts. Code
    // that closes or focuses uses the id; code that shows or edits uses Control.
    CurrentUserInterface current{used.front(), ShownControl(s, used.front()), ""};
    // The look-up also changes the session: each time it gets here it notes the current method, or
    // null when the current control is not one.
    s.NoteCurrentMethod(std::dynamic_pointer_cast<ui::methods::MethodTemplate>(current.Control));
    return current;
}

// Gives the hosted page in place of a navigation. A navigation that hosts no page is returned
// itself, so callers can still be handed the container.
std::shared_ptr<widgets::UserControl> ShownControl(Session& s, const std::string& invokeId) {
    auto control = s.Interfaces().Control(invokeId);
    if (const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(control)) {
        if (auto page = container->HostedPage()) return page;
    }
    return control;
}

std::string Describe(Session& s, const CurrentUserInterface& current) {
    if (!current.Control) return "none";
    // Looked up again by the id, because Control may be the hosted page and would not show that a
    // navigation is around it.
    const auto container =
        std::dynamic_pointer_cast<ui::ctlNavigContainer>(s.Interfaces().Control(current.InvokeId));
    if (container) {
        const auto tree = container->Browser()->GetNavTreeView();
        const auto selected = tree ? tree->SelectedNode() : std::nullopt;
        const std::string node =
            selected ? fmt::format("node {} ({})", selected->Text, selected->Key) : "no node";
        // ShownControl gives the container itself only when it hosts no page, so equal pointers
        // mean just that.
        return current.Control == container
                   ? fmt::format("the navigation's {}, which shows no page,", node)
                   : fmt::format("the page {} of the navigation's {}", current.Control->TypeName(),
                                 node);
    }
    // Comes before the test for a method: a method opened by its function id is described by that
    // id.
    if (const auto found = s.OpenFunctions.find(current.InvokeId); found != s.OpenFunctions.end()) {
        return fmt::format("the user interface of function {} ({})", found->second,
                           current.Control->TypeName());
    }
    if (std::dynamic_pointer_cast<ui::methods::MethodTemplate>(current.Control)) {
        return "the device method " + current.Control->TypeName();
    }
    return current.Control->TypeName();
}

namespace {

bool IsOfControl(const widgets::UserControl& control, const ui::ControlClass& row) {
    // Compares addresses, not names: row has to be an entry that FindControlClass itself returned,
    // as FindOpen passes it, and never a copy of one.
    return ui::FindControlClass(std::string(ui::kProjectName) + "." + control.TypeName()) == &row;
}

// Shows the user interface as form does.
void PrintShown(Session& s, const widgets::UserControl& control) {
    // A method prints its step and a navigation its selection; whatever is neither is printed as a
    // form. A page hosted by a navigation is passed as the page and so takes the first or the last
    // branch.
    if (const auto* method = dynamic_cast<const ui::methods::MethodTemplate*>(&control)) {
        PrintStep(s, *method);
    } else if (const auto* container = dynamic_cast<const ui::ctlNavigContainer*>(&control)) {
        PrintSelection(s, *container);
    } else {
        PrintForm(s, control);
    }
}

}  // namespace

// Searches in the order of use and returns the first match, either an interface itself or the page
// a navigation hosts. For a page the id is the navigation's and Control is the page; OpenName and
// RunCloseUi tell the two cases apart by comparing Control with the control of the id. Without a
// match Control is null.
OpenUserInterface FindOpen(Session& s, const std::string& progId) {
    const ui::ControlClass* row = ui::FindControlClass(progId);
    if (!row) return {};
    for (const std::string& id : s.InOrderOfUse()) {
        const auto control = s.Interfaces().Control(id);
        if (!control) continue;
        if (IsOfControl(*control, *row)) return {id, control};
        const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(control);
        const auto page = container ? container->HostedPage() : nullptr;
        const auto started = std::dynamic_pointer_cast<ui::FrameControl>(page);
        // A hosted page counts only when it has an invoke id of its own; the id that is returned
        // is still that of the navigation around it.
        if (started && !started->InvokeId().empty() && IsOfControl(*page, *row)) return {id, page};
    }
    return {};
}

namespace {

// "function 50 (device method diagnosis) is open", "device method Calib_Zero is open in the
// navigation".
std::string OpenName(Session& s, const OpenUserInterface& open) {
    if (open.Control == s.Interfaces().Control(open.InvokeId)) {
        return s.Interfaces().Name(open.InvokeId) + " is open";
    }
    return frame::ControlName(*open.Control) + " is open in the navigation";
}

}  // namespace

bool MakeCurrent(Session& s, const OpenUserInterface& open) {
    // The focus goes to the invoke id, so for a hosted page it is the navigation that becomes
    // current, and FindCurrent gets to the page through it.
    s.Focus(open.InvokeId);
    s.Out() << fmt::format("  {}: current again\n", OpenName(s, open));
    PrintShown(s, *open.Control);
    return true;
}

// Unlike MakeCurrent, this does not move the focus: the interface is printed and, when a file is
// named, drawn, while the command's current user interface stays what it was.
bool ShowOpen(Session& s, const OpenUserInterface& open, const std::string& svgFile) {
    s.Out() << fmt::format("  {}: shown as it is, no second one opened\n", OpenName(s, open));
    s.Out() << widgets::DumpControlTree(*open.Control);
    if (svgFile.empty()) return true;
    std::string error;
    if (!platform::WriteFileAtomically(svgFile, ui::ControlPicture(*open.Control), error)) {
        return s.Error(error);
    }
    s.Out() << fmt::format("  picture written to {}\n", svgFile);
    return true;
}

// Gives the current control when isKind accepts it. Otherwise it reports why not and returns null,
// so a caller just has to stop and must not report again.
std::shared_ptr<widgets::UserControl> CurrentOfKind(Session& s,
                                                    bool (*isKind)(const widgets::UserControl&),
                                                    const std::string& missing,
                                                    const std::string& kind,
                                                    const std::string& makes) {
    CurrentUserInterface current = FindCurrent(s);
    if (current.Control && isKind(*current.Control)) return std::move(current.Control);
    if (!current.Control) {
        // The caller's own text fits when nothing is open. After a method that closed on its own
        // the refusal of FindCurrent is used, since it names that method.
        s.Error(s.ClosedOnItsOwn().empty() ? missing : current.Refusal);
    } else {
        s.Error(fmt::format("{} is current, not {} ({})", Describe(s, current), kind, makes));
    }
    return nullptr;
}

// Passes over interfaces that do not fit, where CurrentOfKind stops at the current one. It reports
// nothing, so a null result is left to the caller to explain. For a navigation, fits is given the
// hosted page.
std::shared_ptr<widgets::UserControl> LatestOpen(
    Session& s, const std::function<bool(const widgets::UserControl&)>& fits) {
    for (const std::string& id : s.InOrderOfUse()) {
        if (auto control = ShownControl(s, id); control && fits(*control)) return control;
    }
    return nullptr;
}

// Drops the refusal without a message, for callers to whom having no current interface is no
// error; CurrentOrReport is the one that reports it.
std::shared_ptr<widgets::UserControl> CurrentControl(Session& s) {
    return FindCurrent(s).Control;
}

std::shared_ptr<widgets::UserControl> CurrentOrReport(Session& s) {
    CurrentUserInterface current = FindCurrent(s);
    if (!current.Control) s.Error(current.Refusal);
    // A member of a local variable is not moved on return by itself, so the move is written out;
    // current is not used after it.
    return std::move(current.Control);
}

void PrintForm(Session& s, const widgets::UserControl& page) {
    const auto context = ContextOf(s);
    const auto rows = context ? frame::PageRowsOf(page, *context) : std::vector<frame::PageRow>();
    s.Out() << fmt::format("  page {}: {} parameter{}\n", page.TypeName(), rows.size(),
                           rows.size() == 1 ? "" : "s");
    for (const frame::PageRow& row : rows) {
        // The widths pad but do not cut: a label of more than 40 characters pushes the rest of its
        // line to the right. The padding left behind by an empty unit and state is trimmed before
        // printing.
        const std::string line =
            fmt::format("  {:<40} {:<22} {:<10} {}", row.Label,
                        row.Command ? "(command)" : row.Value, row.Unit, row.State);
        s.Out() << platform::RTrim(line) << "\n";
    }
    std::vector<std::string> buttons;
    for (const widgets::ControlPtr& control : page.Controls()) {
        if (!Shown(*control)) continue;
        if (const auto text = ButtonText(*control)) buttons.push_back(*text);
    }
    if (!buttons.empty()) s.Out() << "  buttons: " << platform::Join(buttons, " ") << "\n";
    // A second pass over the same controls, so that the buttons stand together on one line before
    // any log is printed.
    for (const widgets::ControlPtr& control : page.Controls()) {
        const auto log = std::dynamic_pointer_cast<widgets::RichTextBox>(control);
        if (log && Shown(*log)) PrintLog(s, *log);
    }
}

void SettlePage(Session& s, const widgets::UserControl& page) {
    // Lets waiting events run first: work that has been posted but not begun shows neither a busy
    // bar nor an hourglass, and the wait below would end at once.
    s.Loop().DoEvents();
    const auto* layout = dynamic_cast<const ui::pages::PageTemplate*>(&page);
    const auto bar = layout ? layout->ReadWriteBar() : nullptr;
    // A page without a read/write bar is judged by its mouse pointer alone.
    s.Loop().RunUntil([&] { return (!bar || !bar->IsBusy()) && page.MousePointer() != kHourglass; },
                      kBusyLimitMs);
}

// Cuts the text to the box's MaxLength, as typing would; an empty limit or 0 means no limit. With
// a limit of 3, "abcd" becomes "abc". The cut counts characters, not bytes, so a character of
// several bytes is not split.
void TypeText(widgets::TextBox& box, const std::string& text) {
    const platform::Variant limit = box.GetProperty("MaxLength");
    const int32_t characters = limit.IsEmpty() ? 0 : platform::CLng(limit);
    box.SetText(characters > 0 ? platform::Utf8Left(text, static_cast<size_t>(characters)) : text);
}

// Used after a click. Time is advanced before the pointer is looked at, so that work a timer
// starts shortly after the click has begun and can show its hourglass.
void Settle(Session& s, const widgets::UserControl& control) {
    s.Loop().AdvanceTime(kSettleMs);
    s.Loop().RunUntil([&] { return control.MousePointer() != kHourglass; }, kBusyLimitMs);
}

// --- Opening and closing by function id ---------------------------------------------------------

void DeclareOpenUi(CLI::App& app, CommandArgs& args) {
    app.add_option("function", args.Function,
                   "function id (functions lists them): 10 navigation, 40 trend, 41 live list, "
                   "60 simulation, ...")
        ->required();
}

bool RunOpenUi(Session& s, const CommandArgs& a) {
    // Runs before EnsureConnected, so going back to an interface that is already open asks for no
    // connection. FindOpen also finds one that was opened another way, such as a page the
    // navigation hosts.
    if (const auto open = FindOpen(s, s.Interfaces().ControlOf(s.Tag(), a.Function));
        open.Control) {
        return MakeCurrent(s, open);
    }
    if (a.Function == 10) return OpenNavigation(s) != nullptr;
    if (!s.EnsureConnected()) return false;
    // Enabled before the function is opened, so that the interface finds the live values from its
    // start.
    if (ObservesValues(a.Function)) s.EnsureConverter().Device.EnableLiveObservedValues();
    const std::string id = s.OpenFunction(a.Function);
    if (id.empty()) return s.Error(s.Interfaces().LastError());
    // Makes the new interface the one that the next commands work on. An interface that failed to
    // open has returned above and leaves the focus where it was.
    s.Focus(id);
    if (const auto control = s.Interfaces().Control(id)) SettlePage(s, *control);
    s.Out() << fmt::format("  user interface of function {} open (invoke id {})\n", a.Function, id);
    return true;
}

void DeclareCloseUi(CLI::App& app, CommandArgs& args) {
    // Marks that no function was given, which RunCloseUi tests as a negative number. It has to be
    // set before the command line is parsed, as a given id overwrites it.
    args.Function = -1;
    app.add_option("function", args.Function, "function id; none: the current user interface");
}

bool RunCloseUi(Session& s, const CommandArgs& a) {
    std::string id;
    if (a.Function < 0) {
        const CurrentUserInterface current = FindCurrent(s);
        if (!current.Control) return s.Error(current.Refusal);
        id = current.InvokeId;
    } else {
        for (const auto& [open, function] : s.OpenFunctions) {
            // An entry whose interface is no longer open is passed over. The loop runs to its end,
            // so if several are open for the function, the last entry decides.
            if (function == a.Function && s.Interfaces().IsOpen(open)) id = open;
        }
        // The function's control opened another way (the method method opened, the page the
        // navigation hosts), as open-ui finds it.
        const auto open = id.empty() ? FindOpen(s, s.Interfaces().ControlOf(s.Tag(), a.Function))
                                     : OpenUserInterface{};
        // Control differs from the control of its id only for a page inside a navigation. Closing
        // that id would close the whole navigation, so the command refuses.
        if (open.Control && open.Control != s.Interfaces().Control(open.InvokeId)) {
            return s.Error(NavigationPageCloseRefusal(
                fmt::format("function {} ({})", a.Function, frame::ControlName(*open.Control)),
                *open.Control));
        }
        if (open.Control) id = open.InvokeId;
        if (id.empty()) return s.Error(fmt::format("function {} is not open", a.Function));
    }
    const auto found = s.OpenFunctions.find(id);
    // The words are made before the close, because afterwards the control can no longer be asked
    // for its type name.
    const std::string what = found != s.OpenFunctions.end()
                                 ? fmt::format("user interface of function {}", found->second)
                                 : s.Interfaces().Control(id)->TypeName();
    if (!s.CloseUserInterface(id)) return false;
    s.Out() << fmt::format("  {} closed\n", what);
    return true;
}

// --- Working on the current user interface -----------------------------------------------------

bool RunForm(Session& s, const CommandArgs&) {
    const auto control = CurrentOrReport(s);
    if (!control) return false;
    PrintShown(s, *control);
    return true;
}

void DeclareEnter(CLI::App& app, CommandArgs& args) {
    app.add_option("row", args.Path, "the row's label or parameter tag (as form shows them)")
        ->required();
    app.add_option("value", args.Value, "the value as typed; a choice by number or text")
        ->required();
}

bool RunEnter(Session& s, const CommandArgs& a) {
    const auto control = CurrentOrReport(s);
    if (!control) return false;
    // Rows are tried before text boxes, and the first visible one that fits is taken; there is no
    // check for a second match as RunClick makes.
    for (const widgets::ControlPtr& child : control->Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(child);
        if (!row || !Shown(*row) || !Names(*row, a.Path)) continue;
        // An empty text means that the value was accepted; otherwise it holds the reason.
        const std::string refused = frame::EditRow(ContextOf(s), *row, a.Value);
        if (!refused.empty()) return s.Error(fmt::format("{}: {}", a.Path, refused));
        // Lets the events that follow from the entry run first, so that the line printed shows
        // what the row holds now and not the text as typed.
        s.Loop().DoEvents();
        const std::string label = frame::CleanDisplayText(row->LabelText());
        const std::string unit = frame::CleanDisplayText(row->UnitText());
        s.Out() << fmt::format("  {} = {}{}\n", label.empty() ? row->ParameterTag() : label,
                               frame::CleanDisplayText(row->DisplayText()),
                               unit.empty() ? "" : " " + unit);
        return true;
    }
    // A text box of a method (the order code of the identification) is typed into by its name.
    for (const widgets::ControlPtr& child : control->Controls()) {
        const auto box = std::dynamic_pointer_cast<widgets::TextBox>(child);
        if (!box || !Shown(*box) || !platform::SameText(box->Name(), a.Path)) continue;
        const bool locked = box->Has(widgets::kLocked) && box->Locked();
        if (!box->Enabled() || locked) return s.Error(a.Path + " cannot be typed into now");
        TypeText(*box, a.Value);
        // Reads the text back from the box, since TypeText may have cut it.
        s.Out() << fmt::format("  {} = {}\n", box->Name(), frame::CleanDisplayText(box->Text()));
        return true;
    }
    return s.Error(fmt::format("{} shows no row {}", control->TypeName(), a.Path));
}

void DeclareClick(CLI::App& app, CommandArgs& args) {
    app.add_option("control", args.Path,
                   "a button's caption, a row's label or tag, or a control's NAME or "
                   "NAME(INDEX)")
        ->required();
    app.add_option("file", args.Value, "the file name that answers the save dialog of the click");
}

bool RunClick(Session& s, const CommandArgs& a) {
    const auto control = CurrentOrReport(s);
    if (!control) return false;
    std::vector<widgets::ControlPtr> found;
    // All matches are gathered before anything is clicked, so that an ambiguous name clicks
    // nothing and the error can list the candidates.
    for (const widgets::ControlPtr& child : control->Controls()) {
        if (!Shown(*child) || !Names(*child, a.Path)) continue;
        // A parameter row can be clicked whatever its caption. Other controls need a button text,
        // so a text box or a label found by its name is left out.
        const bool row = std::dynamic_pointer_cast<framework::ctlParameter>(child) != nullptr;
        if (row || ButtonText(*child)) found.push_back(child);
    }
    if (found.empty()) {
        return s.Error(
            fmt::format("{} shows nothing to click named {}", control->TypeName(), a.Path));
    }
    if (found.size() > 1) {
        std::vector<std::string> names;
        for (const auto& c : found) names.push_back(NameOf(*c));
        return s.Error(fmt::format("{} names {} controls: {}", a.Path, found.size(),
                                   platform::Join(names, ", ")));
    }
    auto& saveFiles = s.Host().SaveFileNames;
    // Answers left by an earlier command must not reach a dialog of this click. The list also
    // serves as a sign afterwards: a name still in it was not asked for.
    saveFiles.clear();
    if (!a.Value.empty()) saveFiles.push_back(a.Value);
    // The host's counters run on from command to command, so only the difference from before the
    // click tells what this click caused.
    const int failuresBefore = s.Host().FailureBoxes;
    const int declinedBefore = s.Host().DeclinedQuestions;
    s.Host().Refused.clear();
    // Has to be counted before the click, because the command may start inside it and would then
    // be missed by the comparison.
    const size_t commandsBefore = RunningCommands(s);
    if (!found.front()->Click()) {
        saveFiles.clear();
        return s.Error(a.Path + " cannot be clicked now");
    }
    // A question of the click answered No (a command row asks before it runs): nothing ran.
    if (s.Host().DeclinedQuestions != declinedBefore) {
        saveFiles.clear();
        return s.Error(fmt::format(
            "{} was not carried out: its question was answered No (answer yes before the click)",
            NameOf(*found.front())));
    }
    // A command row's click ends with its device command.
    if (const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(found.front())) {
        if (const std::string failure = CommandFailure(s, *row, commandsBefore); !failure.empty()) {
            saveFiles.clear();
            return s.Error(failure);
        }
        // A command refused before it went out (the gate's box names what to set) ran nothing.
        if (s.Host().FailureBoxes != failuresBefore) {
            saveFiles.clear();
            return s.Error(NameOf(*row) +
                           " was not carried out: nothing was sent (the message says why)");
        }
    }
    s.Out() << fmt::format("  clicked {}\n", NameOf(*found.front()));
    // A save dialog may come only after some time has passed, so the checks of the file name below
    // have to follow this wait.
    Settle(s, *control);
    // The dialog's answer did not pass the check of file names: the dialog was cancelled.
    if (!s.Host().Refused.empty()) return s.Error(s.Host().Refused);
    // The name is still in the list, so no dialog took it. This is an error even though the click
    // itself was carried out, since the user expects a file.
    if (!saveFiles.empty()) {
        saveFiles.clear();
        return s.Error("the click asked for no file name; " + a.Value + " is not used");
    }
    // The file was taken; a box that told of a failure after it means nothing was saved.
    if (!a.Value.empty() && s.Host().FailureBoxes != failuresBefore) {
        return s.Error(a.Value + " was not saved");
    }
    return true;
}

bool RunRead(Session& s, const CommandArgs&) {
    return Transfer(s, false);
}

bool RunWrite(Session& s, const CommandArgs&) {
    return Transfer(s, true);
}

void DeclareSvg(CLI::App& app, CommandArgs& args) {
    app.add_option("file", args.SvgFile, "the file the picture is written to")->required();
}

bool RunSvg(Session& s, const CommandArgs& a) {
    const auto control = CurrentOrReport(s);
    if (!control) return false;
    std::string error;
    // Draws the control as it is at this moment, without waiting for it to settle; for a
    // navigation that is the page it hosts.
    if (!platform::WriteFileAtomically(a.SvgFile, ui::ControlPicture(*control), error)) {
        return s.Error(error);
    }
    s.Out() << fmt::format("  picture of {} written to {}\n", control->TypeName(), a.SvgFile);
    return true;
}

}  // namespace demo
