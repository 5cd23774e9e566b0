/*
 * Runs the page on which outputs A to D and three process values are simulated, one row at a time.
 * A start click picks a kTargets entry by row and hardware code, copies the simulation value into
 * the test record, opens the connection and sends the write. Each successful completion then sends
 * the next write, until a stop or a single-write target ends the run. m_RunningRow is the shared
 * state: it blocks a second start, keeps the stop button shown and lets completions through.
 * Parameter changes only alter which start buttons are offered, and leave the running row alone.
 */
#include "ui/observe/page_simulation.h"

#include <exception>

#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "platform/vb_string.h"
#include "ui/controls/ctl_headline.h"
#include "ui/frame/style_guide_services.h"
#include "ui/observe/observe_page.h"
#include "widgets/standard_controls.h"

namespace ui::observe {

namespace {

using widgets::New;

constexpr const char* kStartTrace = "cmdStartCalibration_Click";
// Rows 0 to 3 are the outputs, 4 to 6 the process values. The per-output arrays have four entries,
// so code that indexes them must stop at row 3.
constexpr int kRows = 7;
constexpr int kRequiredUserLevel = 2;

// Indexed by output row. The value read here is compared with Target::Code to find what a start
// writes.
constexpr const char* kHardware[] = {
    "p42096_32_hardware_a/p42096_32_hardware_a", "p42097_32_hardware_b/p42097_32_hardware_b",
    "p42098_32_hardware_c/p42098_32_hardware_c", "p42099_32_hardware_d/p42099_32_hardware_d"};
// Indexed by output row like kHardware, so the order of the entries matters and not the numbers in
// their names.
constexpr const char* kStatusFunction[] = {
    "p42499_32_funktion_statusausgang_a/p42499_32_funktion_statusausgang_a",
    "p42500_32_funktion_statusausgang_b/p42500_32_funktion_statusausgang_b",
    "p42497_32_funktion_statusausgang_c/p42497_32_funktion_statusausgang_c",
    "p42498_32_funktion_statusausgang_d/p42498_32_funktion_statusausgang_d"};
constexpr const char* kPhaseShiftB =
    "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung";

// What a start of a row writes: rows 0 to 3 by the terminal's hardware code, rows 4 to 6 for
// any code (-1).
struct Target {
    int Row;
    // -1 matches whatever the hardware is. ElementCode also returns -1 for an unreadable value,
    // but rows 0 to 3 have no such entry, so an unreadable hardware code finds no target there.
    int Code;
    const char* Simulation;
    // Must end in "/", because the start builds the member path by appending the same text without
    // its last character.
    const char* Record;
    // True for the pulse entries: the run ends after its first successful completion.
    bool Once;
};
// The first entry that fits row and code wins. A pair without an entry, such as row 2 with code 2,
// gives no target, and the start then ends without a write.
constexpr Target kTargets[] = {
    {0, 1, "simulation_current_a", "p5140_16_stromausgang_a_test_harware/", false},
    {0, 2, "simulation_frequency_a", "p5653_16_pulsausgang_a_test_hardware_2/", false},
    {0, 3, "simulation_pulse_a", "p5653_16_pulsausgang_a_test_hardware_2/", true},
    {0, 4, "simulation_status_a", "p6676_16_statusausgang_a_test/", false},
    {0, 5, "simulation_limit_a", "p6676_16_statusausgang_a_test/", false},
    {0, 6, "simulation_control_a", "p7700_16_steuereingang_a_test/", false},
    {1, 1, "simulation_current_b", "p5396_16_stromausgang_b_test_harware/", false},
    {1, 2, "simulation_frequency_b", "p5909_16_pulsausgang_b_test_hardware_2/", false},
    {1, 3, "simulation_pulse_b", "p5909_16_pulsausgang_b_test_hardware_2/", true},
    {1, 4, "simulation_status_b", "p6932_16_statusausgang_b_test/", false},
    {1, 5, "simulation_limit_b", "p6932_16_statusausgang_b_test/", false},
    {1, 6, "simulation_control_b", "p7956_16_steuereingang_b_test/", false},
    {2, 1, "simulation_current_c", "p9236_16_stromausgang_c_test_harware/", false},
    {2, 4, "simulation_status_c", "p10772_16_statusausgang_c_test/", false},
    {2, 5, "simulation_limit_c", "p10772_16_statusausgang_c_test/", false},
    {3, 2, "simulation_frequency_d", "p10005_16_pulsausgang_d_test_hardware_2/", false},
    {3, 3, "simulation_pulse_d", "p10005_16_pulsausgang_d_test_hardware_2/", true},
    {3, 4, "simulation_status_d", "p11028_16_statusausgang_d_test/", false},
    {3, 5, "simulation_limit_d", "p11028_16_statusausgang_d_test/", false},
    {4, -1, "simulation_mass_flow", "p1659_16_test_mass_flow/", false},
    {5, -1, "simulation_density", "p1660_16_test_density/", false},
    {6, -1, "simulation_temperature", "p1661_32_test_temperature/", false},
};

// The simulation controls of each output row, by tag.
const std::vector<const char*> kOutputTags[] = {
    {"simulation_current_a", "simulation_frequency_a", "simulation_pulse_a", "simulation_status_a",
     "simulation_limit_a", "simulation_control_a"},
    {"simulation_current_b", "simulation_frequency_b", "simulation_pulse_b", "simulation_status_b",
     "simulation_limit_b", "simulation_control_b"},
    {"simulation_current_c", "simulation_status_c", "simulation_limit_c"},
    {"simulation_frequency_d", "simulation_pulse_d", "simulation_status_d", "simulation_limit_d"},
};

// clang-format off
#define DTM_SIM_ROW(index, top, tag, type)                                                    \
    {New<framework::ctlParameter>, "ctlParameter1", index, "BackPanel", 360, top, 4500, 315,   \
     "",                                                                                      \
     {{"ParameterTag", tag}, {"LabelText", tag}, {"ControlType", type}, {"LabelWidth", -45},   \
      {"UnitWidth", -15}, {"BackColor", 16777215}, {"FontName", "Arial"}, {"FontSize", 9.0}}}
// Start and stop buttons share one name each and are told apart by index, which is the row number.
// The tops of a pair differ by 120 in the form and are made equal by ArrangeAlternativeRows.
#define DTM_SIM_BUTTON(name, index, top, caption)                                             \
    {New<widgets::CommandButton>, name, index, "BackPanel", 5160, top, 2000, 315, caption,    \
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"FontBold", true}}}
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 9015, 6015, ""},
    {New<ctlHeadline>, "ctlHeadline1", -1, "", 0, 0, 9015, 375, ""},
    {New<widgets::PictureBox>, "BackPanel", -1, "", 120, 480, 8775, 5295, "", {{"BorderStyle", 0}}},
    DTM_SIM_ROW(20, 360, "simulation_mass_flow", 1),
    DTM_SIM_ROW(13, 720, "simulation_density", 1),
    DTM_SIM_ROW(2, 1080, "simulation_temperature", 1),
    DTM_SIM_ROW(21, 1800, "simulation_current_a", 1),
    DTM_SIM_ROW(22, 1920, "simulation_frequency_a", 1),
    DTM_SIM_ROW(23, 2040, "simulation_pulse_a", 1),
    DTM_SIM_ROW(24, 2160, "simulation_status_a", 3),
    DTM_SIM_ROW(25, 2280, "simulation_limit_a", 3),
    DTM_SIM_ROW(26, 2400, "simulation_control_a", 3),
    DTM_SIM_ROW(0, 2760, "simulation_current_b", 1),
    DTM_SIM_ROW(1, 2880, "simulation_frequency_b", 1),
    DTM_SIM_ROW(16, 3000, "simulation_pulse_b", 1),
    DTM_SIM_ROW(6, 3120, "simulation_status_b", 3),
    DTM_SIM_ROW(17, 3240, "simulation_limit_b", 3),
    DTM_SIM_ROW(7, 3360, "simulation_control_b", 3),
    DTM_SIM_ROW(10, 3720, "simulation_current_c", 1),
    DTM_SIM_ROW(8, 3840, "simulation_status_c", 3),
    DTM_SIM_ROW(11, 3960, "simulation_limit_c", 3),
    DTM_SIM_ROW(18, 4320, "simulation_frequency_d", 1),
    DTM_SIM_ROW(19, 4440, "simulation_pulse_d", 1),
    DTM_SIM_ROW(9, 4560, "simulation_status_d", 3),
    DTM_SIM_ROW(12, 4680, "simulation_limit_d", 3),
    DTM_SIM_BUTTON("CmdStartSimulation", 0, 1800, "START_SIM_A"),
    DTM_SIM_BUTTON("CmdStartSimulation", 1, 2160, "START_SIM_B"),
    DTM_SIM_BUTTON("CmdStartSimulation", 2, 2520, "START_SIM_C"),
    DTM_SIM_BUTTON("CmdStartSimulation", 3, 2880, "START_SIM_D"),
    DTM_SIM_BUTTON("CmdStartSimulation", 4, 360, "START_SIM_A"),
    DTM_SIM_BUTTON("CmdStartSimulation", 5, 720, "START_SIM_A"),
    DTM_SIM_BUTTON("CmdStartSimulation", 6, 1080, "START_SIM_A"),
    DTM_SIM_BUTTON("CmdStopSimulation", 0, 1920, "STOP_SIM_A"),
    DTM_SIM_BUTTON("CmdStopSimulation", 1, 2280, "STOP_SIM_B"),
    DTM_SIM_BUTTON("CmdStopSimulation", 2, 2640, "STOP_SIM_C"),
    DTM_SIM_BUTTON("CmdStopSimulation", 3, 3000, "STOP_SIM_D"),
    DTM_SIM_BUTTON("CmdStopSimulation", 4, 480, "STOP_SIM_A"),
    DTM_SIM_BUTTON("CmdStopSimulation", 5, 840, "STOP_SIM_A"),
    DTM_SIM_BUTTON("CmdStopSimulation", 6, 1200, "STOP_SIM_A"),
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     5400,
     3240,
     2415,
     495,
     "",
     {{"Visible", false}, {"AutoPosition", 15}}},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
};

#undef DTM_SIM_ROW
#undef DTM_SIM_BUTTON

}  // namespace

simulation::simulation()
    : StyledPage(pages::PageDesign{"simulation", kForm, pages::PageVariant::WithoutBar, 1, true}) {
    // Each handler captures its own copy of i, so a click reports its row even after the loop has
    // ended. Clicks that come while InvokeId is empty are dropped.
    for (int i = 0; i < kRows; ++i) {
        Item("CmdStartSimulation", i)->Subscribe("Click", [this, i] {
            if (!InvokeId().empty()) CmdStartSimulation_Click(i);
        });
        Item("CmdStopSimulation", i)->Subscribe("Click", [this, i] {
            if (!InvokeId().empty()) CmdStopSimulation_Click(i);
        });
    }
}

// Covers a page destroyed without ExitControls; after ExitControls the pointer is empty and
// nothing is terminated twice.
simulation::~simulation() {
    if (m_DataExchangeRequest) m_DataExchangeRequest->Terminate();
}

// --- Set-up ------------------------------------------------------------------------------------

void simulation::InitControls() {
    // Made anew at each set-up because ExitControls drops it. The start handler uses it without a
    // null test, so it has to exist before a click is let through.
    m_DataExchangeRequest = std::make_shared<framework::DataExchangeRequest>();
    m_DataExchangeRequest->Init(RequireContext());
    InitParamSite(true);
    ApplyLockState();
    InitLanguageDependedControls(RequireContext()->GUIManager()->LanguageId());
    UpdateAllControls();
    IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    BringHelpToFront();
    UpdateSimulationVisibility();
    ArrangeAlternativeRows();
}

bool simulation::ExitControls() {
    // Released during a run: the request ends without a further write or completion.
    if (m_DataExchangeRequest) m_DataExchangeRequest->Terminate();
    // An empty pointer makes a late completion return early and lets the stop handler skip the
    // request. Terminate has to come before this, while the object can still be reached.
    m_DataExchangeRequest.reset();
    m_RunningRow = -1;
    m_RunningRecord.clear();
    return PageTemplate::ExitControls();
}

// Puts the alternatives of a row on the line of its start button. For row 2, simulation_status_c
// moves from 3840 to 2520 and the stop button from 2640 to 2520. Rows 4 to 6 need only the stop
// button moved, as their value controls already have the start button's top.
void simulation::ArrangeAlternativeRows() {
    for (int i = 0; i < kRows; ++i) {
        Item("CmdStopSimulation", i)->SetTop(Item("CmdStartSimulation", i)->Top());
    }
    for (int row = 0; row < 4; ++row) {
        const int top = Item("CmdStartSimulation", row)->Top();
        for (const char* tag : kOutputTags[row]) GetParamControl(tag, Controls())->SetTop(top);
    }
}

void simulation::IPrivateGUIStyleGuide_ChangeStyleGuideColors() {
    const auto context = RequireContext();
    SetStyleGuideBackColors(*context, Controls());
    SetBackColor(GetStyleGuideColor(*context, true));
}

void simulation::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    PlaceHeadlineAndPanel(*this, "BackPanel");
}

// --- Offer of the start buttons
// --------------------------------------------------------------------

int simulation::ElementCode(const std::string& path) const {
    try {
        const platform::Variant value =
            RequireContext()->Parameters()->Item(path)->IPrivateDataElement_TransientValue();
        // An empty or non-numeric value becomes -1, which equals no code the callers test for, so
        // an output with unreadable hardware is not offered by UpdateSimulationVisibility.
        if (value.IsEmpty() || !platform::IsNumeric(value)) return -1;
        return platform::CLng(value);
    } catch (const std::exception&) {
        // A failed lookup or conversion counts as an unreadable value too, so callers need no
        // handling of their own.
        return -1;
    }
}

void simulation::ShowStartButton(int Row, bool shown) {
    Item("CmdStartSimulation", Row)->SetVisible(shown);
}

void simulation::ShowStopButton(int Row, bool shown) {
    Item("CmdStopSimulation", Row)->SetVisible(shown);
}

// Enabling is separate from showing: during a run the other rows' start buttons may stay visible
// but cannot be clicked.
void simulation::SetStartButtonsEnabled(bool enabled) {
    for (int i = 0; i < kRows; ++i) Item("CmdStartSimulation", i)->SetEnabled(enabled);
}

// Rebuilds the buttons from nothing: hide all starts, show the stop of the running row, then offer
// the starts that user level and hardware permit.
void simulation::UpdateSimulationVisibility() {
    for (int i = 0; i < kRows; ++i) {
        // The running row keeps its stop button, whatever else changes.
        ShowStartButton(i, false);
        ShowStopButton(i, i == m_RunningRow);
    }
    const auto context = RequireContext();
    // Leaving here keeps all start buttons hidden, while the stop button set above stays available
    // to end a run.
    if (context->UserAccess()->UserLevel() < kRequiredUserLevel) return;
    // Skips the running row, whose start button must stay hidden beside its stop button.
    const auto offer = [this](int row, bool shown) {
        if (row != m_RunningRow) ShowStartButton(row, shown);
    };
    for (int row = 4; row < kRows; ++row) offer(row, true);
    // Only a status function of 1 withdraws the offer; an unreadable one gives -1 and still counts
    // as offered. It is asked for hardware code 4 alone.
    const auto statusOffered = [this](int row) { return ElementCode(kStatusFunction[row]) != 1; };
    const int a = ElementCode(kHardware[0]);
    // The codes accepted for each output are those with an entry in kTargets. For output A, code 4
    // with status function 1 hides the button, code 4 with 0 shows it, and code 7 or -1 hides it.
    offer(0, a == 1 || a == 2 || a == 3 || a == 5 || a == 6 || (a == 4 && statusOffered(0)));
    const int b = ElementCode(kHardware[1]);
    // Codes 2 and 3 on output B also need a phase shift that reads as exactly 0; an unreadable one
    // gives -1 and hides the button.
    offer(1, b == 1 || b == 5 || b == 6 || ((b == 2 || b == 3) && ElementCode(kPhaseShiftB) == 0) ||
                 (b == 4 && statusOffered(1)));
    const int c = ElementCode(kHardware[2]);
    offer(2, c == 1 || c == 5 || (c == 4 && statusOffered(2)));
    const int d = ElementCode(kHardware[3]);
    offer(3, d == 2 || d == 3 || d == 5 || (d == 4 && statusOffered(3)));
}

void simulation::IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) {
    SimulationParameterChanged(pda);
    UpdateParameterControl(pda);
}

void simulation::SimulationParameterChanged(const framework::DataElementPtr& pda) {
    if (!pda || InvokeId().empty()) return;
    const std::string name = pda->IPrivateDataElement_Name();
    const auto is = [&name](const char* path) { return platform::SameText(name, path); };
    // Takes the value from the changed element itself. One that CByte cannot convert becomes -1
    // instead of an exception leaving the notification.
    const auto code = [&pda] {
        try {
            return static_cast<int>(platform::CByte(pda->IPrivateDataElement_TransientValue()));
        } catch (const std::exception&) {
            return -1;
        }
    };
    for (int row = 0; row < 4; ++row) {
        if (is(kHardware[row])) {
            UpdateSimulationRowByHardware(row, code(), kStatusFunction[row]);
            // Has to follow the hardware update, which shows the button for codes 2 and 3. With
            // code 2 and phase shift 1 the button is first shown and then hidden again here.
            if (row == 1 && (code() == 2 || code() == 3)) {
                ShowPulseBByPhaseShift(ElementCode(kPhaseShiftB));
            }
            return;
        }
        if (is(kStatusFunction[row])) {
            UpdateSimulationRowByFunction(row, code());
            return;
        }
    }
    if (is(kPhaseShiftB)) ShowPulseBByPhaseShift(code());
}

void simulation::ShowPulseBByPhaseShift(int PhaseShift) {
    // While row 1 runs its buttons are left alone, since the code below would hide its stop
    // button.
    if (m_RunningRow == 1 || (PhaseShift != 0 && PhaseShift != 1)) return;
    ShowStartButton(1, PhaseShift == 0);
    ShowStopButton(1, false);
}

void simulation::UpdateSimulationRowByHardware(int Row, int HardwareCode,
                                               const std::string& FunctionElement) {
    // Without this return, a hardware change during the run would hide the only button that stops
    // it.
    if (Row == m_RunningRow) return;
    bool shown = true;
    if (HardwareCode == 7) {
        shown = false;
    } else if (HardwareCode == 4) {
        // The notification carries just the hardware code, so the status function is read here for
        // code 4.
        shown = ElementCode(FunctionElement) != 1;
    }
    ShowStartButton(Row, shown);
    ShowStopButton(Row, false);
}

void simulation::UpdateSimulationRowByFunction(int Row, int FunctionValue) {
    if (Row == m_RunningRow) return;
    ShowStartButton(Row, FunctionValue != 1);
    ShowStopButton(Row, false);
}

// --- Start, completion, stop --------------------------------------------------------------------

void simulation::CmdStartSimulation_Click(int Index) {
    const auto context = RequireContext();
    // The simulation values need user level 2; a start below it writes nothing.
    if (context->UserAccess()->UserLevel() < kRequiredUserLevel || m_RunningRow >= 0) {
        // Brings the buttons back in line with the present level and run. A second start is turned
        // away because all rows share one request object, and its list would be replaced under the
        // running row.
        UpdateSimulationVisibility();
        return;
    }
    // Set at each start, since an earlier pulse run leaves it false.
    m_bRepeatWrite = true;
    const Target* target = nullptr;
    // The test on Index keeps rows 4 to 6 from reading past the end of kHardware; they match their
    // entries through Code -1.
    const int code = Index < 4 ? ElementCode(kHardware[Index]) : -1;
    for (const Target& t : kTargets) {
        // Row 1 with hardware code 3, for example, selects simulation_pulse_b, which is written
        // once.
        if (t.Row == Index && (t.Code == -1 || t.Code == code)) {
            target = &t;
            break;
        }
    }
    framework::Parameters& parameters = *context->Parameters();
    if (target) {
        if (target->Once) m_bRepeatWrite = false;
        std::string record(target->Record);
        // The member repeats the record's name after the slash: "p1659_16_test_mass_flow/" leads
        // to "p1659_16_test_mass_flow/p1659_16_test_mass_flow".
        const auto member = parameters.Item(record + record.substr(0, record.size() - 1));
        const auto source = parameters.Item(target->Simulation);
        member->IPrivateDataElement_SetTransientValue(source->IPrivateDataElement_TransientValue());
        // The test record carries the simulation value and its state: one the project holds no
        // valid value for (refused at the load, or typed with an input error) is refused by the
        // write's gate, which names the simulation value.
        const auto copy = datamodel::AsDataElement(member);
        const auto given = datamodel::AsDataElement(source);
        if (copy && given) {
            copy->TakeOwnValue(*context);
            copy->CarryValueStateOf(*given);
        }
    }
    // The connection is tried only when a target was found, so leaving for lack of one has no
    // connection to close.
    if (!target || m_DataExchangeRequest->OpenConnection() != 0) {
        UpdateSimulationVisibility();
        SetStartButtonsEnabled(true);
        return;
    }
    Trace(kStartTrace, "OpenConnection succeeded");
    int32_t status = 0;
    // Each start writes only its own row's record.
    m_DataExchangeRequest->ClearRequests(status);
    m_DataExchangeRequest->AddRequest(parameters.Item(target->Record), true, status);
    // Set before the first write, because a completion that finds no running row is ignored and
    // the repetition would end there.
    m_RunningRow = Index;
    m_RunningRecord = target->Record;
    UpdateSimulationVisibility();
    SetStartButtonsEnabled(false);
    ShowStartButton(Index, false);
    ShowStopButton(Index, true);
    // Comes last: if the write cannot start, ExecuteWrite calls the stop handler, and button
    // changes made after that would show a run that has ended.
    ExecuteWrite(Index);
}

void simulation::IPrivateProcess_OnProcessProgress(const std::string& /*InvokeId*/,
                                                   int32_t /*percent*/,
                                                   const platform::Variant& /*ExtraData*/) {}

void simulation::IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                                   const platform::Variant& ExtraData) {
    // Drops completions that belong to another request, or that arrive after a stop or after the
    // page was released.
    if (this->InvokeId().empty() || !m_DataExchangeRequest ||
        !m_DataExchangeRequest->OwnsInvokeId(InvokeId) || m_RunningRow < 0) {
        return;
    }
    const auto context = RequireContext();
    bool failed = false;
    try {
        // Empty or 0 means success. Any other number, or a value that cannot be converted, counts
        // as a failure.
        failed = !ExtraData.IsEmpty() && platform::CLng(ExtraData) != 0;
    } catch (const std::exception&) {
        failed = true;
    }
    // A write refused before anything was sent has named the value to set in its own message.
    if (failed && !framework::NothingSent(ExtraData)) {
        context->MessageBox(platform::CStr(context->Dictionary()->Lookup(
                                "common_use", "error_during_communication", "text")),
                            0);
    }
    if (failed) {
        Trace(kStartTrace, InvokeId + " Communication error while writing the simulation");
        CmdStopSimulation_Click(m_RunningRow);
        return;
    }
    if (!m_bRepeatWrite) {
        // The stop handler ignores its argument and ends whichever row is running, so 0 also
        // serves rows 1 and 3.
        CmdStopSimulation_Click(0);
        return;
    }
    // Sends the same request list again. The simulation value is copied only at the start click,
    // so an edit made during the run is not copied by this repetition.
    ExecuteWrite(m_RunningRow);
}

void simulation::ExecuteWrite(int Row) {
    const auto self = std::dynamic_pointer_cast<framework::IPrivateProcess>(Object());
    // A result of 0 means only that the write was started; its outcome arrives in
    // IPrivateProcess_OnProcessFinished, which receives the page through self.
    if (m_DataExchangeRequest->ExecuteDataExchangeRequests(self, false, true) == 0) {
        Trace(kStartTrace, "ExecuteDataExchangeRequests succeeded");
        return;
    }
    const auto context = RequireContext();
    context->MessageBox(platform::CStr(context->Dictionary()->Lookup(
                            "common_use", "error_during_connection", "text")),
                        0);
    Trace(kStartTrace, "ExecuteDataExchangeRequests failed");
    CmdStopSimulation_Click(Row);
}

void simulation::CmdStopSimulation_Click(int /*Index*/) {
    // Cleared first, so that UpdateSimulationVisibility offers this row again and a completion
    // still to come finds no run to continue.
    m_RunningRow = -1;
    m_RunningRecord.clear();
    UpdateSimulationVisibility();
    SetStartButtonsEnabled(true);
    // The buttons are already reset at this point; without a request there is no list to empty and
    // no connection to close.
    if (!m_DataExchangeRequest) return;
    int32_t status = 0;
    m_DataExchangeRequest->ClearRequests(status);
    m_DataExchangeRequest->CloseConnection(status);
}

}  // namespace ui::observe
