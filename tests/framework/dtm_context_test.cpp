/*
 * Checks that a context creates its helper objects, connects them to the DTM, data model and
 * frame, shows or suppresses messages, looks up texts, and saves and restores its elements and
 * parts. The message tests install a scripted host that records the boxes and supplies the
 * answers. The persistence tests share one call log between elements and parts, so the order of
 * calls can be compared as a whole. Writing and reading go through a property bag, and a failure
 * shows in the return value and in LastPersistError.
 */
#include "framework/dtm_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/communication_manager.h"
#include "framework/dtm_device_type.h"
#include "framework/fakes.h"
#include "framework/fdt/frame_activex_requests.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"

namespace framework {
namespace {

using testing::CallLog;
using testing::FakePersist;
using testing::MakeElement;

TEST(DTMContextTest, CreateMakesAndWiresTheOwnedObjects) {
    auto context = DTMContext::Create();
    EXPECT_NE(context->Parameters(), nullptr);
    EXPECT_NE(context->GUIManager(), nullptr);
    EXPECT_NE(context->Dictionary(), nullptr);
    EXPECT_NE(context->XMLHelpers(), nullptr);
    EXPECT_NE(context->CommunicationManager(), nullptr);
    EXPECT_NE(context->OnlineProcessManager(), nullptr);
    EXPECT_NE(context->UserAccess(), nullptr);
    EXPECT_NE(context->DeviceType(), nullptr);
    EXPECT_EQ(context->Parameters()->Context(), context);
    EXPECT_EQ(context->Parameters()->DataModel(), nullptr);

    // The owned objects do not keep the context alive.
    std::weak_ptr<DTMContext> weak = context;
    // The parameters are held on their own so that they outlive the context. Resetting the only
    // strong reference must then destroy it, and the back reference must read as null instead of
    // dangling.
    const auto params = context->Parameters();
    context.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(params->Context(), nullptr);
}

TEST(DTMContextTest, InitBindsCollaboratorsAndHoldsTheDtmWeakly) {
    const auto context = DTMContext::Create();
    auto dtm = std::make_shared<platform::Object>();
    auto model = std::make_shared<testing::FakeModel>(testing::NewLog());
    auto comm = std::make_shared<platform::Object>();
    context->Init(dtm, model, comm, nullptr);

    EXPECT_EQ(context->Dtm(), dtm);
    EXPECT_EQ(context->DataModel(), model);
    // Init also hands the model on to the parameters, which have none after Create.
    EXPECT_EQ(context->Parameters()->DataModel(), model);
    EXPECT_EQ(context->CommObj(), comm);
    // This drops the last strong reference to the DTM, so a context that owned it would still
    // return it here.
    dtm.reset();
    EXPECT_EQ(context->Dtm(), nullptr);
}

TEST(DTMContextTest, InitNewTakesTheDeviceTypeAndInitialisesTheParts) {
    auto log = testing::NewLog();
    const auto context = DTMContext::Create();
    context->AddPersistObject(std::make_shared<FakePersist>("Archive", log), "Archive");
    const auto deviceType = std::make_shared<DtmDeviceType>();

    // The context adopts the very object passed in, not a copy, and calls each registered part
    // once to initialise it.
    context->InitNew(deviceType);
    EXPECT_EQ(context->DeviceType(), deviceType);
    EXPECT_EQ(*log, (CallLog{"Archive:initnew"}));

    // Null does not keep the previous type; a fresh object takes its place, so DeviceType can
    // still be dereferenced afterwards.
    context->InitNew(nullptr);
    EXPECT_NE(context->DeviceType(), nullptr);
    EXPECT_NE(context->DeviceType(), deviceType);
}

// A container that also offers both optional frame interfaces. Requests are answered with true and
// notifications are ignored, since the tests look only at which object the context returns.
class FullFrame : public fdt::IFdtContainer,
                  public fdt::IDtmEvents,
                  public fdt::FrameActiveXRequests {
  public:
    bool IFdtContainer_SaveRequest(const std::string&) override { return true; }
    void IDtmEvents_OnUploadFinished(const std::string&, bool) override {}
    void IDtmEvents_OnDownloadFinished(const std::string&, bool) override {}
    void IDtmEvents_OnPreparedToRelease(const std::string&) override {}
    void IDtmEvents_OnPreparedToReleaseCommunication(const std::string&) override {}
    void IDtmEvents_OnConfigApplied(const std::string&) override {}
    void IDtmEvents_OnInvokeFunctionRequestFinished(const std::string&, bool) override {}
    bool IDtmEvents_PrintRequest(const std::string&, const std::string&) override { return true; }
    bool FrameActiveXRequests_CloseActiveXControlRequest(const std::string&) override {
        return true;
    }
};

// Offers the container interface alone, so a search for the other two must come back null.
class BareContainer : public fdt::IFdtContainer {
  public:
    bool IFdtContainer_SaveRequest(const std::string&) override { return true; }
};

TEST(DTMContextTest, FrameInterfacesAreTheContainersWhenItOffersThem) {
    const auto context = DTMContext::Create();
    EXPECT_EQ(context->FrameEvents(), nullptr);

    const auto frame = std::make_shared<FullFrame>();
    context->SetContainer(frame);
    // With several bases, each interface may sit at its own address within the object. The cast
    // picks the matching base, so the comparison shows that the context returns this frame and not
    // a wrapper.
    EXPECT_EQ(context->FrameEvents().get(), static_cast<fdt::IDtmEvents*>(frame.get()));
    EXPECT_EQ(context->FrameActiveXRequests().get(),
              static_cast<fdt::FrameActiveXRequests*>(frame.get()));

    // Replacing the container must also drop the interfaces found on the earlier frame.
    context->SetContainer(std::make_shared<BareContainer>());
    EXPECT_EQ(context->FrameEvents(), nullptr);
    EXPECT_EQ(context->FrameActiveXRequests(), nullptr);
}

// --- Messages and texts ------------------------------------------------------------------------

class DTMContextHostTest : public ::testing::Test {
  protected:
    // The context is never given the host directly; it reaches it through this global setting.
    void SetUp() override { platform::SetHost(host); }
    // Runs even after a failed ASSERT in the test body, so the scripted host does not stay
    // installed for later tests.
    void TearDown() override { platform::SetHost(nullptr); }

    std::shared_ptr<platform::ScriptedHost> host = std::make_shared<platform::ScriptedHost>();
    std::shared_ptr<DTMContext> context = DTMContext::Create();
};

TEST_F(DTMContextHostTest, ErrorMessageIsRecordedAndShownOnlyWithPrivateDialogs) {
    context->ErrorMessage("Error closing user interaces.");
    ASSERT_EQ(host->MsgBoxes().size(), 1u);
    EXPECT_EQ(host->MsgBoxes()[0].prompt, "Error closing user interaces.");
    EXPECT_EQ(host->MsgBoxes()[0].buttons, platform::vbOKOnly | platform::vbCritical);

    // Private dialogs are on by default, as the first message shows. Switched off, the second
    // message is still recorded, but the number of boxes stays at 1.
    context->SetPrivateDialogEnabled(false);
    context->ErrorMessage("Cannot shut down communication.");
    EXPECT_EQ(host->MsgBoxes().size(), 1u);
    EXPECT_EQ(context->ErrorMessages(),
              (std::vector<std::string>{"Error closing user interaces.",
                                        "Cannot shut down communication."}));
}

TEST_F(DTMContextHostTest, MessageBoxAsksTheHostOrTakesTheDefaultWithoutPrivateDialogs) {
    // Only one answer is queued. The first box takes it and returns vbNo; the second finds the
    // queue empty and returns vbOK.
    host->QueueMsgBoxAnswer(platform::vbNo);
    EXPECT_EQ(context->MessageBox("Other device?", 20), platform::vbNo);
    EXPECT_EQ(context->MessageBox("Done", 0, "Zero point"), platform::vbOK);
    ASSERT_EQ(host->MsgBoxes().size(), 2u);
    EXPECT_FALSE(host->MsgBoxes()[0].title.empty());  // the component's title
    EXPECT_EQ(host->MsgBoxes()[1].title, "Zero point");

    context->SetPrivateDialogEnabled(false);
    // No box is shown, so the default button answers: the second button of a Yes/No box is No. The
    // box count staying at 2 confirms that the host was not asked.
    EXPECT_EQ(context->MessageBox("Other device?", platform::vbYesNo | platform::vbDefaultButton2),
              platform::vbNo);
    EXPECT_EQ(host->MsgBoxes().size(), 2u);
}

TEST(DTMContextTextTest, GetTextReadsCommonUseOrGivesTheKey) {
    const auto folder = std::filesystem::temp_directory_path() / "dtm_context_test_texts";
    std::filesystem::create_directories(folder / "XMLData");
    std::ofstream(folder / "XMLData" / "DTMDictionary.xml")
        << "<DTMDictionary><Language id=\"9\" name=\"English\">"
           "<Section name=\"common_use\"><Entry key=\"cannot_start_param_upload\" "
           "text=\"Upload cannot be started.\"/><Entry key=\"blank\" text=\"\"/></Section>"
           "</Language></DTMDictionary>";
    // The dictionary is looked up by name in the XMLData folder below the component folder, so
    // this must be set before Load.
    platform::SetComponentFolder(folder);
    const auto context = DTMContext::Create();
    // The result is kept and asserted only after the clean-up. An ASSERT here would leave the test
    // at once on failure, with the component folder still redirected and the temporary files in
    // place.
    const bool loaded = context->Dictionary()->Load(*context, "DTMDictionary");
    platform::SetComponentFolder({});
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(loaded);

    // The folder is already deleted at this point, so the texts must come from what Load kept in
    // memory.
    EXPECT_EQ(context->GetText("cannot_start_param_upload"), "Upload cannot be started.");
    EXPECT_EQ(context->GetText("blank"), "");  // an entry with an empty text is a text
    EXPECT_EQ(context->GetText("no_such_key"), "no_such_key");
}

// --- Persistence --------------------------------------------------------------------------------

// A context with two elements and two parts, everything logging into one call log.
struct PersistSetup {
    // The order of these calls is the order the tests expect in the log: a before b, then the
    // archive before the persist manager.
    explicit PersistSetup(testing::CallLogPtr l) : log(std::move(l)) {
        context->Parameters()->Add(a);
        context->Parameters()->Add(b);
        context->AddPersistObject(archive, "DTMArchive");
        context->AddPersistObject(persistMan, "clsPersistMan");
    }
    // Must stay ahead of the elements and parts: members are initialised in order of declaration,
    // and those below are built with this log.
    testing::CallLogPtr log;
    std::shared_ptr<DTMContext> context = DTMContext::Create();
    std::shared_ptr<testing::FakeElement> a = MakeElement("a", log);
    std::shared_ptr<testing::FakeElement> b = MakeElement("b", log);
    std::shared_ptr<FakePersist> archive = std::make_shared<FakePersist>("Archive", log);
    std::shared_ptr<FakePersist> persistMan = std::make_shared<FakePersist>("PersistMan", log);
};

TEST(DTMContextPersistTest, RoundTripWritesAndReadsElementsThenPartsInOrder) {
    auto log = testing::NewLog();
    PersistSetup source(log);
    source.a->IPrivateDataElement_SetTransientValue(int32_t{42});
    source.b->IPrivateDataElement_SetTransientValue("text");
    // Registering under an existing key (other case) replaces the part in its place.
    auto archive2 = std::make_shared<FakePersist>("Archive2", log);
    archive2->Value = "archived";
    // dtmarchive matches DTMArchive regardless of case. The new part takes over the old one's
    // position, so Archive2 is logged before PersistMan and the first archive is not called at
    // all.
    source.context->AddPersistObject(archive2, "dtmarchive");
    source.persistMan->Value = "<PersistMan/>";
    // Set to 1 so that the return to 0 after a successful write can be seen.
    source.context->Parameters()->SetDataSetModified(1);

    platform::PropertyBag bag;
    EXPECT_TRUE(source.context->WriteToPropBag(bag));
    EXPECT_EQ(*log, (CallLog{"write:a", "write:b", "Archive2:write", "PersistMan:write"}));
    EXPECT_EQ(source.context->Parameters()->DataSetModified(), 0);

    log->clear();
    PersistSetup target(log);
    target.archive = std::make_shared<FakePersist>("Archive2", log);
    // Assigning the member alone is not enough, since the context still holds the part registered
    // by the constructor. Registering again under the same key replaces it.
    target.context->AddPersistObject(target.archive, "DTMArchive");
    target.context->Parameters()->SetDataSetModified(1);
    EXPECT_TRUE(target.context->ReadFromPropBag(bag));

    // Untracked means that change tracking was off while the elements were read. Otherwise loading
    // stored values could count as an edit; tracking must be on again once reading ends.
    EXPECT_EQ(*log, (CallLog{"read:a:untracked", "read:b:untracked", "Archive2:read",
                             "PersistMan:read"}));
    EXPECT_EQ(platform::CLng(target.a->IPrivateDataElement_TransientValue()), 42);
    EXPECT_EQ(platform::CStr(target.b->IPrivateDataElement_TransientValue()), "text");
    EXPECT_EQ(target.archive->Value, "archived");
    EXPECT_EQ(target.persistMan->Value, "<PersistMan/>");
    EXPECT_TRUE(target.context->Parameters()->TrackChanges());
    EXPECT_EQ(target.context->Parameters()->DataSetModified(), 0);
    EXPECT_EQ(target.context->LastPersistError(), "");
}

TEST(DTMContextPersistTest, FailuresAreReportedAsFalseAndDoNotStopTheOthers) {
    auto log = testing::NewLog();
    PersistSetup setup(log);
    // Two kinds of failure at once: an element that reports it and a part that throws. The
    // exception must not escape WriteToPropBag, and the parts and elements after each failure
    // still get their turn.
    setup.a->SetFailPersist(true);
    setup.archive->Throw = true;
    setup.context->Parameters()->SetDataSetModified(1);

    platform::PropertyBag bag;
    EXPECT_FALSE(setup.context->WriteToPropBag(bag));
    EXPECT_EQ(*log, (CallLog{"write:a", "write:b", "Archive:write", "PersistMan:write"}));
    EXPECT_EQ(setup.context->Parameters()->DataSetModified(), 1);  // not stored
    EXPECT_NE(setup.context->LastPersistError().find("a"), std::string::npos);

    log->clear();
    // The element works again while the archive keeps throwing, so the failed read can only come
    // from the part.
    setup.a->SetFailPersist(false);
    EXPECT_FALSE(setup.context->ReadFromPropBag(bag));
    EXPECT_EQ(*log,
              (CallLog{"read:a:untracked", "read:b:untracked", "Archive:read", "PersistMan:read"}));
    // The error names the key the part was registered under, not the name Archive that it writes
    // to the log.
    EXPECT_NE(setup.context->LastPersistError().find("DTMArchive"), std::string::npos)
        << setup.context->LastPersistError();
    // Tracking must come back on even when a part throws during the read, or later edits would go
    // unnoticed.
    EXPECT_TRUE(setup.context->Parameters()->TrackChanges());

    // Registering a null part throws to the caller, unlike failures while writing or reading,
    // which are reported as false.
    EXPECT_THROW(setup.context->AddPersistObject(nullptr, "x"), platform::VbError);
}

}  // namespace
}  // namespace framework
