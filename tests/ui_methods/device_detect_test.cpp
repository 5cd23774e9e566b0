// The device identification wizard against the simulated converter on the manual clock: the
// three options to the end, the question routes (also those that cannot give ten characters),
// the device read with its progress bar, a failed read, Cancel in every state and during the
// read, the running flag, the data-set lock, and an open navigation container whose tree
// follows the identified hardware.

#include "ui/methods/identification/device_detect.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <span>

#include "datamodel/data_element.h"
#include "dtm/nav_helpers.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "method_fixture.h"
#include "platform/xml.h"
#include "ui/frame/ctl_navig_container.h"
#include "widgets/common_controls.h"
#include "widgets/standard_controls.h"

namespace ui_methods_test {
namespace {

using ui::methods::device_detect;

constexpr const char* kOrderCode = "TC_C_Number_Detected/C_NUMBER_DETECTED";
constexpr const char* kInitialCode = "QH52011100";

// The hardware elements the mapping sets, with the converter's records they mirror.
struct HardwareElement {
    const char* Path;
    uint16_t Object;
};
constexpr HardwareElement kHardware[] = {
    {"p39100_32_hardware_platform/p39100_32_hardware_platform", 39100},
    {"p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 42070},
    {"p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b", 42060},
    {"p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c", 42080},
    {"p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d", 42050},
    {"p42096_32_hardware_a/p42096_32_hardware_a", 42096},
    {"p42097_32_hardware_b/p42097_32_hardware_b", 42097},
    {"p42098_32_hardware_c/p42098_32_hardware_c", 42098},
    {"p42099_32_hardware_d/p42099_32_hardware_d", 42099},
    {"p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl", 43330},
    {"p43331_32_zaehler_2_auswahl/p43331_32_zaehler_2_auswahl", 43331},
};

class DeviceDetectTest : public MethodTest {
  protected:
    void SetUp() override {
        ConnectedInstance();
        method_ = OpenMethod<device_detect>("device_detect");
        ASSERT_NE(method_, nullptr);
    }

    std::string Code() { return platform::CStr(Value(kOrderCode)); }
    int16_t State() const { return method_->IDDMethod_MethodState(); }
    // The data set's hardware codes, in kHardware order.
    std::vector<int32_t> Hardware() {
        std::vector<int32_t> codes;
        for (const HardwareElement& h : kHardware) codes.push_back(platform::CLng(Value(h.Path)));
        return codes;
    }
    void Option(int n) { ASSERT_TRUE(method_->Item("lblOption" + std::to_string(n))->Click()); }
    // From state 0 to the options, choose one.
    void StartWith(int option) {
        Press(*method_, "cmdNext");
        ASSERT_EQ(State(), 1);
        Option(option);
    }
    // Option 2 with a typed code, up to the result step.
    void Typed(const std::string& code) {
        StartWith(2);
        method_->Item("txtEnteredCNumber")->SetText(code);
        Press(*method_, "cmdNext");
    }
    void Answer(int question, int answer) {
        SetValue("device_detect_cb_Question" + std::to_string(question),
                 platform::Variant(static_cast<int16_t>(answer)));
    }
    // The question rows that show.
    std::vector<std::string> ShownQuestions() {
        std::vector<std::string> tags;
        for (int i = 0; i < 8; ++i) {
            const auto row = method_->Get<framework::ctlParameter>("ctlParameter", i);
            if (row->Visible()) tags.push_back(row->ParameterTag());
        }
        return tags;
    }
    std::shared_ptr<widgets::ProgressBar> Progress() {
        return method_->Get<widgets::ProgressBar>("ProgBar");
    }
    std::string KeysText(const std::string& key) {
        return platform::CStr(Ctx().Dictionary()->Lookup("keys", key, "text"));
    }
    int Reads(uint16_t object, uint8_t sub = 33) const {
        return ObjectRequests(object, sub, false);
    }

    // Message boxes from the last Mark on.
    void Mark() { mark_ = host->MsgBoxes().size(); }
    std::vector<std::string> NewMessages() const {
        std::vector<std::string> texts = Messages();
        texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(mark_));
        return texts;
    }

    std::shared_ptr<device_detect> method_;
    size_t mark_ = 0;
};

TEST_F(DeviceDetectTest, StartsWithTheIntroductionClaimsTheFlagAndRefusesToCloseWhileRunning) {
    EXPECT_EQ(method_->ShownStep(), -1);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_TRUE(method_->Get<widgets::OptionButton>("lblOption1")->Value());
    EXPECT_FALSE(method_->Item("txtEnteredCNumber")->Visible());
    EXPECT_EQ(method_->Item("lblIntro")->Caption(), KeysText("device_detect_lblIntro"));
    EXPECT_EQ(method_->ProgBar()->MaxValue(), 9);

    // Another method holds the flag: Next says so and nothing else changes.
    SetValue("IsMethodRunning", platform::Variant(true));
    Press(*method_, "cmdNext");
    EXPECT_EQ(NewMessages(), std::vector<std::string>{Text("unable_to_start_method")});
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(method_->ShownStep(), -1);
    EXPECT_EQ(Buttons(*method_), "-N-");
    SetValue("IsMethodRunning", platform::Variant(false));

    Press(*method_, "cmdNext");
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method_), "-NC");
    EXPECT_TRUE(RunningFlag());
    Option(2);
    EXPECT_TRUE(method_->Item("txtEnteredCNumber")->Visible());
    EXPECT_TRUE(method_->Item("lblWarning")->Visible());
    EXPECT_EQ(method_->Item("lblWarning")->ForeColor(), 0xFFu);

    EXPECT_FALSE(method_->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(NewMessages().back(), Text("err_cant_terminate_method_in_process"));
    Press(*method_, "cmdCancel");
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(RunningFlag());
    EXPECT_EQ(Code(), kInitialCode);
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(DeviceDetectTest, TypedCodeIsTakenWithTenCharactersInUpperCaseAndKeptByFinish) {
    struct Case {
        const char* Typed;
        const char* Refusal;  // the message key; nullptr: taken
    };
    constexpr const char* kLength = "cnumber_must_have_10_char";
    constexpr const char* kCharacters = "cnumber_allowed_characters";
    // "\xC3\xA4" is one character of two bytes: nine characters in ten bytes are too few.
    const Case cases[] = {{"QH5201", kLength},
                          {"qh52011d1", kLength},
                          {"qh52\xC3\xA4"
                           "11d1",
                           kLength},
                          {"qh5001~400", kCharacters},
                          {"QH52 11D10", kCharacters},
                          {"qh52\xC3\xA4"
                           "11d10",
                           kCharacters},
                          {"qh52011d10", nullptr}};
    const std::vector<int32_t> hardware = Hardware();
    ASSERT_NE(KeysText(kCharacters), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Mark();
        Typed(c.Typed);
        if (c.Refusal) {
            EXPECT_EQ(NewMessages(), std::vector<std::string>{KeysText(c.Refusal)});
            EXPECT_EQ(State(), 1);
            EXPECT_EQ(Code(), kInitialCode);
            EXPECT_EQ(Hardware(), hardware);
            Press(*method_, "cmdCancel");
            continue;
        }
        EXPECT_TRUE(NewMessages().empty());
        EXPECT_EQ(method_->Item("txtEnteredCNumber")->Text(), "QH52011D10");
        EXPECT_EQ(State(), 8);
        EXPECT_EQ(method_->ShownStep(), 1);
        EXPECT_EQ(method_->ProgBar()->Value(), 8);
        EXPECT_EQ(Code(), "QH52011D10");
        // The rules split the code for the result step; the mapping set the hardware
        // (I/O variant D with current output A: platform 13, B as status output, C and D
        // empty, counter selections 3).
        EXPECT_EQ(platform::CLng(Value("cbCNumberDetectPos8")), 13);
        EXPECT_EQ(Hardware(), (std::vector<int32_t>{13, 1, 7, 5, 5, 1, 3, 7, 7, 3, 3}));

        Press(*method_, "cmdNext");
        EXPECT_EQ(State(), 9);
        EXPECT_EQ(method_->ShownStep(), 3);
        EXPECT_EQ(method_->Item("txtOldCNumber")->Text(), kInitialCode);
        EXPECT_EQ(method_->Item("txtNewCNumber")->Text(), "QH52011D10");
        EXPECT_TRUE(method_->Item("lblWarningCheckHardware")->Visible());
        EXPECT_EQ(method_->ProgBar()->Button("cmdNext")->Caption(),
                  KeysText("ctlVmProgBar_cmdFinish"));
        Press(*method_, "cmdNext");
        EXPECT_EQ(State(), 0);
        EXPECT_FALSE(RunningFlag());
        EXPECT_EQ(Code(), "QH52011D10");
    }
    // Nothing of this reached the converter.
    EXPECT_EQ(Reads(32521, 29), 0);
}

TEST_F(DeviceDetectTest, QuestionRoutesBuildTheCodeOrEndWithoutChangingIt) {
    struct Case {
        const char* Name;
        std::map<int, int> Answers;  // question -> answer
        std::vector<int16_t> States;
        const char* Code;  // null: the route ends in state 0
        bool Message;      // "cnumber_must_have_10_char"
    };
    const Case cases[] = {
        {"basic I/O", {{7, 1}, {8, 1}, {1, 0}}, {2, 3, 4, 8}, "QH52011100", false},
        {"variant D with modules",
         {{7, 16}, {8, 3}, {1, 1}, {3, 1}, {4, 2}},
         {2, 3, 4, 6, 7, 8},
         "QH520G3DCK",
         false},
        {"modular I/O",
         {{7, 8}, {8, 2}, {1, 4}, {2, 2}, {3, 0}, {4, 3}},
         {2, 3, 4, 5, 6, 7, 8},
         "QH520824A8",
         false},
        {"variant F asks both terminals",
         {{1, 3}, {3, 1}, {4, 0}},
         {2, 3, 4, 6, 7, 8},
         "QH52011FCA",
         false},
        {"no module answer for terminal A", {{1, 1}, {3, 9}}, {2, 3, 4, 6, 0}, nullptr, true},
        {"an answer question 1 does not know", {{1, 9}}, {2, 3, 4, 0}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Mark();
        SetValue(kOrderCode, platform::Variant(std::string(kInitialCode)));
        for (int q = 1; q <= 8; ++q) Answer(q, q >= 7 ? 1 : 0);
        for (const auto& [question, answer] : c.Answers) Answer(question, answer);
        StartWith(3);
        std::vector<int16_t> states;
        for (int guard = 0; guard < 10; ++guard) {
            Press(*method_, "cmdNext");
            states.push_back(State());
            if (State() == 0 || State() == 8) break;
            EXPECT_EQ(method_->ShownStep(), 2);
            EXPECT_EQ(method_->ProgBar()->Value(), State());
            EXPECT_EQ(ShownQuestions().size(), 1u);
        }
        EXPECT_EQ(states, c.States);
        EXPECT_EQ(NewMessages().size(), c.Message ? 1u : 0u);
        if (c.Message && !NewMessages().empty()) {
            EXPECT_EQ(NewMessages()[0], KeysText("cnumber_must_have_10_char"));
        }
        if (c.Code) {
            EXPECT_EQ(method_->ShownStep(), 1);
            EXPECT_EQ(Code(), c.Code);
            Press(*method_, "cmdNext");
            Press(*method_, "cmdNext");
            EXPECT_EQ(Code(), c.Code);
        } else {
            EXPECT_EQ(Code(), kInitialCode);
            EXPECT_EQ(Buttons(*method_), "-N-");
        }
        EXPECT_EQ(State(), 0);
        EXPECT_FALSE(RunningFlag());
    }
}

TEST_F(DeviceDetectTest, ReadFromTheConverterShowsProgressAndStoresCodeAndHardware) {
    device->SetOrderCode("QH52011D10");
    ASSERT_TRUE(device->FitIoHardwareToOrderCode());
    // Busy answers add answers beyond the eleven of the records; the line's wire time lets
    // each answer arrive on its own.
    device->SetBusyCount(device::Target::Object(42096), 4);
    pipe.SetDelayByWireTime(true);
    StartWith(1);
    device->ClearRequests();
    Press(*method_, "cmdNext");
    EXPECT_EQ(State(), 8);
    EXPECT_EQ(method_->ShownStep(), 1);
    EXPECT_EQ(Buttons(*method_), "---");
    EXPECT_TRUE(Progress()->Visible());
    EXPECT_TRUE(method_->Item("lblDetectionProgress")->Visible());
    EXPECT_FLOAT_EQ(Progress()->Value(), 0);
    // Pages unlocked meanwhile give no button back while the read runs.
    Ctx().GUIManager()->SetLockState(false);
    EXPECT_EQ(Buttons(*method_), "---");

    float highest = 0;
    ASSERT_TRUE(RunUntil([&] {
        highest = std::max(highest, Progress()->Value());
        return Buttons(*method_) == "-NC";
    }));
    // 10 per record read; the last report comes with the completion, which hides the bar.
    EXPECT_GE(highest, 100.0f);
    EXPECT_LE(highest, Progress()->Max());
    EXPECT_FALSE(Progress()->Visible());
    EXPECT_FALSE(method_->Item("lblDetectionProgress")->Visible());
    EXPECT_TRUE(NewMessages().empty());

    // Each record once; counter 2's selection is not read.
    EXPECT_EQ(Reads(32521, 29), 1);
    for (const HardwareElement& h : kHardware) {
        SCOPED_TRACE(h.Path);
        if (h.Object == 43331) {
            EXPECT_EQ(Reads(h.Object), 0);
            continue;
        }
        EXPECT_EQ(Reads(h.Object), h.Object == 42096 ? 5 : 1);
        EXPECT_EQ(platform::CLng(Value(h.Path)), device->Value(h.Object, 33).NumericValue());
    }
    EXPECT_EQ(Code(), "QH52011D10");
    EXPECT_EQ(platform::CLng(Value("cbCNumberDetectPos8")), 13);

    Press(*method_, "cmdNext");
    EXPECT_TRUE(method_->Item("lblWarningCheckHardware")->Visible());
    Press(*method_, "cmdNext");
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Code(), "QH52011D10");

    // A second run reads every record again, once.
    device->ClearRequests();
    StartWith(1);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return Buttons(*method_) == "-NC"; }));
    EXPECT_EQ(Reads(32521, 29), 1);
    EXPECT_EQ(Reads(42096), 1);
    Press(*method_, "cmdNext");
    EXPECT_FALSE(method_->Item("lblWarningCheckHardware")->Visible());
    Press(*method_, "cmdNext");
}

TEST_F(DeviceDetectTest, FailedReadShowsTheErrorAndEndsAsCancelDoes) {
    struct Case {
        const char* Name;
        std::function<void()> Break;
    };
    const Case cases[] = {
        {"order code refused", [&] { device->SetResponseCode(device::Target::Object(32521), 2); }},
        {"converter silent after the order code",
         [&] { device->SetSilent(device::Target::Object(42060), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The converter has other hardware than the data set: a partial read would leave it.
        device->SetOrderCode("QH52011D10");
        ASSERT_TRUE(device->FitIoHardwareToOrderCode());
        c.Break();
        Mark();
        const std::vector<int32_t> before = Hardware();
        StartWith(1);
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return State() == 0; }));
        EXPECT_EQ(NewMessages(), std::vector<std::string>{Text("error_during_communication")});
        EXPECT_EQ(Code(), kInitialCode);
        EXPECT_EQ(Hardware(), before);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_FALSE(Progress()->Visible());
        EXPECT_FALSE(RunningFlag());
        device->ClearResponseCode(device::Target::Object(32521));
        device->SetSilent(device::Target::Object(42060), false);
    }
}

TEST_F(DeviceDetectTest, CancelDuringTheReadStopsItAndNoLateValueArrives) {
    device->SetOrderCode("QH52011D10");
    ASSERT_TRUE(device->FitIoHardwareToOrderCode());
    const std::vector<int32_t> before = Hardware();
    pipe.SetDelayByWireTime(true);
    StartWith(1);
    device->ClearRequests();
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return Reads(32521, 29) == 1; }));
    // The step bar's Cancel event reaches the wizard while it reads.
    method_->StepButtonClick(ui::methods::sbCancel);
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(Progress()->Visible());
    loop.AdvanceTime(60000);
    EXPECT_LT(Reads(43330), 1);
    EXPECT_EQ(Code(), kInitialCode);
    EXPECT_EQ(Hardware(), before);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_TRUE(NewMessages().empty());
    EXPECT_FALSE(RunningFlag());

    // The next run starts afresh.
    StartWith(1);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return Buttons(*method_) == "-NC"; }));
    EXPECT_EQ(Code(), "QH52011D10");
}

TEST_F(DeviceDetectTest, CancelInEveryStateReturnsToTheStartWithTheOldCode) {
    // Answers that visit every question state: question 1 "another I/O", question 2 "modular".
    const auto questions = [&](int16_t state) {
        Answer(1, 4);
        Answer(2, 2);
        StartWith(3);
        while (State() != state) Press(*method_, "cmdNext");
    };
    const auto typed = [&](int16_t state) {
        Typed("QH52011D10");
        if (state == 9) Press(*method_, "cmdNext");
    };
    const std::vector<int32_t> before = Hardware();
    for (int16_t state = 1; state <= 9; ++state) {
        SCOPED_TRACE(state);
        if (state == 1) {
            StartWith(1);
        } else if (state <= 7) {
            questions(state);
        } else {
            typed(state);
        }
        ASSERT_EQ(State(), state);
        EXPECT_EQ(Buttons(*method_), "-NC");
        Press(*method_, "cmdCancel");
        EXPECT_EQ(State(), 0);
        EXPECT_EQ(method_->ShownStep(), -1);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_EQ(Code(), kInitialCode);
        EXPECT_EQ(Hardware(), before);
        EXPECT_FALSE(RunningFlag());
    }
    EXPECT_TRUE(NewMessages().empty());
}

TEST_F(DeviceDetectTest, RefusedDataSetLockDisablesTheStepButtonsUntilThePagesAreUnlocked) {
    ASSERT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
    Params().OnLockDataSet(dtm_main_test::kSystemTag, "someone else");
    method_ = OpenMethod<device_detect>("device_detect", "nav.2$");
    ASSERT_NE(method_, nullptr);
    EXPECT_TRUE(Ctx().GUIManager()->LockState());
    EXPECT_EQ(Buttons(*method_), "---");
    Params().OnUnlockDataSet(dtm_main_test::kSystemTag, "someone else");
    Ctx().GUIManager()->SetLockState(false);
    EXPECT_EQ(Buttons(*method_), "-N-");
}

// The simulated converter names the same hardware for an order code as the DTM's mapping.
TEST_F(DeviceDetectTest, ConverterHardwareAgreesWithTheMappingOfTypedCodes) {
    for (const char* code :
         {"QH52011100", "QH52011200", "QH52011310", "QH520114CC", "QH520115AB", "QH52011AG8",
          "QH52011D10", "QH52011E0A", "QH52011FA8", "QH52011DCA"}) {
        SCOPED_TRACE(code);
        device->SetOrderCode(code);
        ASSERT_TRUE(device->FitIoHardwareToOrderCode());
        Typed(code);
        ASSERT_EQ(State(), 8);
        for (const HardwareElement& h : kHardware) {
            SCOPED_TRACE(h.Path);
            EXPECT_EQ(platform::CLng(Value(h.Path)), device->Value(h.Object, 33).NumericValue());
        }
        Press(*method_, "cmdNext");
        Press(*method_, "cmdNext");
    }
}

// A detected module's code that no list is numbered by (0, 8 to 255) leaves its terminal's
// function the list it holds, as an upload of that code does. The identification stores the
// modules of the code it takes, whose lists the rules select; every way out that gives the
// modules back gives back the lists they held, on all four terminals: the Cancel, the
// program's end, a forced release and a read that fails. Where a store beside the run (an
// upload, a read) took a module over from it, the way out leaves each function the list the
// same stores leave without the run: the one a code numbers, the list of before the run for a
// code that numbers none. Before, such a code kept the run's list.
TEST_F(DeviceDetectTest, EveryWayOutGivesBackTheListsOfTheModulesGivenBack) {
    const auto lists = [&] {
        std::vector<std::pair<int16_t, std::string>> held;
        for (size_t i = 5; i <= 8; ++i) {
            const auto function = datamodel::AsDataElement(Params().Item(kHardware[i].Path));
            held.emplace_back(function->CurValueListIndex(), function->ValueList());
        }
        return held;
    };
    const auto allOther = [](const auto& a, const auto& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].first == b[i].first || a[i].second == b[i].second) return false;
        }
        return true;
    };
    const std::vector<int> initial{1, 3, 2, 6};
    const std::vector<int32_t> held = Hardware();
    ASSERT_EQ(std::vector<int32_t>(held.begin() + 1, held.begin() + 5),
              std::vector<int32_t>(initial.begin(), initial.end()));
    // QH52011E0A: modules 5, 1, 5, 5, none of which the data set's 1, 3, 2, 6 (nor 4) are.
    constexpr const char* kOther = "QH52011E0A";
    device->SetOrderCode(kOther);
    ASSERT_TRUE(device->FitIoHardwareToOrderCode());
    device->SetResponseCode(device::Target::Object(43330), 2);
    // Each answer arrives on its own: the read stores the modules before it fails.
    pipe.SetDelayByWireTime(true);
    // Each way with module codes for A to D as an upload of the converter's own left them: no
    // list is numbered by 0, 8, 17 and 255; 4 names one, which the rules select.
    struct Way {
        const char* Name;
        std::array<int, 4> Codes;
        bool Reads;   // option 1, the read refused at counter 1's selection; else the code typed
        bool Closes;  // the method goes with the way out
        std::function<void()> Leave;
        // The codes are stored beside the run, once it has stored its own modules; else before.
        bool Beside = false;
    };
    const auto cancel = [&] { Press(*method_, "cmdCancel"); };
    const auto end = [&] {
        EXPECT_EQ(method_->IPrivateEndWork_EndWork(), dtm::WorkEnd::Cancelled);
    };
    const auto release = [&] { method_->Terminate(); };
    const Way ways[] = {
        {"Cancel", {0, 8, 17, 255}, false, false, cancel, false},
        {"the program's end", {255, 0, 8, 17}, false, true, end, false},
        {"a forced release", {17, 255, 4, 8}, false, true, release, false},
        {"a failed read",
         {8, 17, 255, 0},
         true,
         false,
         [&] { ASSERT_TRUE(RunUntil([&] { return State() == 0; })); },
         false},
        {"Cancel, codes stored beside the run", {17, 0, 255, 8}, false, false, cancel, true},
        {"the program's end, codes stored beside the run", {8, 255, 0, 17}, false, true, end, true},
        {"a forced release, codes stored beside the run",
         {255, 4, 17, 0},
         false,
         true,
         release,
         true},
        {"Cancel, the run's own code stored beside it", {5, 1, 5, 17}, false, false, cancel, true},
    };
    const auto store = [&](const auto& codes) {
        for (size_t i = 1; i <= 4; ++i) {
            SetValue(kHardware[i].Path, platform::Variant(static_cast<uint8_t>(codes[i - 1])));
        }
    };
    // The converter's modules at the codes, uploaded: the converter's own answers.
    const auto upload = [&](const auto& codes) {
        for (size_t i = 1; i <= 4; ++i) {
            const auto code = static_cast<uint8_t>(codes[i - 1]);
            ASSERT_TRUE(device->SetValueBytes({kHardware[i].Object, 33}, 5,
                                              std::span<const uint8_t>(&code, 1)));
        }
        device->ClearResponseCode(device::Target::Object(43330));
        pipe.SetDelayByWireTime(false);
        EXPECT_TRUE(Upload("beside"));
        pipe.SetDelayByWireTime(true);
        device->SetResponseCode(device::Target::Object(43330), 2);
    };
    int opened = 2;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        // The data set's own modules first: each way starts from the same lists. The lists the
        // codes leave without the run are those every way out leaves.
        store(initial);
        if (way.Beside) {
            upload(way.Codes);
        } else {
            store(way.Codes);
        }
        const auto without = lists();
        if (way.Beside) store(initial);
        const auto before = lists();
        if (way.Reads) {
            StartWith(1);
            Press(*method_, "cmdNext");
            ASSERT_TRUE(RunUntil([&] { return allOther(lists(), before) || State() == 0; }));
        } else {
            Typed(kOther);
            ASSERT_EQ(State(), 8);
        }
        EXPECT_TRUE(allOther(lists(), before));
        if (way.Beside) upload(way.Codes);
        way.Leave();
        EXPECT_EQ(lists(), without);
        // The converter's codes uploaded beside the run stay.
        if (way.Beside) {
            const std::vector<int32_t> modules = Hardware();
            EXPECT_EQ(std::vector<int32_t>(modules.begin() + 1, modules.begin() + 5),
                      std::vector<int32_t>(way.Codes.begin(), way.Codes.end()));
        }
        if (way.Closes) {
            method_ =
                OpenMethod<device_detect>("device_detect", "nav." + std::to_string(opened++) + "$");
            ASSERT_NE(method_, nullptr);
        }
    }
}

// The visible keys among those given.
std::vector<std::string> VisibleNodes(const std::string& tree, std::vector<std::string> keys) {
    const auto doc = platform::XmlDocument::Create();
    EXPECT_TRUE(doc->LoadXml(tree));
    std::erase_if(keys, [&](const std::string& key) {
        const platform::XmlNode node = dtm::SelectNodeByAttribute(*doc, "key", key);
        return !node || dtm::IsTreeNodeHidden(node);
    });
    return keys;
}

TEST_F(DeviceDetectTest, IdentifiedHardwareChangesTheTreeOfAnOpenNavigationContainer) {
    const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(
        ui::CreateControl(std::string(ui::kProjectName) + ".ctlNavigContainer"));
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(
        container->IDtmActiveXControl_Init("container", "<FunctionCall functionId=\"10\"/>", dtm));
    // Status output B of the basic I/O against pulse output B of I/O variant D.
    const std::vector<std::string> nodes{"Node1347", "Node1233"};
    const auto shown = [&] { return VisibleNodes(container->TreeXml(), nodes); };
    Typed(kInitialCode);
    Press(*method_, "cmdNext");
    Press(*method_, "cmdNext");
    EXPECT_EQ(shown(), std::vector<std::string>{"Node1347"});

    Typed("QH52011D10");
    EXPECT_EQ(shown(), std::vector<std::string>{"Node1233"});
    Press(*method_, "cmdNext");
    Press(*method_, "cmdCancel");  // the old code and its hardware come back
    EXPECT_EQ(shown(), std::vector<std::string>{"Node1347"});

    Typed("QH52011D10");
    Press(*method_, "cmdNext");
    Press(*method_, "cmdNext");
    EXPECT_EQ(shown(), std::vector<std::string>{"Node1233"});
    EXPECT_TRUE(container->IDtmActiveXControl_PrepareToRelease());
}

}  // namespace
}  // namespace ui_methods_test
