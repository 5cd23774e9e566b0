#pragma once
// PropertyBag: the named values a component persists between sessions, and their XML file.
//
// File layout (UTF-8):
//   <PropertyBag>
//     <Property name="Caption" type="8">text</Property>
//     <Property name="Data" type="8209" lbound="0">0AFF</Property>        (Byte array, hex)
//     <Property name="List" type="8204" lbound="1"><Item type="2">5</Item></Property>
//   </PropertyBag>
// type is the VarType of the value. Numbers are written in their shortest form that reads
// back bit-exact; Boolean as -1/0; Date as its OLE day number; Decimal as its double; Empty
// and Null as no text. A String holding control characters other than tab and LF (CR
// included, which XML readers turn into LF), or bytes that are not UTF-8, is written as hex
// with encoding="hex".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace platform {

class PropertyBag {
  public:
    // Stores value under name (names compare without regard to ASCII case; the first spelling
    // is kept). When defaultValue is not Empty and VariantsEqual(value, defaultValue), the
    // entry is removed instead: defaults are not stored. Objects cannot be stored: an object
    // reference, also inside an array, raises error 13; arrays nested deeper than 64 levels
    // raise error 5. The bag is unchanged when an error is raised.
    void WriteProperty(std::string_view name, const Variant& value,
                       const Variant& defaultValue = Variant());
    // The stored value, or defaultValue when there is none.
    Variant ReadProperty(std::string_view name, const Variant& defaultValue = Variant()) const;
    // The stored value itself, or null when there is none; valid until the bag changes.
    const Variant* Peek(std::string_view name) const;

    bool Contains(std::string_view name) const;
    bool Remove(std::string_view name);
    size_t Count() const { return entries_.size(); }
    std::vector<std::string> Names() const;  // in insertion order
    // Makes room for count entries in all, so that adding up to that many allocates nothing
    // more for the bag's own bookkeeping.
    void Reserve(size_t count);

    std::string ToXml() const;
    // nullopt for text that is not a well-formed bag: unknown type, unreadable number or hex,
    // missing name, unexpected element. error (when given) then says what is wrong and where:
    // "line 3, property \"Flow\": unreadable value of type 4".
    static std::optional<PropertyBag> FromXml(std::string_view xml, std::string* error = nullptr);

    bool SaveToFile(const std::filesystem::path& path) const;
    // The largest file LoadFromFile reads: 16 MiB, twenty times an instance with every
    // element.
    static constexpr uintmax_t kMaxFileSize = uintmax_t{16} << 20;
    // nullopt for a file that cannot be read or is not a well-formed bag. Only a regular file
    // of at most kMaxFileSize bytes is read (a device or FIFO would be read without end);
    // error then says "is not a regular file" or "is larger than 16777216 bytes".
    static std::optional<PropertyBag> LoadFromFile(const std::filesystem::path& path,
                                                   std::string* error = nullptr);

  private:
    static constexpr size_t npos = static_cast<size_t>(-1);
    // Position of the entry named `name` in entries_, or npos.
    size_t Find(std::string_view name) const;
    // The same, with the name's hash already known.
    size_t Find(std::string_view name, uint32_t hash) const;
    // Find for a reader: readers ask for the entries mostly in the order they were written (a
    // DTM reads its elements in the order it wrote them), so the entry after the last one
    // found is tried first, without hashing the name.
    size_t FindNext(std::string_view name) const;
    void Append(std::string_view name, Variant value, uint32_t hash);
    // Stores a value read from a file: a later entry of a name replaces the earlier one.
    void Store(std::string_view name, Variant value);
    void Erase(size_t pos);
    // Rebuilds the index with `slots` places (a power of two).
    void Rehash(size_t slots);
    // Enters the entry at pos, whose name hashes to hash, into a free place of the index.
    void Place(size_t pos, uint32_t hash);
    // Where a text is not a well-formed bag: the byte offset and what is wrong there.
    struct ParseFailure;
    // Parses xml in place (the buffer is changed).
    static std::optional<PropertyBag> Parse(char* xml, size_t size, ParseFailure& failure);
    // Reads a text in the layout ToXml writes without a document tree: text is what is at hand,
    // more (when not null) gives the rest. nullopt for any other form and for a damaged text
    // (Parse then tells what is wrong); expected is about the count of entries.
    static std::optional<PropertyBag> ReadLayout(std::string_view text, std::istream* more,
                                                 size_t expected);

    std::vector<std::pair<std::string, Variant>> entries_;
    // Open-addressing index over entries_ by the names' ASCII lower-case hash: each place holds
    // an entry's position + 1 (0 when free) and its hash, so that most mismatches are told
    // without reading the name and the index grows without hashing names again. It holds no
    // names of its own: a lookup allocates nothing, and a copy of the bag copies it as it is.
    struct Slot {
        uint32_t Position = 0;
        uint32_t Hash = 0;
    };
    std::vector<Slot> slots_;
    mutable size_t next_ = 0;  // the entry FindNext tries first
};

}  // namespace platform
