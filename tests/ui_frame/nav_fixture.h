/*
 * Supplies the XML samples and the NavTest fixture that the navigation tests build on. The
 * constructor writes the navigation file, creates the two state elements and attaches State to the
 * Context; the browser exists from then on but has no parts until a test calls Open(). Tests
 * change an element with Set(), run a ui:: procedure and read the outcome with Value() or from a
 * part.
 */
#pragma once
// A navigation browser over a DTM instance of the ui_frame fixture: navigation files for both
// looks in the XML data folder, the DTM state elements "CommStatus" and "DataStatus", a
// DTMState with options, and a small tree.

#include <fstream>
#include <memory>
#include <string>

#include "datamodel/element_creation.h"
#include "dtm/dtm_options.h"
#include "dtm/dtm_state.h"
#include "framework/communication_manager.h"
#include "ui/frame/nav_browser.h"
#include "ui/frame/nav_status.h"
#include "ui_frame_fixture.h"

namespace ui_frame_test {

// Names all six parts, which is what makes a load raise NavigationLoaded; with one part fewer the
// file would load silently.
inline constexpr const char* kNavigationFile = R"xml(<navigation>
  <part name="NavHeadline"/><part name="NavToolbar"/><part name="NavTreeView"/>
  <part name="NavContainer"/><part name="NavStatusBar"/><part name="NavStatusBarExt"/>
</navigation>)xml";

// Covers the forms of invisibleStatus: "false", empty and absent leave a node visible, "TRUE"
// hides it. Node4 has no flag, so it shows whether hiding reaches the sub-tree.
inline constexpr const char* kTree = R"xml(<treeview>
  <node key="Node0" functionId="10" ctl="kv83mt06_1_00.no_contents" caption="Device" invisibleStatus="false">
    <node key="Node1" functionId="40" ctl="kv83mt06_1_00.ctlStyleGuide" caption="Look"/>
    <node key="Node2" functionId="41" ctl="kv83mt06_1_00.ctlUnknown" caption="Unknown page" invisibleStatus=""/>
    <node key="Node3" functionId="50" ctl="kv83mt06_1_00.ctlStyleGuide" caption="Hidden" invisibleStatus="TRUE">
      <node key="Node4" functionId="60" ctl="kv83mt06_1_00.ctlStyleGuide" caption="Below hidden"/>
    </node>
  </node>
</treeview>)xml";

class NavTest : public UiFrameTest {
  protected:
    NavTest() {
        // std::ofstream creates no folders and fails silently, so XMLData must exist before this
        // constructor body runs.
        std::ofstream(Folder() / "XMLData" / "NavPrivate.xml") << kNavigationFile;
        CommStatus = datamodel::CreateDataElement(
            Params(), "CommStatus", platform::Variant(int32_t{6}), datamodel::dvtInt32, -1);
        DataStatus = datamodel::CreateDataElement(
            Params(), "DataStatus", platform::Variant(int32_t{0}), datamodel::dvtInt32, -1);
        // Value() reads the transient value, so the start values are written there too.
        Set(CommStatus, 6);
        Set(DataStatus, 0);
        State->DTMOptions = std::make_shared<dtm::clsDTMOptions>();
        Context->SetDTMState(State);
    }
    // Runs before the members and the base class are destroyed, so the Context lets go of State
    // first.
    ~NavTest() override { Context->SetDTMState(nullptr); }

    // Lays out the frames of the current look and loads the navigation file.
    void Open() {
        // The frames follow the look in force at this moment, so SetLook must come before Open()
        // when a test depends on the layout.
        ui::InitStatusWindowColumns(Browser, Context.get());
        // ASSERT_TRUE leaves only Open(), not the calling test, which would go on with null parts.
        ASSERT_TRUE(Browser->LoadNavigation((Folder() / "XMLData" / "NavPrivate.xml").string()));
    }
    framework::CommunicationManager& Comm() { return *Context->CommunicationManager(); }
    int32_t Value(const datamodel::DataElementRef& element) {
        return platform::CLng(element->IPrivateDataElement_TransientValue());
    }
    void Set(const datamodel::DataElementRef& element, int32_t value) {
        element->IPrivateDataElement_SetTransientValue(platform::Variant(value));
    }

    std::shared_ptr<ui::NavBrowser> Browser = ui::NavBrowser::Create();
    std::shared_ptr<dtm::DTMState> State = std::make_shared<dtm::DTMState>();
    datamodel::DataElementRef CommStatus;
    datamodel::DataElementRef DataStatus;
};

}  // namespace ui_frame_test
