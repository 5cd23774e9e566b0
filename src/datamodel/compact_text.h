#pragma once
// Compact storage for the text fields of a data element. A model holds about two thousand
// elements per DTM instance and a frame may hold hundreds of instances, so a text field that
// is often empty costs one pointer instead of a 32-byte std::string.
//
// CompactText: one owned heap block (length and characters) or nothing when empty.
// InternedText: a pointer into a process-wide pool of texts that are shared by many elements
// (display formats); the pool only grows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace datamodel {

class CompactText {
  public:
    CompactText() = default;
    explicit CompactText(std::string_view text) { Assign(text); }
    CompactText(const CompactText& other) { Assign(other.View()); }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) Assign(other.View());
        return *this;
    }
    CompactText(CompactText&&) noexcept = default;
    CompactText& operator=(CompactText&&) noexcept = default;

    void Assign(std::string_view text);
    std::string_view View() const;
    std::string Str() const { return std::string(View()); }
    bool Empty() const { return !m_Block; }
    // Bytes this text holds on the heap.
    size_t HeapBytes() const;

  private:
    std::unique_ptr<char[]> m_Block;  // uint32_t length, then the characters
};

class InternedText {
  public:
    InternedText() = default;
    explicit InternedText(std::string_view text) { Assign(text); }

    void Assign(std::string_view text);
    const std::string& Str() const;
    bool Empty() const { return m_Text == nullptr; }

  private:
    const std::string* m_Text = nullptr;  // into the pool; null for ""
};

}  // namespace datamodel
