#include "platform/property_bag.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <system_error>

#include "platform/ascii_fold.h"
#include "platform/hex.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace platform {

namespace {

constexpr int kByteArray = vbArray | vbByte;
constexpr int kVariantArray = vbArray | vbVariant;
// Deepest nesting of arrays in arrays that is written and read (keeps recursion bounded).
constexpr int kMaxArrayNesting = 64;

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

// The whole text must be the number (no blanks, no sign other than a leading '-').
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool FromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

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

// True when text holds a control character or one of & < > " (eight bytes at a time: most
// names and texts hold none).
bool NeedsEscape(std::string_view text) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const auto hasZeroByte = [](uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; };
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, sizeof w);
        const bool control = ((w - 0x20 * kOnes) & ~w & kHigh) != 0;  // a byte below 0x20
        if (control || hasZeroByte(w ^ ('&' * kOnes)) || hasZeroByte(w ^ ('<' * kOnes)) ||
            hasZeroByte(w ^ ('>' * kOnes)) || hasZeroByte(w ^ ('"' * kOnes))) {
            return true;
        }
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

// --- Reading --------------------------------------------------------------------------------

bool ReadIntAttribute(pugi::xml_node element, const char* name, int32_t& value) {
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute && ParseNumber(std::string_view(attribute.value()), value);
}

bool ReadLowerBound(pugi::xml_node element, int32_t& lowerBound) {
    lowerBound = 0;
    return !element.attribute("lbound") || ReadIntAttribute(element, "lbound", lowerBound);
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
    int32_t type = 0;
    if (!ReadIntAttribute(element, "type", type)) return false;
    std::string text;
    if (!CollectText(element, type == kVariantArray, text)) return false;
    switch (type) {
        case vbEmpty:
            value = Variant();
            return text.empty();
        case vbNull:
            value = Variant::Null();
            return text.empty();
        case vbInteger: {
            int16_t n;
            if (!ParseNumber(text, n)) return false;
            value = Variant(n);
            return true;
        }
        case vbLong: {
            int32_t n;
            if (!ParseNumber(text, n)) return false;
            value = Variant(n);
            return true;
        }
        case vbByte: {
            uint8_t n;
            if (!ParseNumber(text, n)) return false;
            value = Variant(n);
            return true;
        }
        case vbSingle: {
            float f;
            if (!ParseNumber(text, f)) return false;
            value = Variant(f);
            return true;
        }
        case vbDouble:
        case vbDate:
        case vbDecimal: {
            double d;
            if (!ParseNumber(text, d)) return false;
            value = type == vbDouble ? Variant(d)
                    : type == vbDate ? Variant::FromDate(d)
                                     : Variant::FromDecimal(d);
            return true;
        }
        case vbBoolean:
            if (text != "-1" && text != "0") return false;
            value = Variant(text == "-1");
            return true;
        case vbString: {
            const pugi::xml_attribute encoding = element.attribute("encoding");
            if (!encoding) {
                value = Variant(std::move(text));
                return true;
            }
            std::string bytes;
            if (std::string_view(encoding.value()) != "hex" || !FromHex(text, bytes)) return false;
            value = Variant(std::move(bytes));
            return true;
        }
        case kByteArray: {
            int32_t lowerBound;
            std::string bytes;
            if (!ReadLowerBound(element, lowerBound) || !FromHex(text, bytes)) return false;
            value =
                Variant::FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), lowerBound);
            return true;
        }
        case kVariantArray: {
            int32_t lowerBound;
            if (nesting + 1 > kMaxArrayNesting || !ReadLowerBound(element, lowerBound))
                return false;
            std::vector<Variant> items;
            for (const pugi::xml_node item : element.children("Item")) {
                if (!ReadValue(item, nesting + 1, items.emplace_back())) return false;
            }
            value = Variant::FromArray(std::move(items), lowerBound);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// Names compare without regard to ASCII case: the index hashes and compares the lower-case
// form, computed on the fly.

// --- PropertyBag ----------------------------------------------------------------------------

size_t PropertyBag::Find(std::string_view name) const {
    if (slots_.empty()) return npos;
    const auto hash = static_cast<uint32_t>(HashNoCase(name));
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.Position == 0) return npos;
        if (slot.Hash == hash && EqualNoCase(entries_[slot.Position - 1].first, name)) {
            return slot.Position - 1;
        }
    }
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

void PropertyBag::Append(std::string name, Variant value) {
    const auto hash = static_cast<uint32_t>(HashNoCase(name));
    entries_.emplace_back(std::move(name), std::move(value));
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
    const size_t pos = Find(name);
    if (!defaultValue.IsEmpty() && VariantsEqual(value, defaultValue)) {
        if (pos != npos) Erase(pos);
        return;
    }
    if (pos != npos) {
        entries_[pos].second = value;
    } else {
        Append(std::string(name), value);
    }
}

Variant PropertyBag::ReadProperty(std::string_view name, const Variant& defaultValue) const {
    const size_t pos = Find(name);
    return pos != npos ? entries_[pos].second : defaultValue;
}

bool PropertyBag::Contains(std::string_view name) const {
    return Find(name) != npos;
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

std::string PropertyBag::ToXml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (entries_.empty()) return out + "<PropertyBag />\n";
    size_t estimate = out.size() + 32;
    for (const auto& entry : entries_) estimate += entry.first.size() + 48;
    out.reserve(estimate);
    out += "<PropertyBag>\n";
    for (const auto& [name, value] : entries_) WriteValue(out, "Property", &name, value, 1);
    out += "</PropertyBag>\n";
    return out;
}

std::optional<PropertyBag> PropertyBag::FromXml(std::string_view xml, std::string* error) {
    std::string buffer(xml);
    return Parse(buffer.data(), buffer.size(), error, xml);
}

// Parses the text in place (the buffer is changed); original is the unchanged text, from which
// the lines of an error are counted.
std::optional<PropertyBag> PropertyBag::Parse(char* xml, size_t size, std::string* error,
                                              std::string_view original) {
    // The line of a byte offset, counted from 1.
    const auto lineOf = [&](ptrdiff_t offset) {
        const size_t end = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), original.size());
        return std::to_string(
            1 + std::count(original.begin(), original.begin() + static_cast<long>(end), '\n'));
    };
    const auto refuse = [&](std::string text) -> std::optional<PropertyBag> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    pugi::xml_document doc;
    // Whitespace that is all of an element's text is a value (a String of blanks).
    const unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata_single;
    static char empty[1] = {0};
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(size == 0 ? empty : xml, size, flags);
    if (!parsed) {
        return refuse("line " + lineOf(parsed.offset) + ": not well-formed XML (" +
                      parsed.description() + ")");
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "PropertyBag") {
        return refuse("line " + lineOf(root.offset_debug()) + ": the root element is not " +
                      "PropertyBag");
    }
    PropertyBag bag;
    for (const pugi::xml_node property : root.children()) {
        if (property.type() != pugi::node_element) continue;
        const std::string line = "line " + lineOf(property.offset_debug());
        if (std::string_view(property.name()) != "Property") {
            return refuse(line + ": unexpected element " + property.name());
        }
        const pugi::xml_attribute name = property.attribute("name");
        if (!name) return refuse(line + ": property without a name");
        Variant value;
        if (!ReadValue(property, 0, value)) {
            return refuse(line + ", property \"" + name.value() +
                          "\": unreadable value of type \"" + property.attribute("type").value() +
                          "\"");
        }
        const size_t pos = bag.Find(name.value());
        if (pos != npos) {
            bag.entries_[pos].second = std::move(value);
        } else {
            bag.Append(name.value(), std::move(value));
        }
    }
    return bag;
}

bool PropertyBag::SaveToFile(const std::filesystem::path& path) const {
    const std::string text = ToXml();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return static_cast<bool>(out);
}

std::optional<PropertyBag> PropertyBag::LoadFromFile(const std::filesystem::path& path,
                                                     std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be opened";
        return std::nullopt;
    }
    std::string text;
    std::array<char, 1 << 16> chunk;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    // The lines of an error are counted in an unchanged copy, kept only when asked for.
    const std::string original = error ? text : std::string();
    return Parse(text.data(), text.size(), error, original);
}

}  // namespace platform
