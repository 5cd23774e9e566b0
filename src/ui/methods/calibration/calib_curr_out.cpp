#include "ui/methods/calibration/calib_curr_out.h"

#include "datamodel/data_element.h"
#include "ui/methods/method_form_rows.h"

namespace ui::methods {

namespace {

using widgets::New;

// Back, Next, Cancel of states 0 (start), 1 (point 1), 2 (point 2) and 3 (done).
constexpr StateButtons kStates[] = {
    {false, true, false}, {false, true, true}, {true, true, true}, {false, true, false}};
// The last step (step 4: the output is calibrated): its Finish sends and decides nothing.
constexpr int16_t kFinish = 3;

constexpr int kFirstWhite = 0xFFFFFF;

// A current write still under way after a Cancel keeps the page (the write request object).
constexpr uint32_t kOwed = 1u << 1;
// The calibration-function loop (its read and its write) runs while steps 2 and 3 show.
constexpr uint32_t kRepeated = 1u << 2 | 1u << 3;
// The labels of steps 2 and 3 say what the loop drives.
constexpr const char* kDrivingLabels[] = {"lblcalibrate4mA", "lblcalibrate20mA"};
// Steps 2 and 3 (states 1 and 2) are the ones they drive.
constexpr uint32_t kDrivingStates = 1u << 1 | 1u << 2;

// clang-format off
#define DTM_CALIB_FORM(width, height, barWidth, helpTop, bgTop, bgHeight, tag1, tag2)          \
    {nullptr, "", -1, "", 0, 0, width, height, ""},                                           \
    DTM_METHOD_SHAPES(120, bgTop, 6735, bgHeight, 3825),                                      \
    DTM_METHOD_PANEL("picStep1", 240, 240, kFirstWhite),                                      \
    DTM_METHOD_LABEL("lblStartCalibration", "picStep1", 1815),                                \
    DTM_METHOD_PANEL("picStep2", 360, 360, kFirstWhite),                                      \
    DTM_METHOD_LABEL("lblcalibrate4mA", "picStep2", 1575),                                    \
    DTM_METHOD_ROW(0, "picStep2", 3885, tag1, "CURR_OUT_A_4mA", -55, 30, ""),                 \
    DTM_METHOD_PANEL("picStep3", 480, 480, kFirstWhite),                                      \
    DTM_METHOD_LABEL("lblcalibrate20mA", "picStep3", 1575),                                   \
    DTM_METHOD_ROW(1, "picStep3", 3885, tag2, "CURR_OUT_A_20mA", -55, 30, ""),                \
    DTM_METHOD_PANEL("picStep4", 600, 600, kFirstWhite),                                      \
    DTM_METHOD_LABEL("lblStopCalibration", "picStep4", 1815),                                 \
    DTM_METHOD_PROG_BAR(barWidth, 3),                                                         \
    DTM_METHOD_HELP(2160, helpTop),                                                           \
    DTM_METHOD_SITE
// clang-format on

const widgets::FormRow kFormA[] = {
    DTM_CALIB_FORM(6975, 5550, 6375, 4920, 360, 4575,
                   "p23557_28_calibration_point_1_current/p23557_28_calibration_point_1_current",
                   "p23558_28_calibration_point_2_current/p23558_28_calibration_point_2_current")};
const widgets::FormRow kFormB[] = {
    DTM_CALIB_FORM(6975, 5565, 6255, 5040, 480, 4575,
                   "p23813_28_calibration_point_1_current/p23813_28_calibration_point_1_current",
                   "p23814_28_calibration_point_2_current/p23814_28_calibration_point_2_current")};
const widgets::FormRow kFormC[] = {
    DTM_CALIB_FORM(6960, 5595, 6135, 5040, 120, 4935,
                   "p24069_28_calibration_point_1_current/p24069_28_calibration_point_1_current",
                   "p24070_28_calibration_point_2_current/p24070_28_calibration_point_2_current")};

// The five temporary records of an output: the two point currents (Single, in A, following
// "Current_Unit", shown on steps 2 and 3), the two binary calibration values and the
// calibration function (unsigned 16-bit).
// clang-format off
#define DTM_CALIB_VALUES(current1, current2, binary1, binary2, function)                      \
    constexpr TemporaryValue current1[] = {                                                   \
        {#current1, 8, 0.004, 5, 1, 180, "Current_Unit", true}};                              \
    constexpr TemporaryValue current2[] = {                                                   \
        {#current2, 8, 0.02, 5, 1, 180, "Current_Unit", true}};                               \
    constexpr TemporaryValue binary1[] = {{#binary1, 3, 0, 5, 0, 0, nullptr, false}};         \
    constexpr TemporaryValue binary2[] = {{#binary2, 3, 0, 5, 0, 0, nullptr, false}};         \
    constexpr TemporaryValue function[] = {{#function, 3, 0, 5, 0, 0, nullptr, false}};
// clang-format on

DTM_CALIB_VALUES(p23557_28_calibration_point_1_current, p23558_28_calibration_point_2_current,
                 p23559_28_calibration_point_1_binary, p23560_28_calibration_point_2_binary,
                 p23561_4_cal_function)
DTM_CALIB_VALUES(p23813_28_calibration_point_1_current, p23814_28_calibration_point_2_current,
                 p23815_28_calibration_point_1_binary, p23816_28_calibration_point_2_binary,
                 p23817_4_cal_function)
DTM_CALIB_VALUES(p24069_28_calibration_point_1_current, p24070_28_calibration_point_2_current,
                 p24071_28_calibration_point_1_binary, p24072_28_calibration_point_2_binary,
                 p24073_4_cal_function)

// In the order of creation: point-1 current, point-1 binary, function, point-2 current,
// point-2 binary.
const TemporaryRecord kRecordsA[] = {
    {"p23557_28_calibration_point_1_current/", 23557, 29, false,
     p23557_28_calibration_point_1_current},
    {"p23559_28_calibration_point_1_binary/", 23559, 29, false,
     p23559_28_calibration_point_1_binary},
    {"p23561_4_cal_function/", 23561, 5, false, p23561_4_cal_function},
    {"p23558_28_calibration_point_2_current/", 23558, 29, false,
     p23558_28_calibration_point_2_current},
    {"p23560_28_calibration_point_2_binary/", 23560, 29, false,
     p23560_28_calibration_point_2_binary},
};
const TemporaryRecord kRecordsB[] = {
    {"p23813_28_calibration_point_1_current/", 23813, 29, false,
     p23813_28_calibration_point_1_current},
    {"p23815_28_calibration_point_1_binary/", 23815, 29, false,
     p23815_28_calibration_point_1_binary},
    {"p23817_4_cal_function/", 23817, 5, false, p23817_4_cal_function},
    {"p23814_28_calibration_point_2_current/", 23814, 29, false,
     p23814_28_calibration_point_2_current},
    {"p23816_28_calibration_point_2_binary/", 23816, 29, false,
     p23816_28_calibration_point_2_binary},
};
const TemporaryRecord kRecordsC[] = {
    {"p24069_28_calibration_point_1_current/", 24069, 29, false,
     p24069_28_calibration_point_1_current},
    {"p24071_28_calibration_point_1_binary/", 24071, 29, false,
     p24071_28_calibration_point_1_binary},
    {"p24073_4_cal_function/", 24073, 5, false, p24073_4_cal_function},
    {"p24070_28_calibration_point_2_current/", 24070, 29, false,
     p24070_28_calibration_point_2_current},
    {"p24072_28_calibration_point_2_binary/", 24072, 29, false,
     p24072_28_calibration_point_2_binary},
};

const CalibOutput kOutputA{"p23557_28_calibration_point_1_current/",
                           "p23558_28_calibration_point_2_current/",
                           "p23559_28_calibration_point_1_binary/",
                           "p23560_28_calibration_point_2_binary/",
                           "p23561_4_cal_function/",
                           kRecordsA};
const CalibOutput kOutputB{"p23813_28_calibration_point_1_current/",
                           "p23814_28_calibration_point_2_current/",
                           "p23815_28_calibration_point_1_binary/",
                           "p23816_28_calibration_point_2_binary/",
                           "p23817_4_cal_function/",
                           kRecordsB};
const CalibOutput kOutputC{"p24069_28_calibration_point_1_current/",
                           "p24070_28_calibration_point_2_current/",
                           "p24071_28_calibration_point_1_binary/",
                           "p24072_28_calibration_point_2_binary/",
                           "p24073_4_cal_function/",
                           kRecordsC};

}  // namespace

CalibCurrOut::CalibCurrOut(const MethodDesign& design, const CalibOutput& output)
    : PrintedMethod(design), m_Output(output) {}

Calib_Curr_out_A::Calib_Curr_out_A()
    : CalibCurrOut(MethodDesign{"Calib_Curr_out_A", kFormA, 4, kStates, 4, true, kOwed, kRepeated,
                                kFinish, kDrivingLabels, kDrivingStates},
                   kOutputA) {}
Calib_Curr_out_B::Calib_Curr_out_B()
    : CalibCurrOut(MethodDesign{"Calib_Curr_out_B", kFormB, 4, kStates, 4, true, kOwed, kRepeated,
                                kFinish, kDrivingLabels, kDrivingStates},
                   kOutputB) {}
Calib_Curr_out_C::Calib_Curr_out_C()
    : CalibCurrOut(MethodDesign{"Calib_Curr_out_C", kFormC, 4, kStates, 4, true, kOwed, kRepeated,
                                kFinish, kDrivingLabels, kDrivingStates},
                   kOutputC) {}

void CalibCurrOut::AddTemporaryParameters() {
    AddTemporaryRecords(*RequireContext(), m_Output.Records);
}

void CalibCurrOut::RemoveTemporaryParameters() {
    if (const auto context = GetDTMContext()) RemoveTemporaryRecords(*context, m_Output.Records);
}

// --- Step buttons ------------------------------------------------------------------------------

void CalibCurrOut::OnStepButton(int16_t Index) {
    const int16_t state = IDDMethod_MethodState();
    switch (Index) {
        case sbBack:
            StepBack();
            break;
        case sbNext:
            if (state == 0) {
                NewRun();
                m_bStopCalLoop = false;
                m_bPoint2Read = false;
                // A point-2 read that a Cancel left on the line ends first (its answer lands in
                // its element, and the request object takes one exchange at a time).
                if (Request(ReadCurrent).IsRunning()) {
                    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
                    SetPointer(kHourglass);
                }
                AfterExchange(ReadCurrent, [this] { ReadCalibrationCurrent(); });
            } else if (state == 2 && !m_bPoint2Read) {
                // Point 2 is written only from what a read has filled: while its read is under
                // way Next does nothing (it is off), after a failed read it reads again.
                RestartRepeatedRequests();
            } else if (state == 1 || state == 2) {
                m_bStopCalLoop = true;
                WriteCalibrationCurrent();
            } else if (state == 3) {
                IDDMethod_ChangeState(0);
            }
            break;
        case sbCancel:
            // Exchanges under way complete as stale ones: they change nothing.
            NewRun();
            IDDMethod_ChangeState(0);
            m_bStopCalLoop = true;
            SetPointer(kDefaultPointer);
            WaitForOwedExchanges();
            break;
        default:
            break;
    }
}

// --- The four exchanges ------------------------------------------------------------------------

void CalibCurrOut::ReadCalibrationCurrent() {
    const int16_t state = IDDMethod_MethodState();
    const char* record = state == 0 ? m_Output.Point1Current : m_Output.Point2Current;
    if (state != 0) m_bPoint2Read = false;
    m_bReadingPoint2 = state != 0;
    if (StartExchange(ReadCurrent, {{record, false}}, true, true)) {
        if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
        SetPointer(kHourglass);
    } else {
        GiveStateButtonsBack();
    }
}

void CalibCurrOut::WriteCalibrationCurrent() {
    const int16_t state = IDDMethod_MethodState();
    const char* record = state == 1 ? m_Output.Point1Current : m_Output.Point2Current;
    SetRetryCount(0);
    if (StartExchange(WriteCurrent, {{record, true}}, true, true)) {
        if (const auto bar = ProgBar()) {
            bar->SetCmdNextEnabled(false);
            bar->SetCmdBackEnabled(false);
        }
        SetPointer(kHourglass);
    } else {
        SetRetryCount(3);
        m_bStopCalLoop = false;
    }
}

void CalibCurrOut::StartCalLoop() {
    m_LoopRun = Run();
    if (m_bLoopRunning) {
        // A pass is under way: the loop goes on with the point of the new state.
        m_bStopCalLoop = false;
        return;
    }
    ReadCalibrationBinary();
}

void CalibCurrOut::RestartRepeatedRequests() {
    const int16_t state = IDDMethod_MethodState();
    if (state != 1 && state != 2) return;
    // Point 2 is driven only once a read has filled it: after a failed read it is read again,
    // and the loop starts from that read's completion.
    if (state == 2 && !m_bPoint2Read) {
        if (!Request(ReadCurrent).IsRunning()) ReadCalibrationCurrent();
        return;
    }
    m_bStopCalLoop = false;
    StartCalLoop();
}

void CalibCurrOut::ReadCalibrationBinary() {
    const int16_t state = IDDMethod_MethodState();
    const char* record = state == 2 ? m_Output.Point2Binary : m_Output.Point1Binary;
    m_bLoopRunning = StartExchange(ReadBinary, {{record, false}}, true, false);
}

void CalibCurrOut::WriteCalFunctionRecord() {
    m_bLoopRunning = StartExchange(WriteCalFunction, {{m_Output.CalFunction, true}}, true, false);
}

// --- Completions ---------------------------------------------------------------------------------

void CalibCurrOut::OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) {
    const bool failed = ExchangeFailed(ExtraData);
    switch (index) {
        case ReadCurrent: {
            if (!current) return;
            SetPointer(kDefaultPointer);
            if (failed) {
                ShowMessage("error_during_connection");
                GiveStateButtonsBack();
                return;
            }
            if (m_bReadingPoint2) m_bPoint2Read = true;
            if (IDDMethod_MethodState() == 0) IDDMethod_ChangeState(1);
            if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
            const int16_t state = IDDMethod_MethodState();
            if (state == 1 || state == 2) StartCalLoop();
            return;
        }
        case WriteCurrent: {
            SetRetryCount(3);
            if (!current) return;
            if (failed) {
                ShowMessage("calibration_failed");
                m_bStopCalLoop = false;
                if (!m_bLoopRunning) StartCalLoop();
                GiveStateButtonsBack();
                return;
            }
            const int16_t state = IDDMethod_MethodState();
            if (state == 1) {
                ReadCalibrationCurrent();
            } else {
                SetPointer(kDefaultPointer);
            }
            IDDMethod_ChangeState(static_cast<int16_t>(state + 1));
            // Step 3 shows at once, but Next writes point 2 only once the read has filled it.
            if (Request(ReadCurrent).IsRunning()) {
                if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
            }
            return;
        }
        case ReadBinary: {
            m_bLoopRunning = false;
            if (m_LoopRun != Run()) return;
            // The loop runs beside the steps' own exchanges: while Next waits for a current's
            // write or read, the hourglass stays theirs.
            if (!Request(ReadCurrent).IsRunning() && !Request(WriteCurrent).IsRunning()) {
                SetPointer(kDefaultPointer);
            }
            const int16_t state = IDDMethod_MethodState();
            // A refusal ends the loop (the step says so, Next starts it again).
            if (RepeatRefused()) return;
            if (state != 1 && state != 2) {
                m_bStopCalLoop = false;
                return;
            }
            if (failed) {
                // A lost answer brought no value to write: the loop reads again.
                if (m_bStopCalLoop) {
                    m_bStopCalLoop = false;
                } else {
                    ReadCalibrationBinary();
                }
                return;
            }
            const auto source = datamodel::AsDataElement(
                Element(RecordValue(state == 1 ? m_Output.Point1Binary : m_Output.Point2Binary)));
            const auto target =
                datamodel::AsDataElement(Element(RecordValue(m_Output.CalFunction)));
            target->StoreValue(RequireContext().get(), source->TransientValue);
            // What the loop writes is the method's, whatever the project held for it.
            target->TakeOwnValue(*RequireContext());
            if (m_bStopCalLoop) {
                m_bStopCalLoop = false;
                return;
            }
            WriteCalFunctionRecord();
            return;
        }
        case WriteCalFunction: {
            m_bLoopRunning = false;
            if (m_LoopRun != Run()) return;
            // A refusal ends the loop; a lost answer does not.
            if (RepeatRefused()) return;
            const int16_t state = IDDMethod_MethodState();
            if (state == 1 || state == 2) ReadCalibrationBinary();
            return;
        }
        default:
            return;
    }
}

}  // namespace ui::methods
