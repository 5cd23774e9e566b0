#pragma once
// ctlNavGUIControlsMan: the page manager of a navigation container. It records the pages the
// navigation browser hosts and that started, starts each new page, and releases the hosted
// pages all or nothing: every hosted page must agree, or the pages that had agreed are shown
// and started again with their recorded invoke id and function call, and the attempt answers
// False after one "GUI cannot be closed or changed because it is busy!" to the frame.
//
// A refused attempt keeps the records of the hosted pages that refused or were not asked
// (they keep running), so a later refused attempt can still start them again after they
// agreed; records of pages no longer hosted go.
//
// Deferred release: while a recorded page is still registered with the GUI manager when the
// container wants to finish its own release, a 100 ms timer on the event loop drops the
// records of the pages that have left and raises AllControlsReleased once none is left.
// While the release waits, ClearItems keeps the records.

#include <memory>
#include <string>
#include <vector>

#include "framework/dtm_context.h"
#include "framework/nav_browser.h"
#include "platform/timer.h"
#include "widgets/events.h"
#include "widgets/user_control.h"

namespace ui {

// One recorded page.
struct tItem {
    std::string aKey;                            // the page's invoke id
    std::string aName;                           // the name the browser hosts it under
    std::string functionCall;                    // the call it was started with
    std::shared_ptr<widgets::Control> aControl;  // set once the page agreed to its release
    bool IsPrepared = false;
};

class ctlNavGUIControlsMan : public widgets::UserControl {
  public:
    static constexpr const char* kBusyMessage =
        "GUI cannot be closed or changed because it is busy!";
    static constexpr int kReleaseInterval = 100;

    ctlNavGUIControlsMan();
    ~ctlNavGUIControlsMan() override;

    // Marks the record named like aControl as prepared; nothing when none is.
    void ReleaseControl(const framework::NavGUIControl& aControl);
    // Starts the page behind ctlObject and records it when its Init answers True; a control
    // that is no DTM user control or whose Init fails is left alone, nothing is reported.
    void InitGUIControl(const framework::NavGUIControl& ctlObject, const std::string& InvokeId,
                        const std::string& functionCall, const platform::ObjectPtr& dtm);
    // Asks every hosted page in collection order to prepare its release (see the header).
    // Without a collection True, and the records stay.
    bool PrepareToReleaseGUIControls(framework::DTMContext* DTMContext,
                                     const platform::ObjectPtr& adtm,
                                     const std::vector<framework::NavGUIControl>* GUIControls);
    // Starts the deferred release when a recorded page is still registered; True while a
    // deferred release waits. Without a context False.
    bool CheckForDeferredRelease(const std::shared_ptr<framework::DTMContext>& DTMContext);
    // Destroys the recorded pages still registered (their termination unregisters them) and
    // ends a waiting release without raising AllControlsReleased.
    void TerminateRecordedPages();

    const std::vector<tItem>& Items() const { return m_Items; }
    bool WaitForRelease() const { return m_bWaitForRelease; }
    const platform::Timer& ReleaseTimer() const { return m_Timer; }

    widgets::Event<> AllControlsReleased;

  private:
    bool HasItems() const { return !m_Items.empty(); }
    size_t AddItem(const std::string& key, const std::string& name, const std::string& call);
    void ClearItems();
    // Removes the records not marked prepared, keeping those of the pages in keepHosted.
    void RemoveUnpreparedItems(const std::vector<framework::NavGUIControl>* keepHosted);
    void ReinitPreparedItems(framework::DTMContext* DTMContext, const platform::ObjectPtr& adtm);
    void OnTimer();
    void OnTerminate();

    std::vector<tItem> m_Items;
    bool m_bWaitForRelease = false;
    std::weak_ptr<framework::DTMContext> m_DTMContext;
    platform::Timer m_Timer;
};

}  // namespace ui
