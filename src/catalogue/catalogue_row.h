#pragma once
// One row of the device parameter catalogue: a constant that says what one creation step does.
// The catalogue is held as tables of rows; a small walker (ApplyCatalogueRows) turns each row
// into the creation and setter calls, in table order, so that the container receives the
// elements in the one fixed order the device and every page rely on.
//
// Rows are written with chainable constexpr setters, e.g.
//   Local("GRAF_SELECTION_1", 2, Int(1)).Mode(0x90).Ctl(3).Level(1)
//   Record("p14021_32_hart_op_mode/", 14021, 33)
//   Member("p14021_32_hart_op_mode/p14021_32_hart_op_mode", 2, Int(1)).At(5).Ctl(3)
// A member's path is the full element path (record path followed by the member name).

#include <cstdint>
#include <span>

namespace catalogue {

// How a constant value is held once it becomes a Variant.
enum class ValueKind : uint8_t { Empty, Integer, Byte, Long, Single, Double, String, Boolean };

struct ConstValue {
    ValueKind kind = ValueKind::Empty;
    double number = 0;
    const char* text = nullptr;
};

constexpr ConstValue Int(double v) {
    return {ValueKind::Integer, v, nullptr};
}  // 16-bit
constexpr ConstValue Byte(double v) {
    return {ValueKind::Byte, v, nullptr};
}
constexpr ConstValue Long(double v) {
    return {ValueKind::Long, v, nullptr};
}
constexpr ConstValue Sng(double v) {
    return {ValueKind::Single, v, nullptr};
}
constexpr ConstValue Dbl(double v) {
    return {ValueKind::Double, v, nullptr};
}
constexpr ConstValue Str(const char* v) {
    return {ValueKind::String, 0, v};
}
constexpr ConstValue Bool(bool v) {
    return {ValueKind::Boolean, v ? -1.0 : 0.0, nullptr};
}
constexpr ConstValue NoValue() {
    return {};
}

enum class RowOp : uint8_t {
    Record,         // CreateGdcRecord(path, readOnly, object, sub, 0)
    WriteRecord,    // CreateGdcWriteRecord(path, object, sub, 0); record element mode += &H10
    Cmd129Record,   // CreateGdcCmd129Record(path, False, 0, 0, command, 0)
    Element,        // CreateDataElement(path, initial, type, len) and the row's settings
    DependentLink,  // AddUnitDependedParameter(path) on the last unit element
    CoupledLink,    // AddCoupledParameter(path) on the last unit element
    CommandRecord,  // CreateGdcWriteRecord(path, object, sub, 0); record element mode stays 4
};

// Data addressing of an element row.
enum class Access : uint8_t { None, ReadWrite, ReadOnly, WriteOnly };

constexpr int kUnset = -1;

struct CatalogueRow {
    RowOp op = RowOp::Element;
    const char* path = nullptr;
    const char* owner = nullptr;  // links: the unit element; nullptr = the element just created

    // Records.
    bool readOnly = false;
    int32_t object = 0;
    int32_t sub = 0;
    int32_t command = 0;  // command-129 system command code

    // Elements.
    int32_t type = 0;
    int32_t length = kUnset;  // kUnset: the type's default
    ConstValue initial;
    Access access = Access::None;
    int32_t position = 0;
    int32_t controlType = kUnset;
    int32_t level = kUnset;
    int32_t unit = kUnset;  // nInitUnit
    // nUnit, where the builder sets it beside nInitUnit.
    int32_t currentUnit = kUnset;
    bool hasRange = false;
    ConstValue rangeMin;
    ConstValue rangeMax;
    const char* format = nullptr;
    int64_t elementMode = kUnset;  // written as is
    int32_t elementModeDelta = 0;  // added to the current mode after the above
    int64_t statusFlags = kUnset;
    int32_t packed = kUnset;    // bPackedCoding: 0 False, 1 True
    int32_t baseUnit = kUnset;  // makes a unit element: IsUnit True, nBaseUnit
    int32_t bitEncoding = kUnset;
    bool aboveZero = false;  // bAboveZero
    int32_t valueTypeInDevice = kUnset;
    double scalingFactor = 0;  // 0: not set
    int32_t accessMask = kUnset;
    int32_t readCommand = kUnset;  // explicit HARTParamReadCommand / ReadResponsePosition
    int32_t readPosition = kUnset;
    int32_t writeCommand = kUnset;  // explicit HARTParamWriteCommand / WriteRequestPosition
    int32_t writePosition = kUnset;
    int32_t writeResponsePosition = kUnset;

  private:
    // Defined before its callers: clang evaluates the constant tables only when the template
    // is already defined where it is used.
    template <class F>
    constexpr CatalogueRow With(F f) const {
        CatalogueRow r = *this;
        f(r);
        return r;
    }

  public:
    // Chainable settings.
    constexpr CatalogueRow At(int32_t pos) const {
        return With([&](auto& r) { r.access = Access::ReadWrite, r.position = pos; });
    }
    constexpr CatalogueRow R5() const {
        return With([](auto& r) { r.access = Access::ReadOnly, r.position = 5; });
    }
    constexpr CatalogueRow W5() const {
        return With([](auto& r) { r.access = Access::WriteOnly, r.position = 5; });
    }
    constexpr CatalogueRow Len(int32_t v) const {
        return With([&](auto& r) { r.length = v; });
    }
    constexpr CatalogueRow Ctl(int32_t v) const {
        return With([&](auto& r) { r.controlType = v; });
    }
    constexpr CatalogueRow Level(int32_t v) const {
        return With([&](auto& r) { r.level = v; });
    }
    constexpr CatalogueRow Unit(int32_t v) const {
        return With([&](auto& r) { r.unit = v; });
    }
    constexpr CatalogueRow Range(ConstValue lo, ConstValue hi) const {
        return With([&](auto& r) { r.hasRange = true, r.rangeMin = lo, r.rangeMax = hi; });
    }
    constexpr CatalogueRow Format(const char* v) const {
        return With([&](auto& r) { r.format = v; });
    }
    constexpr CatalogueRow Mode(int64_t v) const {
        return With([&](auto& r) { r.elementMode = v; });
    }
    constexpr CatalogueRow ModeDelta(int32_t v) const {
        return With([&](auto& r) { r.elementModeDelta = v; });
    }
    constexpr CatalogueRow Flags(int64_t v) const {
        return With([&](auto& r) { r.statusFlags = v; });
    }
    constexpr CatalogueRow Packed(bool v) const {
        return With([&](auto& r) { r.packed = v ? 1 : 0; });
    }
    constexpr CatalogueRow UnitElement(int32_t base) const {
        return With([&](auto& r) { r.baseUnit = base; });
    }
    constexpr CatalogueRow BitEncoding(bool v) const {
        return With([&](auto& r) { r.bitEncoding = v ? 1 : 0; });
    }
    constexpr CatalogueRow AboveZero() const {
        return With([](auto& r) { r.aboveZero = true; });
    }
    constexpr CatalogueRow DeviceType(int32_t v) const {
        return With([&](auto& r) { r.valueTypeInDevice = v; });
    }
    constexpr CatalogueRow Scaling(double v) const {
        return With([&](auto& r) { r.scalingFactor = v; });
    }
    constexpr CatalogueRow Mask(int32_t v) const {
        return With([&](auto& r) { r.accessMask = v; });
    }
    constexpr CatalogueRow ReadCmd(int32_t cmd, int32_t pos) const {
        return With([&](auto& r) { r.readCommand = cmd, r.readPosition = pos; });
    }
    // A read-response position without a read command.
    constexpr CatalogueRow ReadPos(int32_t pos) const {
        return With([&](auto& r) { r.readPosition = pos; });
    }
    constexpr CatalogueRow CurUnit(int32_t v) const {
        return With([&](auto& r) { r.currentUnit = v; });
    }
    constexpr CatalogueRow WriteCmd(int32_t cmd, int32_t reqPos, int32_t respPos = kUnset) const {
        return With([&](auto& r) {
            r.writeCommand = cmd, r.writePosition = reqPos, r.writeResponsePosition = respPos;
        });
    }
};

// Row makers.
constexpr CatalogueRow Record(const char* path, int32_t object, int32_t sub,
                              bool readOnly = false) {
    CatalogueRow r;
    r.op = RowOp::Record, r.path = path, r.object = object, r.sub = sub, r.readOnly = readOnly;
    return r;
}
constexpr CatalogueRow ReadOnlyRecord(const char* path, int32_t object, int32_t sub) {
    return Record(path, object, sub, true);
}
constexpr CatalogueRow WriteRecord(const char* path, int32_t object, int32_t sub) {
    CatalogueRow r;
    r.op = RowOp::WriteRecord, r.path = path, r.object = object, r.sub = sub;
    return r;
}
// A write-only command record whose record element keeps element mode 4.
constexpr CatalogueRow CommandRecord(const char* path, int32_t object, int32_t sub) {
    CatalogueRow r;
    r.op = RowOp::CommandRecord, r.path = path, r.object = object, r.sub = sub;
    return r;
}
constexpr CatalogueRow SystemCommand(const char* path, int32_t command) {
    CatalogueRow r;
    r.op = RowOp::Cmd129Record, r.path = path, r.command = command;
    return r;
}
// A record member or a DTM-local element (both are plain elements; only the path differs).
constexpr CatalogueRow Member(const char* path, int32_t type, ConstValue initial) {
    CatalogueRow r;
    r.op = RowOp::Element, r.path = path, r.type = type, r.initial = initial;
    return r;
}
constexpr CatalogueRow Local(const char* name, int32_t type, ConstValue initial) {
    return Member(name, type, initial);
}
constexpr CatalogueRow DependsOnUnit(const char* path) {
    CatalogueRow r;
    r.op = RowOp::DependentLink, r.path = path;
    return r;
}
constexpr CatalogueRow CoupledTo(const char* path) {
    CatalogueRow r;
    r.op = RowOp::CoupledLink, r.path = path;
    return r;
}
// Links added to a unit element created earlier, named by its path.
constexpr CatalogueRow DependsOnUnitOf(const char* unitPath, const char* path) {
    CatalogueRow r = DependsOnUnit(path);
    r.owner = unitPath;
    return r;
}
constexpr CatalogueRow CoupledToUnitOf(const char* unitPath, const char* path) {
    CatalogueRow r = CoupledTo(path);
    r.owner = unitPath;
    return r;
}

}  // namespace catalogue
