/*
 * Puts a DOM-like layer of shared documents and light node handles over a pugixml tree. A handle
 * keeps its document alive and remembers the document's generation; a load raises that number, so
 * older handles become nothing instead of reaching freed nodes. The document also owns a hidden
 * element, scratch_, as its last top-level child, where created and removed nodes stay until they
 * are attached. Code that lists, queries or prints the document has to pass over it, and each
 * reset of the tree has to be followed by ResetScratch. Failures show as nothing handles, empty
 * results, false or the stored parse error.
 */
#include "platform/xml.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/code_page.h"

namespace platform {

namespace {

// Comments, processing instructions, the declaration and the doctype are kept; whitespace
// between elements is not, except when it is all an element holds.
constexpr unsigned kParseFlags = pugi::parse_full | pugi::parse_ws_pcdata_single;
constexpr const char* kIndent = "\t";

// The no-declaration flag only stops pugixml from adding a default declaration; one that was
// parsed is a node of the tree and is still written.
unsigned FormatFlags(bool indent) {
    return (indent ? pugi::format_indent : pugi::format_raw) | pugi::format_no_declaration;
}

// pugixml may hand over its output in several chunks, so write appends.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

bool IsTextType(pugi::xml_node_type t) {
    return t == pugi::node_pcdata || t == pugi::node_cdata;
}

// A name that serialises as a name: not empty, no markup, blank or quote characters.
bool IsUsableName(std::string_view name) {
    if (name.empty()) return false;
    const char first = name.front();
    // Bytes of 0x80 and above pass, which admits UTF-8 names, and so does ":", which admits
    // prefixed ones.
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, a signed char would make UTF-8 bytes negative and reject them as
        // blanks.
        return static_cast<unsigned char>(c) <= 0x20 ||
               std::string_view("<>&\"'/=!?;,()[]{}").find(c) != std::string_view::npos;
    });
}

// Next node of a depth-first walk of the subtree under top (top itself excluded).
pugi::xml_node NextInSubtree(pugi::xml_node node, pugi::xml_node top, bool descend) {
    // With descend false the children of node are skipped, which lets a caller step over a whole
    // branch.
    if (descend && node.first_child()) return node.first_child();
    // Climbs until an ancestor has a next sibling. Stopping at top keeps the walk from running on
    // into the siblings of top.
    while (node && node != top) {
        if (node.next_sibling()) return node.next_sibling();
        node = node.parent();
    }
    return {};
}

// 1-based line and column (in UTF-8 characters) of a byte offset into text.
void SetPosition(XmlParseError& error, std::string_view text, std::ptrdiff_t offset) {
    // The clamp also covers the -1 that offset_debug returns when no offset is known; it becomes
    // 0, the start of the text.
    const size_t end = static_cast<size_t>(
        std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size())));
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < end; ++i) {
        const bool lineBreak =
            text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        if (lineBreak) {
            ++line;
            lineStart = i + 1;
        }
    }
    // A byte order mark takes no column on the first line. The min keeps lineStart from passing
    // the offset when that lies inside the mark.
    if (lineStart == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") lineStart = std::min<size_t>(3, end);
    int column = 1;
    for (size_t i = lineStart; i < end; ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: after "é", two
        // bytes long, the column is 2.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    }
    error.Line = line;
    error.LinePos = column;
    int position = 1;
    // FilePos is a 1-based character count from the start of the text, line breaks included.
    for (size_t i = 0; i < end; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position;
    }
    error.FilePos = position;
    size_t lineEnd = lineStart;
    while (lineEnd < text.size() && text[lineEnd] != '\n' && text[lineEnd] != '\r') ++lineEnd;
    error.SrcText = std::string(text.substr(lineStart, lineEnd - lineStart));
}

// The second element among the children of a parsed document, or null.
pugi::xml_node SecondRoot(const pugi::xml_document& doc) {
    // Has to run before ResetScratch, since scratch_ is an element child of the document too and
    // would count as a second root.
    bool rootSeen = false;
    for (const pugi::xml_node c : doc.children()) {
        if (c.type() == pugi::node_element) {
            if (rootSeen) return c;
            rootSeen = true;
        }
    }
    return {};
}

// The first of the Unicode control pictures, U+2400 ("␀"), and the replacement character.
constexpr uint32_t kControlPictures = 0x2400;
constexpr uint32_t kReplacement = 0xFFFD;

// Compiles an XPath expression that selects nodes; nullopt when invalid or not a node set.
std::unique_ptr<pugi::xpath_query> CompileNodeQuery(std::string_view xpath) {
    try {
        auto query = std::make_unique<pugi::xpath_query>(std::string(xpath).c_str());
        // An expression such as count(//a) compiles but yields a number, and the callers can only
        // evaluate node sets.
        if (!*query || query->return_type() != pugi::xpath_type_node_set) return nullptr;
        return query;
    } catch (const pugi::xpath_exception&) {
        return nullptr;
    }
}

}  // namespace

// Makes text fit to be stored in XML. C0 control characters other than tab, LF and CR become
// visible pictures, which TextOfXmlCharacters turns back; what becomes the replacement character
// cannot be recovered.
std::string XmlCharactersOf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::vector<std::string_view> characters = Utf8Characters(text);
    const std::vector<uint32_t> points = Utf8CodePoints(text);
    // Reads both vectors by the same index, so the two functions must split the text alike.
    for (size_t i = 0; i < characters.size(); ++i) {
        const uint32_t point = points[i];
        // The fewest bytes UTF-8 needs for this code point; a longer sequence is an overlong form
        // and is replaced below.
        const size_t shortest = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
        // Must precede the length test: a lone byte with a point of 0x80 or more has size 1
        // against a shortest of 2 and would otherwise be replaced.
        if (characters[i].size() == 1 && point >= 0x80) {
            AppendUtf8(out, point);  // a stray byte
        } else if (characters[i].size() != shortest || (point >= 0xD800 && point <= 0xDFFF) ||
                   point == 0xFFFE || point == 0xFFFF || point > 0x10FFFF) {
            AppendUtf8(out, kReplacement);  // no character XML has
        } else if (point < 0x20 && point != '\t' && point != '\n' && point != '\r') {
            // Character 1 becomes U+2401, for example.
            AppendUtf8(out, kControlPictures + point);
        } else {
            out += characters[i];
        }
    }
    return out;
}

std::string TextOfXmlCharacters(std::string_view text) {
    // The pictures are E2 90 80 to E2 90 9F in UTF-8.
    if (text.find("\xE2\x90") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The third byte carries the code: E2 90 81 gives 0x81 - 0x80 = 1. The bound on i + 2
        // keeps a sequence cut off at the end from being read past it; its bytes are copied as
        // they are.
        if (i + 2 < text.size() && text[i] == '\xE2' && text[i + 1] == '\x90' &&
            static_cast<unsigned char>(text[i + 2]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 2]) <= 0x9F) {
            out.push_back(static_cast<char>(static_cast<unsigned char>(text[i + 2]) - 0x80));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Yields a value to be put between double quotes, which is why an apostrophe is left as it is.
// Working byte by byte is sound because the bytes of multi-byte UTF-8 characters are all 0x80 or
// above and match no case.
std::string EscapeXmlAttribute(std::string_view text) {
    const std::string value = XmlCharactersOf(text);
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            // An XML parser turns a literal tab or line break in an attribute into a space;
            // character references keep them through a round trip.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// --- XmlNode --------------------------------------------------------------------------------

XmlNode::XmlNode(std::shared_ptr<XmlDocument> doc, pugi::xml_node node, pugi::xml_attribute attr)
    : doc_(std::move(doc)), node_(node), attr_(attr) {
    // Reads doc_ and not doc, which is empty after the move.
    if (doc_) generation_ = doc_->generation_;
}

bool XmlNode::IsNothing() const {
    // The generation is compared before anything uses node_ or attr_, as both may point into a
    // tree that a later load has freed.
    return !doc_ || generation_ != doc_->generation_ || (!node_ && !attr_);
}

pugi::xml_node XmlNode::Node() const {
    // Gives a null node for an attribute handle although node_ holds the owner element, so node
    // operations on an attribute find nothing instead of acting on its owner.
    return IsNothing() || attr_ ? pugi::xml_node() : node_;
}

pugi::xml_attribute XmlNode::Attr() const {
    return IsNothing() ? pugi::xml_attribute() : attr_;
}

bool operator==(const XmlNode& a, const XmlNode& b) {
    // Two nothing handles are equal whatever document they came from, and a nothing handle never
    // equals a live one.
    if (a.IsNothing() || b.IsNothing()) return a.IsNothing() == b.IsNothing();
    return a.doc_ == b.doc_ && a.node_ == b.node_ && a.attr_ == b.attr_;
}

XmlNodeType XmlNode::NodeType() const {
    if (Attr()) return XmlNodeType::Attribute;
    switch (Node().type()) {
        case pugi::node_document:
            return XmlNodeType::Document;
        case pugi::node_pcdata:
            return XmlNodeType::Text;
        case pugi::node_cdata:
            return XmlNodeType::CData;
        case pugi::node_comment:
            return XmlNodeType::Comment;
        case pugi::node_pi:
            return XmlNodeType::ProcessingInstruction;
        case pugi::node_declaration:
            return XmlNodeType::Declaration;
        case pugi::node_doctype:
            return XmlNodeType::DocumentType;
        // A nothing handle has type node_null and ends up here too, so only IsNothing tells it
        // from an element.
        default:
            return XmlNodeType::Element;
    }
}

std::shared_ptr<XmlDocument> XmlNode::OwnerDocument() const {
    return IsNothing() ? nullptr : doc_;
}

std::string XmlNode::NodeName() const {
    if (auto a = Attr()) return a.name();
    const pugi::xml_node n = Node();
    switch (n.type()) {
        case pugi::node_null:
            return {};
        case pugi::node_document:
            return "#document";
        case pugi::node_pcdata:
            return "#text";
        case pugi::node_cdata:
            return "#cdata-section";
        case pugi::node_comment:
            return "#comment";
        case pugi::node_doctype:
            return "#doctype";
        default:
            return n.name();
    }
}

std::string XmlNode::BaseName() const {
    std::string name = NodeName();
    // Names such as "#text" are fixed labels and have no base name. For real names the part after
    // the last colon counts: "x:item" gives "item".
    if (name.starts_with('#')) return {};
    const size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string XmlNode::Text() const {
    if (auto a = Attr()) return a.value();
    const pugi::xml_node n = Node();
    if (n.type() != pugi::node_element && n.type() != pugi::node_document) return n.value();
    std::string text;
    // Collects text at any depth in document order, leaving out comments and processing
    // instructions: <a>x<b>y</b><!--c-->z</a> gives "xyz". The loop header has no step because the
    // branches move on differently.
    for (pugi::xml_node c = n.first_child(); c;) {
        // Met only when n is the document; skipping the whole branch keeps the text of detached
        // nodes out.
        if (c == doc_->scratch_) {
            c = NextInSubtree(c, n, false);
            continue;
        }
        if (IsTextType(c.type())) text += c.value();
        c = NextInSubtree(c, n, true);
    }
    return text;
}

void XmlNode::SetText(std::string_view text) {
    if (auto a = Attr()) {
        a.set_value(text.data(), text.size());
        return;
    }
    pugi::xml_node n = Node();
    if (n.type() == pugi::node_document) return;
    if (n.type() != pugi::node_element) {
        n.set_value(text.data(), text.size());
        return;
    }
    pugi::xml_node only = n.first_child();
    // A sole text child is rewritten in place, so handles to it stay attached and see the new
    // text. Empty text goes on below instead, which leaves the element with no children.
    if (only && !only.next_sibling() && only.type() == pugi::node_pcdata && !text.empty()) {
        only.set_value(text.data(), text.size());
        return;
    }
    // Detach rather than destroy: handles to the old children must stay valid.
    while (pugi::xml_node c = n.first_child()) doc_->scratch_.append_move(c);
    if (!text.empty()) n.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

std::optional<std::string> XmlNode::GetAttribute(std::string_view name) const {
    // The copy supplies the terminating zero that pugixml expects and a string_view need not have.
    const pugi::xml_attribute a = Node().attribute(std::string(name).c_str());
    // nullopt means the attribute is absent; one that is present but empty gives an empty string.
    if (!a) return std::nullopt;
    return std::string(a.value());
}

bool XmlNode::SetAttribute(std::string_view name, std::string_view value) {
    pugi::xml_node n = Node();
    if (n.type() != pugi::node_element || !IsUsableName(name)) return false;
    const std::string key(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    // Appends only when the lookup failed, since append_attribute would add a second attribute of
    // the same name.
    if (!a) a = n.append_attribute(key.c_str());
    return a.set_value(value.data(), value.size());
}

bool XmlNode::RemoveAttribute(std::string_view name) {
    return Node().remove_attribute(std::string(name).c_str());
}

std::vector<std::pair<std::string, std::string>> XmlNode::Attributes() const {
    std::vector<std::pair<std::string, std::string>> result;
    for (const pugi::xml_attribute a : Node().attributes())
        result.emplace_back(a.name(), a.value());
    return result;
}

XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const {
    const pugi::xml_node context = Node();
    if (!context) return {};
    const auto query = CompileNodeQuery(xpath);
    if (!query) return {};
    try {
        const pugi::xpath_node found = query->evaluate_node(context);
        // For an attribute match node() is null and parent() is the owner element. The owner is
        // needed both for the detached check and for the handle.
        const pugi::xml_node owner = found.attribute() ? found.parent() : found.node();
        // Detached nodes come last in document order, so a detached first match means there
        // is no match in the tree.
        if (!owner || (doc_->IsDetached(owner) && !doc_->IsDetached(context))) return {};
        return doc_->Wrap(owner, found.attribute());
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

std::vector<XmlNode> XmlNode::SelectNodes(std::string_view xpath) const {
    std::vector<XmlNode> result;
    const pugi::xml_node context = Node();
    if (!context) return result;
    const auto query = CompileNodeQuery(xpath);
    if (!query) return result;
    try {
        pugi::xpath_node_set found = query->evaluate_node_set(context);
        // The order of an evaluated node set is not guaranteed; sorting puts the results in
        // document order.
        found.sort();
        const bool includeDetached = doc_->IsDetached(context);
        result.reserve(found.size());
        for (const pugi::xpath_node& x : found) {
            const pugi::xml_node owner = x.attribute() ? x.parent() : x.node();
            // Detached matches are dropped only when the query starts in the attached tree. A
            // query from a detached node keeps them, so a removed branch can still be searched.
            if (!includeDetached && doc_->IsDetached(owner)) continue;
            result.push_back(doc_->Wrap(owner, x.attribute()));
        }
    } catch (const pugi::xpath_exception&) {
        // A failed evaluation gives no results rather than part of them.
        result.clear();
    }
    return result;
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
    std::vector<XmlNode> result;
    for (const pugi::xml_node c : Node().children()) {
        // Only elements are listed; text and comments are left out, whereas FirstChild returns a
        // child of any type.
        if (c.type() == pugi::node_element && c != doc_->scratch_) result.push_back(doc_->Wrap(c));
    }
    return result;
}

XmlNode XmlNode::FirstChild() const {
    const pugi::xml_node c = Node().first_child();
    // scratch_ stands after the document's other children, so meeting it first means the document
    // has none.
    if (!c || c == doc_->scratch_) return {};
    return doc_->Wrap(c);
}

XmlNode XmlNode::ParentNode() const {
    const pugi::xml_node p = Node().parent();
    // Created and removed nodes sit directly under scratch_ and so report no parent.
    if (!p || p == doc_->scratch_) return {};
    return doc_->Wrap(p);
}

// Moves child when it belongs to this document and copies it when it comes from another. After a
// copy the argument still refers to the original, so callers should go on with the returned
// handle.
XmlNode XmlNode::AppendChild(XmlNode child) {
    pugi::xml_node parent = Node();
    const pugi::xml_node moving = child.Node();
    if (!parent || !moving || moving.type() == pugi::node_document) return {};
    const bool toDocument = parent.type() == pugi::node_document;
    if (toDocument) {
        const auto t = moving.type();
        // Text and CDATA may not stand at the top level of a document.
        if (t != pugi::node_element && t != pugi::node_comment && t != pugi::node_pi) return {};
        // Keeps the document to one root; the present root itself is let through, as that merely
        // moves it behind its siblings.
        if (t == pugi::node_element && doc_->DocumentElement() &&
            !(child.doc_ == doc_ && child == doc_->DocumentElement()))
            return {};
    } else if (parent.type() != pugi::node_element) {
        return {};
    }
    pugi::xml_node placed;
    if (child.doc_ == doc_) {
        // Inserting before scratch_ instead of appending keeps scratch_ last, which FirstChild and
        // SelectSingleNode rely on.
        placed = toDocument ? parent.insert_move_before(moving, doc_->scratch_)
                            : parent.append_move(moving);
    } else {
        placed = toDocument ? parent.insert_copy_before(moving, doc_->scratch_)
                            : parent.append_copy(moving);
    }
    // pugixml returns a null node for a move it refuses, such as an element into its own subtree,
    // and that becomes a nothing handle.
    return placed ? doc_->Wrap(placed) : XmlNode();
}

XmlNode XmlNode::AppendElement(std::string_view name) {
    pugi::xml_node parent = Node();
    if (!IsUsableName(name)) return {};
    pugi::xml_node created;
    if (parent.type() == pugi::node_document) {
        if (doc_->DocumentElement()) return {};
        created = parent.insert_child_before(std::string(name).c_str(), doc_->scratch_);
    } else if (parent.type() == pugi::node_element) {
        created = parent.append_child(std::string(name).c_str());
    }
    // created is still null when the parent is neither a document nor an element, which includes a
    // nothing handle.
    return created ? doc_->Wrap(created) : XmlNode();
}

XmlNode XmlNode::RemoveChild(XmlNode child) {
    const pugi::xml_node parent = Node();
    const pugi::xml_node removing = child.Node();
    // Only a direct child is accepted. A nothing child has a null parent and fails the last
    // comparison.
    if (!parent || child.doc_ != doc_ || removing.parent() != parent) return {};
    // Moving the node to scratch_ instead of destroying it keeps child and handles below it valid,
    // so the branch can be attached again.
    if (removing == doc_->scratch_ || !doc_->scratch_.append_move(removing)) return {};
    return child;
}

std::string XmlNode::Xml() const {
    if (auto a = Attr())
        return std::string(a.name()) + "=\"" + EscapeXmlAttribute(a.value()) + "\"";
    const pugi::xml_node n = Node();
    if (!n) return {};
    // The document's own Xml leaves out scratch_, which printing the node directly would include.
    if (n.type() == pugi::node_document) return doc_->Xml(false);
    StringWriter writer;
    n.print(writer, kIndent, FormatFlags(false), pugi::encoding_utf8);
    return writer.out;
}

// --- XmlDocument ----------------------------------------------------------------------------

std::shared_ptr<XmlDocument> XmlDocument::Create() {
    // The document has to be owned by a shared_ptr, because Wrap calls shared_from_this.
    return std::make_shared<XmlDocument>(Token{});
}

XmlDocument::XmlDocument(Token) {
    ResetScratch();
}

void XmlDocument::ResetScratch() {
    // Both doc_.reset() and load_buffer destroy the former scratch element, so this must follow
    // each of them before scratch_ is used again.
    scratch_ = doc_.append_child("#detached");
}

bool XmlDocument::IsDetached(pugi::xml_node node) const {
    // Starts with node itself, so scratch_ counts as detached; a null node does not.
    for (; node; node = node.parent()) {
        if (node == scratch_) return true;
    }
    return false;
}

XmlNode XmlDocument::Wrap(pugi::xml_node node, pugi::xml_attribute attr) {
    return XmlNode(shared_from_this(), node, attr);
}

bool XmlDocument::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that cannot be opened still empties the document and turns its old handles into
        // nothing, just as a failed parse does.
        ++generation_;
        doc_.reset();
        ResetScratch();
        parseError_ = {};
        parseError_.ErrorCode = pugi::status_file_not_found;
        parseError_.Reason = "The file could not be opened.";
        parseError_.Url = path.string();
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        ++generation_;
        doc_.reset();
        ResetScratch();
        parseError_ = {};
        parseError_.ErrorCode = pugi::status_io_error;
        parseError_.Reason = "The file could not be read.";
        parseError_.Url = path.string();
        return false;
    }
    const bool loaded = LoadBuffer(text);
    // Set after LoadBuffer, which clears parseError_ at each call.
    if (!loaded) parseError_.Url = path.string();
    return loaded;
}

bool XmlDocument::LoadXml(std::string_view text) {
    return LoadBuffer(text);
}

bool XmlDocument::LoadBuffer(std::string_view text) {
    // Raised even if parsing then fails, because load_buffer discards the old tree either way.
    ++generation_;
    // An empty view may hold a null pointer, hence the "". load_buffer copies its input, so text
    // need not outlive the call.
    const pugi::xml_parse_result result =
        doc_.load_buffer(text.empty() ? "" : text.data(), text.size(), kParseFlags);
    parseError_ = {};
    if (!result) {
        parseError_.ErrorCode = static_cast<int>(result.status);
        parseError_.Reason = result.description();
        SetPosition(parseError_, text, result.offset);
    } else if (const pugi::xml_node extra = SecondRoot(doc_)) {
        // pugixml accepts this; a well-formed document has one root element.
        parseError_.ErrorCode = kXmlErrorSecondRoot;
        parseError_.Reason = "Only one top level element is allowed.";
        SetPosition(parseError_, text, extra.offset_debug());
    }
    // Drops what was parsed after either kind of error, so a failed load leaves no partial tree.
    // It comes after SetPosition because extra points into that tree.
    if (parseError_.ErrorCode != 0) doc_.reset();
    ResetScratch();
    return parseError_.ErrorCode == 0;
}

XmlNode XmlDocument::DocumentElement() {
    for (const pugi::xml_node c : doc_.children()) {
        // scratch_ is an element too and has to be excluded, or an empty document would report it
        // as its root.
        if (c.type() == pugi::node_element && c != scratch_) return Wrap(c);
    }
    return {};
}

XmlNode XmlDocument::AsNode() {
    return Wrap(doc_);
}

XmlNode XmlDocument::SelectSingleNode(std::string_view xpath) {
    return AsNode().SelectSingleNode(xpath);
}

std::vector<XmlNode> XmlDocument::SelectNodes(std::string_view xpath) {
    return AsNode().SelectNodes(xpath);
}

XmlNode XmlDocument::CreateElement(std::string_view name) {
    if (!IsUsableName(name)) return {};
    // New nodes start under scratch_, so the document owns them but does not show them until
    // AppendChild moves them into place.
    return Wrap(scratch_.append_child(std::string(name).c_str()));
}

XmlNode XmlDocument::CreateTextNode(std::string_view text) {
    pugi::xml_node node = scratch_.append_child(pugi::node_pcdata);
    node.set_value(text.data(), text.size());
    return Wrap(node);
}

XmlNode XmlDocument::AppendChild(XmlNode child) {
    return AsNode().AppendChild(std::move(child));
}

XmlNode XmlDocument::RemoveChild(XmlNode child) {
    return AsNode().RemoveChild(std::move(child));
}

std::string XmlDocument::Xml(bool indent) const {
    StringWriter writer;
    // Prints the top-level nodes one at a time, since printing doc_ as a whole would write
    // scratch_ as well.
    for (const pugi::xml_node c : doc_.children()) {
        if (c != scratch_) c.print(writer, kIndent, FormatFlags(indent), pugi::encoding_utf8);
    }
    return writer.out;
}

bool XmlDocument::Save(const std::filesystem::path& path, bool indent) const {
    // Opening with trunc empties an existing file at once, before anything is written. Binary mode
    // keeps line ends as Xml produced them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string text = Xml(indent);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a write that fails only at that point still makes the result
    // false.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace platform
