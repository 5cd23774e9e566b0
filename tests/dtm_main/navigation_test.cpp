// The navigation object's tree file: loading it, and the file the component ships.

#include "dtm/navigation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "framework/dtm_context.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/xml.h"

namespace {

class NavigationTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void WriteTree(const std::string& text) { std::ofstream(folder / "NavTree.xml") << text; }
    std::shared_ptr<dtm::clsNavigation> Attach() {
        context->XMLHelpers()->SetXMLDataPath(folder);
        auto navigation = std::make_shared<dtm::clsNavigation>();
        navigation->AttachDTMContext(*context);
        return navigation;
    }

    // One folder per test and process: ctest may run the tests side by side.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("dtm_nav_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(::getpid()));
    std::shared_ptr<framework::DTMContext> context = framework::DTMContext::Create();
};

TEST_F(NavigationTest, AttachLoadsTheTreeFileOfTheDataFolder) {
    WriteTree(R"(<?xml version="1.0"?><treeview><node key="Node0"/></treeview>)");
    const auto navigation = Attach();
    EXPECT_NE(navigation->InitialTreeStructure().find("<node key=\"Node0\"/>"), std::string::npos);
    EXPECT_EQ(navigation->CurTreeStructure(), navigation->InitialTreeStructure());
    EXPECT_EQ(navigation->DTMContext(), context);

    // The context is not kept alive by the navigation object.
    context.reset();
    EXPECT_EQ(navigation->DTMContext(), nullptr);
}

TEST_F(NavigationTest, MissingOrBrokenFileLeavesBothTreesEmpty) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        if (broken) WriteTree("<treeview><node></treeview>");
        const auto navigation = Attach();
        EXPECT_EQ(navigation->InitialTreeStructure(), "");
        EXPECT_EQ(navigation->CurTreeStructure(), "");
    }
}

TEST_F(NavigationTest, StoredTreeIsReplacedOnlyByADifferentText) {
    WriteTree("<treeview/>");
    const auto navigation = Attach();
    navigation->SetCurTreeStructure("<treeview><node key=\"Node0\"/></treeview>");
    EXPECT_EQ(navigation->CurTreeStructure(), "<treeview><node key=\"Node0\"/></treeview>");
    EXPECT_EQ(navigation->InitialTreeStructure(), "<treeview/>");
}

// Every node of the shipped tree carries the attributes its readers need, keys are unique, and
// every key the device-configuration rules name is there.
TEST(NavTreeFileTest, ShippedTreeHasTheKeysTheRulesName) {
    const auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->Load(platform::ComponentPath("\\XMLData\\NavTree.xml")));
    ASSERT_EQ(doc->DocumentElement().NodeName(), "treeview");

    std::set<std::string> keys;
    for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
        const auto key = node.GetAttribute("key");
        ASSERT_TRUE(key.has_value());
        SCOPED_TRACE(*key);
        EXPECT_TRUE(keys.insert(*key).second) << "duplicate key";
        for (const char* attribute : {"caption", "ctl", "functionId", "invisibleStatus"}) {
            EXPECT_TRUE(node.GetAttribute(attribute).has_value()) << attribute;
        }
        EXPECT_EQ(node.GetAttribute("ctl").value_or("").rfind("kv83mt06_1_00.", 0), 0u);
    }
    for (const char* key :
         {"Node0",    "Node720",  "Node199",  "Node805",  "Node871",  "Node965",  "Node1014",
          "Node1071", "Node1078", "Node314",  "Node1147", "Node1233", "Node1347", "Node1399",
          "Node1459", "Node1469", "Node433",  "Node1554", "Node1606", "Node1665", "Node1753",
          "Node1869", "Node1923", "Node1985", "Node2259", "Node3107", "Node784",  "Node4649",
          "Node4650", "Node4757", "Node1432", "Node1433", "Node1434", "Node4800", "Node4818",
          "Node4685", "Node4686", "Node4729", "Node4740", "Node4756", "Node649",  "Node495",
          "Node490",  "Node4684"}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
    // The functions with user controls of their own have their nodes.
    for (const char* functionId : {"40", "41", "50", "60", "101"}) {
        bool found = false;
        for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
            found = found || node.GetAttribute("functionId") == functionId;
        }
        EXPECT_TRUE(found) << functionId;
    }
}

}  // namespace
