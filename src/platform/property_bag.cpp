#include "platform/property_bag.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <system_error>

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

template <class T>
std::string FormatNumber(T value) {
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// The whole text must be the number (no blanks, no sign other than a leading '-').
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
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

void SetText(pugi::xml_node element, std::string_view text) {
    if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

void SetLowerBound(pugi::xml_node element, int32_t lowerBound) {
    element.append_attribute("lbound").set_value(FormatNumber(lowerBound).c_str());
}

void WriteValue(pugi::xml_node element, const Variant& value) {
    const int type = value.VarType();
    element.append_attribute("type").set_value(FormatNumber(type).c_str());
    switch (type) {
        case vbInteger:
            SetText(element, FormatNumber(CInt(value)));
            break;
        case vbLong:
            SetText(element, FormatNumber(CLng(value)));
            break;
        case vbByte:
            SetText(element, FormatNumber(static_cast<unsigned>(CByte(value))));
            break;
        case vbSingle:
            SetText(element, FormatNumber(CSng(value)));
            break;
        case vbDouble:
        case vbDate:
        case vbDecimal:
            SetText(element, FormatNumber(CDbl(value)));
            break;
        case vbBoolean:
            SetText(element, CBool(value) ? "-1" : "0");
            break;
        case vbString: {
            const std::string& text = value.StringRef();
            if (IsXmlSafeText(text)) {
                SetText(element, text);
            } else {
                element.append_attribute("encoding").set_value("hex");
                SetText(element, ToHex(text));
            }
            break;
        }
        case kByteArray: {
            const ByteArray& bytes = value.BytesRef();
            SetLowerBound(element, bytes.LowerBound);
            SetText(element,
                    ToHex(std::string_view(reinterpret_cast<const char*>(bytes.Items.data()),
                                           bytes.Items.size())));
            break;
        }
        case kVariantArray: {
            const VariantArray& array = value.ArrayRef();
            SetLowerBound(element, array.LowerBound);
            for (const Variant& item : array.Items) WriteValue(element.append_child("Item"), item);
            break;
        }
        default:  // Empty and Null have no text
            break;
    }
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

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

}  // namespace

// Names compare without regard to ASCII case: the index keys are folded to lower case.
std::string PropertyBag::FoldName(std::string_view name) {
    return LCase(name);
}

// --- PropertyBag ----------------------------------------------------------------------------

std::vector<std::pair<std::string, Variant>>::iterator PropertyBag::Find(std::string_view name) {
    const auto at = index_.find(FoldName(name));
    return at == index_.end() ? entries_.end() : entries_.begin() + static_cast<long>(at->second);
}

std::vector<std::pair<std::string, Variant>>::const_iterator PropertyBag::Find(
    std::string_view name) const {
    const auto at = index_.find(FoldName(name));
    return at == index_.end() ? entries_.end() : entries_.begin() + static_cast<long>(at->second);
}

void PropertyBag::Append(std::string name, Variant value) {
    index_.emplace(FoldName(name), entries_.size());
    entries_.emplace_back(std::move(name), std::move(value));
}

void PropertyBag::Erase(std::vector<std::pair<std::string, Variant>>::iterator it) {
    entries_.erase(it);
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(FoldName(entries_[i].first), i);
}

void PropertyBag::WriteProperty(std::string_view name, const Variant& value,
                                const Variant& defaultValue) {
    CheckStorable(value, 0);
    const auto it = Find(name);
    if (!defaultValue.IsEmpty() && VariantsEqual(value, defaultValue)) {
        if (it != entries_.end()) Erase(it);
        return;
    }
    if (it != entries_.end()) {
        it->second = value;
    } else {
        Append(std::string(name), value);
    }
}

Variant PropertyBag::ReadProperty(std::string_view name, const Variant& defaultValue) const {
    const auto it = Find(name);
    return it != entries_.end() ? it->second : defaultValue;
}

bool PropertyBag::Contains(std::string_view name) const {
    return Find(name) != entries_.end();
}

bool PropertyBag::Remove(std::string_view name) {
    const auto it = Find(name);
    if (it == entries_.end()) return false;
    Erase(it);
    return true;
}

std::vector<std::string> PropertyBag::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) names.push_back(entry.first);
    return names;
}

std::string PropertyBag::ToXml() const {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = doc.append_child("PropertyBag");
    for (const auto& [name, value] : entries_) {
        pugi::xml_node property = root.append_child("Property");
        property.append_attribute("name").set_value(name.data(), name.size());
        WriteValue(property, value);
    }
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return writer.out;
}

std::optional<PropertyBag> PropertyBag::FromXml(std::string_view xml, std::string* error) {
    // The line of a byte offset, counted from 1.
    const auto lineOf = [&](ptrdiff_t offset) {
        const size_t end = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), xml.size());
        return std::to_string(1 +
                              std::count(xml.begin(), xml.begin() + static_cast<long>(end), '\n'));
    };
    const auto refuse = [&](std::string text) -> std::optional<PropertyBag> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    pugi::xml_document doc;
    // Whitespace that is all of an element's text is a value (a String of blanks).
    const unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.empty() ? "" : xml.data(), xml.size(), flags);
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
        const auto it = bag.Find(name.value());
        if (it != bag.entries_.end()) {
            it->second = std::move(value);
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
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    return FromXml(text, error);
}

}  // namespace platform
