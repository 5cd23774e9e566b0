/*
 * Keeps the elements in container order in one vector and finds them by name through a second one,
 * the index, whose ordered front part is searched by halving and whose short unordered tail is
 * scanned. Each insertion or removal must keep the positions in the index in step with the element
 * vector. Change notices run through the data model first and then to the user interfaces, and an
 * open update holds the latter back. What is derived from the elements is cached against a stamp
 * that follows the store count. The own and the foreign data-set lock are two separate flags.
 */
#include "framework/parameters.h"

#include <algorithm>
#include <utility>

#include "framework/dtm_context.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/gui_manager.h"
#include "framework/store_count.h"
#include "platform/ascii_fold.h"
#include "platform/text_pool.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

// Element-mode bit: a change of this element marks the data set changed.
constexpr int32_t kModeMarksDataSet = 0x10;

}  // namespace

// --- Elements -------------------------------------------------------------------------------

namespace {
const std::string& CheckedName(const DataElementPtr& e) {
    if (!e) platform::RaiseError(platform::vbErrObjectNotSet);
    const std::string& name = e->IPrivateDataElement_Name();
    if (name.empty()) platform::RaiseError(platform::vbErrInvalidCall, "Data element without name");
    return name;
}
}  // namespace

namespace {
// The one order of the index: sorting, merging and searching must all use it, or the searches by
// halving miss names.
bool NameLess(std::string_view a, std::string_view b) {
    return platform::CompareNoCase(a, b) < 0;
}
// Hashes without regard to case, so two spellings of one name agree. The value is cut to 32 bits
// and different names may share it, so it only rules names out.
uint32_t NameHash(std::string_view name) {
    return static_cast<uint32_t>(platform::HashNoCase(name));
}
}  // namespace

// Elements are shared and may outlive the container; Clear takes back the pointer to it that each
// one was given.
Parameters::~Parameters() {
    Clear();
}

// The result points into m_Index, so it is good only until the next insertion, merge or removal.
const Parameters::IndexEntry* Parameters::FindEntry(std::string_view name) const {
    const auto sortedEnd = m_Index.begin() + static_cast<std::ptrdiff_t>(m_Sorted);
    const auto it = std::lower_bound(
        m_Index.begin(), sortedEnd, name,
        [](const IndexEntry& entry, std::string_view key) { return NameLess(*entry.Name, key); });
    // The search yields the first name not less than the one sought, which may be a different
    // name, hence the check for equality.
    if (it != sortedEnd && platform::CompareNoCase(*it->Name, name) == 0) return &*it;
    if (sortedEnd == m_Index.end()) return nullptr;
    const uint32_t hash = NameHash(name);
    for (auto tail = sortedEnd; tail != m_Index.end(); ++tail) {
        // The hash comparison spares most text comparisons; the names still decide, since hashes
        // can collide.
        if (tail->Hash == hash && platform::EqualNoCase(*tail->Name, name)) return &*tail;
    }
    return nullptr;
}

// Const because only the order of the entries changes, not what they say. Entries move, though, so
// a pointer from FindEntry must not be held across it.
void Parameters::MergeIndex() const {
    if (m_Sorted == m_Index.size()) return;
    const auto byName = [](const IndexEntry& a, const IndexEntry& b) {
        return NameLess(*a.Name, *b.Name);
    };
    // The tail, ordered, goes into the ordered part: each of its entries finds its place by a
    // binary search, and the ordered part moves up block by block from the back. A merge then
    // compares about tail x log(size) names, not every name of the index.
    std::vector<IndexEntry> added(m_Index.begin() + static_cast<std::ptrdiff_t>(m_Sorted),
                                  m_Index.end());
    std::sort(added.begin(), added.end(), byName);
    std::vector<size_t> places(added.size());
    auto from = m_Index.begin();
    const auto sortedEnd = m_Index.begin() + static_cast<std::ptrdiff_t>(m_Sorted);
    for (size_t i = 0; i < added.size(); ++i) {
        // The added names are in order, so each search can start where the last one ended, and the
        // places never decrease.
        from = std::upper_bound(from, sortedEnd, added[i], byName);
        places[i] = static_cast<size_t>(from - m_Index.begin());
    }
    size_t end = m_Sorted;  // the old entries [places[i], end) still to move
    // Example: ordered a c e, tail d b. The sorted tail is b d with places 1 and 2. For d, e moves
    // two slots to index 4 and d goes to 2 + 1 = 3; for b, c moves one slot to index 2 and b goes
    // to 1. The result is a b c d e.
    for (size_t i = added.size(); i-- > 0;) {
        const auto first = m_Index.begin() + static_cast<std::ptrdiff_t>(places[i]);
        const auto last = m_Index.begin() + static_cast<std::ptrdiff_t>(end);
        // Going from the back, each block moves into slots already vacated; the first ones belong
        // to the tail, which was copied to added beforehand.
        std::move_backward(first, last, last + static_cast<std::ptrdiff_t>(i + 1));
        m_Index[places[i] + i] = added[i];
        end = places[i];
    }
    m_Sorted = m_Index.size();
}

void Parameters::Add(DataElementPtr e) {
    Insert(std::move(e), m_Elements.size());
}

void Parameters::AddBefore(DataElementPtr e, std::string_view key) {
    // Insert checks this again; checking here first makes a bad element raise its own error ahead
    // of the one for a missing key.
    CheckedName(e);
    Insert(std::move(e), PositionOf(key));
}

void Parameters::AddAfter(DataElementPtr e, std::string_view key) {
    CheckedName(e);
    Insert(std::move(e), PositionOf(key) + 1);
}

void Parameters::Insert(DataElementPtr e, size_t pos) {
    const std::string& name = CheckedName(e);
    // Refused before anything is stored, so a duplicate leaves the container as it was.
    if (FindEntry(name)) platform::RaiseError(platform::vbErrKeyExists);
    // The index keeps a pointer to the pooled text, not to the string inside the element.
    const std::string& pooled = platform::PooledText(name);
    m_Elements.insert(m_Elements.begin() + static_cast<std::ptrdiff_t>(pos), e);
    try {
        m_Index.push_back({&pooled, static_cast<uint32_t>(pos), NameHash(name)});
    } catch (...) {
        // Takes the element out again, so that no element stays in the container without an index
        // entry.
        m_Elements.erase(m_Elements.begin() + static_cast<std::ptrdiff_t>(pos));
        throw;
    }
    if (pos + 1 < m_Elements.size()) {
        for (IndexEntry& entry : m_Index) {
            // Elements from pos on moved up by one: inserting at 1 among three turns positions 1
            // and 2 into 2 and 3. The new entry is still the last one and already right, so this
            // must run before MergeIndex reorders the index.
            if (entry.Pos >= pos && &entry != &m_Index.back()) ++entry.Pos;
        }
    }
    if (m_Index.size() - m_Sorted > kMaxUnsorted) MergeIndex();
    ++m_MembershipRevision;
    CountStore();
    e->IPrivateDataElement_SetContainer(this);
}

void Parameters::EraseEntry(const IndexEntry* entry) {
    // Index and position are both read before the erase, after which the entry pointer no longer
    // denotes this entry.
    const size_t at = static_cast<size_t>(entry - m_Index.data());
    const uint32_t pos = entry->Pos;
    m_Elements[pos]->IPrivateDataElement_SetContainer(nullptr);
    m_Index.erase(m_Index.begin() + static_cast<std::ptrdiff_t>(at));
    // An entry taken from the ordered part shortens it by one; one from the tail leaves the
    // boundary where it is.
    if (at < m_Sorted) --m_Sorted;
    m_Elements.erase(m_Elements.begin() + pos);
    for (IndexEntry& other : m_Index) {
        if (other.Pos > pos) --other.Pos;
    }
    ++m_MembershipRevision;
    CountStore();
}

size_t Parameters::PositionOf(std::string_view key) const {
    const IndexEntry* entry = FindEntry(key);
    if (!entry) {
        platform::RaiseError(platform::vbErrInvalidCall,
                             "Data element \"" + std::string(key) + "\" not found");
    }
    return entry->Pos;
}

DataElementPtr Parameters::Item(std::string_view path) const {
    return m_Elements[PositionOf(path)];
}

DataElementPtr Parameters::Find(std::string_view path) const {
    const IndexEntry* entry = FindEntry(path);
    return entry ? m_Elements[entry->Pos] : nullptr;
}

void Parameters::Remove(std::string_view path) {
    const IndexEntry* entry = FindEntry(path);
    if (!entry) {
        platform::RaiseError(platform::vbErrInvalidCall,
                             "Data element \"" + std::string(path) + "\" not found");
    }
    EraseEntry(entry);
}

void Parameters::Clear() {
    for (const DataElementPtr& e : m_Elements) {
        e->IPrivateDataElement_SetContainer(nullptr);
    }
    m_Index.clear();
    m_Sorted = 0;
    m_Elements.clear();
    ++m_MembershipRevision;
    CountStore();
}

// However many stores lie between two calls, the stamp moves by one only: five stores followed by
// a read cost a single step.
uint16_t Parameters::DerivedStamp() const {
    const uint64_t stores = StoreCount();
    if (stores != m_StoresSeen) {
        m_StoresSeen = stores;
        if (++m_DerivedStamp == 0) {
            // A cache taken 65,535 stamps ago would match again: none is kept across the wrap.
            for (const DataElementPtr& e : m_Elements) e->IPrivateDataElement_ForgetDerived();
            m_DerivedStamp = 1;
            // No stamp is ever 0, so this makes DataSetState derive its value afresh.
            m_StateStamp = 0;
        }
    }
    return m_DerivedStamp;
}

int32_t Parameters::DataSetState() const {
    if (!m_StateFollowsElements) return m_DataSetState;
    const uint16_t stamp = DerivedStamp();
    if (stamp != m_StateStamp) {
        // Deriving reads elements and stores nothing: the stamp holds until the next store.
        const bool invalid = std::any_of(m_Elements.begin(), m_Elements.end(), [](const auto& e) {
            return e->IPrivateDataElement_InvalidatesDataSet();
        });
        // A single invalidating element is enough for 2; an empty container gives 1.
        m_DataSetState = invalid ? 2 : 1;
        m_StateStamp = DerivedStamp();
    }
    return m_DataSetState;
}

std::vector<DataElementPtr> Parameters::Snapshot() const {
    return m_Elements;
}

std::vector<DataElementPtr> Parameters::GetParameterCollection(std::string_view recordPath) const {
    std::vector<DataElementPtr> members;
    if (recordPath.empty()) return members;
    // Names with the prefix (in any case) follow each other in the index, from the first one
    // not less than the prefix itself.
    MergeIndex();
    std::vector<uint32_t> positions;
    auto it = std::lower_bound(
        m_Index.begin(), m_Index.end(), recordPath,
        [](const IndexEntry& entry, std::string_view key) { return NameLess(*entry.Name, key); });
    for (; it != m_Index.end() && platform::StartsWithNoCase(*it->Name, recordPath); ++it) {
        // A name as long as the prefix is the record itself and is left out.
        if (it->Name->size() > recordPath.size()) positions.push_back(it->Pos);
    }
    // The index yields name order, the caller wants container order. With R/ at 4, R/b at 5 and
    // r/a at 6, the loop collects 6 and 5, and sorting returns R/b before r/a.
    std::sort(positions.begin(), positions.end());
    members.reserve(positions.size());
    for (const uint32_t pos : positions) members.push_back(m_Elements[pos]);
    return members;
}

std::shared_ptr<IPrivateDataModel> Parameters::DataModel() const {
    const auto context = m_Context.lock();
    return context ? context->DataModel() : nullptr;
}

// --- Data set ---------------------------------------------------------------------------------

void Parameters::InitNew(const std::string& /*text*/) {
    const auto context = m_Context.lock();
    if (!context) platform::RaiseError(platform::vbErrObjectNotSet, "Parameters without context");
    {
        TrackChangesOff off(*this);
        // Runs over a copy, so an element that adds or removes others while it resets does not
        // upset the loop.
        for (const DataElementPtr& e : Snapshot()) e->IPrivateDataElement_InitNew(true, *context);
    }
    // Cleared after the loop, so a mark set while the elements were reset does not survive. If an
    // element raises an error, this line is not reached and the old mark stays.
    m_DataSetModified = 0;
}

void Parameters::EndUpdate() {
    if (m_UpdateDepth == 0) return;
    if (--m_UpdateDepth > 0 || !m_ChangedDuringUpdate) return;
    // Cleared before the notice, so an update that a user interface opens in response starts with
    // a clean flag.
    m_ChangedDuringUpdate = false;
    if (const auto context = m_Context.lock()) {
        if (const auto& gm = context->GUIManager()) gm->ParameterSetChanged();
    }
}

// --- Change notices ------------------------------------------------------------------------

void Parameters::DataChanged(const DataElementPtr& element, const std::string& /*Text*/) {
    if (!element) platform::RaiseError(platform::vbErrObjectNotSet);
    // A notice follows a store: what was derived before it is read anew.
    CountStore();
    // Hold the element and the context for the whole notice: rules may remove the element
    // from the container, and a user interface may drop the last outside reference.
    const DataElementPtr keep = element;
    const auto context = m_Context.lock();
    const auto model = context ? context->DataModel() : nullptr;
    // A data model marks the set itself, where a value really changed: a page that announces
    // the values it shows modifies nothing. Without one, every marking announcement counts.
    if (model) {
        model->IPrivateDataModel_DataChanged(keep, *context);
    } else if (TrackChanges() &&
               (keep->IPrivateDataElement_ElementMode() & kModeMarksDataSet) != 0) {
        m_DataSetModified = 1;
    }
    // Comes last, so the user interfaces read the values as the model's rules left them.
    TellGUIsChanged(keep);
}

void Parameters::DataSetChanged() {
    const auto context = m_Context.lock();
    const auto model = context ? context->DataModel() : nullptr;
    if (model) {
        model->IPrivateDataModel_DataSetChanged(*context);
    } else if (TrackChanges()) {
        m_DataSetModified = 1;
    }
    TellGUIsSetChanged();
}

void Parameters::TellGUIsChanged(const DataElementPtr& element) {
    if (m_UpdateDepth > 0) {
        // Only the fact of a change is kept, not the element, which is why the end of the update
        // announces the whole set.
        m_ChangedDuringUpdate = true;
        return;
    }
    if (const auto context = m_Context.lock()) {
        if (const auto& gm = context->GUIManager()) gm->ParameterChanged(element);
    }
}

void Parameters::TellGUIsSetChanged() {
    if (m_UpdateDepth > 0) {
        m_ChangedDuringUpdate = true;
        return;
    }
    if (const auto context = m_Context.lock()) {
        if (const auto& gm = context->GUIManager()) gm->ParameterSetChanged();
    }
}

// --- Lock ---------------------------------------------------------------------------------------

bool Parameters::LockDataSet() {
    // Asked before the own lock, so a foreign lock refuses the call even while m_OwnLock is set.
    if (m_ForeignLock) return false;
    if (m_OwnLock) return true;
    const auto context = m_Context.lock();
    if (context && context->Container() &&
        !context->Container()->IFdtContainer_LockDataSet(context->SystemTag())) {
        // m_OwnLock stays False, so the next call asks the frame again.
        return false;
    }
    m_OwnLock = true;
    return true;
}

void Parameters::UnlockDataSet(bool& flag) {
    flag = m_OwnLock;
    if (!m_OwnLock) return;
    // Given up before the frame is called, so a call back from there already finds the lock
    // released. Without a context only this flag changes.
    m_OwnLock = false;
    const auto context = m_Context.lock();
    if (context && context->Container()) {
        context->Container()->IFdtContainer_UnlockDataSet(context->SystemTag());
    }
}

void Parameters::UnlockDataSet() {
    bool released = false;
    UnlockDataSet(released);
}

bool Parameters::ConcernsThisInstance(const std::string& SystemTag) const {
    if (SystemTag.empty()) return true;
    const auto context = m_Context.lock();
    // An empty tag on either side cannot tell instances apart, so the event counts as meant for
    // this one.
    if (!context || context->SystemTag().empty()) return true;
    return platform::SameText(SystemTag, context->SystemTag());
}

void Parameters::OnLockDataSet(const std::string& SystemTag, const std::string& UserName) {
    if (!ConcernsThisInstance(SystemTag)) return;
    // The own lock is left alone. A further event only replaces the user's name.
    m_ForeignLock = true;
    m_ForeignLockUser = UserName;
}

bool Parameters::OnUnlockDataSet(const std::string& SystemTag, const std::string& /*UserName*/) {
    if (!ConcernsThisInstance(SystemTag)) return false;
    // The user name is not compared: an unlock event for this instance ends the foreign lock
    // whoever took it, and the result is True even when none was set.
    m_ForeignLock = false;
    m_ForeignLockUser.clear();
    return true;
}

void Parameters::OnParameterChanged(const std::string& SystemTag,
                                    const std::string& /*parameter*/) {
    if (!ConcernsThisInstance(SystemTag)) return;
    // During an update this is held back like any other notice and merges into the single one at
    // its end.
    TellGUIsSetChanged();
}

void Parameters::OnChildParameterChanged(const std::string& /*SystemTag*/) {}

}  // namespace framework
