#include "ui/methods/calibration/calib_density.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "ui/frame/style_guide_services.h"
#include "ui/methods/calibration/calib_density_elements.h"
#include "ui/methods/method_form_rows.h"
#include "ui/methods/temporary_records.h"
#include "widgets/common_controls.h"

namespace ui::methods {

namespace {

using namespace density;
using widgets::New;

// Back, Next, Cancel of states 0 (mode), 1 (points), 2 (reset), 3 (first reference density),
// 4 (point selector), 5 (progress) and 6 (done).
constexpr StateButtons kStates[] = {{false, true, false}, {false, true, true}, {false, true, true},
                                    {false, true, true},  {false, true, true}, {false, false, true},
                                    {false, true, false}};
// The last step (the calibration has ended): its Finish sends and decides nothing.
constexpr int16_t kFinish = 6;

constexpr int kWhite = 0xFFFFFF;

// clang-format off
#define DENSITY_PANEL(name, offset)                                                           \
    {New<widgets::PictureBox>, name, -1, "", offset, offset, 6135, 4215, "",                   \
     {{"BackColor", kWhite}, {"BorderStyle", 0}}}
#define DENSITY_LABEL(name, panel, top, height)                                               \
    {New<widgets::Label>, name, -1, panel, 120, top, 5775, height, "",                         \
     {{"FontName", "Arial"}, {"FontSize", 9.0}}}
#define DENSITY_ROW(index, panel, top, tag, label, control, locked)                           \
    {New<framework::ctlParameter>, "ctlParameter", index, panel, 120, top, 5295, 315, "",       \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", control},                    \
      {"Locked", locked}, {"LabelWidth", -55}, {"UnitWidth", 0}, {"FontName", "Arial"},         \
      {"FontSize", 9.0}}}
// The point rows of step 2: the data set's (locked) at their rows, the working copy below
// them until ArrangeAlternativeRows puts each on the row of its data-set twin.
#define DENSITY_POINT_ROWS(i, name, label)                                                    \
    DENSITY_ROW(1 + (i), "picStep2", 1080 + 360 * (i), name "_r/" name "_r", label, 1, true),  \
    DENSITY_ROW(9 + (i), "picStep2", 4200 + 360 * (i), name "_t/" name "_t", label, 1, false)
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 7125, 6645, ""},
    DTM_METHOD_SHAPES(120, 360, 6735, 5175, 4425),
    DENSITY_PANEL("picStep1", 240),
    DENSITY_LABEL("lblSelectCalibMode", "picStep1", 240, 735),
    DENSITY_ROW(0, "picStep1", 1080, kMode, "DENSITY CALIB?", 3, false),
    DENSITY_LABEL("lblStartCalibration", "picStep1", 1560, 975),
    DENSITY_PANEL("picStep2", 360),
    DENSITY_LABEL("lbl_save_calib_values", "picStep2", 120, 435),
    DENSITY_LABEL("lbl_insert_calib_values", "picStep2", 600, 435),
    DENSITY_POINT_ROWS(0, "p53206_32_uc_density_pt1_type", "DCF1"),
    DENSITY_POINT_ROWS(1, "p53208_32_f_density_pt1_value", "DCF2"),
    DENSITY_POINT_ROWS(2, "p53209_32_f_density_pt1_dfc", "DCF3"),
    DENSITY_POINT_ROWS(3, "p53210_32_f_density_pt1_temp_corr", "DCF4"),
    DENSITY_POINT_ROWS(4, "p53211_32_uc_density_pt2_type", "DCF5"),
    DENSITY_POINT_ROWS(5, "p53216_32_f_density_pt2_value", "DCF6"),
    DENSITY_POINT_ROWS(6, "p53217_32_f_density_pt2_dfc", "DCF7"),
    DENSITY_POINT_ROWS(7, "p53218_32_f_density_pt2_temp_corr", "DCF8"),
    DENSITY_PANEL("picStep3", 480),
    DENSITY_LABEL("lbl_reset_to_factory_setting", "picStep3", 240, 1215),
    // Step 5 comes before step 4 in the form: the rows of the first reference density found
    // first by their tag are those of step 5, which the second reference density shares.
    DENSITY_PANEL("picStep5", 720),
    DENSITY_LABEL("lbl_start_calibration_2", "picStep5", 240, 735),
    DENSITY_ROW(17, "picStep5", 1080, kReference1Value, "DCF2", 1, false),
    DENSITY_ROW(18, "picStep5", 1440, kReference1Type, "DCF1", 3, false),
    DENSITY_ROW(19, "picStep5", 1920, kReference2Type, "DCF5", 3, false),
    DENSITY_ROW(20, "picStep5", 2280, kReference2Value, "DCF6", 1, false),
    DENSITY_ROW(21, "picStep5", 2760, kPointSelector, "DENSITY_CAL_2_?", 3, false),
    DENSITY_LABEL("lbl_insert_calib_value_2", "picStep5", 3240, 735),
    DENSITY_PANEL("picStep4", 600),
    DENSITY_LABEL("lbl_start_calibration_1", "picStep4", 240, 735),
    DENSITY_ROW(22, "picStep4", 1080, kReference1Value, "DCF2", 1, false),
    DENSITY_ROW(23, "picStep4", 1440, kReference1Type, "DCF1", 3, false),
    DENSITY_LABEL("lbl_insert_calib_value_1", "picStep4", 1920, 735),
    DENSITY_PANEL("picStep6", 840),
    DENSITY_LABEL("lblpleasewait", "picStep6", 240, 975),
    {New<widgets::ProgressBar>, "ProgressBar1", -1, "picStep6", 120, 1320, 3375, 255, ""},
    {New<widgets::TextBox>,
     "Text1",
     -1,
     "picStep6",
     120,
     1680,
     2055,
     375,
     "",
     {{"Visible", false}}},
    DENSITY_PANEL("picStep7", 960),
    {New<widgets::Label>,
     "lblcalibrationfailed",
     -1,
     "picStep7",
     120,
     240,
     5775,
     495,
     "",
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"Visible", false}}},
    DENSITY_LABEL("lblStopCalibration", "picStep7", 840, 975),
    {New<ui::ctlVmProgBar>,
     "ctlVmProgBar",
     -1,
     "",
     120,
     5280,
     6375,
     315,
     "",
     {{"VmColorStyle", 1}, {"MaxValue", 6}}},
    DTM_METHOD_HELP(2160, 5640),
    DTM_METHOD_SITE};

const char* NameOf(const PointValue& point, int copy) {
    return copy == 0 ? point.Working : copy == 1 ? point.ReadBack : point.Factory;
}

}  // namespace

Calib_Density::Calib_Density()
    : DelayedFunctionMethod(
          MethodDesign{
              "Calib_Density", kForm, 7, kStates, RequestCount, true,
              // The writes of the points and of the reference densities and the warm
              // start keep the page while they are under way after a Cancel.
              1u << WritePointsRequest | 1u << WriteReferenceRequest | 1u << WarmstartRequest, 0,
              kFinish},
          kDensityCalibrationFunction) {
    // The read-back rows' "not used", which step 2 sets to show the working copy, goes back
    // on every way out.
    for (const PointValue& point : kPoints) {
        Notes().GoesBackAtEveryEnd(RecordValue(point.ReadBack), framework::StoredPart::Mark);
    }
}

// --- Set-up and release --------------------------------------------------------------------------

void Calib_Density::InitControls() {
    MethodTemplate::InitControls();
    m_Function.Init(RequireContext(), Get<widgets::ProgressBar>("ProgressBar1"),
                    Get<widgets::TextBox>("Text1"));
}

bool Calib_Density::ExitControls() {
    RestoreReadBackValidity();
    const bool released = MethodTemplate::ExitControls();
    m_Function.Terminate();
    return released;
}

void Calib_Density::AddTemporaryParameters() {
    AddTemporaryRecords(*RequireContext(), kTemporaryRecords);
}

void Calib_Density::RemoveTemporaryParameters() {
    if (const auto context = GetDTMContext()) RemoveTemporaryRecords(*context, kTemporaryRecords);
}

void Calib_Density::ArrangeAlternativeRows() {
    const auto& controls = Controls();
    const auto shareRow = [&](const std::string& from, const std::string& to) {
        const double top = GetParamControl(from, controls)->Top();
        GetParamControl(to, controls)->SetTop(static_cast<int>(std::lround(top)));
    };
    for (const PointValue& point : kPoints) {
        shareRow(RecordValue(point.ReadBack), RecordValue(point.Working));
    }
    shareRow(kReference1Type, kReference2Type);
    shareRow(kReference1Value, kReference2Value);
}

// --- Elements ------------------------------------------------------------------------------------

int32_t Calib_Density::ValueOf(const char* name) const {
    const platform::Variant& value = datamodel::AsDataElement(Element(name))->TransientValue;
    try {
        return value.IsEmpty() ? 0 : platform::CLng(value);
    } catch (const platform::VbError&) {
        return -1;
    }
}

void Calib_Density::SetElementValidity(const std::string& name, bool Validity) {
    const auto element = Element(name);
    datamodel::AsDataElement(element)->SetValidity(Validity);
    RequireContext()->Parameters()->DataChanged(element, "");
}

void Calib_Density::CopyPoints(PointCopy from, PointCopy to) {
    framework::Parameters& p = *RequireContext()->Parameters();
    for (const PointValue& point : kPoints) {
        const auto target = Element(RecordValue(NameOf(point, static_cast<int>(to))));
        const auto source =
            datamodel::AsDataElement(Element(RecordValue(NameOf(point, static_cast<int>(from)))));
        const auto copy = datamodel::AsDataElement(target);
        copy->StoreValue(RequireContext().get(), source->TransientValue);
        // A value the project holds no valid value for goes with its state: no write sends it.
        copy->CarryValueStateOf(*source);
        p.DataChanged(target, "");
    }
}

void Calib_Density::SetCalibValuesValidity(int16_t Mode) {
    if (const auto label = Find("lbl_insert_calib_values")) label->SetVisible(Mode == 3);
    for (const PointValue& point : kPoints) {
        SetElementValidity(RecordValue(point.ReadBack), Mode != 3);
        SetElementValidity(RecordValue(point.Working), Mode == 3);
    }
}

void Calib_Density::RestoreReadBackValidity() {
    const auto context = GetDTMContext();
    if (!context) return;
    for (const PointValue& point : kPoints) {
        const std::string name = RecordValue(point.ReadBack);
        if (!context->Parameters()->Exists(name)) continue;
        const auto noted = Notes().NotedPersistedFlags(*datamodel::AsDataElement(Element(name)));
        if (noted) SetElementValidity(name, (*noted & datamodel::sfValidity) != 0);
    }
}

// --- States and step buttons ---------------------------------------------------------------------

std::string Calib_Density::SelectFunction(const platform::Variant& Mode,
                                          const platform::Variant& CalibState,
                                          const platform::Variant& PointSelector) {
    const auto is = [](const platform::Variant& value, int32_t n) {
        try {
            return !value.IsEmpty() && platform::CLng(value) == n;
        } catch (const platform::VbError&) {
            return false;
        }
    };
    if (is(Mode, 1)) return kSinglePointFunction;
    if (!is(Mode, 2)) return "";
    // Only a state that counts calibrated points offers the second point; any other (0, or a
    // code outside the list) begins with the first.
    if (!is(CalibState, 1) && !is(CalibState, 2)) return kTwoPointFunction;
    if (is(PointSelector, 1)) return kTwoPointFunction;
    if (is(PointSelector, 2)) return kSecondPointFunction;
    return "";
}

void Calib_Density::OnEnterState(int16_t NewState) {
    if (NewState == 0) RestoreReadBackValidity();
}

void Calib_Density::OnStepButton(int16_t Index) {
    const int16_t state = IDDMethod_MethodState();
    if (Index == sbCancel) {
        CancelSequence();
        return;
    }
    if (Index != sbNext) return;  // Back is off in every state
    switch (state) {
        case 0:
            StartByMode();
            break;
        case 1:
        case 2:
            WriteDensityPoints();
            break;
        case 3:
        case 4:
            RunExchange(WriteReferenceRequest);
            break;
        case 6:
            IDDMethod_ChangeState(0);
            HideFailedLabel();
            break;
        default:  // state 5: Next is off
            break;
    }
}

void Calib_Density::StartByMode() {
    m_bCancelled = false;
    NewRun();
    HideFailedLabel();
    const int32_t mode = ValueOf(kMode);
    const std::vector<int> filling = {WritePointsRequest, ReadPointsRequest, ReadBackPointsRequest};
    if (std::none_of(filling.begin(), filling.end(),
                     [this](int request) { return Request(request).IsRunning(); })) {
        StartByMode(mode);
        return;
    }
    // An earlier run's write of the working copy (or a read into a copy of the points) is still
    // on the line: its records not yet sent would go out with what this run puts into the
    // working copy, and its completion would copy that into the data set. This run begins
    // once they have completed.
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
    SetPointer(kHourglass);
    AfterExchanges(filling, [this, mode] {
        SetPointer(kDefaultPointer);
        if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
        StartByMode(mode);
    });
}

void Calib_Density::StartByMode(int32_t mode) {
    SetCalibValuesValidity(static_cast<int16_t>(mode));
    bool started = false;
    switch (mode) {
        case 0:
            IDDMethod_ChangeState(0);
            return;
        case 1:
        case 2:
            started = RunExchange(ReadCalibStateRequest);
            break;
        case 3:
            started = RunExchange(ReadPointsRequest);
            break;
        case 4:
            started = RunExchange(ReadFactoryRequest);
            break;
        case 5:
            CopyPoints(PointCopy::ReadBack, PointCopy::Working);
            IDDMethod_ChangeState(1);
            started = IDDMethod_MethodState() == 1;
            break;
        default:
            break;
    }
    // Nothing runs (an exchange that could not start, a refused running flag, an unknown
    // mode): the data set's rows get their validity back.
    if (!started) RestoreReadBackValidity();
}

void Calib_Density::CancelSequence() {
    m_bCancelled = true;
    NewRun();
    // Timer off, pages unlocked, the function's records removed; a start or poll still under
    // way completes as a stale one.
    m_Function.Cancel();
    IDDMethod_ChangeState(0);
    SetPointer(kDefaultPointer);
    HideFailedLabel();
    WaitForOwedExchanges();
}

void Calib_Density::HideFailedLabel() {
    if (const auto label = Find("lblcalibrationfailed")) label->SetVisible(false);
}

void Calib_Density::EndRunOnStepSix() {
    m_Function.RemoveCalibCmdParam();
    m_Function.UnlockPages();
    SetPointer(kDefaultPointer);
}

// --- Exchanges -----------------------------------------------------------------------------------

std::vector<ExchangeItem> Calib_Density::HandedBack(std::span<const ExchangeItem> items,
                                                    const std::vector<std::string>& values) const {
    std::vector<ExchangeItem> carrying(items.begin(), items.end());
    for (const std::string& value : values) {
        const std::string record = value.substr(0, value.find('/') + 1);
        for (ExchangeItem& item : carrying) {
            if (item.Path != record) continue;
            item.Carries.push_back(
                {value, datamodel::AsDataElement(Element(value))->TransientValue});
        }
    }
    return carrying;
}

std::vector<std::string> Calib_Density::HiddenOf(const std::vector<std::string>& values) const {
    std::vector<std::string> hidden;
    for (const std::string& value : values) {
        if (!datamodel::AsDataElement(Element(value))->Validity()) hidden.push_back(value);
    }
    return hidden;
}

bool Calib_Density::RunExchange(Requests request) {
    std::span<const ExchangeItem> items;
    // The values a step does not show go out as the run holds them: the converter's own, read by
    // this run or copied from its factory set or the data set, handed back unchanged.
    std::vector<ExchangeItem> carrying;
    switch (request) {
        case ReadPointsRequest:
            items = kReadPoints;
            break;
        case ReadBackPointsRequest:
            items = kReadBackPoints;
            break;
        case ReadFactoryRequest:
            items = kReadFactory;
            break;
        case WritePointsRequest:
            items = kWritePoints;
            // The factory set (mode 4) and the data set's points the converter holds (mode 5)
            // go back unchanged: the step shows no row to set, or only the data set's locked
            // ones. Mode 5 writes the data set's points as the step shows them at the moment it
            // writes: they are copied again now (an upload, a page read or an import may have
            // changed them since the run began). A data-set point that is not the converter's
            // own (one standing in for a refused stored value, one a user set) is weighed as
            // before; one the converter holds, also as a reopened file noted it, goes back.
            if (const int32_t mode = ValueOf(kMode); mode == 4 || mode == 5) {
                if (mode == 5) CopyPoints(PointCopy::ReadBack, PointCopy::Working);
                std::vector<std::string> working;
                for (const PointValue& point : kPoints) {
                    const auto held =
                        datamodel::AsDataElement(Element(RecordValue(point.ReadBack)));
                    if (mode == 5 && !held->HoldsConvertersValue()) continue;
                    working.push_back(RecordValue(point.Working));
                }
                carrying = HandedBack(items, working);
                items = carrying;
            }
            break;
        case WriteReferenceRequest:
            items = kWriteReferences;
            // A reference the step does not show (the second on the first point's step, the
            // first on the second point's), read by this run.
            carrying = HandedBack(items, HiddenOf({kReference1Type, kReference1Value,
                                                   kReference2Type, kReference2Value}));
            items = carrying;
            break;
        case ReadCalibStateRequest:
            items = kReadCalibState;
            break;
        default:
            return false;
    }
    if (!StartExchange(request, items, true, true)) return false;
    if (const auto bar = ProgBar()) {
        bar->SetCmdNextEnabled(false);
        if (request == WritePointsRequest) bar->SetCmdBackEnabled(false);
    }
    SetPointer(kHourglass);
    return true;
}

void Calib_Density::WriteDensityPoints() {
    const auto state = Element(kCalibState);
    const datamodel::DataElementRef element = datamodel::AsDataElement(state);
    element->StoreValue(RequireContext().get(), platform::Variant(int16_t{0}));
    RequireContext()->Parameters()->DataChanged(state, "");
    // A write that a Cancel left under way ends first; the user waits for it.
    if (Request(WritePointsRequest).IsRunning()) {
        if (const auto bar = ProgBar()) {
            bar->SetCmdNextEnabled(false);
            bar->SetCmdBackEnabled(false);
        }
        SetPointer(kHourglass);
    }
    AfterExchange(WritePointsRequest, [this] {
        if (!RunExchange(WritePointsRequest)) GiveStateButtonsBack();
    });
}

void Calib_Density::WriteWarmstart() {
    SetRetryCount(0);
    if (StartExchange(WarmstartRequest, {{kWarmstart, true}}, true, true)) return;
    // The method stays on step 6 with Cancel.
    SetRetryCount(3);
    EndRunOnStepSix();
}

void Calib_Density::ExchangeFailedOnStep(const platform::Variant& ExtraData) {
    ShowExchangeFailure("error_during_connection", ExtraData);
    if (IDDMethod_MethodState() == 0) RestoreReadBackValidity();
    GiveStateButtonsBack();
}

void Calib_Density::OnExchangeFinished(int index, const platform::Variant& ExtraData,
                                       bool current) {
    const bool failed = ExchangeFailed(ExtraData);
    if (index == WarmstartRequest) SetRetryCount(3);
    // Points the converter took go into the data set, also after a Cancel; those it may have
    // taken unseen lose their device values.
    if (index == WritePointsRequest) {
        RecordWrittenCopies(*RequireContext(), Request(WritePointsRequest), kWrittenPoints);
    }
    // Started before a Cancel: nothing more to clean up (Cancel removed the function records,
    // which a later run may have created again).
    if (!current) return;
    switch (index) {
        case ReadPointsRequest:
            if (failed) {
                ExchangeFailedOnStep(ExtraData);
                return;
            }
            if (IDDMethod_MethodState() == 0) IDDMethod_ChangeState(1);
            if (IDDMethod_MethodState() == 0) RestoreReadBackValidity();
            if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
            SetPointer(kDefaultPointer);
            return;
        case WritePointsRequest:
            if (failed) {
                // The data set keeps its points; the user may write again or cancel.
                ExchangeFailedOnStep(ExtraData);
                return;
            }
            IDDMethod_ChangeState(6);
            SetPointer(kDefaultPointer);
            return;
        case ReadFactoryRequest:
            if (failed) {
                ExchangeFailedOnStep(ExtraData);
                return;
            }
            IDDMethod_ChangeState(2);
            CopyPoints(PointCopy::Factory, PointCopy::Working);
            SetPointer(kDefaultPointer);
            return;
        case ReadCalibStateRequest: {
            if (failed) {
                ExchangeFailedOnStep(ExtraData);
                return;
            }
            const int32_t mode = ValueOf(kMode);
            const int32_t state = ValueOf(kCalibState);
            // The two-point calibration offers the point selector once the converter counts
            // calibrated points (1 or 2); with 0 or a code outside the list it begins with the
            // first point, as the function selection does.
            if (mode == 2 && (state == 1 || state == 2)) {
                IDDMethod_ChangeState(4);
            } else if (mode == 1 || mode == 2) {
                IDDMethod_ChangeState(3);
            }
            const auto selector = Element(kPointSelector);
            datamodel::AsDataElement(selector)->StoreValue(RequireContext().get(),
                                                           platform::Variant(int16_t{1}));
            RequireContext()->Parameters()->DataChanged(selector, "");
            SetPointer(kDefaultPointer);
            if (IDDMethod_MethodState() == 0) {
                // The mode now chosen is no calibration: step 1 with Next again.
                RestoreReadBackValidity();
                GiveStateButtonsBack();
            }
            return;
        }
        case WriteReferenceRequest: {
            if (failed) {
                ExchangeFailedOnStep(ExtraData);
                return;
            }
            m_Function.AddCalibCmdParam();
            const std::string function =
                SelectFunction(datamodel::AsDataElement(Element(kMode))->TransientValue,
                               datamodel::AsDataElement(Element(kCalibState))->TransientValue,
                               datamodel::AsDataElement(Element(kPointSelector))->TransientValue);
            const bool started = !function.empty() && m_Function.Start(function);
            if (const auto bar = Get<widgets::ProgressBar>("ProgressBar1")) bar->SetValue(0);
            IDDMethod_ChangeState(5);
            // The hourglass stays while the start is under way.
            if (!started) SetPointer(kDefaultPointer);
            return;
        }
        case ReadBackPointsRequest:
            m_Function.RemoveCalibCmdParam();
            if (failed) {
                // Step 6 with Cancel: the data set did not get the calibrated points.
                ShowExchangeFailure("error_during_connection", ExtraData);
                EndRunOnStepSix();
                return;
            }
            WriteWarmstart();
            return;
        case WarmstartRequest:
            if (failed && !AnswerLost(ExtraData)) {
                ShowExchangeFailure("calibration_failed", ExtraData);
                EndRunOnStepSix();
                return;
            }
            // A warm start whose answer was lost or damaged may have been carried out: the
            // calibration the converter ran and the data set read back stands.
            SetPointer(kDefaultPointer);
            IDDMethod_ChangeState(6);
            m_Function.UnlockPages();
            if (failed) ShowMessage("restart_not_confirmed");
            return;
        default:
            return;
    }
}

// --- The delayed function ------------------------------------------------------------------------

void Calib_Density::OnFunctionAccepted() {
    // The delayed function itself forgets the read-back points' device values.
}

void Calib_Density::OnFunctionFinished() {
    if (IDDMethod_MethodState() != 5) return;
    const platform::Variant response =
        datamodel::AsDataElement(Element(kDelayedResponse))->TransientValue;
    if (const auto text = Get<widgets::TextBox>("Text1")) text->SetText(platform::CStr(response));
    bool calibrated = false;
    try {
        calibrated = !response.IsEmpty() && platform::CLng(response) == 0;
    } catch (const platform::VbError&) {
    }
    if (const auto label = Find("lblcalibrationfailed")) label->SetVisible(!calibrated);
    if (const auto bar = Get<widgets::ProgressBar>("ProgressBar1")) bar->SetValue(bar->Max());
    if (!RunExchange(ReadBackPointsRequest)) EndRunOnStepSix();
}

void Calib_Density::OnFunctionFailed() {
    // Busy, failed, undecided or timed out: step 6 with Cancel, the records removed.
    SetPointer(kDefaultPointer);
    if (const auto label = Find("lblcalibrationfailed")) label->SetVisible(true);
}

}  // namespace ui::methods
