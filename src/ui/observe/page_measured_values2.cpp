/*
 * Shows a form of live parameter rows and keeps their values fresh through a self-renewing chain
 * of exchanges. InitPage aligns the rows that share a place, marks each row as unread and starts
 * the first exchange; from then on each accepted completion judges the result, releases the values
 * for display, rebuilds the list if needed and executes again. Two lists carry the state: m_Queued
 * is what the request object has been given, m_Executed is what the last successfully started
 * exchange reads. Row visibility, value display and error checks go by m_Executed, so the order of
 * reading it and calling Execute matters. Halt breaks the chain, and completions that arrive
 * afterwards are dropped.
 */
#include "ui/observe/page_measured_values2.h"

#include <algorithm>
#include <cmath>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/parameters.h"
#include "ui/controls/ctl_headline.h"
#include "ui/frame/style_guide_services.h"
#include "ui/observe/live_list_requests.h"
#include "widgets/standard_controls.h"

namespace ui::observe {

namespace {

using widgets::New;

// Serves twice: as the starting colour of the bands in the form table and as the colour they get
// back under look 1.
constexpr widgets::OleColor kBand = widgets::RGB(203, 225, 241);
constexpr const char* kCompletion = "IPrivateProcess_OnProcessFinished";

// clang-format off
#define DTM_LIVE_ROW(index, left, top, width, tag, label, type)                              \
    {New<framework::ctlParameter>, "ctlParameter", index, "ObserveBack", left, top, width, 315, \
     "",                                                                                    \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", type},                    \
      {"LabelWidth", -40}, {"UnitWidth", -25}, {"UnitText", "Unit"},                         \
      {"BackColor", 16777215}, {"FontName", "Arial"}, {"FontSize", 9.0}}}
// The name doubles as the caption text, so the control has a text from the moment the form is
// built.
#define DTM_CAPTION(name, left, top)                                                        \
    {New<widgets::Label>, name, -1, "ObserveBack", left, top, 4335, 375, name,               \
     {{"FontName", "Arial"}, {"FontSize", 9.75}, {"FontBold", true}, {"BackStyle", 0}}}
// BackColor and FillColor start with the same value, as the later repainting keeps them equal too.
// Bands that share a name are told apart by index (0 and 1 for ShapeSeparator); -1 stands for a
// control without one. The width of 12375 is only a start value for the separators, which are
// resized with the page.
#define DTM_BAND(name, index, top)                                                          \
    {New<widgets::Shape>, name, index, "ObserveBack", 0, top, 12375, 90, "",                 \
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", kBand}, {"FillColor", kBand},      \
      {"FillStyle", 0}}}
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 11655, 9855, ""},
    {New<ctlHeadline>, "ctlHeadline1", -1, "", 120, 0, 11415, 375, ""},
    {New<widgets::PictureBox>,
     "ObserveBack",
     -1,
     "",
     120,
     480,
     11415,
     9135,
     "",
     {{"BorderStyle", 0}}},
    DTM_CAPTION("lblMeasuredValues", 360, 315),
    DTM_CAPTION("lblCounterValues", 360, 3480),
    DTM_CAPTION("lblCurrentOutValues", 6120, 3480),
    DTM_CAPTION("lblDiagnosisValues", 360, 6000),
    DTM_BAND("ShapeSeparator", 0, 3120),
    DTM_BAND("ShapeSeparator", 1, 5640),
    DTM_BAND("ShapeForButtons", -1, 8760),
    // Process values.
    DTM_LIVE_ROW(1, 360, 960, 5000, "TC_mass_flow/observe_mass_flow", "MASS_FLOW", 1),
    DTM_LIVE_ROW(0, 360, 1320, 5000, "TC_volume_flow/observe_volume_flow", "VOL_FLOW", 1),
    DTM_LIVE_ROW(7, 360, 1680, 5000, "TC_flow_velocity/observe_flow_velocity", "FLOW_VEL", 1),
    DTM_LIVE_ROW(27, 360, 2040, 4995,
                 "TC_Concentration_mass_flow_1/observe_Concentration_mass_flow_1", "CONC_FLOW_1",
                 1),
    DTM_LIVE_ROW(31, 360, 2160, 4995,
                 "TC_Concentration_vol_flow_1/observe_Concentration_vol_flow_1", "CONC_FLOW_1", 1),
    DTM_LIVE_ROW(28, 360, 2400, 4995,
                 "TC_Concentration_mass_flow_2/observe_Concentration_mass_flow_2", "CONC_FLOW_2",
                 1),
    DTM_LIVE_ROW(32, 360, 2520, 4995,
                 "TC_Concentration_vol_flow_2/observe_Concentration_vol_flow_2", "CONC_FLOW_2", 1),
    DTM_LIVE_ROW(18, 6120, 960, 4995, "TC_operating_hour/observe_operating_hour", "OPERATING_HR",
                 1),
    DTM_LIVE_ROW(17, 6120, 1320, 4995, "TC_density/TC_density", "DENSITY", 1),
    DTM_LIVE_ROW(11, 6120, 1680, 4995, "TC_temperature/observe_temperature", "TEMP", 1),
    DTM_LIVE_ROW(29, 6120, 2040, 4995, "TC_Concentration_1/observe_Concentration_1", "CONC_1", 1),
    DTM_LIVE_ROW(30, 6120, 2400, 4995, "TC_Concentration_2/observe_Concentration_2", "CONC_2", 1),
    // Counters.
    DTM_LIVE_ROW(6, 360, 4080, 4995, "TC_Counter_B_Volume/TC_Counter_B_Volume", "Counter B Vol", 1),
    DTM_LIVE_ROW(8, 360, 4200, 4995, "TC_Counter_B_Mass/TC_Counter_B_Mass", "Counter B Mass", 1),
    DTM_LIVE_ROW(9, 360, 4305, 4995, "TC_Counter_C_Volume/TC_Counter_C_Volume", "Counter C Vol", 1),
    DTM_LIVE_ROW(10, 360, 4425, 4995, "TC_Counter_C_Mass/TC_Counter_C_Mass", "Counter C Mass", 1),
    DTM_LIVE_ROW(4, 360, 4440, 4995, "TC_Counter_D_Volume/TC_Counter_D_Volume", "Counter D Vol", 1),
    DTM_LIVE_ROW(5, 360, 4560, 4995, "TC_Counter_D_Mass/TC_Counter_D_Mass", "Counter D Mass", 1),
    DTM_LIVE_ROW(13, 360, 4800, 4995, "TC_Counter_A_Volume/TC_Counter_A_Volume", "Counter A Vol",
                 1),
    DTM_LIVE_ROW(14, 360, 4920, 4995, "TC_Counter_A_Mass/TC_Counter_A_Mass", "Counter A Mass", 1),
    // Current outputs.
    DTM_LIVE_ROW(3, 6120, 4080, 4995, "TC_current_output_A/observe_current_output",
                 "CURRENT OUTPUT A", 1),
    DTM_LIVE_ROW(15, 6120, 4440, 4995, "TC_current_output_B/observe_current_output",
                 "CURRENT OUTPUT B", 1),
    DTM_LIVE_ROW(16, 6120, 4800, 4995, "TC_current_output_C/observe_current_output",
                 "CURRENT OUTPUT C", 1),
    // Diagnosis values.
    DTM_LIVE_ROW(26, 360, 6600, 4995, "TC_Tube_Strain_MT/observe_Tube_Strain_MT", "STRAIN_MT", 1),
    DTM_LIVE_ROW(19, 360, 6960, 4995, "TC_Tube_Strain_IC/observe_Tube_Strain_IC", "STRAIN_IC", 1),
    DTM_LIVE_ROW(21, 360, 7320, 4995, "TC_Tube_Frequency/observe_TC_Tube_Frequency",
                 "TUBE_FREQUENCY", 1),
    DTM_LIVE_ROW(22, 360, 7680, 4995, "TC_Installation_factor/observe_TC_Installation_factor",
                 "DRIVE_LEVEL", 1),
    DTM_LIVE_ROW(25, 360, 8040, 4995, "TC_flow_noise/observe_TC_flow_noise", "2_PHASE_SIGNAL", 1),
    DTM_LIVE_ROW(20, 6120, 6600, 4995, "TC_act_system_state/observe_act_system_state",
                 "ACT_OP_MODE", 3),
    DTM_LIVE_ROW(12, 6120, 6960, 4995,
                 "TC_SE_electronic_temperature/observe_SE_electronic_temperature", "SE_BOARD_TEMP",
                 1),
    DTM_LIVE_ROW(2, 6120, 7320, 4995,
                 "TC_BE_electronic_temperature/observe_BE_electronic_temperature", "BE_BOARD_TEMP",
                 1),
    DTM_LIVE_ROW(23, 6120, 7680, 4995, "TC_Sensor_A/observe_TC_Sensor_A", "SENSOR_A_LEVEL", 1),
    DTM_LIVE_ROW(24, 6120, 8040, 4995, "TC_Sensor_B/observe_TC_Sensor_B", "SENSOR_B_LEVEL", 1),
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     2280,
     9240,
     2655,
     375,
     "",
     {{"Visible", false}, {"AutoPosition", 15}}},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
};

#undef DTM_LIVE_ROW
#undef DTM_CAPTION
#undef DTM_BAND

// Rows that share a place: the first row of each group gives its Top to the others.
struct AlternativeRows {
    // Must be the ParameterTag of a row in kForm, since the lookup result is used without a check;
    // the same holds for the tags in Others.
    const char* Reference;
    std::vector<const char*> Others;
};
// The table above gives the members of a group slightly different tops, for example 4080, 4200,
// 4305 and 4425 for the four rows of the Counter B and C group. The seven rows named as others
// move onto their reference, which leaves 26 places for the 33 rows. A new variant row needs an
// entry here or it keeps its offset.
const AlternativeRows kAlternatives[] = {
    {"TC_Concentration_mass_flow_1/observe_Concentration_mass_flow_1",
     {"TC_Concentration_vol_flow_1/observe_Concentration_vol_flow_1"}},
    {"TC_Concentration_mass_flow_2/observe_Concentration_mass_flow_2",
     {"TC_Concentration_vol_flow_2/observe_Concentration_vol_flow_2"}},
    {"TC_Counter_B_Volume/TC_Counter_B_Volume",
     {"TC_Counter_B_Mass/TC_Counter_B_Mass", "TC_Counter_C_Volume/TC_Counter_C_Volume",
      "TC_Counter_C_Mass/TC_Counter_C_Mass"}},
    {"TC_Counter_D_Volume/TC_Counter_D_Volume", {"TC_Counter_D_Mass/TC_Counter_D_Mass"}},
    {"TC_Counter_A_Volume/TC_Counter_A_Volume", {"TC_Counter_A_Mass/TC_Counter_A_Mass"}},
};

}  // namespace

measured_values2::measured_values2() : ObservePage("measured_values2", kForm) {}

// The order counts. Rows are marked unread before the start so that no data set value passes for a
// reading, and visibility comes last because it goes by m_Executed, which the start fills. If the
// start is refused, m_Executed is empty and the rows outside the fixed records are hidden.
void measured_values2::InitPage() {
    ArrangeAlternativeRows();
    ShowReadRows({});
    StartReadingValues();
    ShowListedRows();
}

// Sets the flag on each parameter row in both directions: a row read by an earlier exchange but
// missing from this list loses its value again. Controls that are no parameter rows, such as
// captions and bands, are passed over by the cast.
void measured_values2::ShowReadRows(const std::vector<std::string>& records) {
    for (const widgets::ControlPtr& control : Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row) continue;
        const std::string record = RecordOf(row->ParameterTag());
        row->SetValueRead(std::find(records.begin(), records.end(), record) != records.end());
    }
}

// Runs over the whole form rather than one row, so it can be called after anything that may have
// touched visibility. It must follow a change of m_Executed to have an effect.
void measured_values2::ShowListedRows() {
    const auto& fixed = LiveListFixedRecords();
    for (const widgets::ControlPtr& control : Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row) continue;
        const std::string record = RecordOf(row->ParameterTag());
        // Skipping instead of showing keeps whatever visibility the parameter link gave a fixed
        // row; setting it here would override that decision.
        if (std::find(fixed.begin(), fixed.end(), record) != fixed.end()) continue;
        row->SetVisible(std::find(m_Executed.begin(), m_Executed.end(), record) !=
                        m_Executed.end());
    }
}

// The base runs first because it may change visibility by the data set; in the reverse order its
// result would stand and a row off the list could reappear.
void measured_values2::UpdateParameterControl(const framework::DataElementPtr& pda) {
    ObservePage::UpdateParameterControl(pda);
    ShowListedRows();
}

void measured_values2::UpdateAllControls() {
    ObservePage::UpdateAllControls();
    ShowListedRows();
}

// Replaces Stopped as well, so State tells a closed page from one that is open but halted.
bool measured_values2::ExitControls() {
    const bool result = ObservePage::ExitControls();
    m_State = ReadState::NotOpen;
    return result;
}

// Only Top is changed. The members of a group already have the same Left in the form table, so
// they end up exactly on top of each other and the list decides which one is seen.
void measured_values2::ArrangeAlternativeRows() {
    for (const AlternativeRows& group : kAlternatives) {
        // Example: the reference row of the first group stands at 2040, so its volume flow variant
        // moves from 2160 to 2040.
        const int top = static_cast<int>(
            std::lround(static_cast<double>(GetParamControl(group.Reference, Controls())->Top())));
        for (const char* other : group.Others) GetParamControl(other, Controls())->SetTop(top);
    }
}

// Replaces m_Queued but only adds to the request object. When that still holds an earlier list,
// the caller must clear it first, otherwise the old records would be read along with the new ones.
// The order is kept, because the completion handler compares the next list with m_Queued element
// by element.
void measured_values2::QueueList(std::vector<std::string> records) {
    framework::Parameters& parameters = *RequireContext()->Parameters();
    m_Queued = std::move(records);
    for (const std::string& record : m_Queued) {
        int32_t status = 0;
        m_DataExchangeRequest->AddRequest(parameters.Item(record), false, status);
    }
}

// Does not halt by itself: on false the caller has to call Halt. The member name serves the trace
// only, to tell a refused start from a refused restart.
bool measured_values2::Execute(const char* member) {
    if (m_DataExchangeRequest->ExecuteDataExchangeRequests(Callback(), false, true) != 0) {
        ShowCommonMessage("error_during_connection");
        Trace(member, "ExecuteDataExchangeRequests failed");
        return false;
    }
    // Taken over only after a successful start. After a refusal m_Executed still names the records
    // of the exchange before, so the rows shown last stay visible when the reading stops.
    m_Executed = m_Queued;
    return true;
}

// Both lists are emptied first, because a refused start leaves m_Executed untouched and records
// from an earlier opening of the page would otherwise still count as listed.
void measured_values2::StartReadingValues() {
    m_Queued.clear();
    m_Executed.clear();
    if (m_DataExchangeRequest->OpenConnection() == 0) {
        m_bFirstPass = true;
        QueueList(LiveListRecords(*RequireContext()->Parameters(), true));
    }
    if (!Execute("StartReadingValues")) {
        Halt();
        return;
    }
    Trace("StartReadingValues", "ExecuteDataExchangeRequests succeeded");
    m_State = m_bFirstPass ? ReadState::FirstPass : ReadState::Cycling;
}

// Can be called without a request object; the state becomes Stopped in either case. The requests
// are cleared before the connection is closed, so a later start queues into an empty list.
void measured_values2::Halt() {
    if (m_DataExchangeRequest) {
        int32_t status = 0;
        m_DataExchangeRequest->ClearRequests(status);
        m_DataExchangeRequest->CloseConnection(status);
    }
    m_State = ReadState::Stopped;
}

void measured_values2::IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                                         const platform::Variant& ExtraData) {
    // A completion that belongs to another call is traced and changes nothing: neither the state
    // nor the lists, and no new exchange starts from it.
    if (!OwnsCompletion(InvokeId)) {
        Trace(kCompletion, "Invoke ID arrived which was not send: " + InvokeId);
        return;
    }
    // After Halt a late completion must not execute again, or the reading would resume behind the
    // message that announced its end.
    if (m_State == ReadState::Stopped) return;
    const auto context = RequireContext();
    bool failed = false;
    try {
        // Empty ExtraData and a value of 0 both count as success; any other number, for example 5,
        // is a failure.
        failed = !ExtraData.IsEmpty() && platform::CLng(ExtraData) != 0;
    } catch (const std::exception&) {
        // A value that cannot be converted to a number says nothing about success, so it is taken
        // as a failure instead of letting the exception leave the callback.
        failed = true;
    }
    // Checked in addition to ExtraData: one record with an error bit fails the whole exchange,
    // even if ExtraData reports success. No row gets a new read mark in that case.
    for (const std::string& record : m_Executed) {
        if (HasExchangeError(
                context->Parameters()->Item(record)->IPrivateDataElement_StatusFlags())) {
            failed = true;
        }
    }
    if (failed) {
        ShowCommonMessage("error_during_communication");
        Trace(kCompletion, InvokeId + " Communication error while reading measuring values");
        Halt();
        return;
    }
    // Must come before Execute, which overwrites m_Executed with the next list. Afterwards, rows
    // whose records have only just been queued would be marked as read although no exchange has
    // fetched them yet.
    ShowReadRows(m_Executed);
    // The converter's selections choose every pass's list: a download or a page write may
    // have changed them since the last.
    std::vector<std::string> next = LiveListRecords(*context->Parameters(), false);
    // The first pass list is replaced even if the new one is equal. Later an unchanged list stays
    // in the request object and is simply executed again. The comparison is sensitive to order, so
    // the same records in another order also cause a rebuild. It has to happen before the move,
    // which empties next.
    if (m_bFirstPass || next != m_Queued) {
        m_bFirstPass = false;
        int32_t status = 0;
        m_DataExchangeRequest->ClearRequests(status);
        QueueList(std::move(next));
    }
    const bool restarted = Execute(kCompletion);
    // Follows Execute so that a newly chosen row appears as soon as its record is being read.
    // Example: a record joins the list in this pass; its row is shown now without a value and gets
    // the value with the next successful completion.
    ShowListedRows();
    if (!restarted) {
        Halt();
        return;
    }
    m_State = ReadState::Cycling;
    Trace(kCompletion, "Reading Measuring values successfull");
}

// The back area is placed first because the separators take their width from it.
void measured_values2::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    const auto back = PlaceBackAndButtonStrip();
    for (int i = 0; i < 2; ++i) {
        const auto separator = Item("ShapeSeparator", i);
        // The extra pixel lets a separator reach just past the right edge of the back area. Left,
        // top and height stay as they are, so repeated calls give the same result.
        separator->Move(separator->Left(), separator->Top(), back->Width() + PixelsToTwips(1),
                        separator->Height());
    }
}

void measured_values2::IPrivateGUIStyleGuide_ChangeStyleGuideColors() {
    const auto context = RequireContext();
    // This general colouring goes first; the bands get their own colours below, so a later call
    // would risk undoing them.
    SetStyleGuideBackColors(*context, Controls());
    SetBackColor(GetStyleGuideColor(*context, true));
    const int32_t look = GetUsedStyleGuide(context.get());
    // The shapes are painted by their fill; the look paints back colours, so both follow.
    const auto paint = [](const widgets::ControlPtr& shape, widgets::OleColor color) {
        shape->SetProperty("FillColor", platform::Variant(color));
        shape->SetBackColor(color);
    };
    // Looks 0, 2 and 3 give white separators and a button strip in the style guide's colour, while
    // look 1 uses the band colour for all three shapes. For any other value neither branch runs
    // and the fill colours stay as they were.
    if (look == 0 || look == 2 || look == 3) {
        paint(Item("ShapeSeparator", 0), widgets::vbWhite);
        paint(Item("ShapeSeparator", 1), widgets::vbWhite);
        paint(Item("ShapeForButtons"), GetStyleGuideColor(*context, true));
    } else if (look == 1) {
        paint(Item("ShapeSeparator", 0), kBand);
        paint(Item("ShapeSeparator", 1), kBand);
        paint(Item("ShapeForButtons"), kBand);
    }
}

}  // namespace ui::observe
