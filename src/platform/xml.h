#pragma once
// XML document object model with XPath selection, over pugixml.
//
// Names are matched as written: "fdt:DtmDeviceType" in an XPath expression matches elements
// whose qualified name is exactly that, whatever namespace the prefix is bound to, and an
// unprefixed name matches an unprefixed element even under a default namespace.
//
// XPath expressions are always literals of the calling code. Callers never build an
// expression from outside text (file contents, user input, names read from a document): to
// find a node by an outside value, iterate SelectNodes/ChildNodes and compare the values.
// An invalid expression, or one that does not give nodes, selects nothing; nothing throws.
//
// Whitespace-only text between elements is dropped on load (as the default DOM does), so
// Xml() writes a loaded document without its indentation; whitespace-only text that is the
// only content of an element is kept. Text outside the root element is ignored, and so are
// unknown entity references (left as written).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Text escaped for an XML attribute value or element content: & < > " and the white-space
// characters tab, line feed and carriage return as character references; other characters as
// XmlCharactersOf gives them.
std::string EscapeXmlAttribute(std::string_view value);

// A text in characters that XML 1.0 allows, so that a strict reader takes the document: a
// control character it forbids (codes 0 to 31 other than tab, line feed and carriage return)
// stands as its Unicode control picture (U+2400 + code, "␟" for 31), a byte that starts no
// UTF-8 character as the character of its own code (as texts are read everywhere else), and
// what is no character at all (a longer form, a surrogate, U+FFFE, U+FFFF) as U+FFFD.
std::string XmlCharactersOf(std::string_view text);
// The text that XmlCharactersOf gave: each control picture U+2400 to U+241F becomes its
// control character again.
std::string TextOfXmlCharacters(std::string_view text);

class XmlDocument;

enum class XmlNodeType {
    Element,
    Attribute,
    Text,
    CData,
    Comment,
    ProcessingInstruction,
    Declaration,
    DocumentType,
    Document,
};

// ErrorCode of a document with a second top-level element (pugixml itself accepts one).
inline constexpr int kXmlErrorSecondRoot = 100;

// ErrorCode 0 when the last load succeeded; otherwise the nonzero pugi::xml_parse_status (or
// kXmlErrorSecondRoot), the reason text and the 1-based line and column (in characters) of
// the fault (0 when the file could not be read), its 1-based position in the whole text (in
// characters), the text of the faulty line and the path of a loaded file ("" for a text).
struct XmlParseError {
    int ErrorCode = 0;
    std::string Reason;
    int Line = 0;
    int LinePos = 0;
    int FilePos = 0;
    std::string SrcText;
    std::string Url;
};

// A node of a document, or Nothing. A handle: copies refer to the same node, and the node
// keeps its document alive. Loading the document again turns old handles into Nothing.
class XmlNode {
  public:
    XmlNode() = default;

    explicit operator bool() const { return !IsNothing(); }
    bool IsNothing() const;
    XmlNodeType NodeType() const;  // Element for Nothing
    std::shared_ptr<XmlDocument> OwnerDocument() const;

    // Qualified name as written ("fdt:DtmDeviceType"); "#text", "#comment", "#document", ...
    // for nodes without a name.
    std::string NodeName() const;
    // The name without its prefix ("DtmDeviceType"); "" for nodes without a name.
    std::string BaseName() const;
    // Concatenated text of all descendant text and CDATA nodes (the value of an attribute,
    // text, comment or processing instruction).
    std::string Text() const;
    // Replaces the content of an element by one text node (no node for ""); sets the value
    // of other nodes. Replaced children are detached, not destroyed.
    void SetText(std::string_view text);

    std::optional<std::string> GetAttribute(std::string_view name) const;
    // False when this is not an element or the name is not usable as an XML name.
    bool SetAttribute(std::string_view name, std::string_view value);
    bool RemoveAttribute(std::string_view name);
    // Name/value pairs in document order, namespace declarations included.
    std::vector<std::pair<std::string, std::string>> Attributes() const;

    // First matching node in document order, or Nothing.
    XmlNode SelectSingleNode(std::string_view xpath) const;
    // Matching nodes in document order.
    std::vector<XmlNode> SelectNodes(std::string_view xpath) const;

    std::vector<XmlNode> ChildNodes() const;  // element children only
    XmlNode FirstChild() const;               // first child of any type
    XmlNode ParentNode() const;  // the document for the root element; Nothing when detached

    // Moves child (created, detached or elsewhere in the same document) to the end of this
    // element's children and returns it; a node of another document is copied and the copy
    // returned. Nothing when the move is not allowed (into itself, under a text node, ...).
    // The document node accepts one element plus comments and processing instructions.
    XmlNode AppendChild(XmlNode child);
    XmlNode AppendElement(std::string_view name);  // a new element appended to this one
    // Detaches a direct child and returns it (still usable, may be appended again).
    XmlNode RemoveChild(XmlNode child);

    std::string Xml() const;  // outer XML, unindented

    friend bool operator==(const XmlNode& a, const XmlNode& b);

  private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<XmlDocument> doc, pugi::xml_node node, pugi::xml_attribute attr = {});

    pugi::xml_node Node() const;  // null when Nothing, stale or an attribute
    pugi::xml_attribute Attr() const;

    std::shared_ptr<XmlDocument> doc_;
    uint64_t generation_ = 0;
    pugi::xml_node node_;  // the node itself, or the element owning attr_
    pugi::xml_attribute attr_;
};

// A whole document. Always held by std::shared_ptr (use Create()).
class XmlDocument : public std::enable_shared_from_this<XmlDocument> {
    struct Token {};

  public:
    static std::shared_ptr<XmlDocument> Create();
    explicit XmlDocument(Token);
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replace the content by the parsed text. On failure the document is empty and
    // ParseError() tells why. Handles to the previous content become Nothing.
    bool Load(const std::filesystem::path& path);
    bool LoadXml(std::string_view text);
    const XmlParseError& ParseError() const { return parseError_; }

    XmlNode DocumentElement();
    XmlNode AsNode();  // the document node itself

    XmlNode SelectSingleNode(std::string_view xpath);
    std::vector<XmlNode> SelectNodes(std::string_view xpath);

    // New detached nodes of this document, to be placed with AppendChild.
    XmlNode CreateElement(std::string_view name);
    XmlNode CreateTextNode(std::string_view text);

    XmlNode AppendChild(XmlNode child);  // sets the root element (see XmlNode::AppendChild)
    XmlNode RemoveChild(XmlNode child);

    // Serialised document: UTF-8 without BOM, the declaration only when the document has one.
    // Unindented by default, so that Xml() -> LoadXml() -> Xml() gives the same text.
    std::string Xml() const { return Xml(false); }
    std::string Xml(bool indent) const;
    bool Save(const std::filesystem::path& path, bool indent = false) const;

  private:
    friend class XmlNode;
    bool LoadBuffer(std::string_view text);
    void ResetScratch();
    bool IsDetached(pugi::xml_node node) const;
    XmlNode Wrap(pugi::xml_node node, pugi::xml_attribute attr = {});

    pugi::xml_document doc_;
    // Holds created and removed nodes. pugixml has no parentless nodes, and nodes only move
    // within one document, so this element is kept as the last child of the document node
    // and hidden from serialisation, navigation and XPath results.
    pugi::xml_node scratch_;
    uint64_t generation_ = 1;
    XmlParseError parseError_;
};

}  // namespace platform
