#include "datamodel/run_end_view.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "datamodel/change_element_unit.h"
#include "datamodel/data_model.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/run_notes.h"
#include "datamodel/text_services.h"
#include "datamodel/value_form.h"
#include "framework/parameters.h"

namespace datamodel {

RunEndView::RunEndView(const framework::DTMContext& context) : m_Quiet(context.Parameters()) {
    Lay(context, nullptr, RunEnd::ProgramsEnd);
}

RunEndView::RunEndView(const framework::DTMContext& context, clsDataElement& element, RunEnd end)
    : m_Quiet(context.Parameters()) {
    Lay(context, &element, end);
}

void RunEndView::Lay(const framework::DTMContext& context, clsDataElement* only, RunEnd end) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return;
    framework::HartUnits* units = HartUnitsOf(context);
    m_Units = units;
    // The program's end cuts off the reads before the runs give back: a run's end is laid over
    // a read's where both noted an element.
    std::vector<RunNotesPtr> open = OpenRunNotes(*parameters);
    std::unordered_set<const clsDataElement*> laidValues;
    std::unordered_set<const clsDataElement*> laidLists;
    std::unordered_set<const clsDataElement*> laidUses;
    std::stable_partition(open.begin(), open.end(), [](const std::shared_ptr<RunNotes>& notes) {
        return notes->NotesKind() == RunNotes::Kind::Read;
    });
    for (const std::shared_ptr<RunNotes>& notes : open) {
        std::vector<DataElementRef> noted;
        if (only != nullptr) {
            noted.push_back(AsDataElement(parameters->Find(only->Name)));
        } else {
            noted = notes->Noted();
        }
        for (const DataElementRef& element : noted) {
            if (!element || (only != nullptr && element.get() != only)) continue;
            const std::optional<RunNotes::Left> left = notes->LeftAtEnd(*element, units, end);
            if (!left) continue;
            clsDataElement& e = *element;
            m_Was.push_back({element, e.TransientValue, e.nUnit, e.StatusFlags(),
                             e.PersistedFlags(), e.UnsentChange(), e.NoValidState()});
            if (left->Value) {
                laidValues.insert(&e);
                if (left->AsNoted) m_AsNoted.emplace_back(element, *left->AsNoted);
                e.TransientValue = left->Transient;
                e.nUnit = left->Unit;
                e.SetStatusFlags(left->Flags);
                e.SetUnsentChange(left->UnsentChange);
                e.SetNoValidState(left->NoValid);
            }
            const StatusFlagValue part = (left->Value ? sfPersistedMask & ~sfProtectedMask : 0) |
                                         (left->Mark ? sfProtectedMask : 0);
            e.SetPersistedFlags((e.PersistedFlags() & ~part) | (left->Persisted & part));
            // A use the rules claim, laid as noted: the give-back puts back none (NotedMarkBits),
            // the rules derive it from the values the end leaves.
            if ((part & sfValidity) != 0 && (e.NotedMarkBits() & sfValidity) == 0) {
                laidUses.insert(&e);
            }
            if (left->Value && only == nullptr && e.IsUnit()) LayDependents(context, e);
        }
        // The list the rules select for the values given back.
        std::vector<const clsDataElement*> listsLaid;
        const auto layLists = [&] {
            for (const RunNotes::ListLeft& list : notes->ListsAtEnd(end)) {
                if ((only != nullptr && list.Element.get() != only) ||
                    std::find(listsLaid.begin(), listsLaid.end(), list.Element.get()) !=
                        listsLaid.end()) {
                    continue;
                }
                listsLaid.push_back(list.Element.get());
                clsDataElement& e = *list.Element;
                laidLists.insert(&e);
                m_ListsWere.push_back({list.Element, e.CurValueListIndex(), e.ValueList()});
                if (list.Index >= 0) {
                    e.SelectValueList(list.Index, context);
                } else {
                    e.SetCurValueListIndex(static_cast<int16_t>(list.Index));
                }
            }
        };
        layLists();
        // What the way out stores after its give-back, on the values and lists laid, marked as
        // a change not yet sent where the converter holds another value; where that puts back
        // a value as it was before the run, the lists its rules had selected for the run go
        // back too.
        if (only != nullptr || end != RunEnd::ProgramsEnd) continue;
        const auto stored = notes->StoredAfterGiveBack(context);
        for (const auto& [element, value] : stored) {
            clsDataElement& e = *element;
            m_Was.push_back({element, e.TransientValue, e.nUnit, e.StatusFlags(),
                             e.PersistedFlags(), e.UnsentChange(), e.NoValidState()});
            e.TransientValue = value;
            e.SetUnsentChange(DiffersFromKnownDevice(e));
            laidValues.insert(&e);
        }
        if (!stored.empty()) layLists();
    }
    if (only == nullptr) {
        LayListsFollowing(context, laidValues, laidLists);
        LayUsesFollowing(context, laidValues, laidUses);
        LayDefinitions(context);
    }
    if (end != RunEnd::ProgramsEnd) return;
    // What a way out writes back to the converter, on the values laid: the value is the
    // converter's again where that end leaves it so (its input-error mark, the save's note).
    for (const std::shared_ptr<RunNotes>& notes : open) {
        for (const RunNotes::ConverterLeft& left : notes->ConverterAtEnd(context)) {
            if (!left.Element || (only != nullptr && left.Element.get() != only)) continue;
            clsDataElement& e = *left.Element;
            m_ConvertersWere.push_back({left.Element, e.DeviceValue, e.UnsentChange()});
            e.DeviceValue = left.Device;
            e.SetUnsentChange(left.UnsentChange);
        }
    }
}

void RunEndView::LayListsFollowing(const framework::DTMContext& context,
                                   const std::unordered_set<const clsDataElement*>& laidValues,
                                   const std::unordered_set<const clsDataElement*>& laidLists) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters || (laidValues.empty() && laidLists.empty())) return;
    // Computed from the laid values before any is selected: the rules select each list from
    // values, never from another list.
    for (const ListFollowingValues& list :
         DeviceRulesOf(context).ListsFollowingValues(*parameters)) {
        if (!list.Element) continue;
        clsDataElement& e = *list.Element;
        const bool follows =
            laidLists.contains(&e) ||
            std::any_of(list.Follows.begin(), list.Follows.end(), [&](const DataElementRef& value) {
                return laidValues.contains(value.get());
            });
        if (!follows || e.CurValueListIndex() == list.Index) continue;
        m_ListsWere.push_back({list.Element, e.CurValueListIndex(), e.ValueList()});
        e.SelectValueList(list.Index, context);
    }
}

void RunEndView::LayUsesFollowing(const framework::DTMContext& context,
                                  const std::unordered_set<const clsDataElement*>& laidValues,
                                  const std::unordered_set<const clsDataElement*>& laidUses) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters || (laidValues.empty() && laidUses.empty())) return;
    // Computed from the laid values before any use is laid.
    for (const UseFollowingValues& use : DeviceRulesOf(context).UsesFollowingValues(*parameters)) {
        if (!use.Element) continue;
        clsDataElement& e = *use.Element;
        const bool follows =
            laidUses.contains(&e) ||
            std::any_of(use.Follows.begin(), use.Follows.end(), [&](const DataElementRef& value) {
                return laidValues.contains(value.get());
            });
        if (!follows || e.Validity() == use.Valid) continue;
        m_UsesWere.push_back({use.Element, e.Validity()});
        e.SetValidity(use.Valid);
    }
}

void RunEndView::LayDefinitions(const framework::DTMContext& context) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!m_Units || !parameters || m_Was.empty()) return;
    const IDeviceRules& rules = DeviceRulesOf(context);
    // The user units whose factor a note lays, with what the factor held before the first.
    std::vector<std::pair<int32_t, const Was*>> laidFactors;
    for (int32_t code = 1; code < 256; ++code) {
        const DataElementRef factor = UserUnitFactorOf(context, code);
        if (!factor) continue;
        const auto first = std::find_if(m_Was.begin(), m_Was.end(),
                                        [&](const Was& was) { return was.Element == factor; });
        if (first != m_Was.end()) laidFactors.emplace_back(code, &*first);
    }
    framework::HartUnits laid = *m_Units;
    rules.DefineUserUnits(*parameters, laid);
    for (const auto& laidFactor : laidFactors) {
        const int32_t code = laidFactor.first;
        clsDataElement& factor = *laidFactor.second->Element;
        const bool redefined = m_Units->CanConvertInto(code, laid, code) &&
                               m_Units->ConvertInto(1.0, code, laid, code) != 1.0;
        // Nothing is carried into or out of a unit whose factor the project holds no valid
        // value for: the values stand as they were written.
        if (!redefined || factor.HoldsNoValidValue()) continue;
        if (CarryOver(context, *parameters, laid, code)) continue;
        // The rules refuse a factor that would take a value held in the unit beyond a Single:
        // the factor stays as the live table defines the unit.
        factor.TransientValue = laidFactor.second->Transient;
        rules.DefineUserUnits(*parameters, laid);
    }
    m_LiveUnits = *m_Units;
    *m_Units = laid;
    // The unit lists show the user units under the laid texts.
    bool renamed = false;
    for (int32_t code = 0; code < 256 && !renamed; ++code) {
        renamed = m_LiveUnits->UnitText(code) != laid.UnitText(code);
    }
    if (!renamed) return;
    for (const framework::DataElementPtr& item : *parameters) {
        const DataElementRef element = AsDataElement(item);
        if (element && !element->ValueList().empty()) {
            m_ListsWere.push_back({element, element->CurValueListIndex(), element->ValueList()});
        }
    }
    FillUnitValueLists(*m_Units, *parameters);
}

bool RunEndView::CarryOver(const framework::DTMContext& context,
                           const framework::Parameters& parameters,
                           const framework::HartUnits& laid, int32_t code) {
    const size_t first = m_RedefinedWere.size();
    const int32_t via = DeviceRulesOf(context).UserUnitPassage(code);
    try {
        // The values held in the unit, as the rules carry them.
        for (const DataElementRef& value : ValuesHeldIn(parameters, code)) {
            RedefinedWas& was = m_RedefinedWere.emplace_back();
            was.Element = value;
            was.Transient = value->TransientValue;
            was.Device = value->DeviceValue;
            was.Persistent = value->PersistentValue;
            CarryOverDefinition(*m_Units, laid, *value, via);
            // A note counted in the laid definition is laid as noted, as the give-back settles.
            for (auto noted = m_AsNoted.rbegin(); noted != m_AsNoted.rend(); ++noted) {
                if (noted->first != value) continue;
                if (noted->second.In(*value, &laid))
                    value->TransientValue = noted->second.Transient;
                break;
            }
            was.LaidTransient = value->TransientValue;
            was.LaidPersistent = value->PersistentValue;
        }
    } catch (const platform::VbError&) {
        for (size_t i = m_RedefinedWere.size(); i-- > first;) {
            const RedefinedWas& was = m_RedefinedWere[i];
            was.Element->TransientValue = was.Transient;
            was.Element->DeviceValue = was.Device;
            was.Element->PersistentValue = was.Persistent;
        }
        m_RedefinedWere.resize(first);
        return false;
    }
    return true;
}

void RunEndView::LayDependents(const framework::DTMContext& context, const clsDataElement& unit) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!m_Units || !parameters || unit.StandsInForRefusedValue()) return;
    try {
        const int32_t code = DependentsUnitOf(*m_Units, unit, platform::CLng(unit.TransientValue));
        // As UpdateUnitDependedParameter: in the base unit for a code that counts no value, all
        // or nothing, and nothing into or out of a user unit whose factor the project holds no
        // valid value for.
        if (!DependentsConvertInto(*parameters, unit, *m_Units, *m_Units, code)) return;
        const auto undefined = [&context](int32_t unitCode) {
            const DataElementRef factor = UserUnitFactorOf(context, unitCode);
            return factor && factor->HoldsNoValidValue();
        };
        if (undefined(code)) return;
        for (const std::string& name : unit.UnitDependedParameters()) {
            const DataElementRef dependent = AsDataElement(parameters->Find(name));
            if (!dependent || dependent->nUnit == code || undefined(dependent->nUnit)) continue;
            // One a note lays itself holds the unit that note gives it.
            const bool laid = std::any_of(m_Was.begin(), m_Was.end(),
                                          [&](const Was& was) { return was.Element == dependent; });
            if (laid) continue;
            m_DependentsWere.push_back(
                {dependent, dependent->TransientValue, dependent->DeviceValue, dependent->nUnit});
            ChangeElementUnit(*m_Units, *dependent, code);
        }
    } catch (const platform::VbError&) {
        // The remaining dependents keep their unit.
    }
}

std::vector<DataElementRef> RunEndView::Laid() const {
    std::vector<DataElementRef> laid;
    laid.reserve(m_Was.size());
    for (const Was& was : m_Was) laid.push_back(was.Element);
    return laid;
}

RunEndView::~RunEndView() {
    for (auto was = m_ConvertersWere.rbegin(); was != m_ConvertersWere.rend(); ++was) {
        was->Element->DeviceValue = was->Device;
        was->Element->SetUnsentChange(was->UnsentChange);
    }
    for (auto was = m_UsesWere.rbegin(); was != m_UsesWere.rend(); ++was) {
        was->Element->SetValidity(was->Valid);
    }
    for (auto was = m_ListsWere.rbegin(); was != m_ListsWere.rend(); ++was) {
        was->Element->SetValueList(was->List);
        was->Element->SetCurValueListIndex(was->Index);
    }
    for (auto was = m_RedefinedWere.rbegin(); was != m_RedefinedWere.rend(); ++was) {
        clsDataElement& e = *was->Element;
        if (SameInForm(e.PersistentValue, was->LaidPersistent)) {
            e.PersistentValue = was->Persistent;
        } else if (SameInForm(e.PersistentValue, was->LaidTransient)) {
            // A save wrote the laid value: the file holds the quantity the live value holds.
            e.PersistentValue = was->Transient;
        } else if (m_LiveUnits) {
            try {
                e.PersistentValue =
                    platform::Variant(platform::CSng(platform::Variant(m_Units->ConvertInto(
                        platform::CDbl(e.PersistentValue), e.nUnit, *m_LiveUnits, e.nUnit))));
            } catch (const platform::VbError&) {
                e.PersistentValue = was->Persistent;
            }
        }
        e.TransientValue = was->Transient;
        e.DeviceValue = was->Device;
    }
    if (m_LiveUnits) *m_Units = *m_LiveUnits;
    // Back in the reverse order: an element two runs noted ends as it was.
    for (auto was = m_Was.rbegin(); was != m_Was.rend(); ++was) {
        clsDataElement& e = *was->Element;
        e.TransientValue = was->Transient;
        e.nUnit = was->Unit;
        e.SetStatusFlags(was->Flags);
        e.SetPersistedFlags(was->Persisted);
        e.SetUnsentChange(was->UnsentChange);
        e.SetNoValidState(was->NoValid);
    }
    // A value a note laid after it was converted has got back what it held converted.
    for (auto was = m_DependentsWere.rbegin(); was != m_DependentsWere.rend(); ++was) {
        clsDataElement& e = *was->Element;
        try {
            ChangeElementUnit(*m_Units, e, was->Unit);
        } catch (const platform::VbError&) {
            e.nUnit = was->Unit;
        }
        e.TransientValue = was->Transient;
        e.DeviceValue = was->Device;
    }
}

}  // namespace datamodel
