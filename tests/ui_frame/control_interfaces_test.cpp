// Which controls of the registry offer the print and look interfaces to shared code: the
// documentation lists the rows of every page and device method but the device identification
// and diagnosis wizards; the look is offered by every page and method but the start page, and
// of the frame's own controls only by the monitor and the style-guide page.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "dtm/page_interfaces.h"
#include "ui/frame/control_registry.h"

namespace {

TEST(ControlInterfaces, PrintAndLookAreOfferedByTheControlsThatHaveThem) {
    const std::set<std::string> frameControls = {"ctlStyleGuide",      "ctlHeadline",
                                                 "ctlMonitor",         "ctlSeparator",
                                                 "ctlOrientationArea", "ctlNavigContainer"};
    const std::set<std::string> frameControlsWithLook = {"ctlMonitor", "ctlStyleGuide"};
    const std::set<std::string> notPrinted = {"device_detect", "diagnosis"};
    size_t printed = 0;
    size_t styled = 0;
    for (const ui::ControlClass& row : ui::ControlClasses()) {
        const std::string name = row.Name;
        SCOPED_TRACE(name);
        const auto control = ui::CreateControl(ui::ProgIdOf(row));
        ASSERT_NE(control, nullptr);
        const bool frame = frameControls.contains(name);
        const bool print = std::dynamic_pointer_cast<dtm::IPrivatePrint>(control) != nullptr;
        const bool look = std::dynamic_pointer_cast<dtm::IPrivateGUIStyleGuide>(control) != nullptr;
        EXPECT_EQ(print, !frame && !notPrinted.contains(name));
        EXPECT_EQ(look, frame ? frameControlsWithLook.contains(name) : name != "tqz410");
        printed += print ? 1 : 0;
        styled += look ? 1 : 0;
    }
    EXPECT_EQ(printed, 66u);
    EXPECT_EQ(styled, 69u);
}

}  // namespace
