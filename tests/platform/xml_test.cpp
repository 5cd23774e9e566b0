/*
 * Checks the XML document class and its node handles: parsing with error positions, path queries,
 * editing, serialising and the conversion of characters that XML 1.0 forbids. Most tests load a
 * short text, reach a node by path, change it and compare the compact output of Xml(), so one
 * comparison covers the structure, order and escaping together. Node handles and documents share
 * state: a handle keeps its document alive, and loading new content turns handles to the old
 * content into empty ones. Failures are expected as false or as an empty handle, with the details
 * of a failed load in ParseError().
 */
#include "platform/xml.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xml10_check.h"

namespace platform {
namespace {

// Namespace declarations on the root, a default namespace, prefixed element names.
constexpr const char* kDtmInfo = R"(<?xml version="1.0" encoding="utf-8"?>
<FDT xmlns="x-schema:DTMInformationSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmInfo>
    <DtmDeviceTypes>
      <fdt:DtmDeviceType id="1">
        <fdt:VersionInformation name="Alpha" fdt:vendor="V1"/>
      </fdt:DtmDeviceType>
      <fdt:DtmDeviceType id="2">
        <fdt:VersionInformation name="Beta"/>
        <Note>first <b>bold</b> last</Note>
      </fdt:DtmDeviceType>
    </DtmDeviceTypes>
  </DtmInfo>
</FDT>
)";

// Meant for text that should load. EXPECT_TRUE marks the test as failed but does not stop it, so
// the document is returned either way; tests of faulty text call LoadXml themselves.
std::shared_ptr<XmlDocument> Parse(const char* text) {
    auto doc = XmlDocument::Create();
    EXPECT_TRUE(doc->LoadXml(text)) << doc->ParseError().Reason;
    return doc;
}

// Only builds a path and creates nothing. The process ID keeps test processes that run at the same
// time from using the same file; within one process the same name gives the same path.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() /
           ("xml_test_" + std::to_string(::getpid()) + "_" + name);
}

TEST(XmlParseTest, ErrorGivesReasonLineAndColumn) {
    struct Case {
        const char* text;
        int line;
        int column;
    };
    // Line and column count from 1 and point at the character where parsing failed. In the second
    // case column 8 is the unquoted 1 after "x=". In the third it is the second "<", which would
    // be column 9 if the two-byte letters counted as bytes.
    const Case cases[] = {
        {"<a>\n  <b>\n</a>", 3, 3},                   // mismatched end tag, at its name
        {"<a>\r\n  <b x=1/>\r\n</a>", 2, 8},          // CR LF counts as one line break
        {"<a>\n  <\xC3\xA9\xC3\xA9 <c/></a>", 2, 7},  // column counts characters, not bytes
        {"", 1, 1},                                   // no root element
        {"<a/>\n<b/>", 2, 2},                         // second root element
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = XmlDocument::Create();
        EXPECT_FALSE(doc->LoadXml(c.text));
        const XmlParseError& error = doc->ParseError();
        EXPECT_NE(error.ErrorCode, 0);
        EXPECT_FALSE(error.Reason.empty());
        EXPECT_EQ(error.Line, c.line);
        EXPECT_EQ(error.LinePos, c.column);
        EXPECT_FALSE(doc->DocumentElement());  // a failed load leaves the document empty
        EXPECT_EQ(doc->Xml(), "");
    }
}

TEST(XmlParseTest, SuccessfulLoadClearsTheError) {
    auto doc = XmlDocument::Create();
    EXPECT_FALSE(doc->LoadXml("<a>"));
    EXPECT_TRUE(doc->LoadXml("<a/>"));
    EXPECT_EQ(doc->ParseError().ErrorCode, 0);
    EXPECT_EQ(doc->ParseError().Line, 0);
    EXPECT_EQ(doc->DocumentElement().NodeName(), "a");
}

TEST(XmlParseTest, LoadAndSaveFiles) {
    const auto path = TempFile("load.xml");
    {
        // The inner scope closes the stream, so the text has reached the file before Load reads
        // it. Binary mode keeps the bytes exactly as given.
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBF<r>\n<x>\xC3\xA9</x></r>";  // BOM
    }
    auto doc = XmlDocument::Create();
    ASSERT_TRUE(doc->Load(path));
    EXPECT_EQ(doc->SelectSingleNode("r/x").Text(), "\xC3\xA9");
    ASSERT_TRUE(doc->Save(path));
    std::ifstream in(path, std::ios::binary);
    // The saved bytes lack both the byte order mark and the line feed before <x>: the mark is not
    // content, and white space between elements is dropped on loading.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<r><x>\xC3\xA9</x></r>");
    std::filesystem::remove(path);

    // The file is gone by now. A file that cannot be read has an error code but no line, and the
    // failed load also empties the document that was loaded before.
    EXPECT_FALSE(doc->Load(path));
    EXPECT_NE(doc->ParseError().ErrorCode, 0);
    EXPECT_EQ(doc->ParseError().Line, 0);
    EXPECT_FALSE(doc->DocumentElement());
}

TEST(XmlXPathTest, PrefixedNamesUnderNamespaceDeclarations) {
    auto doc = Parse(kDtmInfo);
    // Names are matched as they are written, prefix included, without registering a namespace.
    // Plain "FDT" therefore finds the root although it stands in a default namespace, which
    // standard XPath 1.0 would not match by an unprefixed name.
    const auto versions =
        doc->SelectNodes("FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType/fdt:VersionInformation");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].GetAttribute("name"), "Alpha");
    EXPECT_EQ(versions[1].GetAttribute("name"), "Beta");
    EXPECT_EQ(versions[0].NodeName(), "fdt:VersionInformation");
    EXPECT_EQ(versions[0].BaseName(), "VersionInformation");
    EXPECT_EQ(versions[0].GetAttribute("fdt:vendor"), "V1");
    // A missing attribute gives nullopt, which callers can tell apart from an attribute with an
    // empty value.
    EXPECT_EQ(versions[1].GetAttribute("fdt:vendor"), std::nullopt);

    const XmlNode root = doc->DocumentElement();
    // Namespace declarations can be read like ordinary attributes.
    EXPECT_EQ(root.GetAttribute("xmlns:fdt"), "x-schema:FDTDataTypesSchema.xml");
    EXPECT_EQ(root.GetAttribute("xmlns"), "x-schema:DTMInformationSchema.xml");

    // Relative paths, predicates, wildcards with a prefix, descendants, attributes.
    const XmlNode second =
        root.SelectSingleNode("DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType[@id='2']");
    ASSERT_TRUE(second);
    EXPECT_EQ(second.SelectSingleNode("fdt:VersionInformation").GetAttribute("name"), "Beta");
    // The second device type has two child elements, fdt:VersionInformation and Note; the prefixed
    // wildcard takes only the first of them, the plain one takes both.
    EXPECT_EQ(second.SelectNodes("fdt:*").size(), 1u);
    EXPECT_EQ(second.SelectNodes("*").size(), 2u);
    EXPECT_EQ(doc->SelectNodes("//fdt:DtmDeviceType").size(), 2u);
    // The step to the parent starts again from all its children, and the single result is the
    // first in document order: id 1, although the search began at id 2.
    EXPECT_EQ(second.SelectSingleNode("../fdt:DtmDeviceType").GetAttribute("id"), "1");

    const auto names = doc->SelectNodes("//fdt:VersionInformation/@name");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].NodeType(), XmlNodeType::Attribute);
    EXPECT_EQ(names[1].NodeName(), "name");
    EXPECT_EQ(names[1].Text(), "Beta");
    EXPECT_EQ(names[1].Xml(), "name=\"Beta\"");

    EXPECT_FALSE(doc->SelectSingleNode("FDT/DtmInfo/DtmDeviceType"));
    EXPECT_TRUE(doc->SelectNodes("//DtmDeviceType").empty());  // the prefix is part of the name
}

TEST(XmlXPathTest, InvalidExpressionsSelectNothing) {
    auto doc = Parse(kDtmInfo);
    const XmlNode root = doc->DocumentElement();
    // The list mixes broken syntax and an unknown function with expressions that are well formed
    // but yield a number or a string, such as "1 + 1" and "name(.)". All of them select nothing
    // instead of throwing, from the document and from a node alike.
    for (const char* xpath : {"", "///", "fdt:", "DtmInfo[", "@@x", "1 + 1", "count(//*)",
                              "name(.)", "DtmInfo[@id='1]", "unknown-function()"}) {
        SCOPED_TRACE(xpath);
        EXPECT_FALSE(doc->SelectSingleNode(xpath));
        EXPECT_TRUE(doc->SelectNodes(xpath).empty());
        EXPECT_FALSE(root.SelectSingleNode(xpath));
        EXPECT_TRUE(root.SelectNodes(xpath).empty());
    }
    // A default-constructed handle refers to no node and can still be queried.
    EXPECT_FALSE(XmlNode().SelectSingleNode("*"));
    EXPECT_TRUE(XmlNode().SelectNodes("*").empty());
}

TEST(XmlNodeTest, TextAndNavigation) {
    auto doc = Parse(kDtmInfo);
    const XmlNode note = doc->SelectSingleNode("//Note");
    // Text() joins the text of all descendants in document order: "first ", "bold" and " last".
    EXPECT_EQ(note.Text(), "first bold last");
    EXPECT_EQ(note.FirstChild().NodeType(), XmlNodeType::Text);
    EXPECT_EQ(note.FirstChild().NodeName(), "#text");
    EXPECT_EQ(note.FirstChild().Text(), "first ");
    // ChildNodes() skips the text that FirstChild() returns, so the only entry here is <b>.
    EXPECT_EQ(note.ChildNodes().size(), 1u);  // elements only

    const XmlNode root = doc->DocumentElement();
    EXPECT_EQ(root.ParentNode().NodeType(), XmlNodeType::Document);
    EXPECT_EQ(root.ParentNode(), doc->AsNode());
    EXPECT_EQ(note.ParentNode().ParentNode().ParentNode().ParentNode(), root);
    EXPECT_EQ(root.FirstChild().NodeName(), "DtmInfo");  // indentation is not kept

    // White space is kept when it is the whole content of an element, unlike the indentation
    // between elements.
    EXPECT_EQ(Parse("<a>  </a>")->DocumentElement().Text(), "  ");
    EXPECT_EQ(Parse("<a><![CDATA[<x>]]>&amp;</a>")->DocumentElement().Text(), "<x>&");
}

TEST(XmlNodeTest, AttributesAreEditable) {
    auto doc = Parse("<a x=\"1\" y=\"2\"/>");
    XmlNode a = doc->DocumentElement();
    EXPECT_TRUE(a.SetAttribute("x", "one"));
    // XML parsers turn a raw line feed in an attribute value into a space, so this value comes
    // back unchanged only if the line feed is written as a character reference.
    EXPECT_TRUE(a.SetAttribute("z", "<&\"\n>"));
    EXPECT_FALSE(a.SetAttribute("bad name", "v"));
    EXPECT_TRUE(a.RemoveAttribute("y"));
    EXPECT_FALSE(a.RemoveAttribute("y"));
    using Attrs = std::vector<std::pair<std::string, std::string>>;
    // Changing x leaves it in its place, while the new z goes to the end.
    EXPECT_EQ(a.Attributes(), (Attrs{{"x", "one"}, {"z", "<&\"\n>"}}));
    // Values survive serialisation, newline included.
    EXPECT_EQ(Parse(doc->Xml().c_str())->DocumentElement().Attributes(), a.Attributes());
}

TEST(XmlBuildTest, CreatedNodesRoundTripThroughText) {
    auto doc = XmlDocument::Create();
    // The document creates the node, but it stays outside the tree until it is appended, so there
    // is no root element yet.
    XmlNode root = doc->CreateElement("fdt:Root");
    EXPECT_FALSE(doc->DocumentElement());
    EXPECT_EQ(doc->AppendChild(root), root);
    root.SetAttribute("xmlns:fdt", "x-schema:FDTDataTypesSchema.xml");

    XmlNode item = doc->CreateElement("Item");
    XmlNode pending = doc->CreateElement("Pending");
    // A created node is not part of the document until appended.
    EXPECT_EQ(doc->Xml(), "<fdt:Root xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\"/>");
    EXPECT_FALSE(doc->SelectSingleNode("//Pending"));
    EXPECT_TRUE(doc->SelectNodes("//*").size() == 1);
    EXPECT_FALSE(item.ParentNode());

    EXPECT_EQ(root.AppendChild(item), item);
    item.SetAttribute("n", "1");  // the handle stays valid after the move
    item.SetText("a < b & c");
    item.AppendChild(doc->CreateTextNode(" d"));
    // AppendElement returns the new child and not the parent, so SetText here fills <Sub>.
    item.AppendElement("Sub").SetText("s");
    EXPECT_EQ(item.ParentNode(), root);
    // A subtree can be built while its top node is still detached; the append that follows moves
    // <Pending> together with <Inner>.
    EXPECT_EQ(pending.AppendElement("Inner").ParentNode(), pending);
    root.AppendChild(pending);

    const std::string expected =
        "<fdt:Root xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">"
        "<Item n=\"1\">a &lt; b &amp; c d<Sub>s</Sub></Item><Pending><Inner/></Pending>"
        "</fdt:Root>";
    EXPECT_EQ(doc->Xml(), expected);
    EXPECT_EQ(item.Xml(), "<Item n=\"1\">a &lt; b &amp; c d<Sub>s</Sub></Item>");
    // The parts are "a < b & c" from SetText, " d" from the added text node and "s" from <Sub>.
    EXPECT_EQ(item.Text(), "a < b & c ds");

    auto copy = Parse(expected.c_str());
    EXPECT_EQ(copy->Xml(), expected);
    EXPECT_EQ(Parse(doc->Xml(true).c_str())->Xml(), expected);  // indentation is not content
    EXPECT_NE(doc->Xml(true).find("\n\t<Item"), std::string::npos);

    // The declaration is kept when present and never added.
    const std::string declared = "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><x/></r>";
    EXPECT_EQ(Parse(declared.c_str())->Xml(), declared);
}

TEST(XmlBuildTest, SetTextReplacesChildrenAndKeepsTheirHandles) {
    auto doc = Parse("<r><a>x<b>y</b></a></r>");
    XmlNode a = doc->SelectSingleNode("r/a");
    XmlNode b = a.SelectSingleNode("b");
    // SetText takes the old children out of the element but does not destroy them: the handle b
    // still has its content and merely loses its parent.
    a.SetText("new");
    EXPECT_EQ(doc->Xml(), "<r><a>new</a></r>");
    EXPECT_TRUE(b);
    EXPECT_EQ(b.Text(), "y");
    EXPECT_FALSE(b.ParentNode());
    // Empty text leaves no text node behind, so the element is written as <a/>.
    a.SetText("");
    EXPECT_EQ(doc->Xml(), "<r><a/></r>");
    a.AppendChild(b);
    EXPECT_EQ(doc->Xml(), "<r><a><b>y</b></a></r>");
}

TEST(XmlBuildTest, RemoveAndMoveNodes) {
    auto doc = Parse("<r><a><c/></a><b/></r>");
    XmlNode r = doc->DocumentElement();
    XmlNode a = r.SelectSingleNode("a");
    XmlNode b = r.SelectSingleNode("b");
    XmlNode c = a.SelectSingleNode("c");

    EXPECT_FALSE(r.RemoveChild(c));  // not a direct child
    EXPECT_EQ(a.RemoveChild(c), c);
    EXPECT_FALSE(c.ParentNode());
    EXPECT_EQ(doc->Xml(), "<r><a/><b/></r>");
    EXPECT_EQ(b.AppendChild(c), c);
    // The node is moved and not duplicated: the order changes from a, b to b, a.
    EXPECT_EQ(r.AppendChild(a), a);  // appending a child again moves it to the end
    EXPECT_EQ(doc->Xml(), "<r><b><c/></b><a/></r>");

    // At this point c lies in b and b in r, so the append would close a cycle. This and the
    // refusals below return an empty handle, and the comparison after them shows that the tree
    // stayed as it was.
    EXPECT_FALSE(c.AppendChild(r));  // into its own descendant
    // A document holds one root element, so a second one is refused while r is in place.
    EXPECT_FALSE(doc->AppendChild(doc->CreateElement("second")));
    // c has no children, so FirstChild() is an empty handle and appending to it does nothing.
    EXPECT_FALSE(c.FirstChild().AppendChild(a));
    EXPECT_FALSE(doc->CreateTextNode("t").AppendChild(a));
    EXPECT_FALSE(doc->CreateElement("not a name"));
    EXPECT_EQ(doc->Xml(), "<r><b><c/></b><a/></r>");

    // Replacing the root.
    EXPECT_EQ(doc->RemoveChild(r), r);
    EXPECT_FALSE(doc->DocumentElement());
    // With the old root removed the document accepts a new one, here through its own node.
    EXPECT_TRUE(doc->AsNode().AppendElement("n"));
    EXPECT_EQ(doc->Xml(), "<n/>");

    // A node of another document is copied.
    auto other = Parse("<o><p q=\"1\"/></o>");
    const XmlNode p = other->SelectSingleNode("o/p");
    // The returned handle is the copy; p still refers to the node in the other document. Code that
    // goes on editing after such an append has to use the return value.
    const XmlNode copied = doc->DocumentElement().AppendChild(p);
    EXPECT_NE(copied, p);
    EXPECT_EQ(copied.OwnerDocument(), doc);
    EXPECT_EQ(doc->Xml(), "<n><p q=\"1\"/></n>");
    EXPECT_EQ(other->Xml(), "<o><p q=\"1\"/></o>");
}

TEST(XmlBuildTest, NodesOutliveTheirHandleToTheDocument) {
    XmlNode node;
    {
        auto doc = Parse("<r><a>text</a></r>");
        // From here on node alone keeps the document alive, since doc ends with this scope.
        node = doc->SelectSingleNode("r/a");
    }
    EXPECT_EQ(node.Text(), "text");
    EXPECT_EQ(node.OwnerDocument()->Xml(), "<r><a>text</a></r>");

    // Reloading invalidates handles to the old content instead of leaving them dangling.
    auto doc = node.OwnerDocument();
    ASSERT_TRUE(doc->LoadXml("<other/>"));
    EXPECT_TRUE(node.IsNothing());
    EXPECT_EQ(node.Text(), "");
    // An edit through the outdated handle fails and leaves the newly loaded content alone.
    EXPECT_FALSE(node.AppendElement("x"));
    EXPECT_EQ(doc->Xml(), "<other/>");
}

// A text with characters XML 1.0 forbids goes into a document in characters it allows: the
// document keeps the rule a strict reader checks, and the text read back from it turns into
// the same text again.
TEST(XmlCharactersTest, ControlCharactersTravelAsTheirPicturesAndComeBack) {
    // A forbidden control code is written as the character at U+2400 plus the code, so 0x1F
    // becomes U+241F and code 0 becomes U+2400. The literal is split after \x01 because the A
    // would otherwise be read as another hex digit, and its length 6 is given because the text
    // contains a zero byte. The last two cases do not return to their original bytes, so readBack
    // names what comes out instead.
    const struct {
        const char* what;
        std::string text;
        std::string written;
        std::string readBack;  // the same text unless noted
    } cases[] = {
        {"unit separator", "kg\x1F/s", "kg\u241F/s", ""},
        {"code 1 and code 0 inside",
         std::string("SN\x01"
                     "A\0B",
                     6),
         "SN\u2401A\u2400B", ""},
        {"tab, line feed and return stay", "a\tb\nc\rd", "a\tb\nc\rd", ""},
        {"delete is an XML character", "a\x7F", "a\x7F", ""},
        {"letters of other scripts stay", "Nm\u00B3 \u20AC\u03A9", "Nm\u00B3 \u20AC\u03A9", ""},
        {"a stray byte is its own character", "Nm\xB3", "Nm\u00B3", "Nm\u00B3"},
        {"a longer form is none", "a\xC0\x80", "a\uFFFD", "a\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string written = XmlCharactersOf(c.text);
        EXPECT_EQ(written, c.written);
        // An empty readBack stands for the original text.
        const std::string back = c.readBack.empty() ? c.text : c.readBack;
        EXPECT_EQ(TextOfXmlCharacters(written), back);

        auto doc = Parse("<r/>");
        XmlNode root = doc->DocumentElement();
        ASSERT_TRUE(root.SetAttribute("string", written));
        const std::string xml = doc->Xml();
        // The check runs on the serialised document because it also follows character references:
        // a forbidden code written as a reference would break the rule just as the raw character
        // does.
        EXPECT_EQ(testing_xml::Xml10CharacterFault(xml), "") << xml;
        auto reread = XmlDocument::Create();
        ASSERT_TRUE(reread->LoadXml(xml));
        EXPECT_EQ(
            TextOfXmlCharacters(reread->DocumentElement().GetAttribute("string").value_or("?")),
            back);
        // The attribute writer of a single node keeps the rule too.
        EXPECT_EQ(testing_xml::Xml10CharacterFault(EscapeXmlAttribute(c.text)), "");
    }
}

}  // namespace
}  // namespace platform
