// clsDataElement: the project's hold on the value. One state tells that the project holds no
// valid value here, whatever brought it: a stored value the load refused, an input error, the
// needed mark, or a copy of such a value. The write requests read it (BuildTransactionRequest);
// only a value given by the user or read from the device ends the load's refusal, the needed
// mark and a copy's state.

#include <bit>
#include <utility>

#include "datamodel/change_element_unit.h"
#include "datamodel/data_element.h"
#include "datamodel/hart_request.h"
#include "platform/text_pool.h"

namespace datamodel {

bool clsDataElement::HoldsNoValidValue() const {
    if ((StatusFlags() & (sfInputErrorMask | sfNeeded)) != 0) return true;
    if (!m_Extra || !m_Extra->NoValid) return false;
    // A copy's state follows its source as it stands: it ends where the source holds a valid
    // value again, however that came (its mark is derived, StatusFlags).
    if (m_Extra->NoValid->CopiedFrom == nullptr || m_Container == nullptr) return true;
    const DataElementRef source = AsDataElement(m_Container->Find(*m_Extra->NoValid->CopiedFrom));
    if (!source || source.get() == this) return true;
    return source->StandsInForRefusedValue() ||
           (source->StatusFlags() & (sfInputErrorMask | sfNeeded)) != 0;
}

std::string clsDataElement::ValueToSet() const {
    if (m_Extra && m_Extra->NoValid && m_Extra->NoValid->CopiedFrom != nullptr) {
        return *m_Extra->NoValid->CopiedFrom;
    }
    return Name;
}

bool clsDataElement::StandsInForRefusedValue() const {
    return m_Extra && m_Extra->NoValid && m_Extra->NoValid->Refused;
}

void clsDataElement::RefuseStoredValue(platform::Variant value, platform::Variant unit,
                                       const framework::HartUnits* units, platform::Variant note) {
    EnsureExtra().NoValid =
        NoValidValue{std::move(value), std::move(unit), true, nullptr, std::move(note)};
    StandInForRefusedValue(units);
}

void clsDataElement::StandInForRefusedValue(const framework::HartUnits* units) {
    if (!StandsInForRefusedValue()) return;
    StoreValue(nullptr, ValueInElementUnit(units, *this, InitialValue, nInitUnit));
}

void clsDataElement::ResetValueState() {
    if (!m_Extra) return;
    m_Extra->NoValid.reset();
    m_Extra->FirstGivenValue = false;
    m_Extra->EndedUnweighed = false;
    m_Extra->FileConvertersValue = platform::Variant();
    m_Extra->FileDeclinedFactor = platform::Variant();
    m_Extra->DeclinedUngiven = false;
    m_Extra->UndecodedDeviceValue.clear();
    m_Extra->NotedStateChanged = false;
    ForgetConvertersBytes();
    framework::CountStore();
}

void clsDataElement::SetNoValidState(const std::optional<NoValidValue>& state) {
    framework::CountStore();  // a copy's mark follows the source it names
    if (state) {
        EnsureExtra().NoValid = state;
    } else if (m_Extra) {
        m_Extra->NoValid.reset();
    }
}

void clsDataElement::TakeGivenValue() {
    const bool needed = (StoredFlags() & sfNeeded) != 0;
    ClearStatusFlag(sfNeeded);
    if (!m_Extra && !needed) return;
    Extra& extra = EnsureExtra();
    // Until the element's first change handling is over, whatever was derived from the value
    // that stood in (the numbers held in a user unit it defined) is not carried over.
    extra.FirstGivenValue = extra.NoValid.has_value();
    // Ending the state changes what the project file holds (the value, or the needed mark it
    // keeps), whatever the value.
    if (extra.NoValid || needed) extra.EndedUnweighed = true;
    extra.NoValid.reset();
    if (!extra.UndecodedDeviceValue.empty()) {
        extra.UndecodedDeviceValue.clear();
        extra.NotedStateChanged = true;
    }
    if (extra.DeclinedUngiven) extra.NotedStateChanged = true;
    extra.DeclinedUngiven = false;
    framework::CountStore();
}

void clsDataElement::TakeOwnValue(const framework::DTMContext& /*context*/) {
    TakeGivenValue();
}

void clsDataElement::BeginTypedValue() {
    TakeGivenValue();
}

bool clsDataElement::TakeEndedNoValidValue() {
    return m_Extra && std::exchange(m_Extra->EndedUnweighed, false);
}

void clsDataElement::EndTypedValue() {
    if (m_Extra) m_Extra->FirstGivenValue = false;
}

bool clsDataElement::TakesFirstGivenValue() const {
    return m_Extra && m_Extra->FirstGivenValue;
}

void clsDataElement::CarryValueStateOf(const clsDataElement& source) {
    framework::CountStore();  // a copy's mark follows the source it names
    CarryConvertersBytesOf(source);
    if (!source.HoldsNoValidValue()) {
        // A copy of a valid value ends what an earlier copy gave; a refusal of the element's
        // own stored value stays until a value is given to the element itself.
        if (m_Extra && m_Extra->NoValid && m_Extra->NoValid->CopiedFrom != nullptr) {
            m_Extra->NoValid.reset();
        }
        return;
    }
    EnsureExtra().NoValid =
        NoValidValue{platform::Variant(), platform::Variant(), false,
                     &platform::PooledText(source.ValueToSet()), platform::Variant()};
}

void clsDataElement::TakeCoupledValueState(const clsDataElement& source) {
    const bool refused = StandsInForRefusedValue();
    const bool neededEnds =
        (StoredFlags() & sfNeeded) != 0 && (source.StoredFlags() & sfNeeded) == 0;
    // An end given before and not yet weighed stays.
    const bool unweighed = m_Extra && m_Extra->EndedUnweighed;
    TakeGivenValue();
    CarryValueStateOf(source);
    if (m_Extra) m_Extra->EndedUnweighed = unweighed || refused || neededEnds;
}

namespace {

// The same value to the bit: a number of the same subtype and bits (NaN with its payload, -0
// apart from 0), anything else equal as the run time compares it.
bool SameHeldValue(const platform::Variant& a, const platform::Variant& b) {
    if (a.VarType() != b.VarType()) return false;
    switch (a.VarType()) {
        case platform::vbSingle:
        case platform::vbDouble:
        case platform::vbDate:
            return std::bit_cast<uint64_t>(a.NumericValue()) ==
                   std::bit_cast<uint64_t>(b.NumericValue());
        default:
            return platform::VariantsEqual(a, b);
    }
}

}  // namespace

void clsDataElement::KeepConvertersBytes(std::vector<uint8_t> bytes) {
    Extra& extra = EnsureExtra();
    extra.ConvertersBytes = std::move(bytes);
    extra.BytesDeviceValue = DeviceValue;
    extra.BytesUnit = nUnit;
    extra.BytesOfCopy = false;
}

bool clsDataElement::HoldsConvertersBytes() const {
    if (!m_Extra || m_Extra->ConvertersBytes.empty() || nUnit != m_Extra->BytesUnit) return false;
    return SameHeldValue(m_Extra->BytesOfCopy ? TransientValue.Get() : DeviceValue.Get(),
                         m_Extra->BytesDeviceValue);
}

const std::vector<uint8_t>* clsDataElement::ConvertersBytesFor(
    const platform::Variant& value, std::optional<int32_t> givenUnit) const {
    if (!HoldsConvertersBytes() || (givenUnit && *givenUnit != nUnit) ||
        !SameHeldValue(value, m_Extra->BytesDeviceValue)) {
        return nullptr;
    }
    return &m_Extra->ConvertersBytes;
}

void clsDataElement::ForgetConvertersBytes() {
    if (!m_Extra) return;
    m_Extra->ConvertersBytes.clear();
    m_Extra->BytesDeviceValue = platform::Variant();
    m_Extra->BytesOfCopy = false;
}

void clsDataElement::FollowConversion(bool heldConvertersBytes) {
    if (!heldConvertersBytes) return;
    m_Extra->BytesDeviceValue = m_Extra->BytesOfCopy ? TransientValue.Get() : DeviceValue.Get();
    m_Extra->BytesUnit = nUnit;
}

void clsDataElement::CarryConvertersBytesOf(const clsDataElement& source) {
    if (&source == this) return;
    const std::vector<uint8_t>* bytes = source.ConvertersBytesFor(source.TransientValue, {});
    if (bytes == nullptr || nUnit != source.nUnit || nInitUnit != source.nInitUnit ||
        ScalingFactor != source.ScalingFactor || CodingTypeOf(*this) != CodingTypeOf(source) ||
        !SameHeldValue(TransientValue, source.TransientValue)) {
        return;
    }
    Extra& extra = EnsureExtra();
    extra.ConvertersBytes = *bytes;
    extra.BytesDeviceValue = TransientValue;
    extra.BytesUnit = nUnit;
    extra.BytesOfCopy = true;
}

void clsDataElement::NoteUndecodedDeviceValue(std::string what) {
    Extra& extra = EnsureExtra();
    if (extra.UndecodedDeviceValue == what) return;
    extra.UndecodedDeviceValue = std::move(what);
    extra.NotedStateChanged = true;
    framework::CountStore();
}

bool clsDataElement::TakeNotedStateChanged() {
    return m_Extra && std::exchange(m_Extra->NotedStateChanged, false);
}

const std::string& clsDataElement::UndecodedDeviceValue() const {
    static const std::string none;
    return m_Extra ? m_Extra->UndecodedDeviceValue : none;
}

bool clsDataElement::HoldsUndecodedDeviceValue(const framework::DTMContext& context) const {
    if (!UndecodedDeviceValue().empty()) return true;
    return AnyOtherMemberOfRecord(context, [](const clsDataElement& member) {
        return !member.UndecodedDeviceValue().empty();
    });
}

}  // namespace datamodel
