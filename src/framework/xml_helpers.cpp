/*
 * Finds elements by name in a DOM tree, writes and reads their attributes through Variants, and
 * turns text into documents. The searches return what the recursive CollectElements gathers;
 * FindChild alone looks one level deep. Both attribute writers end in setAttribute, which takes
 * its text from AttributeText, so one set of conversion rules holds for all written values. A
 * missing node gives an empty result or false instead of an error.
 */
#include "framework/xml_helpers.h"

#include "platform/component_info.h"

namespace framework {

namespace {

// Visits a node before its children, which yields document order. A match does not end the descent
// in a full search, so elements of the same name nested in it are found too. With firstOnly, found
// must be empty on entry, because a non-empty list is the stop signal.
void CollectElements(const platform::XmlNode& node, std::string_view baseName,
                     std::vector<platform::XmlNode>& found, bool firstOnly) {
    if (node.NodeType() == platform::XmlNodeType::Element && node.BaseName() == baseName) {
        found.push_back(node);
        if (firstOnly) return;
    }
    for (const auto& child : node.ChildNodes()) {
        CollectElements(child, baseName, found, firstOnly);
        // Each level of the recursion has to stop here, or the siblings of an ancestor would still
        // be searched and add further matches.
        if (firstOnly && !found.empty()) return;
    }
}

}  // namespace

XMLHelpers::XMLHelpers() = default;

std::filesystem::path XMLHelpers::XMLDataPath() const {
    return m_XMLDataPath.empty() ? platform::ComponentPath("\\XMLData") : m_XMLDataPath;
}

std::shared_ptr<platform::XmlDocument> XMLHelpers::createDocFromXML(const std::string& xml) {
    std::shared_ptr<platform::XmlDocument> doc;
    if (!createDocFromXML(doc, xml)) return nullptr;
    return doc;
}

bool XMLHelpers::createDocFromXML(std::shared_ptr<platform::XmlDocument>& doc,
                                  const std::string& xml) {
    // The caller's pointer is replaced before loading, so a document it held before is let go even
    // when the new text does not parse.
    doc = platform::XmlDocument::Create();
    return doc->LoadXml(xml);
}

std::string XMLHelpers::getParseErrorText(const platform::XmlDocument& doc) {
    const auto& error = doc.ParseError();
    if (error.ErrorCode == 0) return "";
    return error.Reason + " (line " + std::to_string(error.Line) + ", position " +
           std::to_string(error.LinePos) + ")";
}

platform::XmlNode XMLHelpers::appendElement(platform::XmlNode parent, const std::string& name) {
    if (!parent) return {};
    return parent.AppendElement(name);
}

std::optional<std::string> XMLHelpers::AttributeText(const platform::Variant& value) {
    if (value.IsEmpty() || value.IsNull()) return std::string();
    if (value.IsObject() || value.IsArray()) return std::nullopt;
    // Tested before CStr, so that a Boolean gets the digit form whatever text CStr has for it.
    if (value.VarType() == platform::vbBoolean)
        return std::string(platform::CBool(value) ? "1" : "0");
    return platform::CStr(value);
}

bool XMLHelpers::setAttribute(platform::XmlNode node, const std::string& name,
                              const platform::Variant& value) {
    if (!node || node.NodeType() != platform::XmlNodeType::Element) return false;
    auto text = AttributeText(value);
    if (!text) return false;
    return node.SetAttribute(name, *text);
}

bool XMLHelpers::addAttribute(platform::XmlNode node, const std::string& name,
                              const platform::Variant& value) {
    return setAttribute(std::move(node), name, value);
}

platform::Variant XMLHelpers::getAttribute(const platform::XmlNode& node, const std::string& name) {
    if (!node) return {};
    auto text = node.GetAttribute(name);
    // A missing attribute gives Empty, one without text a String of length zero, so callers can
    // tell them apart. An Empty value written by setAttribute therefore reads back as a String.
    if (!text) return {};
    return platform::Variant(*text);
}

std::vector<platform::XmlNode> XMLHelpers::FindElements(const platform::XmlNode& from,
                                                        std::string_view baseName) {
    std::vector<platform::XmlNode> found;
    if (from) CollectElements(from, baseName, found, false);
    return found;
}

platform::XmlNode XMLHelpers::FindFirstElement(const platform::XmlNode& from,
                                               std::string_view baseName) {
    std::vector<platform::XmlNode> found;
    if (from) CollectElements(from, baseName, found, true);
    return found.empty() ? platform::XmlNode() : found.front();
}

platform::XmlNode XMLHelpers::FindChild(const platform::XmlNode& parent,
                                        std::string_view baseName) {
    if (!parent) return {};
    for (const auto& child : parent.ChildNodes()) {
        if (child.BaseName() == baseName) return child;
    }
    return {};
}

}  // namespace framework
