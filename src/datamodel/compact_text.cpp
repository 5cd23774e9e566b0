#include "datamodel/compact_text.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

namespace datamodel {

void CompactText::Assign(std::string_view text) {
    if (text.empty()) {
        m_Block.reset();
        return;
    }
    const auto length = static_cast<uint32_t>(text.size());
    auto block = std::make_unique<char[]>(sizeof(uint32_t) + length);
    std::memcpy(block.get(), &length, sizeof length);
    std::memcpy(block.get() + sizeof length, text.data(), length);
    m_Block = std::move(block);
}

std::string_view CompactText::View() const {
    if (!m_Block) return {};
    uint32_t length = 0;
    std::memcpy(&length, m_Block.get(), sizeof length);
    return {m_Block.get() + sizeof length, length};
}

size_t CompactText::HeapBytes() const {
    return m_Block ? sizeof(uint32_t) + View().size() : 0;
}

namespace {

struct TextPool {
    std::mutex Lock;
    std::unordered_set<std::string> Texts;  // node-based: element addresses stay valid
};

TextPool& Pool() {
    static TextPool* pool = new TextPool;  // never destroyed: elements may outlive statics
    return *pool;
}

}  // namespace

void InternedText::Assign(std::string_view text) {
    if (text.empty()) {
        m_Text = nullptr;
        return;
    }
    TextPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    m_Text = &*pool.Texts.emplace(text).first;
}

const std::string& InternedText::Str() const {
    static const std::string empty;
    return m_Text ? *m_Text : empty;
}

}  // namespace datamodel
