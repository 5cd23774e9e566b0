#pragma once
// clsDataElement: one device parameter or DTM-level value of the data model: its values, value
// types, units, ranges, texts and lists, status flags, user level, HART addressing and the
// names of the elements that follow it. The framework sees it through IPrivateDataElement; the
// rest of the system uses its own members.
//
// Elements are held by std::shared_ptr and may outlive their container (a request or a page may
// still hold one). They refer to other elements only by name, never by pointer.
//
// Memory: plain fields are kept narrow, texts that are often empty use one pointer each, display
// formats are shared, and the rarely used lists, texts and links live in a side struct that is
// allocated on first use. ApproxHeapBytes() tells what one element holds beyond sizeof.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datamodel/compact_text.h"
#include "datamodel/element_name.h"
#include "datamodel/shared_value.h"
#include "datamodel/value_types.h"
#include "framework/hart_units.h"
#include "framework/i_private_data_element.h"
#include "framework/parameters.h"
#include "framework/store_count.h"
#include "platform/variant.h"

namespace datamodel {

// A field of an element whose every store counts (framework::CountStore): what is derived from
// it where it is read is cached against that count. It reads as the type it holds.
class StoredVariant : public platform::Variant {
  public:
    using Variant::Variant;
    StoredVariant() = default;
    // The value as the Variant it is (where a Variant's type is asked for, as in a ?:).
    const Variant& Get() const { return *this; }
    StoredVariant(const StoredVariant&) = delete;
    StoredVariant& operator=(const StoredVariant& other) {
        return *this = static_cast<const Variant&>(other);
    }
    StoredVariant& operator=(const Variant& other) {
        Variant::operator=(other);
        framework::CountStore();
        return *this;
    }
    StoredVariant& operator=(Variant&& other) noexcept {
        Variant::operator=(std::move(other));
        framework::CountStore();
        return *this;
    }
    const platform::VariantArray& ArrayRef() const { return Variant::ArrayRef(); }
    platform::VariantArray& ArrayRef() {
        framework::CountStore();
        return Variant::ArrayRef();
    }
    const platform::ByteArray& BytesRef() const { return Variant::BytesRef(); }
    platform::ByteArray& BytesRef() {
        framework::CountStore();
        return Variant::BytesRef();
    }
    void SetElement(int32_t index, const Variant& value) {
        Variant::SetElement(index, value);
        framework::CountStore();
    }
};

class StoredUnitCode {
  public:
    constexpr StoredUnitCode() = default;
    StoredUnitCode(const StoredUnitCode&) = delete;
    constexpr operator uint8_t() const { return m_Code; }
    StoredUnitCode& operator=(uint8_t code) {
        m_Code = code;
        framework::CountStore();
        return *this;
    }
    StoredUnitCode& operator=(const StoredUnitCode& other) { return *this = other.m_Code; }

  private:
    uint8_t m_Code = 0;
};

class clsDataElement final : public framework::IPrivateDataElement {
  public:
    clsDataElement() = default;
    clsDataElement(const clsDataElement&) = delete;
    clsDataElement& operator=(const clsDataElement&) = delete;
    std::string ClassName() const override { return "clsDataElement"; }

    // --- Fields ------------------------------------------------------------------------------
    ElementName Name;  // the element path and key in Parameters; records end in "/"
    DataValueType ValueType = 0;
    DataValueType ValueTypeInDevice = 0;  // 0: same as ValueType
    int32_t ValueTypeLength = 0;          // bytes; for texts the maximum number of characters
    ElementModeFlags ElementMode = 0;
    int32_t RequiredUserLevel = 0;
    int32_t SortOrder = 0;
    int32_t TempSortOrder = 0;
    int32_t NestProcessLevel = 0;
    float ScalingFactor = 0;
    int16_t HARTParamReadCommand = 0;
    int16_t HARTParamWriteCommand = 0;
    int16_t ReadResponsePosition = 0;
    int16_t WriteRequestPosition = 0;
    int16_t WriteResponsePosition = 0;
    int16_t ReadUnitResponsePosition = 0;
    int16_t WriteUnitRequestPosition = 0;
    int16_t WriteUnitResponsePosition = 0;
    int16_t ReadIndexRequestPosition = 0;
    int16_t WriteIndexRequestPosition = 0;
    uint8_t DeviceStatus = 0;  // the field-device status byte of the element's last answer
    uint8_t AccessMask = 0;
    StoredUnitCode nUnit;  // every store counts (framework::CountStore)
    uint8_t nInitUnit = 0;
    uint8_t nBaseUnit = 0;
    uint8_t nParamIndex = 0;
    // The switches are bits: with the ones below they share one byte, so that the fields end
    // where the values begin without a gap.
    bool bPackedCoding : 1 = false;
    bool bBitEncoding : 1 = false;
    // A factor: the input validation refuses (out of range) a number that is not finite and
    // above 0, or for a Single element one that is no usable Single factor
    // (IsUsableUnitFactor).
    bool bAboveZero : 1 = false;
    // A device method's working element: never stored in the project, exported or taken
    // into a full upload or download (a function record read by an upload would start the
    // function on the device).
    bool Temporary : 1 = false;

  private:
    bool m_bOptSelectable : 1 = false;
    bool m_UnsentChange : 1 = false;
    bool m_UseFollowsRules : 1 = false;
    bool m_UnitCodeByRule : 1 = false;
    // The input-error field of a row's refused input (HoldRowInput), shifted down 12 bits.
    uint8_t m_RowInput : 4 = 0;
    uint8_t m_ControlType : 4 = 0;  // pctNotSet to pctButton

  public:
    // The four values. They are untyped: an element may hold a value of another subtype than
    // its ValueType (the Boolean "CommStatus" holds numbers). A value enters TransientValue
    // through StoreValue, which gives it the element's own form (value_form.h).
    // Every store into them counts (framework::CountStore): the input-error mark derived from
    // them is cached against that count.
    StoredVariant TransientValue;
    StoredVariant PersistentValue;
    StoredVariant DeviceValue;
    // The catalogue's initial value: a constant shared by every instance until it is changed
    // (then the element holds its own copy).
    SharedValue InitialValue;

    // The one way a value enters TransientValue: in the element's own form against what the
    // element holds now (OwnForm in value_form.h), so that a value that is the element's own
    // for the device changes nothing. Without a context (nullptr) a device-specific number is
    // compared in the element's unit.
    void StoreValue(const framework::DTMContext* context, const platform::Variant& value);
    // A value given in the element's own unit (typed, or a document's value in that unit) is
    // that unit's number: weighed there, not on the wire, so a number that differs from the
    // held one in that unit is taken though both code alike in the base unit.
    void StoreGivenValue(const platform::Variant& value) { StoreValue(nullptr, value); }
    // The one way the converter's value enters DeviceValue: in the element's own form against
    // TransientValue, so a device value that is the element's value for the device is that
    // value and does not differ from it.
    void StoreDeviceValue(const framework::DTMContext* context, const platform::Variant& value);
    // The converter's own bytes of a value a read decoded (a device-specific Single, Double or
    // date), kept with the device value they gave and the unit it was held in: a write of that
    // very value sends these bytes, since no conversion gives every one back bit for bit (0 K
    // held in degC, the date 250/250/250 held as no date). A device value or unit changed
    // since, other than by a unit change of the element, makes them no longer the element's.
    void KeepConvertersBytes(std::vector<uint8_t> bytes);
    // The bytes to send for value (given in givenUnit, or the element's own), or nullptr where
    // value is not the device value the bytes gave.
    const std::vector<uint8_t>* ConvertersBytesFor(const platform::Variant& value,
                                                   std::optional<int32_t> givenUnit) const;
    void ForgetConvertersBytes();
    // A unit change converted the device value: bytes kept for the value before it stay the
    // converter's for the converted one.
    void FollowConversion(bool heldConvertersBytes);
    bool HoldsConvertersBytes() const;
    // The element's value was just copied from source, which holds it as the converter's
    // bytes: the copy's write sends those bytes while it holds that value.
    void CarryConvertersBytesOf(const clsDataElement& source);
    // The converter answered a value that could not be decoded (a date no calendar has): its
    // value is unknown, so no write may send the element's over it. What: the answer's bytes as
    // the message names them. The state ends with a value given to the element or read into
    // it (TakeGivenValue) and with a read that decodes; the project file notes it.
    void NoteUndecodedDeviceValue(std::string what);
    const std::string& UndecodedDeviceValue() const;
    // A state the project file notes of the converter's value (an answer that could not be
    // decoded, a factor declined) began, ended or names another value since the data model
    // last asked: a change of what the file holds, whatever door made it (a load or a new
    // start is none).
    bool TakeNotedStateChanged();
    // A record member, or the element outside records, holds such a value.
    bool HoldsUndecodedDeviceValue(const framework::DTMContext& context) const;

    // --- Texts ---------------------------------------------------------------------------------
    const std::string& ValueFormat() const { return m_ValueFormat.Str(); }
    void SetValueFormat(std::string_view format) { m_ValueFormat.Assign(format); }
    std::string Label() const { return m_Label.Str(); }
    void SetLabel(std::string_view text) { m_Label.Assign(text); }
    std::string Description() const { return m_Description.Str(); }
    void SetDescription(std::string_view text) { m_Description.Assign(text); }
    std::string Help() const { return m_Help.Str(); }
    void SetHelp(std::string_view text) { m_Help.Assign(text); }
    // The same for texts taken from the dictionary: they are pooled, not copied, so that
    // every instance shares them.
    void ShareLabel(std::string_view text) { m_Label.Share(text); }
    void ShareDescription(std::string_view text) { m_Description.Share(text); }
    void ShareHelp(std::string_view text) { m_Help.Share(text); }
    std::string KeyList() const;
    void SetKeyList(std::string_view list);
    std::string CmdErrList() const;
    void SetCmdErrList(std::string_view list);
    std::string CmdErr() const;
    void SetCmdErr(std::string_view text);

    // --- Changes no transfer has sent --------------------------------------------------------
    // A change of the value that no transfer has sent yet. The data model sets it for a
    // tracked change of the value (the user's edit, an import, the identification's order code
    // and hardware, and what the rules change in turn); an answer that gives the element the
    // converter's value (an upload, a read into the data set, a write's answer) clears it, and
    // so does a value a new or loaded data set gives. A read that is only shown leaves it.
    bool UnsentChange() const { return m_UnsentChange; }
    void SetUnsentChange(bool value) {
        m_UnsentChange = value;
        framework::CountStore();
    }

    // --- Status flags ----------------------------------------------------------------------
    // The stored bits and the input-error field (sfInputErrorMask), which no door stores: it is
    // derived where it is read (InputErrorOf of the held value, or a coupled copy's source's),
    // and cached until the next store in the process (framework::CountStore).
    StatusFlagValue StatusFlags() const;
    // Every flag but the derived input-error field: what a reader of the other fields asks,
    // without deriving the mark.
    StatusFlagValue StoredFlags() const;
    // The input error of an input a row holds and the element was not given (a typed value its
    // rule refuses): StatusFlags shows it while the held value earns none, so a gate refuses
    // what the row shows. Only the row that holds the input gives and ends it.
    void HoldRowInput(StatusFlagValue inputError);
    // The writes leave the protected bits 24-27 and the input-error field alone: a mark is no
    // bit a frame, a row or a run can give or take; the value earns it or not.
    void SetStatusFlags(StatusFlagValue value);
    void SetStatusFlag(StatusFlagValue StatusFlag);
    void ClearStatusFlag(StatusFlagValue StatusFlag);
    // The bits the project file keeps (sfPersistedMask), protected ones included.
    StatusFlagValue PersistedFlags() const {
        return static_cast<StatusFlagValue>(m_Flags & static_cast<uint32_t>(sfPersistedMask));
    }
    void SetPersistedFlags(StatusFlagValue value) {
        const auto mask = static_cast<uint32_t>(sfPersistedMask);
        StoreFlags((m_Flags & ~mask) | (static_cast<uint32_t>(value) & mask));
    }
    bool Validity() const { return (m_Flags & sfValidity) != 0; }
    void SetValidity(bool value) { SetProtectedBit(sfValidity, value); }
    // A use a page gives the element and keeps with the data set (the kept bit): the rules
    // derive every other use from the values, so a load takes only a kept one from the file.
    bool KeptValidity() const { return (m_Flags & sfKept) != 0; }
    void KeepValidity(bool value) {
        SetProtectedBit(sfValidity, value);
        SetProtectedBit(sfKept, true);
    }
    // What the device rules note on the element (rules/rule_follow.cpp): who read it, who
    // claims its use, its rules' last runs. One word, opaque here: the rules give it its meaning
    // and the function that lets it go, which runs when the element goes or reset() forgets it.
    class RuleNotes {
      public:
        using Release = void (*)(uintptr_t word) noexcept;
        RuleNotes() = default;
        RuleNotes(const RuleNotes&) = delete;
        RuleNotes& operator=(const RuleNotes&) = delete;
        ~RuleNotes() { reset(); }
        uintptr_t Word() const { return m_Word; }
        // Takes another word without letting the one held go (the caller has taken it over).
        void Replace(uintptr_t word) { m_Word = word; }
        void reset() noexcept {
            if (m_Word != 0) s_Release(std::exchange(m_Word, 0));
        }
        // The rules name the function before they note anything.
        static void SetRelease(Release release) { s_Release = release; }

      private:
        static inline Release s_Release = nullptr;
        uintptr_t m_Word = 0;
    };
    RuleNotes RuleTrace;
    // Whether a device rule has claimed the element's use: its use follows the values from then
    // on (with no claim left, the catalogue's or a page's kept use), and a run's give-back puts
    // back no noted use over it (the rules derive it again).
    bool UseFollowsRules() const { return m_UseFollowsRules; }
    void MarkUseFollowsRules() { m_UseFollowsRules = true; }
    // A unit-code member whose code a device rule writes from a selection (the diagnosis and
    // concentration values' records): like a record's copy of a central unit, it takes only the
    // converter's value from a read's answer.
    bool UnitCodeByRule() const { return m_UnitCodeByRule; }
    void SetUnitCodeByRule() { m_UnitCodeByRule = true; }
    // The protected bits a run's note puts back: all but a use the rules claim.
    StatusFlagValue NotedMarkBits() const {
        return UseFollowsRules() && !KeptValidity() ? sfProtectedMask & ~sfValidity
                                                    : sfProtectedMask;
    }
    // The use the project file holds for the element (AsTheFileKeepsThem).
    bool FileValidity() const {
        return (AsTheFileKeepsThem(m_Flags) & static_cast<uint32_t>(sfValidity)) != 0;
    }
    bool ParamOptional() const { return (m_Flags & sfParamOptional) != 0; }
    void SetParamOptional(bool value) { SetProtectedBit(sfParamOptional, value); }
    // True when the stored in-use bit is set or the element is not optional.
    bool InUse() const { return (m_Flags & sfInUse) != 0 || !ParamOptional(); }
    void SetInUse(bool value) { SetProtectedBit(sfInUse, value); }
    bool ParamOptSelectable() const { return ParamOptional() && m_bOptSelectable; }
    void SetParamOptSelectable(bool value);
    bool ParamDynamic() const { return (m_Flags & sfDynamic) != 0; }
    void SetParamDynamic(bool value);
    // The communication-error field, with &HF0000 reported as &H20000 and &HA0000 to &HE0000
    // as 0.
    StatusFlagValue GetCommErrorOfStatusFlag() const;

    // --- Ranges (data_element_values.cpp) -----------------------------------------------------
    // Range Index into minValue and MaxValue; False (both Empty) when the range is absent.
    bool GetRange(int32_t Index, platform::Variant& minValue, platform::Variant& MaxValue) const;
    // Stores range Index, or removes it when both sides are Empty (later ranges move down).
    void SetRange(int32_t Index, const platform::Variant& minValue,
                  const platform::Variant& MaxValue);
    // The element's ranges as set by its catalogue row: the table becomes the one shared by
    // every element with the same constant ranges (a later SetRange copies it again).
    void ShareRanges();
    void SetScalingValue(DataValueType ValueTypeInDev, float ScalFactor);

    // --- Units -------------------------------------------------------------------------------
    // "" without unit, the unit table's text, or "#" and the code when the table has none.
    std::string UnitString(const framework::DTMContext& context) const;
    // "#" and a code 0-255, or a unit text; a malformed "#" text raises error 5 and changes
    // nothing. Values are not converted (ChangeElementUnit does that).
    void SetUnitString(const framework::DTMContext& context, const std::string& text);
    // Takes the unit of the values copied from `source`, where both elements have units: a
    // coupled copy takes all three values, which hold the same quantity only in the same unit,
    // and the copy's own unit update then finds nothing left to convert. A copy of the
    // transient value alone converts its own values first (TakeUnitOfSource).
    void TakeUnitOfCopiedValue(const clsDataElement& source) {
        if (source.nInitUnit != 0 && nInitUnit != 0) nUnit = source.nUnit;
    }
    // A value given in nInitUnit, in nUnit (as a Double); other values unchanged, and so is
    // every value while either unit is 0 (no unit) or 252 (not specified).
    platform::Variant GetUnitConvertedValue(const platform::Variant& Value,
                                            const framework::HartUnits& units) const;
    platform::Variant GetUnitConvertedValue(const platform::Variant& Value,
                                            const framework::DTMContext& context) const;

    // --- Display, typing and validation -----------------------------------------------------
    std::string GetDisplayValue(const platform::Variant& Value,
                                const framework::DTMContext& context) const;
    // Value converted to CurValueType (ValueType when 0); Null when it does not convert.
    platform::Variant GetTypedValue(const platform::Variant& aValue,
                                    DataValueType CurValueType = 0) const;
    // The input-error code of a value: 0, &H2000, &H4000, &H5000 or &H6000.
    StatusFlagValue CalcParamErrorFlags(const framework::DTMContext& context,
                                        const platform::Variant& aValue) const {
        return ParamErrorFlags(context, aValue, true);
    }
    // The same, where heldByDevice says whether a text the converter is known to hold
    // (DeviceValue) may hold any character where the element gives no character range; a
    // file's value is judged without it.
    StatusFlagValue ParamErrorFlags(const framework::DTMContext& context,
                                    const platform::Variant& aValue, bool heldByDevice) const;
    // Whether the element's type can carry the value: a finite number within the type's
    // limits (as text only a plain decimal number), a date that converts, a HART date within
    // its years. Values of other kinds pass.
    bool FitsValueType(const platform::Variant& aValue) const;
    // Whether a stored unit is one of the element's quantity, and whether a stored value of a
    // unit element the device does not hold is one of its unit list's codes.
    bool StoredUnitFits(const framework::DTMContext& context) const;
    bool StoredUnitCodeFits(const framework::DTMContext& context,
                            const platform::Variant& value) const;
    // Whether the value is one of the choices of an element shown as a list (control type 3
    // with a value list); every value passes for other elements.
    bool IsListChoice(const platform::Variant& aValue) const;
    // Whether the element is shown as a list of choices (control type 3 with a value list).
    bool OffersChoices() const;
    // Whether the values that follow this unit element convert into the unit aValue within
    // a Single (DependentsConvertInto); True for other elements and the present value.
    bool UnitTakesItsDependents(const framework::DTMContext& context,
                                const platform::Variant& aValue) const;
    // The element holds the converter's own value: the value an answer stored, which nobody
    // has given another since (it equals the converter's known value, and no change of it is
    // waiting to be sent). After a reopen, before the converter's value is known, the value
    // the project file noted as the converter's stands for it.
    bool HoldsConvertersValue() const;
    // The number the project file noted as the converter's (nullptr where none is held): a unit
    // change converts it with the element's values, so it still stands for the converter's.
    platform::Variant* FileConvertersValue() {
        return m_Extra && !m_Extra->FileConvertersValue.IsEmpty() ? &m_Extra->FileConvertersValue
                                                                  : nullptr;
    }
    // Whether the save notes the value it writes as the converter's (".OutOfRangeKept", which
    // the load turns into the value standing for the converter's): a value of a kind only the
    // converter gives (OnlyTheConverterGives) held without an input error (the converter's, as
    // an upload or a write answer stores it; a number that is not finite earns no input error,
    // so it is noted where it is the converter's, HoldsConvertersValue), or, for a stand-in,
    // the note as the refused entries held it. One answer for every save, so a load of what a
    // save wrote gives the same answer again.
    bool NotesConvertersValue(const framework::DTMContext& context) const;
    // Whether aValue, a Single or Double, is a number this user unit's factor declines where the
    // converter answers it (no conversion can use it): what a file's ".DeclinedFactor" holds.
    bool IsDeclinableFactor(const framework::DTMContext& context,
                            const platform::Variant& aValue) const;
    // Whether aValue is of a kind the element takes from the converter alone, as the converter
    // holds it, and refuses from anyone else: a number outside its ranges, a Single or Double
    // that is not finite, a text with characters a user may not type that its coding carries.
    // Never for a user unit's factor (bAboveZero), refused from the converter too.
    bool OnlyTheConverterGives(const framework::DTMContext& context,
                               const platform::Variant& aValue) const;
    // The one rule on whether a value earns an input error (the code, or 0): the held value's
    // mark (StatusFlags) and a row's judgment of a typed one. The value the element holds as
    // the converter's own is taken as an upload takes it, also outside the ranges; any other
    // value is judged by CalcParamErrorFlags and, where a write request carries it, by the
    // coding the request gives it (CodingErrorOf: code page, packed text). A value that is not
    // offered (NotOffered) is out of range, the converter's too, until a choice is made.
    StatusFlagValue InputErrorOf(const framework::DTMContext& context,
                                 const platform::Variant& aValue) const;
    // The input-error field StatusFlags shows, derived now without its cache: InputErrorOf of
    // the held value, or, for a copy of a value the project holds no valid value for, its
    // source's; none for an Empty value (but a factor's) and for a user unit's factor its unit
    // does not use.
    // Raises where the value cannot be judged.
    StatusFlagValue InputErrorNow(const framework::DTMContext& context) const;
    // The input-error field the element's cache holds where it is current (no store since it
    // was derived), else nothing: what a test weighs against InputErrorNow.
    std::optional<StatusFlagValue> CachedInputError() const;
    // Whether aValue is none of the present list's choices, or, being the value the element
    // holds, one the configuration cannot hold although the list offers it
    // (ConfigurationRefuses). A value typed in place of the held one is left to the rule that
    // refuses it, which judges it in the configuration the store leaves. Empty is offered.
    bool NotOffered(const framework::DTMContext& context, const platform::Variant& aValue) const;
    // The configuration does not use the element (Validity False) and its own input validation
    // refuses aValue (CalcParamErrorFlags: range, length; or no list choice): a twin's copy or
    // the converter's answer leaves the element as it is, with no input error, and the next
    // write sends what it holds. A value the check cannot judge is not refused.
    bool RefusesWhileUnused(const framework::DTMContext& context,
                            const platform::Variant& aValue) const;
    // A user unit's factor its unit does not use (Validity False) and aValue no conversion can
    // use (0, below 0, not finite, a Single's denormal): the converter's answer is declined.
    bool DeclinesFactor(const framework::DTMContext& context,
                        const platform::Variant& aValue) const;
    // The factor declined the converter's answer, which stays its device value: while its unit
    // is not chosen its record is left out of every write, so the converter keeps its own
    // (UnusedWithoutValidValue). Once the unit is chosen, until a value is given to the factor
    // (TakeGivenValue: typed, imported or read), the number it shows is nobody's: it earns an
    // input error (InputErrorNow), so no write sends it over the converter's. Until a device
    // value is known, the factor the project file noted as declined stands for it.
    bool HoldsDeclinedFactor(const framework::DTMContext& context) const;
    // The converter's number as the factor knows it: the device value, or until one is known
    // the number the project file noted as declined.
    const platform::Variant& DeclinedFactorHeld() const;
    // The factor declined the converter's answer (StoreDeviceValue; before: the number it held
    // as declined until then), or the file noted one.
    void NoteDeclinedFactor(const platform::Variant& before = platform::Variant());

    // --- Lists ---------------------------------------------------------------------------------
    std::string ValueList() const { return m_ValueList.Str(); }
    void SetValueList(std::string_view list) {
        m_ValueList.Assign(list);
        framework::CountStore();
    }
    std::string ValueLists() const;
    // Stores the lists and selects the chosen one again (when one is chosen).
    void SetValueLists(const framework::DTMContext& context, std::string_view lists);
    void SelectValueList(int32_t Index, const framework::DTMContext& context);
    void ReplaceValueListEntries(const framework::DTMContext& context);
    // A value list the converter gave (the local display's languages): it stands in for the
    // dictionary's list, whose texts a language's load then leaves alone, and the project file
    // keeps it beside the value, so a reopened project shows the choices the session showed.
    // Empty: none.
    void SetDeviceValueList(framework::DTMContext& context, std::string_view list);
    bool HoldsDeviceValueList() const { return m_Extra && !m_Extra->DeviceValueList.empty(); }
    // Whether a project file's entry may give the element such a list: only the display
    // language index's comes from the converter.
    bool KeepsDeviceValueList() const;
    int16_t CurValueListIndex() const { return static_cast<int16_t>(m_CurValueListIndex); }
    void SetCurValueListIndex(int16_t value) {
        m_CurValueListIndex = value;
        framework::CountStore();
    }
    void SetStringToValueList(int32_t aIndex, std::string_view New_String);
    std::string GetStringFromValueList(int32_t aIndex) const;
    void SetStringToKeyList(int32_t aIndex, std::string_view New_String);
    std::string GetStringFromKeyList(int32_t aIndex) const;
    std::string GetStringFromCmdErrList(int32_t aIndex) const;
    ParamControlType ControlType() const { return m_ControlType; }
    void SetControlType(ParamControlType value) {
        m_ControlType = static_cast<uint8_t>(value) & 0xF;
    }

    // --- Links to other elements (data_element_links.cpp) ------------------------------------
    bool IsUnit() const;
    void SetIsUnit(bool value);
    void AddUnitDependedParameter(const std::string& daName);
    void RemoveUnitDependedParameter(const std::string& daName);
    bool IsInUnitDependendCollection(std::string_view daName) const;
    // Converts every unit-dependent element into this element's unit (its TransientValue) and
    // announces each, in list order; missing elements are passed over, an error ends the walk.
    void UpdateUnitDependedParameter(framework::DTMContext& context);
    bool IsCoupled() const;
    void AddCoupledParameter(const std::string& daName);
    void RemoveCoupledParameter(const std::string& daName);
    // Copies the three values and the status flags to every coupled element and announces it.
    void UpdateCoupledParameter(framework::DTMContext& context);
    void AddOptionalDependedParameter(const std::string& daName);
    void RemoveOptionalDependedParameter(const std::string& daName);
    void UpdateOptionalDependedParameter(framework::Parameters& Parameters, bool bInitiate = false);
    // The names in each list, in order (empty when the list does not exist).
    std::vector<std::string> UnitDependedParameters() const;
    std::vector<std::string> CoupledParameters() const;
    bool IsInCoupledCollection(std::string_view daName) const;
    // The record this element belongs to, or nullptr.
    std::shared_ptr<clsDataElement> GetParentParameter(
        const framework::Parameters& Parameters) const;
    // The members of da's record (da itself when it is a record); nullopt without a record.
    std::optional<std::vector<framework::DataElementPtr>> GetParentParameterCollection(
        const framework::Parameters& Parameters, const clsDataElement& da) const;

    // --- Element roles ---------------------------------------------------------------------
    // The 5-byte request header member of a device record (the record name and "header").
    bool IsRecordHeader() const;
    // A value the project keeps: its change marks the data set changed (ElementMode &H10), and
    // it is no dynamic value, temporary method element or record header, which are only shown
    // or rebuilt. Every change notice marks the set only for such a value.
    bool KeepsValue() const;
    // A value the converter reports that the project keeps: a kept value that is not
    // write-only, which holds nothing the converter reported.
    bool KeepsReadValue() const;
    // A value of the device that no transfer writes: the element or its record is uploaded and
    // neither is downloaded. Such a value is the device's to change, not the user's.
    bool IsDeviceReadOnly(const framework::Parameters& Parameters) const;
    // Neither the element nor its record is uploaded or downloaded: a DTM setting (or a state
    // of the DTM), which no transfer reads or writes.
    bool IsNeverTransferred(const framework::Parameters& Parameters) const;
    // The element's own access: read-only (sfReadOnly) or a device value no transfer writes.
    // No page, parameter document or frame edit changes such a value; the parameter document
    // marks it writeAccess 0.
    bool IsReadOnly(const framework::Parameters& Parameters) const;

    // --- IPrivateDataElement -------------------------------------------------------------
    const std::string& IPrivateDataElement_Name() const override { return Name; }
    void IPrivateDataElement_SetName(const std::string& value) override { Name = value; }
    int32_t IPrivateDataElement_ValueType() const override { return ValueType; }
    void IPrivateDataElement_SetValueType(int32_t value) override { ValueType = value; }
    int32_t IPrivateDataElement_ValueTypeLength() const override { return ValueTypeLength; }
    void IPrivateDataElement_SetValueTypeLength(int32_t value) override { ValueTypeLength = value; }
    int32_t IPrivateDataElement_StatusFlags() const override { return StatusFlags(); }
    void IPrivateDataElement_SetStatusFlags(int32_t value) override { SetStatusFlags(value); }
    int32_t IPrivateDataElement_ElementMode() const override { return ElementMode; }
    void IPrivateDataElement_SetElementMode(int32_t value) override { ElementMode = value; }
    platform::Variant IPrivateDataElement_TransientValue() const override { return TransientValue; }
    void IPrivateDataElement_SetTransientValue(const platform::Variant& value) override {
        StoreValue(nullptr, value);
    }
    platform::Variant IPrivateDataElement_PersistentValue() const override {
        return PersistentValue;
    }
    void IPrivateDataElement_SetPersistentValue(const platform::Variant& value) override {
        PersistentValue = value;
    }
    platform::Variant IPrivateDataElement_DeviceValue() const override { return DeviceValue; }
    void IPrivateDataElement_SetDeviceValue(const platform::Variant& value) override {
        DeviceValue = value;
    }

    bool IPrivateDataElement_InitNew(bool DTMInit, framework::DTMContext& context) override;
    bool IPrivateDataElement_ReadFromPropBag(const platform::PropertyBag& PropBag,
                                             framework::DTMContext& context) override;
    bool IPrivateDataElement_WriteToPropBag(platform::PropertyBag& PropBag,
                                            framework::DTMContext& context) override;
    bool IPrivateDataElement_ReadFromDtmVariable(platform::XmlNode DOMNode,
                                                 framework::DTMContext& context) override;
    bool IPrivateDataElement_WriteToDtmVariable(platform::XmlNode DOMNode,
                                                framework::DTMContext& context) override;
    // How a parameter document leaves the element out where it would write it otherwise:
    // because the project holds no valid value for it (CarriesNoValidValue, the write gate's
    // rule), judged as a download judges it (UnusedWithoutValidValue): LeftOut where its
    // record is one the download leaves out and names, Refused where the write gate would
    // refuse it; None where the document carries it or never does (a secret, a DTM setting).
    enum class DocumentGap { None, LeftOut, Refused };
    DocumentGap GapInDocuments(const framework::DTMContext& context) const;
    // A value no parameter document sets, whatever it offers (a record header, the DTM's state
    // and setting elements): the import passes it over, so it refuses nothing.
    bool IsNeverImported() const;
    framework::DtmVariableImport IPrivateDataElement_ImportDtmVariable(
        platform::XmlNode DOMNode, framework::DTMContext& context) override;
    bool IPrivateDataElement_WriteToDocVariable(platform::XmlNode DOMNode,
                                                framework::DTMContext& context) override;
    bool IPrivateDataElement_IsUploadParam(framework::DTMContext& context) override;
    bool IPrivateDataElement_IsDownloadParam(framework::DTMContext& context) override;
    // A record with a read-only text member that holds no text.
    bool HoldsNoDeviceText(framework::DTMContext& context) const;
    // A record none of whose written members the configuration uses (each one's Validity is
    // False: the variant or twin the settings do not choose; a copy of a central unit, always
    // valid, is no use), one of which holds no valid value: no write takes it, no document
    // names it and no `set` is offered for it. So is a record with a code kept and marked
    // because the configuration does not offer it (NotOffered) that no page of the tree shows
    // (dtm::ReadingPages): a frame offers no row to choose another value, and the download
    // leaves it out and names it. Asked of a member, its record answers.
    bool UnusedWithoutValidValue(const framework::DTMContext& context) const;
    // --- The project's hold on the value (data_element_validity.cpp) -----------------------
    // The project holds no valid value here: the load refused the stored value (the initial
    // value stands in for it), the value is marked with an input error or needed (&H8), or it
    // was copied from an element in that state. No write request carries or converts through
    // such a value (BuildTransactionRequest refuses it and names ValueToSet). The refusal, the
    // needed mark and a copy's state end only when the element takes a value the user typed or
    // imported, or one a read stored into the data set (TakeGivenValue); an input error ends
    // with a value that does not earn it.
    bool HoldsNoValidValue() const;
    // The element whose value is to be set to end the state: this one, or the one the value
    // was copied from.
    std::string ValueToSet() const;
    // The initial value stands in for a stored value the load refused: its row shows
    // "needed", a save keeps the refused entries as the project held them, and a unit change
    // puts the initial value again in the new unit.
    bool StandsInForRefusedValue() const;
    // The load refused the stored value and unit: the initial value, converted into the
    // element's unit, takes their place. value, unit and note are the entries as the project
    // file held them (note: ".OutOfRangeKept", Empty where the file held none); a save writes
    // them back unchanged.
    void RefuseStoredValue(platform::Variant value, platform::Variant unit,
                           const framework::HartUnits* units,
                           platform::Variant note = platform::Variant());
    // The element took a value the user imported, or one a read stored into the data set: the
    // state ends. Until its first change notice ends (EndTypedValue, by the change dispatch),
    // TakesFirstGivenValue tells that the value ended a load's refusal or a copy's state, so
    // nothing derived from the stand-in (the numbers held in a user unit defined by a refused
    // factor) is carried over to it, however the value was given. BeginTypedValue is
    // TakeGivenValue for a value the user typed.
    void TakeGivenValue();
    // The element took a value a method or page gives of its own to write it (a test current):
    // the state ends (the value's mark is its own, StatusFlags).
    void TakeOwnValue(const framework::DTMContext& context);
    void BeginTypedValue();
    void EndTypedValue();
    bool TakesFirstGivenValue() const;
    // A value given since the data model last weighed a notice of the element ended the state
    // (TakeGivenValue, BeginTypedValue): a change of the data set even where the value equals
    // the stand-in, since the project file held no valid value here. Taking it clears it.
    bool TakeEndedNoValidValue();
    // A store from outside a method run ended its note of a value the run had changed (the
    // language its Next wrote): the notice of that store weighs it against the converter, as
    // the value seen last is the one before the run. Taking it clears it.
    void NoteEndedRunsValue() { EnsureExtra().EndedRunsValue = true; }
    bool TakeEndedRunsValue() { return m_Extra && std::exchange(m_Extra->EndedRunsValue, false); }
    // The element's value was just copied from source: it carries source's state (a copy of
    // a value the project does not hold names source as the value to set), or ends a state
    // an earlier copy gave it.
    void CarryValueStateOf(const clsDataElement& source);
    // The element, a coupled copy of source, took source's values (UpdateCoupledParameter, its
    // flags copied next): it ends its own refusal and needed mark and carries source's state.
    // Only what the project file keeps ends so (TakeEndedNoValidValue): its refused entries,
    // or a needed mark source does not hold. A copy's state is no entry of the file, so a copy
    // of a value the project holds no valid value for (a code the converter put in source
    // that its list lacks), copied again, ends nothing, whatever a failed exchange gives back.
    void TakeCoupledValueState(const clsDataElement& source);
    // Puts the initial value, converted into the element's unit of the moment, in place of
    // the refused stored value (after a unit change, ChangeElementUnit), so the value shown is
    // the default in the unit shown and a unit change gives nobody's value no standing.
    void StandInForRefusedValue(const framework::HartUnits* units);
    // The project holds no valid value here (HoldsNoValidValue, input errors aside).
    struct NoValidValue {
        // The value, unit and note (".OutOfRangeKept") entries of a stored value the load
        // refused, as the project held them (Empty where it held none, and for a copy's state).
        platform::Variant Value;
        platform::Variant Unit;
        bool Refused = false;
        // The element a copy's value came from (nullptr for a refusal): a pooled path.
        const std::string* CopiedFrom = nullptr;
        platform::Variant Note;
    };
    // That state beyond the flags, as a run notes it and gives it back (RunNotes).
    std::optional<NoValidValue> NoValidState() const {
        return m_Extra ? m_Extra->NoValid : std::nullopt;
    }
    void SetNoValidState(const std::optional<NoValidValue>& state);
    bool IPrivateDataElement_IsDeviceCommand(framework::DTMContext& context) override;

    int32_t IPrivateDataElement_NestProcessLevel() const override { return NestProcessLevel; }
    void IPrivateDataElement_SetNestProcessLevel(int32_t value) override {
        NestProcessLevel = value;
    }
    void IPrivateDataElement_SetContainer(framework::Parameters* container) override;
    void IPrivateDataElement_ForgetDerived() override { m_DerivedStamp = 0; }
    // A needed mark, or an input error on a value a write request carries.
    bool IPrivateDataElement_InvalidatesDataSet() const override;
    framework::InstanceNotes* IPrivateDataElement_InstanceNotes() const override {
        return m_Container ? &m_Container->Notes() : nullptr;
    }

    // A value no project sets (the service password, the access level, a record's request
    // header): a stored one is passed over.
    bool IgnoresStoredValue() const;

    // --- Memory ----------------------------------------------------------------------------
    // Bytes this element holds on the heap beyond sizeof(clsDataElement): texts, lists,
    // ranges, links and the heap parts of its values (shared formats and ranges not counted).
    size_t ApproxHeapBytes() const;

  private:
    // A range table; text elements share one constant table until a range is changed.
    using RangeTable = std::vector<std::pair<platform::Variant, platform::Variant>>;
    // A constant range table, shared by the elements that hold the same ranges (ShareRanges)
    // and counted by hand, so that an element holds one pointer for it.
    class SharedRanges {
      public:
        SharedRanges() = default;
        explicit SharedRanges(RangeTable table) : m_Block(new Block{std::move(table), {1}}) {}
        SharedRanges(const SharedRanges& other) noexcept : m_Block(other.m_Block) {
            if (m_Block) m_Block->Uses.fetch_add(1, std::memory_order_relaxed);
        }
        SharedRanges(SharedRanges&& other) noexcept
            : m_Block(std::exchange(other.m_Block, nullptr)) {}
        SharedRanges& operator=(SharedRanges other) noexcept {
            std::swap(m_Block, other.m_Block);
            return *this;
        }
        ~SharedRanges() { reset(); }
        void reset() noexcept {
            Block* block = std::exchange(m_Block, nullptr);
            if (block && block->Uses.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
        }
        explicit operator bool() const { return m_Block != nullptr; }
        const RangeTable& operator*() const { return m_Block->Table; }
        const RangeTable* operator->() const { return &m_Block->Table; }
        bool operator==(const SharedRanges& other) const { return m_Block == other.m_Block; }

      private:
        struct Block {
            RangeTable Table;
            std::atomic<uint32_t> Uses;
        };
        Block* m_Block = nullptr;
    };
    // The range 32 to 95 (" " to "_") that element creation gives every text element.
    static const SharedRanges& DefaultTextRanges();

    // A list of element names: the pooled copies of the paths (platform::PooledText).
    using NameList = std::optional<std::vector<const std::string*>>;

    // Rarely used members, allocated on first use.
    struct Extra {
        std::string KeyList;
        std::string CmdErr;
        std::string ValueLists;
        NameList UnitDependents;  // exists while IsUnit
        NameList CoupledElements;
        NameList OptionalDependents;
        std::optional<NoValidValue> NoValid;
        // Set while the change of a first given value is handled (TakeGivenValue).
        bool FirstGivenValue = false;
        // A given value ended the state; the data model has not weighed it yet.
        bool EndedUnweighed = false;
        // A store from outside ended a run's note of a value it changed (NoteEndedRunsValue).
        bool EndedRunsValue = false;
        // The converter's value as the project file noted it (a number the save found outside
        // its ranges without an input error): it stands for the converter's value until one is
        // known.
        platform::Variant FileConvertersValue;
        // The converter's factor a user unit's factor declined, as the project file noted it
        // (".DeclinedFactor"): it stands for the device value until one is known.
        platform::Variant FileDeclinedFactor;
        // The factor declined the converter's number and no value was given to it since.
        bool DeclinedUngiven = false;
        // The value list the converter gave (SetDeviceValueList).
        std::string DeviceValueList;
        // KeepConvertersBytes: the bytes, the device value they gave and its unit.
        std::vector<uint8_t> ConvertersBytes;
        platform::Variant BytesDeviceValue;
        uint8_t BytesUnit = 0;
        // The bytes came with a copied value (CarryValueStateOf): they stand for that value
        // while the element holds it, whatever its own device value.
        bool BytesOfCopy = false;
        // NoteUndecodedDeviceValue; TakeNotedStateChanged.
        std::string UndecodedDeviceValue;
        bool NotedStateChanged = false;
    };
    // Whether a member of this record other than the element itself passes test; False for an
    // element that is no record.
    bool AnyOtherMemberOfRecord(const framework::DTMContext& context,
                                const std::function<bool(const clsDataElement&)>& test) const;
    // Drops the state at a new start (InitNew, a load) without a value given.
    void ResetValueState();

    Extra& EnsureExtra();
    void SetProtectedBit(StatusFlagValue bit, bool value);
    // Every write of the flag word: tells the container's tally when the element starts or
    // stops holding a flag that can make the data set invalid (an input error or "needed").
    void StoreFlags(uint32_t bits);
    // held: the value, unit and note entries as the project file holds them, kept should the
    // value be refused.
    void CheckStoredValue(framework::DTMContext& context, const platform::Variant& persistentBefore,
                          const NoValidValue& held);
    // Refuses the stored value: the initial value stands in, the entries held are kept for the
    // save, and the persistent value stays what it was before the load.
    void RefuseHeldEntries(const framework::DTMContext& context,
                           const platform::Variant& persistentBefore, const NoValidValue& held);
    bool IsImportLocked(const framework::DTMContext& context) const;
    bool IsReadOnlyIn(const framework::DTMContext& context) const;
    bool IsOwnValueIn(const framework::DTMContext& context, const platform::Variant& value,
                      uint8_t unit, const framework::HartUnits* defined = nullptr) const;
    static const framework::HartUnits* DocumentDefinitionOf(const framework::DTMContext& context,
                                                            uint8_t unit);
    platform::Variant InOwnUnit(const framework::DTMContext& context,
                                const platform::Variant& value, uint8_t unit,
                                const framework::HartUnits* defined = nullptr) const;
    bool ResolveUnitString(const framework::DTMContext& context, const std::string& text,
                           uint8_t& code);
    std::string DtmDisplayText(const framework::DTMContext& context) const;
    bool IsNeverExported() const;
    void InsertDocVariableSorted(platform::XmlNode& Node);
    static bool AddName(NameList& list, const std::string& name);
    static void RemoveName(NameList& list, std::string_view name);

    // The input-error field's cache (DerivedInputError): whether it is the derived field.
    bool HoldsDerivedInputError() const;
    // The input-error field derived from the held value (InputErrorOf), cached in m_Flags
    // against the container's stamp (m_DerivedStamp).
    StatusFlagValue DerivedInputError() const;

    // Written only through StoreFlags, but for the input-error field: the cache of the derived
    // one (DerivedInputError), which no reader takes but through StatusFlags.
    mutable uint32_t m_Flags = 0;
    int16_t m_CurValueListIndex = 0;
    // The container's stamp (Parameters::DerivedStamp) at which the input-error field in
    // m_Flags was derived; 0: none.
    mutable uint16_t m_DerivedStamp = 0;
    // The container the element is in (nullptr outside one): its tally of flagged elements
    // and its instance's runs.
    framework::Parameters* m_Container = nullptr;
    InternedText m_ValueFormat;
    // The command-error texts come from the dictionary and are alike for most elements.
    InternedText m_CmdErrList;
    CompactText m_Label;
    CompactText m_Description;
    CompactText m_Help;
    CompactText m_ValueList;
    SharedRanges m_Ranges;
    std::unique_ptr<Extra> m_Extra;
};

using DataElementRef = std::shared_ptr<clsDataElement>;

// Whether a text is a number as a number row takes it: one decimal number with "." as its
// separator and nothing but blanks around it ("&H" and "&O" forms are none).
bool IsPlainNumberText(std::string_view text);

// A number of any numeric subtype or numeric text as a Double; false when there is none
// (Null, Empty, objects, arrays, other text) or it lies beyond the Double range.
bool TryDouble(const platform::Variant& value, double& out);

// The element behind a framework pointer, or nullptr when it is no clsDataElement.
inline DataElementRef AsDataElement(const framework::DataElementPtr& element) {
    return std::dynamic_pointer_cast<clsDataElement>(element);
}

}  // namespace datamodel
