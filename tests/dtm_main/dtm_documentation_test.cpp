// The documentation of a function: scope by function and application id, the walk along the
// navigation tree for functions 10 and 501 (the nodes the tree shows), the page documentation of
// functions 40, 41 and 60, and the fall-back to the framework's documentation when the walk fails.

#include "dtm/main/dtm_documentation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/element_creation.h"
#include "dtm/main/function_man.h"
#include "dtm/page_interfaces.h"
#include "framework/ctl_parameter.h"
#include "framework/function_call.h"
#include "framework/parameters.h"
#include "function_test_support.h"
#include "platform/vb_error.h"
#include "platform/xml.h"

namespace dtm {
namespace {

using datamodel::clsDataElement;
using funcdoc_test::ContextInFolder;

// Expected as the name of the variable that follows each heading of the walk.
constexpr const char* kRule = "-----------------------";

// Covers the forms of the mark: "0", an empty text, "false" and no attribute at all leave a node
// visible, "1" hides it. Node1 is a folder, so hiding it can be tested against its children's own
// marks. Node0 and Node4 share a ProgID, which shows whether a page is asked for once or per node.
constexpr const char* kNavTree = R"xml(<treeview>
  <node key="Node0" caption="Start" ctl="kv83mt06_1_00.start" invisibleStatus="0">
    <node key="Node1" caption="Outputs" ctl="kv83mt06_1_00.no_contents" invisibleStatus="">
      <node key="Node2" caption="Current output A" ctl="kv83mt06_1_00.curr_out_a"
            invisibleStatus="false"/>
      <node key="Node3" caption="Hidden" ctl="kv83mt06_1_00.hidden" invisibleStatus="1"/>
    </node>
  </node>
  <node key="Node4" caption="Unmarked" ctl="kv83mt06_1_00.start"/>
  <node key="Node5" caption="Monitor" ctl="kv83mt06_1_00.ctlMonitor" invisibleStatus="0"/>
</treeview>)xml";

// A page that lists the controls it was given.
class FakePage : public IPrivatePrint {
  public:
    explicit FakePage(std::vector<platform::ObjectPtr> controls)
        : m_Controls(std::move(controls)) {}
    // The argument is ignored, so a page answers alike whoever asks. The controls come back in the
    // order given, and the tests expect their elements documented in that order.
    platform::Collection<platform::ObjectPtr> IPrivatePrint_GetParameters(
        const std::string&) override {
        platform::Collection<platform::ObjectPtr> result;
        for (const auto& c : m_Controls) result.Add(c);
        return result;
    }

  private:
    std::vector<platform::ObjectPtr> m_Controls;
};

// The control knows its element by tag only; the documentation code has to look the element up in
// the context's parameters, where the tag may be missing or written in another case.
platform::ObjectPtr ParameterControl(const std::string& tag) {
    auto control = std::make_shared<framework::ctlParameter>();
    control->SetParameterTag(tag);
    return control;
}

struct Variable {
    std::string Name;  // "<none>" for a variable without fdt:name
    // Tells a variable filled by an element from a heading or rule, which has a name but no
    // display.
    bool HasDisplay = false;
    // 0 identifies the empty variable that page functions put between the scope's elements and
    // those of the page.
    size_t AttributeCount = 0;
};

// Keeps document order and repeated names, since the tests compare both. A text that does not
// parse is reported with its content, but the test goes on.
std::vector<Variable> Variables(const std::string& xml) {
    auto doc = platform::XmlDocument::Create();
    EXPECT_TRUE(doc->LoadXml(xml)) << xml;
    std::vector<Variable> result;
    for (const auto& v : doc->SelectNodes("FDT/DocumentVariables/DocumentVariable")) {
        result.push_back({v.GetAttribute("fdt:name").value_or("<none>"),
                          v.GetAttribute("fdt:display").has_value(), v.Attributes().size()});
    }
    return result;
}

std::vector<std::string> Names(const std::string& xml) {
    std::vector<std::string> names;
    for (const Variable& v : Variables(xml)) names.push_back(v.Name);
    return names;
}

// The elements differ in scope bits, so the names in a document tell which scope was used; those
// created with 0 can come in only through a page, unless a test adds bits. The pages stand ready
// in a map but take part only after UsePages, so a test that skips that call runs without a page
// factory.
class Documentation : public ::testing::Test {
  protected:
    Documentation() {
        f.Folder.Write("XMLData/NavTree.xml", kNavTree);
        // 0x2000000 is the scope of function 10, so p_scoped leads its document ahead of the walk.
        Scoped = Element("p_scoped", 0x2000000);
        Valid = Element("p_valid", 0);
        Invalid = Element("p_invalid", 0);
        Invalid->SetValidity(false);
        Second = Element("p_second", 0);
        Sim = Element("p_sim", 0);
        // 0x10000 is the scope of function 60 and also of application id 0, whatever function goes
        // with it.
        SimScoped = Element("p_simscoped", 0x10000);
        Observed = Element("p_observed", 0x800000);
        // Mixes two usable controls with a plain object, an invalid element and a tag without
        // element; only p_valid and p_second may reach the document.
        Pages["kv83mt06_1_00.start"] = std::make_shared<FakePage>(std::vector<platform::ObjectPtr>{
            ParameterControl("p_valid"), std::make_shared<platform::Object>(),
            ParameterControl("p_invalid"), ParameterControl("no/such/element"),
            ParameterControl("p_second")});
        Pages["kv83mt06_1_00.curr_out_a"] = std::make_shared<FakePage>(
            std::vector<platform::ObjectPtr>{ParameterControl("P_SECOND")});
        // A page object that does not implement IPrivatePrint: its node keeps heading and rule but
        // adds no elements.
        Pages["kv83mt06_1_00.ctlMonitor"] = std::make_shared<platform::Object>();
        Pages["kv83mt06_1_00.measured_values"] = std::make_shared<FakePage>(
            std::vector<platform::ObjectPtr>{ParameterControl("p_second")});
        Pages["kv83mt06_1_00.measured_values2"] = std::make_shared<FakePage>(
            std::vector<platform::ObjectPtr>{ParameterControl("p_valid")});
        Pages["kv83mt06_1_00.simulation"] =
            std::make_shared<FakePage>(std::vector<platform::ObjectPtr>{ParameterControl("p_sim")});
    }
    ~Documentation() override {
        // Factory and hook are held outside the fixture and may capture it or a test's locals.
        // Left in place, they would be called in a later test with references to destroyed
        // objects.
        SetPageFactory({});
        SetTreeVisibilityHook({});
    }

    std::shared_ptr<clsDataElement> Element(const std::string& name, int32_t scopeBits) {
        auto e = datamodel::CreateDataElement(
            *f.Context->Parameters(), name, platform::Variant(int32_t{7}), datamodel::dvtInt32, -1);
        // The bits are added, not assigned, so the mode the element got at its creation is kept.
        e->ElementMode |= scopeBits;
        return e;
    }

    // Installs the page factory over Pages; the ProgIDs asked for land in Asked.
    void UsePages() {
        SetPageFactory([this](const std::string& progId) -> platform::ObjectPtr {
            // Noted before the failure check, so a page that fails is recorded as asked for too.
            Asked.push_back(progId);
            if (progId == FailingPage) platform::RaiseError(429, "cannot create " + progId);
            const auto it = Pages.find(progId);
            // An unknown ProgID gives null, as opposed to the raised error of FailingPage: the
            // tests need both ways of not getting a page.
            return it == Pages.end() ? nullptr : it->second;
        });
    }

    // Without an application id the Variant stays empty, and the scope then follows from the
    // function id.
    std::string Document(int32_t functionId, platform::Variant applicationId = {}) {
        framework::FunctionCall call;
        call.SetFunctionId(functionId);
        call.SetApplicationId(std::move(applicationId));
        return GetDocumentation(*f.Context, call);
    }

    ContextInFolder f;
    std::shared_ptr<clsDataElement> Scoped, Valid, Invalid, Second, Sim, SimScoped, Observed;
    std::map<std::string, platform::ObjectPtr> Pages;
    std::vector<std::string> Asked;
    // The ProgID for which the factory raises error 429. Empty means that no page fails, as no
    // node here has an empty ProgID.
    std::string FailingPage;
};

// A numeric application id wins over the function: 502 alone gives 0x400000, but 502 with id 3
// gives 0x80000, the same as 10 with id 3. The text "5" counts as a number. Empty, Null and an
// unknown token fall back to the function. A number without a scope, such as 12, -1 or the 1e12
// that exceeds 32 bits, gives 0 and no error.
TEST(DocumentationScope, ByApplicationIdOrFunction) {
    const struct {
        int32_t functionId;
        platform::Variant applicationId;
        int32_t scope;
    } cases[] = {
        {10, {}, 0x2000000},
        {20, {}, 0x8000000},
        {40, {}, 0x800000},
        {50, {}, 0x100000},
        {60, {}, 0x10000},
        {110, {}, 0x80000},
        {501, {}, 0},
        {502, {}, 0x400000},
        {100, {}, 0},  // no scope of its own
        {10, int32_t{0}, 0x10000},
        {10, int32_t{3}, 0x80000},
        {502, int32_t{3}, 0x80000},
        {10, int32_t{11}, 0x8000000},
        {10, int32_t{12}, 0},
        {10, int32_t{-1}, 0},
        {10, "5", 0x200000},
        {10, "fdtSomethingNew", 0x2000000},  // an unknown token is no number
        {10, platform::Variant::Null(), 0x2000000},
        {10, 1e12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.functionId) + " / " + platform::TypeName(c.applicationId));
        framework::FunctionCall call;
        call.SetFunctionId(c.functionId);
        call.SetApplicationId(c.applicationId);
        EXPECT_EQ(DocumentationScope(call), c.scope);
    }
}

TEST_F(Documentation, OtherFunctionsGetTheBuilderDocumentOfTheirScope) {
    // Function 110 alone would use 0x80000; application id 0 replaces that by 0x10000, the bit of
    // p_simscoped.
    EXPECT_EQ(Names(Document(110, int32_t{0})), std::vector<std::string>{"p_simscoped"});
    EXPECT_EQ(Names(Document(30)), std::vector<std::string>{"p_observed"});
    // Scope 0 selects no element, so the document still parses but holds no variables.
    EXPECT_TRUE(Names(Document(100)).empty());
}

TEST_F(Documentation, NavigationTreeWalk) {
    UsePages();
    const std::vector<Variable> variables = Variables(Document(10));
    std::vector<std::string> names;
    for (const Variable& v : variables) names.push_back(v.Name);
    // Headings are the captions in capitals, except that "Start" is printed as START PAGE. Nodes
    // follow in document order, parents before children, and an element is repeated under each
    // page that shows it. The invalid element, the plain object and the unknown tag of the start
    // page drop out without a trace.
    const std::vector<std::string> expected = {
        "p_scoped",                                         // the builder's scope
        "START PAGE",       kRule, "p_valid",  "p_second",  // valid elements of the page
        "OUTPUTS",          kRule,                          // no_contents: heading only
        "CURRENT OUTPUT A", kRule, "p_second",              // tag found in any case
        "UNMARKED",         kRule, "p_valid",  "p_second",  // no mark: shown, as in the tree
        "MONITOR",          kRule};                         // a page without IPrivatePrint
    EXPECT_EQ(names, expected);
    // Headings and rules carry nothing but the name; the elements filled their variables.
    for (const Variable& v : variables) {
        SCOPED_TRACE(v.Name);
        EXPECT_EQ(v.HasDisplay, v.Name.starts_with("p_"));
    }
    // Hidden and content-less nodes create no page.
    const std::vector<std::string> asked = {"kv83mt06_1_00.start", "kv83mt06_1_00.curr_out_a",
                                            "kv83mt06_1_00.start", "kv83mt06_1_00.ctlMonitor"};
    EXPECT_EQ(Asked, asked);

    // Print all (501, no scope of its own) documents the same walk.
    Asked.clear();
    // Drops p_scoped, which came from the scope of function 10; function 501 has scope 0, so its
    // document begins with the walk.
    std::vector<std::string> walk(expected.begin() + 1, expected.end());
    EXPECT_EQ(Names(Document(501)), walk);
    EXPECT_EQ(Asked, asked);
}

// No factory is installed here. The walk must still finish, since a missing page is no failure and
// only its elements are left out.
TEST_F(Documentation, WithoutPagesOnlyHeadingsAndRules) {
    const std::vector<std::string> expected = {"p_scoped", "START PAGE",       kRule, "OUTPUTS",
                                               kRule,      "CURRENT OUTPUT A", kRule, "UNMARKED",
                                               kRule,      "MONITOR",          kRule};
    EXPECT_EQ(Names(Document(10)), expected);
}

TEST_F(Documentation, DeviceTreeVisibilityHidesNodesWithTheirHeading) {
    int calls = 0;
    // The hook gets the loaded tree before the walk and may change it in place. Here it swaps the
    // marks of Node2 and Node3, so HIDDEN takes the place of CURRENT OUTPUT A under OUTPUTS.
    SetTreeVisibilityHook([&](framework::DTMContext& context, platform::XmlDocument& tree) {
        ++calls;
        EXPECT_EQ(&context, f.Context.get());
        for (auto node : tree.SelectNodes("//node")) {
            if (node.GetAttribute("key") == "Node2") node.SetAttribute("invisibleStatus", "1");
            if (node.GetAttribute("key") == "Node3") node.SetAttribute("invisibleStatus", "0");
        }
    });
    const std::vector<std::string> expected = {"p_scoped", "START PAGE", kRule, "OUTPUTS",
                                               kRule,      "HIDDEN",     kRule, "UNMARKED",
                                               kRule,      "MONITOR",    kRule};
    EXPECT_EQ(Names(Document(10)), expected);
    // The hook sees the whole tree once per document and is not called per node.
    EXPECT_EQ(calls, 1);

    // A hidden folder hides its sub-tree, whatever its nodes' own marks say (as in the tree).
    SetTreeVisibilityHook([](framework::DTMContext&, platform::XmlDocument& tree) {
        for (auto node : tree.SelectNodes("//node")) {
            if (node.GetAttribute("key") == "Node1") node.SetAttribute("invisibleStatus", "true");
            if (node.GetAttribute("key") == "Node3") node.SetAttribute("invisibleStatus", "false");
        }
    });
    // Node1 is marked hidden and its child Node3 visible, yet OUTPUTS and HIDDEN are both gone,
    // while the nodes outside the folder stay.
    const std::vector<std::string> withoutFolder = {"p_scoped", "START PAGE", kRule, "UNMARKED",
                                                    kRule,      "MONITOR",    kRule};
    EXPECT_EQ(Names(Document(10)), withoutFolder);
}

TEST_F(Documentation, FailureDuringTheWalkGivesTheBuilderDocument) {
    UsePages();
    // This page comes after the start page in the walk, so headings and elements have already been
    // gathered when it fails. None of them may remain in the result.
    FailingPage = "kv83mt06_1_00.curr_out_a";
    EXPECT_EQ(Names(Document(10)), std::vector<std::string>{"p_scoped"});

    FailingPage.clear();
    // An error from the hook is handled like one from a page: the walk is given up and the
    // builder's document returned.
    SetTreeVisibilityHook([](framework::DTMContext&, platform::XmlDocument&) {
        platform::RaiseError(platform::vbErrInvalidCall, "no node Node720");
    });
    // Application id 0 selects 0x10000, which shows that the fall-back keeps to the caller's scope
    // and not to that of function 10.
    EXPECT_EQ(Names(Document(10, int32_t{0})), std::vector<std::string>{"p_simscoped"});
}

// Unlike a failure inside the walk, a tree that cannot be read is not replaced by the builder's
// document: the error reaches the caller.
TEST_F(Documentation, MissingTreeFileIsAnError) {
    std::filesystem::remove(f.Folder.Path() / "XMLData" / "NavTree.xml");
    try {
        Document(10);
        // Without this the test would pass when no error is raised, as the check sits in the catch
        // block.
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.Number(), platform::vbErrObjectNotSet);
    }
    // Only function 10 reads the tree.
    EXPECT_EQ(Names(Document(20, int32_t{0})), std::vector<std::string>{"p_simscoped"});
}

// The result has three parts: the elements of a fixed scope, one variable without attributes, then
// the elements of the page. The fixed scope is used even for functions 40 and 60, whose own scopes
// are 0x800000 and 0x10000.
TEST_F(Documentation, PageFunctionsDocumentTheirPage) {
    UsePages();
    const struct {
        int32_t functionId;
        const char* parameter;
    } cases[] = {
        {40, "p_valid"},  // the trend page's documentation is the live list's
        {41, "p_valid"},
        {60, "p_sim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.functionId);
        const std::vector<Variable> variables = Variables(Document(c.functionId));
        // Stops the test before the fixed indexes below could reach past the end.
        ASSERT_EQ(variables.size(), 3u);
        EXPECT_EQ(variables[0].Name, "p_scoped");  // always the scope &H2000000
        EXPECT_EQ(variables[1].AttributeCount, 0u);
        EXPECT_EQ(variables[2].Name, c.parameter);
        EXPECT_TRUE(variables[2].HasDisplay);
    }
    // Function 40 must not ask for measured_values, which is in the map with p_second so that a
    // mix-up would also show in the names.
    const std::vector<std::string> asked = {"kv83mt06_1_00.measured_values2",
                                            "kv83mt06_1_00.measured_values2",
                                            "kv83mt06_1_00.simulation"};
    EXPECT_EQ(Asked, asked);
}

// Without a factory there is no page to document, but the scope's element and the empty variable
// are written all the same.
TEST_F(Documentation, PageFunctionWithoutPageKeepsTheEmptyVariable) {
    const std::vector<Variable> variables = Variables(Document(60));
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_EQ(variables[1].AttributeCount, 0u);
}

TEST_F(Documentation, PageFunctionFailureGivesTheCallersScope) {
    UsePages();
    FailingPage = "kv83mt06_1_00.simulation";
    // p_simscoped carries function 60's own scope 0x10000. The fixed scope of a successful page
    // document would have given p_scoped, so the fall-back starts anew and does not return a
    // half-built document.
    EXPECT_EQ(Names(Document(60)), std::vector<std::string>{"p_simscoped"});
}

TEST_F(Documentation, PrintDisplayedPagesResetsTheSortOrder) {
    // 0x400000 is the scope of function 502. The sort orders 2 and 1 reverse the order of
    // creation, so a correct result cannot come from creation order.
    Valid->ElementMode |= 0x400000;
    Valid->TempSortOrder = 2;
    Second->ElementMode |= 0x400000;
    Second->TempSortOrder = 1;
    // Not in the scope of function 502 and so not printed, but its order must be cleared too: the
    // reset goes beyond the printed elements.
    Scoped->TempSortOrder = 5;
    const std::vector<std::string> names = Names(Document(502));
    EXPECT_EQ(names, (std::vector<std::string>{"p_second", "p_valid"}));  // in printed order
    for (const auto& e : {Scoped, Valid, Invalid, Second, Sim}) {
        SCOPED_TRACE(e->Name);
        EXPECT_EQ(e->TempSortOrder, 0);
    }
}

}  // namespace
}  // namespace dtm
