// Variant storage, type information and element access. Conversions live in
// variant_convert.cpp, comparisons in variant_compare.cpp.
#include "platform/variant.h"

#include <type_traits>

#include "platform/vb_error.h"

namespace platform {

// Naming the alternative stores exactly the argument's type, so VarType later reports uint8_t,
// int16_t and int32_t as Byte, Integer and Long without any widening.
Variant::Variant(bool v) : v_(std::in_place_type<bool>, v) {}
Variant::Variant(uint8_t v) : v_(std::in_place_type<uint8_t>, v) {}
Variant::Variant(int16_t v) : v_(std::in_place_type<int16_t>, v) {}
Variant::Variant(int32_t v) : v_(std::in_place_type<int32_t>, v) {}
Variant::Variant(float v) : v_(std::in_place_type<float>, v) {}
Variant::Variant(double v) : v_(std::in_place_type<double>, v) {}
// Empty strings made here share one allocation, which works because the text is const and no
// holder can change it.
Variant::Text Variant::MakeText(std::string text) {
    static const Text empty = std::make_shared<const std::string>();
    return text.empty() ? empty : std::make_shared<const std::string>(std::move(text));
}

Variant::Variant(const char* v) : v_(MakeText(v != nullptr ? v : "")) {}
Variant::Variant(std::string v) : v_(MakeText(std::move(v))) {}
Variant::Variant(std::string_view v) : v_(MakeText(std::string(v))) {}
Variant::Variant(ObjectPtr v) : v_(std::in_place_type<ObjectPtr>, std::move(v)) {}

Variant Variant::Null() {
    Variant r;
    r.v_.emplace<NullTag>();
    return r;
}

// Nothing is a null ObjectPtr held as an object, so IsObject is true and VarType gives vbObject.
Variant Variant::Nothing() {
    return Variant(ObjectPtr());
}

Variant Variant::FromDate(double oleDate) {
    Variant r;
    r.v_.emplace<DateTag>(DateTag{oleDate});
    return r;
}

Variant Variant::FromDecimal(double value) {
    Variant r;
    r.v_.emplace<DecimalTag>(DecimalTag{value});
    return r;
}

Variant Variant::FromArray(std::vector<Variant> items, int32_t lowerBound) {
    Variant r;
    r.v_.emplace<std::shared_ptr<VariantArray>>(
        std::make_shared<VariantArray>(VariantArray{lowerBound, std::move(items)}));
    return r;
}

Variant Variant::FromBytes(std::vector<uint8_t> bytes, int32_t lowerBound) {
    Variant r;
    r.v_.emplace<std::shared_ptr<ByteArray>>(
        std::make_shared<ByteArray>(ByteArray{lowerBound, std::move(bytes)}));
    return r;
}

// Gives arrays value semantics: copying the items runs this constructor for each nested Variant,
// so inner arrays are duplicated at every depth and the cost grows with the content. Strings and
// objects stay shared between the copies.
Variant::Variant(const Variant& other) : v_(other.v_) {
    // The storage copy shares the array; give this value its own.
    if (auto* a = std::get_if<std::shared_ptr<VariantArray>>(&v_)) {
        *a = std::make_shared<VariantArray>(**a);
    } else if (auto* b = std::get_if<std::shared_ptr<ByteArray>>(&v_)) {
        *b = std::make_shared<ByteArray>(**b);
    }
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // The copy is finished before the old content is dropped, so other may be an element of
        // this value's own array, and a failed allocation leaves this value as it was. The last
        // step needs the move assignment; the copying one would call itself without end.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Each stored alternative needs its own line here: one without a match would run off the end of
// the lambda with no value returned. Arrays combine two codes, vbArray with the element type.
int Variant::VarType() const {
    return std::visit(
        [](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return vbEmpty;
            if constexpr (std::is_same_v<T, NullTag>) return vbNull;
            if constexpr (std::is_same_v<T, uint8_t>) return vbByte;
            if constexpr (std::is_same_v<T, int16_t>) return vbInteger;
            if constexpr (std::is_same_v<T, int32_t>) return vbLong;
            if constexpr (std::is_same_v<T, float>) return vbSingle;
            if constexpr (std::is_same_v<T, double>) return vbDouble;
            if constexpr (std::is_same_v<T, DateTag>) return vbDate;
            if constexpr (std::is_same_v<T, Text>) return vbString;
            if constexpr (std::is_same_v<T, bool>) return vbBoolean;
            if constexpr (std::is_same_v<T, DecimalTag>) return vbDecimal;
            if constexpr (std::is_same_v<T, ObjectPtr>) return vbObject;
            if constexpr (std::is_same_v<T, std::shared_ptr<VariantArray>>) {
                return vbArray | vbVariant;
            }
            if constexpr (std::is_same_v<T, std::shared_ptr<ByteArray>>) return vbArray | vbByte;
        },
        v_);
}

double Variant::NumericValue() const {
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            // bool has to be tested first because it also counts as arithmetic, and the general
            // branch would turn True into 1 instead of -1.
            if constexpr (std::is_same_v<T, bool>) {
                return x ? -1.0 : 0.0;
            } else if constexpr (std::is_arithmetic_v<T>) {
                return static_cast<double>(x);
            } else if constexpr (std::is_same_v<T, DateTag> || std::is_same_v<T, DecimalTag>) {
                return x.value;
            } else {
                // Empty, Null, strings, objects and arrays end here; text is not parsed into a
                // number.
                RaiseError(vbErrTypeMismatch);
            }
        },
        v_);
}

bool Variant::IsEmpty() const {
    return std::holds_alternative<std::monostate>(v_);
}
bool Variant::IsNull() const {
    return std::holds_alternative<NullTag>(v_);
}
bool Variant::IsObject() const {
    return std::holds_alternative<ObjectPtr>(v_);
}
bool Variant::IsArray() const {
    return std::holds_alternative<std::shared_ptr<VariantArray>>(v_) || IsByteArray();
}
bool Variant::IsByteArray() const {
    return std::holds_alternative<std::shared_ptr<ByteArray>>(v_);
}
bool Variant::IsString() const {
    return std::holds_alternative<Text>(v_);
}
// The types listed are the ones NumericValue accepts, so a true result means that call will not
// raise a type mismatch. The two must change together.
bool Variant::IsNumericType() const {
    switch (VarType()) {
        case vbByte:
        case vbInteger:
        case vbLong:
        case vbSingle:
        case vbDouble:
        case vbDate:
        case vbBoolean:
        case vbDecimal:
            return true;
        default:
            return false;
    }
}
bool Variant::IsFloat() const {
    return std::holds_alternative<float>(v_) || std::holds_alternative<double>(v_);
}

// No conversion takes place: a number raises a type mismatch. The reference is to the stored text
// and must not outlive the Variants that hold it.
const std::string& Variant::StringRef() const {
    if (const auto* s = std::get_if<Text>(&v_)) return **s;
    RaiseError(vbErrTypeMismatch);
}

const ObjectPtr& Variant::ObjectRef() const {
    if (const auto* o = std::get_if<ObjectPtr>(&v_)) return *o;
    RaiseError(vbErrTypeMismatch);
}

const VariantArray& Variant::ArrayRef() const {
    if (const auto* a = std::get_if<std::shared_ptr<VariantArray>>(&v_)) return **a;
    RaiseError(vbErrTypeMismatch);
}

// Writing through this reference changes only this value, since a copied Variant has its own
// array. Assigning a new value to the Variant ends the reference.
VariantArray& Variant::ArrayRef() {
    if (auto* a = std::get_if<std::shared_ptr<VariantArray>>(&v_)) return **a;
    RaiseError(vbErrTypeMismatch);
}

const ByteArray& Variant::BytesRef() const {
    if (const auto* b = std::get_if<std::shared_ptr<ByteArray>>(&v_)) return **b;
    RaiseError(vbErrTypeMismatch);
}

ByteArray& Variant::BytesRef() {
    if (auto* b = std::get_if<std::shared_ptr<ByteArray>>(&v_)) return **b;
    RaiseError(vbErrTypeMismatch);
}

int32_t Variant::LBound() const {
    if (IsByteArray()) return BytesRef().LowerBound;
    return ArrayRef().LowerBound;
}

int32_t Variant::UBound() const {
    if (IsByteArray()) {
        const ByteArray& b = BytesRef();
        // The sum is done in 64 bits with a signed size, so an empty array gives one below its
        // lower bound: 0 + 0 - 1 = -1. Three bytes from 1 give 1 + 3 - 1 = 3.
        return static_cast<int32_t>(b.LowerBound + static_cast<int64_t>(b.Items.size()) - 1);
    }
    const VariantArray& a = ArrayRef();
    return static_cast<int32_t>(a.LowerBound + static_cast<int64_t>(a.Items.size()) - 1);
}

namespace {
// Position of index in an array of size elements starting at lowerBound; error 9 outside.
size_t Offset(int32_t index, int32_t lowerBound, size_t size) {
    // Widened first because the difference of two int32_t values can overflow. With lowerBound 1,
    // index 3 gives 2 and index 0 gives -1, which is refused.
    const int64_t off = static_cast<int64_t>(index) - lowerBound;
    if (off < 0 || static_cast<uint64_t>(off) >= size) RaiseError(vbErrSubscript);
    return static_cast<size_t>(off);
}
}  // namespace

// Gives a copy, so changing the result does not touch the array; a nested array is duplicated in
// full. A byte comes back as a Variant of type Byte.
Variant Variant::Element(int32_t index) const {
    if (IsByteArray()) {
        const ByteArray& b = BytesRef();
        return Variant(b.Items[Offset(index, b.LowerBound, b.Items.size())]);
    }
    const VariantArray& a = ArrayRef();
    return a.Items[Offset(index, a.LowerBound, a.Items.size())];
}

void Variant::SetElement(int32_t index, const Variant& value) {
    if (IsByteArray()) {
        ByteArray& b = BytesRef();
        // The index is checked before the value is converted, so a bad index raises error 9 even
        // if CByte would refuse the value.
        const size_t off = Offset(index, b.LowerBound, b.Items.size());
        b.Items[off] = CByte(value);
        return;
    }
    VariantArray& a = ArrayRef();
    const size_t off = Offset(index, a.LowerBound, a.Items.size());
    a.Items[off] = value;
}

bool IsEmpty(const Variant& v) {
    return v.IsEmpty();
}
bool IsNull(const Variant& v) {
    return v.IsNull();
}
bool IsArray(const Variant& v) {
    return v.IsArray();
}
bool IsObject(const Variant& v) {
    return v.IsObject();
}
int VarType(const Variant& v) {
    return v.VarType();
}

std::string TypeName(const Variant& v) {
    switch (v.VarType()) {
        case vbEmpty:
            return "Empty";
        case vbNull:
            return "Null";
        case vbByte:
            return "Byte";
        case vbInteger:
            return "Integer";
        case vbLong:
            return "Long";
        case vbSingle:
            return "Single";
        case vbDouble:
            return "Double";
        case vbDate:
            return "Date";
        case vbString:
            return "String";
        case vbBoolean:
            return "Boolean";
        case vbDecimal:
            return "Decimal";
        case vbObject: {
            const ObjectPtr& o = v.ObjectRef();
            return o ? o->ClassName() : "Nothing";
        }
        case vbArray | vbVariant:
            return "Variant()";
        // The one code left is vbArray | vbByte; a type added to VarType would be named Byte()
        // here until it gets a case.
        default:
            return "Byte()";
    }
}

}  // namespace platform
