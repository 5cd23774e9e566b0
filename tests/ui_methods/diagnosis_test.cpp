// The diagnosis wizard against the simulated converter on the manual clock: both transports
// from the read to the last step, what the converter received, the status bytes and the
// identification list it shows, Cancel in each state, failed and partial reads, a failed
// start, the running flag held elsewhere, a late completion and the release.

#include "ui/methods/diagnosis/diagnosis.h"

#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/ctl_parameter.h"
#include "framework/parameters.h"
#include "method_fixture.h"
#include "rules/command48_rules.h"

namespace ui_methods_test {
namespace {

using ui::methods::diagnosis;

// IdentStructuresText returns exactly this text when no list is there, as after a cancelled read
// or a language change. A filled list puts one empty line between it and the first module.
constexpr const char* kHeading = "Identification of the electronic modules:";
// A module's entry is its title line followed by one comma-separated line, each ended by CR LF.
// The tests expect this entry straight after the heading, so it also pins the order of the list.
constexpr const char* kFrontEnd =
    "Front End:\r\n4101544A, 1, 1.2.0, 2005-6-10, 2006-1-20, 72544\r\n";
// The entry of structure 24066, the module that the fault cases remove or have answered under
// another number.
constexpr const char* kOutputC =
    "Current Output C:\r\n4124066C, 9, 1.3.8, 2005-6-18, 2006-1-28, 95066\r\n";

// Back, Next, Cancel of states 0 to 8.
const char* const kButtons[] = {"-N-", "-NC", "BNC", "BNC", "BNC", "BNC", "BNC", "-NC", "-N-"};

// The tests count states from 0 and their comments count steps from 1, so state 2 is step 3.
// ShownStep uses the same zero-based count as IDDMethod_MethodState.
class DiagnosisTest : public MethodTest {
  protected:
    // Returns void because ASSERT_NE leaves the function with a plain return.
    void Open() {
        method_ = OpenMethod<diagnosis>("diagnosis");
        ASSERT_NE(method_, nullptr);
    }
    // Writes the model value that selects the transport: 1 for the service interface (GDC), 0 for
    // HART. The wizard takes it over when a read starts, so it has to be set before Next is
    // pressed. Tests that never call this read over HART.
    void Choose(bool overGdc) {
        SetValue("ReadOverGDCOrHART", platform::Variant(int16_t(overGdc ? 1 : 0)));
    }
    // Next on step 1; true once the read has completed.
    bool Read() {
        Press(*method_, "cmdNext");
        // True means only that Reading() went back to false. A read with a refused answer or a
        // missing module ends this way too, so callers check the state and the messages
        // themselves.
        return RunUntil([&] { return !method_->Reading(); });
    }
    // Any identification element, record, header or member still in the model.
    bool IdentElementsLeft() {
        // For an element named X the paths probed are X, X/, X/header and X/X. One hit is enough,
        // so false means that no row of the table left anything behind.
        for (const auto& row : diagnosis::IdentStructures()) {
            const std::string name = row.Element;
            for (const std::string& path :
                 {name, name + "/", name + "/header", name + "/" + name}) {
                if (Params().Exists(path)) return true;
            }
        }
        return false;
    }
    // The requests the converter received: command and, for command 128, the object.
    std::vector<std::string> Received() const {
        std::vector<std::string> received;
        for (const auto& r : device->Requests()) {
            std::string text = std::to_string(r.Command);
            // Commands 128 and 171 both carry a structure number in their first two bytes, high
            // byte first: 3B 80 gives 0x3B * 256 + 0x80 = 15232, so the text is "128:15232". A
            // shorter request is listed by its command alone.
            if ((r.Command == 128 || r.Command == 171) && r.Data.size() >= 2) {
                text += ":" + std::to_string(r.Data[0] << 8 | r.Data[1]);
            }
            received.push_back(text);
        }
        return received;
    }
    // Gives the element itself rather than its value, for flags such as Temporary and Validity.
    datamodel::DataElementRef Status(const std::string& name) {
        return datamodel::AsDataElement(Params().Item(name));
    }
    // A status row (by its index) and a command button of step 8.
    std::shared_ptr<framework::ctlParameter> Row(int index) {
        return method_->Get<framework::ctlParameter>("ctlParameter", index);
    }
    // The command buttons are a control array of their own, ctlParameter1, so index 0 here is not
    // status row 0.
    std::shared_ptr<framework::ctlParameter> Command(int index) {
        return method_->Get<framework::ctlParameter>("ctlParameter1", index);
    }
    // Counts the table rows whose title occurs somewhere in the list text, at most one per row. A
    // complete read gives 10, a read that lost one module gives 9.
    int Titles() const {
        int n = 0;
        for (const auto& row : diagnosis::IdentStructures()) {
            n += method_->IdentStructuresText().find(row.Title) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<diagnosis> method_;
};

TEST_F(DiagnosisTest, HartReadShowsTheStatusAndWalksEveryStep) {
    ConnectedInstance();
    Open();
    // All 25 bytes are clear except three, spread over the range so that a shifted or swapped byte
    // would show.
    std::vector<uint8_t> status(25, 0);
    status[0] = 0x01;
    status[8] = 0x80;
    status[21] = 0x06;
    device->SetAdditionalStatus(status);
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    // Drops the traffic of connecting, so that Received() can be compared exactly with what the
    // read sends.
    device->ClearRequests();

    // Pressed directly instead of through Read(), because the next checks need the wizard while
    // the exchange is still under way: buttons locked, hourglass shown, state still 0.
    Press(*method_, "cmdNext");
    EXPECT_TRUE(method_->Reading());
    EXPECT_EQ(Buttons(*method_), "---");
    EXPECT_EQ(method_->MousePointer(), ui::methods::kHourglass);
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    // The identification elements exist in the model only for the read. They are marked temporary
    // here and must be gone once it has completed.
    EXPECT_TRUE(Status("UC171_1544")->Temporary);
    ASSERT_TRUE(RunUntil([&] { return !method_->Reading(); }));

    std::vector<std::string> expected;
    for (const auto& row : diagnosis::IdentStructures()) {
        expected.push_back("171:" + std::to_string(row.Number));
    }
    // Over HART the modules are asked for first, in table order, then the status with command 48,
    // and command 0 closes the exchange.
    expected.insert(expected.end(), {"48", "0"});
    EXPECT_EQ(Received(), expected);

    EXPECT_EQ(method_->IDDMethod_MethodState(), 1);
    EXPECT_EQ(method_->ShownStep(), 1);
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_TRUE(RunningFlag());
    EXPECT_FALSE(IdentElementsLeft());
    // The model holds each status byte with its bits in reverse order, so 0x01 from the converter
    // is stored as 0x80 and 0x80 as 0x01.
    EXPECT_EQ(platform::CLng(Value("Cmd48_Byte00")), rules::ReverseBitOrder(0x01));
    EXPECT_EQ(platform::CLng(Value("Cmd48_Byte08")), rules::ReverseBitOrder(0x80));
    EXPECT_EQ(platform::CLng(Value("Cmd48_Byte21")), rules::ReverseBitOrder(0x06));
    EXPECT_TRUE(Row(3)->Visible());  // byte 8
    EXPECT_FALSE(Row(3)->DisplayText().empty());
    const std::string list = method_->IdentStructuresText();
    // rfind with position 0 can match only at the very start, so this is a "begins with" check.
    // The list is printed when it fails.
    EXPECT_EQ(list.rfind(std::string(kHeading) + "\r\n\r\n" + kFrontEnd, 0), 0u) << list;
    EXPECT_NE(list.find(kOutputC), std::string::npos) << list;
    EXPECT_EQ(Titles(), 10);

    // Next through the status steps to the list; Back over HART goes one step back.
    for (int state = 1; state <= 8; ++state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(method_->IDDMethod_MethodState(), state);
        EXPECT_EQ(method_->ShownStep(), state);
        EXPECT_EQ(Buttons(*method_), kButtons[state]);
        EXPECT_EQ(method_->ProgBar()->Value(), state);
        // One step back and forward again ends in state 3, so the loop counter and the wizard stay
        // together.
        if (state == 3) {
            Press(*method_, "cmdBack");
            EXPECT_EQ(method_->IDDMethod_MethodState(), 2);
            Press(*method_, "cmdNext");
        }
        // Next in state 8 ends the wizard, so that press is left to the lines after the loop.
        if (state < 8) Press(*method_, "cmdNext");
    }
    Press(*method_, "cmdNext");
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_FALSE(RunningFlag());
    EXPECT_TRUE(host->MsgBoxes().empty());
}

TEST_F(DiagnosisTest, ServiceInterfaceReadBeginsOnStepThreeAndHoldsTheRunningFlag) {
    ConnectedInstance();
    Open();
    std::vector<uint8_t> status(25, 0);
    status[5] = 0x10;
    status[14] = 0x02;  // sent by the service interface as its byte 6
    status[8] = 0xFF;   // not sent by the service interface
    device->SetAdditionalStatus(status);
    // A marker for a byte this transport does not deliver. It must still read 0x33 afterwards,
    // neither replaced by the converter's 0xFF nor reversed to 0xCC.
    SetValue("Cmd48_Byte08", platform::Variant(int16_t(0x33)));
    Choose(true);
    device->ClearRequests();
    ASSERT_TRUE(Read());

    std::vector<std::string> expected;
    for (const auto& row : diagnosis::IdentStructures()) {
        expected.push_back("128:" + std::to_string(row.Number));
    }
    // The status is the last object read, and unlike the HART read no command 0 follows.
    expected.push_back("128:32765");
    EXPECT_EQ(Received(), expected);
    // The record of structure 15232: its number, sub-number 29, the access byte, no data.
    const auto& request = device->Requests()[2];
    // Stops the test before the indexing below if the request has another length.
    ASSERT_EQ(request.Data.size(), 5u);
    EXPECT_EQ(request.Data[0], 0x3B);
    EXPECT_EQ(request.Data[1], 0x80);
    EXPECT_EQ(request.Data[2], 29);
    EXPECT_EQ(request.Data[3], platform::CByte(Value("AccessProtection")));
    EXPECT_EQ(request.Data[4], 0);

    // This path leaves out state 1 and goes from 0 straight to 2.
    EXPECT_EQ(method_->IDDMethod_MethodState(), 2);
    EXPECT_EQ(method_->ShownStep(), 2);
    EXPECT_EQ(Buttons(*method_), "BNC");
    EXPECT_TRUE(RunningFlag());
    // RunningFlag() looks at the shared flag, HoldsRunningFlag() at whether this method is the one
    // that took it. Both matter, since the flag may also be set by another method.
    EXPECT_TRUE(method_->HoldsRunningFlag());
    EXPECT_FALSE(IdentElementsLeft());
    EXPECT_EQ(platform::CLng(Value("Cmd48_Byte05")), rules::ReverseBitOrder(0x10));
    EXPECT_EQ(platform::CLng(Value("Cmd48_Byte14")), rules::ReverseBitOrder(0x02));
    EXPECT_EQ(platform::CLng(Value("Cmd48_Byte08")), 0x33);
    const std::string list = method_->IdentStructuresText();
    EXPECT_EQ(list.rfind(std::string(kHeading) + "\r\n\r\n" + kFrontEnd, 0), 0u) << list;
    EXPECT_NE(list.find(kOutputC), std::string::npos) << list;

    // Another method cannot start meanwhile.
    const auto other = OpenMethod("Calib_Curr_out_A", "nav.2$");
    ASSERT_NE(other, nullptr);
    Press(*other, "cmdNext");
    // Gives anything the press may have scheduled time to run before the refusal is checked.
    loop.AdvanceTime(3000);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("unable_to_start_method")}));
    EXPECT_EQ(other->IDDMethod_MethodState(), 0);

    // Back from step 3 returns to step 1, never to step 2, and gives the flag back.
    Press(*method_, "cmdNext");
    // Next leads from state 2 to 3 and this Back returns to 2. The second Back would reach state 1
    // over HART, but here it leaves the wizard.
    Press(*method_, "cmdBack");
    EXPECT_EQ(method_->IDDMethod_MethodState(), 2);
    Press(*method_, "cmdBack");
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_FALSE(RunningFlag());
}

TEST_F(DiagnosisTest, CancelInEachStateReturnsToStepOne) {
    ConnectedInstance();
    Open();
    for (bool overGdc : {false, true}) {
        Choose(overGdc);
        // State 1 does not occur over the service interface, and state 8 offers no Cancel. That
        // makes seven passes over HART and six over GDC, each with a read of its own because
        // Cancel leads back to state 0.
        for (int state = overGdc ? 2 : 1; state <= 7; ++state) {
            SCOPED_TRACE(std::string(overGdc ? "GDC " : "HART ") + std::to_string(state));
            ASSERT_TRUE(Read());
            while (method_->IDDMethod_MethodState() < state) Press(*method_, "cmdNext");
            ASSERT_EQ(method_->IDDMethod_MethodState(), state);
            Press(*method_, "cmdCancel");
            EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
            EXPECT_EQ(method_->ShownStep(), 0);
            EXPECT_EQ(method_->ProgBar()->Value(), 0);
            EXPECT_EQ(Buttons(*method_), "-N-");
            EXPECT_FALSE(RunningFlag());
            EXPECT_FALSE(IdentElementsLeft());
        }
    }
    // Cancel neither asks for confirmation nor reports anything, and none of the reads failed.
    EXPECT_TRUE(host->MsgBoxes().empty());
}

TEST_F(DiagnosisTest, FailedOrPartialReadSaysSoAndShowsNoEarlierStatus) {
    ConnectedInstance();
    Open();
    enum Fault { Refused, Missing, AnsweredAsAnother };
    struct Case {
        const char* Name;
        bool OverGdc;
        // Over HART the target is a whole command, so 171 stands for every module request. Over
        // GDC it names one object and its sub-number.
        device::Target Failing;
        Fault Kind;  // every answer to Failing refused (code 6); or module 24066 missing, or
                     // every answer for it naming structure 24067
        bool StatusRead;
        // Titles expected in the list. A refused status leaves all 10, a module that is missing or
        // answers under another number leaves 9.
        int Titles;
    };
    const Case cases[] = {
        {"HART status refused", false, device::Target::Command(48), Refused, false, 10},
        {"HART module missing", false, device::Target::Command(171), Missing, true, 9},
        {"HART module answered as another", false, device::Target::Command(171), AnsweredAsAnother,
         true, 9},
        {"GDC status refused", true, device::Target::Object(32765, 29), Refused, false, 10},
        {"GDC module missing", true, device::Target::Object(24066, 29), Missing, true, 9},
        {"GDC module answered as another", true, device::Target::Object(24066, 29),
         AnsweredAsAnother, true, 9},
    };
    // The answer's echoed structure (object) number 24066 (5E 02) becomes 24067.
    const auto answerAsAnother = [](device::SimulatedDevice::Answer& a) {
        // The check on the number is needed because over HART the rewrite sees the answers of all
        // modules, and only that of 24066 may change. The length is tested before the bytes are
        // read.
        if (a.Data.size() >= 2 && a.Data[0] == 0x5E && a.Data[1] == 0x02) a.Data[1] = 0x03;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Choose(c.OverGdc);
        // A first read that gets everything.
        device->SetAdditionalStatus({0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
        // Leaves valid status values in the model, which the failing read must replace or
        // invalidate rather than show again.
        ASSERT_TRUE(Read());
        EXPECT_TRUE(Status("Cmd48_Byte00")->Validity());
        Press(*method_, "cmdCancel");

        // The second read: the status changed on the converter, one exchange fails.
        device->SetAdditionalStatus({0x80});
        if (c.Kind == Refused) device->SetResponseCode(c.Failing, 6);
        if (c.Kind == Missing) device->RemoveIdentStructure(24066);
        if (c.Kind == AnsweredAsAnother) device->RewriteAnswers(c.Failing, answerAsAnother, 100);
        // The host keeps its message boxes across the cases, so each case checks for exactly one
        // more than before.
        const size_t shown = host->MsgBoxes().size();
        ASSERT_TRUE(Read());
        EXPECT_EQ(Messages().size(), shown + 1);
        EXPECT_EQ(Messages().back(), Text("error_during_communication"));
        // A failed exchange is reported, but the wizard still goes on with what was read.
        EXPECT_EQ(method_->IDDMethod_MethodState(), c.OverGdc ? 2 : 1);
        EXPECT_EQ(Buttons(*method_), kButtons[c.OverGdc ? 2 : 1]);
        EXPECT_EQ(method_->MousePointer(), 0);
        EXPECT_FALSE(IdentElementsLeft());
        EXPECT_EQ(Titles(), c.Titles);
        // Ties the lost title to the right module: it is the entry of 24066 that is absent, not
        // some other.
        EXPECT_EQ(method_->IdentStructuresText().find("Current Output C:") != std::string::npos,
                  c.Titles == 10);
        for (const char* name : {"Cmd48_Byte00", "Cmd48_Byte01", "Cmd48_Byte21"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Status(name)->Validity(), c.StatusRead);
            if (c.StatusRead) {
                // The second status 0x80 is stored as 1, where the first read had left 0x01 as
                // 0x80. Byte 1 went from 0x02 to 0, so a leftover value could not pass.
                EXPECT_EQ(platform::CLng(Value(name)), name == std::string("Cmd48_Byte00") ? 1 : 0);
            } else {
                EXPECT_TRUE(Value(name).IsEmpty());
            }
        }
        // The status rows show only what this read delivered (step 3: bytes 0 to 3).
        Press(*method_, "cmdNext");
        if (c.OverGdc) Press(*method_, "cmdBack");
        while (method_->IDDMethod_MethodState() < 2) Press(*method_, "cmdNext");
        EXPECT_EQ(Row(0)->Visible(), c.StatusRead);
        Press(*method_, "cmdCancel");
        // Device and wizard are shared by all cases, so every fault is undone here, whichever kind
        // was set. Otherwise the next case's first read would fail as well.
        device->ClearResponseCode(c.Failing);
        device->RewriteAnswers(c.Failing, nullptr, 0);
        device->SetIdentStructure(24066, device::DefaultIdentStructures().at(24066));
    }
}

TEST_F(DiagnosisTest, FailedStartKeepsStepOneAndTheNextStartCreatesTheElementsAgain) {
    // An instance without a connection: the exchange cannot start.
    StartDevice();
    // Sets up the instance step by step without connecting, in place of ConnectedInstance().
    dtm = dtm::CreateDTMMain();
    ASSERT_TRUE(dtm->IDtm_InitNew(dtm_main_test::kDeviceTypeXml));
    ASSERT_TRUE(dtm->IDtm_Environment(dtm_main_test::kSystemTag, frame));
    ASSERT_TRUE(dtm->IDtm_SetLanguage(1033));
    ASSERT_TRUE(dtm->IDtm_Config(dtm_main_test::kMaintenanceUser));
    Open();
    Press(*method_, "cmdNext");
    // A start that fails has its own message, distinct from error_during_communication for a read
    // that fails on the way.
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("error_during_connection")}));
    EXPECT_FALSE(method_->Reading());
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_TRUE(Params().Exists("UC171_1544"));  // left until the next start

    // Connected, the next start (of the other transport) replaces the leftovers.
    ASSERT_TRUE(Connect());
    // The leftovers come from a HART start, so this also shows that a GDC start can replace them.
    Choose(true);
    ASSERT_TRUE(Read());
    EXPECT_EQ(method_->IDDMethod_MethodState(), 2);
    EXPECT_EQ(Titles(), 10);
    EXPECT_FALSE(IdentElementsLeft());
    // Still only the message of the failed start; the second one added none.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(DiagnosisTest, RunningFlagHeldElsewhereKeepsStepOneOnBothTransports) {
    ConnectedInstance();
    Open();
    for (bool overGdc : {false, true}) {
        SCOPED_TRACE(overGdc ? "GDC" : "HART");
        const size_t shown = host->MsgBoxes().size();
        // The test sets the flag itself and so plays the part of another running method.
        SetValue("IsMethodRunning", platform::Variant(true));
        Choose(overGdc);
        ASSERT_TRUE(Read());
        EXPECT_EQ(Messages().size(), shown + 1);
        EXPECT_EQ(Messages().back(), Text("unable_to_start_method"));
        EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_EQ(method_->MousePointer(), 0);
        EXPECT_FALSE(method_->HoldsRunningFlag());
        EXPECT_TRUE(RunningFlag());  // still the other one's
        EXPECT_FALSE(IdentElementsLeft());
        // The list is complete although the wizard stays on step 1, so the held flag does not keep
        // the modules from being read; it keeps the wizard from moving on.
        EXPECT_EQ(Titles(), 10);
        // Once the flag is free the read goes on.
        SetValue("IsMethodRunning", platform::Variant(false));
        ASSERT_TRUE(Read());
        EXPECT_EQ(method_->IDDMethod_MethodState(), overGdc ? 2 : 1);
        EXPECT_TRUE(method_->HoldsRunningFlag());
        Press(*method_, "cmdCancel");
    }
}

TEST_F(DiagnosisTest, CompletionKeepsTheTransportOfItsStart) {
    ConnectedInstance();
    Open();
    Press(*method_, "cmdNext");
    Choose(true);  // changed while the HART read runs
    ASSERT_TRUE(RunUntil([&] { return !method_->Reading(); }));
    // GDC is selected by now, yet the run ends in state 1, the HART entry, and not in state 2.
    EXPECT_EQ(method_->IDDMethod_MethodState(), 1);
    EXPECT_EQ(method_->ShownStep(), 1);
    EXPECT_FALSE(IdentElementsLeft());
    EXPECT_NE(method_->IdentStructuresText().find(kFrontEnd), std::string::npos);
    // Back follows the HART path of this run.
    Press(*method_, "cmdNext");
    // From state 2 a GDC run would go back to 0. Reaching 1 shows that Back too uses the transport
    // the read was started with.
    Press(*method_, "cmdBack");
    EXPECT_EQ(method_->IDDMethod_MethodState(), 1);
    Press(*method_, "cmdCancel");
}

TEST_F(DiagnosisTest, CompletionAfterCancelChangesNothing) {
    ConnectedInstance();
    Open();
    Press(*method_, "cmdNext");
    // The step bar's Cancel event while the read runs (the frame may raise it).
    method_->StepButtonClick(ui::methods::sbCancel);
    // Cancel takes effect in the wizard at once, while the exchange with the converter runs on by
    // itself.
    EXPECT_FALSE(method_->Reading());
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_FALSE(IdentElementsLeft());
    // Command 0 is the last request of a HART read, so seeing it means the cancelled exchange has
    // come to its end. The time advanced afterwards lets its completion arrive.
    ASSERT_TRUE(RunUntil(
        [&] { return !device->Requests().empty() && device->Requests().back().Command == 0; }));
    loop.AdvanceTime(5000);
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(method_->ShownStep(), 0);
    // The heading alone: the late completion has written no list.
    EXPECT_EQ(method_->IdentStructuresText(), kHeading);
    EXPECT_FALSE(RunningFlag());
    EXPECT_TRUE(host->MsgBoxes().empty());
    // A new read runs as usual.
    ASSERT_TRUE(Read());
    EXPECT_EQ(method_->IDDMethod_MethodState(), 1);
    Press(*method_, "cmdCancel");
}

TEST_F(DiagnosisTest, ReleaseIsRefusedWhileRunningAndAllowedDuringTheRead) {
    ConnectedInstance();
    Open();
    ASSERT_TRUE(Read());
    // The read has completed and the method holds the running flag, so the release is refused with
    // a message.
    EXPECT_FALSE(method_->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("err_cant_terminate_method_in_process")}));
    Press(*method_, "cmdCancel");

    Press(*method_, "cmdNext");
    ASSERT_TRUE(method_->Reading());
    // During the read the flag is not yet taken, so the release is granted, and it removes the
    // temporary elements itself.
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
    EXPECT_FALSE(IdentElementsLeft());
    loop.AdvanceTime(10000);  // the read's end reaches nobody
    EXPECT_FALSE(IdentElementsLeft());
    EXPECT_FALSE(RunningFlag());
    // Still the one message from the refused release; neither the granted release nor the end of
    // the read added another.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(DiagnosisTest, ResetCommandsOfStepEightClearTheConverterStatus) {
    ConnectedInstance();
    Open();
    device->SetAdditionalStatus({0x01});
    ASSERT_TRUE(Read());
    EXPECT_EQ(platform::CLng(Value("Cmd48_Byte00")), 0x80);
    while (method_->IDDMethod_MethodState() < 7) Press(*method_, "cmdNext");
    // Makes the later count of requests cover only the two reset commands.
    device->ClearRequests();
    // The click asks for confirmation, so the answer has to be queued before it.
    host->QueueMsgBoxAnswer(platform::vbYes);
    ASSERT_TRUE(Command(0)->Click());  // ERRORRESET
    ASSERT_TRUE(RunUntil([&] { return !device->SystemCommands().empty(); }));
    host->QueueMsgBoxAnswer(platform::vbYes);
    // Lets the first command finish before the second button is clicked.
    loop.AdvanceTime(2000);
    ASSERT_TRUE(Command(1)->Click());  // CC038
    // Waits for the last request to be command 38, with at least one other before it.
    ASSERT_TRUE(RunUntil([&] { return Received().size() >= 2 && Received().back() == "38"; }));
    loop.AdvanceTime(2000);
    EXPECT_EQ(device->SystemCommands().back(), 7);
    EXPECT_EQ(device->AdditionalStatus(), std::vector<uint8_t>(25, 0));
    EXPECT_FALSE(device->ConfigurationChanged());

    // The next read shows the changed status.
    Press(*method_, "cmdNext");
    // Two presses lead from state 7 over 8 back to 0, from where a new read can start.
    Press(*method_, "cmdNext");
    ASSERT_EQ(method_->IDDMethod_MethodState(), 0);
    ASSERT_TRUE(Read());
    // The same byte was 0x80 before the resets.
    EXPECT_EQ(platform::CLng(Value("Cmd48_Byte00")), 0);
    Press(*method_, "cmdCancel");
}

TEST_F(DiagnosisTest, LanguageChangeOnTheListLeavesTheHeadingAlone) {
    ConnectedInstance();
    Open();
    ASSERT_TRUE(Read());
    while (method_->IDDMethod_MethodState() < 8) Press(*method_, "cmdNext");
    EXPECT_EQ(Titles(), 10);
    // Setting the language resets the list text to the heading, even in state 8 where the list is
    // on show.
    method_->IPrivateGUI_SetLanguage(1033);
    EXPECT_EQ(method_->IdentStructuresText(), kHeading);
    // Next in state 8 ends the wizard, so the test does not finish with the method still running.
    Press(*method_, "cmdNext");
}

}  // namespace
}  // namespace ui_methods_test
