// clsDataElement: the project's property bag, the FDT parameter variables and the FDT
// documentation variables.

#include <fmt/core.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/dtm_state_elements.h"
#include "datamodel/hart_request.h"
#include "datamodel/hart_response.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/list_text.h"
#include "datamodel/run_end_view.h"
#include "datamodel/text_services.h"
#include "dtm/trace.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/hart_units.h"
#include "framework/store_notes.h"
#include "framework/user_access.h"
#include "framework/xml_helpers.h"
#include "platform/hex.h"
#include "platform/vb_error.h"
#include "platform/xml.h"

namespace datamodel {

using platform::Variant;

namespace {

constexpr std::string_view kServicePassword = "ServicePassword";
constexpr std::string_view kAccessProtection = "AccessProtection";
// The one element the converter gives a list for (the local display's languages).
constexpr std::string_view kLanguageIndex =
    "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";
// The entry that marks a number saved outside its ranges and shown without an input error (the
// converter's value, as an upload or a write answer takes it): the load keeps it unmarked. A
// value without it (a file edited, one saved marked) is marked &H4000 at the load.
constexpr const char* kOutOfRangeEntry = ".OutOfRangeKept";
// The value list the converter gave (clsDataElement::SetDeviceValueList).
constexpr const char* kDeviceValueListEntry = ".DeviceValueList";
// The converter answered a value that could not be decoded (a date no calendar has), named as
// the answer held it (clsDataElement::NoteUndecodedDeviceValue): the reopened project leaves the
// element out of every write, as the session did, until a value is given or read.
constexpr const char* kUndecodedEntry = ".DeviceValueUnread";
// A user unit's factor declined the converter's number, which no conversion can use
// (clsDataElement::HoldsDeclinedFactor): the number as the converter held it, so the reopened
// project leaves the factor's record out of every write, as the session did.
constexpr const char* kDeclinedFactorEntry = ".DeclinedFactor";

// The unit a stored or offered number named in 252 counts in. A number that a device unit
// element decides the unit of is the converter's base-unit number: earlier builds kept it there
// under the label 252 while that unit element held 252. Elsewhere 252 is a unit not specified.
uint8_t UnitOfNumberIn252(const framework::DTMContext& context, const clsDataElement& element,
                          uint8_t unit) {
    if (unit != kUnitNotSpecified || element.nInitUnit == 0) return unit;
    const DataElementRef unitElement = UnitElementOf(context, element.Name);
    return unitElement && unitElement->nBaseUnit != 0 ? unitElement->nBaseUnit : unit;
}

std::string StatusFlagText(bool valid) {
    return valid ? "ok" : "invalid";
}

// A number as text with "." as decimal separator and no leading blank, in the fewest digits
// that read back through Val to the same value of the element's float type.
std::string NumberText(double value, bool single) {
    const auto readsBack = [&](const std::string& text) {
        try {
            const double back = platform::Val(text);
            return single ? static_cast<float>(back) == static_cast<float>(value) : back == value;
        } catch (const platform::VbError&) {
            return false;
        }
    };
    std::array<char, 64> buffer{};
    const auto result = single ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                               static_cast<float>(value))
                               : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    if (readsBack(text) || !std::isfinite(value)) return text;
    std::snprintf(buffer.data(), buffer.size(), "%.17G", value);
    return buffer.data();
}

// The names of an element's entries in the property bag (the element's path and a suffix),
// built one after the other in one buffer.
class EntryNames {
  public:
    explicit EntryNames(std::string_view element) : m_Name(element), m_Stem(m_Name.size()) {}
    const std::string& operator()(std::string_view suffix) {
        m_Name.resize(m_Stem);
        m_Name += suffix;
        return m_Name;
    }

  private:
    std::string m_Name;
    size_t m_Stem;
};

using framework::XMLHelpers;

// Takes a node out of its document; false when it has no parent.
bool Withdraw(platform::XmlNode& node) {
    platform::XmlNode parent = node.ParentNode();
    if (!parent) return false;
    parent.RemoveChild(node);
    return true;
}

}  // namespace

bool clsDataElement::KeepsDeviceValueList() const {
    return Name == kLanguageIndex;
}

// The service password and the temporary elements of device methods stay out of every
// project and every export.
bool clsDataElement::IsNeverExported() const {
    return Temporary || Name == kServicePassword;
}

// Values a project file must never set: the service password, the access level (it starts at
// 64 and only the device rules raise it) and the request headers of device records, whose
// object number, sub-number and system command code are the catalogue's.
bool clsDataElement::IgnoresStoredValue() const {
    return Name == kServicePassword || Name == kAccessProtection || IsRecordHeader();
}

// Values the user could not set either: a read-only element by its own access (IsReadOnly, so
// also a value of the device that no transfer writes), one above the user's level, and the
// device passwords, which a parameter document must not carry into the device.
// A record's copy of a central unit holds the central unit's code at every moment: a document
// changes it through the central unit alone.
bool clsDataElement::IsImportLocked(const framework::DTMContext& context) const {
    if (IsReadOnlyIn(context) || dtm::IsSecretElement(Name)) return true;
    if (CentralUnitOf(context, Name)) return true;
    const auto& access = context.UserAccess();
    return !access || access->UserLevel() < RequiredUserLevel;
}

bool clsDataElement::IsReadOnlyIn(const framework::DTMContext& context) const {
    return context.Parameters() ? IsReadOnly(*context.Parameters()) : (m_Flags & sfReadOnly) != 0;
}

// Elements a parameter document never sets, whatever it offers: the record headers and the
// DTM's state and setting elements.
bool clsDataElement::IsNeverImported() const {
    return IsRecordHeader() || IsDtmStateElementName(Name) || IsDtmSettingElementName(Name);
}

// --- Property bag ----------------------------------------------------------------------------

bool clsDataElement::IPrivateDataElement_ReadFromPropBag(const platform::PropertyBag& PropBag,
                                                         framework::DTMContext& context) {
    const Variant persistentBefore = PersistentValue;
    ResetValueState();
    m_UnsentChange = false;
    bool valueRead = false;
    Variant value;
    const Variant* stored = IgnoresStoredValue() ? nullptr : PropBag.Peek(Name);
    if (stored != nullptr) {
        try {
            if (ValueType == dvtByteArray && !stored->IsByteArray()) {
                value = platform::HexStringToBytes(platform::CStr(*stored));
            } else {
                value = *stored;
            }
            valueRead = true;
        } catch (const platform::VbError&) {
            // Not a hexadecimal byte text: the initial value serves.
        }
    }
    // A stored value replaces what the element held: it takes its own form alone.
    TransientValue = Variant();
    if (!valueRead) {
        StoreValue(&context, InitialValue);
    } else {
        if (value.IsString() && ValueType != dvtString && value.StringRef().empty()) {
            value = Variant();
        }
        StoreValue(&context, value);
        PersistentValue = TransientValue;
    }

    EntryNames entry(Name);
    // Each entry that cannot be read keeps its default and is named in the load's report; the
    // rest of the element, and of the project, still loads.
    bool unitRead = true;
    Variant unit;
    try {
        unit = PropBag.ReadProperty(entry(".Unit"), Variant(nInitUnit));
        switch (unit.VarType()) {
            case platform::vbByte:
            case platform::vbInteger:
                nUnit = platform::CByte(unit);
                break;
            case platform::vbString:
                if (unit.StringRef().empty()) {
                    nUnit = nInitUnit;
                } else {
                    const uint8_t before = nUnit;
                    SetUnitString(context, unit.StringRef());
                    if (nUnit == 0) {
                        nUnit = before;
                        platform::RaiseError(platform::vbErrInvalidCall,
                                             "Unknown unit text: " + unit.StringRef());
                    }
                }
                break;
            default:
                nUnit = nInitUnit;
                break;
        }
        nUnit = UnitOfNumberIn252(context, *this, nUnit);
    } catch (const platform::VbError&) {
        unitRead = false;
    }
    try {
        m_CurValueListIndex =
            platform::CInt(PropBag.ReadProperty(entry(".m_CurValueListIndex"), Variant(-1)));
    } catch (const platform::VbError&) {
        m_CurValueListIndex = -1;
        context.ReportRefusedStoredValue(entry(".m_CurValueListIndex"));
    }
    uint32_t flags = sfPersistedDefault;
    try {
        flags = static_cast<uint32_t>(
            platform::CLng(PropBag.ReadProperty(entry(".Flags"), Variant(sfPersistedDefault))));
    } catch (const platform::VbError&) {
        context.ReportRefusedStoredValue(entry(".Flags"));
    }
    // The use the rules derive comes from the values, as they derive it again after the load
    // from the use the catalogue gives every element; only a use a page keeps is the file's.
    flags = AsTheFileKeepsThem(flags);
    const auto persisted = static_cast<uint32_t>(sfPersistedMask);
    StoreFlags((flags & persisted) | (m_Flags & ~persisted));
    // The entries as the file holds them: a refused value keeps them for the save. An absent
    // unit entry is the initial unit, as a save writes it.
    NoValidValue held{valueRead ? *stored : Variant(), unit, true, nullptr, Variant()};
    // The save found a number outside its ranges without an input error: the converter's. It
    // notes that as True, and only then; any other note (False, a text) is an edited entry
    // that cannot tell whose the number is, and the value is refused with it.
    bool noteRefused = false;
    if (const Variant* note = PropBag.Peek(entry(kOutOfRangeEntry))) {
        held.Note = *note;
        noteRefused = note->VarType() != platform::vbBoolean || !platform::CBool(*note);
    }
    // The list the converter gave, or the dictionary's where the file keeps none. Another
    // element's entry (an edited file) would replace its choices: it is refused.
    const Variant* deviceList = PropBag.Peek(entry(kDeviceValueListEntry));
    if (deviceList && (!deviceList->IsString() || !KeepsDeviceValueList())) {
        context.ReportRefusedStoredValue(entry(kDeviceValueListEntry));
        deviceList = nullptr;
    }
    if (deviceList || HoldsDeviceValueList()) {
        SetDeviceValueList(context, deviceList ? deviceList->StringRef() : std::string());
    }
    // A text names what the converter answered; anything else is an edited entry.
    if (const Variant* unread = PropBag.Peek(entry(kUndecodedEntry))) {
        if (unread->IsString() && !unread->StringRef().empty()) {
            NoteUndecodedDeviceValue(unread->StringRef());
            TakeNotedStateChanged();  // what the file holds is no change of it
        } else {
            context.ReportRefusedStoredValue(entry(kUndecodedEntry));
        }
    }
    // A number no conversion can use; anything else is an edited entry.
    if (const Variant* declined = PropBag.Peek(entry(kDeclinedFactorEntry))) {
        if (IsDeclinableFactor(context, *declined)) {
            EnsureExtra().FileDeclinedFactor = GetTypedValue(*declined);
            NoteDeclinedFactor();
            TakeNotedStateChanged();  // what the file holds is no change of it
        } else {
            context.ReportRefusedStoredValue(entry(kDeclinedFactorEntry));
        }
    }
    // No communication or command error survives a load (an input error is the value's own,
    // StatusFlags), but for the answer the converter gave that could not be decoded: the file
    // notes it, and the row shows the device error it showed before the save.
    StoreFlags((m_Flags & ~static_cast<uint32_t>(sfCommErrorMask | sfCmdErrorMask)) |
               (UndecodedDeviceValue().empty() ? 0u : static_cast<uint32_t>(kCmdClassTooFewBytes)));
    if (!unitRead || !StoredUnitFits(context)) {
        // A value in a unit that is no unit, or one of another quantity (a mass flow in mA),
        // means nothing here: value and unit are the element's initial ones.
        nUnit = nInitUnit;
        TransientValue = Variant();
        StoreValue(&context, InitialValue);
        if (valueRead) RefuseHeldEntries(context, persistentBefore, held);
        context.ReportRefusedStoredValue(Name);
    } else if (valueRead && noteRefused) {
        RefuseHeldEntries(context, persistentBefore, held);
        context.ReportRefusedStoredValue(Name);
    } else if (valueRead) {
        // In the unit just read: the ranges are checked in the unit of the value.
        CheckStoredValue(context, persistentBefore, held);
    } else if (noteRefused) {
        context.ReportRefusedStoredValue(entry(kOutOfRangeEntry));
    }
    return true;
}

void clsDataElement::RefuseHeldEntries(const framework::DTMContext& context,
                                       const Variant& persistentBefore, const NoValidValue& held) {
    RefuseStoredValue(held.Value, held.Unit, HartUnitsOf(context), held.Note);
    PersistentValue = persistentBefore;
}

// A value that follows a unit element is stored in a unit of that element's quantity; a unit
// of another quantity (a mass flow in mA) is none of its units. A code without a quantity in
// the table yet (a user unit defined later) is left to the unit's own definition.
bool clsDataElement::StoredUnitFits(const framework::DTMContext& context) const {
    if (nUnit == nInitUnit || nUnit == 0 || nInitUnit == 0) return true;
    const framework::HartUnits* units = HartUnitsOf(context);
    if (units == nullptr) return true;
    const std::string own = units->Quantity(nInitUnit);
    const std::string stored = units->Quantity(nUnit);
    if (own.empty() || stored.empty() || own == stored) return true;
    return !UnitElementOf(context, Name);
}

// A unit element the device does not hold (time, length, current) keeps the unit code its
// dependents are converted with: only a unit of its list (IsListedUnit) is taken. Any other
// code would convert nothing (252, a unit not specified) or fail every later upload and
// download.
bool clsDataElement::StoredUnitCodeFits(const framework::DTMContext& context,
                                        const Variant& value) const {
    if (!IsUnit() || HasHartCommand(*this) || nBaseUnit == 0) return true;
    const framework::HartUnits* units = HartUnitsOf(context);
    if (units == nullptr) return true;
    double code = 0;
    if (!TryDouble(value, code) || code != std::floor(code) || code < 1 || code > 255) {
        return false;
    }
    return IsListedUnit(*units, nBaseUnit, static_cast<int32_t>(code));
}

// A stored value that the element's type cannot hold (no number for a number, a number that
// is not finite or lies beyond the type's limits, a date outside the HART years, a text too
// long or with characters the element does not allow) would fail at the next download or send
// something else: it is not taken, the element keeps its initial value and the context notes
// the path for the load's report. A number outside the ranges stays, as the device may hold
// it, marked &H4000; an unusable user-unit factor does not. A value the save noted as the
// converter's (OnlyTheConverterGives: outside its ranges, not finite, a text with characters a
// user may not type) is taken unmarked, as an upload takes it.
void clsDataElement::CheckStoredValue(framework::DTMContext& context,
                                      const Variant& persistentBefore, const NoValidValue& held) {
    // Only a note True comes this far: the converter's value.
    const bool noted = !held.Note.IsEmpty();
    if (TransientValue.IsEmpty()) return;
    // A factor holding the number the save noted as the converter's declined one (a read
    // brought it while its unit was chosen): the factor declines it as an upload would, and
    // its initial value stands in while the note names the number.
    if (m_Extra && !m_Extra->FileDeclinedFactor.IsEmpty() &&
        IsDeclinableFactor(context, TransientValue) &&
        platform::CStr(TransientValue) == platform::CStr(m_Extra->FileDeclinedFactor)) {
        TransientValue = Variant();
        StoreValue(&context, InitialValue);
        PersistentValue = persistentBefore;
        return;
    }
    if (noted && OnlyTheConverterGives(context, TransientValue)) {
        // The converter's own value, which earns no input error (InputErrorOf), here and on
        // every row that shows it.
        EnsureExtra().FileConvertersValue = TransientValue;
        framework::CountStore();
        return;
    }
    StatusFlagValue error = 0;
    if (FitsValueType(TransientValue) && StoredUnitCodeFits(context, TransientValue)) {
        try {
            error = CalcParamErrorFlags(context, TransientValue);
        } catch (const platform::VbError&) {
            return;  // the stored unit does not convert into the ranges' unit: nothing to check
        }
        if (error == 0) return;
        // A user unit's factor outside the usable ones (bAboveZero) is no value the converter
        // may be sent, whether its unit is in use or not: it is refused like a value the type
        // cannot hold.
        if (error == sfInputOutOfRange && !bAboveZero) return;
    }
    RefuseHeldEntries(context, persistentBefore, held);
    context.ReportRefusedStoredValue(Name);
}

bool clsDataElement::OnlyTheConverterGives(const framework::DTMContext& context,
                                           const Variant& aValue) const {
    if (aValue.IsEmpty() || bAboveZero) return false;
    if (platform::IsInvalidFloat(aValue)) return ValueType == dvtFloat || ValueType == dvtDouble;
    if (!FitsValueType(aValue) || !StoredUnitCodeFits(context, aValue)) return false;
    try {
        // Judged as the load judges it, where the converter's value is not known.
        const StatusFlagValue error = ParamErrorFlags(context, aValue, false);
        // A text goes to the converter in its code page: one the coding refuses is none of the
        // converter's texts.
        return error == sfInputOutOfRange ||
               (error == sfInputCharNotAllowed && CodingErrorOf(*this, aValue) == 0);
    } catch (const platform::VbError&) {
        return false;
    }
}

bool clsDataElement::IsDeclinableFactor(const framework::DTMContext& context,
                                        const Variant& aValue) const {
    if (!bAboveZero || (ValueType != dvtFloat && ValueType != dvtDouble) ||
        (aValue.VarType() != platform::vbSingle && aValue.VarType() != platform::vbDouble)) {
        return false;
    }
    const Variant typed = GetTypedValue(aValue);
    if (typed.IsNull()) return false;
    if (platform::IsInvalidFloat(typed)) return true;
    try {
        return CalcParamErrorFlags(context, typed) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool clsDataElement::NotesConvertersValue(const framework::DTMContext& context) const {
    // A stand-in is saved as the refused entries were held: the note goes back with them.
    if (StandsInForRefusedValue()) return !m_Extra->NoValid->Note.IsEmpty();
    if ((StatusFlags() & sfInputErrorMask) != 0 ||
        !OnlyTheConverterGives(context, TransientValue)) {
        return false;
    }
    // A number that is not finite earns no input error from anyone: it is noted where it is
    // the converter's.
    return !platform::IsInvalidFloat(TransientValue) || HoldsConvertersValue();
}

bool clsDataElement::IPrivateDataElement_WriteToPropBag(platform::PropertyBag& PropBag,
                                                        framework::DTMContext& context) {
    if (IsNeverExported()) {
        // Drop what an older project may still hold.
        for (const char* suffix : {"", ".Unit", ".m_CurValueListIndex", ".Flags", kOutOfRangeEntry,
                                   kDeviceValueListEntry, kUndecodedEntry, kDeclinedFactorEntry}) {
            PropBag.Remove(Name + suffix);
        }
        return true;
    }
    EntryNames entry(Name);
    try {
        if (StandsInForRefusedValue()) {
            // What the project held stays until a value given to the element takes its place.
            PropBag.WriteProperty(Name, m_Extra->NoValid->Value);
            PropBag.WriteProperty(entry(".Unit"), m_Extra->NoValid->Unit);
        } else {
            // A value no load takes is written as a load leaves it (the catalogue's header, the
            // standard access level), so a reopened project saves the bytes it was opened from.
            const Variant& value = IgnoresStoredValue() ? InitialValue : TransientValue.Get();
            if (ValueType == dvtByteArray) {
                PropBag.WriteProperty(Name, Variant(platform::BytesToHexString(value)));
            } else {
                PropBag.WriteProperty(Name, value);
            }
            PropBag.WriteProperty(entry(".Unit"), Variant(nUnit));
        }
        PropBag.WriteProperty(entry(".m_CurValueListIndex"),
                              Variant(static_cast<int32_t>(m_CurValueListIndex)));
        const uint32_t flags = AsTheFileKeepsThem(m_Flags);
        PropBag.WriteProperty(
            entry(".Flags"),
            Variant(static_cast<int32_t>(flags & static_cast<uint32_t>(sfPersistedMask))));
        // A number the element holds outside its ranges without an input error opens so again,
        // and a stand-in keeps the note the refused entries held; any other value leaves no
        // such entry.
        if (StandsInForRefusedValue() && NotesConvertersValue(context)) {
            PropBag.WriteProperty(entry(kOutOfRangeEntry), m_Extra->NoValid->Note);
        } else if (!IgnoresStoredValue() && NotesConvertersValue(context)) {
            PropBag.WriteProperty(entry(kOutOfRangeEntry), Variant(true));
        } else {
            PropBag.Remove(entry(kOutOfRangeEntry));
        }
        if (HoldsDeviceValueList()) {
            PropBag.WriteProperty(entry(kDeviceValueListEntry), Variant(m_Extra->DeviceValueList));
        } else {
            PropBag.Remove(entry(kDeviceValueListEntry));
        }
        if (const std::string& unread = UndecodedDeviceValue(); !unread.empty()) {
            PropBag.WriteProperty(entry(kUndecodedEntry), Variant(unread));
        } else {
            PropBag.Remove(entry(kUndecodedEntry));
        }
        if (HoldsDeclinedFactor(context)) {
            PropBag.WriteProperty(entry(kDeclinedFactorEntry), DeclinedFactorHeld());
        } else {
            PropBag.Remove(entry(kDeclinedFactorEntry));
        }
    } catch (const platform::VbError&) {
        return false;
    }
    PersistentValue = TransientValue;
    framework::TellFileWritten(*this);
    return true;
}

// --- FDT parameter variables -----------------------------------------------------------------

bool clsDataElement::IPrivateDataElement_ReadFromDtmVariable(platform::XmlNode DOMNode,
                                                             framework::DTMContext& context) {
    const framework::DtmVariableImport outcome =
        IPrivateDataElement_ImportDtmVariable(DOMNode, context);
    return outcome == framework::DtmVariableImport::Taken ||
           outcome == framework::DtmVariableImport::Freed;
}

// The variable's value, when it names this element: the descriptor, the value with its unit
// and, where the element keeps a use a page gives it (KeptValidity), the status flag. The DTM's
// state elements and the record headers are never taken; a locked element (IsImportLocked) takes
// nothing. A value in another unit is converted into the element's unit: the unit, and with it the
// device and saved values, stays. Any other value is taken only when it passes the input validation
// (CalcParamErrorFlags) and, for an element shown as a list, is one of its choices, as on a page; a
// value that does not convert or pass leaves the value as it was, and the descriptor (and a kept
// status flag) are taken as for a value that does not convert. A value equal to the element's own
// counts as unchanged.
framework::DtmVariableImport clsDataElement::IPrivateDataElement_ImportDtmVariable(
    platform::XmlNode DOMNode, framework::DTMContext& context) {
    using framework::DtmVariableImport;
    std::string name = DOMNode.GetAttribute("name").value_or("");
    if (name.empty()) return DtmVariableImport::Skipped;
    if (Name.size() > name.size()) name = "/" + name;
    if (!Name.ends_with(name)) return DtmVariableImport::Skipped;
    if (IsNeverImported()) return DtmVariableImport::Skipped;

    std::optional<std::string> offered;
    const platform::XmlNode valueNode = XMLHelpers::FindChild(DOMNode, "Value");
    const platform::XmlNode display =
        valueNode ? XMLHelpers::FindChild(valueNode, "Display") : platform::XmlNode();
    // The document carries control characters as their pictures (XmlCharactersOf).
    if (display) {
        if (const auto text = display.GetAttribute("string")) {
            offered = platform::TextOfXmlCharacters(*text);
        }
    }
    // The text the element shows is its own value, whatever parsing it would give.
    bool shown = false;
    // The value in its unit; Null when either does not convert.
    Variant typed = Variant::Null();
    uint8_t unit = nUnit;
    // The unit as the document defines it, where that is another definition than the data
    // set's meanwhile (DocumentDefinitionOf); nullptr otherwise.
    const framework::HartUnits* defined = nullptr;
    // A value offered in a user unit the document defines is weighed as the document's factor
    // defines the unit, whatever factor the data set holds meanwhile (the factor's variable may
    // come later, or not be taken). The number so states the quantity the document gives it: a
    // factor the unit's rule refuses leaves it shown at the data set's factor and sent as that
    // quantity. One the import does not take is weighed asDefined: so also when it shows the
    // offered text. The text it shows is weighed as a number too: in a unit the document defines
    // otherwise, the same text is another quantity.
    const auto weigh = [&](bool asDefined) {
        shown = offered && *offered == DtmDisplayText(context);
        typed = Variant::Null();
        unit = nUnit;
        defined = nullptr;
        if (offered) {
            std::string text = *offered;
            bool unitKnown = true;
            if ((ValueType == dvtFloat || ValueType == dvtDouble) && text.ends_with("]")) {
                const size_t open = text.rfind('[');
                if (open != std::string::npos) {
                    const std::string unitText = text.substr(open + 1, text.size() - open - 2);
                    unitKnown = ResolveUnitString(context, unitText, unit);
                    if (unitKnown) unit = UnitOfNumberIn252(context, *this, unit);
                    if (unitKnown) defined = DocumentDefinitionOf(context, unit);
                    text.resize(open);
                }
            }
            if (unitKnown) typed = GetTypedValue(Variant(text));
        }
        if (defined && !typed.IsNull()) return IsOwnValueIn(context, typed, unit, defined);
        if (shown && !asDefined) return true;
        if (defined) return false;
        return shown || (!typed.IsNull() && IsOwnValueIn(context, typed, unit));
    };

    // An element a run of this instance holds as its own (the trim's points) is left out. The
    // offer is weighed against what the run's end would leave (this project's own document
    // goes back in whenever it was made); one that differs is refused.
    if (framework::HeldByAnotherRun(*this)) {
        bool same = !offered;
        if (offered) {
            const RunEndView end(context, *this);
            same = weigh(true);
        }
        return same ? DtmVariableImport::Locked : DtmVariableImport::Refused;
    }
    const bool locked = IsImportLocked(context);
    const bool sameValue = weigh(locked);

    if (locked) {
        if (!offered || sameValue) return DtmVariableImport::Locked;
        // What an open run's end would leave (the order code and the hardware the
        // identification gives back, in the set's own export made beside it) is no refusal.
        const RunEndView end(context, *this);
        return weigh(true) ? DtmVariableImport::Locked : DtmVariableImport::Refused;
    }

    if (const auto descriptor = DOMNode.GetAttribute("descriptor")) SetDescription(*descriptor);
    DtmVariableImport result = DtmVariableImport::Unchanged;
    // The document gives the value the element shows: the user's now.
    if (offered && sameValue) TakeGivenValue();
    if (offered && !sameValue) {
        result = DtmVariableImport::Refused;
        const bool inOwnUnit = unit == nUnit && defined == nullptr;
        if (!typed.IsNull() && !inOwnUnit) typed = InOwnUnit(context, typed, unit, defined);
        if (!typed.IsNull() && platform::VariantsEqual(typed, TransientValue)) {
            result = DtmVariableImport::Unchanged;
            TakeGivenValue();
        } else if (!typed.IsNull()) {
            bool valid = false;
            try {
                // A code the configuration cannot hold although the list offers it (pulse
                // output D's synchronisation where slot B cannot pulse) is refused as one the
                // list lacks, before it is stored: stored, the rule's reset would make the
                // refusal a store, which ends an open run's note of the value, so that the
                // identification's Cancel no longer gave it back. The import offers it again
                // once its later values have changed the setting.
                valid = CalcParamErrorFlags(context, typed) == 0 && IsListChoice(typed) &&
                        !ConfigurationRefuses(context, *this, typed);
            } catch (const platform::VbError&) {
                // A value the ranges cannot be compared with is no value of the element.
            }
            if (valid) {
                if (inOwnUnit) {
                    StoreGivenValue(typed);
                } else {
                    StoreValue(&context, typed);
                }
                TakeGivenValue();
                result = DtmVariableImport::Taken;
            } else {
                // One the configuration an open run shows cannot take, but which the run's end
                // would leave (the set's own export made beside the identification), is no
                // refusal: the run's end decides it, as it decides what a run holds as its own.
                const RunEndView end(context, *this);
                if (platform::VariantsEqual(typed, TransientValue)) {
                    result = DtmVariableImport::Unchanged;
                }
            }
        }
    }

    // The document's use is taken only where the element keeps a use a page gives it, which
    // the project file keeps too; any other use the rules derive from the values, after the
    // import as after a reopen (a use taken from a document of another configuration stayed
    // until the reopen derived it again).
    if (KeptValidity()) {
        const std::string status = DOMNode.GetAttribute("statusFlag").value_or("");
        if (status == "ok") KeepValidity(true);
        if (status == "invalid") KeepValidity(false);
    }
    // The value held, given where the project held no valid value or the converter's value
    // could not be read or was declined, ends that state: a change of the project file, not of
    // the value (TakeEndedNoValidValue, TakeNotedStateChanged).
    if (result == DtmVariableImport::Unchanged && m_Extra &&
        (m_Extra->EndedUnweighed || m_Extra->NotedStateChanged)) {
        result = DtmVariableImport::Freed;
    }
    return result;
}

// Whether value, given in unit, is the element's own value: equal to it in the element's unit,
// or, in another unit, equal to the element's value converted into that unit and held in the
// element's type (as a unit change converts it). With defined, unit is as that table defines it
// (a user unit a document defines with another factor): the element's own unit too. The value
// brought into the element's unit and equal to it is the same quantity too: a Single converted
// from K into degC and back does not always come back to its bits, so a document made in the
// other unit offers the quantity the element holds already.
bool clsDataElement::IsOwnValueIn(const framework::DTMContext& context, const Variant& value,
                                  uint8_t unit, const framework::HartUnits* defined) const {
    if (unit == nUnit && defined == nullptr) return platform::VariantsEqual(value, TransientValue);
    const framework::HartUnits* units = HartUnitsOf(context);
    const framework::HartUnits* into = defined != nullptr ? defined : units;
    if (!units || !TransientValue.IsNumericType() || platform::IsInvalidFloat(TransientValue) ||
        !units->CanConvertInto(nUnit, *into, unit)) {
        return false;
    }
    const Variant converted = GetTypedValue(
        Variant(units->ConvertInto(platform::CDbl(TransientValue), nUnit, *into, unit)));
    if (!converted.IsNull() && platform::VariantsEqual(value, converted)) return true;
    const Variant inOwnUnit = InOwnUnit(context, value, unit, defined);
    return !inOwnUnit.IsNull() && platform::VariantsEqual(inOwnUnit, TransientValue);
}

// The unit table as the parameter document being imported defines unit: the document's table
// where its own variables give unit (a user unit) a factor other than the one the data set
// defines it with now; nullptr otherwise and outside an import. Once the data set holds the
// document's factor, a value in the unit is weighed in it as it stands, to the last digit.
const framework::HartUnits* clsDataElement::DocumentDefinitionOf(
    const framework::DTMContext& context, uint8_t unit) {
    const ImportedDocumentUnits* document = DocumentUnitsOf(context);
    const framework::HartUnits* units = HartUnitsOf(context);
    if (document == nullptr || units == nullptr || !document->DefinedUserUnits.contains(unit)) {
        return nullptr;
    }
    const bool same = document->Defined.CanConvertInto(unit, *units, unit) &&
                      document->Defined.ConvertInto(1.0, unit, *units, unit) == 1.0;
    return same ? nullptr : &document->Defined;
}

// value, given in unit (as the table `defined` defines it, when given), converted into the
// element's unit and held in the element's type; Null when the two units do not convert into
// each other or the type cannot hold the result.
Variant clsDataElement::InOwnUnit(const framework::DTMContext& context, const Variant& value,
                                  uint8_t unit, const framework::HartUnits* defined) const {
    const framework::HartUnits* units = HartUnitsOf(context);
    if (!units || !value.IsNumericType()) return Variant::Null();
    if (defined != nullptr) {
        if (!defined->CanConvertInto(unit, *units, nUnit)) return Variant::Null();
        return GetTypedValue(
            Variant(defined->ConvertInto(platform::CDbl(value), unit, *units, nUnit)));
    }
    if (!units->CanConvert(unit, nUnit)) return Variant::Null();
    return GetTypedValue(Variant(units->Convert(platform::CDbl(value), unit, nUnit)));
}

// The unit code a unit text of a parameter document names ("" none, "#" and a number that
// code), without changing the element; False for a text that names no unit. The element's own
// unit is named by its text now, by its text when the import began and by the text the
// document gives it (a user unit the document renames, wherever the document renames it); any
// other text names the unit that had it when the import began (a user unit the document
// renames keeps its old text), else the unit that has it now, else the user unit the document
// gives that text.
bool clsDataElement::ResolveUnitString(const framework::DTMContext& context,
                                       const std::string& text, uint8_t& code) {
    if (text.empty() || text.starts_with("#")) {
        const uint8_t before = nUnit;
        bool known = true;
        try {
            SetUnitString(context, text);
        } catch (const platform::VbError&) {
            known = false;
        }
        code = nUnit;
        nUnit = before;
        return known;
    }
    const framework::HartUnits* now = HartUnitsOf(context);
    const ImportedDocumentUnits* document = DocumentUnitsOf(context);
    const framework::HartUnits* then = document ? &document->Then : nullptr;
    for (const framework::HartUnits* units : {now, then}) {
        if (units && nUnit != 0 && units->UnitText(nUnit) == text) {
            code = nUnit;
            return true;
        }
    }
    if (document && nUnit != 0) {
        const auto renamed = document->Renamed.find(nUnit);
        if (renamed != document->Renamed.end() && renamed->second == text) {
            code = nUnit;
            return true;
        }
    }
    for (const framework::HartUnits* units : {then, now}) {
        const int32_t named = units ? units->UnitCode(text) : 0;
        if (named != 0) {
            code = static_cast<uint8_t>(named);
            return true;
        }
    }
    // A text no unit had or has names the user unit the document gives it, whichever unit the
    // element holds meanwhile (a value in the user unit ahead of its unit element's variable).
    if (document) {
        for (const auto& [renamed, renamedText] : document->Renamed) {
            if (renamedText == text) {
                code = static_cast<uint8_t>(renamed);
                return true;
            }
        }
    }
    return false;
}

// The text of the element's value in a parameter variable: for types 8 and 9 the number with
// "." and its unit in brackets, for bytes their hexadecimal text, else the value as text.
std::string clsDataElement::DtmDisplayText(const framework::DTMContext& context) const {
    std::string text;
    if ((ValueType == dvtFloat || ValueType == dvtDouble) && TransientValue.IsNumericType() &&
        TransientValue.VarType() != platform::vbBoolean) {
        text = NumberText(TransientValue.NumericValue(), ValueType == dvtFloat) + "[" +
               UnitString(context) + "]";
    } else if (ValueType == dvtFloat || ValueType == dvtDouble) {
        if (!TransientValue.IsNull() && !TransientValue.IsArray() && !TransientValue.IsObject()) {
            text = platform::CStr(TransientValue);
        }
        text += fmt::format("[{}]", UnitString(context));
    } else if (TransientValue.IsByteArray()) {
        text = platform::BytesToHexString(TransientValue);  // reads back through GetTypedValue
    } else if (TransientValue.IsString()) {
        // A device's filling of its text field (code 0 at the end) is no part of the text.
        text = TransientValue.StringRef();
        while (!text.empty() && text.back() == '\0') text.pop_back();
    } else if (!TransientValue.IsNull() && !TransientValue.IsArray() &&
               !TransientValue.IsObject()) {
        text = platform::CStr(TransientValue);
    }
    return text;
}

namespace {
// A user unit's factor, its unit not chosen, standing in for the converter's number it declined
// (clsDataElement::HoldsDeclinedFactor): its record is left out of every write.
bool DeclinedWhileUnused(const framework::DTMContext& context, const clsDataElement& element) {
    return !element.Validity() && element.HoldsDeclinedFactor(context);
}
}  // namespace

bool clsDataElement::IPrivateDataElement_WriteToDtmVariable(platform::XmlNode DOMNode,
                                                            framework::DTMContext& context) {
    // A parameter document carries no device password, not even masked, and no value the
    // project holds no valid value for: a project that imports it would take the stand-in as
    // a value given and send it; nor a factor's stand-in for the converter's number it
    // declined, for the same reason.
    if (IsNeverExported() || dtm::IsSecretElement(Name) || CarriesNoValidValue(context, *this) ||
        DeclinedWhileUnused(context, *this)) {
        Withdraw(DOMNode);
        return false;
    }
    XMLHelpers::setAttribute(DOMNode, "descriptor", Variant(Description()));
    platform::XmlNode valueNode = XMLHelpers::appendElement(DOMNode, "fdt:Value");
    XMLHelpers::setAttribute(valueNode, "readAccess", Variant(HARTParamReadCommand >= 0));
    // Write access by the element's own access, the rule the import follows: a value the
    // import never takes (a record's copy of a central unit among them) is marked so, whether
    // the converter has a write command for it or not.
    XMLHelpers::setAttribute(
        valueNode, "writeAccess",
        Variant(!IsNeverImported() && !IsReadOnlyIn(context) && !CentralUnitOf(context, Name)));
    platform::XmlNode display = XMLHelpers::appendElement(valueNode, "fdt:Display");
    // Only characters XML 1.0 allows: a strict reader takes the document, and an import
    // turns the control pictures back into the text's characters.
    XMLHelpers::setAttribute(display, "string",
                             Variant(platform::XmlCharactersOf(DtmDisplayText(context))));
    XMLHelpers::setAttribute(DOMNode, "statusFlag", Variant(StatusFlagText(Validity())));
    return true;
}

clsDataElement::DocumentGap clsDataElement::GapInDocuments(
    const framework::DTMContext& context) const {
    if (IsNeverExported() || dtm::IsSecretElement(Name) ||
        !(CarriesNoValidValue(context, *this) || DeclinedWhileUnused(context, *this))) {
        return DocumentGap::None;
    }
    // A value of a record the configuration does not use is left out as no write takes it:
    // named, without failing the document, as it fails no write.
    return UnusedWithoutValidValue(context) ? DocumentGap::LeftOut : DocumentGap::Refused;
}

// --- FDT documentation variables ---------------------------------------------------------------

bool clsDataElement::IPrivateDataElement_WriteToDocVariable(platform::XmlNode DOMNode,
                                                            framework::DTMContext& context) {
    if (IsNeverExported()) {
        Withdraw(DOMNode);
        return false;
    }
    InsertDocVariableSorted(DOMNode);
    // The builder named the variable after the element path; a label, when there is one,
    // takes its place.
    const std::string label = Label();
    if (!label.empty()) XMLHelpers::addAttribute(DOMNode, "fdt:name", Variant(label));
    XMLHelpers::setAttribute(DOMNode, "fdt:descriptor", Variant(Description()));
    // A device password goes into no document: its value shows masked, as on its row.
    std::string display = GetDisplayValue(TransientValue, context);
    if (dtm::IsSecretElement(Name) && !display.empty()) display = framework::kMaskedValue;
    XMLHelpers::setAttribute(DOMNode, "fdt:display", Variant(platform::XmlCharactersOf(display)));
    XMLHelpers::setAttribute(DOMNode, "fdt:statusFlag", Variant(StatusFlagText(Validity())));
    return true;
}

// Moves a new documentation variable of an element with a sort order in front of the first
// variable of a higher order, and gives it the id "N" order, with "." and a running number
// from the second variable of the same order on.
void clsDataElement::InsertDocVariableSorted(platform::XmlNode& Node) {
    const int32_t order = TempSortOrder != 0 ? TempSortOrder : SortOrder;
    if (order <= 0) return;
    const auto document = Node.OwnerDocument();
    if (!document) return;
    platform::XmlNode root =
        XMLHelpers::FindChild(document->DocumentElement(), "DocumentVariables");
    if (!root) platform::RaiseError(platform::vbErrObjectNotSet, "No DocumentVariables");

    const std::vector<platform::XmlNode> children = root.ChildNodes();
    size_t stop = children.size();
    int32_t running = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const platform::XmlNode& child = children[i];
        if (child.NodeName() != "DocumentVariable") continue;
        const auto id = child.GetAttribute("fdt:nodeId");
        if (!id) {
            stop = i;
            break;
        }
        // "N" m or "N" m "." s.
        const size_t dot = id->find('.');
        const int32_t childOrder =
            id->starts_with("N") ? ListEntryKey(id->substr(
                                       1, dot == std::string::npos ? std::string::npos : dot - 1))
                                 : -1;
        const int32_t childRunning =
            dot == std::string::npos ? 0 : ListEntryKey(std::string_view(*id).substr(dot + 1));
        if (childOrder < 0 || childRunning < 0) {
            platform::RaiseError(platform::vbErrTypeMismatch, "Malformed node id: " + *id);
        }
        if (childOrder == order) running = childRunning + 1;
        if (childOrder > order) {
            stop = i;
            break;
        }
    }
    // Place the node before children[stop]: every element after that point except the node
    // itself moves behind it, keeping their order.
    if (stop < children.size() && !(children[stop] == Node)) {
        root.AppendChild(Node);
        for (size_t i = stop; i < children.size(); ++i) {
            if (!(children[i] == Node)) root.AppendChild(children[i]);
        }
    } else if (stop == children.size() && !(Node.ParentNode() == root)) {
        root.AppendChild(Node);
    }
    std::string id = fmt::format("N{}", order);
    if (running > 0) id += fmt::format(".{}", running);
    Node.SetAttribute("fdt:nodeId", id);
}

}  // namespace datamodel
