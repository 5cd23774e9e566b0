#include "ui/methods/calibration/trim_curr_out.h"

#include <fmt/format.h>

#include <vector>

#include "datamodel/change_element_unit.h"
#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/deciding_settings.h"
#include "datamodel/hart_request.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/value_form.h"
#include "framework/hart_units.h"
#include "framework/no_valid_value_error.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "ui/methods/method_form_rows.h"
#include "ui/methods/working_copy.h"

namespace ui::methods {

namespace {

constexpr StateButtons kStates[] = {
    {false, true, false}, {false, true, true}, {true, true, true}, {false, true, false}};
// The last step (step 4: the trim is written): its Finish sends and decides nothing.
constexpr int16_t kFinish = 3;

constexpr double kLowMilliamperes = 4.0;
constexpr double kHighMilliamperes = 20.0;
constexpr double kAmperesPerMilliampere = 0.001;

constexpr const char* kWarmstart = "WARMSTART/";

// The write of the trim points and the warm start (the restore and its warm start after a
// Cancel) keep the page until they have completed.
constexpr uint32_t kOwed = 1u << 1 | 1u << 2;
// The test current is written again and again while steps 2 and 3 show; their labels say what
// it drives.
constexpr uint32_t kRepeated = 1u << 0;
constexpr const char* kDrivingLabels[] = {"lblcalibrate4mA", "lblcalibrate20mA"};
// Steps 2 and 3 (states 1 and 2) are the ones they drive.
constexpr uint32_t kDrivingStates = 1u << 1 | 1u << 2;

// clang-format off
#define DTM_TRIM_FORM(width, height, index1, index2, tag1, tag2)                              \
    {nullptr, "", -1, "", 0, 0, width, height, "", {{"BackColor", widgets::RGB(57, 115, 188)}}}, \
    DTM_METHOD_SHAPES(120, 120, 6735, 4935, 3825),                                            \
    DTM_METHOD_PANEL("picStep1", 240, 240, widgets::RGB(128, 255, 128)),                      \
    DTM_METHOD_LABEL("lblStartCalibration", "picStep1", 1815),                                \
    DTM_METHOD_PANEL("picStep2", 360, 360, widgets::RGB(255, 192, 128)),                      \
    DTM_METHOD_LABEL("lblcalibrate4mA", "picStep2", 1575),                                    \
    DTM_METHOD_ROW(index1, "picStep2", 4305, tag1, "4 mA TRIMM", -40, -10, "0.0##"),          \
    DTM_METHOD_PANEL("picStep3", 480, 480, widgets::RGB(255, 255, 0)),                        \
    DTM_METHOD_LABEL("lblcalibrate20mA", "picStep3", 1575),                                   \
    DTM_METHOD_ROW(index2, "picStep3", 4305, tag2, "20 mA TRIMM", -40, -10, "0.0##"),         \
    DTM_METHOD_PANEL("picStep4", 600, 600, widgets::RGB(192, 192, 255)),                      \
    DTM_METHOD_LABEL("lblStopCalibration", "picStep4", 1815),                                 \
    DTM_METHOD_PROG_BAR(6135, 3),                                                             \
    DTM_METHOD_HELP(2160, 5040),                                                              \
    DTM_METHOD_SITE
// clang-format on

const widgets::FormRow kFormA[] = {
    DTM_TRIM_FORM(6990, 5685, 16, 17,
                  "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1",
                  "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2")};
const widgets::FormRow kFormB[] = {
    DTM_TRIM_FORM(6975, 5685, 26, 27,
                  "p23813_32_customer_calibration_point_1/p23813_32_customer_calibration_point_1",
                  "p23814_32_customer_calibration_point_2/p23814_32_customer_calibration_point_2")};
const widgets::FormRow kFormC[] = {
    DTM_TRIM_FORM(6975, 5625, 26, 27,
                  "p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1",
                  "p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2")};

const TrimOutput kOutputA{"p23557_32_customer_calibration_point_1/",
                          "p23558_32_customer_calibration_point_2/",
                          "p5140_16_stromausgang_a_test_harware/"};
const TrimOutput kOutputB{"p23813_32_customer_calibration_point_1/",
                          "p23814_32_customer_calibration_point_2/",
                          "p5396_16_stromausgang_b_test_harware/"};
const TrimOutput kOutputC{"p24069_32_customer_calibration_point_1/",
                          "p24070_32_customer_calibration_point_2/",
                          "p9236_16_stromausgang_c_test_harware/"};

// A current given in the element's initial unit, in the unit selected for currents
// ("Current_Unit"). The element's own unit is not asked: it follows the selection only once
// the element has been read from the device.
platform::Variant InCurrentUnit(framework::DTMContext& context,
                                const datamodel::clsDataElement& element,
                                const platform::Variant& value) {
    const framework::HartUnits* units = datamodel::HartUnitsOf(context);
    const auto unit = datamodel::AsDataElement(context.Parameters()->Item("Current_Unit"));
    if (!units || !unit || !value.IsNumericType()) return value;
    const int32_t selected = platform::CLng(unit->TransientValue);
    if (element.nInitUnit == 0 || selected == element.nInitUnit) return value;
    return platform::Variant(units->Convert(value.NumericValue(), element.nInitUnit, selected));
}

// The fewest decimals that read back as the Single the converter holds for `value`, a value of
// the trim point in its unit of the moment, written without an exponent: a user who types the
// text in writes that Single.
std::string ConverterNumberText(const framework::DTMContext& context,
                                const datamodel::clsDataElement& element,
                                const platform::Variant& value) {
    if (!value.IsNumericType()) return platform::CStr(value);
    const double number = platform::CDbl(value);
    const float single = static_cast<float>(number);
    constexpr int kMostDecimals = 12;
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
        const std::string text = fmt::format("{:.{}f}", number, decimals);
        const double read = platform::Val(text);
        if (static_cast<float>(read) == single ||
            datamodel::OneNumberOnTheWire(&context, element, platform::Variant(read), value)) {
            return text;
        }
    }
    return platform::FormatGeneralNumber(number, 9);
}

}  // namespace

TrimCurrOut::TrimCurrOut(const MethodDesign& design, const TrimOutput& output)
    : PrintedMethod(design), m_Output(output) {
    // Next writes the points as the trim's rows hold them: while the trim runs, a transfer
    // from outside gives them only the converter's value.
    Notes().HoldAsOwn(m_Output.TrimPoint1);
    Notes().HoldAsOwn(m_Output.TrimPoint2);
    // The test current is the run's working value: every way out gives it back (Finish too).
    Notes().GoesBackAtEveryEnd(m_Output.TestCurrent, framework::StoredPart::Value);
    // A save or a document during the run holds the points as the restore leaves them: the
    // converter's own again, also where they lie outside their rows' ranges.
    Notes().SetConverterAfterEnd(
        [this](const framework::DTMContext&) { return ConverterAfterRestore(); });
}

void TrimCurrOut::OnEnterState(int16_t NewState) {
    // The program's end ends the done step as Finish does, which keeps the written points;
    // any other step of a run as Cancel does, which gives them back.
    Notes().SetEndGivesBack(NewState != kFinish);
}

Trim_Curr_Out_A::Trim_Curr_Out_A()
    : TrimCurrOut(MethodDesign{"Trim_Curr_Out_A", kFormA, 4, kStates, 4, false, kOwed, kRepeated,
                               kFinish, kDrivingLabels, kDrivingStates},
                  kOutputA) {}
Trim_Curr_Out_B::Trim_Curr_Out_B()
    : TrimCurrOut(MethodDesign{"Trim_Curr_Out_B", kFormB, 4, kStates, 4, false, kOwed, kRepeated,
                               kFinish, kDrivingLabels, kDrivingStates},
                  kOutputB) {}
Trim_Curr_Out_C::Trim_Curr_Out_C()
    : TrimCurrOut(MethodDesign{"Trim_Curr_Out_C", kFormC, 4, kStates, 4, false, kOwed, kRepeated,
                               kFinish, kDrivingLabels, kDrivingStates},
                  kOutputC) {}

void TrimCurrOut::InitControls() {
    // The trim points and the test current follow "Current_Unit" from the first read on; before
    // one they would still count in their initial unit, and the rows would check what the
    // user types in the wrong unit. Announcing the unit element brings them into its unit.
    const auto context = RequireContext();
    context->Parameters()->DataChanged(context->Parameters()->Item("Current_Unit"), "");
    MethodTemplate::InitControls();
}

void TrimCurrOut::GiveControlBack() {
    const int16_t state = IDDMethod_MethodState();
    if (state == 0) IDDMethod_ResetRunningFlag();
    GiveStateButtonsBack();
}

// --- Step buttons ------------------------------------------------------------------------------

void TrimCurrOut::OnStepButton(int16_t Index) {
    const int16_t state = IDDMethod_MethodState();
    switch (Index) {
        case sbBack:
            StepBack();
            break;
        case sbNext:
            if (state == 0) {
                StartTrim();
            } else if (state == 1) {
                // A point its row refuses (typed out of its range) stops the step it is shown
                // on, not the next one, which does not show it.
                if (RefusesShownPoint()) break;
                StopTestCurrent();
                IDDMethod_ChangeState(2);
                WriteTestCurrent(kHighMilliamperes);
            } else if (state == 2) {
                StopTestCurrent();
                if (!WriteTrimPoints()) {
                    GiveControlBack();
                    ResumeTestCurrent();
                }
            } else if (state == 3) {
                m_RestoreOwed = false;
                // The test current is the method's working value: it weighs nothing.
                RestoreTestCurrent();
                IDDMethod_ChangeState(0);
            }
            break;
        case sbCancel:
            CancelSequence();
            break;
        default:
            break;
    }
}

bool TrimCurrOut::RefusesShownPoint() const {
    const auto element = datamodel::AsDataElement(Element(RecordValue(m_Output.TrimPoint1)));
    if ((element->StatusFlags() & datamodel::sfInputErrorMask) == 0) return false;
    const auto context = RequireContext();
    context->MessageBox(
        framework::NoValidValuesMessage(
            {m_Output.TrimPoint1 + std::string(": set ") + datamodel::NamedWithLabel(*element)},
            false),
        0);
    return true;
}

float TrimCurrOut::SavedDevicePoint(int i) const {
    if (!m_SavedDevice[i].Value.IsNumericType()) return 0.0f;
    return platform::CSng(InPointUnit(i, m_SavedDevice[i]));
}

platform::Variant TrimCurrOut::InPointUnit(int i, const SavedPoint& saved) const {
    const auto context = RequireContext();
    const auto element = datamodel::AsDataElement(
        Element(RecordValue(i == 0 ? m_Output.TrimPoint1 : m_Output.TrimPoint2)));
    return datamodel::ValueInElementUnit(datamodel::HartUnitsOf(*context), *element, saved.Value,
                                         saved.Unit);
}

void TrimCurrOut::StartTrim() {
    NewRun();
    Notes().SetEndGivesBack(true);
    m_bCancelled = false;
    // The flag before the first change to the device: a refused claim sends nothing.
    if (!IDDMethod_SetRunningFlag()) return;
    m_RestoreOwed = true;
    SaveTestCurrent();
    // Cancel writes back what the converter holds now, which the data set knows only after an
    // upload: the points are read first. The data set's own values come back at Cancel.
    const char* points[] = {m_Output.TrimPoint1, m_Output.TrimPoint2};
    for (int i = 0; i < 2; ++i) {
        const auto element = datamodel::AsDataElement(Element(RecordValue(points[i])));
        m_SavedValue[i] = {element->TransientValue, element->nUnit};
        m_SavedDevice[i] = {};
        m_NotedAsConverters[i] = element->NotesConvertersValue(*RequireContext());
    }
    if (!StartExchange(ReadPointsRequest, {{points[0], false}, {points[1], false}}, true, true)) {
        GiveControlBack();
        return;
    }
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
    SetPointer(kHourglass);
}

void TrimCurrOut::ResetTrimPoints() {
    const auto context = RequireContext();
    framework::Parameters& p = *context->Parameters();
    const char* points[] = {m_Output.TrimPoint1, m_Output.TrimPoint2};
    for (int i = 0; i < 2; ++i) {
        const auto element = datamodel::AsDataElement(Element(RecordValue(points[i])));
        m_SavedDevice[i] = {element->DeviceValue, element->nUnit};
        element->StoreValue(context.get(),
                            InCurrentUnit(*context, *element, element->InitialValue));
        p.DataChanged(element, "");
    }
    if (!WriteTrimPoints()) {
        // Nothing went out: the data set's points get their values back.
        RestoreDataSetValues();
        GiveControlBack();
    }
}

void TrimCurrOut::RestoreDataSetValues() {
    if (Notes().GivenBack()) return;
    Notes().GiveBack(*RequireContext(), true);
    for (int i = 0; i < 2; ++i) {
        const auto element = datamodel::AsDataElement(
            Element(RecordValue(i == 0 ? m_Output.TrimPoint1 : m_Output.TrimPoint2)));
        // A point the run no longer notes and that holds a change not yet sent was given by a
        // `set` or a page entry from outside the run.
        const bool outside = !Notes().Holds(*element) && element->UnsentChange();
        m_PointsGivenBack[i] = {{element->TransientValue, element->nUnit}, outside};
    }
}

void TrimCurrOut::CancelSequence() {
    // The restore is a chain of its own: completions of the trim's exchanges are stale now.
    NewRun();
    m_bCancelled = true;
    StopTestCurrent();
    // The test current is the run's own; the run's stores go back first, and what the
    // restore stores after is final.
    RestoreTestCurrent();
    RestoreDataSetValues();
    IDDMethod_ChangeState(0);
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
    SetPointer(kHourglass);
    // A write of the trim points still under way is waited for; the restore follows it, so
    // the converter ends with the saved points whatever that write carried.
    AfterExchange(TrimPointsRequest, [this] { RestoreTrimPoints(); });
}

void TrimCurrOut::RestoreTrimPoints() {
    if (!WriteTrimPoints(true)) {
        SettleRestoredPoints(false);
        ShowNotRestored();
        GiveControlBack();
    }
}

bool TrimCurrOut::GivenWhileRestoring(int i, const datamodel::clsDataElement& element) const {
    return element.UnsentChange() &&
           !platform::VariantsEqual(element.TransientValue,
                                    InPointUnit(i, m_PointsGivenBack[i].Value));
}

std::vector<datamodel::RunNotes::ConverterLeft> TrimCurrOut::ConverterAfterRestore() const {
    if (!m_RestoreOwed || (!m_bCancelled && IDDMethod_MethodState() == kFinish)) return {};
    std::vector<datamodel::RunNotes::ConverterLeft> left;
    for (int i = 0; i < 2; ++i) {
        const auto element = datamodel::AsDataElement(
            Element(RecordValue(i == 0 ? m_Output.TrimPoint1 : m_Output.TrimPoint2)));
        const platform::Variant device = InPointUnit(i, ConverterPoint(i));
        if (!element || device.IsEmpty()) continue;
        // As the give-back and the settling after the restore's answer mark it.
        const bool outside = Notes().GivenBack()
                                 ? m_PointsGivenBack[i].Outside || GivenWhileRestoring(i, *element)
                                 : !Notes().Holds(*element) && element->UnsentChange();
        left.push_back({element, device,
                        outside || !datamodel::SameValue(element->TransientValue.Get(), device)});
    }
    return left;
}

void TrimCurrOut::SettleRestoredPoints(bool answered) {
    m_RestoreOwed = false;
    const auto context = RequireContext();
    bool lostOnDevice = false;
    bool differsFromDevice = false;
    m_Restore.Store(*context, [&] {
        for (int i = 0; i < 2; ++i) {
            const char* point = i == 0 ? m_Output.TrimPoint1 : m_Output.TrimPoint2;
            const auto element = datamodel::AsDataElement(Element(RecordValue(point)));
            const GivenBackPoint& given = m_PointsGivenBack[i];
            // The restore stores nothing into the point: a value other than the one given back,
            // not yet sent, was given from outside while the restore was on the line.
            const bool givenSince = GivenWhileRestoring(i, *element);
            const bool outside = given.Outside || givenSince;
            // The point holds what the give-back left (its value of before the start, or what
            // was given from outside the run, also where the run stored into it after that),
            // whatever a transfer stored into it while the restore was on the line.
            if (!givenSince) element->StoreValue(context.get(), InPointUnit(i, given.Value));
            const bool differs = datamodel::DiffersFromKnownDevice(*element);
            element->SetUnsentChange(outside || differs);
            const bool taken = answered && OutcomeOf(Request(TrimPointsRequest), Element(point)) ==
                                               RecordOutcome::Taken;
            // A point noted as the converter's own before the start that the restore leaves
            // no longer so (the converter holds another value, or one not known) is saved
            // without that note: the set has a change the file lacks.
            const bool noteLost =
                m_NotedAsConverters[i] && !element->NotesConvertersValue(*context);
            lostOnDevice = lostOnDevice || (!outside && (differs || noteLost) && !taken);
            differsFromDevice = differsFromDevice || differs;
            context->Parameters()->DataChanged(element, "");
        }
    });
    m_Restore.End(*context);
    // The converter holds another point than it held before the start.
    if (lostOnDevice) datamodel::MarkLeftUnsent(*context);
    // The set holds a point the converter lacks (given before the start and given back): it
    // no longer equals the device, whatever a transfer beside the run claimed.
    if (differsFromDevice) datamodel::WithdrawEqualsTheDevice(*context);
}

void TrimCurrOut::GiveUpStart() {
    CancelSequence();
    ShowMessage("trim_not_started");
}

bool TrimCurrOut::ConverterRefusedTheReset() const {
    for (const char* point : {m_Output.TrimPoint1, m_Output.TrimPoint2}) {
        if (OutcomeOf(Request(TrimPointsRequest), Element(point)) != RecordOutcome::Refused) {
            return false;
        }
    }
    return true;
}

void TrimCurrOut::ShowNotRestored() {
    const std::string text = NotRestoredText();
    RequireContext()->MessageBox(text, 0);
    NoteLeftOnDevice(text);
}

std::string TrimCurrOut::NotRestoredText() const {
    std::string points[2];
    for (int i = 0; i < 2; ++i) {
        const auto element = datamodel::AsDataElement(
            Element(RecordValue(i == 0 ? m_Output.TrimPoint1 : m_Output.TrimPoint2)));
        points[i] =
            ConverterNumberText(*RequireContext(), *element, InPointUnit(i, ConverterPoint(i))) +
            " " + element->UnitString(*RequireContext());
    }
    return MessageText("trim_not_restored", {points[0], points[1]});
}

void TrimCurrOut::OnOwedDropped() {
    // The reset points, or points of the trim, may be on the converter without their restore;
    // the data set's points get their values of before the start.
    if (Request(TrimPointsRequest).IsRunning() || !m_bCancelled) {
        RestoreDataSetValues();
        if (m_bCancelled) SettleRestoredPoints(false);
        NoteLeftOnDevice(NotRestoredText());
        return;
    }
    NoteLeftOnDevice(MessageText("restart_not_confirmed"));
}

// --- The exchanges -------------------------------------------------------------------------------

void TrimCurrOut::ResumeTestCurrent() {
    // A write still under way goes on from its completion.
    if (Request(TestCurrentRequest).IsRunning()) return;
    const int16_t state = IDDMethod_MethodState();
    if (state == 1) WriteTestCurrent(kLowMilliamperes);
    if (state == 2) WriteTestCurrent(kHighMilliamperes);
}

void TrimCurrOut::WriteTestCurrent(double milliamperes) {
    const auto context = RequireContext();
    const auto element = datamodel::AsDataElement(Element(RecordValue(m_Output.TestCurrent)));
    // Fixed in amperes, the element's initial unit, and stored in the unit selected.
    const platform::Variant inUnit =
        InCurrentUnit(*context, *element, platform::Variant(milliamperes * kAmperesPerMilliampere));
    element->StoreValue(RequireContext().get(), platform::Variant(platform::CSng(inUnit)));
    // The test current is the method's to give: whatever the project held for it counts no more.
    element->TakeOwnValue(*context);
    if (!StartExchange(TestCurrentRequest, {{m_Output.TestCurrent, true}}, false, false)) {
        SetPointer(kDefaultPointer);
    }
}

void TrimCurrOut::SaveTestCurrent() {
    const auto element = datamodel::AsDataElement(Element(RecordValue(m_Output.TestCurrent)));
    m_SavedTestCurrent = {
        {element->TransientValue, element->nUnit}, {element->DeviceValue, element->nUnit}, true};
}

void TrimCurrOut::RestoreTestCurrent() {
    if (!m_SavedTestCurrent.Saved) return;
    m_SavedTestCurrent.Saved = false;
    const auto context = RequireContext();
    const auto element = datamodel::AsDataElement(Element(RecordValue(m_Output.TestCurrent)));
    const framework::HartUnits* units = datamodel::HartUnitsOf(*context);
    const SavedPoint& value = m_SavedTestCurrent.Value;
    const SavedPoint& device = m_SavedTestCurrent.Device;
    element->StoreValue(context.get(),
                        datamodel::ValueInElementUnit(units, *element, value.Value, value.Unit));
    element->DeviceValue =
        datamodel::ValueInElementUnit(units, *element, device.Value, device.Unit);
    context->Parameters()->DataChanged(element, "");
}

bool TrimCurrOut::WriteTrimPoints(bool restore) {
    std::vector<ExchangeItem> items;
    for (int i = 0; i < 2; ++i) {
        const char* point = i == 0 ? m_Output.TrimPoint1 : m_Output.TrimPoint2;
        ExchangeItem item{point, true};
        // The restore carries the converter's points of before the start, in the unit they
        // were read in: the rows may hold a value given meanwhile, or none the project holds
        // as valid.
        if (restore) {
            item.Carries.push_back(
                {RecordValue(point), ConverterPoint(i).Value, ConverterPoint(i).Unit});
        }
        items.push_back(std::move(item));
    }
    if (!StartExchange(TrimPointsRequest, items, true, true)) return false;
    if (const auto bar = ProgBar()) {
        bar->SetCmdNextEnabled(false);
        bar->SetCmdBackEnabled(false);
    }
    SetPointer(kHourglass);
    return true;
}

void TrimCurrOut::WriteWarmstart() {
    SetRetryCount(0);
    if (StartExchange(WarmstartRequest, {{kWarmstart, true}}, true, true)) return;
    SetRetryCount(3);
    // The reset points are on the converter: they go back.
    if (!m_bCancelled && IDDMethod_MethodState() == 0) {
        GiveUpStart();
        return;
    }
    GiveControlBack();
}

void TrimCurrOut::TrimPointsFailed() {
    if (m_bCancelled) {
        ShowNotRestored();
        GiveControlBack();
        return;
    }
    if (IDDMethod_MethodState() == 0) {
        if (ConverterRefusedTheReset()) {
            // The converter took nothing: only the data set's points go back.
            m_RestoreOwed = false;
            RestoreDataSetValues();
            ShowMessage("trim_not_started");
            GiveControlBack();
        } else {
            GiveUpStart();
        }
        return;
    }
    // Step 3 stays: the output drives 20 mA again, and 4 mA after Back.
    ShowMessage("calibration_failed");
    GiveControlBack();
    ResumeTestCurrent();
}

void TrimCurrOut::WarmstartFailed(bool answerLost) {
    if (m_bCancelled) {
        // The saved points are back on the converter; only its restart is in doubt.
        ShowMessage("restart_not_confirmed");
        NoteLeftOnDevice(MessageText("restart_not_confirmed"));
        GiveControlBack();
        return;
    }
    const int16_t state = IDDMethod_MethodState();
    if (state == 0) {
        GiveUpStart();
        return;
    }
    if (answerLost) {
        // The converter took the trim points and was told to restart: the trim stands.
        IDDMethod_ChangeState(3);
        ShowMessage("restart_not_confirmed");
        return;
    }
    ShowMessage("calibration_failed");
    GiveControlBack();
    ResumeTestCurrent();
}

// --- Completions ---------------------------------------------------------------------------------

void TrimCurrOut::OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) {
    const bool failed = ExchangeFailed(ExtraData);
    switch (index) {
        case TestCurrentRequest:
            if (!current) return;
            SetPointer(kDefaultPointer);
            // A refusal ends the writes (the step says so, Next writes again); a lost or
            // damaged answer does not.
            if (RepeatRefused()) return;
            if (IDDMethod_MethodState() == 0) IDDMethod_ChangeState(1);
            ResumeTestCurrent();
            return;
        case ReadPointsRequest:
            if (!current) return;
            if (failed) {
                // Nothing was reset: step 1 again, the data set as before.
                m_RestoreOwed = false;
                RestoreDataSetValues();
                ShowMessage("error_during_connection");
                GiveControlBack();
                return;
            }
            ResetTrimPoints();
            return;
        case TrimPointsRequest:
            if (!current) return;
            // The restore has been answered: the data set's points settle, their device values
            // what the converter answered.
            if (m_bCancelled) SettleRestoredPoints(true);
            if (failed) {
                TrimPointsFailed();
                return;
            }
            // A warm start still under way (one that Cancel made stale) ends first.
            AfterExchange(WarmstartRequest, [this] { WriteWarmstart(); });
            return;
        case WarmstartRequest: {
            SetRetryCount(3);
            if (!current) return;
            SetPointer(kDefaultPointer);
            if (failed) {
                WarmstartFailed(AnswerLost(ExtraData));
                return;
            }
            if (m_bCancelled) {
                IDDMethod_ChangeState(0);
                return;
            }
            const int16_t state = IDDMethod_MethodState();
            if (state == 0) {
                IDDMethod_ChangeState(1);
                if (IDDMethod_MethodState() == 1) WriteTestCurrent(kLowMilliamperes);
            } else if (state == 1) {
                IDDMethod_ChangeState(2);
                WriteTestCurrent(kHighMilliamperes);
            } else if (state == 2) {
                IDDMethod_ChangeState(3);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace ui::methods
