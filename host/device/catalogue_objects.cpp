/*
 * Runs the parameter catalogue and turns its records into an object store and a set of system
 * command codes. Build first notes the base unit of each parameter that depends on a unit element,
 * then walks the records. A record's header bytes decide whether it yields a command code or the
 * key under which its members are added. Each member's initial value is scaled first and then
 * converted to the base unit, for which the first pass must be complete.
 */
#include "catalogue_objects.h"

#include <map>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace device {
namespace {

constexpr int kGdcCommand = 128;
constexpr int kSystemCommand = 129;

// Units whose values the device converts among themselves: factor to the group's first unit.
struct UnitFactor {
    // Only units of the same group convert into each other: 1 is time, 2 current, 3 length.
    int Group;
    double Factor;
};

// A unit not listed gives nullopt, which makes InBaseUnit leave the value as it is.
std::optional<UnitFactor> FactorOf(int unit) {
    switch (unit) {
        case 51:  // s
            return UnitFactor{1, 1.0};
        case 249:  // ms
            return UnitFactor{1, 0.001};
        case 50:  // min
            return UnitFactor{1, 60.0};
        case 52:  // h
            return UnitFactor{1, 3600.0};
        case 180:  // A
            return UnitFactor{2, 1.0};
        case 39:  // mA
            return UnitFactor{2, 0.001};
        case 45:  // m
            return UnitFactor{3, 1.0};
        case 49:  // mm
            return UnitFactor{3, 0.001};
        default:
            return std::nullopt;
    }
}

// Goes through the group's first unit: 500 in ms (249) with base s (51) gives 500 * 0.001 / 1.0 =
// 0.5. Unknown units, units of different groups and values that are not numeric return the value
// unchanged.
platform::Variant InBaseUnit(const platform::Variant& value, int unit, int baseUnit) {
    const auto from = FactorOf(unit);
    const auto to = FactorOf(baseUnit);
    if (!from || !to || from->Group != to->Group || !value.IsNumericType()) return value;
    return platform::Variant(value.NumericValue() * from->Factor / to->Factor);
}

// Accepts a byte array or an array of single values; anything else gives an empty list, which
// Build skips as too short.
std::vector<uint8_t> HeaderBytes(const datamodel::clsDataElement& header) {
    const platform::Variant& v = header.InitialValue;
    if (v.IsByteArray()) return v.BytesRef().Items;
    std::vector<uint8_t> bytes;
    if (v.IsArray()) {
        for (const auto& item : v.ArrayRef().Items) bytes.push_back(platform::CByte(item));
    }
    return bytes;
}

CatalogueObjects Build() {
    auto context = framework::DTMContext::Create();
    catalogue::BuildParameterCatalog1(*context);
    catalogue::BuildParameterCatalog2(*context);
    const framework::Parameters& parameters = *context->Parameters();

    // The base unit a value is kept in: that of the first unit element that lists it.
    std::map<std::string, int> baseUnitOf;
    for (const auto& item : parameters) {
        auto unit = datamodel::AsDataElement(item);
        if (!unit || !unit->IsUnit()) continue;
        for (const auto& name : unit->UnitDependedParameters()) {
            // emplace keeps the entry already there, so a parameter listed by several unit
            // elements stays with the first.
            baseUnitOf.emplace(name, unit->nBaseUnit);
        }
    }

    CatalogueObjects result;
    for (const auto& item : parameters) {
        auto record = datamodel::AsDataElement(item);
        // A record is an element whose name ends in a slash, and its header is the element with
        // that name plus "header".
        if (!record || !record->Name.ends_with("/")) continue;
        auto header = datamodel::AsDataElement(parameters.Find(record->Name + "header"));
        if (!header) continue;
        const std::vector<uint8_t> bytes = HeaderBytes(*header);
        if (bytes.size() < 5) continue;
        if (header->HARTParamReadCommand == kSystemCommand ||
            header->HARTParamWriteCommand == kSystemCommand) {
            // For a system command only the code in byte 3 is kept; such a record adds no object
            // to the store.
            result.SystemCommands.insert(bytes[3]);
            continue;
        }
        // The object number has its high byte first: 0x18, 0x02 gives 6146. Byte 2 is the
        // sub-number.
        const ObjectKey key{static_cast<uint16_t>(bytes[0] << 8 | bytes[1]), bytes[2]};
        for (const auto& memberItem : parameters.GetParameterCollection(record->Name)) {
            auto member = datamodel::AsDataElement(memberItem);
            if (!member || member == header) continue;
            const bool readable = member->HARTParamReadCommand == kGdcCommand;
            const bool writable = member->HARTParamWriteCommand == kGdcCommand;
            if (!readable && !writable) continue;

            MemberLayout layout;
            // A member both read and written takes its read position; the write position counts
            // only for members that are written but not read.
            layout.Position =
                readable ? member->ReadResponsePosition : member->WriteRequestPosition;
            layout.Format.Type =
                member->ValueTypeInDevice != 0 ? member->ValueTypeInDevice : member->ValueType;
            layout.Format.Length = member->ValueTypeLength;
            layout.Format.Packed = member->bPackedCoding;
            layout.Readable = readable;
            layout.Writable = writable;

            platform::Variant initial = member->InitialValue;
            // The store holds the value before scaling: an initial value of 50 with factor 10 is
            // kept as 5. A factor of 0 is passed over, which avoids a division by zero.
            if (member->ScalingFactor != 0 && member->ScalingFactor != 1.0f &&
                initial.IsNumericType()) {
                initial = platform::Variant(initial.NumericValue() / member->ScalingFactor);
            }
            auto base = baseUnitOf.find(member->Name);
            const bool floating =
                layout.Format.Type == kTypeFloat || layout.Format.Type == kTypeDouble;
            // Integer members keep their number even when a unit element lists them.
            if (floating && base != baseUnitOf.end() && member->nInitUnit != 0) {
                initial = InBaseUnit(initial, member->nInitUnit, base->second);
            }
            result.Objects.AddMember(key, layout, initial);
        }
    }
    return result;
}

}  // namespace

CatalogueObjects ObjectsFromCatalogue() {
    static const CatalogueObjects prototype = Build();
    return prototype;
}

}  // namespace device
