/*
 * Builds and removes temporary command-128 records in the context's Parameters from constant
 * tables. Set-up first runs the removal over the same table, then creates for each record its
 * record element, its header and its values, addressed by the record name joined with a member
 * name. Removal builds the same names again, so both calls have to get the same table. A value
 * that follows a unit element is registered there by name, and that coupling goes before the
 * elements do. Errors during creation reach the caller, while removal ignores them step by step.
 */
#include "ui/methods/temporary_records.h"

#include <exception>
#include <string>

#include "datamodel/data_element.h"
#include "datamodel/device_records.h"
#include "datamodel/element_creation.h"
#include "datamodel/text_services.h"
#include "framework/parameters.h"
#include "ui/methods/ignoring_errors.h"

namespace ui::methods {

namespace {

// For this value type the initial value and the limits stay doubles; for the others they are cast
// to a signed 16-bit integer.
constexpr int32_t kSingle = 8;

// The record name already ends in "/", so plain joining gives the path: "rec/" and "val" become
// "rec/val".
std::string ValueName(const TemporaryRecord& record, const TemporaryValue& value) {
    return std::string(record.Name) + value.Member;
}

// A temporary element is no part of the data set: announcing it (its unit following the unit
// element, a value entered) never marks the data set changed.
void MarkTemporary(datamodel::clsDataElement& element) {
    element.Temporary = true;
    // Clears this one mode bit and leaves the other mode bits as they were.
    element.ElementMode &= ~datamodel::emMarksDataSetChanged;
}

void MarkTemporary(framework::Parameters& p, const std::string& path) {
    if (const auto element = datamodel::AsDataElement(p.Item(path))) MarkTemporary(*element);
}

}  // namespace

void AddTemporaryRecords(framework::DTMContext& context, std::span<const TemporaryRecord> records) {
    RemoveTemporaryRecords(context, records);
    framework::Parameters& p = *context.Parameters();
    for (const TemporaryRecord& record : records) {
        const std::string name = record.Name;
        datamodel::CreateGdcRecord(p, name, record.ReadOnly, record.Number, record.Sub, 0);
        MarkTemporary(p, name);
        MarkTemporary(p, name + "header");
        const auto recordElement = datamodel::AsDataElement(p.Item(name));
        datamodel::LoadElementTextsByKey(context, *recordElement);
        const auto header = datamodel::AsDataElement(p.Item(name + "header"));
        header->StoreValue(nullptr, header->InitialValue);
        for (const TemporaryValue& value : record.Values) {
            // The cast cuts fractions, so 3.7 becomes 3 for an integer type. Table entries of such
            // types must lie within -32768 to 32767, as a double outside that range has no defined
            // conversion.
            const platform::Variant initial =
                value.ValueType == kSingle ? platform::Variant(value.Initial)
                                           : platform::Variant(static_cast<int16_t>(value.Initial));
            const auto element = datamodel::CreateDataElement(p, ValueName(record, value), initial,
                                                              value.ValueType, -1);
            // Has to come before the unit element is announced below, because from then on changes
            // of the unit can reach this element.
            MarkTemporary(*element);
            datamodel::SetCmd128Access(*element, value.Position);
            element->SetControlType(value.ControlType);
            element->RequiredUserLevel = value.UserLevel;
            if (value.Range) {
                const bool single = value.ValueType == kSingle;
                element->SetRange(
                    0,
                    single ? platform::Variant(value.Range->Min)
                           : platform::Variant(static_cast<int16_t>(value.Range->Min)),
                    single ? platform::Variant(value.Range->Max)
                           : platform::Variant(static_cast<int16_t>(value.Range->Max)));
            }
            if (value.InitialShown) element->StoreValue(nullptr, element->InitialValue);
            if (value.InitUnit != 0) element->nInitUnit = value.InitUnit;
            if (value.LoadTexts) datamodel::LoadElementTextsByKey(context, *element);
            if (value.UnitElement) {
                const auto unit = p.Item(value.UnitElement);
                // The coupling is entered before the announcement, so that the new value is
                // already in the unit element's list, with its initial unit set, when the change
                // is handled.
                datamodel::AsDataElement(unit)->AddUnitDependedParameter(element->Name);
                p.DataChanged(unit, "");
            }
        }
    }
}

void RemoveTemporaryRecords(framework::DTMContext& context,
                            std::span<const TemporaryRecord> records) {
    framework::Parameters& p = *context.Parameters();
    for (const TemporaryRecord& record : records) {
        for (const TemporaryValue& value : record.Values) {
            if (!value.UnitElement) continue;
            IgnoringErrors([&] {
                datamodel::AsDataElement(p.Item(value.UnitElement))
                    ->RemoveUnitDependedParameter(ValueName(record, value));
            });
        }
    }
    // Elements are removed in a second pass, after the couplings of all records were dealt with,
    // so that no unit element is asked to follow a value that is being removed.
    for (const TemporaryRecord& record : records) {
        const std::string name = record.Name;
        for (const TemporaryValue& value : record.Values) {
            // Each removal has its own guard: a member that is already gone does not keep the next
            // members, the header or the record from being removed.
            IgnoringErrors([&] { p.Remove(ValueName(record, value)); });
        }
        IgnoringErrors([&] { p.Remove(name + "header"); });
        IgnoringErrors([&] { p.Remove(name); });
    }
}

}  // namespace ui::methods
