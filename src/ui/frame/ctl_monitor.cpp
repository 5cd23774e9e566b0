/*
 * Builds the monitor's form, appends coloured lines to its log within a size limit, and clears or
 * saves that log. The DTM object's monitor host receives this control as its sink once the DTM
 * object is kept; lines then arrive in MessageLine, which filters them, removes old lines where
 * needed and appends the new one. The rich text box holds the one copy of the log, so trimming,
 * Clear and Save all work on its text. Saving converts that text to code-page bytes and hands them
 * to an atomic file write.
 */
#include "ui/frame/ctl_monitor.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/host_services.h"
#include "ui/controls/ctl_headline.h"
#include "ui/frame/style_guide_services.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"

namespace ui {

namespace {

using widgets::New;

constexpr widgets::OleColor kButtonColor = widgets::RGB(203, 225, 241);
constexpr widgets::OleColor kSavePressed = widgets::RGB(75, 115, 188);
constexpr widgets::OleColor kSaveReleased = widgets::RGB(230, 241, 250);
constexpr int vbLeftButton = 1;
constexpr int vbKeySpace = 32;
constexpr const char* kCrLf = "\r\n";

// The row with a null factory describes the control itself, and the others name their container in
// the fourth field, each container standing before its children. Positions are only a start:
// IPrivateGUIStyleGuide_ChangeControlsPosition recomputes them, but it keeps the widths and
// heights of the check boxes and buttons given here, so changing those shifts the layout.
const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 8910, 5100, "", {{"BackColor", StandardBlue}}},
    {New<ctlHeadline>, "ctlHeadline1", -1, "", 0, 0, 8895, 315, ""},
    {New<widgets::PictureBox>,
     "ParameterFreeArea",
     -1,
     "",
     120,
     480,
     8655,
     4455,
     "",
     {{"BorderStyle", 0}, {"BackColor", PageBackColor}}},
    {New<widgets::PictureBox>,
     "MonitorBack",
     -1,
     "ParameterFreeArea",
     0,
     0,
     8655,
     3495,
     "",
     {{"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    {New<widgets::RichTextBox>,
     "RichTextBoxComm",
     -1,
     "MonitorBack",
     105,
     135,
     8415,
     3210,
     "",
     {{"FontName", "Courier New"}, {"FontSize", 8.25}}},
    {New<widgets::PictureBox>,
     "MonitorSettings",
     -1,
     "ParameterFreeArea",
     0,
     3600,
     8655,
     855,
     "",
     {{"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    {New<widgets::CheckBox>,
     "chkFDTInterface",
     -1,
     "MonitorSettings",
     240,
     120,
     2535,
     255,
     "FDT Interface",
     {{"Alignment", 1},
      {"Value", 1},
      {"BackColor", widgets::vbWhite},
      {"FontName", "Arial"},
      {"FontSize", 9.0}}},
    {New<widgets::CheckBox>,
     "chkGDCProtocols",
     -1,
     "MonitorSettings",
     240,
     480,
     2535,
     255,
     "GDC Protocols",
     {{"Alignment", 1},
      {"Value", 1},
      {"BackColor", widgets::vbWhite},
      {"FontName", "Arial"},
      {"FontSize", 9.0}}},
    {New<widgets::CommandButton>,
     "btnSave",
     -1,
     "MonitorSettings",
     4800,
     120,
     1455,
     330,
     "Save",
     {{"BackColor", kButtonColor}}},
    {New<widgets::CommandButton>,
     "btnClear",
     -1,
     "MonitorSettings",
     6840,
     120,
     1455,
     330,
     "Clear",
     {{"BackColor", kButtonColor}}},
    {New<widgets::CommonDialog>, "comdlgSave", -1, "", 0, 0, 0, 0, ""},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "MonitorSettings", 0, 0, 0, 0, ""},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "MonitorSettings",
     2880,
     120,
     1095,
     495,
     "",
     {{"Visible", false}}},
};

// Any state other than vbChecked counts as not ticked. The name must be that of a check box in
// kForm, because the result of Get is used without a test.
bool Ticked(const widgets::UserControl& host, std::string_view name) {
    return host.Get<widgets::CheckBox>(name)->Value() == widgets::vbChecked;
}

// The 8-bit code-page bytes of a text; a character the code page lacks becomes "?".
std::string CodePageBytes(const std::string& text) {
    std::string bytes;
    // A code point takes one to four bytes in UTF-8 and gives exactly one byte here, so the size
    // of the input is enough room: "€" comes in as three bytes and goes out as one.
    bytes.reserve(text.size());
    for (const uint32_t point : platform::Utf8CodePoints(text)) {
        const auto byte = platform::Windows1252ByteOf(point);
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return bytes;
}

}  // namespace

ctlMonitor::ctlMonitor() : FrameControl("ctlMonitor", LifeCycleKind::TopLevel) {
    // The children must exist before Item can find them for the subscriptions below. The handlers
    // look the Save button up again by name; capturing the save pointer instead would let the
    // button hold a reference to itself through its own handlers.
    widgets::BuildForm(*this, kForm);
    Item("btnClear")->Subscribe("Click", [this] { Clear(); });
    const auto save = Item("btnSave");
    save->Subscribe("Click", [this] { Save(); });
    save->Subscribe("MouseDown", [this](widgets::EventParams& p) {
        if (!p.empty() && platform::CInt(p[0]) == vbLeftButton) {
            Item("btnSave")->SetBackColor(kSavePressed);
        }
    });
    save->Subscribe("KeyDown", [this](widgets::EventParams& p) {
        if (!p.empty() && platform::CInt(p[0]) == vbKeySpace) {
            Item("btnSave")->SetBackColor(kSavePressed);
        }
    });
    save->Subscribe("MouseUp", [this](widgets::EventParams& p) {
        if (!p.empty() && platform::CInt(p[0]) == vbLeftButton) {
            Item("btnSave")->SetBackColor(kSaveReleased);
        }
    });
    // Unlike KeyDown, which reacts to the space bar only, this restores the colour whatever key
    // comes up.
    save->Subscribe("KeyUp", [this] { Item("btnSave")->SetBackColor(kSaveReleased); });
}

std::shared_ptr<widgets::RichTextBox> ctlMonitor::Log() const {
    return Get<widgets::RichTextBox>("RichTextBoxComm");
}

const std::string& ctlMonitor::LogText() const {
    return Log()->Text();
}

// --- Lines -----------------------------------------------------------------------------------

void ctlMonitor::MessageLine(const std::string& Textline, int32_t Color, bool IsInterfaceMsg) {
    // The filter runs before any trimming, so a line that is not shown does not push old lines out
    // either.
    const bool shown =
        IsInterfaceMsg ? Ticked(*this, "chkFDTInterface") : Ticked(*this, "chkGDCProtocols");
    if (!shown) return;
    const auto log = Log();
    if (log->TextLength() > kCutLength) {
        // The oldest 20 lines go; with fewer line breaks, every whole line there is. The box
        // drops a leading range without copying the rest.
        const std::string_view text = log->TextView();
        // end stays just past the last line break found. For "a\r\nb\r\nc" it becomes 3, then 6,
        // the third search fails, and removing six characters leaves "c". It is still npos when
        // there is no break at all, and then the whole text goes. The view must not be read after
        // RemoveLeadingText, which changes the text it looks at.
        size_t end = std::string::npos;
        size_t from = 0;
        for (int n = 0; n < 20; ++n) {
            const size_t at = text.find(kCrLf, from);
            if (at == std::string::npos) break;
            end = at + 2;
            from = end;
        }
        RemoveLeadingText(end == std::string::npos ? static_cast<int>(text.size())
                                                   : static_cast<int>(end));
    }
    std::string line = Textline;
    // Until AfterDataSetLock has set the box's limit, a MaxLength of zero falls back to the same
    // constant.
    const int maxLength = log->MaxLength() > 0 ? log->MaxLength() : kMaxLogLength;
    // Two bytes are kept for the line break: with a limit of 5,000,000, a line of 5,000,000 bytes
    // is cut to fit 4,999,998. The cut comes before MakeRoomFor, so the length passed there never
    // exceeds the limit and emptying the log always frees enough.
    if (static_cast<int>(line.size()) + 2 > maxLength) {
        line.resize(platform::Utf8CutWithin(line, static_cast<size_t>(maxLength - 2)));
    }
    MakeRoomFor(static_cast<int>(line.size()) + 2);
    line += kCrLf;
    // The colour applies to text inserted at the caret, so the order is caret to the end, colour,
    // then text. Setting the colour after the insertion would miss the new line.
    log->SetSelStart(log->TextLength());
    log->SetSelColor(Color);
    log->SetSelText(line);
    log->SetSelStart(log->TextLength());
}

void ctlMonitor::RemoveLeadingText(int count) {
    if (count <= 0) return;
    const auto log = Log();
    // Setting the start collapses the selection to a caret, so the length has to follow it.
    log->SetSelStart(0);
    log->SetSelLength(count);
    log->SetSelText("");
}

void ctlMonitor::MakeRoomFor(int length) {
    const auto log = Log();
    const int maxLength = log->MaxLength() > 0 ? log->MaxLength() : kMaxLogLength;
    const std::string_view text = log->TextView();
    // With a limit of 5,000,000, a log of 4,998,000 and a new line of 3,000, the excess is 1,000.
    // The search below starts at 998, because the two characters of the break count as freed too:
    // a break found at 998 removes exactly 1,000 characters.
    const int excess = static_cast<int>(text.size()) + length - maxLength;
    if (excess <= 0) return;
    // Whole leading lines, as many as the line needs.
    const size_t at = text.find(kCrLf, static_cast<size_t>(std::max(excess - 2, 0)));
    RemoveLeadingText(at == std::string::npos ? static_cast<int>(text.size())
                                              : static_cast<int>(at + 2));
}

void ctlMonitor::Clear() {
    Log()->SetText("");
}

// --- Saving ----------------------------------------------------------------------------------

void ctlMonitor::Save() {
    const auto dialog = Get<widgets::CommonDialog>("comdlgSave");
    dialog->SetProperty("Flags",
                        platform::Variant(static_cast<int32_t>(widgets::cdlOFNOverwritePrompt |
                                                               widgets::cdlOFNHideReadOnly)));
    // Makes a cancelled dialog raise an error, which ends in the catch below. Without it a cancel
    // would return normally, and a file name left from an earlier save could be taken as the
    // choice.
    dialog->SetProperty("CancelError", true);
    try {
        dialog->ShowSave();
    } catch (const std::exception&) {
        return;  // cancelled, or the dialog could not be shown
    }
    const std::string file = platform::CStr(dialog->GetProperty("FileName"));
    if (file.empty()) return;
    auto& host = platform::Host();
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as not existing instead
    // of throwing.
    if (std::filesystem::exists(file, ec)) {
        const int answer = host.MsgBox(file + " already exists.\r\nDo you want to replace it?",
                                       platform::vbYesNo | platform::vbExclamation, "Save As");
        if (answer != platform::vbYes) return;
    }
    std::string error;
    if (!WriteLog(file, error)) {
        host.MsgBox("The log could not be saved.\r\n" + error,
                    platform::vbOKOnly | platform::vbExclamation, "Save As");
    }
}

bool ctlMonitor::WriteLog(const std::filesystem::path& file, std::string& error) const {
    // Each logged line already ends with a break, so a log of "A\r\n" is written as "A\r\n\r\n".
    const std::string bytes = CodePageBytes(LogText()) + kCrLf;
    return platform::WriteFileAtomically(file, bytes, error);
}

// --- Life cycle ------------------------------------------------------------------------------

std::shared_ptr<dtm::IMonitorHost> ctlMonitor::MonitorHost() const {
    // Null when there is no DTM object or when it does not implement the monitor host; both
    // callers then do nothing.
    return std::dynamic_pointer_cast<dtm::IMonitorHost>(DtmObject());
}

void ctlMonitor::AfterDtmKept() {
    if (const auto host = MonitorHost()) {
        host->SetCtlMonitorPointer(std::dynamic_pointer_cast<dtm::IMonitorSink>(Object()));
    }
}

void ctlMonitor::AfterDataSetLock() {
    Log()->SetMaxLength(kMaxLogLength);
}

void ctlMonitor::AfterInitControls() {
    Item("btnSave")->SetEnabled(RequireContext()->PrivateDialogEnabled());
}

void ctlMonitor::AfterUnregistered() {
    const auto host = MonitorHost();
    if (!host) return;
    const auto attached = host->CtlMonitorPointer();
    // The host hands back a sink of the interface type, so it is cast before the comparison with
    // this; a sink of another class gives null and stays attached. If monitor A is open and B
    // takes over, closing A finds B here and leaves it.
    if (attached && dynamic_cast<const ctlMonitor*>(attached.get()) == this) {
        host->SetCtlMonitorPointer(nullptr);
    }
}

// --- Look and layout -------------------------------------------------------------------------

void ctlMonitor::IPrivateGUIStyleGuide_ChangeStyleGuideColors() {
    const auto context = RequireContext();
    std::vector<widgets::ControlPtr> coloured;
    for (const char* name : {"ParameterFreeArea", "MonitorBack", "MonitorSettings",
                             "chkFDTInterface", "chkGDCProtocols", "btnSave", "btnClear"}) {
        coloured.push_back(Item(name));
    }
    SetStyleGuideBackColors(*context, coloured);
    SetBackColor(GetStyleGuideColor(*context, true));
}

void ctlMonitor::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    // The heights depend on each other in this order: check boxes, settings panel, then the log
    // area, which gets the rest. With a height of 5100 and a headline of 315, the area is 4545
    // high, the panel 600 + 255 + 315 = 1170, and the log's back 4545 - 1170 - 75 = 3300. The max
    // calls keep a very small window from giving negative sizes.
    const int W = Width();
    const int H = Height();
    const auto headline = Item("ctlHeadline1");
    headline->SetWidth(W);
    const auto area = Item("ParameterFreeArea");
    area->Move(120, headline->Height() + 120, std::max(W - 240, 0),
               std::max(H - 240 - headline->Height(), 0));
    const auto fdt = Item("chkFDTInterface");
    fdt->Move(315, 315, fdt->Width(), fdt->Height());
    const auto gdc = Item("chkGDCProtocols");
    gdc->Move(315, fdt->Top() + fdt->Height() + 30, gdc->Width(), gdc->Height());
    const auto settings = Item("MonitorSettings");
    settings->SetHeight(gdc->Top() + gdc->Height() + 315);
    const auto back = Item("MonitorBack");
    back->Move(0, 0, area->Width(), std::max(area->Height() - settings->Height() - 75, 0));
    Item("RichTextBoxComm")
        ->Move(120, 120, std::max(area->Width() - 240, 0),
               std::max(area->Height() - settings->Height() - 75 - 240, 0));
    settings->Move(settings->Left(), back->Height() + 75, area->Width(), settings->Height());
    const auto save = Item("btnSave");
    const auto clear = Item("btnClear");
    // With the form's sizes the sum is 6540. An area 8670 wide puts Clear at 6900 and Save at
    // 5295, lined up from the right edge; an area of 6540 or less puts Save at 3165 and Clear at
    // 4770, counted from the check boxes.
    if (fdt->Width() + 315 + 315 + clear->Width() + 150 + save->Width() + 315 < area->Width()) {
        clear->Move(settings->Width() - clear->Width() - 315, 315, clear->Width(), clear->Height());
        save->Move(clear->Left() - save->Width() - 150, 315, save->Width(), save->Height());
    } else {
        save->Move(fdt->Width() + 630, 315, save->Width(), save->Height());
        clear->Move(save->Left() + save->Width() + 150, 315, clear->Width(), clear->Height());
    }
}

}  // namespace ui
