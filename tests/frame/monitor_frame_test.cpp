// The communication monitor as the reference frame opens it (function 102) beside the
// navigation: an upload shows its calls and protocol lines, password data masked, and the
// log goes into a file the user names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/reference_frame_fixture.h"
#include "frame/user_interfaces.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "ui/frame/ctl_monitor.h"
#include "ui/frame/ctl_navig_container.h"

namespace frame_test {
namespace {

// The number of lines of the log that start with text.
int LinesStartingWith(const std::string& log, const std::string& text) {
    int count = 0;
    for (size_t at = 0; at < log.size();) {
        const size_t end = log.find("\r\n", at);
        if (log.compare(at, text.size(), text) == 0) ++count;
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return count;
}

TEST_F(ReferenceFrameTest, MonitorShowsAnUploadAndSavesItsLog) {
    SimulatedConverter converter;
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    frame::UserInterfaces uis(frame);
    const std::string id = uis.Open(kTag, 102);
    ASSERT_FALSE(id.empty()) << uis.LastError();
    const auto monitor = std::dynamic_pointer_cast<ui::ctlMonitor>(uis.Control(id));
    ASSERT_NE(monitor, nullptr);
    EXPECT_NE(uis.DumpText(id).find("RichTextBox RichTextBoxComm"), std::string::npos);

    ASSERT_TRUE(frame.Connect(kTag, converter.Line.MasterEnd())) << frame.LastError();
    ASSERT_TRUE(frame.Upload(kTag)) << frame.LastError();
    const std::string log = monitor->LogText();
    EXPECT_GT(LinesStartingWith(log, "IFdtCommunication_OnTransactionResponse()"), 10) << log;
    EXPECT_GT(LinesStartingWith(log, " CmdNr = "), 10);
    EXPECT_GT(LinesStartingWith(log, " ObjNr = "), 10);
    EXPECT_GT(LinesStartingWith(log, "IFdtCommunicationEvents_OnConnectResponse()"), 0);
    // The password records' data never reach the screen.
    EXPECT_GT(LinesStartingWith(log, " Data  = **********--"), 0);
    EXPECT_EQ(log.find(" ObjNr = 1716\t"), std::string::npos);

    const std::filesystem::path file = folder_ / "monitor.log";
    host_->QueueSaveFileName(file.string());
    monitor->Item("btnSave")->Click();
    EXPECT_EQ(ReadFile(file), log + "\r\n");

    ASSERT_TRUE(uis.Close(id)) << uis.LastError();
    const size_t before = monitor->LogText().size();
    ASSERT_TRUE(frame.Upload(kTag)) << frame.LastError();
    EXPECT_EQ(monitor->LogText().size(), before);
}

// The navigation and the monitor open side by side: the monitor shows the upload, the
// navigation keeps its page, and only closing the second of them unlocks the data set.
TEST_F(ReferenceFrameTest, MonitorBesideTheNavigationShowsAnUpload) {
    SimulatedConverter converter;
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    frame::UserInterfaces uis(frame);
    const std::string nav = uis.Open(kTag, 10);
    ASSERT_FALSE(nav.empty()) << uis.LastError();
    const std::string mon = uis.Open(kTag, 102);
    ASSERT_FALSE(mon.empty()) << uis.LastError();
    const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(uis.Control(nav));
    const auto monitor = std::dynamic_pointer_cast<ui::ctlMonitor>(uis.Control(mon));
    ASSERT_TRUE(container && monitor);
    ASSERT_TRUE(container->NavigationLoaded());
    ASSERT_EQ(container->Browser()->GetNavContainer()->GUIControls().size(), 1u);
    const auto& context = *frame.Dtm(kTag)->DTMContext();

    ASSERT_TRUE(frame.Connect(kTag, converter.Line.MasterEnd())) << frame.LastError();
    ASSERT_TRUE(frame.Upload(kTag)) << frame.LastError();
    EXPECT_GT(LinesStartingWith(monitor->LogText(), "IFdtCommunication_OnTransactionResponse()"),
              10);
    EXPECT_TRUE(context.GUIManager()->GetGUI(nav) && context.GUIManager()->GetGUI(mon));
    EXPECT_EQ(container->Browser()->GetNavContainer()->GUIControls().size(), 1u);

    ASSERT_TRUE(uis.Close(nav)) << uis.LastError();
    EXPECT_TRUE(context.Parameters()->IsLocked()) << "the monitor is still open";
    ASSERT_TRUE(uis.Close(mon)) << uis.LastError();
    EXPECT_FALSE(context.Parameters()->IsLocked());
}

}  // namespace
}  // namespace frame_test
