/*
 * Plots up to two measured values of the device over time and can log them to a CSV file. Start
 * collects the records the two selections name and hands them to the request;
 * IPrivateProcess_OnProcessFinished then draws each good sample, adjusts the record list and
 * starts the next exchange, until Stop or a failure ends the run. m_Running tells a wanted
 * completion from a late one. m_ReadRecords must mirror the request's list, because plotting,
 * scaling and the error check go by it. The CSV line is built from label captions, so the labels
 * are filled first.
 */
#include "ui/observe/page_measured_values.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "datamodel/data_element.h"
#include "datamodel/text_services.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "platform/code_page.h"
#include "platform/component_info.h"
#include "platform/event_loop.h"
#include "platform/vb_date.h"
#include "platform/vb_format.h"
#include "rules/container_access.h"
#include "rules/hardware_value_lists.h"
#include "ui/controls/ctl_headline.h"
#include "ui/frame/style_guide_services.h"
#include "ui/observe/trend_csv_log.h"
#include "widgets/common_controls.h"
#include "widgets/standard_controls.h"

namespace ui::observe {

namespace {

using widgets::New;

constexpr widgets::OleColor kCurve1Color = widgets::RGB(146, 179, 252);
constexpr const char* kSelection1 = "GRAF_SELECTION_1";
constexpr const char* kSelection2 = "GRAF_SELECTION_2";
constexpr const char* kPathElement = "PathToMeasuredValueFile";
constexpr const char* kCompletion = "IPrivateProcess_OnProcessFinished";
constexpr const char* kStartStop = "cmdStartStop_Click";

// The record each selection code reads and the value element it plots (codes 1 to 8).
struct Measured {
    const char* Record;
    const char* Value;
};
// The row position is the code less one: code 5 finds row 4, TC_current_output_A. Moving a row
// would make a stored selection read and plot another quantity.
constexpr Measured kMeasured[] = {
    {"TC_flow_velocity/", "TC_flow_velocity/observe_flow_velocity"},
    {"TC_volume_flow/", "TC_volume_flow/observe_volume_flow"},
    {"TC_mass_flow/", "TC_mass_flow/observe_mass_flow"},
    {"TC_temperature/", "TC_temperature/observe_temperature"},
    {"TC_current_output_A/", "TC_current_output_A/observe_current_output"},
    {"TC_current_output_B/", "TC_current_output_B/observe_current_output"},
    {"TC_current_output_C/", "TC_current_output_C/observe_current_output"},
    {"TC_density/", "TC_density/TC_density"},
};
// Must equal the number of rows above: SelectionCode uses it as the upper limit before a code
// becomes an index, and SelectedCodes as the end of its loop.
constexpr int kCodes = 8;

#define DTM_LABEL(name, index, left, top, width, size, bold)                            \
    {                                                                                   \
        New<widgets::Label>, name, index, "ObserveBack", left, top, width, 255, name, { \
            {"FontName", "Arial"}, {"FontSize", size}, {"FontBold", bold}, {            \
                "BackStyle", 0                                                          \
            }                                                                           \
        }                                                                               \
    }
#define DTM_CHECK(name, left, top, width)                                               \
    {                                                                                   \
        New<widgets::CheckBox>, name, -1, "ObserveBack", left, top, width, 255, name, { \
            {"FontName", "Arial"}, {                                                    \
                "FontSize", 9.0                                                         \
            }                                                                           \
        }                                                                               \
    }
#define DTM_BUTTON(name, left, top, width, caption)                                             \
    {                                                                                           \
        New<widgets::CommandButton>, name, -1, "ObserveBack", left, top, width, 375, caption, { \
            {"FontName", "Arial"}, {"FontSize", 9.0}, {                                         \
                "FontBold", true                                                                \
            }                                                                                   \
        }                                                                                       \
    }
// The tag ties the control to the element that SelectionCode reads, and the index is the curve it
// chooses for: GRAF_SELECTION_1 belongs to curve 0, GRAF_SELECTION_2 to curve 1.
#define DTM_SELECTION(index, top, tag)                                                             \
    {                                                                                              \
        New<framework::ctlParameter>, "ctlParameter1", index, "ObserveBack", 1200, top, 3615, 315, \
            "", {                                                                                  \
            {"ParameterTag", tag}, {"ControlType", 3}, {"UnitWidth", 0}, {"BackColor", 16777215},  \
                {"FontName", "Arial"}, {                                                           \
                "FontSize", 9.0                                                                    \
            }                                                                                      \
        }                                                                                          \
    }

// Positions count inside the parent named in the fourth column, the page itself where that is
// empty. ObserveBack stands ahead of the rows it holds. The first row has no factory and gives the
// page's own size.
const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 12135, 10455, ""},
    {New<ctlHeadline>, "ctlHeadline1", -1, "", 0, 0, 12135, 315, ""},
    {New<widgets::PictureBox>,
     "ObserveBack",
     -1,
     "",
     120,
     600,
     11895,
     9615,
     "",
     {{"BorderStyle", 0}}},
    {New<widgets::Image>, "DeviceImage", -1, "ObserveBack", 240, 120, 780, 810, ""},
    DTM_LABEL("lblMeasuredValues", -1, 1320, 315, 4335, 12.75, true),
    {New<widgets::Label>,
     "lblUnit1",
     -1,
     "ObserveBack",
     1320,
     720,
     1815,
     255,
     "",
     {{"FontName", "Arial"}, {"FontSize", 9.75}, {"FontBold", true}, {"BackStyle", 0}}},
    {New<widgets::Label>,
     "lblUnit2",
     -1,
     "ObserveBack",
     9840,
     720,
     1815,
     255,
     "",
     {{"FontName", "Arial"}, {"FontSize", 9.75}, {"FontBold", true}, {"BackStyle", 0}}},
    {New<ctlTrend>, "Trend1", -1, "ObserveBack", 1800, 1200, 9255, 5415, ""},
    DTM_LABEL("lblLegend", -1, 735, 6930, 3000, 9.0, true),
    {New<widgets::Shape>,
     "LegendColor",
     0,
     "ObserveBack",
     735,
     7500,
     135,
     135,
     "",
     {{"BackStyle", 1}, {"FillStyle", 0}}},
    {New<widgets::Shape>,
     "LegendColor",
     1,
     "ObserveBack",
     735,
     7890,
     135,
     135,
     "",
     {{"BackStyle", 1}, {"FillStyle", 0}}},
    DTM_SELECTION(0, 7440, "GRAF_SELECTION_1"),
    DTM_SELECTION(1, 7800, "GRAF_SELECTION_2"),
    DTM_LABEL("lblVisibility", -1, 5415, 6930, 1500, 9.0, true),
    DTM_CHECK("lblVisibility_M1", 5400, 7440, 1095),
    DTM_CHECK("lblVisibility_M2", 5400, 7800, 1095),
    DTM_LABEL("lblAutoScale", -1, 7080, 6930, 1500, 9.0, true),
    DTM_CHECK("lblAuto_M1", 7680, 7440, 615),
    DTM_CHECK("lblAuto_M2", 7680, 7800, 615),
    DTM_LABEL("lblValues", -1, 9000, 6930, 2400, 9.0, true),
    {New<widgets::Label>,
     "Value",
     0,
     "ObserveBack",
     9000,
     7440,
     1095,
     255,
     "",
     {{"Alignment", 1}, {"FontName", "Arial"}, {"FontSize", 9.0}}},
    {New<widgets::Label>,
     "Value",
     1,
     "ObserveBack",
     9000,
     7800,
     1095,
     255,
     "",
     {{"Alignment", 1}, {"FontName", "Arial"}, {"FontSize", 9.0}}},
    {New<widgets::Label>,
     "Unit",
     0,
     "ObserveBack",
     10320,
     7440,
     1095,
     255,
     "",
     {{"FontName", "Arial"}, {"FontSize", 9.0}}},
    {New<widgets::Label>,
     "Unit",
     1,
     "ObserveBack",
     10320,
     7800,
     1095,
     255,
     "",
     {{"FontName", "Arial"}, {"FontSize", 9.0}}},
    {New<widgets::Line>,
     "LegendFrameLine",
     -1,
     "ObserveBack",
     600,
     6840,
     4455,
     0,
     "",
     {{"BorderColor", 0x808080}}},
    {New<widgets::Line>,
     "VisibilityFrameLine",
     -1,
     "ObserveBack",
     5280,
     6840,
     3480,
     0,
     "",
     {{"BorderColor", 0x808080}}},
    {New<widgets::Line>,
     "Line",
     -1,
     "ObserveBack",
     8880,
     6840,
     2655,
     0,
     "",
     {{"BorderColor", 0x808080}}},
    {New<widgets::Shape>,
     "ShapeForButtons",
     -1,
     "ObserveBack",
     0,
     8640,
     11910,
     975,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}}},
    DTM_BUTTON("cmdStartStop", 480, 8760, 2100, "cmdStartStop"),
    DTM_BUTTON("cmdDeleteTrend", 480, 9150, 2100, "cmdDeleteTrend"),
    DTM_BUTTON("cmdTrendHelp", 2625, 9150, 2100, "cmdTrendHelp"),
    DTM_CHECK("chkAddValuesToFile", 6360, 8760, 5175),
    {New<framework::ctlParameter>,
     "ctlParameter",
     -1,
     "ObserveBack",
     6360,
     9120,
     4695,
     360,
     "",
     {{"ParameterTag", "PathToMeasuredValueFile"},
      {"ControlType", 1},
      {"LabelWidth", 0},
      {"UnitWidth", 0},
      {"BackColor", 16777215},
      {"FontName", "Arial"},
      {"FontSize", 9.0}}},
    DTM_BUTTON("cmdSelectFile", 11160, 9120, 420, "..."),
    {New<widgets::CommonDialog>, "CommonDlg", -1, "ObserveBack", 0, 0, 0, 0, ""},
    {New<widgets::PictureBox>,
     "ImgHelp",
     -1,
     "ObserveBack",
     240,
     120,
     6000,
     4500,
     "",
     {{"Visible", false}, {"AutoSize", true}, {"BorderStyle", 0}}},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     2760,
     9360,
     2415,
     375,
     "",
     {{"Visible", false}}},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
};

#undef DTM_LABEL
#undef DTM_CHECK
#undef DTM_BUTTON
#undef DTM_SELECTION

bool Ticked(const widgets::UserControl& page, const char* name) {
    return page.Get<widgets::CheckBox>(name)->Value() == widgets::vbChecked;
}

}  // namespace

// Clicks are wired once, but these handlers run only while the page has an invoke id; without one
// the page is not open and they would lack a context or a request. The two help clicks need no
// such test, as they only show or hide a picture.
measured_values::measured_values() : ObservePage("measured_values", kForm) {
    const auto onClick = [this](const char* name, void (measured_values::*handler)()) {
        Item(name)->Subscribe("Click", [this, handler] {
            if (!InvokeId().empty()) (this->*handler)();
        });
    };
    onClick("cmdStartStop", &measured_values::cmdStartStop_Click);
    onClick("cmdDeleteTrend", &measured_values::cmdDeleteTrend_Click);
    onClick("lblVisibility_M1", &measured_values::UpdateCurveVisibility);
    onClick("lblVisibility_M2", &measured_values::UpdateCurveVisibility);
    onClick("chkAddValuesToFile", &measured_values::chkAddValuesToFile_Click);
    onClick("cmdSelectFile", &measured_values::cmdSelectFile_Click);
    Item("cmdTrendHelp")->Subscribe("Click", [this] { Item("ImgHelp")->SetVisible(true); });
    Item("ImgHelp")->Subscribe("Click", [this] { Item("ImgHelp")->SetVisible(false); });
}

std::shared_ptr<ctlTrend> measured_values::Trend() const {
    return Get<ctlTrend>("Trend1");
}

std::vector<std::string> measured_values::ReadRecords() const {
    std::vector<std::string> names;
    for (const auto& record : m_ReadRecords) names.push_back(record->IPrivateDataElement_Name());
    return names;
}

// --- Opening ---------------------------------------------------------------------------------

void measured_values::InitPage() {
    const auto context = RequireContext();
    const auto trend = Trend();
    trend->SetCurveVisible(0, true);
    trend->SetCurveVisible(1, false);
    trend->SetCurveOptionB(0, true);
    trend->SetCurveOptionA(0, true);

    // Ticking the first box is handled as its click: curve 0 shown, the chart placed.
    Get<widgets::CheckBox>("lblVisibility_M1")->SetValue(widgets::vbChecked);
    Get<widgets::CheckBox>("lblVisibility_M2")->SetValue(widgets::vbUnchecked);
    // Called outright so that labels, scales and chart match both boxes, whether or not setting a
    // box raised its click.
    UpdateCurveVisibility();

    // Legend square, curve and axis unit share one colour per curve. ShowCurveValue later gives
    // the curve's colour to the value and unit labels, so it has to be set before the first
    // sample.
    const auto legend0 = Item("LegendColor", 0);
    legend0->SetProperty("BorderColor", platform::Variant(widgets::vbBlack));
    legend0->SetProperty("FillColor", platform::Variant(widgets::vbBlack));
    legend0->SetBackColor(widgets::vbBlack);
    trend->SetCurveColor(0, widgets::vbBlack);
    trend->SetCurveAltColor(0, widgets::vbBlack);
    Item("lblUnit1")->SetForeColor(widgets::vbBlack);
    const auto legend1 = Item("LegendColor", 1);
    legend1->SetProperty("BorderColor", platform::Variant(kCurve1Color));
    legend1->SetProperty("FillColor", platform::Variant(kCurve1Color));
    legend1->SetBackColor(kCurve1Color);
    trend->SetCurveColor(1, kCurve1Color);
    trend->SetCurveAltColor(1, kCurve1Color);
    Item("lblUnit2")->SetForeColor(kCurve1Color);

    m_Running = false;
    ShowStartStopCaption();
    m_FirstSample = false;

    try {
        Get<widgets::Image>("DeviceImage")
            ->SetPicture(
                widgets::LoadPicture(platform::ComponentPath("\\Resources\\DTM_device.gif")));
    } catch (const std::exception&) {
        // No device picture.
    }

    Get<widgets::CheckBox>("chkAddValuesToFile")->SetValue(widgets::vbUnchecked);
    // Run directly so that the file button and the path element's validity fit the unticked state,
    // even if the box held that value already.
    chkAddValuesToFile_Click();
    Item("chkAddValuesToFile")
        ->SetBackColor(GetUsedStyleGuide(context.get()) == 1 ? PageBackColor
                                                             : widgets::vbButtonFace);
    {
        // Opening the page stores nothing: a curve its list lacks is kept and marked, not reset.
        const framework::TrackChangesOff untracked(rules::ParametersOf(*context));
        rules::UpdateGraphSelectionLists(*context);
    }
    Item("cmdSelectFile")->SetEnabled(context->PrivateDialogEnabled());
}

// Runs within InitControls, before InitPage, and again on a language change. The button's caption
// is chosen from m_Running, so a language change in the middle of a run keeps the stop text.
void measured_values::InitLanguageDependedControls(int32_t LanguageId) {
    ObservePage::InitLanguageDependedControls(LanguageId);
    // The English help picture for every English language id (1033 from the frame, the
    // primary id 9 from an ambient locale change), the German one otherwise.
    const bool english = datamodel::PrimaryLangId(LanguageId) == 9;
    // The primary id is the low ten bits: 2057 (0x0809) gives 9 and loads the English picture,
    // while 1031 (0x0407) gives 7 and 1036 (0x040C) gives 12, and both load the German one.
    try {
        Get<widgets::PictureBox>("ImgHelp")->SetPicture(
            widgets::LoadPicture(platform::ComponentPath(
                english ? "\\Resources\\TrendHelpEng.jpg" : "\\Resources\\TrendHelpGer.jpg")));
    } catch (const std::exception&) {
        // No help picture.
    }
    const auto context = RequireContext();
    Item("chkAddValuesToFile")
        ->SetToolTipText(platform::CStr(context->Dictionary()->Lookup(
            "keys", "measured_values_chkAddValuesToFile_tooltip", "text")));
    ShowStartStopCaption();
}

// When the dictionary has no text, a fixed English word stands in, so the button still tells what
// a click will do. Without a context the caption stays as it is.
void measured_values::ShowStartStopCaption() {
    const auto context = GetDTMContext();
    if (!context) return;
    const platform::Variant text = context->Dictionary()->Lookup(
        "keys", m_Running ? "ctlDTMArchive_cmdStop" : "ctlDTMArchive_cmdStart", "text");
    Item("cmdStartStop")
        ->SetCaption(text.IsEmpty() ? (m_Running ? "Stop" : "Start") : platform::CStr(text));
}

// --- Look and layout ---------------------------------------------------------------------------

void measured_values::IPrivateGUIStyleGuide_ChangeStyleGuideColors() {
    const auto context = RequireContext();
    SetStyleGuideBackColors(*context, Controls());
    SetBackColor(GetStyleGuideColor(*context, true));
    Item("ShapeForButtons")->SetBackColor(GetStyleGuideBackColor(*context));
    // Read after the general colouring above, which may change it. The chart takes this colour
    // over, and so do the Value and Unit labels, which unlike the other labels have no BackStyle 0
    // in the form table.
    const widgets::OleColor body = Item("ObserveBack")->BackColor();
    Item("Trend1")->SetBackColor(body);
    for (int i = 0; i < 2; ++i) {
        Item("Unit", i)->SetBackColor(body);
        Item("Value", i)->SetBackColor(body);
    }
}

void measured_values::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    PlaceBackAndButtonStrip();
    const auto help = Item("ImgHelp");
    const auto device = Item("DeviceImage");
    help->Move(device->Left(), device->Top());
}

// Curve, scale, value, unit and axis unit of a curve all follow its box. This is display only: a
// hidden curve is still read and logged, since neither SelectedCodes nor ShowCurveValue looks at
// the boxes. The chart is arranged last, because that step counts the visible curves.
void measured_values::UpdateCurveVisibility() {
    const bool shown0 = Ticked(*this, "lblVisibility_M1");
    const bool shown1 = Ticked(*this, "lblVisibility_M2");
    const auto trend = Trend();
    trend->SetCurveVisible(0, shown0);
    trend->SetCurveScaleVisible(0, shown0);
    Item("Value", 0)->SetVisible(shown0);
    Item("Unit", 0)->SetVisible(shown0);
    trend->SetCurveVisible(1, shown1);
    trend->SetCurveScaleVisible(1, shown1);
    Item("Value", 1)->SetVisible(shown1);
    Item("Unit", 1)->SetVisible(shown1);
    Item("lblUnit1")->SetVisible(shown0);
    Item("lblUnit2")->SetVisible(shown1);
    ArrangeTrend();
}

// With both curves the chart spans 720 to 11055. With curve 0 alone the right end moves in to
// 9990; with curve 1 alone the left edge moves to 1780 and the right end stays close, at 11050.
// The strip left free is on the hidden curve's side.
void measured_values::ArrangeTrend() {
    const auto trend = Trend();
    const int shown = (trend->CurveVisible(0) ? 1 : 0) + (trend->CurveVisible(1) ? 1 : 0);
    if (shown == 0) {
        trend->SetVisible(false);
        return;
    }
    trend->SetVisible(true);
    if (shown == 1) {
        trend->Move(Ticked(*this, "lblVisibility_M1") ? 720 : 1780, 1320, 9270, 5415);
    } else {
        trend->Move(720, 1320, 10335, 5415);
    }
}

// --- Runs ----------------------------------------------------------------------------------------

namespace {

// The code a selection element holds; 0 for a value outside 1 to 8.
int SelectionCode(framework::DTMContext& context, const char* selection) {
    // Whatever cannot serve as a code becomes 0, so callers have one case to test: 3 stays 3,
    // while 9, -1, an empty value or a text give 0. An exception in the lookup or the conversion
    // counts the same.
    try {
        const platform::Variant value =
            context.Parameters()->Item(selection)->IPrivateDataElement_TransientValue();
        if (!platform::IsNumeric(value) || value.IsEmpty()) return 0;
        const int32_t code = platform::CLng(value);
        return code >= 1 && code <= kCodes ? code : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

void measured_values::cmdStartStop_Click() {
    if (m_Running) {
        Stop();
    } else {
        Start();
    }
}

// Opens the connection, builds the record list, starts the first exchange and only then declares
// the run. The early returns come before m_Running is set, so the button keeps its start caption
// and another click tries again.
void measured_values::Start() {
    const auto context = RequireContext();
    if (m_DataExchangeRequest->OpenConnection() == 0) {
        // Each record once per sample: a list left from a start that did not run is replaced.
        m_DataExchangeRequest->ClearRequests();
        m_ReadRecords.clear();
        const auto trend = Trend();
        trend->SetCurveReset(0, -1);
        trend->SetCurveReset(1, -1);
        AddSelectedRecords();
    }
    if (m_ReadRecords.empty()) {
        // Neither selection names a record: an exchange of nothing would complete at once and
        // start again without end.
        int32_t status = 0;
        m_DataExchangeRequest->CloseConnection(status);
        Trace(kStartStop, "No measured value selected: nothing to read");
        ShowKeyMessage("measured_values_no_selection",
                       "No measured value is selected. Choose one for curve 1 or curve 2.");
        return;
    }
    if (m_DataExchangeRequest->ExecuteDataExchangeRequests(Callback(), false, true) != 0) {
        ShowCommonMessage("error_during_connection");
        Trace(kStartStop, "ExecuteDataExchangeRequests failed");
        return;
    }
    Trace(kStartStop, "ExecuteDataExchangeRequests succeeded");
    // Set only once the request has accepted the exchange. A completion that finds it false is
    // taken for one arriving after Stop and is not plotted.
    m_Running = true;
    ShowStartStopCaption();
    m_FirstSample = true;
    // Allows one failure message per run. It is cleared before the header is written, since that
    // step can already fail.
    m_CsvFailureShown = false;
    WriteCsvHeader();
    // The file is fixed for the length of the run, so that header and lines go to the same one.
    // Stop and EndRun free both controls again.
    Item("chkAddValuesToFile")->SetEnabled(false);
    Item("cmdSelectFile")->SetEnabled(false);
}

namespace {

// The codes the selections name, each once, in ascending order (the order of the reads).
std::vector<int> SelectedCodes(framework::DTMContext& context) {
    // Selections 4 and 2 give {2, 4}; 3 and 3 give {3}, so one record is requested and serves both
    // curves. A selection without a value is 0, which the loop never meets.
    const int code0 = SelectionCode(context, kSelection1);
    const int code1 = SelectionCode(context, kSelection2);
    std::vector<int> codes;
    for (int code = 1; code <= kCodes; ++code) {
        if (code == code0 || code == code1) codes.push_back(code);
    }
    return codes;
}

}  // namespace

// Extends the request and m_ReadRecords in step. It only appends, so the caller empties both
// first; otherwise a record would be listed twice.
void measured_values::AddSelectedRecords() {
    const auto context = RequireContext();
    for (const int code : SelectedCodes(*context)) {
        const auto record = context->Parameters()->Item(kMeasured[code - 1].Record);
        int32_t status = 0;
        m_DataExchangeRequest->AddRequest(record, false, status);
        m_ReadRecords.push_back(record);
    }
}

// Expects a code from 1 to 8, as 0 would index in front of the table. The answer tells a value
// that the last exchange delivered from one that was chosen while it ran.
bool measured_values::WasRead(int code) const {
    for (const auto& record : m_ReadRecords) {
        if (platform::SameText(record->IPrivateDataElement_Name(), kMeasured[code - 1].Record)) {
            return true;
        }
    }
    return false;
}

// Lets a selection changed during a run take effect with the next exchange. It must come after
// UpdateTrend: otherwise a newly listed record would pass as read although its value has not
// arrived.
void measured_values::FollowSelections() {
    const std::vector<int> codes = SelectedCodes(*RequireContext());
    // No code left to read: the list stays, as a run never reads nothing.
    if (codes.empty()) return;
    // Neither list holds a code twice, so equal size and every code present mean equal lists.
    // Going from {2, 4} to {2, 5} keeps the size at 2, but 5 was not read, so the list is rebuilt.
    bool same = codes.size() == m_ReadRecords.size();
    for (const int code : codes) same = same && WasRead(code);
    if (same) return;
    int32_t status = 0;
    m_DataExchangeRequest->ClearRequests(status);
    m_ReadRecords.clear();
    AddSelectedRecords();
}

// Ends the run at the user's click. An exchange may still be under way; its completion finds
// m_Running false and is dropped. The value and unit labels are blanked, while the drawn curves
// are left alone.
void measured_values::Stop() {
    int32_t status = 0;
    m_DataExchangeRequest->ClearRequests(status);
    m_DataExchangeRequest->CloseConnection(status);
    m_Running = false;
    ShowStartStopCaption();
    for (int i = 0; i < 2; ++i) {
        Item("Value", i)->SetCaption("");
        Item("Unit", i)->SetCaption("");
    }
    Item("chkAddValuesToFile")->SetEnabled(true);
    Item("cmdSelectFile")->SetEnabled(true);
}

// Ends the run after a failure. Unlike Stop, it leaves the value and unit labels as they are, so
// the last reading stays in view.
void measured_values::EndRun() {
    int32_t status = 0;
    m_DataExchangeRequest->ClearRequests(status);
    m_DataExchangeRequest->CloseConnection(status);
    m_Running = false;
    ShowStartStopCaption();
    Item("chkAddValuesToFile")->SetEnabled(true);
    Item("cmdSelectFile")->SetEnabled(true);
}

// Sorts a completion into foreign, late, failed or good, in that order. Only a good one is plotted
// and followed by another exchange, so the pace of sampling is set by how fast exchanges complete.
void measured_values::IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                                        const platform::Variant& ExtraData) {
    // Has to come first: after ExitControls the request is null, OwnsCompletion is then false, and
    // the lines below that use the request are not reached.
    if (!OwnsCompletion(InvokeId)) {
        Trace(kCompletion, "Invoke ID arrived which was not send: " + InvokeId);
        m_FirstSample = false;
        return;
    }
    if (!m_Running) {
        int32_t status = 0;
        m_DataExchangeRequest->ClearRequests(status);
        m_DataExchangeRequest->CloseConnection(status);
        Trace(kCompletion, "Stop button was pressed, Data Exchange Requests terminated");
        m_FirstSample = false;
        return;
    }
    // A failure can come from two sources: the completion's result, where empty or 0 is good and
    // an unconvertible value is bad, and the records' status flags, where one record in error
    // spoils the whole sample.
    bool failed = false;
    try {
        failed = !ExtraData.IsEmpty() && platform::CLng(ExtraData) != 0;
    } catch (const std::exception&) {
        failed = true;
    }
    for (const auto& record : m_ReadRecords) {
        if (HasExchangeError(record->IPrivateDataElement_StatusFlags())) failed = true;
    }
    if (failed) {
        ShowCommonMessage("error_during_communication");
        Trace(kCompletion, InvokeId + " Communication error while reading measuring values");
        // The page may have been closed while the message box was open, and then there is no
        // request left to end.
        if (m_DataExchangeRequest) EndRun();
        m_FirstSample = false;
        return;
    }
    UpdateTrend();
    FollowSelections();
    if (m_DataExchangeRequest->ExecuteDataExchangeRequests(Callback(), false, true) != 0) {
        ShowCommonMessage("error_during_connection");
        Trace(kCompletion, "ExecuteDataExchangeRequests failed");
        if (m_DataExchangeRequest) EndRun();
    } else {
        Trace(kCompletion, "Reading Measuring values successfull");
    }
    m_FirstSample = false;
}

// Counts whole seconds of the event loop's clock, so two samples taken within 10:15:30 get the
// same time.
double measured_values::Now() const {
    const platform::DateParts now =
        platform::SplitOleDate(platform::EventLoop::Current().clock().NowOleDate());
    return ctlTrend::DateToTime(now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second, 0);
}

// Both curves get one time before either value is set, so their points line up. Scaling follows
// the values, because on a first sample it may replace the limits ShowCurveValue has just set. The
// CSV line comes last, as it copies the captions written here.
void measured_values::UpdateTrend() {
    const double t = Now();
    const auto trend = Trend();
    trend->SetCurveTime(0, t);
    trend->SetCurveTime(1, t);
    ShowCurveValue(kSelection1, 0);
    ShowCurveValue(kSelection2, 1);
    AutoScaleCurve(kSelection1, 0);
    AutoScaleCurve(kSelection2, 1);
    AppendCsvLine();
}

// Feeds the curve and fills its labels. The unit appears twice, in brackets at the axis and plain
// beside the value; the plain one goes into the CSV line.
void measured_values::ShowCurveValue(const char* selection, int curve) {
    const auto context = RequireContext();
    const auto axisUnit = Item(curve == 0 ? "lblUnit1" : "lblUnit2");
    const auto value = Item("Value", curve);
    const auto unit = Item("Unit", curve);
    const int code = SelectionCode(*context, selection);
    // No measured value, or one this exchange did not read (the selection changed during the
    // run): nothing to plot or show.
    if (code == 0 || !WasRead(code)) {
        // Blank captions keep an old reading from standing beside a new selection and from being
        // logged again.
        axisUnit->SetCaption("");
        value->SetCaption("");
        unit->SetCaption("");
        return;
    }
    const auto element =
        datamodel::AsDataElement(context->Parameters()->Item(kMeasured[code - 1].Value));
    const platform::Variant v = element->TransientValue;
    const double number = platform::IsNumeric(v) ? platform::CDbl(v) : 0.0;
    const auto trend = Trend();
    trend->SetCurveValue(curve, number);
    const std::string unitText = element->UnitString(*context);
    axisUnit->SetCaption("[" + unitText + "]");
    // 12.34567 shows as 12.3457 and 0.5 as 0.5000. This text, not the number itself, is what gets
    // logged.
    value->SetCaption(platform::Format(v, "#0.0000"));
    unit->SetCaption(unitText);
    value->SetForeColor(trend->CurveColor(curve));
    unit->SetForeColor(trend->CurveColor(curve));
    // A first value of 50 gives an axis from 40 to 60. Later samples leave these limits alone
    // here; AutoScaleCurve moves them when the curve's box is ticked.
    if (m_FirstSample) {
        trend->SetCurveMax(curve, number + 10);
        trend->SetCurveMin(curve, number - 10);
    }
}

// Keeps a curve's largest and smallest value and, if its box is ticked, makes them the axis
// limits. The extremes are updated with the box unticked too, so ticking it later takes in earlier
// samples as well.
void measured_values::AutoScaleCurve(const char* selection, int curve) {
    const auto context = RequireContext();
    const int code = SelectionCode(*context, selection);
    if (code == 0 || !WasRead(code)) return;
    const platform::Variant v = context->Parameters()
                                    ->Item(kMeasured[code - 1].Value)
                                    ->IPrivateDataElement_TransientValue();
    if (!platform::IsNumeric(v)) return;
    const double number = platform::CDbl(v);
    const auto c = static_cast<size_t>(curve);
    // Starting from extremes of 0, the values 20, 35 and 28 lead to a maximum of 35 and a minimum
    // of 0, so zero stays inside the range.
    if (number > m_Max[c]) m_Max[c] = number;
    if (number < m_Min[c]) m_Min[c] = number;
    if (Ticked(*this, curve == 0 ? "lblAuto_M1" : "lblAuto_M2")) {
        Trend()->SetCurveMax(curve, m_Max[c]);
        Trend()->SetCurveMin(curve, m_Min[c]);
    }
}

void measured_values::cmdDeleteTrend_Click() {
    const auto trend = Trend();
    // Held until range and view are set, so that no half-changed chart is painted. The matching
    // call at the end is needed, or redrawing would stay suspended.
    trend->SetRedrawSuspended(true);
    m_Max = {0, 0};
    m_Min = {0, 0};
    trend->ClearCurve(0);
    trend->ClearCurve(1);
    const double t = Now();
    // The range reaches 31536000 to either side of now, and the view takes the 120 that follow
    // now, well inside it. New samples therefore enter at the view's left edge.
    trend->SetTimeRangeMin(t - 31536000.0);
    trend->SetTimeRangeMax(t + 31536000.0);
    trend->SetViewStart(t);
    trend->SetViewEnd(t + 120.0);
    trend->SetRedrawSuspended(false);
}

// --- CSV log ------------------------------------------------------------------------------------

namespace {

// Whether the folder a file name names (the current folder for a bare name) is a folder.
bool InExistingFolder(const std::string& file) {
    // logs/a.csv is judged by the folder logs; a.csv alone has an empty parent and passes without
    // a look at the disk. The error argument keeps is_directory from throwing, so a folder that
    // cannot be examined counts as missing.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

}  // namespace

// InitPage calls this as well, so it goes by the state of the box and not by a click. The
// parameters are told last, when the element's validity and the button are already in their new
// state.
void measured_values::chkAddValuesToFile_Click() {
    const auto context = RequireContext();
    const bool ticked = Ticked(*this, "chkAddValuesToFile");
    const auto path = context->Parameters()->Item(kPathElement);
    if (const auto element = datamodel::AsDataElement(path)) element->KeepValidity(ticked);
    Item("cmdSelectFile")->SetVisible(ticked);
    context->Parameters()->DataChanged(path, "");
}

// Takes a file name only after two checks: that it fits the element, and that its folder exists. A
// refusal or a cancelled dialog leaves both the path element and m_ChosenCsvFile untouched.
void measured_values::cmdSelectFile_Click() {
    try {
        const auto context = RequireContext();
        const auto path = context->Parameters()->Item(kPathElement);
        const auto dialog = Get<widgets::CommonDialog>("CommonDlg");
        dialog->SetProperty("FileName", path->IPrivateDataElement_TransientValue());
        // Turns Cancel into an error, so a cancelled dialog jumps to the catch block and does not
        // go on with the old name.
        dialog->SetProperty("CancelError", platform::Variant(true));
        dialog->SetProperty("Flags", platform::Variant(static_cast<int32_t>(0x804)));
        dialog->SetProperty("Filter", platform::Variant(".csv Files (*.csv)|*.csv|"));
        dialog->ShowOpen();
        const std::string chosen = platform::CStr(dialog->GetProperty("FileName"));
        // A name the element cannot hold would be kept with an input error and refused by the
        // next load: it is refused here, as a cancelled dialog leaves the path.
        const auto element = datamodel::AsDataElement(path);
        if (element && element->CalcParamErrorFlags(*context, platform::Variant(chosen)) != 0) {
            Trace("cmdSelectFile_Click",
                  "file name refused, " + std::to_string(platform::Utf8Characters(chosen).size()) +
                      " characters");
            ShowKeyMessage("measured_values_path_too_long",
                           "The file name is longer than %1 characters. Choose a shorter one.",
                           std::to_string(element->ValueTypeLength));
            return;
        }
        // The dialog asks for an existing folder (flag &H800): a name in a folder that is not
        // there, or in a file, is refused the same way.
        if (ShowFolderMissing(chosen)) {
            Trace("cmdSelectFile_Click", "file name refused, no folder: " + chosen);
            return;
        }
        // Element and m_ChosenCsvFile must hold the same text, because CsvLogWanted compares them
        // and logs only on a match. DataChanged follows both, so whoever reacts to it finds the
        // new path.
        path->IPrivateDataElement_SetTransientValue(platform::Variant(chosen));
        m_ChosenCsvFile = chosen;
        context->Parameters()->DataChanged(path, "");
    } catch (const std::exception&) {
        // Cancelled or failed: the path stays as it was.
    }
}

// Decides for the header and again for each line. The path is filled only when the box is ticked.
// A path that came with the project, or was edited after the dialog, differs from m_ChosenCsvFile
// and is reported, not written to.
bool measured_values::CsvLogWanted(std::string& path) {
    if (!Ticked(*this, "chkAddValuesToFile")) return false;
    const auto context = RequireContext();
    path = platform::CStr(
        context->Parameters()->Item(kPathElement)->IPrivateDataElement_TransientValue());
    if (m_ChosenCsvFile.empty() || path != m_ChosenCsvFile) {
        CsvFailed(path, "the file was not chosen with the file dialog");
        return false;
    }
    return true;
}

// Traces each failure but shows a message only for the first of a run, as samples follow one
// another without a pause. The run itself goes on.
void measured_values::CsvFailed(const std::string& path, const std::string& reason) {
    Trace("CsvLog", path + ": " + reason);
    if (m_CsvFailureShown) return;
    // Set before a box opens, so that a failure arriving while it is open is only traced.
    m_CsvFailureShown = true;
    // A folder gone since the choice (or one a stored path names) is the reason the dialog
    // would give.
    if (ShowFolderMissing(path)) return;
    ShowKeyMessage("measured_values_csv_not_written",
                   "The measured values cannot be written to the file %1.", path);
}

// True means that the folder is missing and its message has been issued, so the caller shows no
// message of its own.
bool measured_values::ShowFolderMissing(const std::string& file) {
    if (InExistingFolder(file)) return false;
    ShowKeyMessage("measured_values_folder_missing",
                   "The folder of the file %1 does not exist. Choose a file in an existing "
                   "folder.",
                   file);
    return true;
}

// The dictionary text wins; the fallback serves when it is empty. Only the first %1 is replaced:
// with the argument 200, the fallback for a long name reads longer than 200 characters. A text
// without %1 is shown unchanged.
void measured_values::ShowKeyMessage(const std::string& key, const std::string& fallback,
                                     const std::string& argument) {
    const auto context = GetDTMContext();
    if (!context) return;
    std::string text = platform::CStr(context->Dictionary()->Lookup("keys", key, "text"));
    if (text.empty()) text = fallback;
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, argument);
    context->MessageBox(text, 0);
}

void measured_values::WriteCsvHeader() {
    std::string path;
    if (!CsvLogWanted(path)) return;
    std::string error;
    if (!m_CsvLog.Start(path, error)) CsvFailed(path, error);
}

// Copies the captions, so the file holds the figures as the page words them, with four decimals. A
// curve without a measured value leaves its value and unit fields empty.
void measured_values::AppendCsvLine() {
    std::string path;
    if (!CsvLogWanted(path)) return;
    const platform::DateParts now =
        platform::SplitOleDate(platform::EventLoop::Current().clock().NowOleDate());
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.Hour, now.Minute, now.Second);
    TrendCsvLine line{time, Item("Value", 0)->Caption(), Item("Unit", 0)->Caption(),
                      Item("Value", 1)->Caption(), Item("Unit", 1)->Caption()};
    std::string error;
    if (!m_CsvLog.Append(line, error)) CsvFailed(path, error);
}

}  // namespace ui::observe
