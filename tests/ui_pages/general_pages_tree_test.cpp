// Every tree node of the general pages (units to configuration) opens its page, on two I/O
// configurations, as the navigation container opens it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dtm/dtm_state.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "framework/function_call.h"
#include "general_pages_fixture.h"
#include "platform/component_info.h"
#include "platform/xml.h"
#include "rules/service_access.h"
#include "ui/frame/control_pictures.h"
#include "widgets/dump.h"

namespace ui_pages_test {
namespace {

// Control names without the project prefix. The set is both the filter for the tree file and the
// list of pages that must be found there, so a name added here needs at least one node in the
// tree.
const std::set<std::string> kGeneralPages = {
    "units",         "display", "graphic_page",    "meas__page__1",
    "meas__page__2", "density", "process_control", "configuration",
};

// The page name is stored without its prefix, as in the set above; the prefix is put back when the
// control is created.
struct Node {
    std::string Key;
    std::string Page;
    int32_t FunctionId = 0;
};

// The nodes of the tree file whose control is one of the general pages.
std::vector<Node> GeneralPageNodes() {
    const auto doc = platform::XmlDocument::Create();
    // This is an EXPECT because the function returns a value, and gtest's ASSERT macros need a
    // void function.
    EXPECT_TRUE(doc->Load(platform::ComponentPath("\\XMLData\\NavTree.xml")));
    std::vector<Node> nodes;
    const std::string prefix = std::string(ui::kProjectName) + ".";
    for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
        const std::string ctl = node.GetAttribute("ctl").value_or("");
        // The prefix is tested first, so the substr that follows starts inside the string. The
        // remainder must match a name completely; a longer name that merely begins like one is
        // skipped.
        if (!ctl.starts_with(prefix) || !kGeneralPages.contains(ctl.substr(prefix.size()))) {
            continue;
        }
        // A node without the attribute counts as function 0. Text that is not a number would make
        // stol throw.
        const std::string id = node.GetAttribute("functionId").value_or("0");
        nodes.push_back({node.GetAttribute("key").value_or(""), ctl.substr(prefix.size()),
                         static_cast<int32_t>(std::stol(id))});
    }
    return nodes;
}

TEST_F(GeneralPagesTest, EveryGeneralPageNodeIsShownAndOpensOnTwoConfigurations) {
    const std::vector<Node> nodes = GeneralPageNodes();
    std::set<std::string> pages;
    // Several nodes may open the same page, and the set merges them. Equality then means that each
    // page has at least one node and that no other page slipped in.
    for (const Node& node : nodes) pages.insert(node.Page);
    EXPECT_EQ(pages, kGeneralPages);

    // The service nodes show with the service password only; the density node while the
    // converter measures density.
    SetValue("ServicePassword", platform::Variant(rules::ServiceAccessCode()));
    // Both values are written ahead of the loop, so each rebuild of the tree below already finds
    // them.
    SetValue("p53637_32_density_available/p53637_32_density_available", platform::Variant(1));
    const auto navigation =
        std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(Ctx())->Navigation);
    ASSERT_NE(navigation, nullptr);
    // Counts across both order codes, so ids such as "nav.1$" do not repeat within the test.
    int opened = 0;
    for (const char* code : {kOrderCodeA, kOrderCodeB}) {
        SCOPED_TRACE(code);
        MapOrderCode(code);
        // The tree is brought up to date after the new order code is mapped and before it is read.
        // The other way round, the checks would look at the previous configuration.
        navigation->UpdateCurTreeStructure();
        const auto tree = platform::XmlDocument::Create();
        ASSERT_TRUE(tree->LoadXml(navigation->CurTreeStructure()));
        for (const Node& node : nodes) {
            SCOPED_TRACE(node.Key);
            // The nodes come from the tree file; here each is looked up by key in the current
            // tree, where its visibility is decided.
            const platform::XmlNode shown = dtm::SelectNodeByAttribute(*tree, "key", node.Key);
            ASSERT_TRUE(shown);
            EXPECT_FALSE(dtm::IsTreeNodeHidden(shown));

            const auto control = ui::CreateControl(std::string(ui::kProjectName) + "." + node.Page);
            const auto page = std::dynamic_pointer_cast<ui::pages::PageTemplate>(control);
            ASSERT_NE(page, nullptr);
            page->SetWidth(9855);
            framework::FunctionCall call;
            call.SetFunctionId(node.FunctionId);
            const std::string id = "nav." + std::to_string(++opened) + "$";
            ASSERT_TRUE(page->IDtmActiveXControl_Init(id, call.GetXML(), dtm));
            EXPECT_GT(page->ParamSite()->LinkCount(), 0u);
            // As the frame shows it: a readable form and a picture.
            EXPECT_NE(widgets::DumpControlTree(*page).find(node.Page), std::string::npos);
            EXPECT_NE(ui::ControlPicture(*page).find("<svg"), std::string::npos);
            EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
        }
    }
    // Checked once at the end, so a message box raised by any page under either order code fails
    // the test.
    EXPECT_EQ(host->MsgBoxes().size(), 0u);
}

}  // namespace
}  // namespace ui_pages_test
