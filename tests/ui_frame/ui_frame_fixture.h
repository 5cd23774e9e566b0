/*
 * Builds and tears down the surroundings of one test: the fixture's constructor writes a
 * dictionary into a folder of its own, points the process-wide platform state at it and wires
 * context, DTM object and container together. A test then drives controls through the public
 * members, using Container to choose the frame's answers and to read what was asked of it. The
 * order matters, because the dictionary file must exist before the context loads it and the
 * context must be initialised before it is given its container. The destructor first releases
 * whatever is still registered with the GUI manager, then puts the process-wide state back and
 * deletes the folder.
 */
#pragma once
// A DTM instance as the user controls see it, without the DTM object's own machinery: a DTM
// context with the "UsedStyleGuide" element and a dictionary from a temporary component
// folder, a stand-in DTM object that hands out the context, and a frame container that grants
// or refuses the data-set lock and records close requests (optionally releasing the control
// as the reference frame does). Manual-clock event loop, scripted host for message boxes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/element_creation.h"
#include "dtm/i_dtm_object.h"
#include "dtm/trace.h"
#include "framework/dtm_context.h"
#include "framework/fdt/frame_activex_requests.h"
#include "framework/fdt/i_dtm_activex_control.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "platform/clock.h"
#include "platform/component_info.h"
#include "platform/event_loop.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"

namespace ui_frame_test {

// The German section holds a single key, so the other entries exist in English alone. The
// valueList of UsedStyleGuide is the same string the fixture gives the element itself; keep the
// two in step.
inline constexpr const char* kDictionary = R"xml(<DTMDictionary>
  <Language id="9" name="English">
    <Section name="keys">
      <Entry key="ctlStyleGuide_lblHeader" text="Style guide"/>
      <Entry key="ctlStyleGuide_lblDesc" text="Choose the look of $(lookName)."/>
      <Entry key="lookName" text="the user interfaces"/>
      <Entry key="hart_Label1_3" text="Third"/>
      <Entry key="hart_lblPlain" text="%1 and $(lookName)"/>
      <Entry key="hart_lblEmpty" text=""/>
      <Entry key="hart_cmdGo" text="Go"/>
      <Entry key="hart_txtValue" text="never used"/>
      <Entry key="hart_ctlParameter_1" text="never used"/>
      <Entry key="hart_Tabs.2" text="Second tab"/>
      <Entry key="ctlSeparator_lblTitle" text="Outputs and inputs"/>
    </Section>
    <Section name="parameters">
      <Entry key="UsedStyleGuide" label="Look" description="Look of the user interfaces"
             valueList="0:FDT|1:Private|2:FDT|3:FDT"/>
    </Section>
  </Language>
  <Language id="7" name="Deutsch">
    <Section name="keys">
      <Entry key="ctlStyleGuide_lblHeader" text="Stil"/>
    </Section>
  </Language>
</DTMDictionary>)xml";

// The DTM object as the controls reach it.
class FakeDtm : public dtm::IDtmObject {
  public:
    std::string ClassName() const override { return "FakeDtm"; }
    // Hands out a reference to the member, which is null until the fixture's constructor assigns
    // it.
    const std::shared_ptr<framework::DTMContext>& DTMContext() const override { return Context; }
    std::shared_ptr<framework::DTMContext> Context;
};

// The frame side: lock answers and close requests.
class FakeContainer : public fdt::IFdtContainer, public fdt::FrameActiveXRequests {
  public:
    std::string ClassName() const override { return "FakeContainer"; }
    bool GrantLock = true;
    int Locks = 0;
    int Unlocks = 0;
    std::vector<std::string> CloseRequests;
    bool CloseAnswer = true;
    // Runs inside a close request (the frame's release of the control).
    std::function<void(const std::string&)> OnClose;

    bool IFdtContainer_SaveRequest(const std::string&) override { return true; }
    // Counts refused requests too, so Locks is the number of attempts and not of locks held.
    bool IFdtContainer_LockDataSet(const std::string&) override {
        ++Locks;
        return GrantLock;
    }
    // Succeeds whether or not a lock was granted before; a test compares Unlocks with Locks to
    // find an imbalance.
    bool IFdtContainer_UnlockDataSet(const std::string&) override {
        ++Unlocks;
        return true;
    }
    // The id is copied into the list before OnClose runs, since the callback may release the
    // control; nothing reads invokeId afterwards. CloseAnswer is read last, so the callback can
    // still change the answer.
    bool FrameActiveXRequests_CloseActiveXControlRequest(const std::string& invokeId) override {
        CloseRequests.push_back(invokeId);
        if (OnClose) OnClose(invokeId);
        return CloseAnswer;
    }
};

// Set-up sits in the constructor and destructor, so a derived test may override SetUp without
// calling a base version.
class UiFrameTest : public ::testing::Test {
  protected:
    UiFrameTest() {
        m_Saved = platform::App().Path;
        // Process id and test name together keep test processes running in parallel out of each
        // other's folders.
        m_Folder = std::filesystem::temp_directory_path() /
                   ("dtm_ui_frame_" + std::to_string(::getpid()) + "_" + TestName());
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder / "Resources");
        std::filesystem::create_directories(m_Folder / "XMLData");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when Load reads it below.
        std::ofstream(m_Folder / "XMLData" / "DTMDictionary.xml") << kDictionary;
        platform::SetComponentFolder(m_Folder);
        dtm::ResetTraceSwitchForTests();
        platform::SetHost(Host);

        // Must come before Init, which receives Dtm: until this assignment DTMContext() returns
        // null.
        Dtm->Context = Context;
        Context->Init(Dtm, nullptr, nullptr, nullptr);
        Context->SetContainer(Container);
        Context->SetSystemTag("FT-101");
        // ASSERT_TRUE would need a return, which a constructor does not allow, so a failure here
        // is recorded and the set-up goes on.
        EXPECT_TRUE(Context->Dictionary()->Load(*Context, "DTMDictionary"));
        EXPECT_TRUE(Context->Dictionary()->SelectLanguage(9, true));
        Look = datamodel::CreateDataElement(Params(), "UsedStyleGuide",
                                            platform::Variant(int16_t{1}), datamodel::dvtUInt8, -1);
        Look->SetControlType(datamodel::pctList);
        Look->SetValueList("0:FDT|1:Private|2:FDT|3:FDT");
        SetLook(1);
        Context->UserAccess()->SetUserLevel(2);
    }
    ~UiFrameTest() override {
        // A control left open holds the DTM object, whose context registers the control.
        for (const std::string& id : Gui().InvokeIds()) {
            // An entry that does not implement the interface is skipped here and removed by the
            // next loop.
            if (auto control =
                    std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(Gui().GetGUI(id))) {
                control->IDtmActiveXControl_PrepareToRelease();
            }
        }
        // Takes out what is still registered, such as a control that refused its release; the
        // answer above is not looked at.
        for (const std::string& id : Gui().InvokeIds()) Gui().RemoveGUI(id);
        platform::SetHost(nullptr);
        platform::SetComponentFolder(m_Saved);
        dtm::ResetTraceSwitchForTests();
        std::error_code ec;
        // The error_code overload reports a failed deletion without throwing, as an exception
        // leaving a destructor would end the test process.
        std::filesystem::remove_all(m_Folder, ec);
    }

    static std::string TestName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names: "Looks/StyleTest" and "Opens/0" give
        // "Looks_StyleTest_Opens_0". Left in, they would nest folders, and the clean-up would
        // delete just the innermost one.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        return name;
    }

    framework::Parameters& Params() { return *Context->Parameters(); }
    framework::GUIManager& Gui() { return *Context->GUIManager(); }
    void SetLook(int value) {
        Look->IPrivateDataElement_SetTransientValue(platform::Variant(value));
    }
    const std::filesystem::path& Folder() const { return m_Folder; }

    std::shared_ptr<platform::ScriptedHost> Host = std::make_shared<platform::ScriptedHost>();
    platform::EventLoop Loop{std::make_shared<platform::ManualClock>()};
    // Declared after Loop, which it refers to, and before the context and the fakes, so that those
    // are created and destroyed while this loop is current.
    platform::EventLoop::ScopedCurrent CurrentLoop{Loop};
    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
    std::shared_ptr<FakeDtm> Dtm = std::make_shared<FakeDtm>();
    std::shared_ptr<FakeContainer> Container = std::make_shared<FakeContainer>();
    datamodel::DataElementRef Look;

  private:
    std::filesystem::path m_Saved;
    std::filesystem::path m_Folder;
};

}  // namespace ui_frame_test
