// The current tree of a whole DTM instance: the shipped tree file, the real function manager,
// the device rules and the order-code mapping, with tree receivers registered as the navigation
// containers will be.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dtm/dtm_state.h"
#include "dtm/i_navig_tree_receiver.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "dtm_main_fixture.h"
#include "framework/gui_manager.h"
#include "platform/vb_error.h"
#include "rules/io_config_tables.h"

namespace dtm_main_test {
namespace {

// A tree receiver whose other callbacks do nothing, so whatever it records came through the tree
// interface alone.
class TreeReceiver : public framework::IPrivateGUI, public dtm::INavigTreeReceiver {
  public:
    std::vector<std::string> Trees;
    bool Fail = false;
    void INavigTreeReceiver_SetGuiTreeStructure(const std::string& TreeXml) override {
        if (Fail) platform::RaiseError(platform::vbErrInvalidCall, "receiver failed");
        Trees.push_back(TreeXml);
    }
    bool IPrivateGUI_CloseGUI() override { return true; }
    void IPrivateGUI_LockStateChanged(bool) override {}
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr&) override {}
    void IPrivateGUI_ParameterSetChanged() override {}
    void IPrivateGUI_SetLanguage(int32_t) override {}
    void IPrivateGUI_ValidateParameters() override {}
};

// The visible keys among those given.
std::set<std::string> Visible(const std::string& tree, const std::vector<std::string>& keys) {
    // The check is an expectation because an assertion would return without a value, which a
    // function with a result does not allow.
    const auto doc = platform::XmlDocument::Create();
    EXPECT_TRUE(doc->LoadXml(tree));
    std::set<std::string> visible;
    for (const std::string& key : keys) {
        const platform::XmlNode node = dtm::SelectNodeByAttribute(*doc, "key", key);
        // A key that is not in the tree counts as not visible, just like a hidden one. A test that
        // expects a node to be shown therefore also proves that it exists.
        if (node && !dtm::IsTreeNodeHidden(node)) visible.insert(key);
    }
    return visible;
}

// The tests compare the visible part of these 25 keys as a whole, so a node shown by mistake fails
// them as much as one that is missing.
const std::vector<std::string> kIoNodes{"Node720",  "Node199",  "Node805",  "Node871",  "Node965",
                                        "Node1014", "Node1071", "Node1078", "Node314",  "Node1147",
                                        "Node1233", "Node1347", "Node1399", "Node1459", "Node1469",
                                        "Node433",  "Node1554", "Node1606", "Node1665", "Node1753",
                                        "Node1869", "Node1923", "Node1985", "Node2259", "Node3107"};

class NavigationTreeTest : public DtmMainTest {
  protected:
    // A new instance with the converter's own device rules (the fixture's NewInstance puts
    // order-code rules of its own in their place).
    void NewRealInstance() {
        // The calls follow the start of an instance: type, environment, language, then user. An
        // assertion that fails here leaves only this helper, and the calling test goes on.
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        ASSERT_TRUE(dtm->IDtm_InitNew(kDeviceTypeXml));
        ASSERT_TRUE(dtm->IDtm_Environment(kSystemTag, frame));
        ASSERT_TRUE(dtm->IDtm_SetLanguage(1033));
        ASSERT_TRUE(dtm->IDtm_Config(kMaintenanceUser));
    }
    dtm::clsNavigation& Navigation() {
        // The pointer made by the cast is gone after this line; the reference stays valid because
        // the state still owns the object. Fetch it again after a new instance is made.
        return *std::dynamic_pointer_cast<dtm::clsNavigation>(dtm::DTMStateOf(Ctx())->Navigation);
    }
    // The order code of the data set, mapped as the device identification does.
    void MapOrderCode(const std::string& code) {
        const auto element = datamodel::AsDataElement(Params().Item(rules::kOrderCodePath));
        // The code must be in the element before the loop, as each mapping is handed this same
        // element.
        element->TransientValue = platform::Variant(code);
        for (const auto map :
             {rules::Mapping_CNr_To_HardwarePlattform, rules::Mapping_CNr_To_HardwareA,
              rules::Mapping_CNr_To_HardwareB, rules::Mapping_CNr_To_HardwareC,
              rules::Mapping_CNr_To_HardwareD, rules::Mapping_CNr_To_Counter1_Selection,
              rules::Mapping_CNr_To_Counter2_Selection}) {
            ASSERT_TRUE(map(Ctx(), element));
        }
    }
};

TEST_F(NavigationTreeTest, TwoIoConfigurationsGiveTwoTreesAndReachEveryReceiver) {
    NewRealInstance();
    const auto first = std::make_shared<TreeReceiver>();
    const auto failing = std::make_shared<TreeReceiver>();
    failing->Fail = true;
    const auto last = std::make_shared<TreeReceiver>();
    Ctx().GUIManager()->AddGUI("container1", first, true);
    Ctx().GUIManager()->AddGUI("container2", failing, true);
    Ctx().GUIManager()->AddGUI("container3", last, true);

    // Current output A (with its calibration at maintenance level), status outputs B and C,
    // pulse output D, counter selection 2.
    MapOrderCode("QH52011100");
    // No test code asks for an update, so the trees arrived as a result of the mapping itself. The
    // assertion also guards the access to the last tree below.
    ASSERT_FALSE(first->Trees.empty());
    EXPECT_EQ(last->Trees.size(), first->Trees.size());  // the failing receiver is passed over
    const std::string tree1 = Navigation().CurTreeStructure();
    EXPECT_EQ(first->Trees.back(), tree1);
    // Six of the 25 nodes are visible, and the other 19 must not be.
    EXPECT_EQ(Visible(tree1, kIoNodes),
              (std::set<std::string>{"Node720", "Node199", "Node1347", "Node1554", "Node1753",
                                     "Node2259"}));

    // Pulse output B, nothing on C and D, counter selection 3.
    const size_t before = first->Trees.size();
    MapOrderCode("QH52011D10");
    EXPECT_GT(first->Trees.size(), before);
    const std::string tree2 = Navigation().CurTreeStructure();
    EXPECT_EQ(last->Trees.back(), tree2);
    // Node1347, Node1554 and Node1753 must vanish again and Node1233 appear, so nothing of the
    // first configuration may linger in the second tree.
    EXPECT_EQ(Visible(tree2, kIoNodes),
              (std::set<std::string>{"Node720", "Node199", "Node1233", "Node2259"}));
}

TEST_F(NavigationTreeTest, ServiceNodesFollowThePasswordTypedIn) {
    NewRealInstance();
    const auto receiver = std::make_shared<TreeReceiver>();
    Ctx().GUIManager()->AddGUI("container", receiver, true);
    const std::vector<std::string> service{"Node4757", "Node4800", "Node4818"};

    SetValue("ServicePassword", platform::Variant("5190"));
    // Setting the value alone must bring a tree to the receiver; the test never requests an
    // update.
    ASSERT_FALSE(receiver->Trees.empty());
    EXPECT_EQ(Visible(receiver->Trees.back(), service).size(), 3u);

    SetValue("ServicePassword", platform::Variant("0000"));
    // The last tree received is looked at again, so it must be a new one in which all three nodes
    // are withdrawn.
    EXPECT_TRUE(Visible(receiver->Trees.back(), service).empty());
}

TEST_F(NavigationTreeTest, OnlineFunctionNodesFollowTheCommunicationChannel) {
    StartDevice();
    NewRealInstance();
    const std::vector<std::string> online{"Node4001", "Node4002", "Node4003", "Node4601"};
    // The instance has no channel yet, so all four nodes must be hidden although the device is
    // already running.
    EXPECT_TRUE(Visible(Navigation().CurTreeStructure(), online).empty());
    ASSERT_TRUE(dtm->IDtm_SetCommunication(channel));
    // The tree is requested anew after the channel is set, and now all four nodes must be visible.
    EXPECT_EQ(Visible(Navigation().CurTreeStructure(), online).size(), online.size());
    // The function id that a page created for a node receives.
    EXPECT_EQ(dtm::GetFunctionIdOfNode(Ctx(), "Node4601"), 50);
    // In the shipped tree 50 belongs to the diagnosis node and 8193 to the factory calibration;
    // the start node has no function id, hence the -1 below.
    EXPECT_EQ(dtm::GetFunctionIdOfNode(Ctx(), "Node4800"), 8193);
    EXPECT_EQ(dtm::GetFunctionIdOfNode(Ctx(), "Node0"), -1);
}

TEST_F(NavigationTreeTest, TheCurrentTreeKeepsTheFileOrderAndItsStartNode) {
    NewRealInstance();
    const auto keysAndCaptions = [](const std::string& tree) {
        const auto doc = platform::XmlDocument::Create();
        EXPECT_TRUE(doc->LoadXml(tree));
        std::vector<std::string> items;
        for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
            // Key, caption and parent key together fix order, labels and nesting. The root has no
            // key, so a top-level node ends in an empty part, as in "Node0|caption|". The hidden
            // status is left out because it may differ between the two trees.
            items.push_back(node.GetAttribute("key").value_or("") + "|" +
                            node.GetAttribute("caption").value_or("") + "|" +
                            node.ParentNode().GetAttribute("key").value_or(""));
        }
        return items;
    };
    const std::vector<std::string> file = keysAndCaptions(Navigation().InitialTreeStructure());
    // Without this, two trees that both failed to load would compare as equal, and reading the
    // first entry would be invalid.
    ASSERT_FALSE(file.empty());
    // The bar after the key keeps a longer key that merely begins with Node0 from matching.
    EXPECT_EQ(file.front().rfind("Node0|", 0), 0u);  // the start node comes first
    EXPECT_EQ(keysAndCaptions(Navigation().CurTreeStructure()), file);
}

}  // namespace
}  // namespace dtm_main_test
