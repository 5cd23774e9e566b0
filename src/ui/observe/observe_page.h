#pragma once
// ObservePage: what the two observation pages (trend recorder, live list of measured values)
// share on top of the user-control life cycle. They open as top-level user interfaces (the
// data-set lock when they open, its release by the last user interface, CloseGUI through the
// frame), own one data-exchange request that reads the device and start it again from each of
// its completions, without a timer. They have no read/write bar.
//
// InitControls: parameter site with a new link, the request created and bound, disabled while
// the GUI manager is locked, colours, captions, values, help pane to the front, then the
// page's own start-up (InitPage). ExitControls releases the site and terminates the request,
// so that no completion reaches the page afterwards; it never refuses.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "dtm/page_interfaces.h"
#include "framework/data_exchange_request.h"
#include "framework/i_private_process.h"
#include "ui/frame/frame_control.h"
#include "widgets/form.h"

namespace ui::observe {

// The record an element path belongs to: the path up to and with its last "/".
std::string RecordOf(const std::string& path);
// True when an element's status flags carry a communication error or command-error class.
bool HasExchangeError(int32_t statusFlags);

// Lays the headline "ctlHeadline1" across the page (21 pixels high) and the panel `panelName`
// below it with a margin of 120 twips (no size below 0); returns the panel.
widgets::ControlPtr PlaceHeadlineAndPanel(widgets::UserControl& page, std::string_view panelName);

class ObservePage : public FrameControl,
                    public dtm::IPrivateGUIStyleGuide,
                    public dtm::IPrivatePrint,
                    public framework::IPrivateProcess {
  public:
    ~ObservePage() override;

    // --- IPrivateGUIStyleGuide ----------------------------------------------------------------
    // Each page supplies its own.
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override = 0;
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override = 0;

    // --- IPrivatePrint ----------------------------------------------------------------------
    platform::Collection<platform::ObjectPtr> IPrivatePrint_GetParameters(
        const std::string& CtlName) override;

    // --- IPrivateProcess --------------------------------------------------------------------
    void IPrivateProcess_OnProcessProgress(const std::string& InvokeId, int32_t percent,
                                           const platform::Variant& ExtraData) override;

    // The page's request; null while the page is not open.
    const framework::DataExchangeRequestPtr& Request() const { return m_DataExchangeRequest; }

  protected:
    ObservePage(const char* className, std::span<const widgets::FormRow> form);

    void InitControls() override;
    bool ExitControls() override;
    void AfterUnregistered() override;
    // The page's own start-up, last step of InitControls.
    virtual void InitPage() {}

    // The page as the callback of its request.
    std::shared_ptr<framework::IPrivateProcess> Callback();
    // Shows the text of a key of section "common_use" in an OK box.
    void ShowCommonMessage(const std::string& key);
    // The headline, the background "ObserveBack" below it and the button strip
    // "ShapeForButtons" from its top down to the background's bottom, one pixel wider than the
    // background; returns the background.
    widgets::ControlPtr PlaceBackAndButtonStrip();
    // The completion belongs to the page's request of an open page.
    bool OwnsCompletion(const std::string& InvokeId) const;

    framework::DataExchangeRequestPtr m_DataExchangeRequest;

  private:
    bool m_ControlsUp = false;
};

}  // namespace ui::observe
