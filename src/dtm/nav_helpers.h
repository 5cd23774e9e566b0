#pragma once
// Small helpers on navigation tree documents ("treeview" with nested "node" elements, see
// navigation.h): the function id of a node, the text of an XML parse error, the first node with
// an attribute value, the sub-tree of such a node and the wrapping of a node as a tree.
//
// Nodes are found by walking the "node" elements and comparing the attribute's text; a value
// from outside is never spliced into an XPath expression.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xml.h"

namespace framework {
class DTMContext;
}

namespace dtm {

// The "functionId" of the node with that key in the current tree of the context's navigation
// object; -1 when there is no navigation object, the current tree does not parse, no node has
// the key, or its "functionId" is missing or not a number. Never fails.
int32_t GetFunctionIdOfNode(framework::DTMContext& DTMContext, const std::string& NodeKey);

// The message text of the document's last parse error; "" when no document is given.
std::string GetXmlParseErrorText(const platform::XmlDocument* Document);

// The first "node" element, in document order at any depth, whose attribute of that name
// equals the value exactly; Nothing when there is none.
platform::XmlNode SelectNodeByAttribute(platform::XmlDocument& Document,
                                        const std::string& AttributeName, const std::string& Value);

// The sub-tree document of the first node whose attribute equals the value; "" when no node
// matches. A tree text that does not parse shows its parse-error text in a message box and
// gives "".
std::string GetSubTreeXml(const std::string& TreeXml, const std::string& AttributeName,
                          const std::string& Value);

// "<?xml version="1.0"?><treeview>", the node's XML text and "</treeview>".
std::string WrapTreeXml(const std::string& NodeXml);

// "invisibleStatus" as the tree writes it: "true" hides a node, "false" shows it.
void SetTreeNodeHidden(platform::XmlNode Node, bool Hidden);
// True when the node's "invisibleStatus" is "true" or "1" in any case (surrounding blanks
// ignored); a missing or empty attribute, "false" or "0" shows the node. The one rule of the
// tree, its picture and the documentation.
bool IsTreeNodeHidden(const platform::XmlNode& Node);
// The "node" elements the tree shows, in document order: a hidden node hides its sub-tree.
std::vector<platform::XmlNode> ShownTreeNodes(platform::XmlDocument& TreeDoc);

}  // namespace dtm
