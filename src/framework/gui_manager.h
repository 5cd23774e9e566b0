#pragma once
// The registry of a DTM instance's open user interfaces (pages, methods, frame controls) by
// invoke id, and the broadcasts to them: lock state, language, parameter changes, validation
// and closing. Invoke ids compare without regard to case.
//
// Broadcasts run over a snapshot of the registry taken when they start: a user interface that
// registers meanwhile is not called by that broadcast, one removed (or replaced) meanwhile is
// skipped, and each is held by a strong reference while it is called. A platform::VbError
// raised by one user interface is absorbed so that the others are still told (for CloseGUI it
// counts as a refusal). Single-threaded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/i_private_gui.h"

namespace framework {

class DTMContext;

class GUIManager : public virtual platform::Object {
  public:
    GUIManager() = default;
    std::string ClassName() const override { return "GUIManager"; }

    // The context that owns this manager (held weakly); SetLanguage reaches the data model
    // through it.
    void SetContext(std::weak_ptr<DTMContext> context) { m_Context = std::move(context); }

    // Registers a user interface; the same id again replaces the entry in its place. A null
    // user interface raises 91.
    void AddGUI(const std::string& InvokeId, GUIPtr gui, bool TopLevel);
    // Unregisters; an unknown id does nothing. Removing the focused one clears the focus.
    void RemoveGUI(const std::string& InvokeId);
    // The registered user interface, or nullptr.
    GUIPtr GetGUI(const std::string& InvokeId) const;
    // The registered ids, in registration order, spelled as registered.
    std::vector<std::string> InvokeIds() const;
    bool IsTopLevel(const std::string& InvokeId) const;
    // True while any user interface is registered.
    bool GUIIsActive() const { return !m_Entries.empty(); }
    size_t Count() const { return m_Entries.size(); }

    // True while all pages are locked. Setting it tells every user interface
    // (IPrivateGUI_LockStateChanged), also when the value does not change.
    bool LockState() const { return m_LockState; }
    void SetLockState(bool locked);
    // The lock state as the union of named reasons (a running device function, a method
    // whose data-set lock was refused): each holder sets and clears its own reason, and the
    // pages stay locked while any reason is held. SetLockState(True) holds the unnamed
    // reason; SetLockState(False) clears every reason. Both tell every user interface.
    void SetLockReason(const std::string& reason, bool held);
    bool HoldsLockReason(const std::string& reason) const;

    // The language of the instance (a locale id; 0 until one is set). SetLanguage stores it,
    // then sets the data model's language (when a context with a model is bound), then tells
    // every user interface (IPrivateGUI_SetLanguage). An error of the data model reaches the
    // caller; the user interfaces are then not told.
    int32_t LanguageId() const { return m_LanguageId; }
    void SetLanguage(int32_t LanguageId);

    // Focus bookkeeping: the id that last entered the focus and has not left it ("" none).
    void EnterFocus(const std::string& InvokeId);
    void ExitFocus(const std::string& InvokeId);
    const std::string& FocusedGUI() const { return m_Focused; }

    // Tells the user interfaces only (the data model is Parameters::DataChanged's concern).
    void ParameterChanged(const DataElementPtr& element, const std::string& Text = {});
    void ParameterSetChanged();
    // Every user interface commits its pending edits.
    void ValidateParameters();
    // Asks every user interface to close; True when all agreed. Every one is asked, also after
    // a refusal.
    bool CloseAllGUIs();

  private:
    struct Entry {
        std::string InvokeId;
        GUIPtr Gui;
        bool TopLevel = false;
    };

    std::vector<Entry>::iterator FindEntry(const std::string& InvokeId);
    std::vector<Entry>::const_iterator FindEntry(const std::string& InvokeId) const;
    // Calls f(gui) for every user interface registered now that is still registered (with the
    // same object) when its turn comes. f returns false when the user interface failed.
    template <class F>
    bool Broadcast(F&& f);

    std::weak_ptr<DTMContext> m_Context;
    std::vector<Entry> m_Entries;
    bool m_LockState = false;
    std::vector<std::string> m_LockReasons;
    int32_t m_LanguageId = 0;
    std::string m_Focused;
};

using GUIManagerPtr = std::shared_ptr<GUIManager>;

}  // namespace framework
