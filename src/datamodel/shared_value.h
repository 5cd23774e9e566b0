#pragma once
// SharedValue: an element value that is nearly always a constant alike in every instance (the
// initial value the catalogue gives an element). It points to a process-wide pooled constant
// and holds an own copy only when a value is assigned that departs from it (copy on write).
// Reads see a const platform::Variant.

#include <cstdint>
#include <string>

#include "platform/variant.h"

namespace datamodel {

// Writes into key what tells a constant value apart exactly from every other (its subtype and
// bytes); False for values that are not pooled (Null, objects, arrays of Variants, texts and
// byte arrays longer than 256 bytes).
bool ConstantKey(const platform::Variant& value, std::string& key);

class SharedValue {
  public:
    SharedValue() = default;  // Empty
    SharedValue(const SharedValue&) = delete;
    SharedValue& operator=(const SharedValue&) = delete;
    ~SharedValue() { Release(); }

    // An own copy of value.
    SharedValue& operator=(const platform::Variant& value);
    SharedValue& operator=(platform::Variant&& value);
    // The pooled constant equal to value (an own copy when value cannot be pooled: Null,
    // objects, arrays of Variants, long texts and arrays).
    void Share(const platform::Variant& value);

    const platform::Variant& Get() const;
    operator const platform::Variant&() const { return Get(); }  // NOLINT: reads as a Variant
    bool IsShared() const { return (m_Bits & kPooled) != 0 || m_Bits == 0; }
    // Bytes held on the heap by an own copy (a pooled constant: none).
    size_t HeapBytes() const;

    // The reads of platform::Variant that callers use on an initial value.
    int VarType() const { return Get().VarType(); }
    bool IsEmpty() const { return Get().IsEmpty(); }
    bool IsArray() const { return Get().IsArray(); }
    bool IsByteArray() const { return Get().IsByteArray(); }
    bool IsString() const { return Get().IsString(); }
    double NumericValue() const { return Get().NumericValue(); }
    const std::string& StringRef() const { return Get().StringRef(); }
    const platform::ByteArray& BytesRef() const { return Get().BytesRef(); }

  private:
    static constexpr uintptr_t kPooled = 1;
    void Release();

    // 0: Empty; an own heap Variant; or, with the low bit set, the address of a pooled one.
    uintptr_t m_Bits = 0;
};

}  // namespace datamodel
