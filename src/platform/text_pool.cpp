#include "platform/text_pool.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace platform {

namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct TextPool {
    std::mutex Lock;
    // Node-based: the address of a text stays valid.
    std::unordered_set<std::string, TextHash, std::equal_to<>> Texts;
};

TextPool& Pool() {
    static TextPool* pool = new TextPool;  // never destroyed: texts may be used by statics
    return *pool;
}

}  // namespace

const std::string& PooledText(std::string_view text) {
    TextPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.Lock);
    const auto found = pool.Texts.find(text);
    if (found != pool.Texts.end()) return *found;
    return *pool.Texts.emplace(text).first;
}

}  // namespace platform
