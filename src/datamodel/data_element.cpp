// clsDataElement: texts, status flags, the framework's decisions and memory accounting.

#include "datamodel/data_element.h"

#include <algorithm>
#include <vector>

#include "datamodel/change_element_unit.h"
#include "datamodel/hart_request.h"
#include "dtm/reading_pages_hook.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
#include "framework/user_access.h"
#include "platform/vb_error.h"

namespace datamodel {

namespace {

constexpr uint32_t kProtected = static_cast<uint32_t>(sfProtectedMask);
constexpr uint32_t kVisible = static_cast<uint32_t>(sfVisibleMask);

int32_t CurrentUserLevel(const framework::DTMContext& context) {
    const auto& access = context.UserAccess();
    if (!access) platform::RaiseError(platform::vbErrObjectNotSet, "No user access");
    return access->UserLevel();
}

size_t StringHeapBytes(const std::string& text) {
    // Short texts live inside the std::string object itself.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

size_t VariantHeapBytes(const platform::Variant& value) {
    if (value.IsString()) return StringHeapBytes(value.StringRef());
    if (value.IsByteArray()) return sizeof(platform::ByteArray) + value.BytesRef().Items.size();
    if (value.IsArray()) {
        size_t bytes = sizeof(platform::VariantArray);
        for (const platform::Variant& item : value.ArrayRef().Items) {
            bytes += sizeof(platform::Variant) + VariantHeapBytes(item);
        }
        return bytes;
    }
    return 0;
}

size_t NamesHeapBytes(const std::optional<std::vector<const std::string*>>& names) {
    return names ? names->capacity() * sizeof(const std::string*) : 0;
}

}  // namespace

// --- Texts ------------------------------------------------------------------------------------

clsDataElement::Extra& clsDataElement::EnsureExtra() {
    if (!m_Extra) m_Extra = std::make_unique<Extra>();
    return *m_Extra;
}

std::string clsDataElement::KeyList() const {
    return m_Extra ? m_Extra->KeyList : "";
}

void clsDataElement::SetKeyList(std::string_view list) {
    if (list.empty() && !m_Extra) return;
    EnsureExtra().KeyList = list;
}

std::string clsDataElement::CmdErrList() const {
    return m_CmdErrList.Str();
}

void clsDataElement::SetCmdErrList(std::string_view list) {
    m_CmdErrList.Assign(list);
}

std::string clsDataElement::CmdErr() const {
    return m_Extra ? m_Extra->CmdErr : "";
}

void clsDataElement::SetCmdErr(std::string_view text) {
    if (text.empty() && !m_Extra) return;
    EnsureExtra().CmdErr = text;
}

std::string clsDataElement::ValueLists() const {
    return m_Extra ? m_Extra->ValueLists : "";
}

// --- Status flags ----------------------------------------------------------------------------

namespace {
constexpr auto kInputField = static_cast<uint32_t>(sfInputErrorMask);
}  // namespace

StatusFlagValue clsDataElement::StatusFlags() const {
    StatusFlagValue input = DerivedInputError();
    if (input == 0) input = static_cast<StatusFlagValue>(m_RowInput) << 12;
    return StoredFlags() | input;
}

StatusFlagValue clsDataElement::StoredFlags() const {
    return static_cast<StatusFlagValue>(m_Flags & kVisible & ~kInputField);
}

void clsDataElement::HoldRowInput(StatusFlagValue inputError) {
    const auto field = static_cast<uint8_t>((inputError & sfInputErrorMask) >> 12);
    if (field == m_RowInput) return;
    m_RowInput = field;
    framework::CountStore();  // the data set's tally reads it
}

bool clsDataElement::HoldsDerivedInputError() const {
    return m_Container != nullptr && m_DerivedStamp != 0 &&
           m_DerivedStamp == m_Container->DerivedStamp();
}

std::optional<StatusFlagValue> clsDataElement::CachedInputError() const {
    if (!HoldsDerivedInputError()) return std::nullopt;
    return static_cast<StatusFlagValue>(m_Flags & kInputField);
}

StatusFlagValue clsDataElement::DerivedInputError() const {
    if (m_Container == nullptr) return 0;
    if (HoldsDerivedInputError()) return static_cast<StatusFlagValue>(m_Flags & kInputField);
    const std::shared_ptr<framework::DTMContext> context = m_Container->Context();
    if (!context) return 0;
    // A read of the mark while it is derived finds the one derived before; a store meanwhile
    // moves the stamp on, and the next read derives again.
    const uint16_t stamp = m_Container->DerivedStamp();
    m_DerivedStamp = stamp;
    StatusFlagValue field = 0;
    try {
        field = InputErrorNow(*context);
    } catch (const std::exception&) {
        // A value the rule cannot judge (its unit does not convert into its ranges') keeps
        // the mark last derived.
        field = static_cast<StatusFlagValue>(m_Flags & kInputField);
    }
    m_Flags = (m_Flags & ~kInputField) | (static_cast<uint32_t>(field) & kInputField);
    m_DerivedStamp = stamp;
    return field;
}

StatusFlagValue clsDataElement::InputErrorNow(const framework::DTMContext& context) const {
    // An element with no value yet (a method's before its first read) holds nothing to judge,
    // but a factor, which defines a unit, holds none usable; a user unit's factor its unit does
    // not use (hidden) blocks no data set.
    if (bAboveZero ? !Validity() : TransientValue.IsEmpty()) return 0;
    // A factor whose unit is chosen while it holds, in place of the converter's number it
    // declined, one nobody gave: a value is to be given before a write sends one.
    if (bAboveZero && HoldsDeclinedFactor(context)) return sfInputOutOfRange;
    const StatusFlagValue own = InputErrorOf(context, TransientValue);
    if (own != 0 || !m_Extra || !m_Extra->NoValid || !m_Extra->NoValid->CopiedFrom ||
        !m_Container) {
        return own;
    }
    // A copy of a value the project holds no valid value for shows its source's mark.
    const DataElementRef source = AsDataElement(m_Container->Find(*m_Extra->NoValid->CopiedFrom));
    return source && source.get() != this ? source->InputErrorOf(context, source->TransientValue)
                                          : 0;
}

bool clsDataElement::IPrivateDataElement_InvalidatesDataSet() const {
    if ((m_Flags & static_cast<uint32_t>(sfNeeded)) != 0) return true;
    return HARTParamWriteCommand >= 0 && (StatusFlags() & sfInputErrorMask) != 0;
}

void clsDataElement::SetStatusFlags(StatusFlagValue value) {
    StoreFlags((static_cast<uint32_t>(value) & ~kProtected) | (m_Flags & kProtected));
}

void clsDataElement::SetStatusFlag(StatusFlagValue StatusFlag) {
    StoreFlags(m_Flags | (static_cast<uint32_t>(StatusFlag) & kVisible));
}

void clsDataElement::ClearStatusFlag(StatusFlagValue StatusFlag) {
    StoreFlags(m_Flags & ~(static_cast<uint32_t>(StatusFlag) & kVisible));
}

void clsDataElement::StoreFlags(uint32_t bits) {
    // The input-error field is no stored bit: what m_Flags holds there is the derived field's
    // cache, which no write gives or takes.
    bits = (bits & ~kInputField) | (m_Flags & kInputField);
    if (bits == m_Flags) return;
    // A flag bit the project file keeps is a store a run notes, as a value is: the needed bit
    // travels with the value, the protected bits are a mark of their own.
    const uint32_t stored = bits ^ m_Flags;
    if ((stored & static_cast<uint32_t>(sfNeeded)) != 0) framework::TellStoreNotes(*this);
    if ((stored & static_cast<uint32_t>(sfProtectedMask)) != 0) {
        framework::TellStoreNotes(*this, framework::StoredPart::Mark);
    }
    m_Flags = bits;
    // The use and the other flags are read by the derived marks (the configuration).
    framework::CountStore();
}

void clsDataElement::IPrivateDataElement_SetContainer(framework::Parameters* container) {
    m_Container = container;
    m_DerivedStamp = 0;
}

void clsDataElement::SetProtectedBit(StatusFlagValue bit, bool value) {
    if (value) {
        StoreFlags(m_Flags | static_cast<uint32_t>(bit));
    } else {
        StoreFlags(m_Flags & ~static_cast<uint32_t>(bit));
    }
}

void clsDataElement::SetParamOptSelectable(bool value) {
    m_bOptSelectable = value;
    if (value) SetParamOptional(true);
}

void clsDataElement::SetParamDynamic(bool value) {
    if (value) {
        SetStatusFlag(sfDynamic);
    } else {
        ClearStatusFlag(sfDynamic);
    }
}

StatusFlagValue clsDataElement::GetCommErrorOfStatusFlag() const {
    const StatusFlagValue field = StoredFlags() & sfCommErrorMask;
    if (field == 0xF0000) return 0x20000;
    if (field >= 0x10000 && field <= 0x90000) return field;
    return 0;
}

// --- Roles -------------------------------------------------------------------------------------

bool clsDataElement::IsRecordHeader() const {
    return Name.ends_with("/header");
}

bool clsDataElement::KeepsValue() const {
    return (ElementMode & emMarksDataSetChanged) != 0 && !Temporary && !ParamDynamic() &&
           !IsRecordHeader();
}

bool clsDataElement::KeepsReadValue() const {
    return KeepsValue() && HARTParamReadCommand >= 0;
}

// --- The framework's decisions -------------------------------------------------------------

bool clsDataElement::IPrivateDataElement_InitNew(bool /*DTMInit*/, framework::DTMContext& context) {
    TransientValue = platform::Variant();
    StoreValue(&context, InitialValue);
    DeviceValue = platform::Variant();
    PersistentValue = platform::Variant();
    nUnit = nInitUnit;
    ResetValueState();
    m_UnsentChange = false;
    // A new data set knows nothing the converter gave.
    if (HoldsDeviceValueList()) SetDeviceValueList(context, {});
    return true;
}

bool clsDataElement::IPrivateDataElement_IsUploadParam(framework::DTMContext& /*context*/) {
    return !Temporary && (ElementMode & emUpload) != 0 && InUse();
}

bool clsDataElement::IPrivateDataElement_IsDownloadParam(framework::DTMContext& context) {
    return !Temporary && (ElementMode & emDownload) != 0 &&
           CurrentUserLevel(context) >= RequiredUserLevel && Validity() && InUse() &&
           !HoldsNoDeviceText(context) && !UnusedWithoutValidValue(context) &&
           !HoldsUndecodedDeviceValue(context);
}

bool clsDataElement::AnyOtherMemberOfRecord(
    const framework::DTMContext& context,
    const std::function<bool(const clsDataElement&)>& test) const {
    if (!Name.ends_with("/") || !context.Parameters()) return false;
    for (const framework::DataElementPtr& item :
         context.Parameters()->GetParameterCollection(Name)) {
        const auto* member = dynamic_cast<const clsDataElement*>(item.get());
        if (member != nullptr && member != this && test(*member)) return true;
    }
    return false;
}

// A record whose read-only text holds none (the data set never read it from a device, or its
// stored text was refused) would overwrite the device's own text with an empty one: it is not
// written. A text the device gave goes back as it came, the coding filling its field again.
bool clsDataElement::HoldsNoDeviceText(framework::DTMContext& context) const {
    if (HARTParamWriteCommand < 0) return false;
    return AnyOtherMemberOfRecord(context, [](const clsDataElement& member) {
        if (member.ValueType != dvtString || (member.StoredFlags() & sfReadOnly) == 0 ||
            member.WriteRequestPosition < 0) {
            return false;
        }
        const platform::Variant& value = member.TransientValue;
        return value.IsEmpty() || (value.IsString() && value.StringRef().empty());
    });
}

namespace {

// A record's copy of a central unit (a coupled copy of a unit element) takes the unit's value
// and validity: it is valid whatever the configuration uses.
bool CopiesACentralUnit(const framework::Parameters& parameters, const clsDataElement& member) {
    for (const framework::DataElementPtr& item : parameters.Snapshot()) {
        const auto* unit = dynamic_cast<const clsDataElement*>(item.get());
        if (unit == nullptr || !unit->IsUnit() || !unit->IsCoupled()) continue;
        for (const std::string& copy : unit->CoupledParameters()) {
            if (copy == member.Name) return true;
        }
    }
    return false;
}

}  // namespace

// A record the configuration does not use carries no change of the user (no row of it is
// shown), only values its twin or a rule left there. Written with the rest, it keeps what it
// shows on the converter; where one of its members carries no valid value (its own, or a unit
// or user-unit factor its number is encoded through) it is left out, as the gathering leaves
// out a record with an input error, and refuses nothing.
bool clsDataElement::UnusedWithoutValidValue(const framework::DTMContext& context) const {
    if (!Name.ends_with("/")) {
        if (!context.Parameters()) return false;
        const std::shared_ptr<clsDataElement> record = GetParentParameter(*context.Parameters());
        return record && record.get() != this && record->UnusedWithoutValidValue(context);
    }
    if (HARTParamWriteCommand < 0) return false;
    std::vector<const clsDataElement*> written;
    std::vector<const clsDataElement*> used;
    AnyOtherMemberOfRecord(context, [&](const clsDataElement& member) {
        if (member.IsRecordHeader() || member.WriteRequestPosition < 0) return false;
        written.push_back(&member);
        if (member.Validity()) used.push_back(&member);
        return false;
    });
    // A factor that declined the converter's unusable one: the converter keeps its own.
    if (std::any_of(written.begin(), written.end(), [&context](const clsDataElement* member) {
            return !member->Validity() && member->HoldsDeclinedFactor(context);
        })) {
        return true;
    }
    const bool heldWithoutValue = std::any_of(
        written.begin(), written.end(),
        [&context](const clsDataElement* member) { return CarriesNoValidValue(context, *member); });
    if (!heldWithoutValue) return false;
    if (std::all_of(used.begin(), used.end(), [&context](const clsDataElement* member) {
            return CopiesACentralUnit(*context.Parameters(), *member);
        })) {
        return true;
    }
    // A code kept and marked because the configuration does not offer it, in a record no page
    // of the tree shows: a frame offers no row to choose another, so no write takes the record
    // either (the download names it, the converter keeps its own).
    const auto keptCode = [&context](const clsDataElement* member) {
        return (member->StatusFlags() & sfInputErrorMask) != 0 &&
               member->NotOffered(context, member->TransientValue);
    };
    auto& mutableContext = const_cast<framework::DTMContext&>(context);
    return std::any_of(written.begin(), written.end(), keptCode) &&
           dtm::ReadingPages(mutableContext, Name).empty();
}

bool clsDataElement::IPrivateDataElement_IsDeviceCommand(framework::DTMContext& context) {
    return (ElementMode & emDeviceCommand) != 0 && CurrentUserLevel(context) >= RequiredUserLevel;
}

// --- Memory --------------------------------------------------------------------------------

size_t clsDataElement::ApproxHeapBytes() const {
    // The name is pooled: shared by every instance, not counted.
    size_t bytes = VariantHeapBytes(TransientValue) + VariantHeapBytes(PersistentValue) +
                   VariantHeapBytes(DeviceValue);
    if (!InitialValue.IsShared()) {
        bytes += InitialValue.HeapBytes() + VariantHeapBytes(InitialValue.Get());
    }
    bytes += m_Label.HeapBytes() + m_Description.HeapBytes() + m_Help.HeapBytes() +
             m_ValueList.HeapBytes();
    if (m_Ranges && m_Ranges != DefaultTextRanges()) {
        bytes += m_Ranges->capacity() * sizeof(RangeTable::value_type);
        for (const auto& [low, high] : *m_Ranges) {
            bytes += VariantHeapBytes(low) + VariantHeapBytes(high);
        }
    }
    if (m_Extra) {
        bytes +=
            sizeof(Extra) + StringHeapBytes(m_Extra->KeyList) + StringHeapBytes(m_Extra->CmdErr) +
            StringHeapBytes(m_Extra->ValueLists) + NamesHeapBytes(m_Extra->UnitDependents) +
            NamesHeapBytes(m_Extra->CoupledElements) + NamesHeapBytes(m_Extra->OptionalDependents);
    }
    return bytes;
}

}  // namespace datamodel
