// Every node of the tree opens in the navigation of the terminal session, for three order codes
// with different I/O hardware and with the service password entered: a node whose control the
// registry has shows its page or method, a folder shows no contents, and only the methods not
// built yet show "no page".
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "platform/guid.h"
#include "platform/xml.h"
#include "rules/service_access.h"
#include "session.h"
#include "ui/frame/control_registry.h"

namespace {

namespace fs = std::filesystem;

struct ShownNode {
    std::string Key;
    std::string Ctl;
};

// The nodes shown: neither they nor one of their ancestors hidden.
void CollectShown(const platform::XmlNode& parent, std::vector<ShownNode>& nodes) {
    for (const platform::XmlNode& node : parent.ChildNodes()) {
        if (node.NodeName() != "node" || dtm::IsTreeNodeHidden(node)) continue;
        nodes.push_back(
            {node.GetAttribute("key").value_or(""), node.GetAttribute("ctl").value_or("")});
        CollectShown(node, nodes);
    }
}

std::vector<ShownNode> ShownNodes(demo::Session& session) {
    const auto context = session.Frame().Dtm(session.Tag())->DTMContext();
    const auto navigation =
        std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(*context)->Navigation);
    const auto doc = platform::XmlDocument::Create();
    std::vector<ShownNode> nodes;
    if (!navigation || !doc->LoadXml(navigation->CurTreeStructure())) return nodes;
    for (const platform::XmlNode& root : doc->SelectNodes("/*")) CollectShown(root, nodes);
    return nodes;
}

bool RunLines(demo::Session& session, const std::string& script) {
    std::istringstream lines(script);
    return demo::RunShell(session, lines, false);
}

TEST(TreeWalkTest, EveryShownNodeOpensItsControlForThreeOrderCodes) {
    // The methods of later work; their nodes show "no page" until they exist.
    const std::set<std::string> notBuilt = {
        "kv83mt06_1_00.Calib_Density", "kv83mt06_1_00.diagnosis", "kv83mt06_1_00.Display_Method",
        "kv83mt06_1_00.GDC_Unit_to_HART"};
    for (const char* orderCode : {"QH52011100", "QH520114CC", "QH52011D10"}) {
        SCOPED_TRACE(orderCode);
        demo::SessionOptions options;
        const fs::path folder =
            fs::temp_directory_path() / ("tree_walk_" + platform::NewGuidString(false));
        options.Project = folder.string();
        options.OrderCode = orderCode;
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in;
        {
            demo::Session session(options, out, err, in);
            ASSERT_TRUE(RunLines(session, "new\nconnect\nupload\nset ServicePassword " +
                                              rules::ServiceAccessCode() + "\nnav\n"))
                << err.str();
            const auto nodes = ShownNodes(session);
            EXPECT_GT(nodes.size(), 30u);
            for (const ShownNode& node : nodes) {
                SCOPED_TRACE(node.Key + " " + node.Ctl);
                out.str("");
                EXPECT_TRUE(RunLines(session, "node " + node.Key + "\n")) << err.str();
                const std::string shown = out.str();
                const bool folderNode = node.Ctl.find("no_contents") != std::string::npos;
                if (folderNode) {
                    EXPECT_NE(shown.find("no contents"), std::string::npos) << shown;
                } else if (ui::FindControlClass(node.Ctl)) {
                    EXPECT_EQ(shown.find("no contents"), std::string::npos) << shown;
                    EXPECT_EQ(shown.find("no page"), std::string::npos) << shown;
                } else {
                    EXPECT_TRUE(notBuilt.contains(node.Ctl)) << shown;
                }
            }
            EXPECT_TRUE(RunLines(session, "nav close\n")) << err.str();
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

}  // namespace
