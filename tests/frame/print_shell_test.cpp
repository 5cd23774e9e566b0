// Printing from the terminal session: a print item of the navigation becomes the DTM's print
// request, which the reference frame answers with the documentation of that function call.
// "all" documents the tree as the navigation shows it (the real pages, the device's tree
// visibility), "current" the rows of the shown page in screen order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_documentation.h"
#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "frame/page_view.h"
#include "framework/ctl_parameter.h"
#include "framework/parameters.h"
#include "platform/guid.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "session.h"
#include "ui/frame/ctl_navig_container.h"
#include "widgets/user_control.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRule = "-----------------------";

struct Node {
    std::string Key;
    std::string Caption;
    bool Hidden = false;
    bool Function = false;  // a node of an FDT function: the function list shows or hides it
};

class PrintShellTest : public demo::testing::DemoKeptSessionTest {
  protected:
    void SetUp() override {
        dtm::SetPageFactory({});  // the control registry's pages, whatever a test set before
        DemoKeptSessionTest::SetUp();
    }
    framework::DTMContext& Context() {
        return *session_->Frame().Dtm(session_->Tag())->DTMContext();
    }
    // The nodes of the instance's current tree: shown ones with no hidden ancestor.
    std::vector<Node> TreeNodes() {
        const auto navigation =
            std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(Context())->Navigation);
        const auto doc = platform::XmlDocument::Create();
        std::vector<Node> nodes;
        if (!navigation || !doc->LoadXml(navigation->CurTreeStructure())) return nodes;
        const std::vector<platform::XmlNode> shown = dtm::ShownTreeNodes(*doc);
        for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
            const bool hidden = std::find(shown.begin(), shown.end(), node) == shown.end();
            nodes.push_back({node.GetAttribute("key").value_or(""),
                             node.GetAttribute("caption").value_or(""), hidden,
                             node.GetAttribute("functionId").has_value()});
        }
        return nodes;
    }
    std::vector<std::string> PrintedNames(size_t index) {
        const auto& printed = session_->Frame().Printed(session_->Tag());
        std::vector<std::string> names;
        if (index >= printed.size()) return names;
        for (const frame::DocumentRow& row : frame::ParseDocumentation(printed[index].Xml)) {
            names.push_back(row.Name);
        }
        return names;
    }
    std::shared_ptr<widgets::UserControl> ShownPage() {
        const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(
            session_->Interfaces().Control(session_->NavigationId));
        const auto area = container ? container->Browser()->GetNavContainer() : nullptr;
        if (!area || area->GUIControls().empty()) return nullptr;
        return std::dynamic_pointer_cast<widgets::UserControl>(area->GUIControls().back().object);
    }
};

// The parameters documented under a heading: the names after it and its rule, up to the next
// heading.
std::vector<std::string> Section(const std::vector<std::string>& names,
                                 const std::string& heading) {
    std::vector<std::string> section;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        if (names[i] != heading || names[i + 1] != kRule) continue;
        for (size_t j = i + 2; j < names.size(); ++j) {
            if (j + 1 < names.size() && names[j + 1] == kRule) break;
            section.push_back(names[j]);
        }
        break;
    }
    return section;
}

size_t Headings(const std::vector<std::string>& names, const std::string& heading) {
    size_t count = 0;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        if (names[i] == heading && names[i + 1] == kRule) ++count;
    }
    return count;
}

TEST_F(PrintShellTest, AllDocumentsTheTreeAndCurrentTheShownPage) {
    ASSERT_TRUE(Run("new\nprint all\n")) << err_.str();
    SCOPED_TRACE(out_.str() + "\n--- errors:\n" + err_.str());
    ASSERT_EQ(session_->Frame().Printed(session_->Tag()).size(), 1u);
    EXPECT_EQ(session_->Frame().Printed(session_->Tag())[0].FunctionId, 501);
    EXPECT_NE(out_.str().find("  printed function 501: "), std::string::npos);
    const std::vector<std::string> all = PrintedNames(0);

    // Every node the tree shows has its heading; a node of hardware the device lacks has none.
    // (The function list's nodes follow the function list in the tree only.)
    const std::vector<Node> nodes = TreeNodes();
    std::set<std::string> shownCaptions;
    for (const Node& node : nodes) {
        if (!node.Hidden) shownCaptions.insert(platform::UCase(node.Caption));
    }
    size_t hiddenChecked = 0;
    for (const Node& node : nodes) {
        SCOPED_TRACE(node.Key + " " + node.Caption);
        const std::string heading = platform::UCase(node.Caption);
        if (!node.Hidden) {
            EXPECT_GE(Headings(all, heading), 1u);
        } else if (!node.Function && !shownCaptions.contains(heading) &&
                   node.Caption.find("$(") == std::string::npos) {
            EXPECT_EQ(Headings(all, heading), 0u);
            ++hiddenChecked;
        }
    }
    EXPECT_GT(hiddenChecked, 0u) << "a new instance hides nodes of hardware it lacks";

    // The units page's section holds (at least) the rows the page shows, from the real page.
    const auto units = std::find_if(nodes.begin(), nodes.end(), [](const Node& n) {
        return !n.Hidden && n.Caption == "Units";
    });
    ASSERT_NE(units, nodes.end());
    out_.str("");
    ASSERT_TRUE(Run("node " + units->Key + "\n")) << err_.str();
    const auto page = ShownPage();
    ASSERT_NE(page, nullptr);
    // The rows' parameters by the names the documents give them (their labels), each once:
    // those the page shows (visible rows of valid elements) for print all, which documents the
    // valid parameters of a page; every bound row's, hidden ones included, with its
    // screen-order key (top + 5 x left, all rows lie in one panel) for print current.
    std::vector<std::string> labels;
    std::vector<std::string> displayed;
    std::vector<int> keys;
    for (const widgets::ControlPtr& control : page->Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row) continue;
        const auto element = std::dynamic_pointer_cast<datamodel::clsDataElement>(
            Context().Parameters()->Find(row->ParameterTag()));
        if (!element) continue;
        const std::string label = element->Label().empty() ? element->Name : element->Label();
        if (std::find(displayed.begin(), displayed.end(), label) == displayed.end()) {
            displayed.push_back(label);
            keys.push_back(row->Top() + 5 * row->Left());
        }
        if (!row->Visible() || !element->Validity()) continue;
        if (std::find(labels.begin(), labels.end(), label) != labels.end()) continue;
        labels.push_back(label);
    }
    // The unit selections; a new data set selects no user unit, so their rows are not in use.
    ASSERT_GT(labels.size(), 8u);
    EXPECT_GT(displayed.size(), labels.size());
    const std::vector<std::string> section = Section(all, "UNITS");
    for (const std::string& label : labels) {
        EXPECT_NE(std::find(section.begin(), section.end(), label), section.end())
            << label << " in " << ::testing::PrintToString(section);
    }

    // Print current: the page's parameters, each once, in screen order.
    ASSERT_TRUE(Run("print current --limit 0\n")) << err_.str();
    ASSERT_EQ(session_->Frame().Printed(session_->Tag()).size(), 2u);
    EXPECT_EQ(session_->Frame().Printed(session_->Tag())[1].FunctionId, 502);
    const std::vector<std::string> current = PrintedNames(1);
    EXPECT_EQ(std::set<std::string>(current.begin(), current.end()),
              std::set<std::string>(displayed.begin(), displayed.end()));
    EXPECT_EQ(current.size(), displayed.size());
    std::vector<int> printedKeys;
    for (const std::string& name : current) {
        const auto at = std::find(displayed.begin(), displayed.end(), name);
        if (at != displayed.end()) printedKeys.push_back(keys[at - displayed.begin()]);
    }
    EXPECT_TRUE(std::is_sorted(printedKeys.begin(), printedKeys.end()))
        << ::testing::PrintToString(current);
    // The marks of that print are gone again.
    for (const framework::DataElementPtr& e : Context().Parameters()->Snapshot()) {
        const auto element = std::dynamic_pointer_cast<datamodel::clsDataElement>(e);
        if (element) {
            ASSERT_EQ(element->TempSortOrder, 0) << element->Name;
        }
    }
}

// The device identification and diagnosis wizards list no rows for printing: their nodes give
// their heading and rule only, while a method that lists rows (the display language) documents
// them.
TEST_F(PrintShellTest, WizardsWithoutPrintListsGiveOnlyTheirHeading) {
    ASSERT_TRUE(Run("new\nupload\nprint all\n")) << err_.str();
    const std::vector<std::string> all = PrintedNames(0);
    for (const char* heading : {"DIAGNOSIS", "DEVICE IDENTIFICATION"}) {
        SCOPED_TRACE(heading);
        EXPECT_EQ(Headings(all, heading), 1u);
        EXPECT_EQ(Section(all, heading), std::vector<std::string>{});
    }
    EXPECT_FALSE(Section(all, "DISPLAY LANGUAGE").empty());
}

TEST_F(PrintShellTest, AnItemTheMenuLacksIsRefusedWithTheItemsOffered) {
    EXPECT_FALSE(Run("new\nprint 4711\n"));
    EXPECT_NE(err_.str().find("the print menu has no item '4711' (it offers all, current"),
              std::string::npos)
        << err_.str();
    EXPECT_TRUE(session_->Frame().Printed(session_->Tag()).empty());
}

}  // namespace
