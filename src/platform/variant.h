#pragma once
// Variant: the untyped value of the original run time. Holds Empty, Null, Byte, Integer
// (16-bit), Long (32-bit), Single, Double, Date (OLE date: days since 1899-12-30), String,
// Boolean (True reads as -1), Decimal (double-backed), an object reference, or a
// one-dimensional array of Variants or of Bytes with its own lower bound.
// Values are copied on assignment, arrays included, as the original run time copies them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// Base of every object a Variant can reference (the stand-in for an automation object).
class Object {
  public:
    virtual ~Object() = default;
    // The class name TypeName reports for a reference to this object.
    virtual std::string ClassName() const { return "Object"; }
};
using ObjectPtr = std::shared_ptr<Object>;

// Subtype codes as the original VarType function returns them.
enum VbVarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbDecimal = 14,
    vbByte = 17,
    vbArray = 0x2000,
};

class Variant;
struct VariantArray {
    int32_t LowerBound = 0;
    std::vector<Variant> Items;
};
struct ByteArray {
    int32_t LowerBound = 0;
    std::vector<uint8_t> Items;
};

class Variant {
  public:
    Variant() = default;  // Empty
    Variant(bool v);
    Variant(uint8_t v);
    Variant(int16_t v);
    Variant(int32_t v);
    Variant(float v);
    Variant(double v);
    Variant(const char* v);
    Variant(std::string v);
    Variant(std::string_view v);
    Variant(ObjectPtr v);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Variant(std::shared_ptr<T> v) : Variant(std::static_pointer_cast<Object>(std::move(v))) {}

    static Variant Null();
    static Variant Nothing();  // an object reference that is not set
    static Variant FromDate(double oleDate);
    static Variant FromDecimal(double value);
    static Variant FromArray(std::vector<Variant> items, int32_t lowerBound = 0);
    static Variant FromBytes(std::vector<uint8_t> bytes, int32_t lowerBound = 0);

    // VarType: the subtype code; arrays give vbArray | vbVariant or vbArray | vbByte.
    int VarType() const;

    bool IsEmpty() const;
    bool IsNull() const;
    bool IsObject() const;  // an object reference, Nothing included
    bool IsArray() const;   // array of Variants or of Bytes
    bool IsByteArray() const;
    bool IsString() const;
    // A numeric subtype: Byte, Integer, Long, Single, Double, Decimal, Date or Boolean.
    bool IsNumericType() const;
    bool IsFloat() const;  // Single or Double

    // Raw access to the held value; each raises error 13 when the subtype differs.
    // NumericValue: any numeric subtype as a double, which holds each of them exactly (True
    // is -1, a Date its OLE date).
    double NumericValue() const;
    const std::string& StringRef() const;
    const ObjectPtr& ObjectRef() const;  // Nothing is a null pointer
    template <class T>
    std::shared_ptr<T> As() const {
        return std::dynamic_pointer_cast<T>(ObjectRef());
    }
    const VariantArray& ArrayRef() const;
    VariantArray& ArrayRef();
    const ByteArray& BytesRef() const;
    ByteArray& BytesRef();

    // Array bounds and elements (error 13 when not an array, error 9 out of range).
    int32_t LBound() const;
    int32_t UBound() const;  // LBound - 1 for an empty array
    Variant Element(int32_t index) const;
    // Stores value at index; a Byte array takes CByte(value).
    void SetElement(int32_t index, const Variant& value);

  private:
    struct DateTag {
        double value;
    };
    struct DecimalTag {
        double value;
    };
    struct NullTag {};
    // A String's text cannot be changed through a Variant, so copies share it: a copy
    // allocates nothing, and a Variant takes 24 bytes instead of 40.
    using Text = std::shared_ptr<const std::string>;
    using Storage = std::variant<std::monostate, NullTag, uint8_t, int16_t, int32_t, float, double,
                                 DateTag, Text, bool, DecimalTag, ObjectPtr,
                                 std::shared_ptr<VariantArray>, std::shared_ptr<ByteArray>>;
    static Text MakeText(std::string text);
    Storage v_;

  public:
    // Arrays are held behind a pointer but copied on copy, so a copy never shares elements.
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept = default;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept = default;
    ~Variant() = default;
};

// --- Conversions with the original run time's rules -------------------------------------
// Numbers round half to even (CInt(2.5) = 2); text is read as a number; True is -1 (CByte
// gives 255 for it, as the original does); Empty is 0, "" or False; Null raises error 94;
// objects, arrays, "" and unreadable text raise error 13 (only CBool reads "True"/"False",
// ignoring case); a result outside the target type raises error 6, NaN included. CSng and
// CDbl pass infinities and NaN through. CStr shows NaN and infinities as "1.#QNAN"/"-1.#IND"
// and "1.#INF"/"-1.#INF", a Date as FormatGeneralDate does.
// Hex ("&H1F") and octal ("&O17") text: CByte, CInt and CLng take the bits and wrap them
// into the target width (CInt("&HFFFF") = -1, CLng("&HFFFF") = 65535); every other reader
// takes them as a typed literal: hex of at most 4 digits and octal of at most 6 digits up to
// &O177777 are 16-bit signed, longer ones 32-bit signed (CDbl("&HFFFF") = -1,
// CDbl("&H0FFFF") = 65535). More than 32 bits raise error 6.
// Number text is read in the fixed invariant locale: "." is the decimal point and ","
// is not accepted at all ("1,000" does not read as a number); no currency signs.
uint8_t CByte(const Variant& v);
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
float CSng(const Variant& v);
double CDbl(const Variant& v);
std::string CStr(const Variant& v);
bool CBool(const Variant& v);
// A Date Variant: from a Date, a number (an OLE date; outside 0100..9999 raises 6), Empty
// (0), or text in one of the forms ParseDateText reads (else error 13).
Variant CDate(const Variant& v);
Variant CDec(const Variant& v);  // a Decimal Variant

bool IsNumeric(const Variant& v);  // a number, or text that reads as one; Empty counts
bool IsEmpty(const Variant& v);
bool IsNull(const Variant& v);
bool IsArray(const Variant& v);
bool IsObject(const Variant& v);
int VarType(const Variant& v);
std::string TypeName(const Variant& v);  // "Empty", "Null", "Integer", "String", ...
// Val: the leading number of a text, "." as decimal separator, blanks, tabs and line feeds
// skipped anywhere, reading stops at the first character that cannot continue a number; 0
// when there is none. "E" or "D" starts an exponent; "&H"/"&O" text is a typed literal.
// A number beyond the Double range or radix text beyond 32 bits raises error 6.
double Val(std::string_view text);
// The number a text reads as under the conversion rules above (blanks around it, sign,
// decimal point, exponent, "&H"/"&O"); false when it does not read as one. A number beyond
// the Double range reads as an infinity (CDbl raises error 6 for it).
bool TryParseNumber(std::string_view text, double& value);
// CStr of a Double (15 significant digits) or a Single (7): no trailing zeros, exponent form
// ("1E+15", "1.5E-07") from 10^precision up and below 0.0001.
std::string FormatGeneralNumber(double value, int precision = 15);

// --- Comparisons ---------------------------------------------------------------------------
// Every numeric subtype (Boolean, Date and Decimal included) compares as its NumericValue.

// VB's "=": numbers numerically across subtypes; a text against a number compares
// numerically when the text reads as a number and is unequal otherwise (no error); Empty
// equals 0, False and ""; texts compare binary (with case); objects are equal when they are
// the same object; Null and arrays are never equal to anything.
bool VbEquals(const Variant& a, const Variant& b);
// Strict equality: same kind of value (number, text, Empty, Null, object, array) and equal;
// a number never equals a text, Empty equals only Empty, Null only Null; arrays need equal
// bounds and strictly equal elements (a Byte array may equal a Variant array).
bool StrictEquals(const Variant& a, const Variant& b);
// Ordering under VB's comparison rules: -1, 0 or 1. Numbers numerically (NaN after every
// other number, equal to NaN); texts binary by unsigned byte; a text against a number
// numerically when it reads as one, else the text is the greater; Empty is 0 against a
// number and "" against a text. Null raises error 94; objects and arrays raise error 13.
int VbCompare(const Variant& a, const Variant& b);

// The first rule that applies decides: (1) either an array: both arrays with the same
// bounds and each pair of elements VbEquals; (2) either Null: both Null; (3) either Empty:
// both Empty; (4) either a non-finite Single/Double: both are; (5) StrictEquals.
bool VariantsEqual(const Variant& a, const Variant& b);
// True for a Single or Double that is not finite; False for any other value.
bool IsInvalidFloat(const Variant& v);

}  // namespace platform
