#include "framework/parameters.h"

#include <cctype>
#include <utility>

#include "framework/dtm_context.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/gui_manager.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

// Element-mode bit: a change of this element marks the data set changed.
constexpr int32_t kModeMarksDataSet = 0x10;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// Restores the change-tracking switch when a scope ends, also by an error.
class TrackChangesOff {
  public:
    explicit TrackChangesOff(Parameters& p) : p_(p), saved_(p.TrackChanges()) {
        p_.SetTrackChanges(false);
    }
    ~TrackChangesOff() { p_.SetTrackChanges(saved_); }
    TrackChangesOff(const TrackChangesOff&) = delete;
    TrackChangesOff& operator=(const TrackChangesOff&) = delete;

  private:
    Parameters& p_;
    bool saved_;
};

}  // namespace

// --- Elements -------------------------------------------------------------------------------

namespace {
std::string CheckedName(const DataElementPtr& e) {
    if (!e) platform::RaiseError(platform::vbErrObjectNotSet);
    std::string name = e->IPrivateDataElement_Name();
    if (name.empty()) platform::RaiseError(platform::vbErrInvalidCall, "Data element without name");
    return name;
}
}  // namespace

void Parameters::Add(DataElementPtr e) {
    const std::string name = CheckedName(e);
    m_Elements.Add(std::move(e), name);
}

void Parameters::AddBefore(DataElementPtr e, std::string_view key) {
    const std::string name = CheckedName(e);
    m_Elements.AddBefore(std::move(e), name, PositionOf(key));
}

void Parameters::AddAfter(DataElementPtr e, std::string_view key) {
    const std::string name = CheckedName(e);
    m_Elements.AddAfter(std::move(e), name, PositionOf(key));
}

size_t Parameters::PositionOf(std::string_view key) const {
    size_t pos = 1;
    for (const DataElementPtr& e : m_Elements) {
        if (platform::SameText(e->IPrivateDataElement_Name(), key)) return pos;
        ++pos;
    }
    platform::RaiseError(platform::vbErrInvalidCall,
                         "Data element \"" + std::string(key) + "\" not found");
}

DataElementPtr Parameters::Item(std::string_view path) const {
    const DataElementPtr* e = m_Elements.Find(path);
    if (e == nullptr) {
        platform::RaiseError(platform::vbErrInvalidCall,
                             "Data element \"" + std::string(path) + "\" not found");
    }
    return *e;
}

DataElementPtr Parameters::Find(std::string_view path) const {
    const DataElementPtr* e = m_Elements.Find(path);
    return e == nullptr ? nullptr : *e;
}

void Parameters::Remove(std::string_view path) {
    if (!m_Elements.Exists(path)) {
        platform::RaiseError(platform::vbErrInvalidCall,
                             "Data element \"" + std::string(path) + "\" not found");
    }
    m_Elements.Remove(path);
}

std::vector<DataElementPtr> Parameters::Snapshot() const {
    return std::vector<DataElementPtr>(m_Elements.begin(), m_Elements.end());
}

std::vector<DataElementPtr> Parameters::GetParameterCollection(std::string_view recordPath) const {
    std::vector<DataElementPtr> members;
    if (recordPath.empty()) return members;
    for (const DataElementPtr& e : m_Elements) {
        const std::string name = e->IPrivateDataElement_Name();
        if (name.size() > recordPath.size() && StartsWithNoCase(name, recordPath)) {
            members.push_back(e);
        }
    }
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
        for (const DataElementPtr& e : Snapshot()) e->IPrivateDataElement_InitNew(true, *context);
    }
    m_DataSetModified = 0;
}

void Parameters::EndUpdate() {
    if (m_UpdateDepth == 0) return;
    if (--m_UpdateDepth > 0 || !m_ChangedDuringUpdate) return;
    m_ChangedDuringUpdate = false;
    if (const auto context = m_Context.lock()) {
        if (const auto& gm = context->GUIManager()) gm->ParameterSetChanged();
    }
}

// --- Change notices ------------------------------------------------------------------------

void Parameters::DataChanged(const DataElementPtr& element, const std::string& /*Text*/) {
    if (!element) platform::RaiseError(platform::vbErrObjectNotSet);
    // Hold the element and the context for the whole notice: rules may remove the element
    // from the container, and a user interface may drop the last outside reference.
    const DataElementPtr keep = element;
    const auto context = m_Context.lock();
    if (context) {
        if (const auto model = context->DataModel()) {
            model->IPrivateDataModel_DataChanged(keep, *context);
        }
    }
    if (TrackChanges() && (keep->IPrivateDataElement_ElementMode() & kModeMarksDataSet) != 0) {
        m_DataSetModified = 1;
    }
    TellGUIsChanged(keep);
}

void Parameters::DataSetChanged() {
    const auto context = m_Context.lock();
    if (context) {
        if (const auto model = context->DataModel()) {
            model->IPrivateDataModel_DataSetChanged(*context);
        }
    }
    if (TrackChanges()) m_DataSetModified = 1;
    TellGUIsSetChanged();
}

void Parameters::TellGUIsChanged(const DataElementPtr& element) {
    if (m_UpdateDepth > 0) {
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
    if (m_ForeignLock) return false;
    if (m_OwnLock) return true;
    const auto context = m_Context.lock();
    if (context && context->Container() &&
        !context->Container()->IFdtContainer_LockDataSet(context->SystemTag())) {
        return false;
    }
    m_OwnLock = true;
    return true;
}

void Parameters::UnlockDataSet(bool& flag) {
    flag = m_OwnLock;
    if (!m_OwnLock) return;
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
    if (!context || context->SystemTag().empty()) return true;
    return platform::SameText(SystemTag, context->SystemTag());
}

void Parameters::OnLockDataSet(const std::string& SystemTag, const std::string& UserName) {
    if (!ConcernsThisInstance(SystemTag)) return;
    m_ForeignLock = true;
    m_ForeignLockUser = UserName;
}

bool Parameters::OnUnlockDataSet(const std::string& SystemTag, const std::string& /*UserName*/) {
    if (!ConcernsThisInstance(SystemTag)) return false;
    m_ForeignLock = false;
    m_ForeignLockUser.clear();
    return true;
}

void Parameters::OnParameterChanged(const std::string& SystemTag,
                                    const std::string& /*parameter*/) {
    if (!ConcernsThisInstance(SystemTag)) return;
    TellGUIsSetChanged();
}

void Parameters::OnChildParameterChanged(const std::string& /*SystemTag*/) {}

}  // namespace framework
