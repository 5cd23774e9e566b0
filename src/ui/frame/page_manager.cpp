/*
 * Starts the pages hosted in the navigation container, keeps a record of each one that started,
 * and asks them to let go before they are closed. The records in m_Items carry the whole process:
 * starting a page adds one, a page's consent marks it as prepared, and a refusal by another page
 * causes the prepared ones to be started again. Pages still registered with the GUI manager are
 * waited for by a timer, which drops their records one after another and raises
 * AllControlsReleased at the end. While m_bWaitForRelease is set, ClearItems leaves the records
 * alone.
 */
#include "ui/frame/page_manager.h"

#include <algorithm>
#include <exception>

#include "dtm/trace.h"
#include "framework/fdt/i_dtm_activex_control.h"
#include "framework/gui_manager.h"

namespace ui {

namespace {

std::shared_ptr<fdt::IDtmActiveXControl> ActiveXOf(const std::shared_ptr<widgets::Control>& c) {
    return std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(c);
}

// The key is the InvokeId the page was started with. A missing context or GUI manager counts as
// not registered, which lets a wait come to its end.
bool Registered(framework::DTMContext* context, const std::string& key) {
    if (!context || !context->GUIManager()) return false;
    return std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(context->GUIManager()->GetGUI(key)) !=
           nullptr;
}

}  // namespace

ctlNavGUIControlsMan::ctlNavGUIControlsMan() : widgets::UserControl("ctlNavGUIControlsMan") {
    // The timer stays off until CheckForDeferredRelease finds a page to wait for.
    m_Timer.SetEnabled(false);
    m_Timer.OnTimer = [this] { OnTimer(); };
    Subscribe("Initialize", [this] { m_bWaitForRelease = false; });
    Subscribe("Terminate", [this] { OnTerminate(); });
}

ctlNavGUIControlsMan::~ctlNavGUIControlsMan() = default;

// Returns the number of records after adding, so the first one gives 1. Keys are not checked for
// duplicates.
size_t ctlNavGUIControlsMan::AddItem(const std::string& key, const std::string& name,
                                     const std::string& call) {
    m_Items.push_back(tItem{key, name, call, nullptr, false});
    return m_Items.size();
}

void ctlNavGUIControlsMan::ClearItems() {
    // OnTimer needs the records to know which pages are still open, so they must outlast a call
    // made during the wait.
    if (m_bWaitForRelease) return;
    m_Items.clear();
}

// Marks the first record of that name and stores the control in it, because ReinitPreparedItems
// needs the object to show and start the page again. A page without a record is ignored.
void ctlNavGUIControlsMan::ReleaseControl(const framework::NavGUIControl& aControl) {
    for (tItem& item : m_Items) {
        if (item.aName == aControl.Name) {
            item.aControl = aControl.object;
            item.IsPrepared = true;
            return;
        }
    }
}

void ctlNavGUIControlsMan::InitGUIControl(const framework::NavGUIControl& ctlObject,
                                          const std::string& InvokeId,
                                          const std::string& functionCall,
                                          const platform::ObjectPtr& dtm) {
    if (!ctlObject.object) return;
    const auto page = ActiveXOf(ctlObject.object);
    if (!page) return;
    try {
        // The record is made only after the page has reported success, so a page that declines is
        // never waited for or started again.
        if (page->IDtmActiveXControl_Init(InvokeId, functionCall, dtm)) {
            AddItem(InvokeId, ctlObject.Name, functionCall);
        }
    } catch (const std::exception&) {
        // A page that fails to start is not recorded; nothing is reported.
    }
}

// Asks the pages in order and stops at the first refusal; an exception counts as one. With pages
// A, B and C where B refuses, A is prepared and then started again, C is never asked, and the
// result is false.
bool ctlNavGUIControlsMan::PrepareToReleaseGUIControls(
    framework::DTMContext* DTMContext, const platform::ObjectPtr& adtm,
    const std::vector<framework::NavGUIControl>* GUIControls) {
    if (!GUIControls) return true;
    bool result = true;
    // The page may change the collection while it releases: walk a copy.
    const std::vector<framework::NavGUIControl> hosted = *GUIControls;
    for (const framework::NavGUIControl& entry : hosted) {
        const auto page = ActiveXOf(entry.object);
        if (!page) continue;
        bool agreed = false;
        try {
            agreed = page->IDtmActiveXControl_PrepareToRelease();
        } catch (const std::exception&) {
            agreed = false;
        }
        if (agreed) {
            ReleaseControl(entry);
            continue;
        }
        if (DTMContext) DTMContext->ErrorMessage(kBusyMessage);
        result = false;
        break;
    }
    // After full consent the unprepared records are all dropped. After a refusal those of hosted
    // pages stay, since these pages remain open.
    RemoveUnpreparedItems(result ? nullptr : &hosted);
    if (HasItems()) {
        if (result) {
            ClearItems();
        } else {
            ReinitPreparedItems(DTMContext, adtm);
        }
    } else if (result) {
        ClearItems();
    }
    return result;
}

void ctlNavGUIControlsMan::RemoveUnpreparedItems(
    const std::vector<framework::NavGUIControl>* keepHosted) {
    const auto hosted = [&](const tItem& item) {
        return keepHosted &&
               std::any_of(keepHosted->begin(), keepHosted->end(),
                           [&](const framework::NavGUIControl& c) { return c.Name == item.aName; });
    };
    // Goes backwards so that erasing a record does not shift the ones still to be visited.
    for (size_t i = m_Items.size(); i-- > 0;) {
        if (!m_Items[i].IsPrepared && !hosted(m_Items[i])) {
            m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ctlNavGUIControlsMan::ReinitPreparedItems(framework::DTMContext* DTMContext,
                                               const platform::ObjectPtr& adtm) {
    if (!DTMContext || !adtm) return;
    // A page started again may change the records: walk the keys of this moment.
    const std::vector<tItem> items = m_Items;
    for (const tItem& item : items) {
        if (!item.IsPrepared) continue;
        // The mark is taken back before the page starts, so that the record counts as open again
        // and the next release has to ask the page anew.
        for (tItem& record : m_Items) {
            if (record.aKey == item.aKey) {
                record.IsPrepared = false;
                record.aControl.reset();
            }
        }
        if (auto window = std::dynamic_pointer_cast<widgets::UserControl>(item.aControl)) {
            window->Show();
        }
        if (const auto page = ActiveXOf(item.aControl)) {
            // An exception ends only this page's restart; the loop goes on with the next one.
            try {
                page->IDtmActiveXControl_Init(item.aKey, item.functionCall, adtm);
            } catch (const std::exception&) {
            }
        }
    }
}

// One registered page is enough to start the wait. A result of true tells the caller that
// AllControlsReleased will follow later; with false the timer is off. A wait already under way is
// not ended here, as the flag is only ever set.
bool ctlNavGUIControlsMan::CheckForDeferredRelease(
    const std::shared_ptr<framework::DTMContext>& DTMContext) {
    if (!DTMContext) return false;
    m_DTMContext = DTMContext;
    for (const tItem& item : m_Items) {
        if (Registered(DTMContext.get(), item.aKey)) {
            m_Timer.SetInterval(kReleaseInterval);
            m_bWaitForRelease = true;
            break;
        }
    }
    m_Timer.SetEnabled(m_bWaitForRelease);
    return m_bWaitForRelease;
}

void ctlNavGUIControlsMan::OnTimer() {
    const auto context = m_DTMContext.lock();
    // Once the context has expired no key counts as registered, so all records go in one tick and
    // the wait ends.
    for (size_t i = m_Items.size(); i-- > 0;) {
        if (!Registered(context.get(), m_Items[i].aKey)) {
            m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (HasItems()) return;
    // Flag and timer are reset before the event, so a handler finds the wait over and can clear
    // the records or begin another wait.
    m_bWaitForRelease = false;
    m_Timer.SetEnabled(false);
    AllControlsReleased.Raise();
}

// Ends the recorded pages at once instead of waiting and does not raise AllControlsReleased. It
// walks a copy, because a page that terminates may change the records. Without a GUI manager no
// page is terminated, but the records are still dropped.
void ctlNavGUIControlsMan::TerminateRecordedPages() {
    const auto context = m_DTMContext.lock();
    const std::vector<tItem> items = m_Items;
    for (const tItem& item : items) {
        if (!context || !context->GUIManager()) break;
        const auto gui = context->GUIManager()->GetGUI(item.aKey);
        if (auto window = std::dynamic_pointer_cast<widgets::UserControl>(gui)) {
            window->Terminate();
        }
    }
    m_bWaitForRelease = false;
    m_Timer.SetEnabled(false);
    m_Items.clear();
}

void ctlNavGUIControlsMan::OnTerminate() {
    dtm::WriteTrace("ctlNavGUIControlsMan-UserControl_Terminate", "", nullptr);
    ClearItems();
    // The list goes with the control, a waiting release with it.
    m_Timer.SetEnabled(false);
    m_bWaitForRelease = false;
    // Needed besides ClearItems above, which does nothing if a wait was still running.
    m_Items.clear();
}

}  // namespace ui
