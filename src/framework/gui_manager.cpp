/*
 * Keeps the list of open user interfaces by invoke id and passes notices about locking, language,
 * parameters and closing to them. The notices run through Broadcast, which tolerates interfaces
 * that come and go while it is calling them. Lock state is derived from a list of held reasons.
 * Language changes also go to the data model, reached through a weak reference to the context.
 */
#include "framework/gui_manager.h"

#include <algorithm>
#include <utility>

#include "framework/dtm_context.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {

std::vector<GUIManager::Entry>::iterator GUIManager::FindEntry(const std::string& InvokeId) {
    return std::find_if(m_Entries.begin(), m_Entries.end(),
                        [&](const Entry& e) { return platform::SameText(e.InvokeId, InvokeId); });
}

std::vector<GUIManager::Entry>::const_iterator GUIManager::FindEntry(
    const std::string& InvokeId) const {
    return std::find_if(m_Entries.begin(), m_Entries.end(),
                        [&](const Entry& e) { return platform::SameText(e.InvokeId, InvokeId); });
}

void GUIManager::AddGUI(const std::string& InvokeId, GUIPtr gui, bool TopLevel) {
    if (!gui) platform::RaiseError(platform::vbErrObjectNotSet);
    // A known invoke id has its entry replaced in place, so an id is listed at most once and keeps
    // its position.
    const auto it = FindEntry(InvokeId);
    if (it != m_Entries.end()) {
        it->InvokeId = InvokeId;
        it->Gui = std::move(gui);
        it->TopLevel = TopLevel;
        return;
    }
    m_Entries.push_back(Entry{InvokeId, std::move(gui), TopLevel});
}

void GUIManager::RemoveGUI(const std::string& InvokeId) {
    const auto it = FindEntry(InvokeId);
    if (it == m_Entries.end()) return;
    // Keep the user interface alive until the entry is gone: its release may re-enter here.
    GUIPtr keep = std::move(it->Gui);
    m_Entries.erase(it);
    if (platform::SameText(m_Focused, InvokeId)) m_Focused.clear();
}

GUIPtr GUIManager::GetGUI(const std::string& InvokeId) const {
    const auto it = FindEntry(InvokeId);
    return it == m_Entries.end() ? nullptr : it->Gui;
}

std::vector<std::string> GUIManager::InvokeIds() const {
    std::vector<std::string> ids;
    ids.reserve(m_Entries.size());
    for (const Entry& e : m_Entries) ids.push_back(e.InvokeId);
    return ids;
}

bool GUIManager::IsTopLevel(const std::string& InvokeId) const {
    const auto it = FindEntry(InvokeId);
    return it != m_Entries.end() && it->TopLevel;
}

// Calls f on each listed user interface and returns true when none refused or raised a VbError. It
// walks a copy because a call may add or remove entries, which would invalidate iterators into
// m_Entries; the copied pointers also keep the objects alive during the round. Interfaces added
// meanwhile are not called until the next broadcast.
template <class F>
bool GUIManager::Broadcast(F&& f) {
    std::vector<std::pair<std::string, GUIPtr>> snapshot;
    snapshot.reserve(m_Entries.size());
    for (const Entry& e : m_Entries) snapshot.emplace_back(e.InvokeId, e.Gui);

    bool allOk = true;
    for (auto& [id, gui] : snapshot) {
        const auto it = FindEntry(id);
        // The pointer is compared as well as the id, since AddGUI may have put another interface
        // under the same id.
        if (it == m_Entries.end() || it->Gui != gui) continue;  // removed or replaced meanwhile
        try {
            if (!f(*gui)) allOk = false;
        } catch (const platform::VbError&) {
            allOk = false;
        }
    }
    return allOk;
}

// Locking adds one reason of its own, at most once. Unlocking drops all reasons, including those
// set through SetLockReason.
void GUIManager::SetLockState(bool locked) {
    if (locked) {
        if (!HoldsLockReason("")) m_LockReasons.emplace_back();
    } else {
        m_LockReasons.clear();
    }
    // Set before the broadcast so that an interface asking for the state during its notice gets
    // the new one.
    m_LockState = locked;
    Broadcast([locked](IPrivateGUI& gui) {
        gui.IPrivateGUI_LockStateChanged(locked);
        return true;
    });
}

// The lock lasts while at least one reason is held. With A and B held, releasing A leaves it
// locked and releasing B unlocks it. Reasons are not counted: holding A twice needs one release.
// The notice goes out even when the state did not change.
void GUIManager::SetLockReason(const std::string& reason, bool held) {
    const auto it = std::find(m_LockReasons.begin(), m_LockReasons.end(), reason);
    if (held && it == m_LockReasons.end()) m_LockReasons.push_back(reason);
    if (!held && it != m_LockReasons.end()) m_LockReasons.erase(it);
    const bool locked = !m_LockReasons.empty();
    m_LockState = locked;
    Broadcast([locked](IPrivateGUI& gui) {
        gui.IPrivateGUI_LockStateChanged(locked);
        return true;
    });
}

bool GUIManager::HoldsLockReason(const std::string& reason) const {
    return std::find(m_LockReasons.begin(), m_LockReasons.end(), reason) != m_LockReasons.end();
}

void GUIManager::SetLanguage(int32_t LanguageId) {
    m_LanguageId = LanguageId;
    // The model changes language before the interfaces are told, so one that reloads its texts on
    // the notice finds the model already switched. If the context is gone, the interfaces are
    // still notified.
    if (const auto context = m_Context.lock()) {
        if (const auto model = context->DataModel()) {
            model->IPrivateDataModel_SetLanguage(*context, LanguageId);
        }
    }
    Broadcast([LanguageId](IPrivateGUI& gui) {
        gui.IPrivateGUI_SetLanguage(LanguageId);
        return true;
    });
}

void GUIManager::EnterFocus(const std::string& InvokeId) {
    m_Focused = InvokeId;
}

void GUIManager::ExitFocus(const std::string& InvokeId) {
    // Clears the focus only if this id still holds it: when B enters before A exits, the late exit
    // of A leaves B focused.
    if (platform::SameText(m_Focused, InvokeId)) m_Focused.clear();
}

void GUIManager::ParameterChanged(const DataElementPtr& element, const std::string& /*Text*/) {
    const DataElementPtr keep = element;  // the notice may drop the caller's reference
    Broadcast([&keep](IPrivateGUI& gui) {
        gui.IPrivateGUI_ParameterChanged(keep);
        return true;
    });
}

void GUIManager::ParameterSetChanged() {
    Broadcast([](IPrivateGUI& gui) {
        gui.IPrivateGUI_ParameterSetChanged();
        return true;
    });
}

void GUIManager::ValidateParameters() {
    Broadcast([](IPrivateGUI& gui) {
        gui.IPrivateGUI_ValidateParameters();
        return true;
    });
}

// Asks every interface even after one has refused; an empty list gives true. Entries are not
// removed here, that is left to RemoveGUI.
bool GUIManager::CloseAllGUIs() {
    return Broadcast([](IPrivateGUI& gui) { return gui.IPrivateGUI_CloseGUI(); });
}

}  // namespace framework
