// The local-display language and the HART unit assignment run in the terminal session from
// their nodes of the navigation tree, step by step, as a person would type it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "commands.h"
#include "frame/frame_app.h"
#include "platform/guid.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

// Runs two device methods through one terminal session and checks what they leave in the simulated
// converter. Source values are put into the device after connect; one script then opens each
// method from its node, enters a choice and moves on with press next. Both the printed steps and
// the device values are checked, so a method that only shows the right screens still fails.
TEST(DemoDisplayUnitsTest, BothWizardsRunFromTheirNodes) {
    demo::SessionOptions options;
    const fs::path folder =
        fs::temp_directory_path() / ("demo_units_" + platform::NewGuidString(false));
    options.Project = folder.string();
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    {
        // The inner block destroys the session before its project folder is removed below.
        demo::Session session(options, out, err, in);
        const auto run = [&](const std::string& script) {
            std::istringstream lines(script);
            return demo::RunShell(session, lines, false);
        };
        ASSERT_TRUE(run("new\nconnect\n")) << err.str();
        auto& device = session.Converter()->Device;
        // The values to be carried over: at the end 20 and 75 are expected under 33 of the same
        // two objects, though the script types neither number.
        device.SetValue(device::ObjectKey{14176, 37}, 5, platform::Variant(20));
        device.SetValue(device::ObjectKey{14178, 37}, 5, platform::Variant(75));

        // The refused first step makes the whole run return false but does not stop it, so the
        // result cannot show whether the later lines worked; the checks on output and device do
        // that.
        const bool ok =
            run("step               # refused: no method yet\n"
                "node Node4603\n"
                "press next\n"
                "enter p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache 2\n"
                "press next\n"
                "press next\n"
                "node Node4604\n"
                "enter HART_Unit_Mode 1\n"
                "press next\n"
                "step\n"
                "press next\n");
        const std::string shown = out.str();
        SCOPED_TRACE(shown + "\n--- errors:\n" + err.str());
        EXPECT_FALSE(ok) << "the first step is refused";
        EXPECT_NE(err.str().find("no device method is open"), std::string::npos);
        EXPECT_NE(shown.find("Display_Method  step 1 of 2  (state 1)"), std::string::npos);
        EXPECT_NE(shown.find("French"), std::string::npos);
        EXPECT_NE(shown.find("Display_Method  step 2 of 2  (state 2)"), std::string::npos);
        EXPECT_NE(shown.find("GDC_Unit_to_HART  step 1 of 1  (state 1)"), std::string::npos);
        EXPECT_NE(shown.find("GDC_Unit_to_HART  step 0 of 1  (state 0)"), std::string::npos);
        EXPECT_EQ(device.Value(14336, 33).NumericValue(), 2);
        EXPECT_EQ(device.Value(14176, 33).NumericValue(), 20);
        EXPECT_EQ(device.Value(14178, 33).NumericValue(), 75);
        EXPECT_TRUE(run("nav close\n")) << err.str();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
