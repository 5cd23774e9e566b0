/*
 * Keeps named values in an XML document that is loaded from and saved to a property bag. A name
 * such as "a/b" is a path of elements below the root, and the value is text in the last element's
 * attribute. Names are checked before they reach the document, since each part becomes an element
 * name. The document comes into being with the first successful load or the first write, so every
 * user of it must allow for null. Handlers are told after a load and before a save.
 */
#include "dtm/persist_man.h"

#include <cstdint>
#include <exception>
#include <string_view>

#include "dtm/trace.h"
#include "platform/vb_string.h"

namespace dtm {
namespace {

constexpr const char* kValueAttribute = "Value";

// Decodes one UTF-8 character at text[pos] and advances pos; false for a malformed sequence.
bool NextCodePoint(std::string_view text, size_t& pos, uint32_t& cp) {
    // The caller guarantees pos < text.size(); on failure pos stays where it was.
    const auto lead = static_cast<uint8_t>(text[pos]);
    size_t length = 1;
    if (lead < 0x80) {
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        length = 4;
    } else {
        // A continuation byte (0x80 to 0xBF) in lead position or a lead from 0xF8 up ends here.
        return false;
    }
    // The sequence is cut off by the end of the text; checked before the loop reads its bytes.
    if (pos + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3 and becomes (3 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not UTF-8.
    static constexpr uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes 0xC0 0xAF would give 0x2F, below the 0x80 minimum for two bytes, and are refused.
    if (cp < kMinForLength[length] || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    pos += length;
    return true;
}

// The gaps are deliberate: 0xD7 and 0xF7, for instance, are the multiplication and division signs,
// which no XML name may contain.
bool IsNameStartChar(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c) {
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// An XML name without a colon (a prefix would need a namespace binding).
bool IsNCName(std::string_view part) {
    if (part.empty()) return false;
    size_t pos = 0;
    bool first = true;
    while (pos < part.size()) {
        uint32_t cp = 0;
        if (!NextCodePoint(part, pos, cp)) return false;
        // Digits, "-" and "." are allowed only after the first character: "a2" passes, "2a" does
        // not.
        if (first ? !IsNameStartChar(cp) : !IsNameChar(cp)) return false;
        first = false;
    }
    return true;
}

// Empty parts are kept, so "a//b" gives "a", "", "b" and "" gives one empty part; the name check
// then refuses them.
std::vector<std::string> SplitName(std::string_view Name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = Name.find('/', start);
        // Without a further slash the count is huge and substr cuts it to the rest of the name.
        parts.emplace_back(Name.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The first child element of parent named exactly name, or Nothing.
platform::XmlNode ChildElement(const platform::XmlNode& parent, std::string_view name) {
    for (const platform::XmlNode& child : parent.ChildNodes()) {
        if (child.NodeName() == name) return child;
    }
    return {};
}

// The element a name stands for below root, or Nothing.
platform::XmlNode FindElement(platform::XmlNode node, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        node = ChildElement(node, part);
        if (!node) return {};
    }
    return node;
}

// The name as it may appear in a trace line: control characters would break the line.
std::string Printable(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        // The cast matters where char is signed: bytes of a UTF-8 character would be negative and
        // be replaced as well.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return text;
}

bool IsPersistRoot(const platform::XmlNode& root) {
    return root && root.NodeName() == clsPersistMan::kRootName;
}

}  // namespace

bool IsValidPersistName(std::string_view Name) {
    for (const std::string& part : SplitName(Name)) {
        if (!IsNCName(part)) return false;
    }
    return true;
}

// Nothing to set up; a missing document is handled wherever it is used.
void clsPersistMan::IPrivatePersist_InitNew(bool /*DTMInit*/) {}

void clsPersistMan::IPrivatePersist_ReadFromPropBag(const platform::PropertyBag& PropBag) {
    platform::Variant stored;
    try {
        // A failed read leaves the document as it is and raises no event.
        stored = PropBag.ReadProperty(kPropertyName);
    } catch (const std::exception&) {
        return;
    }
    // A missing or empty entry keeps whatever the instance holds.
    if (stored.IsEmpty() || stored.IsNull() || (stored.IsString() && stored.StringRef().empty())) {
        return;
    }
    const std::string text = stored.IsString() ? stored.StringRef() : std::string();

    auto doc = platform::XmlDocument::Create();
    if (doc->LoadXml(text) && IsPersistRoot(doc->DocumentElement())) {
        // The held document is replaced only after the new one has parsed and its root has been
        // checked.
        m_Doc = std::move(doc);
    } else {
        // A document without its root would drop every later write; start afresh instead.
        WriteTrace("clsPersistMan-IPrivatePersist_ReadFromPropBag",
                   "stored document unreadable, starting an empty one", nullptr);
        StartEmptyDocument();
    }
    // Raised for a loaded and for a freshly started document alike, so handlers already read from
    // the new one.
    RaiseEvent(OnReadFromPropBag, "OnReadFromPropBag");
}

void clsPersistMan::IPrivatePersist_WriteToPropBag(platform::PropertyBag& PropBag) {
    // Comes before the null check and the serialisation: what handlers write now is saved, even if
    // their write creates the document.
    RaiseEvent(OnWriteToPropBag, "OnWriteToPropBag");
    if (!m_Doc) return;
    try {
        PropBag.WriteProperty(kPropertyName, m_Doc->Xml());
    } catch (const std::exception&) {
        WriteTrace("clsPersistMan-IPrivatePersist_WriteToPropBag", "failed", nullptr);
    }
}

platform::Variant clsPersistMan::ReadProperty(const std::string& Name,
                                              const platform::Variant& DefaultValue) {
    if (!m_Doc || !IsValidPersistName(Name)) return DefaultValue;
    const platform::XmlNode element = FindElement(m_Doc->DocumentElement(), SplitName(Name));
    if (!element) return DefaultValue;
    const std::optional<std::string> value = element.GetAttribute(kValueAttribute);
    // Null, not the default, marks an element that exists without a value, such as "a" after only
    // "a/b" was written. A number written as 5 comes back as the text "5".
    return value ? platform::Variant(*value) : platform::Variant::Null();
}

// Returns an empty Variant on every path; refusals and failures show only in the trace.
platform::Variant clsPersistMan::WriteProperty(
    const std::string& Name, const platform::Variant& Value,
    const std::optional<platform::Variant>& DefaultValue) {
    if (!IsValidPersistName(Name)) {
        WriteTrace("clsPersistMan-WriteProperty", "invalid name refused: " + Printable(Name),
                   nullptr);
        return {};
    }
    const std::vector<std::string> parts = SplitName(Name);

    // A value equal to its default is not stored; an earlier one is removed so that it cannot
    // outlive the change.
    if (DefaultValue && platform::VariantsEqual(Value, *DefaultValue)) {
        RemoveValue(parts);
        return {};
    }

    std::string text;
    try {
        // Converted before the document is touched, so a refused value leaves no empty elements
        // behind.
        text = platform::CStr(Value);
    } catch (const std::exception&) {
        WriteTrace("clsPersistMan-WriteProperty", "value without text form refused: " + Name,
                   nullptr);
        return {};
    }

    if (!m_Doc) StartEmptyDocument();
    platform::XmlNode node = m_Doc->DocumentElement();
    for (const std::string& part : parts) {
        platform::XmlNode child = ChildElement(node, part);
        // Existing elements are reused, so "a/b" and "a/c" share one "a".
        node = child ? child : node.AppendElement(part);
        if (!node) {
            WriteTrace("clsPersistMan-WriteProperty", "failed: " + Name, nullptr);
            return {};
        }
    }
    if (!node.SetAttribute(kValueAttribute, text)) {
        WriteTrace("clsPersistMan-WriteProperty", "failed: " + Name, nullptr);
    }
    return {};
}

void clsPersistMan::RaiseEvent(const std::vector<std::function<void()>>& handlers,
                               const char* name) {
    // A copy, so that a handler may add handlers without disturbing this delivery.
    const std::vector<std::function<void()>> current = handlers;
    for (const auto& handler : current) {
        try {
            // An empty handler is skipped, and one that throws does not keep the event from the
            // rest.
            if (handler) handler();
        } catch (const std::exception& e) {
            WriteTrace(std::string("clsPersistMan-") + name, std::string("failed: ") + e.what(),
                       nullptr);
        }
    }
}

// The root is needed at once, since writes append below the document element.
void clsPersistMan::StartEmptyDocument() {
    m_Doc = platform::XmlDocument::Create();
    m_Doc->AppendChild(m_Doc->CreateElement(kRootName));
}

void clsPersistMan::RemoveValue(const std::vector<std::string>& parts) {
    if (!m_Doc) return;
    const platform::XmlNode root = m_Doc->DocumentElement();
    platform::XmlNode node = FindElement(root, parts);
    if (!node) return;
    node.RemoveAttribute(kValueAttribute);
    // Elements left without a value and without children carry nothing; drop them upwards.
    while (node != root && node.Attributes().empty() && !node.FirstChild()) {
        // The parent is fetched before the removal, which cuts the link to it. Removing the only
        // value "a/b" drops "b", then "a", and stops at the root; if "a/c" exists, "a" stays.
        platform::XmlNode parent = node.ParentNode();
        parent.RemoveChild(node);
        node = parent;
    }
}

}  // namespace dtm
