// Every node of the tree opens in the navigation of the terminal session, for three order codes
// with different I/O hardware and with the service password entered: a node whose control the
// registry has shows its page or method and starts it (its Init succeeds), a folder shows no
// contents, and only the methods not built yet show "no page". Opening and releasing every page
// leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "datamodel/data_element.h"
#include "datamodel/param_link.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "platform/guid.h"
#include "platform/live_timers.h"
#include "platform/xml.h"
#include "rules/io_config_tables.h"
#include "rules/service_access.h"
#include "session.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/frame/page_manager.h"
#include "widgets/live_controls.h"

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

// Whether the page hosted for the selected node started: the container's page manager records
// a hosted page only when its Init succeeded, and drops a page whose Init failed silently.
bool HostedPageStarted(demo::Session& session) {
    const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(
        session.Interfaces().Control(session.NavigationId));
    if (!container || !container->PageManager()) return false;
    const auto area = container->Browser()->GetNavContainer();
    if (!area || area->GUIControls().empty()) return false;
    const std::string& hosted = area->GUIControls().back().Name;
    for (const ui::tItem& item : container->PageManager()->Items()) {
        if (item.aName == hosted) return true;
    }
    return false;
}

bool RunLines(demo::Session& session, const std::string& script) {
    std::istringstream lines(script);
    return demo::RunShell(session, lines, false);
}

constexpr const char* kOrderCodes[] = {"QH52011100", "QH520114CC", "QH52011D10"};

// The I/O hardware of the order code in the data set, as the device identification sets it.
void ApplyOrderCode(demo::Session& session, const std::string& orderCode) {
    const auto context = session.Frame().Dtm(session.Tag())->DTMContext();
    const auto element =
        datamodel::AsDataElement(context->Parameters()->Item(std::string(rules::kOrderCodePath)));
    element->TransientValue = platform::Variant(orderCode);
    for (const auto mapping :
         {rules::Mapping_CNr_To_HardwarePlattform, rules::Mapping_CNr_To_HardwareA,
          rules::Mapping_CNr_To_HardwareB, rules::Mapping_CNr_To_HardwareC,
          rules::Mapping_CNr_To_HardwareD, rules::Mapping_CNr_To_Counter1_Selection,
          rules::Mapping_CNr_To_Counter2_Selection}) {
        EXPECT_TRUE(mapping(*context, element)) << orderCode;
    }
}

// A session with a new instance uploaded from a converter of the order code, its I/O hardware
// applied and the service password entered, in a project folder of its own.
class WalkSession {
  public:
    explicit WalkSession(const std::string& orderCode)
        : m_Folder(fs::temp_directory_path() / ("tree_walk_" + platform::NewGuidString(false))) {
        demo::SessionOptions options;
        options.Project = m_Folder.string();
        options.OrderCode = orderCode;
        m_Session = std::make_unique<demo::Session>(options, Out, Err, m_In);
        m_Ok =
            Run("new\nconnect\nupload\nset ServicePassword " + rules::ServiceAccessCode() + "\n");
        if (m_Ok) ApplyOrderCode(*m_Session, orderCode);
    }
    ~WalkSession() {
        m_Session.reset();
        std::error_code ec;
        fs::remove_all(m_Folder, ec);
    }
    bool Ok() const { return m_Ok; }
    demo::Session& Session() { return *m_Session; }
    bool Run(const std::string& script) { return RunLines(*m_Session, script); }

    std::ostringstream Out;
    std::ostringstream Err;

  private:
    fs::path m_Folder;
    std::istringstream m_In;
    std::unique_ptr<demo::Session> m_Session;
    bool m_Ok = false;
};

TEST(TreeWalkTest, EveryShownNodeOpensItsControlForThreeOrderCodes) {
    for (const char* orderCode : kOrderCodes) {
        SCOPED_TRACE(orderCode);
        WalkSession walk(orderCode);
        ASSERT_TRUE(walk.Ok() && walk.Run("nav\n")) << walk.Err.str();
        const auto nodes = ShownNodes(walk.Session());
        EXPECT_GT(nodes.size(), 30u);
        for (const ShownNode& node : nodes) {
            SCOPED_TRACE(node.Key + " " + node.Ctl);
            walk.Out.str("");
            EXPECT_TRUE(walk.Run("node " + node.Key + "\n")) << walk.Err.str();
            const std::string shown = walk.Out.str();
            const bool folderNode = node.Ctl.find("no_contents") != std::string::npos;
            if (folderNode) {
                EXPECT_NE(shown.find("no contents"), std::string::npos) << shown;
            } else {
                EXPECT_TRUE(ui::FindControlClass(node.Ctl)) << "no control class";
                EXPECT_EQ(shown.find("no contents"), std::string::npos) << shown;
                EXPECT_EQ(shown.find("no page"), std::string::npos) << shown;
                EXPECT_TRUE(HostedPageStarted(walk.Session())) << "Init failed\n" << shown;
            }
        }
        EXPECT_TRUE(walk.Run("nav close\n")) << walk.Err.str();
    }
}

// What a user interface leaves behind once released: controls, parameter links, entries of
// the GUI manager, timers on the loop and temporary elements in the data set.
struct Leftovers {
    size_t Controls = 0;
    size_t Links = 0;
    size_t GUIs = 0;
    size_t Timers = 0;
    size_t Temporary = 0;
    bool operator==(const Leftovers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Leftovers& l) {
    return out << "controls " << l.Controls << ", links " << l.Links << ", GUI entries " << l.GUIs
               << ", timers " << l.Timers << ", temporary elements " << l.Temporary;
}

Leftovers Count(demo::Session& session) {
    const auto context = session.Frame().Dtm(session.Tag())->DTMContext();
    Leftovers l{widgets::LiveControlCount(), datamodel::clsParamLink::LiveCount(),
                context->GUIManager()->Count(), platform::LiveTimerCount(), 0};
    for (const auto& element : *context->Parameters()) {
        const auto data = datamodel::AsDataElement(element);
        if (data && data->Temporary) ++l.Temporary;
    }
    return l;
}

// Every node opened and released in turn: while the container is open, each folder node
// (which hosts no page) finds what the first one found; once the container is closed and
// the page manager's deferred releases have run, what was there before it opened.
TEST(TreeWalkTest, OpeningAndReleasingEveryPageLeavesNothingBehind) {
    for (const char* orderCode : kOrderCodes) {
        SCOPED_TRACE(orderCode);
        WalkSession walk(orderCode);
        ASSERT_TRUE(walk.Ok()) << walk.Err.str();
        const Leftovers before = Count(walk.Session());
        EXPECT_EQ(before.Temporary, 0u);
        ASSERT_TRUE(walk.Run("nav\n")) << walk.Err.str();
        std::optional<Leftovers> withoutPage;
        for (const ShownNode& node : ShownNodes(walk.Session())) {
            SCOPED_TRACE(node.Key + " " + node.Ctl);
            EXPECT_TRUE(walk.Run("node " + node.Key + "\n")) << walk.Err.str();
            if (node.Ctl.find("no_contents") == std::string::npos) continue;
            walk.Session().Loop().AdvanceTime(1000);
            if (!withoutPage) withoutPage = Count(walk.Session());
            EXPECT_EQ(Count(walk.Session()), *withoutPage);
        }
        EXPECT_TRUE(walk.Run("nav close\nwait 1s\n")) << walk.Err.str();
        EXPECT_EQ(Count(walk.Session()), before);
    }
}

}  // namespace
