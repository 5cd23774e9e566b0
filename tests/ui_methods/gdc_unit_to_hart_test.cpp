// The HART unit assignment against the simulated converter on the manual clock: both sources
// to their end, a choice without a source, a failed and a partial read, a failed write, Cancel
// with late completions, a write on the line that keeps the page, the user level, and the
// temporary elements' life.

#include "ui/methods/hart_units/gdc_unit_to_hart.h"

#include <functional>

#include "datamodel/data_element.h"
#include "framework/gui_manager.h"
#include "framework/user_access.h"
#include "method_fixture.h"

namespace ui_methods_test {
namespace {

using ui::methods::GDC_Unit_to_HART;
using ui::methods::HartUnitRow;

constexpr size_t kRows = 17;

class GdcUnitToHartTest : public MethodTest {
  protected:
    void SetUp() override {
        ConnectedInstance();
        elementsBefore_ = Params().Count();
        method_ = OpenMethod<GDC_Unit_to_HART>("GDC_Unit_to_HART");
        ASSERT_NE(method_, nullptr);
        ASSERT_EQ(ui::methods::HartUnitRows().size(), kRows);
    }
    static const HartUnitRow& Row(size_t i) { return ui::methods::HartUnitRows()[i]; }
    static uint16_t Object(size_t i) { return static_cast<uint16_t>(Row(i).Number); }
    static std::string Value32(size_t i) {
        const std::string record = Row(i).Record;
        return record + record.substr(0, record.size() - 1);
    }
    void Mode(int mode) { SetValue("HART_Unit_Mode", platform::Variant(int16_t(mode))); }
    // Every HART unit of the converter's working set gets the code; the stored set a unit of
    // each row's list (StoredCode): a code its list lacks would be kept and marked, and not sent.
    void PresetDevice(int working) {
        for (size_t i = 0; i < kRows; ++i) {
            device->SetValue(device::ObjectKey{Object(i), 33}, 5, platform::Variant(working));
            device->SetValue(device::ObjectKey{Object(i), 37}, 5, platform::Variant(StoredCode(i)));
        }
    }
    //  speed vol mass temp dens  counters A-D (vol, mass)  conc. flows
    static int StoredCode(size_t i) {
        static constexpr int kStored[kRows] = {21, 17, 75, 32, 91, 43, 61, 43, 61,
                                               43, 61, 43, 61, 75, 17, 75, 17};
        return kStored[i];
    }
    int Requests(uint8_t sub, bool write) const {
        int n = 0;
        for (size_t i = 0; i < kRows; ++i) n += ObjectRequests(Object(i), sub, write);
        return n;
    }
    int DeviceCode(size_t i) const { return static_cast<int>(DeviceNumber(Object(i), 33)); }

    size_t elementsBefore_ = 0;
    std::shared_ptr<GDC_Unit_to_HART> method_;
};

TEST_F(GdcUnitToHartTest, DeviceUnitsAreCopiedAndWrittenRowByRow) {
    PresetDevice(0);
    SetValue("p42202_32_einheitxgeschwindigkeit/p42202_32_einheitxgeschwindigkeit",
             platform::Variant(uint8_t{20}));
    SetValue("p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss",
             platform::Variant(uint8_t{19}));
    SetValue("p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss",
             platform::Variant(uint8_t{73}));
    SetValue("p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur",
             platform::Variant(uint8_t{33}));
    SetValue("p42197_32_einheitxdichte/p42197_32_einheitxdichte", platform::Variant(uint8_t{92}));
    SetValue("p42198_32_einheitxvolumen/p42198_32_einheitxvolumen", platform::Variant(uint8_t{41}));
    SetValue("p42199_32_einheitxmasse/p42199_32_einheitxmasse", platform::Variant(uint8_t{60}));
    device->ClearRequests();
    EXPECT_EQ(Buttons(*method_), "-N-");

    Press(*method_, "cmdNext");
    EXPECT_EQ(Buttons(*method_), "--C");
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_FALSE(RunningFlag());  // no flag while the write runs
    ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 1; }));
    EXPECT_EQ(Requests(33, true), 17);
    EXPECT_EQ(Requests(37, false), 0);
    //                   speed vol mass temp dens  counters A-D (vol, mass)  conc. flows
    const int expected[] = {20, 19, 73, 33, 92, 41, 60, 41, 60, 41, 60, 41, 60, 73, 19, 73, 19};
    for (size_t i = 0; i < kRows; ++i) {
        SCOPED_TRACE(Row(i).Record);
        EXPECT_EQ(DeviceCode(i), expected[i]);
        EXPECT_EQ(platform::CLng(Value(Value32(i))), expected[i]);
    }
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_TRUE(RunningFlag());

    ASSERT_TRUE(NextUntilStep(*method_, 0));
    EXPECT_FALSE(RunningFlag());
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_TRUE(host->MsgBoxes().empty());
}

TEST_F(GdcUnitToHartTest, StoredUnitsAreReadThenWrittenAsRead) {
    PresetDevice(0);
    Mode(1);
    device->ClearRequests();
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    EXPECT_EQ(Requests(37, false), 17);
    EXPECT_EQ(Requests(33, true), 17);
    EXPECT_EQ(Requests(37, true) + Requests(33, false), 0);
    // One read exchange, then one write exchange.
    const auto& requests = device->Requests();
    size_t lastRead = 0, firstWrite = requests.size();
    for (size_t n = 0; n < requests.size(); ++n) {
        if (requests[n].Command != 128) continue;
        if ((requests[n].Data[3] & 1) == 0) lastRead = n;
        if ((requests[n].Data[3] & 1) != 0 && firstWrite == requests.size()) firstWrite = n;
    }
    EXPECT_LT(lastRead, firstWrite);
    for (size_t i = 0; i < kRows; ++i) {
        SCOPED_TRACE(Row(i).Record);
        EXPECT_EQ(DeviceCode(i), StoredCode(i));
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
    ASSERT_TRUE(NextUntilStep(*method_, 0));
}

TEST_F(GdcUnitToHartTest, NextOnlyWithASourceAndTheUserLevelOfTheUnits) {
    struct Case {
        const char* Name;
        int Mode;
        int32_t Level;
        const char* Message;  // nullptr: none
    };
    const Case cases[] = {
        {"no such source", 2, framework::kUserLevelMaintenance, nullptr},
        {"device units below level 2", 0, framework::kUserLevelOperator, "user_level_too_low"},
        {"stored units below level 2", 1, framework::kUserLevelOperator, "user_level_too_low"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t shown = host->MsgBoxes().size();
        Mode(c.Mode);
        Ctx().UserAccess()->SetUserLevel(c.Level);
        device->ClearRequests();
        Press(*method_, "cmdNext");
        loop.AdvanceTime(3000);
        EXPECT_TRUE(device->Requests().empty());
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method_), "-N-");
        if (c.Message) {
            EXPECT_EQ(Messages().size(), shown + 1);
            EXPECT_EQ(Messages().back(), Text(c.Message));
        } else {
            EXPECT_EQ(Messages().size(), shown);
        }
        Ctx().UserAccess()->SetUserLevel(framework::kUserLevelMaintenance);
    }
}

TEST_F(GdcUnitToHartTest, FailedOrPartialReadWritesNothing) {
    struct Case {
        const char* Name;
        device::Target Target;
        bool Silent;
    };
    const Case cases[] = {
        {"density not delivered", device::Target::Object(14180, 37), false},
        {"last row unanswered", device::Target::Object(4764, 37), true},
    };
    PresetDevice(0);
    Mode(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t shown = host->MsgBoxes().size();
        if (c.Silent) {
            device->SetSilent(c.Target, true);
        } else {
            device->SetResponseCode(c.Target, 2);
        }
        device->ClearRequests();
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() > shown; }));
        loop.AdvanceTime(5000);
        EXPECT_EQ(Messages().size(), shown + 1);
        EXPECT_EQ(Messages().back(), Text("error_during_communication"));
        EXPECT_EQ(Requests(33, true), 0);
        EXPECT_EQ(DeviceCode(0), 0);
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_EQ(method_->MousePointer(), 0);
        EXPECT_FALSE(RunningFlag());
        device->SetSilent(c.Target, false);
        device->ClearResponseCode(c.Target);
    }
}

TEST_F(GdcUnitToHartTest, FailedWriteStaysOnStepOne) {
    device->SetWriteProtected(true);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("error_during_communication")}));
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_FALSE(RunningFlag());
    device->SetWriteProtected(false);
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    ASSERT_TRUE(NextUntilStep(*method_, 0));
}

TEST_F(GdcUnitToHartTest, CompletionsAfterCancelChangeNothingAndCancelKeepsTheLock) {
    PresetDevice(0);
    // The pages are locked for another reason; Cancel does not unlock them.
    Ctx().GUIManager()->SetLockReason("another method", true);
    struct Case {
        const char* Name;
        int Mode;
        int Reads, Writes;  // what reaches the converter after Cancel
        // Right after Cancel: a write still on the line keeps Next off under the hourglass.
        const char* Buttons;
        int Pointer;
    };
    const Case cases[] = {{"read of the stored units", 1, 17, 0, "-N-", 0},
                          {"write of the device units", 0, 0, 17, "---", ui::methods::kHourglass}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Mode(c.Mode);
        device->ClearRequests();
        Press(*method_, "cmdNext");
        EXPECT_EQ(Buttons(*method_), "--C");
        Press(*method_, "cmdCancel");
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method_), c.Buttons);
        EXPECT_EQ(method_->MousePointer(), c.Pointer);
        loop.AdvanceTime(10000);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_EQ(method_->MousePointer(), 0);
        EXPECT_EQ(Requests(37, false), c.Reads);
        EXPECT_EQ(Requests(33, true), c.Writes);
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
        EXPECT_FALSE(RunningFlag());
        EXPECT_TRUE(Ctx().GUIManager()->LockState());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
    Ctx().GUIManager()->SetLockReason("another method", false);
}

// A write of the units half on the line when the page is asked to go (another node, a close),
// after Cancel, or when the program ends: the page stays until the converter has every unit.
TEST_F(GdcUnitToHartTest, AWriteOnTheLineKeepsThePageUntilItHasBeenAnswered) {
    pipe.SetDelayByWireTime(true);
    struct Case {
        const char* Name;
        std::function<bool()> Leave;  // the way out; true when the page may go at once
        const char* Box;              // the message it shows, "" none
    };
    const Case cases[] = {
        {"release", [&] { return method_->IDtmActiveXControl_PrepareToRelease(); },
         "err_cant_terminate_method_in_process"},
        {"Cancel, then release",
         [&] {
             Press(*method_, "cmdCancel");
             EXPECT_EQ(Buttons(*method_), "---");
             return method_->IDtmActiveXControl_PrepareToRelease();
         },
         "err_cant_terminate_method_in_process"},
        {"the program ends",
         [&] {
             EXPECT_EQ(method_->IPrivateEndWork_EndWork(), dtm::WorkEnd::None);
             return method_->IPrivateEndWork_WorkEnded();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PresetDevice(0);
        const size_t boxes = host->MsgBoxes().size();
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return DeviceCode(0) != 0; }));
        ASSERT_EQ(DeviceCode(kRows - 1), 0);  // half written

        EXPECT_FALSE(c.Leave());
        EXPECT_EQ(MessagesSince(boxes),
                  *c.Box ? std::vector<std::string>{Text(c.Box)} : std::vector<std::string>{});
        // The written set shows its closing step (not after Cancel).
        ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 1 || method_->Idle(); }));
        for (size_t i = 0; i < kRows; ++i) EXPECT_NE(DeviceCode(i), 0) << Row(i).Record;
        if (!*c.Box) {
            // The host that ends the program asks again: the closing step ends as Finish.
            EXPECT_EQ(method_->IPrivateEndWork_EndWork(), dtm::WorkEnd::Finished);
            EXPECT_TRUE(method_->IPrivateEndWork_WorkEnded());
        }
        if (method_->IDDMethod_MethodState() == 1) {
            ASSERT_TRUE(NextUntilStep(*method_, 0));
        }
    }
}

TEST_F(GdcUnitToHartTest, TemporaryElementsLiveWhileThePageIsOpen) {
    EXPECT_TRUE(Params().Exists("HART_Unit_Mode"));
    EXPECT_EQ(Params().Count(), elementsBefore_ + 1 + 102);
    for (size_t i = 0; i < kRows; ++i) {
        SCOPED_TRACE(Row(i).Record);
        const auto value = datamodel::AsDataElement(Params().Item(Value32(i)));
        EXPECT_TRUE(value->Temporary);
        EXPECT_TRUE(value->IsUnit());
        EXPECT_EQ(value->nBaseUnit, Row(i).BaseCode);
        EXPECT_EQ(value->RequiredUserLevel, Row(i).UserLevel);
        EXPECT_FALSE(value->ValueList().empty());
    }
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    EXPECT_FALSE(method_->IDtmActiveXControl_PrepareToRelease());
    ASSERT_TRUE(NextUntilStep(*method_, 0));
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
    EXPECT_FALSE(Params().Exists("HART_Unit_Mode"));
    EXPECT_EQ(Params().Count(), elementsBefore_);
}

}  // namespace
}  // namespace ui_methods_test
