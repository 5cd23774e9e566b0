/*
 * Turns tables of constant rows into live data elements inside a Parameters container. Rows are
 * taken strictly in table order, and each leads to a record creation, an element creation with its
 * settings, or a link on a unit element. Order carries meaning beyond the creation sequence: a
 * link row without an owner attaches to the element created just before it. Constants are
 * converted to typed Variants on the way, so the kind chosen in the table decides the type the
 * element receives.
 */
#include "catalogue/catalogue_walker.h"

#include <memory>
#include <string>

#include "datamodel/data_element.h"
#include "datamodel/device_records.h"
#include "datamodel/element_creation.h"
#include "platform/vb_error.h"

namespace catalogue {

using datamodel::clsDataElement;

// The number is held as a double, and the integer casts drop any fraction, so Int(2.7) would give
// 2. A value must fit its kind, because converting an out-of-range double to an integer type is
// undefined.
platform::Variant ToVariant(const ConstValue& value) {
    switch (value.kind) {
        case ValueKind::Empty:
            return {};
        case ValueKind::Integer:
            return platform::Variant(static_cast<int16_t>(value.number));
        case ValueKind::Byte:
            return platform::Variant(static_cast<uint8_t>(value.number));
        case ValueKind::Long:
            return platform::Variant(static_cast<int32_t>(value.number));
        case ValueKind::Single:
            return platform::Variant(static_cast<float>(value.number));
        case ValueKind::Double:
            return platform::Variant(value.number);
        case ValueKind::String:
            return platform::Variant(std::string(value.text ? value.text : ""));
        case ValueKind::Boolean:
            // Bool(true) is stored as -1.0, so the test is for nonzero, not for 1.
            return platform::Variant(value.number != 0);
    }
    return {};
}

namespace {

// Raises a type mismatch when the cast yields null, which lets callers use the result without a
// check of their own.
std::shared_ptr<clsDataElement> ElementAt(framework::Parameters& Parameters, const char* path) {
    auto element = std::dynamic_pointer_cast<clsDataElement>(Parameters.Item(path));
    if (!element) platform::RaiseError(platform::vbErrTypeMismatch, std::string(path));
    return element;
}

// A setting left at kUnset keeps whatever creation gave the element. Since kUnset is -1, a row
// cannot ask for -1 itself.
void ApplySettings(clsDataElement& e, const CatalogueRow& row) {
    switch (row.access) {
        case Access::None:
            break;
        case Access::ReadWrite:
            datamodel::SetCmd128Access(e, row.position);
            break;
        case Access::ReadOnly:
            e.HARTParamReadCommand = 128;
            e.ReadResponsePosition = static_cast<int16_t>(row.position);
            break;
        case Access::WriteOnly:
            e.HARTParamWriteCommand = 128;
            e.WriteRequestPosition = static_cast<int16_t>(row.position);
            break;
    }
    // Explicit commands and positions come after the access shorthand so that they override it:
    // R5().ReadPos(9) keeps read command 128 but moves the position from 5 to 9.
    if (row.readCommand != kUnset) e.HARTParamReadCommand = static_cast<int16_t>(row.readCommand);
    if (row.readPosition != kUnset) e.ReadResponsePosition = static_cast<int16_t>(row.readPosition);
    if (row.writeCommand != kUnset)
        e.HARTParamWriteCommand = static_cast<int16_t>(row.writeCommand);
    if (row.writePosition != kUnset)
        e.WriteRequestPosition = static_cast<int16_t>(row.writePosition);
    if (row.writeResponsePosition != kUnset) {
        e.WriteResponsePosition = static_cast<int16_t>(row.writeResponsePosition);
    }
    if (row.elementMode != kUnset) e.ElementMode = static_cast<int32_t>(row.elementMode);
    // Added after the absolute mode, so Mode(0x90).ModeDelta(4) gives 0x94. Without Mode, the
    // delta builds on the mode set at creation.
    e.ElementMode += row.elementModeDelta;
    if (row.controlType != kUnset) e.SetControlType(row.controlType);
    if (row.level != kUnset) e.RequiredUserLevel = row.level;
    if (row.hasRange) {
        e.SetRange(0, ToVariant(row.rangeMin), ToVariant(row.rangeMax));
        e.ShareRanges();
    }
    if (row.format) e.SetValueFormat(row.format);
    // The cast keeps only the low eight bits, so unit codes must lie in 0 to 255; 300 would become
    // 44.
    if (row.unit != kUnset) e.nInitUnit = static_cast<uint8_t>(row.unit);
    if (row.currentUnit != kUnset) e.nUnit = static_cast<uint8_t>(row.currentUnit);
    // The row holds the flags in 64 bits, so a pattern with bit 31 set, such as 0x80000000, can be
    // written as a positive constant and becomes negative here.
    if (row.statusFlags != kUnset) e.SetStatusFlags(static_cast<int32_t>(row.statusFlags));
    if (row.packed != kUnset) e.bPackedCoding = row.packed != 0;
    if (row.bitEncoding != kUnset) e.bBitEncoding = row.bitEncoding != 0;
    if (row.aboveZero) e.bAboveZero = true;
    if (row.valueTypeInDevice != kUnset) e.ValueTypeInDevice = row.valueTypeInDevice;
    if (row.scalingFactor != 0) e.ScalingFactor = static_cast<float>(row.scalingFactor);
    if (row.accessMask != kUnset) e.AccessMask = static_cast<uint8_t>(row.accessMask);
    if (row.baseUnit != kUnset) {
        e.SetIsUnit(true);
        e.nBaseUnit = static_cast<uint8_t>(row.baseUnit);
    }
}

}  // namespace

// The last element is remembered only within one call, so a link at the start of a span must name
// its owner, even if the previous span ended with the unit element.
void ApplyCatalogueRows(framework::Parameters& Parameters, std::span<const CatalogueRow> rows) {
    std::shared_ptr<clsDataElement> last;
    for (const CatalogueRow& row : rows) {
        switch (row.op) {
            case RowOp::Record:
                datamodel::CreateGdcRecord(Parameters, row.path, row.readOnly, row.object,
                                           static_cast<uint8_t>(row.sub), 0);
                // Forgetting the element here stops a link row after a record from attaching to an
                // element that precedes the record.
                last.reset();
                break;
            case RowOp::WriteRecord:
                datamodel::CreateGdcWriteRecord(Parameters, row.path, row.object,
                                                static_cast<uint8_t>(row.sub), 0);
                // The creation call leaves the record element at mode 4, so this gives 0x14;
                // CommandRecord rows skip the step.
                ElementAt(Parameters, row.path)->ElementMode += 0x10;
                last.reset();
                break;
            case RowOp::CommandRecord:
                datamodel::CreateGdcWriteRecord(Parameters, row.path, row.object,
                                                static_cast<uint8_t>(row.sub), 0);
                last.reset();
                break;
            case RowOp::Cmd129Record:
                datamodel::CreateGdcCmd129Record(Parameters, row.path, false, 0, 0,
                                                 platform::Variant(row.command), 0);
                last.reset();
                break;
            case RowOp::Element:
                // An unset length is passed through as -1 and is not filtered here, unlike the
                // optional settings.
                last = datamodel::CreateDataElement(Parameters, row.path, ToVariant(row.initial),
                                                    row.type, row.length);
                ApplySettings(*last, row);
                break;
            case RowOp::DependentLink:
            case RowOp::CoupledLink: {
                // Link rows leave the remembered element in place, so several in a row all attach
                // to the same one.
                auto unit = row.owner ? ElementAt(Parameters, row.owner) : last;
                if (!unit) {
                    platform::RaiseError(platform::vbErrObjectNotSet,
                                         std::string("no unit element for link ") + row.path);
                }
                if (row.op == RowOp::DependentLink) {
                    unit->AddUnitDependedParameter(row.path);
                } else {
                    unit->AddCoupledParameter(row.path);
                }
                break;
            }
        }
    }
}

}  // namespace catalogue
