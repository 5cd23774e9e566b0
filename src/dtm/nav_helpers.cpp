/*
 * Finds, hides and wraps "node" elements of navigation tree documents. Tree text is parsed into a
 * fresh document for each request, searched by attribute text, and the result handed back as a
 * number, a node or new XML text. Hiding is kept in an attribute of the node itself, so the
 * setter, the test and the walk over shown nodes share no other state.
 */
#include "dtm/nav_helpers.h"

#include <exception>
#include <memory>
#include <string_view>

#include "dtm/dtm_state.h"
#include "dtm/navigation.h"
#include "framework/dtm_context.h"
#include "platform/component_info.h"
#include "platform/host_services.h"
#include "platform/variant.h"
#include "platform/vb_string.h"

namespace dtm {

namespace {

constexpr std::string_view kCrLf = "\r\n";

void CollectShownNodes(const platform::XmlNode& parent, std::vector<platform::XmlNode>& nodes) {
    for (const platform::XmlNode& child : parent.ChildNodes()) {
        // Skipping happens before the recursion, so a shown child below a hidden node is left out
        // too.
        if (child.NodeName() != "node" || IsTreeNodeHidden(child)) continue;
        nodes.push_back(child);
        CollectShownNodes(child, nodes);
    }
}

}  // namespace

int32_t GetFunctionIdOfNode(framework::DTMContext& DTMContext, const std::string& NodeKey) {
    int32_t functionId = -1;
    // The try spans the whole lookup, so an error raised while the tree is fetched gives -1 just
    // as a bad number does.
    try {
        const std::shared_ptr<DTMState> state = DTMStateOf(DTMContext);
        // A navigation object of another class casts to null and counts as none.
        const auto navigation =
            state ? std::dynamic_pointer_cast<clsNavigation>(state->Navigation) : nullptr;
        if (!navigation) return -1;
        const auto doc = platform::XmlDocument::Create();
        if (!doc->LoadXml(navigation->CurTreeStructure())) return -1;
        const platform::XmlNode node = SelectNodeByAttribute(*doc, "key", NodeKey);
        if (!node) return -1;
        const std::optional<std::string> text = node.GetAttribute("functionId");
        if (!text) return -1;
        functionId = platform::CLng(platform::Variant(*text));
    } catch (const std::exception&) {
        return -1;  // not a number: the node has no function id
    }
    return functionId;
}

std::string GetXmlParseErrorText(const platform::XmlDocument* Document) {
    if (!Document) return {};
    const platform::XmlParseError& error = Document->ParseError();
    std::string text = "Your XML Document failed to load";
    text += "due the following error.";
    text += kCrLf;
    text += "Error #: " + std::to_string(error.ErrorCode) + ": " + error.Reason;
    text += "Line #: " + std::to_string(error.Line);
    text += kCrLf;
    text += "Line Position: " + std::to_string(error.LinePos);
    text += kCrLf;
    text += "Position In File: " + std::to_string(error.FilePos);
    text += kCrLf;
    text += "Source Text: " + error.SrcText;
    text += kCrLf;
    text += "Document URL: " + error.Url;
    return text;
}

platform::XmlNode SelectNodeByAttribute(platform::XmlDocument& Document,
                                        const std::string& AttributeName,
                                        const std::string& Value) {
    for (const platform::XmlNode& node : Document.SelectNodes("//node")) {
        // A missing attribute is an empty optional and equals no string, so a search for ""
        // matches only nodes that carry the attribute with empty text.
        if (node.GetAttribute(AttributeName) == Value) return node;
    }
    return {};
}

std::string GetSubTreeXml(const std::string& TreeXml, const std::string& AttributeName,
                          const std::string& Value) {
    const auto doc = platform::XmlDocument::Create();
    if (!doc->LoadXml(TreeXml)) {
        platform::Host().MsgBox(GetXmlParseErrorText(doc.get()), platform::vbOKOnly,
                                platform::App().Title);
        return {};
    }
    const platform::XmlNode node = SelectNodeByAttribute(*doc, AttributeName, Value);
    // The node's XML includes its nested nodes, so the result is a complete tree with this node as
    // its single top-level entry.
    return node ? WrapTreeXml(node.Xml()) : std::string{};
}

// The text goes in unescaped and must already be well-formed XML.
std::string WrapTreeXml(const std::string& NodeXml) {
    return "<?xml version=\"1.0\"?><treeview>" + NodeXml + "</treeview>";
}

// The node is passed by value as a handle; the attribute still lands in the document it belongs
// to.
void SetTreeNodeHidden(platform::XmlNode Node, bool Hidden) {
    Node.SetAttribute("invisibleStatus", Hidden ? "true" : "false");
}

bool IsTreeNodeHidden(const platform::XmlNode& Node) {
    // " TRUE " hides the node; a missing attribute reads as "" and shows it.
    const std::string text = platform::Trim(Node.GetAttribute("invisibleStatus").value_or(""));
    return platform::SameText(text, "true") || text == "1";
}

std::vector<platform::XmlNode> ShownTreeNodes(platform::XmlDocument& TreeDoc) {
    std::vector<platform::XmlNode> nodes;
    // The root is not listed and its own "invisibleStatus" is not looked at; only its descendants
    // are tested.
    if (const platform::XmlNode root = TreeDoc.DocumentElement()) CollectShownNodes(root, nodes);
    return nodes;
}

}  // namespace dtm
