// Tree visibility by device configuration on the real model: the nodes each configuration
// shows, the INI switch, and what the table leaves alone.
#include "rules/tree_visibility.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dtm/nav_helpers.h"
#include "framework/user_access.h"
#include "platform/component_info.h"
#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// Checks which tree nodes stay visible for a given device configuration by running the visibility
// table on a small XML tree. The fixture puts the model values and the INI file into a known
// state, a test changes some of them, applies the table and compares the keys that are still
// shown. One test goes through configurations, one through values of the INI switch, and the last
// two cover absent keys, escaping and the direct hiding call. The INI file on disk is shared
// state, so it is saved before each test and written back afterwards.
const std::string kSlotA = ValueMember("p42096_32_hardware_a");
const std::string kSlotB = ValueMember("p42097_32_hardware_b");
const std::string kSlotC = ValueMember("p42098_32_hardware_c");
const std::string kSlotD = ValueMember("p42099_32_hardware_d");
const std::string kCounter = ValueMember("p43330_32_zaehler_1_auswahl");
const std::string kHartMode = ValueMember("p14021_32_hart_op_mode");
const std::string kCommSelect = ValueMember("p43333_32_communication_select");
// Passed to the model under this plain name, not through ValueMember like the other paths.
const std::string kPassword = "ServicePassword";
const std::string kConcentration = ValueMember("p4354_32_concentration_enable");
const std::string kDensity = ValueMember("p53637_32_density_available");

// Every key the table names, plus one it does not name.
const std::vector<std::string>& TreeKeys() {
    // A key missing here would not be in the fixture tree, so a case that expects it visible would
    // fail, and a wrongly shown node would go unnoticed. The order is free because results are
    // compared as sorted sets.
    static const std::vector<std::string> keys{
        "Node720",  "Node199",  "Node805",  "Node871",  "Node965",  "Node1014", "Node1071",
        "Node1078", "Node314",  "Node1147", "Node1233", "Node1347", "Node1399", "Node1459",
        "Node1469", "Node433",  "Node1554", "Node1606", "Node1665", "Node1753", "Node1869",
        "Node1923", "Node1985", "Node2259", "Node3107", "Node784",  "Node4649", "Node4650",
        "Node4757", "Node1432", "Node1433", "Node1434", "Node4800", "Node4818", "Node4685",
        "Node4686", "Node4729", "Node4740", "Node4756", "Node649",  "Node495",  "Node490",
        "Node4684", "Node0"};
    return keys;
}

// A tree with every key, all shown; nested so that keys are found at any depth.
std::string FixtureTree(const std::string& without = "") {
    // The keys sit one level below Folder, so a lookup limited to the children of treeview would
    // not find them.
    std::string xml = "<?xml version=\"1.0\"?><treeview><node key=\"Folder\" invisibleStatus=\"\">";
    for (const std::string& key : TreeKeys()) {
        if (key == without) continue;
        // Each key starts as shown, so a node the table fails to hide turns up as an extra key in
        // the result.
        xml += "<node key=\"" + key + "\" caption=\"" + key + "\" invisibleStatus=\"false\"/>";
    }
    return xml + "</node></treeview>";
}

// Collects keys at any depth and looks only at the node's own status, not at its parent's. The set
// drops document order and duplicates.
std::set<std::string> VisibleKeys(platform::XmlDocument& doc) {
    std::set<std::string> visible;
    for (const platform::XmlNode& node : doc.SelectNodes("//node")) {
        if (!dtm::IsTreeNodeHidden(node)) visible.insert(node.GetAttribute("key").value_or(""));
    }
    return visible;
}

// Turns a set into one line so that a failed comparison prints readable keys. Sets iterate in
// sorted order, so equal sets give equal text whatever the order of insertion.
std::string Joined(const std::set<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += key + " ";
    return text;
}

class TreeVisibilityTest : public RealModelTest {
  protected:
    // The INI must be read before WriteSwitch truncates it, otherwise TearDown would write back
    // the test's own content. Every test therefore starts with the switch on and the baseline
    // configuration.
    void SetUp() override {
        RealModelTest::SetUp();
        // Binary mode here and in TearDown keeps the line endings, so the file is restored byte
        // for byte.
        std::ifstream in(Ini(), std::ios::binary);
        std::stringstream saved;
        saved << in.rdbuf();
        m_SavedIni = saved.str();
        WriteSwitch("TRUE");
        Baseline();
    }
    // Runs even after a failed ASSERT in the test body, so a failing test still gives the INI
    // back.
    void TearDown() override { std::ofstream(Ini(), std::ios::binary) << m_SavedIni; }

    // Called by SetUp and again before each table case. Reset comes first because the values below
    // must be written on top of the reset state.
    static void Baseline() {
        M().Reset();
        // Baseline: no hardware, no counter, no HART mode, HART interface, no password, no
        // concentration, no density, maintenance level.
        for (const std::string& slot : {kSlotA, kSlotB, kSlotC, kSlotD})
            M().Set(slot, Variant("7"));
        M().Set(kCounter, Variant(int16_t{0}));
        M().Set(kHartMode, Variant(int16_t{0}));
        M().Set(kCommSelect, Variant(int16_t{1}));
        M().Set(kPassword, Variant(""));
        M().Set(kConcentration, Variant(int16_t{0}));
        M().Set(kDensity, Variant(int16_t{0}));
        // A case that needs another level has to set it after Baseline, since this line would
        // overwrite it.
        M().Ctx().UserAccess()->SetUserLevel(framework::kUserLevelMaintenance);
    }

    static std::filesystem::path Ini() { return platform::ComponentPath("\\Resources\\DTM.ini"); }
    // Replaces the whole file. An empty value leaves out the TreeView section altogether, which is
    // how the missing switch is tested. The password in the service code cases equals the
    // ServiceAccessCode written here; keep the two the same.
    static void WriteSwitch(const std::string& value) {
        std::ofstream(Ini(), std::ios::binary)
            << "[TimeCritical]\r\nTrace=Off\r\n[Advanced]\r\nServiceAccessCode=5190\r\n"
            << (value.empty() ? "" : "[TreeView]\r\nHideNonActiveTreeElements=" + value + "\r\n");
    }

    // The visible keys after the table ran on the fixture tree.
    std::set<std::string> Apply(const std::string& tree = FixtureTree()) {
        const auto doc = platform::XmlDocument::Create();
        // EXPECT instead of ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(doc->LoadXml(tree));
        rules::ApplyDeviceTreeVisibility(M().Ctx(), *doc);
        return VisibleKeys(*doc);
    }

  private:
    std::string m_SavedIni;
};

// Shown in the baseline: the HART interface page, the folder and the nodes the table never
// shows, which keep the value from the file.
const std::set<std::string> kBaseline{"Folder", "Node0", "Node4649", "Node490", "Node4684"};

// One model value to write on top of the baseline; a case's settings are written in the order
// listed.
struct Setting {
    std::string Path;
    Variant Value;
};

// Expectations are differences from kBaseline, so a case names only the nodes that change. A case
// with both lists empty states that its settings make no visible difference.
struct VisibilityCase {
    const char* Why;
    std::vector<Setting> Settings;
    int32_t UserLevel;
    std::set<std::string> Shown;   // beyond the baseline
    std::set<std::string> Hidden;  // of the baseline
};

TEST_F(TreeVisibilityTest, EachConfigurationShowsExactlyItsNodes) {
    const int32_t kMaint = framework::kUserLevelMaintenance;
    // Some cases fix how conditions combine. Slot A current output shows Node720 and Node199 at
    // maintenance level, but only Node720 for an observer. With the service code, Node1432,
    // Node1433 and Node1434 follow current outputs in slots A, B and C: with only B set to "1",
    // just Node1433 appears. The number 2 must act like the text "2", and a code with a trailing
    // blank must not match.
    const std::vector<VisibilityCase> cases{
        {"baseline", {}, kMaint, {}, {}},
        {"slot A current output", {{kSlotA, Variant("1")}}, kMaint, {"Node720", "Node199"}, {}},
        {"slot A frequency", {{kSlotA, Variant("2")}}, kMaint, {"Node805"}, {}},
        {"slot A pulse", {{kSlotA, Variant("3")}}, kMaint, {"Node871"}, {}},
        {"slot A status", {{kSlotA, Variant("4")}}, kMaint, {"Node965"}, {}},
        {"slot A limit switch", {{kSlotA, Variant("5")}}, kMaint, {"Node1014"}, {}},
        {"slot A control input", {{kSlotA, Variant("6")}}, kMaint, {"Node1071"}, {}},
        {"slot A as a number", {{kSlotA, Variant(int16_t{2})}}, kMaint, {"Node805"}, {}},
        {"slot B current output", {{kSlotB, Variant("1")}}, kMaint, {"Node1078", "Node314"}, {}},
        {"slot B frequency", {{kSlotB, Variant("2")}}, kMaint, {"Node1147"}, {}},
        {"slot B pulse", {{kSlotB, Variant("3")}}, kMaint, {"Node1233"}, {}},
        {"slot B status", {{kSlotB, Variant("4")}}, kMaint, {"Node1347"}, {}},
        {"slot B limit switch", {{kSlotB, Variant("5")}}, kMaint, {"Node1399"}, {}},
        {"slot B control input", {{kSlotB, Variant("6")}}, kMaint, {"Node1459"}, {}},
        {"slot C current output", {{kSlotC, Variant("1")}}, kMaint, {"Node1469", "Node433"}, {}},
        {"slot C frequency has no page", {{kSlotC, Variant("2")}}, kMaint, {}, {}},
        {"slot C status", {{kSlotC, Variant("4")}}, kMaint, {"Node1554"}, {}},
        {"slot C limit switch", {{kSlotC, Variant("5")}}, kMaint, {"Node1606"}, {}},
        {"slot D current output has no page", {{kSlotD, Variant("1")}}, kMaint, {}, {}},
        {"slot D frequency", {{kSlotD, Variant("2")}}, kMaint, {"Node1665"}, {}},
        {"slot D pulse", {{kSlotD, Variant("3")}}, kMaint, {"Node1753"}, {}},
        {"slot D status", {{kSlotD, Variant("4")}}, kMaint, {"Node1869"}, {}},
        {"slot D limit switch", {{kSlotD, Variant("5")}}, kMaint, {"Node1923"}, {}},
        {"counter selection 1", {{kCounter, Variant("1")}}, kMaint, {"Node1985", "Node3107"}, {}},
        {"counter selection 2", {{kCounter, Variant("2")}}, kMaint, {"Node2259"}, {}},
        {"counter selection 3", {{kCounter, Variant("3")}}, kMaint, {"Node2259"}, {}},
        {"HART mode 1", {{kHartMode, Variant(int16_t{1})}}, kMaint, {"Node784"}, {}},
        {"HART mode 1 on another interface",
         {{kHartMode, Variant(int16_t{1})}, {kCommSelect, Variant(int16_t{6})}},
         kMaint,
         {"Node4650"},
         {"Node4649"}},
        {"HART on current output C", {{kCommSelect, Variant(int16_t{2})}}, kMaint, {}, {}},
        {"concentration enabled", {{kConcentration, Variant(int16_t{1})}}, kMaint, {"Node649"}, {}},
        {"density available at maintenance level",
         {{kDensity, Variant(int16_t{1})}},
         kMaint,
         {"Node495"},
         {}},
        {"density available at operator level: the user level wins",
         {{kDensity, Variant(int16_t{1})}},
         framework::kUserLevelOperator,
         {},
         {"Node490", "Node4684"}},
        {"observer with slot A current output",
         {{kSlotA, Variant("1")}},
         framework::kUserLevelObserver,
         {"Node720"},
         {"Node490", "Node4684"}},
        {"service code, slot A frequency, B current, C status",
         {{kPassword, Variant("5190")},
          {kSlotA, Variant("2")},
          {kSlotB, Variant("1")},
          {kSlotC, Variant("4")}},
         kMaint,
         {"Node805", "Node1078", "Node314", "Node1554", "Node4757", "Node1433", "Node4800",
          "Node4818", "Node4685", "Node4686", "Node4729", "Node4740", "Node4756"},
         {}},
        {"service code with slots A to C current outputs",
         {{kPassword, Variant("5190")},
          {kSlotA, Variant("1")},
          {kSlotB, Variant("1")},
          {kSlotC, Variant("1")}},
         kMaint,
         {"Node720", "Node199", "Node1078", "Node314", "Node1469", "Node433", "Node4757",
          "Node1432", "Node1433", "Node1434", "Node4800", "Node4818", "Node4685", "Node4686",
          "Node4729", "Node4740", "Node4756"},
         {}},
        {"service code with a trailing blank", {{kPassword, Variant("5190 ")}}, kMaint, {}, {}},
        {"another four-digit code", {{kPassword, Variant("1234")}}, kMaint, {}, {}},
        {"wrong code with slot A current output",
         {{kPassword, Variant("5191")}, {kSlotA, Variant("1")}},
         kMaint,
         {"Node720", "Node199"},
         {}},
    };
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.Why);
        // Starts afresh for each case, otherwise a slot set by one case would still show its nodes
        // in the next.
        Baseline();
        for (const Setting& s : c.Settings) M().Set(s.Path, s.Value);
        M().Ctx().UserAccess()->SetUserLevel(c.UserLevel);
        // Hidden keys are removed before shown ones are added. For the observer case, Node490 and
        // Node4684 go and Node720 comes, so the expected text is "Folder Node0 Node4649 Node720 ".
        std::set<std::string> expected = kBaseline;
        for (const std::string& key : c.Hidden) expected.erase(key);
        expected.insert(c.Shown.begin(), c.Shown.end());
        EXPECT_EQ(Joined(Apply()), Joined(expected));
    }
}

TEST_F(TreeVisibilityTest, TheSwitchGovernsTheWholeTable) {
    const std::string tree = FixtureTree();
    struct SwitchCase {
        const char* Value;
        bool On;
    };
    // Only the word true switches the table on, in any of the three spellings tested; "TRUE1"
    // shows that a matching beginning is not enough.
    for (const SwitchCase& c : std::vector<SwitchCase>{{"", false},
                                                       {"FALSE", false},
                                                       {"YES", false},
                                                       {"TRUE1", false},
                                                       {"true", true},
                                                       {"True", true},
                                                       {"TRUE", true}}) {
        SCOPED_TRACE(std::string("switch \"") + c.Value + "\"");
        // The file changes between calls in the same process, so the rule has to pick up the
        // current switch on each call; a value cached from the first pass would fail here.
        WriteSwitch(c.Value);
        const auto doc = platform::XmlDocument::Create();
        ASSERT_TRUE(doc->LoadXml(tree));
        // Taken from the loaded document, not from the source string, so differences in how the
        // XML is written out do not count as changes.
        const std::string before = doc->Xml();
        rules::ApplyDeviceTreeVisibility(M().Ctx(), *doc);
        if (c.On) {
            EXPECT_EQ(Joined(VisibleKeys(*doc)), Joined(kBaseline));
        } else {
            // The whole text is compared, so with the switch off not a single attribute may
            // change, not just the visible keys.
            EXPECT_EQ(doc->Xml(), before);
        }
    }
}

TEST_F(TreeVisibilityTest, MissingNodesAreSkippedAndTextsStayEscaped) {
    // Without "Node649" the concentration step is skipped; the others still run.
    M().Set(kConcentration, Variant(int16_t{1}));
    // Also needed further down: the second half relies on this setting to turn Node720 from hidden
    // to shown.
    M().Set(kSlotA, Variant("1"));
    std::set<std::string> expected = kBaseline;
    expected.insert({"Node720", "Node199"});
    EXPECT_EQ(Joined(Apply(FixtureTree("Node649"))), Joined(expected));

    // A caption with markup characters survives the table's changes well formed.
    const std::string caption = "Outputs < 4 & \"A\" 'B' >";
    const auto doc = platform::XmlDocument::Create();
    // The caption is set through the node interface and the text is then loaded into doc, so the
    // escaping is done by the document class and not by hand in the test.
    const auto source = platform::XmlDocument::Create();
    ASSERT_TRUE(source->LoadXml("<treeview/>"));
    platform::XmlNode node = source->DocumentElement().AppendElement("node");
    node.SetAttribute("key", "Node720");
    node.SetAttribute("caption", caption);
    node.SetAttribute("invisibleStatus", "true");
    ASSERT_TRUE(doc->LoadXml(source->Xml()));
    rules::ApplyDeviceTreeVisibility(M().Ctx(), *doc);
    // Parsing the output once more is the real check: an unescaped "<" or "&" would make the load
    // fail, and double escaping would change the caption.
    const auto again = platform::XmlDocument::Create();
    ASSERT_TRUE(again->LoadXml(doc->Xml()));
    const platform::XmlNode shown = dtm::SelectNodeByAttribute(*again, "key", "Node720");
    EXPECT_EQ(shown.GetAttribute("caption"), caption);
    EXPECT_EQ(shown.GetAttribute("invisibleStatus"), "false");
}

TEST_F(TreeVisibilityTest, HideTreeNodesWritesTrueAndSkipsUnknownKeys) {
    const auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->LoadXml(
        R"(<treeview><node key="Node1"/><node key="Node2" invisibleStatus="false"/></treeview>)"));
    // Node99 stands between two existing keys to show that an unknown key does not end the loop.
    // Node1 has no status yet and gets the attribute, while Node2 has its "false" replaced; the
    // document keeps its own order, not that of the list.
    rules::HideTreeNodes({"Node2", "Node99", "Node1"}, *doc);
    EXPECT_EQ(doc->Xml(), R"(<treeview><node key="Node1" invisibleStatus="true"/>)"
                          R"(<node key="Node2" invisibleStatus="true"/></treeview>)");
}

}  // namespace
}  // namespace rules_test
