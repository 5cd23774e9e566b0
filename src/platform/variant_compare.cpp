// Comparisons of Variants: VB's "=" and ordering, strict equality and the system's
// VariantsEqual.
#include <cmath>

#include "platform/variant.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

// Kinds of value that compare alike; every numeric subtype (Boolean, Date and Decimal
// included) is a Number.
enum class Kind { Empty, Null, Number, Text, Object, Array };

Kind KindOf(const Variant& v) {
    if (v.IsEmpty()) return Kind::Empty;
    if (v.IsNull()) return Kind::Null;
    if (v.IsString()) return Kind::Text;
    if (v.IsObject()) return Kind::Object;
    if (v.IsArray()) return Kind::Array;
    return Kind::Number;
}

// NaN sorts after every other number and equal to itself, so orderings stay consistent.
int CompareNumbers(double x, double y) {
    const bool xNaN = std::isnan(x);
    const bool yNaN = std::isnan(y);
    if (xNaN || yNaN) return xNaN == yNaN ? 0 : xNaN ? 1 : -1;
    return x < y ? -1 : x > y ? 1 : 0;
}

int Sign(int c) {
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

size_t ElementCount(const Variant& a) {
    return a.IsByteArray() ? a.BytesRef().Items.size() : a.ArrayRef().Items.size();
}

// Element k (0-based) of an array; scratch holds it when it has to be made (Byte arrays).
const Variant& ElementAt(const Variant& a, size_t k, Variant& scratch) {
    if (!a.IsByteArray()) return a.ArrayRef().Items[k];
    scratch = Variant(a.BytesRef().Items[k]);
    return scratch;
}

// Both arrays with the same bounds and each pair of elements equal under same.
template <class Same>
bool ArraysEqual(const Variant& a, const Variant& b, Same same) {
    if (!a.IsArray() || !b.IsArray()) return false;
    if (a.LBound() != b.LBound() || ElementCount(a) != ElementCount(b)) return false;
    Variant scratchA;
    Variant scratchB;
    for (size_t k = 0, n = ElementCount(a); k < n; ++k) {
        if (!same(ElementAt(a, k, scratchA), ElementAt(b, k, scratchB))) return false;
    }
    return true;
}

}  // namespace

bool VbEquals(const Variant& a, const Variant& b) {
    const Kind ka = KindOf(a);
    const Kind kb = KindOf(b);
    if (ka == Kind::Null || kb == Kind::Null) return false;
    if (ka == Kind::Array || kb == Kind::Array) return false;
    if (ka == Kind::Object || kb == Kind::Object) {
        return ka == kb && a.ObjectRef() == b.ObjectRef();
    }
    if (ka == Kind::Empty || kb == Kind::Empty) {
        const Variant& other = ka == Kind::Empty ? b : a;
        switch (KindOf(other)) {
            case Kind::Empty:
                return true;
            case Kind::Number:
                return other.NumericValue() == 0;
            default:
                return other.StringRef().empty();
        }
    }
    if (ka == Kind::Text && kb == Kind::Text) return a.StringRef() == b.StringRef();
    if (ka == Kind::Number && kb == Kind::Number) return a.NumericValue() == b.NumericValue();
    // A number and a text: equal only when the text reads as that number.
    const Variant& text = ka == Kind::Text ? a : b;
    const Variant& number = ka == Kind::Text ? b : a;
    double value = 0;
    return TryParseNumber(text.StringRef(), value) && value == number.NumericValue();
}

bool StrictEquals(const Variant& a, const Variant& b) {
    const Kind kind = KindOf(a);
    if (kind != KindOf(b)) return false;
    switch (kind) {
        case Kind::Empty:
        case Kind::Null:
            return true;
        case Kind::Number:
            return a.NumericValue() == b.NumericValue();
        case Kind::Text:
            return a.StringRef() == b.StringRef();
        case Kind::Object:
            return a.ObjectRef() == b.ObjectRef();
        case Kind::Array:
            return ArraysEqual(a, b, StrictEquals);
    }
    return false;
}

int VbCompare(const Variant& a, const Variant& b) {
    Kind ka = KindOf(a);
    Kind kb = KindOf(b);
    if (ka == Kind::Null || kb == Kind::Null) RaiseError(vbErrInvalidUseOfNull);
    if (ka == Kind::Array || kb == Kind::Array || ka == Kind::Object || kb == Kind::Object) {
        RaiseError(vbErrTypeMismatch);
    }
    if (ka == Kind::Empty && kb == Kind::Empty) return 0;
    // Empty takes the part of 0 against a number and of "" against a text.
    if (ka == Kind::Empty) {
        return kb == Kind::Number ? CompareNumbers(0, b.NumericValue())
                                  : (b.StringRef().empty() ? 0 : -1);
    }
    if (kb == Kind::Empty) {
        return ka == Kind::Number ? CompareNumbers(a.NumericValue(), 0)
                                  : (a.StringRef().empty() ? 0 : 1);
    }
    if (ka == Kind::Number && kb == Kind::Number) {
        return CompareNumbers(a.NumericValue(), b.NumericValue());
    }
    if (ka == Kind::Text && kb == Kind::Text) return Sign(a.StringRef().compare(b.StringRef()));
    // A number and a text: numerically when the text reads as a number, else the text is
    // the greater.
    double value = 0;
    if (ka == Kind::Text) {
        if (!TryParseNumber(a.StringRef(), value)) return 1;
        return CompareNumbers(value, b.NumericValue());
    }
    if (!TryParseNumber(b.StringRef(), value)) return -1;
    return CompareNumbers(a.NumericValue(), value);
}

bool VariantsEqual(const Variant& a, const Variant& b) {
    if (a.IsArray() || b.IsArray()) return ArraysEqual(a, b, VbEquals);
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    if (IsInvalidFloat(a) || IsInvalidFloat(b)) return IsInvalidFloat(a) && IsInvalidFloat(b);
    return StrictEquals(a, b);
}

bool IsInvalidFloat(const Variant& v) {
    return v.IsFloat() && !std::isfinite(v.NumericValue());
}

}  // namespace platform
