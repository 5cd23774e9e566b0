// clsDataElement: the project's hold on the value. One state tells that the project holds no
// valid value here, whatever brought it: a stored value the load refused, an input error, or a
// copy of such a value. The write requests read it (BuildTransactionRequest); only a value
// given by the user or read from the device ends the load's refusal and a copy's state.

#include "datamodel/change_element_unit.h"
#include "datamodel/data_element.h"
#include "platform/text_pool.h"

namespace datamodel {

bool clsDataElement::HoldsNoValidValue() const {
    return (m_Extra && m_Extra->NoValid) || (StatusFlags() & sfInputErrorMask) != 0;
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
                                       const framework::HartUnits* units) {
    EnsureExtra().NoValid = Extra::NoValidValue{std::move(value), std::move(unit), true, nullptr};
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
}

void clsDataElement::TakeGivenValue() {
    if (m_Extra) m_Extra->NoValid.reset();
}

void clsDataElement::TakeOwnValue(const framework::DTMContext& context) {
    TakeGivenValue();
    DropUnearnedInputError(context);
}

void clsDataElement::BeginTypedValue() {
    if (!m_Extra || !m_Extra->NoValid) return;
    m_Extra->NoValid.reset();
    m_Extra->FirstGivenValue = true;
}

void clsDataElement::EndTypedValue() {
    if (m_Extra) m_Extra->FirstGivenValue = false;
}

bool clsDataElement::TakesFirstGivenValue() const {
    return m_Extra && m_Extra->FirstGivenValue;
}

void clsDataElement::CarryValueStateOf(const clsDataElement& source) {
    if (!source.HoldsNoValidValue()) {
        // A copy of a valid value ends what an earlier copy gave; a refusal of the element's
        // own stored value stays until a value is given to the element itself.
        if (m_Extra && m_Extra->NoValid && m_Extra->NoValid->CopiedFrom != nullptr) {
            m_Extra->NoValid.reset();
        }
        return;
    }
    EnsureExtra().NoValid = Extra::NoValidValue{platform::Variant(), platform::Variant(), false,
                                                &platform::PooledText(source.ValueToSet())};
}

}  // namespace datamodel
