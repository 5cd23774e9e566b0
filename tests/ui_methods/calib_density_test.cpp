// The density calibration against the simulated converter on the manual clock: each mode end to
// end, the choice of the device function, a failed write, a run that times out or fails,
// Cancel with exchanges still under way, and the running flag held only in edit and restore.

#include "ui/methods/calibration/calib_density.h"

#include <algorithm>
#include <functional>

#include "datamodel/data_element.h"
#include "framework/communication_manager.h"
#include "framework/gui_manager.h"
#include "method_fixture.h"
#include "ui/methods/calibration/calib_density_elements.h"
#include "widgets/common_controls.h"

namespace ui_methods_test {
namespace {

using ui::methods::Calib_Density;
namespace density = ui::methods::density;

// Rows of the form (ctlParameter index): the data set's point values 1 to 8, the working copy
// 9 to 16, step 5's first reference value and type 17 and 18, step 4's 22 and 23.
constexpr int kWorkingRow = 9;
constexpr int kStep4ValueRow = 22;
constexpr int kStep5ValueRow = 17;
constexpr int kStep5SecondValueRow = 20;

// Device objects (sub-number 33) of the point values, in the order of the point table.
constexpr uint16_t kPointObjects[] = {53206, 53208, 53209, 53210, 53211, 53216, 53217, 53218};

class CalibDensityTest : public MethodTest {
  protected:
    void SetUp() override {
        // Polls follow each other from completion to completion: the line's wire time is what
        // moves the manual clock on meanwhile.
        pipe.SetDelayByWireTime(true);
        ConnectedInstance();
        method_ = OpenMethod<Calib_Density>("Calib_Density");
        ASSERT_NE(method_, nullptr);
    }
    void Mode(int mode) { SetValue(density::kMode, platform::Variant(int16_t(mode))); }
    double Number(const std::string& path) { return platform::CDbl(Value(path)); }
    std::string ReadBack(size_t i) { return Record(density::kPoints[i].ReadBack); }
    std::string Working(size_t i) { return Record(density::kPoints[i].Working); }
    static std::string Record(const std::string& record) {
        return record + record.substr(0, record.size() - 1);
    }
    bool Valid(const std::string& path) {
        return datamodel::AsDataElement(Params().Item(path))->Validity();
    }
    bool PagesLocked() { return Ctx().GUIManager()->LockState(); }
    bool Warmstarted() const {
        const auto& codes = device->SystemCommands();
        return std::find(codes.begin(), codes.end(), 3) != codes.end();
    }
    int Starts(uint16_t function) const { return ObjectRequests(function, 13, false); }
    // Position of the first command-128 request of the object among the requests received,
    // -1 when there is none.
    int FirstRequest(uint16_t object, uint8_t sub, bool write) const {
        const auto& requests = device->Requests();
        for (size_t i = 0; i < requests.size(); ++i) {
            const auto& d = requests[i].Data;
            if (requests[i].Command == 128 && d.size() >= 5 && (d[0] << 8 | d[1]) == object &&
                d[2] == sub && ((d[3] & 1) != 0) == write) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool FunctionRecordsExist() {
        for (const char* name : {density::kTwoPointFunction, density::kSinglePointFunction,
                                 density::kSecondPointFunction, "DEN_CAL_DELAYED/"}) {
            if (Params().Exists(name)) return true;
        }
        return false;
    }
    bool FailedLabelShown() const { return method_->Find("lblcalibrationfailed")->Visible(); }

    std::shared_ptr<Calib_Density> method_;
};

TEST_F(CalibDensityTest, TablesHoldTheirRecordsAndMembersAndThePageLeavesTheModelAsItWas) {
    size_t members = 0;
    for (const auto& record : density::kTemporaryRecords) members += record.Values.size();
    EXPECT_EQ(density::kTemporaryRecords.size(), 22u);
    EXPECT_EQ(members, 24u);
    EXPECT_EQ(density::kDensityCalibrationFunction.Functions.size(), 3u);

    // Open: 22 records, 22 headers and 24 members, the headers as the converter addresses them;
    // the mode list starts at 4.
    for (const auto& record : density::kTemporaryRecords) {
        SCOPED_TRACE(record.Name);
        EXPECT_TRUE(Params().Exists(std::string(record.Name) + "header"));
        for (const auto& value : record.Values) {
            EXPECT_TRUE(Params().Exists(std::string(record.Name) + value.Member));
        }
    }
    const auto header = [&](const std::string& record) -> platform::Variant {
        return datamodel::AsDataElement(Params().Item(record + "header"))->InitialValue;
    };
    EXPECT_EQ(header("p53206_32_uc_density_pt1_type_t/").BytesRef().Items,
              (std::vector<uint8_t>{0xCF, 0xD6, 33, 0, 0}));
    EXPECT_EQ(header("p53206_37_uc_density_pt1_type/").BytesRef().Items,
              (std::vector<uint8_t>{0xCF, 0xD6, 37, 0, 0}));
    EXPECT_EQ(platform::CLng(Value(density::kMode)), 4);
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");

    // The function records of a run: three records and "DEN_CAL_DELAYED/" with eight members.
    device->SetFunctionNeverEnds(true);
    Mode(1);
    ASSERT_TRUE(NextUntilStep(*method_, 3));
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return method_->Function().TimerEnabled(); }));
    EXPECT_EQ(header(density::kSecondPointFunction).BytesRef().Items,
              (std::vector<uint8_t>{0x06, 0xCE, 13, 0, 0}));
    size_t delayedMembers = 0;
    for (const auto& item : Params()) {
        const std::string name = datamodel::AsDataElement(item)->Name;
        if (name.starts_with("DEN_CAL_DELAYED/") && name != "DEN_CAL_DELAYED/") ++delayedMembers;
    }
    EXPECT_EQ(delayedMembers, 8u);
    const auto status = datamodel::AsDataElement(Params().Item("DEN_CAL_DELAYED/GDC_STATUS"));
    EXPECT_EQ(status->ReadResponsePosition, 6);
    EXPECT_EQ(
        datamodel::AsDataElement(Params().Item(density::kDelayedResponse))->ReadResponsePosition,
        8);
    Press(*method_, "cmdCancel");
    EXPECT_FALSE(FunctionRecordsExist());

    // Released: every temporary element is gone.
    const size_t open = Params().Count();
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Params().Count(), open - 68);
    EXPECT_FALSE(Params().Exists("p53317_37_uc_density_calib_state/"));
}

TEST_F(CalibDensityTest, SelectionRuleNamesTheFunctionOfModeStateAndSelector) {
    using platform::Variant;
    struct Case {
        int Mode, State, Selector;
        const char* Function;
    };
    const Case cases[] = {
        {1, 7, 2, density::kSinglePointFunction},
        {2, 0, 2, density::kTwoPointFunction},
        {2, 1, 1, density::kTwoPointFunction},
        {2, 2, 2, density::kSecondPointFunction},
        {2, 1, 3, ""},
        {2, 5, 2, density::kTwoPointFunction},
        {3, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Mode) + " " + std::to_string(c.State) + " " +
                     std::to_string(c.Selector));
        EXPECT_EQ(Calib_Density::SelectFunction(Variant(int16_t(c.Mode)), Variant(int16_t(c.State)),
                                                Variant(int16_t(c.Selector))),
                  c.Function);
    }
}

// A calibration run for each path: the function started, the points the converter then holds
// read back into the data set, the warm start, step 7; the running flag is never held.
TEST_F(CalibDensityTest, CalibrationsRunTheSelectedFunctionToTheirEnd) {
    struct Case {
        const char* Name;
        int Mode;
        int DeviceState;
        int Selector;  // chosen on step 5 (0: step 4 shows)
        uint16_t Function;
        int StateAfter;
        uint16_t PointObject;  // the value that takes the entered density
    };
    const Case cases[] = {
        {"single point", 1, 2, 0, 1741, 1, 53208},
        {"two points, first run", 2, 0, 0, 1740, 1, 53208},
        {"two points, point 1 again", 2, 1, 1, 1740, 1, 53208},
        {"two points, second point", 2, 2, 2, 1742, 2, 53216},
        // A state outside the list counts no point: the first point, as with state 0.
        {"two points, state 3", 2, 3, 0, 1740, 1, 53208},
        {"two points, state 7", 2, 7, 0, 1740, 1, 53208},
    };
    float density = 1000.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        density += 1.0f;
        device->SetValue(device::ObjectKey{53317, 33}, 5, platform::Variant(c.DeviceState));
        device->SetValue(device::ObjectKey{53237, 33}, 5, platform::Variant(0));
        device->SetFunctionDurationMs(3000);
        device->ClearRequests();
        Mode(c.Mode);
        const int step = c.Selector == 0 ? 3 : 4;
        ASSERT_TRUE(NextUntilStep(*method_, step));
        EXPECT_EQ(method_->IDDMethod_MethodState(), step);
        EXPECT_EQ(Buttons(*method_), "-NC");
        // The point selector is 1 after the read, whatever the converter held.
        EXPECT_EQ(platform::CLng(Value(density::kPointSelector)), 1);
        if (c.Selector == 2) {
            SetValue(density::kPointSelector, platform::Variant(int16_t(2)));
            SetValue(density::kReference2Type, platform::Variant(int16_t(3)));
            Enter(*method_, kStep5SecondValueRow, std::to_string(density));
        } else {
            SetValue(density::kReference1Type, platform::Variant(int16_t(3)));
            Enter(*method_, c.Selector == 0 ? kStep4ValueRow : kStep5ValueRow,
                  std::to_string(density));
        }
        device->ClearRequests();
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return method_->Function().TimerEnabled(); }));
        EXPECT_EQ(method_->ShownStep(), 5);
        EXPECT_EQ(Buttons(*method_), "--C");
        EXPECT_TRUE(PagesLocked());
        EXPECT_FALSE(RunningFlag());
        ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 6; }));

        for (uint16_t function : {1740, 1741, 1742}) {
            EXPECT_EQ(Starts(function), function == c.Function ? 1 : 0) << function;
        }
        // The point selector went to the converter just before the function was read.
        EXPECT_EQ(device->Value(53237, 33).NumericValue(), c.Selector == 2 ? 2 : 1);
        EXPECT_EQ(ObjectRequests(53237, 33, true), 1);
        EXPECT_EQ(FirstRequest(53237, 33, true) + 1, FirstRequest(c.Function, 13, false));
        // Both reference densities written, the second first.
        EXPECT_EQ(ObjectRequests(53251, 33, true), 1);
        EXPECT_EQ(ObjectRequests(53224, 33, true), 1);
        EXPECT_NEAR(device->Value(c.PointObject, 33).NumericValue(), density, 1e-3);
        EXPECT_EQ(device->Value(53317, 33).NumericValue(), c.StateAfter);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_NEAR(Number(ReadBack(i)), device->Value(kPointObjects[i], 33).NumericValue(),
                        1e-3)
                << i;
        }
        EXPECT_TRUE(Warmstarted());
        EXPECT_EQ(Comm().RetryCount(), 3);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_FALSE(PagesLocked());
        EXPECT_FALSE(FunctionRecordsExist());
        EXPECT_FALSE(FailedLabelShown());
        const auto bar = method_->Get<widgets::ProgressBar>("ProgressBar1");
        EXPECT_FLOAT_EQ(bar->Max(), 3.0f);
        EXPECT_FLOAT_EQ(bar->Value(), bar->Max());
        ASSERT_TRUE(NextUntilStep(*method_, 0));
        EXPECT_FALSE(RunningFlag());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

TEST_F(CalibDensityTest, ModeZeroStaysOnStepOneWithNext) {
    device->ClearRequests();
    Mode(0);
    Press(*method_, "cmdNext");
    loop.AdvanceTime(2000);
    EXPECT_TRUE(device->Requests().empty());
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_TRUE(Valid(ReadBack(1)));
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// Edit (3), reset to factory (4) and restore (5) end with one write of the working copy with
// calibration state 0, which the data set takes over once the write has succeeded.
TEST_F(CalibDensityTest, EditResetAndRestoreWriteTheWorkingCopy) {
    struct Case {
        const char* Name;
        int Mode;
        int Step;          // shown before the write
        bool FlagHeld;     // edit and restore hold the running flag
        bool WorkingRows;  // step 2 shows the editable working copy
    };
    const Case cases[] = {{"edit", 3, 1, true, true},
                          {"reset to factory", 4, 2, false, false},
                          {"restore", 5, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The converter's points, its factory set and the data set's copy all differ.
        for (size_t i = 0; i < 8; ++i) {
            const bool type = i % 4 == 0;
            device->SetValue(device::ObjectKey{kPointObjects[i], 33}, 5,
                             platform::Variant(type ? 2.0 : 10.0 + static_cast<double>(i)));
            device->SetValue(device::ObjectKey{kPointObjects[i], 37}, 5,
                             platform::Variant(type ? 1.0 : 20.0 + static_cast<double>(i)));
            SetValue(ReadBack(i), type ? platform::Variant(int16_t(3))
                                       : platform::Variant(30.0f + static_cast<float>(i)));
        }
        device->SetValue(device::ObjectKey{53317, 33}, 5, platform::Variant(2));
        device->ClearRequests();
        Mode(c.Mode);
        if (c.Mode == 5) {
            Press(*method_, "cmdNext");  // no device exchange
            EXPECT_TRUE(device->Requests().empty());
        } else {
            ASSERT_TRUE(NextUntilStep(*method_, c.Step));
        }
        EXPECT_EQ(method_->ShownStep(), c.Step);
        EXPECT_EQ(Buttons(*method_), "-NC");
        EXPECT_EQ(RunningFlag(), c.FlagHeld);
        EXPECT_EQ(method_->Find("lbl_insert_calib_values")->Visible(), c.WorkingRows);
        EXPECT_EQ(Valid(Working(1)), c.WorkingRows);
        EXPECT_EQ(Valid(ReadBack(1)), !c.WorkingRows);
        const double expected1 = c.Mode == 3 ? 11.0 : c.Mode == 4 ? 21.0 : 31.0;
        EXPECT_NEAR(Number(Working(1)), expected1, 1e-4);
        double written1 = expected1;
        if (c.Mode == 3) {
            Enter(*method_, kWorkingRow + 1, "999.25");
            written1 = 999.25;
        }
        Press(*method_, "cmdNext");
        EXPECT_EQ(Buttons(*method_), "--C");
        EXPECT_EQ(method_->MousePointer(), ui::methods::kHourglass);
        ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 6; }));
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_NEAR(device->Value(53208, 33).NumericValue(), written1, 1e-4);
        EXPECT_EQ(device->Value(53317, 33).NumericValue(), 0);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_TRUE(platform::VariantsEqual(Value(ReadBack(i)), Value(Working(i)))) << i;
        }
        EXPECT_FALSE(Warmstarted());
        ASSERT_TRUE(NextUntilStep(*method_, 0));
        EXPECT_FALSE(RunningFlag());
        EXPECT_TRUE(Valid(ReadBack(1)));
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// A value typed on the edit step and not yet taken by its row is taken by Next: one in range is
// written; one the row refuses stops the step, named as a value to set, and nothing is sent.
TEST_F(CalibDensityTest, NextTakesAValueTypedButNotYetTaken) {
    struct Case {
        const char* Typed;
        bool Taken;
    };
    const Case cases[] = {{"1001", true}, {"9000", false}, {"abc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        device->SetValue(device::ObjectKey{53208, 33}, 5, platform::Variant(998.2f));
        Mode(3);
        ASSERT_TRUE(NextUntilStep(*method_, 1));
        const auto row = method_->Get<framework::ctlParameter>("ctlParameter", kWorkingRow + 1);
        ASSERT_TRUE(row->StartEdit());
        ASSERT_TRUE(row->Type(platform::Variant(c.Typed)));
        const size_t shown = host->MsgBoxes().size();
        device->ClearRequests();
        if (c.Taken) {
            ASSERT_TRUE(NextUntilStep(*method_, 6));
            EXPECT_NEAR(device->Value(53208, 33).NumericValue(), 1001.0, 1e-4);
            EXPECT_TRUE(MessagesSince(shown).empty());
            ASSERT_TRUE(NextUntilStep(*method_, 0));
            continue;
        }
        Press(*method_, "cmdNext");
        loop.AdvanceTime(1000);
        EXPECT_EQ(method_->ShownStep(), 1);
        EXPECT_EQ(Buttons(*method_), "-NC");
        EXPECT_EQ(FirstRequest(53208, 33, true), -1);
        const std::vector<std::string> said = MessagesSince(shown);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(
            said[0].find("set p53208_32_f_density_pt1_value_t/p53208_32_f_density_pt1_value_t"),
            std::string::npos)
            << said[0];
        Press(*method_, "cmdCancel");
        ASSERT_TRUE(
            RunUntil([&] { return method_->ShownStep() == 0 && !method_->ExchangeUnderWay(); }));
    }
}

TEST_F(CalibDensityTest, FailedWriteStaysOnStepTwoAndLeavesTheDataSetAlone) {
    SetValue(ReadBack(1), platform::Variant(500.0f));
    // The edit's working copy, shown on step 2, is what the write sends.
    Mode(3);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 1; }));
    SetValue(Working(1), platform::Variant(600.0f));
    device->SetWriteProtected(true);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    loop.AdvanceTime(2000);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("error_during_connection")}));
    EXPECT_EQ(method_->ShownStep(), 1);
    EXPECT_EQ(Buttons(*method_), "-NC");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_NEAR(Number(ReadBack(1)), 500.0, 1e-4);
    device->SetWriteProtected(false);
    ASSERT_TRUE(NextUntilStep(*method_, 6));
    EXPECT_NEAR(Number(ReadBack(1)), 600.0, 1e-4);
}

TEST_F(CalibDensityTest, RunningFlagOfAnotherMethodStopsOnlyEditAndRestore) {
    const auto other = OpenMethod("Calib_Curr_out_A", "nav.2$");
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(NextUntilStep(*other, 1));
    Mode(4);
    ASSERT_TRUE(NextUntilStep(*method_, 2));
    Press(*method_, "cmdCancel");
    EXPECT_TRUE(other->HoldsRunningFlag());
    for (int mode : {5, 3}) {
        SCOPED_TRACE(mode);
        const size_t shown = host->MsgBoxes().size();
        Mode(mode);
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() > shown; }));
        loop.AdvanceTime(3000);
        ASSERT_EQ(host->MsgBoxes().size(), shown + 1);
        EXPECT_EQ(Messages().back(), Text("unable_to_start_method"));
        EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_EQ(method_->MousePointer(), 0);
        EXPECT_TRUE(Valid(ReadBack(1)));
    }
    Press(*other, "cmdCancel");
}

TEST_F(CalibDensityTest, FunctionThatFailsOrTimesOutEndsTheRunOnStepSix) {
    // A response other than 0: the run goes on to step 7, which says the calibration failed.
    device->SetDensityCalibrationResult(5);
    const double before = device->Value(53208, 33).NumericValue();
    Mode(1);
    ASSERT_TRUE(NextUntilStep(*method_, 3));
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 6; }));
    EXPECT_TRUE(FailedLabelShown());
    EXPECT_EQ(method_->Get<widgets::TextBox>("Text1")->Text(), "5");
    EXPECT_EQ(device->Value(53208, 33).NumericValue(), before);
    EXPECT_TRUE(Warmstarted());
    ASSERT_TRUE(NextUntilStep(*method_, 0));
    EXPECT_FALSE(FailedLabelShown());

    // No end by the deadline plus five seconds.
    device->SetFunctionDurationMs(2000);
    device->SetFunctionNeverEnds(true);
    ASSERT_TRUE(NextUntilStep(*method_, 3));
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("calibration_failed")}));
    EXPECT_EQ(method_->ShownStep(), 5);
    EXPECT_EQ(Buttons(*method_), "--C");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_FALSE(PagesLocked());
    EXPECT_FALSE(method_->Function().TimerEnabled());
    EXPECT_FALSE(FunctionRecordsExist());
    Press(*method_, "cmdCancel");
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_FALSE(FailedLabelShown());

    // A later run that succeeds says nothing of the failure.
    Mode(5);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(NextUntilStep(*method_, 6));
    EXPECT_FALSE(FailedLabelShown());
    ASSERT_TRUE(NextUntilStep(*method_, 0));
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
}

// The read-back of the calibrated points or the warm start after it is refused: the run ends
// on step 6 with one message and Cancel, the pages unlocked and the retry count back at 3.
TEST_F(CalibDensityTest, RefusedReadBackOrWarmStartEndsTheRunOnStepSix) {
    struct Case {
        const char* Name;
        device::Target Refused;
        const char* Message;
        bool WarmStartSent;
    };
    const Case cases[] = {
        {"read-back", device::Target::Object(53206, 33), "error_during_connection", false},
        {"warm start", device::Target::Command(129), "calibration_failed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        device->SetFunctionDurationMs(1000);
        Mode(1);
        ASSERT_TRUE(NextUntilStep(*method_, 3));
        device->ClearRequests();
        device->SetResponseCode(c.Refused, 16);
        const size_t shown = host->MsgBoxes().size();
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() > shown; }));
        loop.AdvanceTime(5000);
        device->ClearResponseCode(c.Refused);
        ASSERT_EQ(host->MsgBoxes().size(), shown + 1);
        EXPECT_EQ(Messages().back(), Text(c.Message));
        EXPECT_EQ(ObjectRequests(53206, 33, false), 1);
        const auto& requests = device->Requests();
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                                [](const auto& r) { return r.Command == 129; }),
                  c.WarmStartSent ? 1 : 0);
        EXPECT_EQ(method_->IDDMethod_MethodState(), 5);
        EXPECT_EQ(method_->ShownStep(), 5);
        EXPECT_EQ(Buttons(*method_), "--C");
        EXPECT_EQ(method_->MousePointer(), 0);
        EXPECT_EQ(Comm().RetryCount(), 3);
        EXPECT_FALSE(PagesLocked());
        EXPECT_FALSE(FunctionRecordsExist());
        Press(*method_, "cmdCancel");
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method_), "-N-");
    }
}

// Cancel while the function runs, and while the points are read back: the late completions
// clean up and never show step 7 or warm-start the converter.
// The converter stores the new points when its function ends, also after a Cancel: from its
// acceptance on, the read-back copy claims no device values until it is read again.
TEST_F(CalibDensityTest, CancelWhileTheFunctionRunsLeavesThePointsUnknown) {
    ASSERT_TRUE(Upload("up"));
    const auto point = datamodel::AsDataElement(Params().Item(ReadBack(1)));
    ASSERT_FALSE(point->DeviceValue.IsEmpty());
    const double before = Number(ReadBack(1));
    device->SetValue(device::ObjectKey{53317, 33}, 5, platform::Variant(2));
    device->SetFunctionDurationMs(3000);
    Mode(1);
    ASSERT_TRUE(NextUntilStep(*method_, 3));
    SetValue(density::kReference1Type, platform::Variant(int16_t(3)));
    Enter(*method_, kStep4ValueRow, "1012.5");
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return method_->Function().TimerEnabled(); }));
    Press(*method_, "cmdCancel");
    loop.AdvanceTime(60000);
    EXPECT_NEAR(Number(ReadBack(1)), before, 1e-3);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(datamodel::AsDataElement(Params().Item(ReadBack(i)))->DeviceValue.IsEmpty())
            << i;
    }
    // The next read tells the points the converter stored when its function ended.
    ASSERT_TRUE(Upload("again"));
    EXPECT_NEAR(device->Value(53208, 33).NumericValue(), 1012.5, 1e-3);
    EXPECT_NEAR(platform::CDbl(point->DeviceValue), 1012.5, 1e-3);
}

TEST_F(CalibDensityTest, CompletionsAfterCancelOnlyCleanUp) {
    struct Case {
        const char* Name;
        device::Target Silenced;
        std::function<bool()> Waiting;
    };
    const Case cases[] = {
        {"while polling", device::Target::Command(131),
         [&] { return method_->Function().TimerEnabled(); }},
        {"while reading back", device::Target::Object(53206, 33),
         [&] { return ObjectRequests(53206, 33, false) >= 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        device->SetFunctionDurationMs(1000);
        device->ClearRequests();
        device->SetSilent(c.Silenced, true);
        Mode(1);
        ASSERT_TRUE(NextUntilStep(*method_, 3));
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil(c.Waiting));
        EXPECT_EQ(method_->IDDMethod_MethodState(), 5);
        EXPECT_TRUE(PagesLocked());
        const size_t before = host->MsgBoxes().size();
        Press(*method_, "cmdCancel");
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_FALSE(PagesLocked());
        EXPECT_FALSE(method_->Function().TimerEnabled());
        device->SetSilent(c.Silenced, false);
        loop.AdvanceTime(60000);
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
        EXPECT_FALSE(Warmstarted());
        EXPECT_FALSE(FunctionRecordsExist());
        EXPECT_FALSE(PagesLocked());
        EXPECT_EQ(Comm().RetryCount(), 3);
        // The Cancel names what the converter keeps, once; the completions show nothing.
        ASSERT_LE(host->MsgBoxes().size(), before + 1);
        for (size_t i = before; i < host->MsgBoxes().size(); ++i) {
            EXPECT_EQ(host->MsgBoxes()[i].prompt.rfind("The converter ", 0), 0u)
                << host->MsgBoxes()[i].prompt;
        }
    }
}

}  // namespace
}  // namespace ui_methods_test
