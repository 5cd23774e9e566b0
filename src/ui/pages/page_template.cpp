/*
 * Carries the common life of a parameter page: it builds the controls from a design table, binds
 * them to the device data, handles the bar's transfers and takes everything down again.
 * InitControls runs the set-up steps in a fixed order and leaves gaps for derived pages to fill.
 * For a transfer, OnBarRequest fills the request and prepares m_BeforeRead (reads) or
 * m_WriteRecords (writes); TransferDone uses and clears them. A read that fails or is cut off is
 * put back from m_BeforeRead, and a page with a busy bar refuses its release.
 */
#include "ui/pages/page_template.h"

#include <algorithm>
#include <vector>

#include "datamodel/hart_request.h"
#include "datamodel/param_link.h"
#include "datamodel/transfer_gathering.h"
#include "dtm/dtm_options.h"
#include "dtm/dtm_state.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/gui_manager.h"
#include "platform/host_services.h"
#include "platform/variant.h"
#include "ui/frame/style_guide_services.h"

namespace ui::pages {

// The result has 16 bits, and platform::CInt decides how fractions are rounded.
int16_t WholeTwips(float Top) {
    return platform::CInt(platform::Variant(static_cast<double>(Top)));
}

PageTemplate::PageTemplate(const PageDesign& design)
    : FrameControl(design.Name, LifeCycleKind::Nested, NestedStart::BeforeInitControls),
      m_Design(design) {
    widgets::BuildForm(*this, m_Design.Form);
    // Looked up once, right after the design's form is built: a bar that a derived constructor
    // adds later would get none of these handlers.
    if (const auto bar = ReadWriteBar()) {
        bar->Subscribe("ReadRequest", [this](widgets::EventParams& p) { OnBarRequest(p, false); });
        bar->Subscribe("WriteRequest", [this](widgets::EventParams& p) { OnBarRequest(p, true); });
        bar->Subscribe("TransferDone", [this](widgets::EventParams& p) {
            // A read that failed puts back what it stored, as one cut off does.
            const platform::Variant extra = p.size() > 1 ? p[1] : platform::Variant();
            // The second event argument is the outcome: nonzero means failure, 0 success. If it is
            // missing or empty, neither the put-back nor the message below happens.
            if (m_BeforeRead.Taken() && !extra.IsEmpty() && platform::CLng(extra) != 0) {
                PutBackRead();
            }
            m_BeforeRead.Clear();
            // Has to come before m_WriteRecords is cleared, since the message is made from those
            // records. After a read they are empty and nothing is shown.
            if (!extra.IsEmpty() && platform::CLng(extra) == 0) TellWriteLeftOut();
            m_WriteRecords.clear();
            OnTransferDone(p.size() > 1 ? p[1] : platform::Variant());
            // A host that kept the page while it wrote (its node gone) may release it now.
            widgets::EventParams atStart{platform::Variant(true), platform::Variant(false)};
            RaiseEvent(dtm::kMethodAtStartEvent, atStart);
        });
    }
}

PageTemplate::~PageTemplate() = default;

std::shared_ptr<framework::ctlReadWrite> PageTemplate::ReadWriteBar() const {
    return std::dynamic_pointer_cast<framework::ctlReadWrite>(Find("ctlReadWrite1"));
}

widgets::ControlPtr PageTemplate::OrientationArea() const {
    return Find("ctlOrientationArea");
}

// --- Set-up ------------------------------------------------------------------------------------

void PageTemplate::InitParamSite(bool bOnlineMode) {
    // The first step of every page's set-up: whatever order the form lists them in, the
    // panels lie behind the rows and labels.
    SendPanelsToBack();
    // Set before the site is bound, so that AfterUnregistered also cleans up when a later step of
    // the set-up raises.
    m_ControlsUp = true;
    if (const auto site = ParamSite()) {
        auto link = std::make_shared<datamodel::clsParamLink>();
        link->bOnlineMode = bOnlineMode;
        site->Init(RequireContext(), InvokeId(), link);
    }
    // Follows the binding of the site, so that a row's link handles a click before the page's
    // OnParameterClick does.
    SubscribeRowClicks();
}

void PageTemplate::InitReadWriteBar() {
    const auto bar = ReadWriteBar();
    if (!bar) return;
    const auto context = RequireContext();
    bar->Init(context);
    const auto state = dtm::DTMStateOf(*context);
    // Without a state or options, automatic connecting is off.
    bar->SetAutoConnect(state && state->DTMOptions && state->DTMOptions->AutoConnect());
}

// Only ever disables; an unlocked page keeps the state its controls have.
void PageTemplate::ApplyLockState() {
    if (RequireContext()->GUIManager()->LockState()) SetControlsEnabled(false);
}

void PageTemplate::BringHelpToFront() {
    if (const auto help = ParamHelp()) help->ZOrder(0);
}

void PageTemplate::SendPanelsToBack() {
    // Shape(0) ends up at the very back, the later panels in front of it.
    std::vector<widgets::ControlPtr> panels;
    for (const widgets::ControlPtr& control : Controls()) {
        if (control->Name() == "Shape" && control->IsArrayMember()) panels.push_back(control);
    }
    // Highest index first, because each ZOrder(1) puts its panel behind those sent before: 2, 1, 0
    // leaves panel 0 at the very back.
    std::sort(panels.begin(), panels.end(),
              [](const auto& a, const auto& b) { return a->Index() > b->Index(); });
    for (const widgets::ControlPtr& panel : panels) panel->ZOrder(1);
}

// The two variants differ in order: the diagram page sets texts and values before colours, the
// other variant colours first. Binding, bar and lock state come first in both, as the later steps
// work on bound rows.
void PageTemplate::InitControls() {
    const bool diagram = m_Design.Variant == PageVariant::Diagram;
    InitParamSite(diagram || m_Design.OnlineLinks);
    InitReadWriteBar();
    ApplyLockState();
    const int32_t language = RequireContext()->GUIManager()->LanguageId();
    if (diagram) {
        InitLanguageDependedControls(language);
        UpdateAllControls();
        IPrivateGUIStyleGuide_ChangeStyleGuideColors();
        BringHelpToFront();
        ConfigureOrientationArea();
    } else {
        IPrivateGUIStyleGuide_ChangeStyleGuideColors();
        InitLanguageDependedControls(language);
        UpdateAllControls();
        BringHelpToFront();
    }
    IPrivateGUIStyleGuide_ChangeControlsPosition();
    // Last, so that a derived page moves its rows after the panels have their final place.
    ArrangeAlternativeRows();
}

void PageTemplate::UpdateParameterControl(const framework::DataElementPtr& pda) {
    UpdateSelectorLabels();
    FrameControl::UpdateParameterControl(pda);
}

void PageTemplate::UpdateAllControls() {
    UpdateSelectorLabels();
    FrameControl::UpdateAllControls();
}

// The reference Top is read once, before any row moves. The lookups are used unchecked, so each
// tag must belong to a row of this page.
void PageTemplate::PlaceAlternativeRows(const std::string& ReferenceTag,
                                        std::span<const std::string> Tags) {
    const auto& controls = Controls();
    const int top =
        WholeTwips(platform::CSng(GetParamControl(ReferenceTag, controls)->GetProperty("Top")));
    for (const std::string& tag : Tags) GetParamControl(tag, controls)->SetTop(top);
}

// TabStop serves as the page's own mark for whether the row is to show. The link's update then
// applies it; an unchanged mark returns early and saves that update.
void PageTemplate::ShowRowByPage(const std::string& Tag, bool Shown) {
    const auto row = GetParamControl(Tag, Controls());
    if (row->TabStop() == Shown) return;
    row->SetTabStop(Shown);
    if (const auto site = ParamSite()) {
        if (const auto link = site->GetParamLink(*row)) link->IPrivateParamLink_UpdateParameter();
    }
}

void PageTemplate::InitLanguageDependedControls(int32_t LanguageId) {
    FrameControl::InitLanguageDependedControls(LanguageId);
    if (const auto bar = ReadWriteBar()) bar->SetLanguage(LanguageId);
}

// The clicks go first, so that no handler runs on a page being taken down. CutOffRead asks the bar
// whether it is busy and therefore has to run before the bar is released.
bool PageTemplate::ExitControls() {
    UnsubscribeRowClicks();
    FrameControl::ExitControls();
    CutOffRead();
    if (const auto bar = ReadWriteBar()) bar->Release();
    m_ControlsUp = false;
    return true;
}

void PageTemplate::BeforeTerminate() {
    CutOffRead();
}

void PageTemplate::CutOffRead() {
    const auto bar = ReadWriteBar();
    // Only a read under way is undone. With no notes taken, no bar, an idle bar or a write in
    // progress, the notes are just dropped.
    if (!m_BeforeRead.Taken() || !bar || !bar->IsBusy() || bar->IsWriting()) {
        m_BeforeRead.Clear();
        return;
    }
    // The bar lets go of the transfer before the old values return, so the read cannot store over
    // them.
    bar->Release();
    PutBackRead();
}

// Also runs while the page is being taken down, so an exception is traced and not passed on.
// Without a context nothing is put back, but the notes are cleared in every case.
void PageTemplate::PutBackRead() {
    try {
        if (const auto context = GetDTMContext()) m_BeforeRead.PutBack(*context);
    } catch (const std::exception& error) {
        Trace("PutBackRead", error.what());
    }
    m_BeforeRead.Clear();
}

void PageTemplate::SetControlsEnabled(bool bEnabled) {
    FrameControl::SetControlsEnabled(bEnabled);
    if (const auto bar = ReadWriteBar()) bar->SetEnabled(bEnabled);
}

void PageTemplate::AfterUnregistered() {
    // An Init that failed after registering leaves the site bound: let it go with the page.
    if (m_ControlsUp) ExitControls();
}

// Dropping the old subscriptions first keeps a repeated set-up from reporting one click twice.
// Control and id are stored together so that UnsubscribeRowClicks can end each one; the handlers
// hold a plain this.
void PageTemplate::SubscribeRowClicks() {
    UnsubscribeRowClicks();
    for (const widgets::ControlPtr& control : Controls()) {
        if (control->Name() != "ctlParameter" ||
            !std::dynamic_pointer_cast<framework::ctlParameter>(control)) {
            continue;
        }
        const int index = control->Index();
        const auto id = control->Subscribe("Click", [this, index] { OnParameterClick(index); });
        m_RowClicks.emplace_back(control, id);
    }
}

void PageTemplate::UnsubscribeRowClicks() {
    for (auto& [control, id] : m_RowClicks) control->Unsubscribe(id);
    m_RowClicks.clear();
}

// --- Transfers ---------------------------------------------------------------------------------

void PageTemplate::OnBarRequest(widgets::EventParams& params, bool bWrite) {
    // A request without a usable DataExchangeRequest is ignored and leaves the state of the
    // previous transfer untouched.
    if (params.empty()) return;
    const auto request = params[0].As<framework::DataExchangeRequest>();
    if (!request) return;
    // Must come before Take below, which needs the list of elements this call puts into the
    // request.
    FillTransferRequest(*request, bWrite);
    m_BeforeRead.Clear();
    m_WriteRecords.clear();
    if (bWrite) {
        if (const auto site = ParamSite()) {
            m_WriteRecords = datamodel::RecordsOfRows(Controls(), *RequireContext(), *site);
        }
    }
    // A write carries no notes; for a read, the fresh ones are attached below.
    request->SetStoreNotes(nullptr);
    if (!bWrite) {
        m_BeforeRead.Take(RequireContext()->Parameters(), request->RequestedElements());
        // The program's end or a release cuts the read off before an open run gives back.
        m_BeforeRead.Notes()->SetCutOff([this] { CutOffRead(); });
        request->SetStoreNotes(m_BeforeRead.Notes());
    }
}

// Compares against the records noted when the write began; an empty text means there is nothing to
// tell the user.
void PageTemplate::TellWriteLeftOut() {
    const auto context = GetDTMContext();
    if (!context || m_WriteRecords.empty()) return;
    const std::string text = datamodel::LeftOutText(*context, "The page's write", &m_WriteRecords);
    if (text.empty()) return;
    context->MessageBox(text, platform::vbOKOnly | platform::vbInformation);
}

void PageTemplate::FillTransferRequest(framework::DataExchangeRequest& Request, bool bWrite) {
    const auto site = ParamSite();
    if (!site) return;
    datamodel::CollectTransferParameters(Request, bWrite, Controls(), *RequireContext(), *site);
}

bool BarPage::IPrivateGUIReadWriteSaveLoad_ReadParameter() {
    const auto bar = ReadWriteBar();
    return bar && bar->ReadParameter();
}

bool BarPage::IPrivateGUIReadWriteSaveLoad_WriteParameter() {
    const auto bar = ReadWriteBar();
    return bar && bar->WriteParameter();
}

// --- Release -------------------------------------------------------------------------------------

bool PageTemplate::IDtmActiveXControl_PrepareToRelease() {
    const auto bar = ReadWriteBar();
    // While a transfer runs, the page answers false and stays. TransferDone later raises
    // kMethodAtStartEvent, which lets the host try again.
    if (!InvokeId().empty() && Initialised() && bar && bar->IsBusy()) {
        Trace("IDtmActiveXControl_PrepareToRelease", bar->IsWriting()
                                                         ? "write under way, ReturnValue = FALSE"
                                                         : "read under way, ReturnValue = FALSE");
        return false;
    }
    return FrameControl::IDtmActiveXControl_PrepareToRelease();
}

// --- IPrivateGUI ---------------------------------------------------------------------------------

bool PageTemplate::IPrivateGUI_CloseGUI() {
    // A page without an invoke id has nothing to release and counts as closed.
    if (InvokeId().empty()) {
        Trace("IPrivateGUI_CloseGUI", "failed");
        return true;
    }
    const bool result = IDtmActiveXControl_PrepareToRelease();
    Trace("IPrivateGUI_CloseGUI", "successful");
    return result;
}

// --- Look and layout -----------------------------------------------------------------------------

void PageTemplate::IPrivateGUIStyleGuide_ChangeStyleGuideColors() {
    const auto context = RequireContext();
    SetStyleGuideBackColors(*context, Controls());
    SetBackColor(GetStyleGuideColor(*context, false));
}

void PageTemplate::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    const bool diagram = m_Design.Variant == PageVariant::Diagram;
    // The diagram variant has two panels whatever PanelCount says.
    const int panels = diagram ? 2 : m_Design.PanelCount;
    widgets::ControlPtr previous;
    for (int i = 0; i < panels; ++i) {
        const auto panel = Find("Shape", i);
        if (!panel) break;
        // The first panel starts at 0, each further one 5 pixels below the bottom of the one
        // before.
        const int top = previous ? previous->Top() + previous->Height() + PixelsToTwips(5) : 0;
        panel->Move(0, top, Width() + 10, panel->Height());
        previous = panel;
    }
    if (!diagram) return;
    const auto panel = Find("Shape", 1);
    const auto area = OrientationArea();
    if (!panel || !area) return;
    // Leaves 10 pixels free on either side; on a very narrow page the width stops at 0 instead of
    // turning negative.
    const int width = panel->Width() - PixelsToTwips(20);
    area->Move(PixelsToTwips(10), panel->Top() + PixelsToTwips(10), width >= 0 ? width : 0,
               area->Height());
    // The panel follows the height of the diagram: an area of 1215 twips at 15 twips to the pixel
    // gives 1215 + 300 = 1515. As this is the lowest panel, no other has to move.
    panel->SetHeight(area->Height() + PixelsToTwips(20));
}

// --- IPrivatePrint -------------------------------------------------------------------------------

platform::Collection<platform::ObjectPtr> PageTemplate::IPrivatePrint_GetParameters(
    const std::string& /*CtlName*/) {
    return datamodel::CollectPageParameterControls(Controls());
}

}  // namespace ui::pages
