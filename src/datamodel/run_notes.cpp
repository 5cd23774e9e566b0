#include "datamodel/run_notes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

#include "datamodel/change_element_unit.h"
#include "datamodel/data_model.h"
#include "datamodel/hart_response.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/value_form.h"
#include "datamodel/value_types.h"
#include "framework/hart_units.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace datamodel {

namespace {

// value, counted in `from` (one `from` being `scale` catalogue units when counted), in `to` as
// the table defines it now, as a Single as a unit change leaves it (SingleInUnit); the value
// itself where nothing converts. A unit redefined since is counted as the rules carry a value over
// to its new definition: out into the unit `via` under the old one, as a Single, and back.
platform::Variant QuantityIn(const framework::HartUnits& units, const clsDataElement& element,
                             const platform::Variant& value, int32_t from,
                             std::optional<double> scale, int32_t to, int32_t via = 0) {
    if (!CountsInAUnit(from) || !CountsInAUnit(to) || !ConvertsNumber(value)) return value;
    const std::optional<double> now = UnitScale(&units, element, from);
    const bool redefined = scale && now && *scale != *now;
    if (from == to && !redefined) return value;
    try {
        const double number = platform::CDbl(value);
        if (!redefined) return platform::Variant(SingleInUnit(units, number, from, to));
        // A unit redefined since (a user unit's factor) counts through the catalogue unit, or
        // through the rules' intermediate unit where it stays the unit in force.
        const bool passes = redefined && from == to && CountsInAUnit(via) && via != from &&
                            units.CanConvert(via, to) && units.CanConvert(element.nInitUnit, via);
        double converted = 0;
        if (passes) {
            const double out = units.Convert(number * *scale, element.nInitUnit, via);
            converted = units.Convert(
                platform::CDbl(platform::Variant(platform::CSng(platform::Variant(out)))), via, to);
        } else {
            converted = units.Convert(number * *scale, element.nInitUnit, to);
        }
        return platform::Variant(platform::CSng(platform::Variant(converted)));
    } catch (const platform::VbError&) {
        return value;
    }
}

// Whether the element's lists hold one numbered index, which SelectValueList would select (a
// malformed list text holds none).
bool HoldsListNumbered(const clsDataElement& element, int32_t index) {
    if (index < INT16_MIN || index > INT16_MAX) return false;
    const std::vector<std::string> pieces = platform::Split(element.ValueLists(), ":{");
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const size_t brace = piece.find('}');
        const std::string number = brace == std::string::npos ? piece : piece.substr(brace + 1);
        double value = 0;
        if (!platform::TryParseNumber(number, value) || value != std::floor(value)) return false;
        if (value == index) return pieces[i + 1].find('}') != std::string::npos;
    }
    return false;
}

}  // namespace

bool RunNotes::Counted::In(const clsDataElement& element, const framework::HartUnits* units) const {
    const std::optional<double> scale = UnitScale(units, element, Unit);
    return element.nUnit == Unit && scale && *scale == Scale;
}

void RunNotes::Open(const std::shared_ptr<framework::Parameters>& parameters) {
    Close();
    m_Parameters = parameters;
    m_Open = true;
    ++m_Run;
    if (parameters) parameters->Notes().Open(shared_from_this());
}

void RunNotes::Close() {
    const auto parameters = m_Parameters.lock();
    if (parameters) parameters->Notes().Close(this);
    const bool wasOpen = std::exchange(m_Open, false);
    m_Notes.clear();
    m_Index.clear();
    m_Lists.clear();
    m_ListsByRead.clear();
    m_TakenFromRun.clear();
    m_BeforeOutside.clear();
    m_Strays.clear();
    m_Outside.clear();
    m_OutsideByRead.clear();
    m_TakenOver.clear();
    m_TakenBy.clear();
    m_PutBack.clear();
    m_ConvertedGivingBack.clear();
    m_GivenBack = false;
    m_PutOtherThanFile = false;
    m_LeftUnsent.clear();
    m_Ended.clear();
    // The status shown weighs the ends of the open method runs with the reads on the line cut
    // off (ShownDataStatus): a read's end, which leaves its stores standing or given back,
    // changes what it weighs. (A method run's end tells it too, EndMethodRun.)
    if (!wasOpen || m_Kind != Kind::Read || !parameters) return;
    const std::vector<RunNotesPtr> open = OpenRunNotes(*parameters);
    if (std::any_of(open.begin(), open.end(),
                    [](const RunNotesPtr& run) { return run->NotesKind() == Kind::MethodRun; })) {
        TellDataStatusShown(*parameters);
    }
}

bool RunNotes::StoredFromOutsideAtProgramsEnd(const clsDataElement& element) const {
    if (!m_Outside.contains(&element)) return false;
    const auto by = m_OutsideByRead.find(&element);
    if (by == m_OutsideByRead.end()) return true;
    const auto parameters = m_Parameters.lock();
    if (!parameters) return true;
    const std::vector<RunNotesPtr> open = OpenRunNotes(*parameters);
    return std::none_of(open.begin(), open.end(), [&by](const RunNotesPtr& run) {
        return run.get() == by->second.Read && run->m_Run == by->second.Run;
    });
}

const framework::HartUnits* RunNotes::Units() const {
    const auto parameters = m_Parameters.lock();
    const auto context = parameters ? parameters->Context() : nullptr;
    return context ? HartUnitsOf(*context) : nullptr;
}

int32_t RunNotes::Passage(int32_t code) const {
    const auto parameters = m_Parameters.lock();
    const auto context = parameters ? parameters->Context() : nullptr;
    return context ? DeviceRulesOf(*context).UserUnitPassage(code) : 0;
}

RunNotes::Held RunNotes::Take(const DataElementRef& element) const {
    Held held;
    held.Element = element;
    held.Transient = element->TransientValue;
    held.Persistent = element->PersistentValue;
    held.Device = element->DeviceValue;
    held.Unit = element->nUnit;
    held.Flags = element->StatusFlags();
    held.Persisted = element->PersistedFlags();
    held.FileFlags = element->PersistedFlags();
    held.Scale = UnitScale(Units(), *element, element->nUnit);
    held.CmdErr = element->CmdErr();
    held.UnsentChange = element->UnsentChange();
    held.NoValid = element->NoValidState();
    return held;
}

bool RunNotes::NeverNoted(const clsDataElement& element) const {
    for (const std::string& prefix : m_NeverNoted) {
        if (element.Name.starts_with(prefix)) return true;
    }
    return false;
}

void RunNotes::Note(const DataElementRef& element) {
    if (!element || m_Index.contains(element.get())) return;
    m_Index.emplace(element.get(), m_Notes.size());
    m_Notes.push_back(Take(element));
}

const RunNotes::Held* RunNotes::Find(const clsDataElement* element) const {
    const auto found = m_Index.find(element);
    return found == m_Index.end() ? nullptr : &m_Notes[found->second];
}

std::optional<StatusFlagValue> RunNotes::NotedPersistedFlags(const clsDataElement& element) const {
    const Held* held = Find(&element);
    if (held == nullptr || !held->Mark) return std::nullopt;
    return held->Persisted;
}

std::optional<bool> RunNotes::NotedUnsentChange(const clsDataElement& element) const {
    const Held* held = Find(&element);
    if (held == nullptr || !held->Value) return std::nullopt;
    return held->UnsentChange;
}

void RunNotes::TakePart(Held& into, const Held& from, framework::StoredPart part) {
    if (part == framework::StoredPart::Mark) {
        into.Persisted = (into.Persisted & ~sfProtectedMask) | (from.Persisted & sfProtectedMask);
        into.FileFlags = (into.FileFlags & ~sfProtectedMask) | (from.FileFlags & sfProtectedMask);
        into.Mark = true;
        return;
    }
    const Held mark = into;
    into = from;
    into.Mark = mark.Mark;
    into.Persisted = (from.Persisted & ~sfProtectedMask) | (mark.Persisted & sfProtectedMask);
    into.FileFlags = (from.FileFlags & ~sfProtectedMask) | (mark.FileFlags & sfProtectedMask);
    into.Value = true;
}

bool RunNotes::GoesBackAlways(const clsDataElement& element, framework::StoredPart part) const {
    return std::any_of(m_EveryEnd.begin(), m_EveryEnd.end(), [&](const EveryEnd& one) {
        return one.Part == part && element.Name.starts_with(one.Prefix);
    });
}

void RunNotes::EndPart(const clsDataElement* element, framework::StoredPart part) {
    const auto found = m_Index.find(element);
    if (found == m_Index.end()) return;
    Held& held = m_Notes[found->second];
    (part == framework::StoredPart::Value ? held.Value : held.Mark) = false;
    if (!held.Value && !held.Mark) Forget(element);
}

void RunNotes::SetEndGivesBack(bool givesBack) {
    if (m_EndGivesBack == givesBack) return;
    m_EndGivesBack = givesBack;
    const auto parameters = m_Parameters.lock();
    if (m_Open && parameters) TellDataStatusShown(*parameters);
}

std::vector<std::pair<DataElementRef, platform::Variant>> RunNotes::StoredAfterGiveBack(
    const framework::DTMContext& context) const {
    if (!m_AfterGiveBack || !m_Open || !m_EndGivesBack || m_GivenBack) return {};
    return m_AfterGiveBack(context);
}

std::vector<RunNotes::ConverterLeft> RunNotes::ConverterAtEnd(
    const framework::DTMContext& context) const {
    if (!m_ConverterAfterEnd || !m_Open) return {};
    return m_ConverterAfterEnd(context);
}

std::optional<RunNotes::Left> RunNotes::LeftAtEnd(const clsDataElement& element,
                                                  const framework::HartUnits* units,
                                                  RunEnd end) const {
    const Held* held = m_Open ? Find(&element) : nullptr;
    if (held == nullptr) return std::nullopt;
    // After its give-back what a run stores is final: the element holds what is kept.
    const bool givesBack =
        (end == RunEnd::ProgramsEnd || m_Kind == Kind::Read) && m_EndGivesBack && !m_GivenBack;
    Held now = m_Kind == Kind::Read ? ReadPuts(*held, units) : InForce(*held, units);
    now.Value = now.Value && (givesBack || GoesBackAlways(element, framework::StoredPart::Value));
    now.Mark = now.Mark && (givesBack || GoesBackAlways(element, framework::StoredPart::Mark));
    // The program's end cuts off a read first: the notes it took over from a run still open go
    // back to that run, whose end then gives back its part as that run's end does.
    for (const TakenOver& taken : m_TakenOver) {
        if (taken.RunGaveBack || taken.Note.Element.get() != &element || !Holds(element)) continue;
        const std::shared_ptr<RunNotes> from = taken.From.lock();
        if (!from || !from->m_Open || from->m_Run != taken.Run) continue;
        const bool fromGivesBack = (end == RunEnd::ProgramsEnd || from->m_Kind == Kind::Read) &&
                                   from->m_EndGivesBack && !from->m_GivenBack;
        const Held theirs = from->InForce(taken.Note, units);
        for (const framework::StoredPart part :
             {framework::StoredPart::Value, framework::StoredPart::Mark}) {
            if (Noted(taken.Note, part) && (fromGivesBack || from->GoesBackAlways(element, part))) {
                TakePart(now, theirs, part);
            }
        }
    }
    if (!now.Value && !now.Mark) return std::nullopt;
    Left left;
    left.Value = now.Value;
    left.Mark = now.Mark;
    left.Transient = now.Transient;
    left.Unit = now.Unit;
    left.Flags = now.Flags;
    left.Persisted = now.Persisted;
    left.UnsentChange = now.UnsentChange;
    left.NoValid = now.NoValid;
    if (now.Value) left.AsNoted = now.AsNoted;
    return left;
}

RunNotes::Held RunNotes::ReadPuts(const Held& noted, const framework::HartUnits* units) const {
    // A note this read took over from a run that has given back since: the read puts back what
    // the run's note holds, as the run would have.
    const auto taken =
        std::find_if(m_TakenOver.begin(), m_TakenOver.end(), [&noted](const TakenOver& one) {
            return one.RunGaveBack && one.Note.Element == noted.Element;
        });
    if (taken == m_TakenOver.end()) return InForce(noted, units);
    // Only the parts this read still holds: a part stored from outside since stays.
    Held held = InForce(taken->Note, units);
    held.Value = held.Value && noted.Value;
    held.Mark = held.Mark && noted.Mark;
    held.StoredByRun = held.StoredByRun || noted.StoredByRun;
    return held;
}

void RunNotes::TakeOver(const std::shared_ptr<RunNotes>& from, Held held) {
    m_TakenOver.push_back({from, from->m_Run, std::move(held)});
    from->m_TakenBy.push_back(weak_from_this());
}

void RunNotes::ReadGaveBack(const RunNotes& read) {
    for (auto it = m_OutsideByRead.begin(); it != m_OutsideByRead.end();) {
        if (it->second.Read == &read && it->second.Run == read.m_Run) {
            m_Outside.erase(it->first);
            it = m_OutsideByRead.erase(it);
        } else {
            ++it;
        }
    }
    // The lists its stores selected go back with them: this run's notes of them stand again.
    for (auto it = m_ListsByRead.begin(); it != m_ListsByRead.end();) {
        if (it->By.Read != &read || it->By.Run != read.m_Run) {
            ++it;
            continue;
        }
        const clsDataElement* element = it->Note.Before.Element.get();
        const auto at = std::find_if(
            m_Lists.begin(), m_Lists.end(),
            [element](const ListNote& one) { return one.Before.Element.get() == element; });
        if (at == m_Lists.end()) {
            m_Lists.push_back(std::move(it->Note));
        } else {
            // The run selected it again since: the index of before the run is the older note's.
            at->Before = it->Note.Before;
            for (const clsDataElement* v : it->Note.SelectedFor) {
                if (std::find(at->SelectedFor.begin(), at->SelectedFor.end(), v) ==
                    at->SelectedFor.end()) {
                    at->SelectedFor.push_back(v);
                }
            }
        }
        it = m_ListsByRead.erase(it);
    }
}

bool RunNotes::ReadOnTheLine(const StoredByRead& by) const {
    const auto parameters = m_Parameters.lock();
    if (!parameters) return false;
    const std::vector<RunNotesPtr> open = OpenRunNotes(*parameters);
    return std::any_of(open.begin(), open.end(), [&by](const RunNotesPtr& run) {
        return run.get() == by.Read && run->m_Run == by.Run;
    });
}

void RunNotes::TellReadsGivenBack() {
    for (const std::weak_ptr<RunNotes>& one : m_TakenBy) {
        const auto read = one.lock();
        if (!read) continue;
        for (TakenOver& taken : read->m_TakenOver) {
            if (taken.From.lock().get() == this && taken.Run == m_Run) taken.RunGaveBack = true;
        }
    }
}

void RunNotes::HandBack(const Held& held) {
    if (!m_Open) return;
    const auto found = m_Index.find(held.Element.get());
    if (found != m_Index.end()) {
        // The part the read took over joins the part this run still notes.
        Held& mine = m_Notes[found->second];
        if (held.Value && !mine.Value) TakePart(mine, held, framework::StoredPart::Value);
        if (held.Mark && !mine.Mark) TakePart(mine, held, framework::StoredPart::Mark);
        return;
    }
    m_Outside.erase(held.Element.get());
    m_OutsideByRead.erase(held.Element.get());
    m_Index.emplace(held.Element.get(), m_Notes.size());
    m_Notes.push_back(held);
}

std::vector<DataElementRef> RunNotes::Noted() const {
    std::vector<DataElementRef> noted;
    noted.reserve(m_Notes.size());
    for (const Held& held : m_Notes) noted.push_back(held.Element);
    return noted;
}

bool RunNotes::Holds(const clsDataElement& element) const {
    const Held* held = Find(&element);
    return held != nullptr && held->Value;
}

bool RunNotes::HoldsMark(const clsDataElement& element) const {
    const Held* held = Find(&element);
    return held != nullptr && held->Mark;
}

void RunNotes::Forget(const clsDataElement* element) {
    const auto found = m_Index.find(element);
    if (found == m_Index.end()) return;
    const size_t at = found->second;
    m_Index.erase(found);
    if (at + 1 != m_Notes.size()) {
        m_Notes[at] = std::move(m_Notes.back());
        m_Index[m_Notes[at].Element.get()] = at;
    }
    m_Notes.pop_back();
}

void RunNotes::BeforeStore(framework::IPrivateDataElement& element, framework::StoreNotes* storer,
                           framework::StoredPart part) {
    if (m_Putting) return;
    auto* known = dynamic_cast<clsDataElement*>(&element);
    if (known == nullptr) return;
    if (part == framework::StoredPart::Conversion) {
        BeforeConversion(*known, storer);
        return;
    }
    auto* other = dynamic_cast<RunNotes*>(storer);
    // Another run's give-back undoes its own stores: no store from outside for this one,
    // unless this is a read, which then must not put back what it found over it.
    if (other != nullptr && other != this && (other->m_Putting || other->m_GivingBack) &&
        m_Kind != Kind::Read) {
        return;
    }
    if (storer != this) {
        // Final stores that span an exchange (FinalStores) weigh its answers with their own.
        if (m_Kind == Kind::Final) return;
        // A store from outside ends the note of the part it stores (the value, or the mark);
        // a read's store: the read holds that part until it has succeeded or given back.
        auto* read = other;
        const Held* held = Find(known);
        // What the element held before the run: its note, else what it holds before this
        // first store from outside.
        if (!framework::AreRulesStoring() && !m_Outside.contains(known)) {
            const bool noted = held != nullptr && held->Value;
            m_BeforeOutside.insert_or_assign(
                known, noted ? TakenValue{held->Transient, held->Unit}
                             : TakenValue{known->TransientValue.Get(), known->nUnit});
        }
        if (held != nullptr && !Noted(*held, part)) held = nullptr;
        // A list the value's rules selected for the run follows what the end leaves of it.
        if (held != nullptr && part == framework::StoredPart::Value && !m_GivenBack) {
            m_TakenFromRun.emplace(known, TakenValue{held->Transient, held->Unit});
        }
        // A value the run stored itself stays weighed at an end that keeps it (m_Ended).
        if (held != nullptr && m_Kind == Kind::MethodRun && part == framework::StoredPart::Value &&
            !m_GivenBack && held->StoredByRun &&
            std::none_of(m_Ended.begin(), m_Ended.end(),
                         [known](const Held& h) { return h.Element.get() == known; })) {
            m_Ended.push_back(*held);
        }
        if (held != nullptr && read != nullptr && read->m_Kind == Kind::Read && read->m_Open) {
            Held taken = *held;
            taken.Value = part == framework::StoredPart::Value;
            taken.Mark = part == framework::StoredPart::Mark;
            read->TakeOver(shared_from_this(), std::move(taken));
        } else if (m_GivingBack && m_Outside.contains(known)) {
            return;
        } else if (held != nullptr && m_Kind == Kind::MethodRun &&
                   part == framework::StoredPart::Value && !m_GivenBack &&
                   !platform::StrictEquals(held->Transient, known->TransientValue)) {
            known->NoteEndedRunsValue();
        }
        EndPart(known, part);
        // What the rules derive from a store from outside is no store of a door: a give-back
        // lets them derive it again from the values it leaves.
        if (!framework::AreRulesStoring()) {
            // A store of an open read stands only once the read has succeeded.
            const bool byRead = read != nullptr && read->m_Kind == Kind::Read && read->m_Open;
            const auto by = m_OutsideByRead.find(known);
            if (!m_Outside.contains(known)) {
                if (byRead) m_OutsideByRead[known] = {read, read->m_Run};
            } else if (by != m_OutsideByRead.end() &&
                       (!byRead || by->second.Read != read || by->second.Run != read->m_Run)) {
                m_OutsideByRead.erase(by);
            }
            m_Outside.insert(known);
        }
        return;
    }
    if (m_GivingBack) {
        // The rules follow what is given back; an element stored from outside keeps its value.
        if (m_Outside.contains(known) &&
            std::none_of(m_Strays.begin(), m_Strays.end(),
                         [known](const Held& h) { return h.Element.get() == known; })) {
            const auto parameters = m_Parameters.lock();
            const DataElementRef self =
                parameters ? AsDataElement(parameters->Find(known->Name)) : nullptr;
            if (self.get() == known) m_Strays.push_back(Take(self));
        }
        return;
    }
    if (m_GivenBack) {
        // What a run stores after its give-back is final.
        Forget(known);
        return;
    }
    const auto found = m_Index.find(known);
    if (found != m_Index.end() && Noted(m_Notes[found->second], part)) {
        if (part == framework::StoredPart::Value) m_Notes[found->second].StoredByRun = true;
        return;
    }
    if (NeverNoted(*known)) return;
    // A method run notes the values the project keeps, and every mark it sets: on an element
    // whose value it does not note (the validity the rules give a measured value's row) the
    // mark is noted alone.
    const bool valueNoted = m_Kind != Kind::MethodRun || known->KeepsValue() ||
                            GoesBackAlways(*known, framework::StoredPart::Value);
    if (part == framework::StoredPart::Value && !valueNoted) return;
    const auto parameters = m_Parameters.lock();
    const DataElementRef self = parameters ? AsDataElement(parameters->Find(known->Name)) : nullptr;
    if (self.get() != known) return;
    if (found != m_Index.end()) {
        // The other part is noted still: this part is noted as it is now.
        TakePart(m_Notes[found->second], Take(self), part);
        if (part == framework::StoredPart::Value) m_Notes[found->second].StoredByRun = true;
        return;
    }
    m_Outside.erase(known);
    m_OutsideByRead.erase(known);
    Note(self);
    if (!valueNoted) m_Notes.back().Value = false;
    m_Notes.back().StoredByRun = part == framework::StoredPart::Value;
}

void RunNotes::BeforeConversion(clsDataElement& element, framework::StoreNotes* storer) {
    if (storer != this || m_Kind == Kind::Final || m_Putting) return;
    if (m_GivingBack) {
        m_ConvertedGivingBack.insert(&element);
        return;
    }
    // What converts after the give-back is final; a value noted already keeps its note, and
    // another run's conversion leaves this run's note as it is (InForce counts it).
    if (m_GivenBack || Holds(element) || NeverNoted(element)) return;
    if (m_Kind == Kind::MethodRun && !element.KeepsValue() &&
        !GoesBackAlways(element, framework::StoredPart::Value)) {
        return;
    }
    const auto parameters = m_Parameters.lock();
    const DataElementRef self =
        parameters ? AsDataElement(parameters->Find(element.Name)) : nullptr;
    if (self.get() != &element) return;
    const auto found = m_Index.find(&element);
    if (found != m_Index.end()) {
        TakePart(m_Notes[found->second], Take(self), framework::StoredPart::Value);
        return;
    }
    m_Outside.erase(&element);
    m_OutsideByRead.erase(&element);
    Note(self);
}

bool RunNotes::WeighsLater(const framework::IPrivateDataElement& element) const {
    const auto* known = dynamic_cast<const clsDataElement*>(&element);
    return m_Kind != Kind::Read && known != nullptr && Holds(*known);
}

void RunNotes::BeforeListSelected(framework::IPrivateDataElement& element,
                                  framework::StoreNotes* storer) {
    auto* known = dynamic_cast<clsDataElement*>(&element);
    if (known == nullptr || !m_Open || m_Kind == Kind::Final) return;
    auto at = std::find_if(m_Lists.begin(), m_Lists.end(), [known](const ListNote& one) {
        return one.Before.Element.get() == known;
    });
    auto* other = dynamic_cast<RunNotes*>(storer);
    if (storer != this) {
        // Another run's give-back selects what its rules selected before it.
        if (other != nullptr && (other->m_Putting || other->m_GivingBack) && m_Kind != Kind::Read) {
            return;
        }
        // A selection from outside ends the note: one that follows an open read's store stands
        // only once the read has succeeded (a read that gives back hands it back, ReadGaveBack).
        std::erase_if(m_ListsByRead, [known, other](const ListByRead& one) {
            return one.Note.Before.Element.get() == known &&
                   (other == nullptr || one.By.Read != other || one.By.Run != other->m_Run);
        });
        if (at == m_Lists.end()) return;
        if (other != nullptr && other != this && other->m_Kind == Kind::Read && other->m_Open &&
            m_Kind != Kind::Read) {
            m_ListsByRead.push_back({std::move(*at), {other, other->m_Run}});
        }
        m_Lists.erase(at);
        return;
    }
    // The rules following the give-back select the noted list again, also for an element
    // whose value is never noted; after it, what the run's rules select is final. The
    // give-back's own puts are no selection either.
    if (m_Putting || m_GivingBack || m_GivenBack) return;
    if (at == m_Lists.end()) {
        const auto parameters = m_Parameters.lock();
        const DataElementRef self =
            parameters ? AsDataElement(parameters->Find(known->Name)) : nullptr;
        if (self.get() != known) return;
        at = m_Lists.insert(m_Lists.end(), ListNote{{self, known->CurValueListIndex()}, {}});
    }
    const auto* trigger = dynamic_cast<const clsDataElement*>(framework::RuleTrigger());
    std::vector<const clsDataElement*>& selectedFor = at->SelectedFor;
    if (trigger != nullptr && trigger != known &&
        std::find(selectedFor.begin(), selectedFor.end(), trigger) == selectedFor.end()) {
        selectedFor.push_back(trigger);
    }
}

bool RunNotes::ChangedFromOutside(const clsDataElement& element) const {
    if (!m_Outside.contains(&element)) return false;
    const auto before = m_BeforeOutside.find(&element);
    return before == m_BeforeOutside.end() || element.nUnit != before->second.Unit ||
           !platform::StrictEquals(element.TransientValue.Get(), before->second.Transient);
}

bool RunNotes::EndLeavesTakenValue(const clsDataElement* element) const {
    const auto taken = m_TakenFromRun.find(element);
    if (taken == m_TakenFromRun.end()) return false;
    // A read that took the note over gives it back to this run at its cut-off.
    for (const std::weak_ptr<RunNotes>& one : m_TakenBy) {
        const auto read = one.lock();
        if (!read || !read->m_Open || !read->Holds(*element)) continue;
        for (const TakenOver& note : read->m_TakenOver) {
            if (note.Note.Element.get() == element && note.Note.Value && !note.RunGaveBack &&
                note.Run == m_Run && note.From.lock().get() == this) {
                return false;
            }
        }
    }
    const Held* held = Find(element);
    const bool givenBack = held != nullptr && held->Value;
    const platform::Variant& value = givenBack ? held->Transient : element->TransientValue.Get();
    const uint8_t unit = givenBack ? held->Unit : element->nUnit;
    return unit != taken->second.Unit || !platform::StrictEquals(value, taken->second.Transient);
}

bool RunNotes::ValuesNameNoList(const clsDataElement& element) const {
    const auto parameters = m_Parameters.lock();
    const auto context = parameters ? parameters->Context() : nullptr;
    if (!context) return false;
    for (const ListFollowingValues& list :
         DeviceRulesOf(*context).ListsFollowingValues(*parameters)) {
        if (list.Element.get() == &element) return !HoldsListNumbered(element, list.Index);
    }
    return false;
}

std::vector<const RunNotes::ListNote*> RunNotes::ListsGivenBack() const {
    std::vector<const ListNote*> lists;
    // A read on the line is cut off before this run ends, which hands back the notes of the
    // lists its stores selected.
    std::vector<const ListNote*> notes;
    for (const ListNote& note : m_Lists) notes.push_back(&note);
    for (const ListByRead& one : m_ListsByRead) {
        if (ReadOnTheLine(one.By)) notes.push_back(&one.Note);
    }
    for (const ListNote* at : notes) {
        const ListNote& note = *at;
        // A value taken over from the run that the end leaves otherwise than before it takes
        // its list along, where it names one; one that names none (a module code no list is
        // numbered by, whatever slot and code) leaves the list of before the run, as its store
        // would have left it without the run.
        const bool follows =
            std::any_of(note.SelectedFor.begin(), note.SelectedFor.end(),
                        [this](const clsDataElement* e) { return EndLeavesTakenValue(e); });
        if (!follows || ValuesNameNoList(*note.Before.Element)) lists.push_back(&note);
    }
    return lists;
}

std::vector<RunNotes::ListLeft> RunNotes::ListsAtEnd(RunEnd end) const {
    if ((end == RunEnd::AsShown && m_Kind != Kind::Read) || !m_Open || !m_EndGivesBack ||
        m_GivenBack) {
        return {};
    }
    std::vector<ListLeft> lists;
    for (const ListNote* note : ListsGivenBack()) lists.push_back(note->Before);
    return lists;
}

void RunNotes::FileWritten(const framework::IPrivateDataElement& element) {
    const auto* known = dynamic_cast<const clsDataElement*>(&element);
    if (known == nullptr) return;
    // What the file holds now is what a read that gives back weighs against and puts back as
    // the file's value.
    // It is counted in the unit and definition it was written in (a view's laid definition).
    const std::optional<double> scale = UnitScale(Units(), *known, known->nUnit);
    const auto written = [known, scale](Held& held) {
        held.FileFlags = known->PersistedFlags();
        held.Persistent = known->PersistentValue;
        held.Saved = true;
        held.FileUnit = known->nUnit;
        held.FileScale = scale;
    };
    const auto found = m_Index.find(known);
    if (found != m_Index.end()) written(m_Notes[found->second]);
    for (TakenOver& taken : m_TakenOver) {
        if (taken.Note.Element.get() == known) written(taken.Note);
    }
    for (Held& ended : m_Ended) {
        if (ended.Element.get() == known) written(ended);
    }
}

std::function<void()> RunNotes::KeepFileKnowledge() {
    if (!m_Open) return {};
    // What FileWritten sets, per note and per note taken over, in their order now.
    struct Known {
        const clsDataElement* Element = nullptr;
        StatusFlagValue FileFlags = 0;
        platform::Variant Persistent;
        bool Saved = false;
        std::optional<uint8_t> FileUnit;
        std::optional<double> FileScale;
    };
    const auto know = [](const Held& held) {
        return Known{held.Element.get(), held.FileFlags, held.Persistent,
                     held.Saved,         held.FileUnit,  held.FileScale};
    };
    const auto put = [](Held& held, const Known& known) {
        held.FileFlags = known.FileFlags;
        held.Persistent = known.Persistent;
        held.Saved = known.Saved;
        held.FileUnit = known.FileUnit;
        held.FileScale = known.FileScale;
    };
    std::vector<Known> notes;
    notes.reserve(m_Notes.size());
    for (const Held& held : m_Notes) notes.push_back(know(held));
    std::vector<Known> takenOver;
    takenOver.reserve(m_TakenOver.size());
    for (const TakenOver& taken : m_TakenOver) takenOver.push_back(know(taken.Note));
    std::vector<Known> ended;
    ended.reserve(m_Ended.size());
    for (const Held& held : m_Ended) ended.push_back(know(held));
    return [weak = weak_from_this(), run = m_Run, notes = std::move(notes),
            takenOver = std::move(takenOver), ended = std::move(ended), put] {
        const std::shared_ptr<RunNotes> self = weak.lock();
        // Notes closed or opened again since know another file.
        if (!self || !self->m_Open || self->m_Run != run) return;
        for (const Known& known : notes) {
            const auto found = self->m_Index.find(known.Element);
            if (found != self->m_Index.end()) put(self->m_Notes[found->second], known);
        }
        for (size_t i = 0; i < takenOver.size() && i < self->m_TakenOver.size(); ++i) {
            Held& held = self->m_TakenOver[i].Note;
            if (held.Element.get() == takenOver[i].Element) put(held, takenOver[i]);
        }
        for (size_t i = 0; i < ended.size() && i < self->m_Ended.size(); ++i) {
            Held& held = self->m_Ended[i];
            if (held.Element.get() == ended[i].Element) put(held, ended[i]);
        }
    };
}

void RunNotes::CutOff() {
    if (m_Kind != Kind::Read || !m_Open || !m_CutOff) return;
    const std::function<void()> cutOff = m_CutOff;
    cutOff();
}

bool RunNotes::HoldsAsOwn(const framework::IPrivateDataElement& element) const {
    if (!m_Open || m_GivenBack || m_HeldAsOwn.empty()) return false;
    const auto* known = dynamic_cast<const clsDataElement*>(&element);
    if (known == nullptr ||
        std::none_of(m_HeldAsOwn.begin(), m_HeldAsOwn.end(), [known](const std::string& prefix) {
            return known->Name.starts_with(prefix);
        })) {
        return false;
    }
    // Only the run's own instance's element: another instance's of the same path is not held.
    const auto parameters = m_Parameters.lock();
    return parameters && parameters->Find(known->Name).get() == known;
}

bool RunNotes::HoldsNote(const Held& held) const {
    const clsDataElement& e = *held.Element;
    // As noted, subtype included: a read's Byte over the project's Integer would otherwise stay
    // and change the project file.
    const bool mark =
        !held.Mark || (e.PersistedFlags() & sfProtectedMask) == (held.Persisted & sfProtectedMask);
    if (!held.Value) return mark;
    const bool common =
        mark && SameInForm(e.TransientValue, held.Transient) && e.nUnit == held.Unit &&
        e.StatusFlags() == held.Flags &&
        (e.PersistedFlags() & ~sfProtectedMask) == (held.Persisted & ~sfProtectedMask) &&
        e.UnsentChange() == held.UnsentChange &&
        e.HoldsNoValidValue() == (held.NoValid.has_value() || (held.Flags & sfInputErrorMask) != 0);
    if (m_Kind == Kind::MethodRun) return common;
    return common && SameInForm(e.PersistentValue, held.Persistent) && e.CmdErr() == held.CmdErr;
}

void RunNotes::Put(const Held& held) const {
    clsDataElement& e = *held.Element;
    // A use the rules claim follows the values put back, not the note.
    const StatusFlagValue mark = e.NotedMarkBits();
    if (!held.Value) {
        // The mark alone: a store from outside ended the note of the value.
        e.SetPersistedFlags((e.PersistedFlags() & ~mark) | (held.Persisted & mark));
        return;
    }
    const StatusFlagValue kept = held.Mark ? (sfPersistedMask & ~sfProtectedMask) | mark
                                           : sfPersistedMask & ~sfProtectedMask;
    const bool wentWithValue = DeviceWentWithValue(held);
    e.TransientValue = held.Transient;
    e.nUnit = held.Unit;
    // An answer that could not be decoded stays the converter's (no run gives that state back),
    // and so does the device error its row shows.
    e.SetStatusFlags(e.UndecodedDeviceValue().empty()
                         ? held.Flags
                         : (held.Flags & ~(sfCommErrorMask | sfCmdErrorMask)) |
                               kCmdClassTooFewBytes);
    e.SetPersistedFlags((e.PersistedFlags() & ~kept) | (held.Persisted & kept));
    e.SetNoValidState(held.NoValid);
    if (wentWithValue) {
        // The converter's value went with the value through every conversion since: it goes
        // back with it, and so does the mark of a change not yet sent.
        e.DeviceValue = held.Device;
        e.SetUnsentChange(held.UnsentChange);
    } else {
        // A value that equalled the converter's when noted, given back where the converter
        // holds another value now, is a change not yet sent. The converter's answers stay known.
        const bool leftUnsent = !held.UnsentChange && !held.Device.IsEmpty() &&
                                !e.DeviceValue.IsEmpty() &&
                                platform::StrictEquals(held.Transient, held.Device) &&
                                !platform::StrictEquals(held.Transient, e.DeviceValue);
        // A read puts back beside the converter's answers: where the converter is known to hold
        // another value, the value put back is a change not yet sent, also where the converter's
        // value was unknown when noted.
        const bool unsentForRead = m_Kind != Kind::MethodRun && !e.DeviceValue.IsEmpty() &&
                                   !platform::StrictEquals(held.Transient, e.DeviceValue);
        e.SetUnsentChange(held.UnsentChange || leftUnsent || unsentForRead);
        if (leftUnsent) m_LeftUnsent.push_back(&e);
        // A value a method run gives back to the state "holds no valid value" goes back whole:
        // the read that ended the state brought the device value with it, which is unknown
        // again where it was. What a run wrote to the converter of a valid value stays known.
        if (m_Kind == Kind::MethodRun && held.NoValid && held.Device.IsEmpty()) {
            e.DeviceValue = held.Device;
        }
    }
    if (m_Kind == Kind::MethodRun) return;
    // A read gives back the file's value it replaced as well.
    e.PersistentValue = held.Persistent;
    e.SetCmdErr(held.CmdErr);
}

bool RunNotes::GivesBackUnitOf(const clsDataElement& element) const {
    return std::any_of(m_Notes.begin(), m_Notes.end(), [&element](const Held& held) {
        return held.Value && held.Element->IsUnit() &&
               held.Element->IsInUnitDependendCollection(element.Name);
    });
}

RunNotes::Held RunNotes::InForce(const Held& held, const framework::HartUnits* units) const {
    const clsDataElement& e = *held.Element;
    if (!held.Value || !units || !CountsInAUnit(held.Unit)) return held;
    const int32_t unit = GivesBackUnitOf(e) ? held.Unit : e.nUnit;
    Held now = held;
    if (held.Scale && !held.AsNoted) {
        now.AsNoted = Counted{held.Transient, held.Persistent, held.Device, held.Unit, *held.Scale};
        // A saved value written in another definition is no number of the note's.
        now.AsNoted->SavedAsNoted =
            !held.FileUnit || (*held.FileUnit == held.Unit && held.FileScale == held.Scale);
    }
    const int32_t via = Passage(held.Unit);
    now.Transient = QuantityIn(*units, e, held.Transient, held.Unit, held.Scale, unit, via);
    // The saved value a save wrote is counted in the unit and definition it was written in.
    const int32_t fileUnit = held.FileUnit.value_or(held.Unit);
    const std::optional<double> fileScale = held.FileUnit ? held.FileScale : held.Scale;
    now.Persistent =
        QuantityIn(*units, e, held.Persistent, fileUnit, fileScale, unit, Passage(fileUnit));
    now.Device = QuantityIn(*units, e, held.Device, held.Unit, held.Scale, unit, via);
    now.FileUnit.reset();
    now.FileScale.reset();
    now.Unit = static_cast<uint8_t>(unit);
    now.Scale = UnitScale(units, e, unit);
    return now;
}

void RunNotes::GiveBack(framework::DTMContext& context, bool tracked) {
    GiveBackNotes(context, tracked, nullptr);
}

void RunNotes::GiveBackOnly(framework::DTMContext& context,
                            const std::vector<DataElementRef>& elements, bool tracked,
                            const std::vector<DataElementRef>& listsAlone) {
    if (m_Kind != Kind::MethodRun || !m_Open || m_GivenBack ||
        (elements.empty() && listsAlone.empty())) {
        return;
    }
    GiveBackNotes(context, tracked, &elements, &listsAlone);
}

void RunNotes::GiveBackNotes(framework::DTMContext& context, bool tracked,
                             const std::vector<DataElementRef>* only,
                             const std::vector<DataElementRef>* listsAlone) {
    const auto goesBack = [only](const DataElementRef& element) {
        return only == nullptr || std::find(only->begin(), only->end(), element) != only->end();
    };
    const auto listGoesBack = [&](const DataElementRef& element) {
        return goesBack(element) ||
               (listsAlone != nullptr &&
                std::find(listsAlone->begin(), listsAlone->end(), element) != listsAlone->end() &&
                ValuesNameNoList(*element));
    };
    const framework::HartUnits* units = HartUnitsOf(context);
    // The reads that took over notes of this run put back what the notes hold.
    if (m_Kind == Kind::MethodRun && only == nullptr) TellReadsGivenBack();
    std::vector<DataElementRef> changed;
    std::vector<Held> given;  // counted in another definition than noted
    // The lists go back with the values: worked out before the puts, as the end leaves them.
    std::vector<ListNote> lists;
    if (!m_GivenBack) {
        for (const ListNote* note : ListsGivenBack()) {
            if (listGoesBack(note->Before.Element)) lists.push_back(*note);
        }
    }
    m_PutBack.clear();
    m_Putting = true;
    {
        // What is put back is a store from outside for every other open read.
        const framework::StoringFor storing(context.Parameters(), shared_from_this());
        for (const Held& noted : m_Notes) {
            if (!goesBack(noted.Element)) continue;
            const Held held = m_Kind == Kind::Read ? ReadPuts(noted, units) : InForce(noted, units);
            if (!held.Value && !held.Mark) continue;
            if (held.Value && held.AsNoted) given.push_back(held);
            if (HoldsNote(held)) continue;
            framework::TellStoreNotes(*held.Element);
            clsDataElement& e = *held.Element;
            if (m_Kind != Kind::MethodRun && held.Value && units && e.nUnit != held.Unit &&
                !DeviceWentWithValue(held)) {
                // The converter's answer a read keeps is counted in the unit put back.
                e.DeviceValue =
                    QuantityIn(*units, e, e.DeviceValue, e.nUnit, std::nullopt, held.Unit);
            }
            Put(held);
            if (m_Kind == Kind::MethodRun && PutOtherThanFile(held)) m_PutOtherThanFile = true;
            changed.push_back(held.Element);
            m_PutBack.push_back(held);
        }
        // Each list the run's rules selected goes back to the one it held before the run;
        // the rules following the values given back select over it where those values name a
        // list. One whose values come back unchanged is announced itself.
        for (const ListNote& note : lists) {
            clsDataElement& e = *note.Before.Element;
            if (e.CurValueListIndex() == note.Before.Index) continue;
            if (note.Before.Index >= 0) {
                e.SelectValueList(note.Before.Index, context);
            } else {
                e.SetCurValueListIndex(static_cast<int16_t>(note.Before.Index));
            }
            const bool followed = std::any_of(
                note.SelectedFor.begin(), note.SelectedFor.end(), [&](const clsDataElement* v) {
                    return std::any_of(changed.begin(), changed.end(),
                                       [v](const DataElementRef& c) { return c.get() == v; });
                });
            if (!followed &&
                std::find(changed.begin(), changed.end(), note.Before.Element) == changed.end()) {
                changed.push_back(note.Before.Element);
            }
        }
    }
    m_Putting = false;
    m_GivenBack = m_Kind == Kind::MethodRun && only == nullptr;
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    std::exception_ptr error;
    if (!changed.empty() && parameters) {
        // Every value is back before the first notice runs the rules of any; the rules follow
        // them, except into an element stored from outside the run since (a stray).
        m_Strays.clear();
        m_ConvertedGivingBack.clear();
        m_GivingBack = true;
        {
            const framework::StoringFor storing(parameters, shared_from_this());
            std::optional<framework::TrackChangesOff> off;
            if (!tracked) off.emplace(*parameters);
            for (const DataElementRef& element : changed) {
                try {
                    parameters->DataChanged(element, "");
                } catch (...) {
                    if (!error) error = std::current_exception();
                }
            }
        }
        m_GivingBack = false;
        const std::vector<Held> strays = std::move(m_Strays);
        m_Strays.clear();
        m_Putting = true;
        std::vector<DataElementRef> putStrays;
        for (const Held& stray : strays) {
            if (HoldsNote(stray)) continue;
            Put(stray);
            putStrays.push_back(stray.Element);
        }
        m_Putting = false;
        // What the rules derive follows a stray put back as a load's pass would derive it: a
        // value stored from outside the run is kept, not reset again.
        if (!putStrays.empty()) {
            const framework::StoringFor storing(parameters, shared_from_this());
            const framework::TrackChangesOff off(*parameters);
            for (const DataElementRef& element : putStrays) {
                try {
                    parameters->DataChanged(element, "");
                } catch (...) {
                    if (!error) error = std::current_exception();
                }
            }
        }
        Settle(units, given);
    }
    // A read's stores are undone: for the other runs they are no stores from outside.
    if (m_Kind == Kind::Read && parameters) {
        for (const RunNotesPtr& other : OpenRunNotes(*parameters)) {
            if (other.get() != this) other->ReadGaveBack(*this);
        }
    }
    // The notes of other runs this read's stores ended go back to them, for elements nothing
    // from outside stored since.
    const std::vector<TakenOver> takenOver = std::move(m_TakenOver);
    m_TakenOver.clear();
    for (const TakenOver& one : takenOver) {
        const auto from = one.From.lock();
        if (!one.RunGaveBack && from && from->m_Run == one.Run && Holds(*one.Note.Element)) {
            from->HandBack(one.Note);
        }
    }
    if (error) std::rethrow_exception(error);
}

bool RunNotes::DeviceWentWithValue(const Held& held) {
    const clsDataElement& e = *held.Element;
    return held.Value && !held.StoredByRun && !held.Device.IsEmpty() &&
           platform::StrictEquals(held.Transient, held.Device) &&
           platform::StrictEquals(e.TransientValue, e.DeviceValue);
}

void RunNotes::Settle(const framework::HartUnits* units, const std::vector<Held>& given) {
    const std::unordered_set<const clsDataElement*> converted = std::move(m_ConvertedGivingBack);
    m_ConvertedGivingBack.clear();
    for (const Held& put : given) {
        clsDataElement& e = *put.Element;
        if (!units || !put.Value || !put.AsNoted || !converted.contains(&e)) continue;
        const Counted& noted = *put.AsNoted;
        // Back in the unit and definition noted: the noted numbers. In another unit (one stored
        // from outside since) or definition: the noted numbers counted into the unit and
        // definition the rules left, in one step as a store of that unit converts them.
        const int32_t via = Passage(noted.Unit);
        const auto count = [&](const platform::Variant& value) {
            return QuantityIn(*units, e, value, noted.Unit, noted.Scale, e.nUnit, via);
        };
        const bool wentWithValue = DeviceWentWithValue(put);
        e.TransientValue = count(noted.Transient);
        // A read puts back the file's value; a method run's element keeps what a save wrote
        // since, and untouched the file's value comes back as noted.
        if (noted.SavedAsNoted &&
            (m_Kind != Kind::MethodRun || (!put.Saved && !e.PersistentValue.IsEmpty()))) {
            e.PersistentValue = count(noted.Persistent);
        }
        if (wentWithValue) e.DeviceValue = count(noted.Device);
        // What the give-back put is weighed as it stands now.
        for (Held& one : m_PutBack) {
            if (one.Element.get() != &e) continue;
            one.Transient = e.TransientValue;
            one.Persistent = e.PersistentValue;
            one.Device = e.DeviceValue;
            one.Unit = e.nUnit;
            one.Scale = UnitScale(units, e, e.nUnit);
        }
    }
}

bool RunNotes::GaveBackUnsent() const {
    return std::any_of(m_LeftUnsent.begin(), m_LeftUnsent.end(), [this](const clsDataElement* e) {
        return Holds(*e) && e->UnsentChange() &&
               !platform::StrictEquals(e->TransientValue, e->DeviceValue);
    });
}

std::vector<DataElementRef> RunNotes::PutBack() const {
    std::vector<DataElementRef> put;
    put.reserve(m_PutBack.size());
    for (const Held& held : m_PutBack) put.push_back(held.Element);
    return put;
}

bool RunNotes::PutBackOtherThanDevice() const {
    return std::any_of(m_PutBack.begin(), m_PutBack.end(), [this](const Held& held) {
        const clsDataElement& e = *held.Element;
        return !e.DeviceValue.IsEmpty() &&
               !platform::StrictEquals(e.TransientValue, e.DeviceValue) && !WeighedByARun(e);
    });
}

bool RunNotes::WeighedByARun(const clsDataElement& element) const {
    const std::shared_ptr<framework::Parameters> parameters = m_Parameters.lock();
    return m_Kind == Kind::Read && parameters && MethodRunHolding(*parameters, element);
}

bool RunNotes::PutOtherThanFile(const Held& held) const {
    const clsDataElement& e = *held.Element;
    if (!e.KeepsValue()) return false;
    if (held.Mark && (AsTheFileKeepsThem(e.PersistedFlags()) & sfProtectedMask) !=
                         (AsTheFileKeepsThem(held.FileFlags) & sfProtectedMask)) {
        return true;
    }
    if (!held.Value) return false;
    // What the file holds: the element's saved value, or, where a read emptied that, the
    // note's (as noted, and kept up by every save since, FileWritten).
    const platform::Variant& file =
        e.PersistentValue.IsEmpty() ? held.Persistent : e.PersistentValue.Get();
    if (file.IsEmpty()) return false;
    const platform::Variant& value = e.TransientValue;
    // Put back as it was before the run's first store, beside the file as it was then: what
    // differs from the file did so before the run.
    if (!held.Saved && e.nUnit == held.Unit && SameInForm(held.Transient, value) &&
        SameInForm(held.Persistent, file)) {
        return false;
    }
    return !SameInForm(file, value);
}

std::vector<RunNotesPtr> OpenRunNotes(const framework::Parameters& parameters) {
    std::vector<RunNotesPtr> open;
    for (const std::shared_ptr<framework::StoreNotes>& one : parameters.Notes().OpenNotes()) {
        if (auto notes = std::dynamic_pointer_cast<RunNotes>(one)) open.push_back(std::move(notes));
    }
    return open;
}

RunNotesPtr MethodRunHolding(const framework::Parameters& parameters,
                             const clsDataElement& element) {
    for (RunNotesPtr& notes : OpenRunNotes(parameters)) {
        if (notes->NotesKind() == RunNotes::Kind::MethodRun && !notes->GivenBack() &&
            notes->Holds(element)) {
            return std::move(notes);
        }
    }
    return nullptr;
}

bool RunNotes::ChangedAgainstFile() const {
    // A run's give-back was weighed against the file as it was then: a later store of the
    // run's end (final) may have made the run forget the note.
    if (m_PutOtherThanFile) return true;
    // A read weighs what it put back; a run, everything it still holds.
    for (const Held& held : m_Kind == Kind::Read ? m_PutBack : m_Notes) {
        const clsDataElement& e = *held.Element;
        if (!e.KeepsValue()) continue;
        // The file keeps a refused entry as the project held it; a value an open method run
        // holds again is weighed at that run's end.
        if (m_Kind == Kind::Read && (e.StandsInForRefusedValue() || WeighedByARun(e))) continue;
        const StatusFlagValue noted = (held.Value ? sfPersistedMask & ~sfProtectedMask : 0) |
                                      (held.Mark ? sfProtectedMask : 0);
        if ((AsTheFileKeepsThem(e.PersistedFlags()) & noted) !=
            (AsTheFileKeepsThem(held.FileFlags) & noted)) {
            return true;
        }
        if (held.Value && ValueOtherThanFile(held)) return true;
    }
    // An end that keeps what the run stored leaves also the values whose notes a store from
    // outside ended (an upload of the value the run wrote) as they are now.
    if (m_Kind != Kind::MethodRun || m_GivenBack || m_EndGivesBack) return false;
    return std::any_of(m_Ended.begin(), m_Ended.end(), [this](const Held& held) {
        return held.Element->KeepsValue() && ValueOtherThanFile(held);
    });
}

bool RunNotes::ValueOtherThanFile(const Held& held) const {
    const clsDataElement& e = *held.Element;
    const platform::Variant& value = e.TransientValue;
    // What the file holds: the element's saved value, or, where a device store (a read, the
    // answer to the run's own write) emptied that, the note's (as noted, and kept up by every
    // save since, FileWritten).
    const platform::Variant& file =
        e.PersistentValue.IsEmpty() ? held.Persistent : e.PersistentValue.Get();
    // Left as it was before the run's first store, with the file as it was then: what
    // differs from the file did so before the run.
    if (m_Kind != Kind::Read && !held.Saved && e.nUnit == held.Unit &&
        SameInForm(held.Transient, value) && SameInForm(held.Persistent, file)) {
        return false;
    }
    // The file holds it already, subtype included: nothing to save. A save would change the
    // file for any other value or subtype.
    if (!file.IsEmpty()) return !SameInForm(file, value);
    return !platform::StrictEquals(held.Transient, value) || e.nUnit != held.Unit;
}

}  // namespace datamodel
