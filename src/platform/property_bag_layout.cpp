#include <algorithm>
#include <cstring>
#include <istream>
#include <string>
#include <vector>

#include "platform/property_bag.h"
#include "platform/property_bag_format.h"

namespace platform {

namespace {

using namespace bag_format;

// --- Reading the layout written here, straight from the text --------------------------------
// The layout WriteBag gives is read without a document tree, a piece of the text at a time.
// Whatever else XML allows (comments, CDATA, other quotes, CR, blanks in attribute values,
// references not written here) or a damaged text ends the attempt without a word: the text is
// then read through the document tree, which tells what is wrong and where.

// The outcome of a step: done, stopped at the end of the text at hand (more text may complete
// it), or the text is not in the written layout.
enum class Scan { Done, More, Other };

// The text at hand; final when nothing follows it.
struct Cursor {
    const char* At;
    const char* End;
    bool Final;
};

Scan Short(const Cursor& c) {
    return c.Final ? Scan::Other : Scan::More;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\t';
}

void SkipBlanks(Cursor& c) {
    while (c.At != c.End && IsBlank(*c.At)) ++c.At;
}

Scan Expect(Cursor& c, std::string_view literal) {
    const size_t n = std::min(literal.size(), static_cast<size_t>(c.End - c.At));
    if (n != 0 && std::memcmp(c.At, literal.data(), n) != 0) return Scan::Other;
    if (n < literal.size()) return Short(c);
    c.At += literal.size();
    return Scan::Done;
}

// A reference at c.At ('&'): the predefined entities and character references to ASCII
// characters, the only ones written.
Scan ReadReference(Cursor& c, std::string& out) {
    constexpr size_t kLongest = 8;  // "&#x7F;" and "&quot;" with room
    const char* semicolon = static_cast<const char*>(
        std::memchr(c.At, ';', std::min(kLongest, static_cast<size_t>(c.End - c.At))));
    if (semicolon == nullptr) {
        return static_cast<size_t>(c.End - c.At) < kLongest ? Short(c) : Scan::Other;
    }
    const std::string_view name(c.At + 1, static_cast<size_t>(semicolon - c.At - 1));
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    char ch = 0;
    for (const auto& [entity, replacement] : kEntities) {
        if (name == entity) ch = replacement;
    }
    if (ch == 0 && name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        unsigned code = 0;
        if (!ParseNumber(digits, code, hex ? 16 : 10)) return Scan::Other;
        if (code == 0 || code > 0x7F) return Scan::Other;
        ch = static_cast<char>(code);
    }
    if (ch == 0) return Scan::Other;
    out += ch;
    c.At = semicolon + 1;
    return Scan::Done;
}

// Text up to the next '<' (element text) or '"' (attribute value, whose raw control characters
// a reader would turn into blanks), references resolved.
Scan ReadText(Cursor& c, char stop, std::string& out) {
    out.clear();
    const char* plain = c.At;
    while (c.At != c.End) {
        // Most texts hold no markup at all: eight bytes at a time up to the first that may.
        while (c.End - c.At >= 8) {
            const size_t first = FirstMarkupByte(c.At);
            c.At += first;
            if (first < 8) break;
        }
        if (c.At == c.End) break;
        const auto ch = static_cast<unsigned char>(*c.At);
        if (ch == static_cast<unsigned char>(stop)) {
            out.append(plain, c.At);
            return Scan::Done;
        }
        if (ch == '&') {
            out.append(plain, c.At);
            if (const Scan s = ReadReference(c, out); s != Scan::Done) return s;
            plain = c.At;
            continue;
        }
        // Written texts escape '>' too; raw control characters other than tab and LF in a
        // text, and any in an attribute value, are not written either.
        const bool allowed =
            ch == '\t' || ch == '\n' ? stop == '<' : ch >= 0x20 && ch != '<' && ch != '>';
        if (!allowed) return Scan::Other;
        ++c.At;
    }
    return Short(c);
}

// An element <tag ...>...</tag> or <tag ... /> of the written layout at c.At. A Property
// (nesting 0) gives its name; an Item has none.
Scan ReadElement(Cursor& c, std::string_view tag, int nesting, std::string* name, Variant& value) {
    if (const Scan s = Expect(c, "<"); s != Scan::Done) return s;
    if (const Scan s = Expect(c, tag); s != Scan::Done) return s;
    std::optional<std::string> type;
    std::optional<std::string> encoding;
    std::optional<std::string> lowerBound;
    bool named = false;
    bool empty = false;
    for (;;) {
        const char* before = c.At;
        SkipBlanks(c);
        if (c.At == c.End) return Short(c);
        if (*c.At == '>') {
            ++c.At;
            break;
        }
        if (*c.At == '/') {
            if (const Scan s = Expect(c, "/>"); s != Scan::Done) return s;
            empty = true;
            break;
        }
        if (c.At == before) return Scan::Other;  // attributes are set apart by blanks
        const char* equals =
            static_cast<const char*>(std::memchr(c.At, '=', static_cast<size_t>(c.End - c.At)));
        if (equals == nullptr) return Short(c);
        const std::string_view attribute(c.At, static_cast<size_t>(equals - c.At));
        std::string* text = nullptr;
        if (attribute == "name" && name != nullptr && !named) {
            text = name;
            named = true;
        } else if (attribute == "type" && !type) {
            text = &type.emplace();
        } else if (attribute == "encoding" && !encoding) {
            text = &encoding.emplace();
        } else if (attribute == "lbound" && !lowerBound) {
            text = &lowerBound.emplace();
        } else {
            return Scan::Other;  // unknown or repeated
        }
        c.At = equals + 1;
        if (const Scan s = Expect(c, "\""); s != Scan::Done) return s;
        if (const Scan s = ReadText(c, '"', *text); s != Scan::Done) return s;
        ++c.At;  // the closing quote
    }
    int32_t typeCode = 0;
    if ((name != nullptr && !named) || !type || !ParseNumber(*type, typeCode)) return Scan::Other;
    ValueParts parts;
    if (encoding) parts.Encoding = *encoding;
    if (lowerBound) parts.LowerBound = *lowerBound;
    std::string closing = "</";
    closing.append(tag).append(">");
    if (typeCode != kVariantArray) {
        if (!empty) {
            if (const Scan s = ReadText(c, '<', parts.Text); s != Scan::Done) return s;
            if (const Scan s = Expect(c, closing); s != Scan::Done) return s;
        }
        return DecodeScalar(typeCode, parts, value) ? Scan::Done : Scan::Other;
    }
    int32_t bound;
    if (nesting + 1 > kMaxArrayNesting || !ReadLowerBound(parts.LowerBound, bound)) {
        return Scan::Other;
    }
    std::vector<Variant> items;
    while (!empty) {
        SkipBlanks(c);
        const Scan end = Expect(c, closing);
        if (end == Scan::Done) break;
        if (end == Scan::More) return end;
        if (const Scan s = ReadElement(c, "Item", nesting + 1, nullptr, items.emplace_back());
            s != Scan::Done) {
            return s;
        }
    }
    value = Variant::FromArray(std::move(items), bound);
    return Scan::Done;
}

}  // namespace

std::optional<PropertyBag> PropertyBag::ReadLayout(std::string_view text, std::istream* more,
                                                   size_t expected) {
    Cursor c{text.data(), text.data() + text.size(), more == nullptr};
    // Text from more: what is left of the text at hand moves to the front of buffer, and more
    // text is read behind it (the buffer grows when a property does not fit).
    std::string buffer;
    const auto refill = [&] {
        if (c.Final) return false;
        const auto kept = static_cast<size_t>(c.End - c.At);
        if (buffer.empty()) buffer.resize(size_t{1} << 16);
        if (kept != 0 && c.At != buffer.data()) std::memmove(buffer.data(), c.At, kept);
        if (kept == buffer.size()) buffer.resize(buffer.size() * 2);
        more->read(buffer.data() + kept, static_cast<std::streamsize>(buffer.size() - kept));
        const auto read = static_cast<size_t>(more->gcount());
        c = {buffer.data(), buffer.data() + kept + read, !*more};
        return !more->bad();
    };

    enum class Part { Prolog, Body, Trailer } part = Part::Prolog;
    PropertyBag bag;
    // Room made beforehand stays modest: the size of a text tells no more than a guess.
    constexpr size_t kMostReserved = size_t{1} << 16;
    bag.Reserve(std::min(expected, kMostReserved));
    std::string name;
    for (;;) {
        Cursor at = c;  // a step that needs more text starts again from here
        Scan scan = Scan::Done;
        switch (part) {
            case Part::Prolog:
                scan = Expect(at, kXmlDeclaration);
                if (scan == Scan::Done) scan = Expect(at, "<PropertyBag");
                if (scan != Scan::Done) break;
                SkipBlanks(at);
                if ((scan = Expect(at, ">")) == Scan::Done) {
                    part = Part::Body;
                } else if (scan == Scan::Other && (scan = Expect(at, "/>")) == Scan::Done) {
                    part = Part::Trailer;
                }
                break;
            case Part::Body: {
                SkipBlanks(at);
                scan = Expect(at, "</PropertyBag");
                if (scan == Scan::Done) {
                    SkipBlanks(at);
                    if ((scan = Expect(at, ">")) == Scan::Done) part = Part::Trailer;
                    break;
                }
                if (scan == Scan::More) break;
                Variant value;
                scan = ReadElement(at, "Property", 0, &name, value);
                if (scan == Scan::Done) bag.Store(name, std::move(value));
                break;
            }
            case Part::Trailer:
                SkipBlanks(at);
                if (at.At != at.End) return std::nullopt;
                if (at.Final) return bag;
                scan = Scan::More;
                break;
        }
        if (scan == Scan::Done) {
            c = at;
            continue;
        }
        if (scan == Scan::Other || !refill()) return std::nullopt;
    }
}

}  // namespace platform
