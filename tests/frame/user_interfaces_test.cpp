/*
 * Opens DTM windows through UserInterfaces on a ReferenceFrame and checks that the frame's
 * windows, the DTM's GUI manager and its parameter lock stay in step. The id that Open returns is
 * the key for dumping, drawing and closing a window, and an empty id means failure, with the
 * reason in LastError. Windows are closed from three sides: by the frame, by the DTM's GUI
 * manager, and by closing the instance.
 */
#include "frame/user_interfaces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "framework/dtm_context.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"

namespace {

constexpr const char* kTag = "FT-101";

// Matches the first occurrence anywhere in the dump, not only at a line's start. On a last line
// without a newline the length runs past the end and substr cuts it there.
std::string LineOf(const std::string& dump, const std::string& start) {
    const size_t at = dump.find(start);
    if (at == std::string::npos) return {};
    return dump.substr(at, dump.find('\n', at) - at);
}

// A project with one new instance (no device behind it: the style-guide page needs none).
class UserInterfacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("frame_ui_" + platform::NewGuidString(false));
        platform::SetHost(host_);
        ASSERT_TRUE(frame_.NewProject(folder_)) << frame_.LastError();
        ASSERT_TRUE(frame_.NewInstance(kTag)) << frame_.LastError();
    }
    // Runs before the members are destroyed, so frame_ is destroyed after its folder is removed.
    // The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        platform::SetHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    framework::DTMContext& Context() { return *frame_.Dtm(kTag)->DTMContext(); }

    // Declaration order matters: the loop needs the clock, current_ the loop, and uis_ the frame.
    // Destruction runs in reverse, so uis_ goes before frame_.
    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop_{clock_};
    platform::EventLoop::ScopedCurrent current_{loop_};
    std::shared_ptr<platform::ScriptedHost> host_ = std::make_shared<platform::ScriptedHost>();
    std::filesystem::path folder_;
    frame::ReferenceFrame frame_;
    frame::UserInterfaces uis_{frame_};
};

TEST_F(UserInterfacesTest, StyleGuidePageOpensForFunction100) {
    const std::string id = uis_.Open(kTag, 100);
    ASSERT_FALSE(id.empty()) << uis_.LastError();
    // A GUID without braces: 32 hex digits and 4 hyphens.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_TRUE(Context().GUIManager()->IsTopLevel(id));
    EXPECT_TRUE(Context().Parameters()->IsLocked());

    const std::string dump = uis_.DumpText(id);
    EXPECT_EQ(LineOf(dump, "ctlStyleGuide"), "ctlStyleGuide 0,0 8640x3945");
    EXPECT_EQ(LineOf(dump, "ctlHeadline"), "ctlHeadline ctlHeadline1 0,0 8640x315");
    EXPECT_EQ(LineOf(dump, "Shape ShapeBackground"), "Shape ShapeBackground 120,435 8400x3390");
    // The 36 characters end after the caption's first two letters, so the rest of the caption is
    // left unchecked.
    EXPECT_EQ(LineOf(dump, "Label lblHeader").substr(0, 36),
              "Label lblHeader 360,675 3975x255 \"St");
    // The DTM's dictionary names the looks; the data set starts in the look DTM.ini chooses.
    EXPECT_EQ(LineOf(dump, "ctlParameter"),
              "ctlParameter ctlParameter(1) 360,2295 5775x315 tag=UsedStyleGuide type=3 "
              "value=FDT style");

    const std::filesystem::path svgFile = folder_ / "style_guide.svg";
    ASSERT_TRUE(uis_.WriteSvg(id, svgFile)) << uis_.LastError();
    std::stringstream svg;
    svg << std::ifstream(svgFile).rdbuf();
    EXPECT_EQ(svg.str(), uis_.Svg(id));
    // Two empty strings would pass the comparison above, so real markup is required too.
    EXPECT_NE(svg.str().find("<svg"), std::string::npos);

    ASSERT_TRUE(uis_.Close(id)) << uis_.LastError();
    EXPECT_FALSE(uis_.IsOpen(id));
    EXPECT_EQ(Context().GUIManager()->Count(), 0u);
    EXPECT_FALSE(Context().Parameters()->IsLocked());
    EXPECT_EQ(uis_.DumpText(id), "");
}

TEST_F(UserInterfacesTest, FunctionsWithoutControlOpenNothing) {
    EXPECT_EQ(uis_.Open(kTag, 20), "");
    EXPECT_NE(uis_.LastError().find("no user interface"), std::string::npos);
    EXPECT_EQ(uis_.Open("FT-999", 100), "");
    EXPECT_TRUE(uis_.OpenIds().empty());
}

TEST_F(UserInterfacesTest, CloseGuiGoesThroughTheFramesCloseRequest) {
    const std::string first = uis_.Open(kTag, 100);
    const std::string second = uis_.Open(kTag, 100);
    ASSERT_FALSE(second.empty());
    ASSERT_TRUE(Context().GUIManager()->CloseAllGUIs());
    EXPECT_TRUE(uis_.OpenIds().empty());
    const auto requests = frame_.Container(kTag)->Calls("CloseActiveXControlRequest");
    ASSERT_EQ(requests.size(), 2u);
    // The first window opened is the first to ask for closing.
    EXPECT_EQ(requests[0].InvokeId, first);
    EXPECT_TRUE(requests[0].Success);
    // The lock is given back once for both windows, not once per window.
    EXPECT_EQ(frame_.Container(kTag)->Count("UnlockDataSet"), 1u);
}

TEST_F(UserInterfacesTest, ClosingTheInstanceReleasesItsUserInterfaces) {
    const std::string id = uis_.Open(kTag, 100);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(frame_.CloseInstance(kTag)) << frame_.LastError();
    EXPECT_FALSE(uis_.IsOpen(id));
}

}  // namespace
