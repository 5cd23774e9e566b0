#pragma once
// Compact storage for the text fields of a data element. A model holds about two thousand
// elements per DTM instance and a frame may hold hundreds of instances, so a text field that
// is often empty costs one pointer instead of a 32-byte std::string.
//
// CompactText: one owned heap block (length and characters), a pointer to a pooled text, or
// nothing when empty.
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
    CompactText(const CompactText& other) { CopyFrom(other); }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    CompactText(CompactText&& other) noexcept : m_Bits(other.m_Bits) { other.m_Bits = 0; }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            Release();
            m_Bits = other.m_Bits;
            other.m_Bits = 0;
        }
        return *this;
    }
    ~CompactText() { Release(); }

    // An own copy of text.
    void Assign(std::string_view text);
    // The process-wide pooled copy of text (platform::PooledText): for texts of a bounded
    // constant source that many instances hold alike, such as the dictionary's.
    void Share(std::string_view text);
    std::string_view View() const;
    std::string Str() const { return std::string(View()); }
    bool Empty() const { return m_Bits == 0; }
    // Bytes this text holds on the heap (a pooled text: none).
    size_t HeapBytes() const;

  private:
    static constexpr uintptr_t kPooled = 1;
    void Release();
    void CopyFrom(const CompactText& other);

    // 0 when empty; an owned block (uint32_t length, then the characters); or, with the low
    // bit set, the address of a pooled std::string.
    uintptr_t m_Bits = 0;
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
