/*
 * Weighs each element against a remembered value and validity, kept in a map keyed by the
 * element's address. Finding no entry is itself an answer: the InitialValue and valid, which is
 * why Store and TakeReference leave such elements out. A second map holds references while a
 * device exchange runs; HoldForExchange fills it from the first, and SettleExchange compares its
 * entries with what the elements hold by then. Remember overwrites a reference, so a caller that
 * wants to know of a change must ask before it remembers.
 */
#include "datamodel/announced_values.h"

#include <utility>

#include "datamodel/data_element.h"
#include "datamodel/value_form.h"

namespace datamodel {

const AnnouncedValues::Entry* AnnouncedValues::Find(
    const framework::DataElementPtr& element) const {
    const auto found = m_Values.find(element.get());
    // An entry does not keep its element alive, so a new element may get the address of a
    // destroyed one. The weak pointer then no longer yields the element asked about, and the stale
    // entry counts as none.
    if (found == m_Values.end() || found->second.Element.lock() != element) return nullptr;
    return &found->second;
}

namespace {

// The use the project file keeps for the element (a page's kept use; the use the rules derive
// counts as used); an element that is no data element has none.
bool ValidityOf(const framework::DataElementPtr& element) {
    const DataElementRef known = AsDataElement(element);
    return !known || known->FileValidity();
}

// Whether the reference of a data element holding value and use needs no entry: its
// InitialValue, used.
bool AtItsInitialValue(const clsDataElement& known, const platform::Variant& value, bool valid) {
    return valid && SameValue(known.InitialValue, value);
}

}  // namespace

bool AnnouncedValues::ValueDiffers(const framework::DataElementPtr& element) const {
    if (!element) return false;
    const platform::Variant value = element->IPrivateDataElement_TransientValue();
    if (const Entry* entry = Find(element)) return !SameValue(entry->Value, value);
    const DataElementRef known = AsDataElement(element);
    // Without an entry, an element that is no clsDataElement has no InitialValue to compare with,
    // so it counts as different until Store gives it an entry.
    return !known || !SameValue(known->InitialValue, value);
}

bool AnnouncedValues::ValidityDiffers(const framework::DataElementPtr& element) const {
    if (!element) return false;
    const Entry* entry = Find(element);
    return (entry ? entry->Valid : true) != ValidityOf(element);
}

AnnouncedValues::Seen AnnouncedValues::SeenOf(const framework::DataElementPtr& element) const {
    if (!element) return {};
    Entry reference = ReferenceOf(element);
    return Seen{std::move(reference.Value), reference.Valid};
}

bool AnnouncedValues::DiffersFrom(const framework::DataElementPtr& element, const Seen& seen) {
    if (!element) return false;
    return !SameValue(seen.Value, element->IPrivateDataElement_TransientValue()) ||
           seen.Valid != ValidityOf(element);
}

AnnouncedValues::Entry AnnouncedValues::ReferenceOf(
    const framework::DataElementPtr& element) const {
    if (const Entry* entry = Find(element)) return *entry;
    const DataElementRef known = AsDataElement(element);
    return Entry{element, known ? known->InitialValue : platform::Variant(), true};
}

void AnnouncedValues::HoldForExchange(const framework::DataElementPtr& element,
                                      bool heldNoValidValue) {
    if (!element) return;
    const auto held = m_HeldForExchange.find(element.get());
    // The first hold wins: if the reference is 5 and two notices bring 7 and then 5 again, the
    // second notice leaves the held 5 alone and the settling finds the same value. Only
    // heldNoValidValue still alters an entry, and a later call without it does not take the Null
    // back.
    if (held != m_HeldForExchange.end() && held->second.Element.lock() == element) {
        if (heldNoValidValue) held->second.Value = platform::Variant::Null();
        return;
    }
    // Null equals no value an element holds.
    Entry reference = ReferenceOf(element);
    if (heldNoValidValue) reference.Value = platform::Variant::Null();
    m_HeldForExchange.insert_or_assign(element.get(), std::move(reference));
}

bool AnnouncedValues::SettleExchange(
    const std::function<bool(const framework::IPrivateDataElement&)>& weighedLater) {
    bool changed = false;
    std::unordered_map<const framework::IPrivateDataElement*, Entry> later;
    for (auto& [address, held] : m_HeldForExchange) {
        const framework::DataElementPtr element = held.Element.lock();
        if (!element) continue;
        if (weighedLater && weighedLater(*element)) {
            later.emplace(address, std::move(held));
            continue;
        }
        // Validity is weighed before the stored value is looked at, because the continue below
        // skips the value comparison only.
        if (held.Valid != ValidityOf(element)) changed = true;
        const platform::Variant value = element->IPrivateDataElement_TransientValue();
        // A value the project file holds already (as loaded or last saved) changes nothing there.
        const platform::Variant stored = element->IPrivateDataElement_PersistentValue();
        // SameValue takes numbers of different subtypes as equal, so the types are compared too: a
        // stored Integer 5 does not excuse a Double 5.
        if (!stored.IsEmpty() && stored.VarType() == value.VarType() && SameValue(stored, value)) {
            continue;
        }
        if (!SameValue(held.Value, value)) changed = true;
    }
    m_HeldForExchange = std::move(later);
    return changed;
}

void AnnouncedValues::Store(const framework::DataElementPtr& element) {
    platform::Variant value = element->IPrivateDataElement_TransientValue();
    const DataElementRef known = AsDataElement(element);
    const bool valid = ValidityOf(element);
    if (known && AtItsInitialValue(*known, value, valid)) {
        // An older entry has to go here, or Find would go on returning the former value instead of
        // the InitialValue.
        m_Values.erase(element.get());
    } else {
        m_Values.insert_or_assign(element.get(), Entry{element, std::move(value), valid});
    }
}

void AnnouncedValues::Remember(const framework::DataElementPtr& element) {
    if (element) Store(element);
}

void AnnouncedValues::KeepReference(const framework::DataElementPtr& element) {
    // An existing entry is the reference already and stays. Before TakeReference nothing is
    // stored, so references simply follow the new InitialValue.
    if (!element || !m_ReferenceTaken || Find(element)) return;
    if (const DataElementRef known = AsDataElement(element)) {
        m_Values.insert_or_assign(element.get(), Entry{element, known->InitialValue, true});
    }
}

bool AnnouncedValues::RememberAll(const framework::Parameters& parameters, int32_t modeMask) {
    bool changed = false;
    for (const framework::DataElementPtr& element : parameters) {
        // The comparison must come before Remember, which makes the two equal. The mask decides
        // only what is reported; elements outside it are remembered as well. For a null element
        // Differs is false, so its mode is not read.
        if (Differs(element) && (element->IPrivateDataElement_ElementMode() & modeMask) != 0) {
            changed = true;
        }
        Remember(element);
    }
    return changed;
}

void AnnouncedValues::TakeReference(const framework::Parameters& parameters) {
    m_Values.clear();
    m_HeldForExchange.clear();
    for (const framework::DataElementPtr& element : parameters) {
        if (!element) continue;
        // Store without its copies: most elements hold their initial value, and the entries
        // were just cleared, so such an element needs no look at them.
        const auto* known = dynamic_cast<const clsDataElement*>(element.get());
        if (!known) {
            Store(element);
            continue;
        }
        const bool valid = known->FileValidity();
        if (!AtItsInitialValue(*known, known->TransientValue, valid)) {
            m_Values.insert_or_assign(element.get(), Entry{element, known->TransientValue, valid});
        }
    }
    // From here on KeepReference stores entries, until Clear resets the flag.
    m_ReferenceTaken = true;
}

}  // namespace datamodel
