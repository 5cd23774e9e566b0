#include "platform/property_bag.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <system_error>

#include "platform/ascii_fold.h"
#include "platform/hex.h"
#include "platform/property_bag_format.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace platform {

namespace {

using namespace bag_format;

// Raises 13 for anything that cannot be written (objects, unknown subtypes) and 5 for arrays
// nested too deeply; nesting counts the arrays around value.
void CheckStorable(const Variant& value, int nesting) {
    switch (value.VarType()) {
        case vbEmpty:
        case vbNull:
        case vbInteger:
        case vbLong:
        case vbSingle:
        case vbDouble:
        case vbDate:
        case vbString:
        case vbBoolean:
        case vbDecimal:
        case vbByte:
        case kByteArray:
            return;
        case kVariantArray:
            if (nesting + 1 > kMaxArrayNesting) {
                RaiseError(vbErrInvalidCall, "Arrays are nested too deeply to be stored.");
            }
            for (const Variant& item : value.ArrayRef().Items) CheckStorable(item, nesting + 1);
            return;
        default:
            RaiseError(vbErrTypeMismatch);
    }
}

// --- Text forms -----------------------------------------------------------------------------

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t length;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;   // overlong
            if (b == 0xED) high = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;   // overlong
            if (b == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        if (i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

// Text that XML carries unchanged: UTF-8 without control characters other than tab and LF
// (a reader turns a CR that is not written as a reference into LF).
bool IsXmlSafeText(std::string_view s) {
    const bool hasControl = std::any_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n';
    });
    return !hasControl && IsValidUtf8(s);
}

// --- Writing --------------------------------------------------------------------------------
// The file is written as text directly (a DOM would cost more than the values themselves). The
// layout is the one an XML writer with two-blank indentation gives; the reader takes any
// well-formed form of it.

bool WordHoldsMarkup(const char* p) {
    return FirstMarkupByte(p) < 8;
}

// True when text holds a control character or one of & < > " (eight bytes at a time: most
// names and texts hold none).
bool NeedsEscape(std::string_view text) {
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        if (WordHoldsMarkup(text.data() + i)) return true;
    }
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"') return true;
    }
    return false;
}

// Appends text with the characters XML gives a meaning escaped. In attribute values control
// characters become character references too (a reader would turn raw ones into blanks); in
// element text tab and LF stay as they are. A NUL ends the text.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    if (!NeedsEscape(text)) {
        out += text;
        return;
    }
    size_t plain = 0;  // start of the run of characters that need no escape
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* escape = nullptr;
        switch (c) {
            case '&':
                escape = "&amp;";
                break;
            case '<':
                escape = "&lt;";
                break;
            case '>':
                escape = "&gt;";
                break;
            case '"':
                if (attribute) escape = "&quot;";
                break;
            default:
                break;
        }
        const bool control = c < 0x20 && (attribute || (c != '\t' && c != '\n'));
        if (escape == nullptr && !control) continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        if (c == 0) return;
        if (escape != nullptr) {
            out += escape;
        } else {
            out += "&#";
            out += std::to_string(c);
            out += ';';
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

template <class T>
void AppendNumber(std::string& out, T value) {
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendHex(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
}

void AppendIndent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

// One element (tag) holding value, at indentation depth; `name` is its name attribute (none
// when null).
void WriteValue(std::string& out, const char* tag, const std::string* name, const Variant& value,
                int depth) {
    const int type = value.VarType();
    AppendIndent(out, depth);
    out += '<';
    out += tag;
    if (name != nullptr) {
        out += " name=\"";
        AppendEscaped(out, *name, true);
        out += '"';
    }
    out += " type=\"";
    AppendNumber(out, type);
    out += '"';
    const auto openText = [&] { out += '>'; };
    const auto close = [&] {
        out += "</";
        out += tag;
        out += ">\n";
    };
    switch (type) {
        case vbInteger:
            openText();
            AppendNumber(out, CInt(value));
            close();
            return;
        case vbLong:
            openText();
            AppendNumber(out, CLng(value));
            close();
            return;
        case vbByte:
            openText();
            AppendNumber(out, static_cast<unsigned>(CByte(value)));
            close();
            return;
        case vbSingle:
            openText();
            AppendNumber(out, CSng(value));
            close();
            return;
        case vbDouble:
        case vbDate:
        case vbDecimal:
            openText();
            AppendNumber(out, CDbl(value));
            close();
            return;
        case vbBoolean:
            openText();
            out += CBool(value) ? "-1" : "0";
            close();
            return;
        case vbString: {
            const std::string& text = value.StringRef();
            const bool safe = IsXmlSafeText(text);
            if (!safe) out += " encoding=\"hex\"";
            if (text.empty()) break;
            openText();
            if (safe) {
                AppendEscaped(out, text, false);
            } else {
                AppendHex(out, text);
            }
            close();
            return;
        }
        case kByteArray: {
            const ByteArray& bytes = value.BytesRef();
            out += " lbound=\"";
            AppendNumber(out, bytes.LowerBound);
            out += '"';
            if (bytes.Items.empty()) break;
            openText();
            AppendHex(out, std::string_view(reinterpret_cast<const char*>(bytes.Items.data()),
                                            bytes.Items.size()));
            close();
            return;
        }
        case kVariantArray: {
            const VariantArray& array = value.ArrayRef();
            out += " lbound=\"";
            AppendNumber(out, array.LowerBound);
            out += '"';
            if (array.Items.empty()) break;
            out += ">\n";
            for (const Variant& item : array.Items)
                WriteValue(out, "Item", nullptr, item, depth + 1);
            AppendIndent(out, depth);
            close();
            return;
        }
        default:  // Empty and Null have no text
            break;
    }
    out += " />\n";
}

// About the length of value's text as WriteValue gives it (escapes aside).
size_t EstimateText(const Variant& value) {
    switch (value.VarType()) {
        case vbString:
            return value.StringRef().size() * (IsXmlSafeText(value.StringRef()) ? 1 : 2) + 32;
        case kByteArray:
            return value.BytesRef().Items.size() * 2 + 48;
        case kVariantArray: {
            size_t size = 64;
            for (const Variant& item : value.ArrayRef().Items) size += EstimateText(item) + 32;
            return size;
        }
        default:
            return 40;
    }
}

// The file's text of entries, appended to out; flush is called whenever out holds chunk bytes
// or more between two properties (it empties out), so that a file's text need not be held
// whole.
template <class Flush>
void WriteBag(const std::vector<std::pair<std::string, Variant>>& entries, std::string& out,
              size_t chunk, Flush&& flush) {
    out += kXmlDeclaration;
    if (entries.empty()) {
        out += "<PropertyBag />\n";
        return;
    }
    out += "<PropertyBag>\n";
    for (const auto& [name, value] : entries) {
        WriteValue(out, "Property", &name, value, 1);
        if (out.size() >= chunk) flush();
    }
    out += "</PropertyBag>\n";
}

// --- Reading through a document tree: any well-formed form ----------------------------------

std::optional<std::string_view> OptionalAttribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return std::nullopt;
    return std::string_view(attribute.value());
}

// The text of element; false when it has element children other than Items of an array.
bool CollectText(pugi::xml_node element, bool itemsAllowed, std::string& text) {
    const pugi::xml_node first = element.first_child();
    if (!first) return true;
    if (first.type() == pugi::node_pcdata && !first.next_sibling()) {
        text = first.value();  // the usual form: one piece of text
        return true;
    }
    for (const pugi::xml_node child : element.children()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                text += child.value();
                break;
            case pugi::node_element:
                if (!itemsAllowed || std::string_view(child.name()) != "Item") return false;
                break;
            default:
                break;
        }
    }
    return true;
}

bool ReadValue(pugi::xml_node element, int nesting, Variant& value) {
    const std::optional<std::string_view> typeText = OptionalAttribute(element, "type");
    int32_t type = 0;
    if (!typeText || !ParseNumber(*typeText, type)) return false;
    ValueParts parts;
    if (!CollectText(element, type == kVariantArray, parts.Text)) return false;
    parts.Encoding = OptionalAttribute(element, "encoding");
    parts.LowerBound = OptionalAttribute(element, "lbound");
    if (type != kVariantArray) return DecodeScalar(type, parts, value);
    int32_t lowerBound;
    if (nesting + 1 > kMaxArrayNesting || !ReadLowerBound(parts.LowerBound, lowerBound)) {
        return false;
    }
    std::vector<Variant> items;
    for (const pugi::xml_node item : element.children("Item")) {
        if (!ReadValue(item, nesting + 1, items.emplace_back())) return false;
    }
    value = Variant::FromArray(std::move(items), lowerBound);
    return true;
}

}  // namespace

// Names compare without regard to ASCII case: the index hashes and compares the lower-case
// form, computed on the fly.

// --- PropertyBag ----------------------------------------------------------------------------

namespace {

// The rest of the file in into text, in one piece when the file's size is known; false when
// it cannot be read.
bool ReadAll(std::ifstream& in, const std::filesystem::path& path, std::string& text) {
    std::error_code ec;
    const uintmax_t expected = std::filesystem::file_size(path, ec);
    // One byte more than the file holds: the first read then meets the end.
    text.resize(ec ? size_t{1} << 16 : static_cast<size_t>(expected) + 1);
    size_t used = 0;
    for (;;) {
        if (used == text.size()) text.resize(text.size() * 2);
        in.read(text.data() + used, static_cast<std::streamsize>(text.size() - used));
        used += static_cast<size_t>(in.gcount());
        if (!in) break;
    }
    text.resize(used);
    return !in.bad();
}

uint32_t NameHash(std::string_view name) {
    return static_cast<uint32_t>(HashNoCase(name));
}

// The line of a byte offset in text, counted from 1.
std::string LineOf(std::string_view text, ptrdiff_t offset) {
    const size_t end = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), text.size());
    return std::to_string(1 +
                          std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
}

}  // namespace

// About the bytes an entry of a DTM's bag takes in the file (for the room made beforehand).
constexpr size_t kBytesPerEntry = 90;

struct PropertyBag::ParseFailure {
    ptrdiff_t Offset = 0;
    std::string What;  // follows "line N" in the error text
};

size_t PropertyBag::Find(std::string_view name) const {
    return slots_.empty() ? npos : Find(name, NameHash(name));
}

size_t PropertyBag::Find(std::string_view name, uint32_t hash) const {
    if (slots_.empty()) return npos;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.Position == 0) return npos;
        if (slot.Hash == hash && EqualNoCase(entries_[slot.Position - 1].first, name)) {
            return slot.Position - 1;
        }
    }
}

size_t PropertyBag::FindNext(std::string_view name) const {
    if (next_ < entries_.size() && EqualNoCase(entries_[next_].first, name)) return next_++;
    const size_t pos = Find(name);
    if (pos != npos) next_ = pos + 1;
    return pos;
}

void PropertyBag::Place(size_t pos, uint32_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].Position != 0) i = (i + 1) & mask;
    slots_[i] = {static_cast<uint32_t>(pos + 1), hash};
}

void PropertyBag::Rehash(size_t slots) {
    const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots));
    for (const Slot& slot : old) {
        if (slot.Position != 0) Place(slot.Position - 1, slot.Hash);
    }
}

void PropertyBag::Append(std::string_view name, Variant value, uint32_t hash) {
    entries_.emplace_back(std::string(name), std::move(value));
    if (entries_.size() * 2 > slots_.size()) {
        Rehash(std::max<size_t>(64, slots_.size() * 2));  // at most half full
    }
    Place(entries_.size() - 1, hash);
}

void PropertyBag::Erase(size_t pos) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    const auto removed = static_cast<uint32_t>(pos + 1);
    for (Slot& slot : slots_) {
        if (slot.Position == removed) {
            slot = Slot{};
        } else if (slot.Position > removed) {
            --slot.Position;
        }
    }
    Rehash(slots_.size());  // closes the gap in the probe chains
}

void PropertyBag::WriteProperty(std::string_view name, const Variant& value,
                                const Variant& defaultValue) {
    CheckStorable(value, 0);
    const uint32_t hash = NameHash(name);
    const size_t pos = Find(name, hash);
    if (!defaultValue.IsEmpty() && VariantsEqual(value, defaultValue)) {
        if (pos != npos) Erase(pos);
        return;
    }
    if (pos != npos) {
        entries_[pos].second = value;
    } else {
        Append(name, value, hash);
    }
}

Variant PropertyBag::ReadProperty(std::string_view name, const Variant& defaultValue) const {
    const size_t pos = FindNext(name);
    return pos != npos ? entries_[pos].second : defaultValue;
}

const Variant* PropertyBag::Peek(std::string_view name) const {
    const size_t pos = FindNext(name);
    return pos != npos ? &entries_[pos].second : nullptr;
}

bool PropertyBag::Contains(std::string_view name) const {
    return FindNext(name) != npos;
}

bool PropertyBag::Remove(std::string_view name) {
    const size_t pos = Find(name);
    if (pos == npos) return false;
    Erase(pos);
    return true;
}

std::vector<std::string> PropertyBag::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) names.push_back(entry.first);
    return names;
}

void PropertyBag::Reserve(size_t count) {
    entries_.reserve(count);
    if (count * 2 <= slots_.size()) return;
    size_t slots = std::max<size_t>(64, slots_.size());
    while (count * 2 > slots) slots *= 2;  // at most half full, as Append keeps it
    Rehash(slots);
}

std::string PropertyBag::ToXml() const {
    size_t estimate = kXmlDeclaration.size() + 64;
    for (const auto& [name, value] : entries_) estimate += name.size() + EstimateText(value);
    std::string out;
    out.reserve(estimate);
    WriteBag(entries_, out, npos, [] {});
    return out;
}

std::optional<PropertyBag> PropertyBag::FromXml(std::string_view xml, std::string* error) {
    if (auto bag = ReadLayout(xml, nullptr, xml.size() / kBytesPerEntry)) return bag;
    std::string buffer(xml);
    ParseFailure failure;
    auto bag = Parse(buffer.data(), buffer.size(), failure);
    if (!bag && error) *error = "line " + LineOf(xml, failure.Offset) + failure.What;
    return bag;
}

std::optional<PropertyBag> PropertyBag::Parse(char* xml, size_t size, ParseFailure& failure) {
    const auto refuse = [&](ptrdiff_t offset, std::string what) -> std::optional<PropertyBag> {
        failure = {offset, std::move(what)};
        return std::nullopt;
    };
    pugi::xml_document doc;
    // Whitespace that is all of an element's text is a value (a String of blanks).
    const unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata_single;
    static char empty[1] = {0};
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(size == 0 ? empty : xml, size, flags);
    if (!parsed) {
        return refuse(parsed.offset,
                      std::string(": not well-formed XML (") + parsed.description() + ")");
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "PropertyBag") {
        return refuse(root.offset_debug(), ": the root element is not PropertyBag");
    }
    PropertyBag bag;
    size_t count = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) ++count;
    bag.Reserve(count);
    for (const pugi::xml_node property : root.children()) {
        if (property.type() != pugi::node_element) continue;
        if (std::string_view(property.name()) != "Property") {
            return refuse(property.offset_debug(),
                          std::string(": unexpected element ") + property.name());
        }
        const pugi::xml_attribute name = property.attribute("name");
        if (!name) return refuse(property.offset_debug(), ": property without a name");
        Variant value;
        if (!ReadValue(property, 0, value)) {
            return refuse(property.offset_debug(), std::string(", property \"") + name.value() +
                                                       "\": unreadable value of type \"" +
                                                       property.attribute("type").value() + "\"");
        }
        bag.Store(name.value(), std::move(value));
    }
    return bag;
}

void PropertyBag::Store(std::string_view name, Variant value) {
    const uint32_t hash = NameHash(name);
    const size_t pos = Find(name, hash);
    if (pos != npos) {
        entries_[pos].second = std::move(value);
    } else {
        Append(name, std::move(value), hash);
    }
}

bool PropertyBag::SaveToFile(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // The text goes out in pieces of about 64 kB: no block of the whole file's size is
    // allocated (and its pages touched) per save.
    constexpr size_t kChunk = size_t{1} << 16;
    std::string text;
    text.reserve(kChunk + 4096);
    const auto flush = [&] {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    };
    WriteBag(entries_, text, kChunk, flush);
    flush();
    out.close();
    return static_cast<bool>(out);
}

std::optional<PropertyBag> PropertyBag::LoadFromFile(const std::filesystem::path& path,
                                                     std::string* error) {
    // Checked before the file is opened: opening a FIFO waits for a writer.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (error) *error = "is not a regular file";
        return std::nullopt;
    }
    const uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileSize) {
        if (error) *error = "is larger than " + std::to_string(kMaxFileSize) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be opened";
        return std::nullopt;
    }
    if (auto bag = ReadLayout({}, &in, ec ? 0 : static_cast<size_t>(size / kBytesPerEntry))) {
        return bag;
    }
    // Another form or a damage: the whole text is read through the document tree.
    in.clear();
    in.seekg(0);
    std::string text;
    if (!in || !ReadAll(in, path, text)) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    ParseFailure failure;
    auto bag = Parse(text.data(), text.size(), failure);
    if (!bag && error) {
        // The parse changed the text (line ends, blanks in attributes): the lines are counted
        // in the file as it is.
        std::ifstream again(path, std::ios::binary);
        std::string original;
        const bool reread = again && ReadAll(again, path, original);
        *error = "line " + LineOf(reread ? original : text, failure.Offset) + failure.What;
    }
    return bag;
}

}  // namespace platform
