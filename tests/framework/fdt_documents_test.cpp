// The XML helpers, the operation-phase document and the frame-side FDT interfaces as the
// context reaches them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/dtm_context.h"
#include "framework/fdt/frame_activex_requests.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/op_phase.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"

namespace framework {
namespace {

// Covers the fallback first, on an object whose path was never set, then an explicit path, which
// has to come back unchanged.
TEST(XMLHelpersTest, DataPathDefaultsToTheComponentsXmlDataFolder) {
    XMLHelpers helpers;
    EXPECT_EQ(helpers.XMLDataPath(), platform::ComponentPath("\\XMLData"));
    helpers.SetXMLDataPath("/tmp/elsewhere");
    EXPECT_EQ(helpers.XMLDataPath(), "/tmp/elsewhere");
}

// Two overloads are compared: one returns the document, or null on failure; the other returns a
// flag and fills the caller's pointer.
TEST(XMLHelpersTest, ParseFailureIsReportedWithItsPosition) {
    EXPECT_TRUE(XMLHelpers::createDocFromXML("<FDT><A/></FDT>"));
    EXPECT_EQ(XMLHelpers::createDocFromXML("<FDT>\n<A></FDT>"), nullptr);

    std::shared_ptr<platform::XmlDocument> doc;
    // A failed parse still has to leave a document behind, because the error text is read from it;
    // the next assertion guards the dereference.
    ASSERT_FALSE(XMLHelpers::createDocFromXML(doc, "<FDT>\n<A></FDT>"));
    ASSERT_TRUE(doc);
    const std::string text = XMLHelpers::getParseErrorText(*doc);
    EXPECT_NE(text.find("(line 2, position"), std::string::npos) << text;

    // Reuses the same pointer to show that a successful parse leaves no earlier error text behind.
    ASSERT_TRUE(XMLHelpers::createDocFromXML(doc, "<FDT/>"));
    EXPECT_EQ(XMLHelpers::getParseErrorText(*doc), "");
}

// Empty and Null are written as empty text, while an array or an object reference of Nothing is
// refused.
TEST(XMLHelpersTest, AttributeValuesAreWrittenAsFdtText) {
    struct Case {
        platform::Variant Value;
        bool Result;
        std::string Text;
    };
    const Case cases[] = {
        {true, true, "1"},
        {false, true, "0"},
        {platform::Variant(), true, ""},
        {platform::Variant::Null(), true, ""},
        {int32_t{42}, true, "42"},
        {12.5, true, "12.5"},
        {"ok", true, "ok"},
        {platform::Variant::FromArray({int32_t{1}}), false, "<none>"},
        {platform::Variant::Nothing(), false, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::TypeName(c.Value));
        // A fresh document for each row, so that an attribute from an earlier row can't satisfy a
        // later one.
        auto doc = platform::XmlDocument::Create();
        auto node = XMLHelpers::appendElement(doc->AsNode(), "fdt:Value");
        EXPECT_EQ(XMLHelpers::setAttribute(node, "readAccess", c.Value), c.Result);
        EXPECT_EQ(node.GetAttribute("readAccess").value_or("<none>"), c.Text);
    }
}

// Bad targets, such as a null node or a document that already has its root, must give an empty
// node or false rather than an error.
TEST(XMLHelpersTest, ElementsAndAttributesOnTheDom) {
    auto doc = platform::XmlDocument::Create();
    auto root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    ASSERT_TRUE(root);
    EXPECT_FALSE(XMLHelpers::appendElement(doc->AsNode(), "Second"));  // one root only
    EXPECT_FALSE(XMLHelpers::appendElement(platform::XmlNode(), "X"));
    auto variable = XMLHelpers::appendElement(root, "DocumentVariable");
    EXPECT_EQ(variable.ParentNode(), root);

    EXPECT_TRUE(XMLHelpers::setAttribute(variable, "fdt:name", "p1/p1"));
    // Adding a name that is already present replaces its value: after "p1/p1" and then "Damping"
    // there is still one attribute.
    EXPECT_TRUE(XMLHelpers::addAttribute(variable, "fdt:name", "Damping"));
    EXPECT_EQ(variable.Attributes().size(), 1u);
    EXPECT_EQ(variable.GetAttribute("fdt:name"), "Damping");
    EXPECT_FALSE(XMLHelpers::setAttribute(platform::XmlNode(), "a", "b"));

    // An attribute that exists with no text must stay distinguishable from a missing one: the
    // first reads as an empty string, the second as an Empty variant.
    variable.SetAttribute("empty", "");
    EXPECT_TRUE(XMLHelpers::getAttribute(variable, "missing").IsEmpty());
    EXPECT_TRUE(XMLHelpers::getAttribute(platform::XmlNode(), "empty").IsEmpty());
    const platform::Variant empty = XMLHelpers::getAttribute(variable, "empty");
    EXPECT_TRUE(empty.IsString());
    EXPECT_EQ(empty.StringRef(), "");
}

// Matching goes by local name, so a:T, b:T and the T without any namespace all count.
TEST(XMLHelpersTest, FindsElementsWhateverTheirPrefix) {
    auto doc = XMLHelpers::createDocFromXML(
        "<FDT xmlns:a=\"u\" xmlns:b=\"u\"><a:T n=\"1\"><b:T n=\"2\"/></a:T><T n=\"3\"/><U/></FDT>");
    ASSERT_TRUE(doc);
    // Collects the n values in the order found. The nested b:T comes before the later sibling T,
    // which gives "123", so the search is depth first in document order.
    std::string order;
    for (const auto& node : XMLHelpers::FindElements(doc->DocumentElement(), "T")) {
        order += node.GetAttribute("n").value_or("?");
    }
    EXPECT_EQ(order, "123");
    // The starting node itself is part of the search, so looking for FDT from the root returns the
    // root.
    EXPECT_EQ(XMLHelpers::FindFirstElement(doc->DocumentElement(), "FDT"), doc->DocumentElement());
    EXPECT_FALSE(XMLHelpers::FindFirstElement(doc->DocumentElement(), "V"));
    // Of the two direct children named T, the first one is returned, here the one with n = 1.
    EXPECT_EQ(XMLHelpers::FindChild(doc->DocumentElement(), "T").GetAttribute("n"), "1");
    EXPECT_FALSE(XMLHelpers::FindChild(platform::XmlNode(), "T"));
}

// The attribute may sit on the root or on a child element of either name, and blanks around its
// value are dropped. A well-formed document without it succeeds with an empty phase, whereas
// unparsable text fails.
TEST(OpPhaseTest, ReadsThePhaseOfTheDocument) {
    struct Case {
        std::string Xml;
        bool Result;
        std::string Phase;
    };
    const Case cases[] = {
        {"<FDT xmlns=\"x-schema:FDTOperationPhaseSchema.xml\"><OperationPhase "
         "operationPhase=\"engineering\"/></FDT>",
         true, "engineering"},
        {"<FDT operationPhase=\" runtime \"/>", true, "runtime"},
        {"<FDT><op:Phase xmlns:op=\"u\" operationPhase=\"service\"/></FDT>", true, "service"},
        {"<FDT/>", true, ""},
        {"", false, "before"},
        {"<FDT>", false, "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Xml);
        OpPhase phase;
        // A starting value that no document contains shows whether a parse cleared the phase or
        // left it alone: "<FDT/>" gives "", but "<FDT>" keeps "before".
        phase.SetOperationPhase("before");
        EXPECT_EQ(phase.ParseXML(c.Xml), c.Result);
        EXPECT_EQ(phase.OperationPhase(), c.Phase);
    }
}

// Reads into a second object, so the phase can have come from the XML alone and not from state
// left in the first.
TEST(OpPhaseTest, WrittenPhaseReadsBack) {
    OpPhase phase;
    phase.SetOperationPhase("commissioning");
    OpPhase again;
    ASSERT_TRUE(again.ParseXML(phase.GetXML()));
    EXPECT_EQ(again.OperationPhase(), "commissioning");
}

// A frame container as the frame implements it: the container and its two event interfaces.
class FrameContainer : public fdt::IFdtContainer,
                       public fdt::IDtmEvents,
                       public fdt::FrameActiveXRequests {
  public:
    // One string for the calls of all three interfaces, so that their relative order can be
    // checked.
    std::string Calls;
    bool IFdtContainer_SaveRequest(const std::string& tag) override {
        Calls += "save:" + tag + ";";
        return true;
    }
    // Events that leave no trace in Calls are accepted silently; the test compares the string as a
    // whole.
    void IDtmEvents_OnUploadFinished(const std::string&, bool) override {}
    void IDtmEvents_OnDownloadFinished(const std::string&, bool) override {}
    void IDtmEvents_OnPreparedToRelease(const std::string& tag) override {
        Calls += "released:" + tag + ";";
    }
    void IDtmEvents_OnPreparedToReleaseCommunication(const std::string&) override {}
    void IDtmEvents_OnConfigApplied(const std::string&) override {}
    void IDtmEvents_OnInvokeFunctionRequestFinished(const std::string&, bool) override {}
    bool IDtmEvents_PrintRequest(const std::string&, const std::string&) override { return true; }
    bool FrameActiveXRequests_CloseActiveXControlRequest(const std::string& id) override {
        Calls += "close:" + id + ";";
        return true;
    }
};

// Implements neither event interface, which gives the context nothing to find.
class PlainContainer : public fdt::IFdtContainer {
  public:
    bool IFdtContainer_SaveRequest(const std::string&) override { return false; }
};

// The context is handed just the container, and both event interfaces have to be reached from that
// same object.
TEST(FdtInterfacesTest, TheContextReachesTheFramesEventsThroughItsContainer) {
    auto context = DTMContext::Create();
    auto frame = std::make_shared<FrameContainer>();
    context->SetContainer(frame);
    ASSERT_TRUE(context->FrameEvents());
    ASSERT_TRUE(context->FrameActiveXRequests());
    context->Container()->IFdtContainer_SaveRequest("T1");
    context->FrameEvents()->IDtmEvents_OnPreparedToRelease("T1");
    context->FrameActiveXRequests()->FrameActiveXRequests_CloseActiveXControlRequest("id$");
    // All three calls landed in one object, in the order they were made.
    EXPECT_EQ(frame->Calls, "save:T1;released:T1;close:id$;");
    // FrameContainer doesn't override this method, so the answer comes from the interface's
    // default.
    EXPECT_TRUE(frame->IFdtContainer_LockDataSet("T1"));  // a frame without locking grants

    // Swapping the container must also drop the interfaces found on the previous one; had they
    // been kept, these checks would still see the first frame.
    context->SetContainer(std::make_shared<PlainContainer>());
    EXPECT_FALSE(context->FrameEvents());
    EXPECT_FALSE(context->FrameActiveXRequests());
}

}  // namespace
}  // namespace framework
