#pragma once
// PageTemplate: what every parameter page shares on top of the user-control life cycle
// (ui::FrameControl). A page is its form table, its variant and a few page rules; the template
// binds the rows through the parameter site, drives the invisible read/write bar, prints, and
// follows language, lock state and look.
//
// Variants:
//   SinglePanel   rows on the panels Shape(0..n-1), stacked from the top, links in normal
//                 mode unless the page asks for online links;
//   Diagram       rows on Shape(0), the orientation diagram "ctlOrientationArea" on Shape(1),
//                 links in online mode;
//   WithoutBar    no read/write bar; such a page derives from PageTemplate directly and does
//                 not offer IPrivateGUIReadWriteSaveLoad (BarPage adds it).
//
// InitControls runs the steps of the variant: parameter site with a new prototype link, the
// bar's Init and AutoConnect, disabled while the GUI manager is locked, then colours, captions
// and values (the diagram page takes captions and values before the colours), the help pane to
// the front, the diagram's configuration (diagram pages), the layout and the page's
// ArrangeAlternativeRows. Nested DTM controls on the form (the orientation diagram) are started
// before InitControls with the page's id, ".", their number and "$".
//
// The bar's ReadRequest and WriteRequest fill the request from the page's rows
// (datamodel::CollectTransferParameters); TransferDone goes to the page's hook, then the page
// raises dtm::kMethodAtStartEvent with nothing owed. A row's Click reaches the page's
// OnParameterClick after the row's link has handled it.
//
// While the bar's transfer is on the line the page refuses its release (False, traced): the
// converter may have taken part of a write, and every answer still to come is recorded; a read
// would leave part of its records read. The transfer ends whatever its outcome (a failed or
// lost answer included); a page terminated without release drops a write, and a read cut off
// so (or by the program's end before an open method gives back), or one that fails, undoes
// every store it made (datamodel::ReadCheckpoint: its notes).
//
// Every parameter-change notice and every refresh of all rows (also the one of the set-up)
// runs the page's UpdateSelectorLabels first, whatever element changed, then the parameter
// site's refresh. Rows that never show together are laid on one line once, by the page's
// ArrangeAlternativeRows (PlaceAlternativeRows); nothing arranges them again on a resize.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "datamodel/read_checkpoint.h"
#include "dtm/page_interfaces.h"
#include "framework/ctl_read_write.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "ui/frame/frame_control.h"
#include "widgets/form.h"

namespace ui::pages {

enum class PageVariant { SinglePanel, Diagram, WithoutBar };

// A row's Top as a whole number of twips: the nearest, halves to the even number; outside the
// 16-bit range raises 6.
int16_t WholeTwips(float Top);

struct PageDesign {
    const char* Name;  // page (class) name: trace source, caption prefix
    std::span<const widgets::FormRow> Form;
    PageVariant Variant = PageVariant::SinglePanel;
    int PanelCount = 1;        // panels Shape(0..n-1); a diagram page has 2
    bool OnlineLinks = false;  // prototype link in online mode (diagram pages always)
};

class PageTemplate : public FrameControl, public dtm::IPrivatePrint {
  public:
    ~PageTemplate() override;

    // --- IDtmActiveXControl ---------------------------------------------------------------------
    // False while the bar's transfer is on the line; otherwise the template's release.
    bool IDtmActiveXControl_PrepareToRelease() override;

    // --- IPrivateGUI ---------------------------------------------------------------------------
    // Releases the page itself; traces "successful" whatever the release answers, "failed"
    // (and True) on a page without invoke id.
    bool IPrivateGUI_CloseGUI() override;

    // --- IPrivateGUIStyleGuide -----------------------------------------------------------------
    // Back colours of the look on the page's controls, the page in the look's page colour.
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override;
    // Panels full width (+10) from the top, 75 twips apart; on a diagram page the diagram
    // 150 twips inside Shape(1), which takes the diagram's height plus 300.
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;

    // --- IPrivatePrint --------------------------------------------------------------------------
    platform::Collection<platform::ObjectPtr> IPrivatePrint_GetParameters(
        const std::string& CtlName) override;

    const PageDesign& Design() const { return m_Design; }
    // The read/write bar "ctlReadWrite1"; null on a page without one.
    std::shared_ptr<framework::ctlReadWrite> ReadWriteBar() const;
    // The orientation diagram "ctlOrientationArea"; null on a page without one.
    widgets::ControlPtr OrientationArea() const;

  protected:
    explicit PageTemplate(const PageDesign& design);

    void InitControls() override;
    void InitLanguageDependedControls(int32_t LanguageId) override;
    bool ExitControls() override;
    void SetControlsEnabled(bool bEnabled) override;
    void AfterUnregistered() override;
    void BeforeTerminate() override;

    // Steps of the set-up a page's own InitControls combines.
    void InitParamSite(bool bOnlineMode);
    void InitReadWriteBar();
    void ApplyLockState();
    void BringHelpToFront();

    void UpdateParameterControl(const framework::DataElementPtr& pda) override;
    void UpdateAllControls() override;

    // Gives each row of Tags, in order, the Top of the row ReferenceTag, read as WholeTwips.
    // Rows are found by their tag (GetParamControl: a missing row is reported and raises).
    void PlaceAlternativeRows(const std::string& ReferenceTag, std::span<const std::string> Tags);
    // The page's own choice for the row of Tag (the row's TabStop, which its link reads): a row
    // the page hides never shows; a row it shows follows its element (validity, in use). The
    // element stays as it is; a changed choice refreshes the row (once its link is bound).
    void ShowRowByPage(const std::string& Tag, bool Shown);

    // --- Page rules ------------------------------------------------------------------------------
    // Gives each alternative row the Top of its group's reference row; empty by default.
    virtual void ArrangeAlternativeRows() {}
    // Shows or hides labels and rows (ShowRowByPage) and sets unit widths by the values of
    // selector elements; runs before the parameter site's refresh on every change notice and
    // refresh of all rows. Empty by default.
    virtual void UpdateSelectorLabels() {}
    // Configures the orientation diagram of a diagram page (once per Init).
    virtual void ConfigureOrientationArea() {}
    // A row of the control array ctlParameter was clicked (after its link handled it).
    virtual void OnParameterClick(int /*Index*/) {}
    // The bar's transfer has ended (Extra: 0 on success, else the first error).
    virtual void OnTransferDone(const platform::Variant& /*Extra*/) {}
    // Fills the bar's request; by default the page's rows for reading or writing.
    virtual void FillTransferRequest(framework::DataExchangeRequest& Request, bool bWrite);

  private:
    // The panels (control array Shape) behind every other control, Shape(0) at the back.
    void SendPanelsToBack();
    void SubscribeRowClicks();
    void UnsubscribeRowClicks();
    void OnBarRequest(widgets::EventParams& params, bool bWrite);
    // Stops a read of the bar that is still on the line and puts back what it stored.
    void CutOffRead();
    // Puts back what the bar's read stored (cut off or failed) and forgets the notes.
    void PutBackRead();
    // After a write that went through: names what it left out of the page's records, as a
    // download names it.
    void TellWriteLeftOut();

    PageDesign m_Design;
    bool m_ControlsUp = false;
    // What the bar's running read may change, held from its start until it ends.
    datamodel::ReadCheckpoint m_BeforeRead;
    // The records of the rows the bar's running write was asked for (none while it reads).
    std::vector<std::string> m_WriteRecords;
    std::vector<std::pair<widgets::ControlPtr, widgets::SubscriptionId>> m_RowClicks;
};

// A page that offers its look to shared code (IPrivateGUIStyleGuide): every page but the start
// page.
class StyledPage : public PageTemplate, public dtm::IPrivateGUIStyleGuide {
  public:
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {
        PageTemplate::IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    }
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {
        PageTemplate::IPrivateGUIStyleGuide_ChangeControlsPosition();
    }

  protected:
    using PageTemplate::PageTemplate;
};

// A page with the read/write bar: the navigation browser's read and write reach the bar.
class BarPage : public StyledPage, public framework::IPrivateGUIReadWriteSaveLoad {
  public:
    int32_t IPrivateGUIReadWriteSaveLoad_ReadWriteSaveLoadOption() const override { return 3; }
    bool IPrivateGUIReadWriteSaveLoad_ReadParameter() override;
    bool IPrivateGUIReadWriteSaveLoad_WriteParameter() override;

  protected:
    using StyledPage::StyledPage;
};

}  // namespace ui::pages
