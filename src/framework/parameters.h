#pragma once
// The parameter container of a DTM instance: every data element under its name (names compare
// without regard to case; an element keeps its own spelling), the change notices that drive
// the data model and the user interfaces, the data-set lock and the data-set state.
// Single-threaded: everything runs on the user-interface thread, change notices nest.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/i_private_data_element.h"
#include "framework/i_private_data_model.h"
#include "framework/store_notes.h"
#include "platform/collection.h"

namespace framework {

class DTMContext;

class Parameters : public virtual platform::Object {
  public:
    using const_iterator = std::vector<DataElementPtr>::const_iterator;

    Parameters() = default;
    ~Parameters() override;
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;
    std::string ClassName() const override { return "Parameters"; }

    // The context that owns this container (held weakly; the context creates and owns it).
    void SetContext(std::weak_ptr<DTMContext> context) { m_Context = std::move(context); }
    std::shared_ptr<DTMContext> Context() const { return m_Context.lock(); }

    // --- Elements ---------------------------------------------------------------------------
    // Appends an element under its name. A null element raises 91, an empty name 5, a name
    // already present (in any case) 457.
    void Add(DataElementPtr e);
    // Inserts before / after the element named `key`; a missing key raises 5.
    void AddBefore(DataElementPtr e, std::string_view key);
    void AddAfter(DataElementPtr e, std::string_view key);
    // The element named `path`; a missing one raises 5 with a text that names the path.
    DataElementPtr Item(std::string_view path) const;
    // The element named `path`, or nullptr.
    DataElementPtr Find(std::string_view path) const;
    bool Exists(std::string_view path) const { return FindEntry(path) != nullptr; }
    // Removes the element named `path`; a missing one raises 5.
    void Remove(std::string_view path);
    void Clear();
    size_t Count() const { return m_Elements.size(); }
    // Container order. Adding or removing elements invalidates the iterators: iterate over
    // Snapshot() when the loop body may change the container (change notices may).
    const_iterator begin() const { return m_Elements.begin(); }
    const_iterator end() const { return m_Elements.end(); }
    std::vector<DataElementPtr> Snapshot() const;
    // Counts the changes of the container's membership (an element added or removed, the
    // container cleared): an index built over its elements holds while the count stays.
    uint64_t MembershipRevision() const { return m_MembershipRevision; }
    // The members of a record, in container order: every element whose name begins with
    // `recordPath` (a record name, ending in "/") and is longer. The record element itself is
    // not included; nested records' members are. Compared without regard to case. The name
    // index is ordered, so the cost follows the number of members, not the container's size.
    std::vector<DataElementPtr> GetParameterCollection(std::string_view recordPath) const;

    // The stamp against which the container's elements cache what they derive where it is read
    // (their input-error mark): it moves on after every store into an element
    // (framework::CountStore), so a cache taken before the store no longer matches. Never 0,
    // which an element uses for "no cache"; when the stamp wraps, every element forgets its
    // cache first (IPrivateDataElement_ForgetDerived).
    uint16_t DerivedStamp() const;

    // The runs of this instance: the notes open on its data set and whose its stores are now.
    // The container's elements reach them too (IPrivateDataElement_InstanceNotes).
    InstanceNotes& Notes() { return m_Notes; }
    const InstanceNotes& Notes() const { return m_Notes; }

    // Tells the user interfaces that the element changed (held until an update ends), without
    // a notice to the data model: what they show of it may have changed (the data set's state).
    void TellGUIsChanged(const DataElementPtr& element);

    // The context's data model, or nullptr when none is bound.
    std::shared_ptr<IPrivateDataModel> DataModel() const;

    // --- Data-set state -----------------------------------------------------------------------
    // 0 model built, 1 valid, 2 invalid, 4 released; written by the data model and the DTM.
    // Once the data model lets the state follow the elements (DeriveDataSetState), it is
    // derived where it is read: 2 while an element invalidates the data set
    // (IPrivateDataElement_InvalidatesDataSet), else 1; cached until the next store.
    int32_t DataSetState() const;
    void SetDataSetState(int32_t state) {
        m_DataSetState = state;
        m_StateFollowsElements = false;
    }
    void DeriveDataSetState() { m_StateFollowsElements = true; }
    // True once the data model has built its elements (the model sets it).
    bool ModelCreated() const { return m_ModelCreated; }
    void SetModelCreated(bool created) { m_ModelCreated = created; }
    // 1 when the data set was modified since it was last stored, else 0. The data model sets it
    // for a changed value (without one, a tracked change of an element with element-mode bit
    // &H10 and a tracked whole-set change do); a successful DTMContext::WriteToPropBag and
    // InitNew clear it.
    int32_t DataSetModified() const { return m_DataSetModified; }
    void SetDataSetModified(int32_t modified) { m_DataSetModified = modified; }
    // Counts the data set's writes to and reads from a project: at each, what the project holds
    // may have changed, so a mark held from before one no longer describes it.
    uint32_t ProjectGeneration() const { return m_ProjectGeneration; }
    void CountProjectAccess() { ++m_ProjectGeneration; }
    // While False (model building, new data set, load from the property bag, whole-set change,
    // and whenever device values are being stored) the container does not mark the data set and
    // the rules do not take a change for the user's edit. The data model still marks a value a
    // read stored outside an upload or a download when it changes what the project keeps.
    bool TrackChanges() const { return m_TrackChanges && !m_DeviceUpdate; }
    void SetTrackChanges(bool track) { m_TrackChanges = track; }
    // The switch alone, without the device update: what a scope that turns tracking off for a
    // while must give back.
    bool TrackChangesSwitch() const { return m_TrackChanges; }
    // True while values that come from the device are being stored.
    bool DeviceUpdate() const { return m_DeviceUpdate; }
    void SetDeviceUpdate(bool update) { m_DeviceUpdate = update; }

    // A new data set: every element's InitNew(True), in container order, with change tracking
    // off meanwhile; the data set counts as unmodified afterwards. The text is not used (the
    // DTM passes an empty one).
    void InitNew(const std::string& text = {});

    // A bulk change: calls nest. Between the outermost BeginUpdate and its EndUpdate the data
    // model still sees every change at once, but the user interfaces are not told element by
    // element; the outermost EndUpdate tells them once (ParameterSetChanged) when anything
    // changed. An EndUpdate without BeginUpdate does nothing.
    void BeginUpdate() { ++m_UpdateDepth; }
    void EndUpdate();
    int32_t UpdateDepth() const { return m_UpdateDepth; }

    // --- Change notices -------------------------------------------------------------------
    // Announces a changed element, synchronously: the data model's IPrivateDataModel_DataChanged
    // (when a model is bound), then every registered user interface's ParameterChanged through
    // the GUI manager, in registration order. Re-entrant: notices made inside the model's
    // handler (rule cascades) run to completion inside this call. An error raised by the model's
    // handler reaches the caller unchanged; the user interfaces are then not told and the data
    // set is not marked modified for this change. The text is not used.
    void DataChanged(const DataElementPtr& element, const std::string& Text = {});
    // Announces that the whole data set changed: the model's IPrivateDataModel_DataSetChanged,
    // then every user interface's ParameterSetChanged. Errors of the model reach the caller.
    void DataSetChanged();

    // --- Data-set lock ---------------------------------------------------------------------
    // Takes the data-set lock for this instance: granted (True) again while this instance holds
    // it; refused (False) while another party holds it; otherwise asked of the frame container
    // (IFdtContainer_LockDataSet with the system tag) when one is set, else granted.
    bool LockDataSet();
    // Gives up this instance's own lock (and gives it back to the frame container); a foreign
    // lock is never released here. `flag` is set True when a lock of this instance was released,
    // else False.
    void UnlockDataSet(bool& flag);
    void UnlockDataSet();
    // Locked by this instance or by another party.
    bool IsLocked() const { return m_OwnLock || m_ForeignLock; }
    bool IsForeignLocked() const { return m_ForeignLock; }
    // Who holds the foreign lock, as the frame named him.
    const std::string& ForeignLockUser() const { return m_ForeignLockUser; }

    // --- The frame's data-set events (handed on by the DTM object) ------------------------
    // An event whose system tag names another instance (both tags not empty and different,
    // compared without regard to case) is ignored.
    // Another party locked the data set of this instance: from now on it is foreign-locked.
    void OnLockDataSet(const std::string& SystemTag, const std::string& UserName);
    // Another party released its lock: the foreign lock ends. True when the event concerns this
    // instance (the data set is then free of foreign locks), False when it was ignored.
    bool OnUnlockDataSet(const std::string& SystemTag, const std::string& UserName);
    // Another party changed parameters of this instance (parameter is the frame's text): the
    // user interfaces are told to refresh (ParameterSetChanged). The data model is not run:
    // the values held here did not change.
    void OnParameterChanged(const std::string& SystemTag, const std::string& parameter);
    // A child instance changed its parameters. This device DTM has no children: nothing to do.
    void OnChildParameterChanged(const std::string& SystemTag);

  private:
    // Name index entry: the element's name as added (the process-wide pooled copy,
    // platform::PooledText: element paths are alike in every instance, so the index holds one
    // pointer per element) and its 0-based position in m_Elements.
    struct IndexEntry {
        const std::string* Name;
        uint32_t Pos;
        uint32_t Hash;  // of the lower-case name: the unordered tail is searched by it
    };
    // Entries at or after m_Sorted have been added since the last merge, in that order; a
    // short tail is searched one by one and merged into the ordered part when it grows.
    static constexpr size_t kMaxUnsorted = 32;

    // The entry of a name (compared without regard to case), or nullptr.
    const IndexEntry* FindEntry(std::string_view name) const;
    // Puts the tail into the ordered part: the whole index is then ordered by the names' ASCII
    // lower-case form, so that a case-blind prefix is one contiguous range.
    void MergeIndex() const;
    void EraseEntry(const IndexEntry* entry);

    size_t PositionOf(std::string_view key) const;  // 0-based; missing raises 5
    void Insert(DataElementPtr e, size_t pos);
    bool ConcernsThisInstance(const std::string& SystemTag) const;
    void TellGUIsSetChanged();

    std::weak_ptr<DTMContext> m_Context;
    std::vector<DataElementPtr> m_Elements;  // container order
    mutable std::vector<IndexEntry> m_Index;
    mutable size_t m_Sorted = 0;  // entries [0, m_Sorted) are ordered
    uint64_t m_MembershipRevision = 0;
    mutable uint64_t m_StoresSeen = ~uint64_t{0};
    mutable uint16_t m_DerivedStamp = 1;
    mutable uint16_t m_StateStamp = 0;
    bool m_StateFollowsElements = false;
    InstanceNotes m_Notes;
    mutable int32_t m_DataSetState = 0;
    bool m_ModelCreated = false;
    int32_t m_DataSetModified = 0;
    uint32_t m_ProjectGeneration = 0;
    bool m_TrackChanges = true;
    bool m_DeviceUpdate = false;
    int32_t m_UpdateDepth = 0;
    bool m_ChangedDuringUpdate = false;
    bool m_OwnLock = false;
    bool m_ForeignLock = false;
    std::string m_ForeignLockUser;
};

// Switches change tracking off for a scope and gives the switch back afterwards, also when the
// scope ends by an error.
class TrackChangesOff {
  public:
    explicit TrackChangesOff(Parameters& p) : p_(p), saved_(p.TrackChangesSwitch()) {
        p_.SetTrackChanges(false);
    }
    ~TrackChangesOff() { p_.SetTrackChanges(saved_); }
    TrackChangesOff(const TrackChangesOff&) = delete;
    TrackChangesOff& operator=(const TrackChangesOff&) = delete;

  private:
    Parameters& p_;
    bool saved_;
};

using ParametersPtr = std::shared_ptr<Parameters>;

}  // namespace framework
