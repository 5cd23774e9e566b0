/*
 * Keeps a text behind one tagged word or one pool pointer. Assign and Share replace the word, View
 * decodes it for readers and for copying, and Release frees only blocks that Assign made. Empty
 * text allocates nothing.
 */
#include "datamodel/compact_text.h"

#include <cstring>

#include "platform/text_pool.h"

namespace datamodel {

void CompactText::Release() {
    if (m_Bits != 0 && (m_Bits & kPooled) == 0) delete[] reinterpret_cast<char*>(m_Bits);
    m_Bits = 0;
}

// The pooled case overwrites m_Bits without freeing it, so the caller must have released any old
// block.
void CompactText::CopyFrom(const CompactText& other) {
    if ((other.m_Bits & kPooled) != 0) {
        m_Bits = other.m_Bits;
    } else {
        Assign(other.View());
    }
}

void CompactText::Assign(std::string_view text) {
    if (text.empty()) {
        Release();
        return;
    }
    const auto length = static_cast<uint32_t>(text.size());
    char* block = new char[sizeof(uint32_t) + length];
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text.data(), length);
    // Comes after the copy because text may view this very block; if new throws, the old text also
    // survives.
    Release();
    m_Bits = reinterpret_cast<uintptr_t>(block);
}

void CompactText::Share(std::string_view text) {
    Release();
    // The tag fits because a std::string's alignment leaves its address's low bit zero.
    if (!text.empty()) m_Bits = reinterpret_cast<uintptr_t>(&platform::PooledText(text)) | kPooled;
}

std::string_view CompactText::View() const {
    if (m_Bits == 0) return {};
    if ((m_Bits & kPooled) != 0) return *reinterpret_cast<const std::string*>(m_Bits & ~kPooled);
    const char* block = reinterpret_cast<const char*>(m_Bits);
    uint32_t length = 0;
    std::memcpy(&length, block, sizeof length);
    return {block + sizeof length, length};
}

size_t CompactText::HeapBytes() const {
    // An owned "abc" counts 4 + 3 = 7 bytes.
    return m_Bits != 0 && (m_Bits & kPooled) == 0 ? sizeof(uint32_t) + View().size() : 0;
}

void InternedText::Assign(std::string_view text) {
    if (text.empty()) {
        m_Text = nullptr;
        return;
    }
    m_Text = &platform::PooledText(text);
}

const std::string& InternedText::Str() const {
    static const std::string empty;
    return m_Text ? *m_Text : empty;
}

}  // namespace datamodel
