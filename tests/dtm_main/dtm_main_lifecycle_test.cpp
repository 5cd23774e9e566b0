// The DTM object through its life as a frame drives it, against the simulated converter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dtm/comm_status.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/navigation.h"
#include "dtm_main_fixture.h"
#include "framework/comm_object.h"
#include "framework/dtm_device_type.h"
#include "framework/gui_manager.h"
#include "framework/hart_units.h"
#include "framework/user_access.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/property_bag.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "rules/unit_rules.h"

namespace dtm_main_test {
namespace {

using platform::Variant;

// What holds before the frame has made a single call: the context and its parts refer to this very
// object, while everything that depends on a data model is still empty.
TEST_F(DtmMainTest, ConstructionSetsUpContextStateAndNavigationWithoutModel) {
    dtm = dtm::CreateDTMMain();
    ASSERT_NE(dtm, nullptr);

    EXPECT_EQ(Ctx().Dtm(), dtm);
    EXPECT_EQ(Ctx().DataModel(), dtm->DataModel());
    EXPECT_EQ(Ctx().CommObj(), dtm->CommObj());
    EXPECT_NE(Ctx().FunctionMan(), nullptr);
    EXPECT_TRUE(dtm->CommObj()->Enabled());
    EXPECT_EQ(dtm->CtlMonitorPointer(), nullptr);
    EXPECT_EQ(Params().Count(), 0u);  // the model is built by InitNew or a load

    const auto state = dtm::DTMStateOf(Ctx());
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state->LastOpPhase, nullptr);
    EXPECT_NE(state->Archive, nullptr);
    EXPECT_NE(state->PersistMan, nullptr);
    EXPECT_NE(state->DTMOptions, nullptr);
    EXPECT_EQ(state->UnitCollection.Count(), 0u);
    // The data folder was set before DTMState.Init: the navigation tree is loaded from it.
    const auto navigation = std::dynamic_pointer_cast<dtm::clsNavigation>(state->Navigation);
    // The cast gives null if the state holds some other navigation type, and the checks below
    // dereference it.
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(navigation->InitialTreeStructure().find("\"Node0\""), std::string::npos);
    // Without a data model the tree rules have no configuration to read: no current tree.
    EXPECT_EQ(navigation->CurTreeStructure(), "");
    EXPECT_EQ(navigation->DTMContext(), dtm->DTMContext());
}

TEST_F(DtmMainTest, DataFolderIsTheComponentFolderOfConstructionTime) {
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("dtm_main_component_folder_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "XMLData");
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the DTM reads it.
    std::ofstream(folder / "XMLData" / "NavTree.xml")
        << R"(<treeview><node key="Node0" caption="Only"/></treeview>)";
    platform::SetComponentFolder(folder);
    dtm = dtm::CreateDTMMain();
    // Taken back right after construction. The checks below therefore show that the folder was
    // remembered, and a failing assertion cannot leave the override to later tests.
    platform::SetComponentFolder({});
    ASSERT_NE(dtm, nullptr);

    // The empty last component adds the trailing separator, which counts when paths are compared;
    // normalising both sides removes other differences in spelling.
    EXPECT_EQ(Ctx().XMLHelpers()->XMLDataPath().lexically_normal(),
              (folder / "XMLData" / "").lexically_normal());
    const auto navigation =
        std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(Ctx())->Navigation);
    // This caption exists only in the file written above, so finding it proves where the tree came
    // from.
    EXPECT_NE(navigation->InitialTreeStructure().find("caption=\"Only\""), std::string::npos);
    std::filesystem::remove_all(folder);
}

// A refused InitNew leaves the parameter list empty and the object usable: the second call on the
// same instance succeeds.
TEST_F(DtmMainTest, InitNewBuildsTheModelOnlyForAParsedDeviceType) {
    dtm = dtm::CreateDTMMain();
    EXPECT_FALSE(dtm->IDtm_InitNew("<FDT><NoDeviceType/></FDT>"));
    EXPECT_EQ(Params().Count(), 0u);

    ASSERT_TRUE(dtm->IDtm_InitNew(kDeviceTypeXml));
    // A lower bound rather than the exact number, so adding parameters to the model does not break
    // the test.
    EXPECT_GT(Params().Count(), 1900u);
    EXPECT_EQ(DataStatus(), 0);
    EXPECT_EQ(Params().DataSetModified(), 0);
    // The supported entry's languages were copied into the instance's device type.
    EXPECT_EQ(Ctx().DeviceType()->SupportedLanguages(), std::vector<int32_t>{9});
    EXPECT_TRUE(Ctx().ErrorMessages().empty());
}

// A device type that parses but is not supported is a soft failure: InitNew still returns True,
// and the only trace is one entry in the context's error messages.
TEST_F(DtmMainTest, UnsupportedDeviceTypeIsReportedButAccepted) {
    dtm = dtm::CreateDTMMain();
    const std::string otherType =
        R"(<FDT xmlns:fdt="x"><fdt:DtmDeviceType manufacturerId="106" deviceTypeId="99"/></FDT>)";
    EXPECT_TRUE(dtm->IDtm_InitNew(otherType));
    ASSERT_EQ(Ctx().ErrorMessages().size(), 1u);
    EXPECT_NE(Ctx().ErrorMessages()[0].find("device type 99"), std::string::npos);
}

TEST_F(DtmMainTest, EnvironmentNeedsTagAndContainerWithFrameEvents) {
    dtm = dtm::CreateDTMMain();
    // Has the container interface but not IDtmEvents, through which the DTM reports back; that
    // alone gets it refused.
    class PlainContainer : public fdt::IFdtContainer {
        bool IFdtContainer_SaveRequest(const std::string&) override { return true; }
    };
    EXPECT_FALSE(dtm->IDtm_Environment("", frame));
    EXPECT_FALSE(dtm->IDtm_Environment(kSystemTag, nullptr));
    EXPECT_FALSE(dtm->IDtm_Environment(kSystemTag, std::make_shared<PlainContainer>()));
    // A refused call must leave nothing half set, so neither the container nor the tag from those
    // calls may remain.
    EXPECT_EQ(Ctx().Container(), nullptr);
    EXPECT_TRUE(Ctx().SystemTag().empty());

    EXPECT_TRUE(dtm->IDtm_Environment(kSystemTag, frame));
    EXPECT_EQ(Ctx().SystemTag(), kSystemTag);
    EXPECT_EQ(Ctx().FrameEvents(), frame);
}

TEST_F(DtmMainTest, LanguageFallsBackToTheFirstListedLanguage) {
    struct Case {
        bool withDeviceType;
        int32_t requested;
        int32_t expected;
    };
    // The device type lists language 9 only. A request for 1031 therefore ends at 9 and a request
    // for 9 stays; without InitNew there is no list to check against, so 1033 is taken as asked.
    for (const Case& c : {Case{true, 1031, 9}, Case{true, 9, 9}, Case{false, 1033, 1033}}) {
        SCOPED_TRACE(std::to_string(c.requested) + (c.withDeviceType ? " listed" : " no list"));
        // Drops the previous pass's instance without a release; it never had a channel, so there
        // is no connection to end.
        dtm = dtm::CreateDTMMain();
        if (c.withDeviceType) {
            ASSERT_TRUE(dtm->IDtm_InitNew(kDeviceTypeXml));
        }
        EXPECT_TRUE(dtm->IDtm_SetLanguage(c.requested));
        EXPECT_EQ(Ctx().GUIManager()->LanguageId(), c.expected);
    }
}

TEST_F(DtmMainTest, ConfigRegistersTheFiveUserUnitsFromTheirParameters) {
    NewInstance();
    int n = 0;
    for (const rules::UserUnit& unit : rules::UserUnits()) {
        // Factors run 2.5, 3.5 and so on, and each text carries its unit's own code, so a text
        // registered under the wrong code would show. The values are set without DataChanged,
        // which leaves it to the Config call below to bring them into the unit table.
        Params().Item(unit.FactorElement)->IPrivateDataElement_SetTransientValue(Variant(2.5 + n));
        Params()
            .Item(unit.TextElement)
            ->IPrivateDataElement_SetTransientValue(Variant("uu" + std::to_string(unit.Code)));
        ++n;
    }
    // NewInstance has already run Config once, so the selections are counted from here.
    const int selectionsBefore = rules->HardwareListSelections;
    // Config has to give this lock up again, which is checked after the call.
    EXPECT_TRUE(Params().LockDataSet());

    EXPECT_TRUE(dtm->IDtm_Config(kMaintenanceUser));
    EXPECT_EQ(Ctx().UserAccess()->UserLevel(), framework::kUserLevelMaintenance);
    EXPECT_EQ(rules->HardwareListSelections, selectionsBefore + 1);
    // One from NewInstance and one from the call above.
    EXPECT_EQ(frame->ConfigApplied, 2);
    EXPECT_FALSE(Params().IsLocked());
    const auto& units = *dtm->DataModel()->HartUnitsTable();
    for (const rules::UserUnit& unit : rules::UserUnits()) {
        EXPECT_EQ(units.UnitText(unit.Code), "uu" + std::to_string(unit.Code));
    }

    // Invalid user information: the result is False, the rest still runs.
    EXPECT_FALSE(dtm->IDtm_Config("<FDT><FDTUserInformation userLevel=\"guest\"/></FDT>"));
    EXPECT_EQ(frame->ConfigApplied, 3);
    EXPECT_EQ(rules->HardwareListSelections, selectionsBefore + 2);
}

TEST_F(DtmMainTest, NothingIsThrownOutOfTheFrameInterface) {
    NewInstance();
    // Raises a VB-style error inside the frame's callback; further down a standard exception takes
    // the same way, so both kinds must be caught before they reach the frame.
    frame->OnConfigApplied = [] { platform::RaiseError(platform::vbErrTypeMismatch); };
    ASSERT_TRUE(Params().LockDataSet());
    EXPECT_FALSE(dtm->IDtm_Config(kMaintenanceUser));
    EXPECT_FALSE(Params().IsLocked());  // unlocked after the failure too

    frame->OnConfigApplied = [] { throw std::runtime_error("frame gone"); };
    EXPECT_FALSE(dtm->IDtm_Config(kMaintenanceUser));

    // A monitor that fails does not change the result either.
    class ThrowingMonitor : public dtm::IMonitorSink {
        void MessageLine(const std::string&, int32_t, bool) override {
            throw std::runtime_error("monitor");
        }
    };
    const auto broken = std::make_shared<ThrowingMonitor>();
    dtm->SetCtlMonitorPointer(broken);
    // The call still answers True and takes effect although writing to the monitor throws.
    EXPECT_TRUE(dtm->IDtm_PrivateDialogEnabled(false));
    EXPECT_FALSE(Ctx().PrivateDialogEnabled());
}

// The steps build on each other: the order code set before the upload is what lets the download
// pass, and the edit made after the save is what makes the release ask for storing.
TEST_F(DtmMainTest, LifeOfAnInstanceFromInitNewToRelease) {
    StartDevice();
    NewInstance();
    EXPECT_EQ(Ctx().GUIManager()->LanguageId(), 9);  // 1033 is not listed

    // Connect: "CommStatus" follows the channel and the validation.
    ASSERT_TRUE(dtm->IDtm_SetCommunication(channel));
    EXPECT_EQ(CommStatus(), dtm::kCommStatusChannelSet);
    // Refusing a null channel does not disturb the one already set. Connect hands that same
    // channel over again, which is accepted because no connection exists yet.
    EXPECT_FALSE(dtm->IDtm_SetCommunication(nullptr));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(CommStatus(), dtm::kCommStatusValidated);
    // vbYesNo is 4 and vbCritical 16, so the question about a foreign device would carry 20, and
    // 20 & 4 gives 4. A box with only an OK button gives 0 and passes.
    for (const auto& box : host->MsgBoxes()) {
        EXPECT_NE(box.buttons & platform::vbYesNo, platform::vbYesNo);  // no device question
    }
    EXPECT_FALSE(dtm->IDtm_SetCommunication(channel));  // not while connected

    // Upload: the data set equals the device.
    device->SetOrderCode("QH52011234");
    ASSERT_TRUE(Upload("UP-1"));
    EXPECT_EQ(frame->Uploads.back().InvokeId, "UP-1");
    EXPECT_EQ(DataStatus(), 1);
    // The code set on the converter has arrived in the data set, where the download's check will
    // look for it.
    EXPECT_EQ(platform::CStr(Value("TC_C_Number_Detected/C_NUMBER_DETECTED")), "QH52011234");

    // Edit: the data set differs from the device.
    const std::string unitText =
        "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss";
    SetValue(unitText, Variant("bbl/d"));
    EXPECT_EQ(DataStatus(), 2);

    // Download: the order codes fit, so the changed value reaches the device.
    ASSERT_TRUE(dtm->IDtmOnlineParameter_DownloadRequest("DOWN-1", "FDT"));
    // The request returns before anything is written: the converter's order code has to be read
    // first, and the check and the transfer follow while the loop runs.
    EXPECT_TRUE(dtm->DownloadWaitsForOrderCode());
    RunUntil([&] { return !frame->Downloads.empty(); });
    ASSERT_EQ(frame->Downloads.size(), 1u);
    EXPECT_EQ(frame->Downloads[0].InvokeId, "DOWN-1");
    EXPECT_TRUE(frame->Downloads[0].Success);
    // Both sides hold "QH52011234", so "234" meets "234" in the single check.
    EXPECT_EQ(rules->FitChecks, 1);
    EXPECT_EQ(DataStatus(), 1);
    // Read from the converter itself rather than the data set, which shows that the value was
    // really transferred.
    EXPECT_EQ(platform::CStr(device->Value(32391, 33)), "bbl/d");

    // Save: "DataStatus" 0; a reload gives every value back.
    SetValue(unitText, Variant("gal/s"));
    platform::PropertyBag bag;
    // The data set now holds "gal/s" while the converter still has "bbl/d", so a later "gal/s" can
    // only come from the bag.
    ASSERT_TRUE(dtm->Class_WriteProperties(bag));
    EXPECT_EQ(DataStatus(), 0);
    EXPECT_EQ(Params().DataSetModified(), 0);

    // A second instance beside the first, without InitNew: loading builds the model by itself.
    auto reloaded = dtm::CreateDTMMain();
    ASSERT_TRUE(reloaded->Class_ReadProperties(bag));
    framework::Parameters& copy = *reloaded->DTMContext()->Parameters();
    EXPECT_EQ(copy.Count(), Params().Count());
    for (const auto& element : Params()) {
        const std::string name = element->IPrivateDataElement_Name();
        if (name == "CommStatus" || name == "IsMethodRunning") continue;  // session state
        // A record's header is built afresh for every request.
        if (name.ends_with("/header")) continue;
        const auto other = copy.Find(name);
        // Without this stop, a missing element would be dereferenced in the comparison below.
        ASSERT_NE(other, nullptr) << name;
        EXPECT_TRUE(platform::VariantsEqual(element->IPrivateDataElement_TransientValue(),
                                            other->IPrivateDataElement_TransientValue()))
            << name;
    }
    EXPECT_EQ(platform::CLng(copy.Item("DataStatus")->IPrivateDataElement_TransientValue()), 0);
    EXPECT_EQ(platform::CStr(copy.Item(unitText)->IPrivateDataElement_TransientValue()), "gal/s");

    // Release while connected, with a change after the save: the frame is asked to store it.
    SetValue(unitText, Variant("l/min"));
    // The release asks the frame to save only for a changed data set, so the change must have been
    // noticed before the call.
    ASSERT_EQ(Params().DataSetModified(), 1);
    ASSERT_TRUE(Params().LockDataSet());
    // No events are pumped afterwards: the connection, the channel and the lock must all be gone
    // by the time the call returns.
    EXPECT_TRUE(dtm->IDtm_PrepareToRelease());
    EXPECT_EQ(frame->SaveRequests, 1);
    EXPECT_EQ(frame->PreparedToRelease, 1);
    EXPECT_EQ(Params().DataSetState(), 4);
    EXPECT_FALSE(Params().IsLocked());
    EXPECT_FALSE(Comm().CommunicationActive());
    EXPECT_EQ(Comm().Communication(), nullptr);
    EXPECT_EQ(CommStatus(), dtm::kCommStatusReleased);

    // Prepared once, the data set is not offered for saving again.
    EXPECT_TRUE(dtm->IDtm_PrepareToRelease());
    EXPECT_EQ(frame->SaveRequests, 1);
}

TEST_F(DtmMainTest, ADeviceOfAnotherTypeAsksWhetherToCancelTheConnection) {
    // No keeps the connection to the foreign device and Yes ends it; the table holds the state and
    // the "CommStatus" expected for each answer.
    struct Case {
        int answer;
        int32_t state;
        int32_t commStatus;
    };
    for (const Case& c : {Case{platform::vbNo, framework::csValidConnected, 3},
                          Case{platform::vbYes, framework::csDisconnected, 6}}) {
        SCOPED_TRACE(c.answer);
        device::DeviceOptions options;
        options.DeviceType = 66;
        // Clears away the previous pass. The first time round there is no instance yet and this
        // does no more than run the loop.
        ReleaseInstance();
        channel.reset();
        device.reset();
        StartDevice(options);
        NewInstance();
        // Queued before connecting, because the question comes up while the loop runs and the test
        // cannot step in then.
        host->QueueMsgBoxAnswer(c.answer);
        // The host keeps the boxes of earlier passes, so only the increase counts. The wait below
        // needs it too: with Yes the expected state is csDisconnected, which already holds before
        // the connect gets going, so the state alone would end the wait too early.
        const size_t boxes = host->MsgBoxes().size();

        ASSERT_TRUE(dtm->IDtm_SetCommunication(channel));
        ASSERT_TRUE(Comm().Connect());
        // A Yes ends the connection (a disconnect): not online, the next connect asks again.
        RunUntil(
            [&] { return host->MsgBoxes().size() > boxes && Comm().ConnectionState() == c.state; });
        ASSERT_EQ(host->MsgBoxes().size(), boxes + 1);
        const auto& box = host->MsgBoxes().back();
        // The buttons are 4 | 16, that is 20.
        EXPECT_EQ(box.buttons, platform::vbYesNo | platform::vbCritical);
        EXPECT_NE(box.prompt.find("device type 66"), std::string::npos);
        EXPECT_EQ(Comm().ConnectionState(), c.state);
        EXPECT_EQ(CommStatus(), c.commStatus);
    }
}

TEST_F(DtmMainTest, CommunicationReleaseWithAndWithoutAConnection) {
    StartDevice();
    NewInstance();

    // Without a connection the channel is dropped at once and the frame told.
    ASSERT_TRUE(dtm->IDtm_SetCommunication(channel));
    EXPECT_TRUE(dtm->IDtm_PrepareToReleaseCommunication());
    // Already counted when the call returns, with no events pumped in between.
    EXPECT_EQ(frame->PreparedToReleaseCommunication, 1);
    EXPECT_EQ(Comm().Communication(), nullptr);
    EXPECT_EQ(CommStatus(), dtm::kCommStatusReleasePrepared);
    EXPECT_TRUE(dtm->IDtm_ReleaseCommunication());
    EXPECT_EQ(CommStatus(), dtm::kCommStatusReleased);

    // With one the disconnect runs first; its end drops the channel and tells the frame.
    ASSERT_TRUE(Connect());
    // While the connection is active both calls are refused and leave it as it is; only
    // PrepareToReleaseCommunication starts to end it.
    EXPECT_FALSE(dtm->IDtm_ReleaseCommunication());  // still active
    EXPECT_FALSE(dtm->IDtm_PrepareToDelete());
    // True here means only that the disconnect has started. The count stays at 1 and the channel
    // stays set until the loop has run.
    EXPECT_TRUE(dtm->IDtm_PrepareToReleaseCommunication());
    EXPECT_EQ(frame->PreparedToReleaseCommunication, 1);
    EXPECT_NE(Comm().Communication(), nullptr);
    RunUntil([&] { return frame->PreparedToReleaseCommunication == 2; });
    EXPECT_EQ(frame->PreparedToReleaseCommunication, 2);
    EXPECT_EQ(Comm().Communication(), nullptr);
    EXPECT_FALSE(Comm().CommunicationActive());
    // The first letter is left out of the search so that "Communication" and "communication" are
    // both found.
    for (const std::string& error : Ctx().ErrorMessages()) {
        EXPECT_EQ(error.find("ommunication"), std::string::npos) << error;
    }

    EXPECT_TRUE(dtm->IDtm_ReleaseCommunication());
    EXPECT_TRUE(dtm->IDtm_PrepareToDelete());
    EXPECT_EQ(Params().DataSetState(), 4);
}

TEST_F(DtmMainTest, AutoConnectConnectsWithTheChannelAndTheReleaseEndsIt) {
    for (const bool autoConnect : {false, true}) {
        SCOPED_TRACE(autoConnect);
        ReleaseInstance();
        channel.reset();
        device.reset();
        StartDevice();
        NewInstance();
        // Set before the channel is handed over, since that call is what starts the automatic
        // connect.
        dtm::DTMStateOf(Ctx())->DTMOptions->SetAutoConnect(autoConnect);

        ASSERT_TRUE(dtm->IDtm_SetCommunication(channel));
        // Without auto-connect this condition never comes true and the wait runs to its limit,
        // which shows that the DTM does not connect on its own even given time.
        RunUntil([&] { return Comm().ConnectionState() >= framework::csValidConnected; });
        EXPECT_EQ(Comm().ConnectionState(),
                  autoConnect ? framework::csValidConnected : framework::csDisconnected);
        EXPECT_EQ(channel->Connected(), autoConnect);
        EXPECT_EQ(CommStatus(),
                  autoConnect ? dtm::kCommStatusValidated : dtm::kCommStatusChannelSet);

        // The frame releases the communication: the connection ends, then the channel goes.
        EXPECT_TRUE(dtm->IDtm_PrepareToReleaseCommunication());
        // Without a connection the frame was already told during the call, so the wait ends at
        // once.
        RunUntil([&] { return frame->PreparedToReleaseCommunication > 0; });
        EXPECT_EQ(frame->PreparedToReleaseCommunication, 1);
        EXPECT_TRUE(dtm->IDtm_ReleaseCommunication());
        EXPECT_FALSE(channel->Connected());
        EXPECT_FALSE(Comm().CommunicationActive());
        EXPECT_EQ(Comm().Communication(), nullptr);
        EXPECT_EQ(CommStatus(), dtm::kCommStatusReleased);
        // The frame object serves both passes, and a leftover 1 would satisfy the next pass's wait
        // too early.
        frame->PreparedToReleaseCommunication = 0;
    }

    // A connect that fails does not fail the channel's hand-over.
    ReleaseInstance();
    channel.reset();
    device.reset();
    StartDevice();
    // A converter that does not answer lets the automatic connect start and then fail.
    device->SetSilent(true);
    NewInstance();
    dtm::DTMStateOf(Ctx())->DTMOptions->SetAutoConnect(true);
    EXPECT_TRUE(dtm->IDtm_SetCommunication(channel));
    // Waits for the attempt to be over; the state checked next is then its result, not the state
    // from before it.
    RunUntil([&] { return !Comm().CommunicationActive(); });
    EXPECT_EQ(Comm().ConnectionState(), framework::csDisconnected);
}

TEST_F(DtmMainTest, TheDisconnectEndIsRecognisedInAnyLetterCase) {
    StartDevice();
    NewInstance();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(dtm->IDtm_PrepareToReleaseCommunication());
    // Copied now, because the id is cleared once the disconnect's end has been handled.
    const std::string id = dtm->DisconnectInvokeId();
    // Guards the test itself: an id without capital letters would equal its lower-case form and
    // the check would prove nothing.
    ASSERT_NE(platform::LCase(id), id);
    // The end arrives once the channel's answer has ended the connection, spelt otherwise.
    loop.Post([&] {
        // A failing ASSERT leaves only this lambda; the checks after the loop still run.
        ASSERT_FALSE(Comm().CommunicationActive());
        dtm->IPrivateProcess_OnProcessFinished("", Variant(true));  // never the disconnect
        EXPECT_EQ(frame->PreparedToReleaseCommunication, 0);
        dtm->IPrivateProcess_OnProcessFinished(platform::LCase(id), Variant(true));
    });
    loop.DoEvents();

    // Exactly one: the end is not reported to the frame a second time.
    EXPECT_EQ(frame->PreparedToReleaseCommunication, 1);
    EXPECT_EQ(Comm().Communication(), nullptr);
    EXPECT_TRUE(dtm->DisconnectInvokeId().empty());
    EXPECT_TRUE(Ctx().ErrorMessages().empty());
}

TEST_F(DtmMainTest, ForeignLockSurvivesReleaseAndUnlockEventUnlocksThePages) {
    NewInstance();
    // A lock announced by the frame for someone else is not this instance's to give up, unlike the
    // lock taken with LockDataSet, which a release ends.
    dtm->IFdtEvents_OnLockDataSet(kSystemTag, "someone else");
    EXPECT_TRUE(Params().IsForeignLocked());
    EXPECT_TRUE(dtm->IDtm_PrepareToRelease());
    EXPECT_TRUE(Params().IsForeignLocked());

    // Locks the pages by hand so that the unlock event has something to undo.
    Ctx().GUIManager()->SetLockState(true);
    EXPECT_TRUE(dtm->IFdtEvents_OnUnlockDataSet(kSystemTag, "someone else"));
    EXPECT_FALSE(Params().IsForeignLocked());
    EXPECT_FALSE(Ctx().GUIManager()->LockState());
    // An event for another instance is the container's to refuse.
    EXPECT_FALSE(dtm->IFdtEvents_OnUnlockDataSet("OTHER-TAG", "someone else"));
}

}  // namespace
}  // namespace dtm_main_test

namespace dtm_main_test {
namespace {

// A DTM held by a static object is released during the process's exit, after the statics made
// since it was held (by its own work) were destroyed: whatever its release reads is still
// there. Run in a child process, which must end normally (the sanitizers abort it otherwise).
TEST(DtmReleasedAtExit, ItsReleaseReadsNothingDestroyed) {
    // In this style the child runs the test binary afresh instead of continuing from a fork of the
    // running process, so its statics are created in the child itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct Held {
                // The loop comes before the scope that makes it current, and both come before the
                // DTM, so each is still there while the members after it are destroyed.
                platform::EventLoop Loop{std::make_shared<platform::ManualClock>()};
                platform::EventLoop::ScopedCurrent Current{Loop};
                std::shared_ptr<dtm::DTMMain> Dtm = dtm::CreateDTMMain();
                // Runs inside std::exit, which destroys statics in the reverse order of their
                // completion: those first created by InitNew, Config or the tree update are gone
                // by now. The members still exist while this body runs, so the loop can carry out
                // what the release queued.
                ~Held() {
                    Dtm->IDtm_PrepareToRelease();
                    Loop.DoEvents();
                }
            };
            static Held held;
            held.Dtm->IDtm_InitNew(kDeviceTypeXml);
            held.Dtm->IDtm_Config(kMaintenanceUser);
            const auto navigation = std::dynamic_pointer_cast<dtm::clsNavigation>(
                dtm::DTMStateOf(*held.Dtm->DTMContext())->Navigation);
            navigation->UpdateCurTreeStructure();
            std::exit(navigation->CurTreeStructure().empty() ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace dtm_main_test
