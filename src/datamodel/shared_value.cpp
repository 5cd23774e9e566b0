/*
 * Keeps a value in one word: zero for Empty, a plain address for an owned Variant, or a tagged
 * address for a constant in a process-wide pool. Share turns the value into a byte key and finds
 * or adds its constant under the pool's mutex, while assignment makes an owned copy. Pool entries
 * are never erased, so tagged addresses need no reference count.
 */
#include "datamodel/shared_value.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace datamodel {

namespace {

// Texts and byte arrays longer than this are not pooled: the pool holds catalogue constants.
constexpr size_t kMaxPooledBytes = 256;

}  // namespace

bool ConstantKey(const platform::Variant& value, std::string& key) {
    const int type = value.VarType();
    // The subtype leads the key because payloads can coincide: an Integer 1 and a Double 1 append
    // the same eight bytes.
    key.assign(reinterpret_cast<const char*>(&type), sizeof type);
    if (value.IsByteArray()) {
        const platform::ByteArray& bytes = value.BytesRef();
        if (bytes.Items.size() > kMaxPooledBytes) return false;
        key.append(reinterpret_cast<const char*>(&bytes.LowerBound), sizeof bytes.LowerBound);
        key.append(bytes.Items.begin(), bytes.Items.end());
        return true;
    }
    if (value.IsString()) {
        if (value.StringRef().size() > kMaxPooledBytes) return false;
        key += value.StringRef();
        return true;
    }
    if (value.IsEmpty()) return true;
    if (value.IsNumericType()) {
        const double number = value.NumericValue();
        key.append(reinterpret_cast<const char*>(&number), sizeof number);
        return true;
    }
    return false;  // Null, objects, arrays of Variants
}

namespace {

struct ValuePool {
    std::mutex Lock;
    std::unordered_map<std::string, std::unique_ptr<const platform::Variant>> Values;
};

ValuePool& Pool() {
    static ValuePool* pool = new ValuePool;  // never destroyed: elements may outlive statics
    return *pool;
}

const platform::Variant& EmptyValue() {
    static const platform::Variant* empty = new platform::Variant;
    return *empty;
}

}  // namespace

void SharedValue::Release() {
    if (m_Bits != 0 && (m_Bits & kPooled) == 0) delete reinterpret_cast<platform::Variant*>(m_Bits);
    m_Bits = 0;
}

SharedValue& SharedValue::operator=(const platform::Variant& value) {
    // Copied before Release, since value may be the very Variant this object owns, obtained
    // through Get.
    auto* own = new platform::Variant(value);
    Release();
    m_Bits = reinterpret_cast<uintptr_t>(own);
    return *this;
}

SharedValue& SharedValue::operator=(platform::Variant&& value) {
    auto* own = new platform::Variant(std::move(value));
    Release();
    m_Bits = reinterpret_cast<uintptr_t>(own);
    return *this;
}

void SharedValue::Share(const platform::Variant& value) {
    std::string key;
    if (!ConstantKey(value, key)) {
        *this = value;
        return;
    }
    if (value.IsEmpty()) {
        Release();
        return;
    }
    const platform::Variant* pooled = nullptr;
    {
        ValuePool& pool = Pool();
        std::lock_guard<std::mutex> guard(pool.Lock);
        // A new key yields a null slot; if the allocation below throws, the next call with that
        // key fills it.
        auto& slot = pool.Values[key];
        if (!slot) slot = std::make_unique<const platform::Variant>(value);
        // Stays valid after unlocking: a rehash moves the unique_ptr, not the Variant.
        pooled = slot.get();
    }
    Release();
    // The tag relies on Variant addresses being even.
    m_Bits = reinterpret_cast<uintptr_t>(pooled) | kPooled;
}

// A reference to an owned value ends with the next assignment or Share.
const platform::Variant& SharedValue::Get() const {
    if (m_Bits == 0) return EmptyValue();
    return *reinterpret_cast<const platform::Variant*>(m_Bits & ~kPooled);
}

size_t SharedValue::HeapBytes() const {
    if (m_Bits == 0 || (m_Bits & kPooled) != 0) return 0;
    return sizeof(platform::Variant);
}

}  // namespace datamodel
