// The documentation asks pages for their parameter rows without starting them: every control
// of the registry that lists rows for printing lists, fresh from the registry, the same rows
// it lists once started on an instance, and every parameter page lists some.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dtm/page_interfaces.h"
#include "framework/ctl_parameter.h"
#include "framework/fdt/i_dtm_activex_control.h"
#include "page_fixture.h"
#include "ui/frame/control_registry.h"
#include "ui/pages/page_template.h"

namespace ui_pages_test {
namespace {

// Lists the printable rows of each registered control twice, from an instance that was never
// started and from a second one started on the connected DTM, and expects the same tags in the
// same order. Controls without dtm::IPrivatePrint are passed over. A started control is released
// and the event loop run before the next one is created. The two counts at the end keep the loop
// from passing when it has compared next to nothing.
std::vector<std::string> PrintedTags(dtm::IPrivatePrint& control) {
    std::vector<std::string> tags;
    for (const platform::ObjectPtr& item : control.IPrivatePrint_GetParameters("")) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(item);
        // A marker keeps the place of an item that is no row, so the comparison still covers count
        // and order.
        tags.push_back(row ? row->ParameterTag() : "<not a row>");
    }
    return tags;
}

bool HasParameterRows(const widgets::UserControl& control) {
    for (const widgets::ControlPtr& child : control.Controls()) {
        if (std::dynamic_pointer_cast<framework::ctlParameter>(child)) return true;
    }
    return false;
}

class PrintListsTest : public PageTest {};

TEST_F(PrintListsTest, ControlsListTheirPrintableRowsBeforeTheyAreStarted) {
    NewRealInstance();
    StartDevice();
    ASSERT_TRUE(Connect());
    size_t pages = 0;
    size_t started = 0;
    for (const ui::ControlClass& row : ui::ControlClasses()) {
        const std::string progId = ui::ProgIdOf(row);
        const auto fresh = ui::CreateControl(progId);
        const auto print = std::dynamic_pointer_cast<dtm::IPrivatePrint>(fresh);
        if (!print) continue;
        SCOPED_TRACE(row.Name);
        const std::vector<std::string> before = PrintedTags(*print);
        if (std::dynamic_pointer_cast<ui::pages::PageTemplate>(fresh) && HasParameterRows(*fresh)) {
            ++pages;
            EXPECT_FALSE(before.empty());
        }

        // A new object, so the listing above cannot have prepared anything in it.
        const auto control = ui::CreateControl(progId);
        const auto activeX = std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(control);
        ASSERT_NE(activeX, nullptr);
        // A control that refuses this start leaves nothing to compare and is not counted in
        // started.
        if (!activeX->IDtmActiveXControl_Init("nav.1$", "<FunctionCall functionId=\"1\"/>", dtm)) {
            continue;
        }
        ++started;
        EXPECT_EQ(PrintedTags(*std::dynamic_pointer_cast<dtm::IPrivatePrint>(control)), before);
        EXPECT_TRUE(activeX->IDtmActiveXControl_PrepareToRelease());
        loop.DoEvents();
    }
    EXPECT_GT(pages, 40u);
    EXPECT_GT(started, pages);
}

}  // namespace
}  // namespace ui_pages_test
