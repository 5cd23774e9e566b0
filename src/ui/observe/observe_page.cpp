/*
 * Carries an observation page from its form to its end. InitControls binds the parameter site,
 * then the data-exchange request, and only then runs InitPage, so a page's start-up can use both.
 * ExitControls ends the request and drops it, after which OwnsCompletion turns down late
 * completions. m_ControlsUp records that InitControls began, so that AfterUnregistered can undo an
 * opening that broke off.
 */
#include "ui/observe/observe_page.h"

#include "datamodel/param_link.h"
#include "datamodel/transfer_gathering.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "platform/variant.h"
#include "ui/frame/style_guide_services.h"

namespace ui::observe {

// TC_density/TC_density gives TC_density/; a path without a slash comes back unchanged.
std::string RecordOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

// Only bits 16 to 23 count: 0x00020000 is an error, 0x0000FFFF is not.
bool HasExchangeError(int32_t statusFlags) {
    return (statusFlags & 0xFF0000) != 0;
}

// The headline is moved first, because its new height sets the panel's top. On a page of 12135 by
// 10455 with a headline of 315, the panel becomes 11895 wide and 9900 high.
widgets::ControlPtr PlaceHeadlineAndPanel(widgets::UserControl& page, std::string_view panelName) {
    const auto headline = page.Item("ctlHeadline1");
    headline->Move(0, headline->Top(), page.Width(), PixelsToTwips(21));
    const auto panel = page.Item(panelName);
    const int width = page.Width() - 240;
    const int height = page.Height() - 240 - headline->Height();
    panel->Move(120, headline->Height() + 120, width < 0 ? 0 : width, height < 0 ? 0 : height);
    return panel;
}

ObservePage::ObservePage(const char* className, std::span<const widgets::FormRow> form)
    : FrameControl(className, LifeCycleKind::TopLevel) {
    widgets::BuildForm(*this, form);
}

ObservePage::~ObservePage() {
    if (m_DataExchangeRequest) m_DataExchangeRequest->Terminate();
}

void ObservePage::InitControls() {
    const auto context = RequireContext();
    m_ControlsUp = true;
    if (const auto site = ParamSite()) {
        site->Init(context, InvokeId(), std::make_shared<datamodel::clsParamLink>());
    }
    m_DataExchangeRequest = std::make_shared<framework::DataExchangeRequest>();
    m_DataExchangeRequest->Init(context);
    // What the page reads is shown: it changes no value the project keeps.
    m_DataExchangeRequest->SetShownOnly(true);
    if (context->GUIManager()->LockState()) SetControlsEnabled(false);
    IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    InitLanguageDependedControls(context->GUIManager()->LanguageId());
    UpdateAllControls();
    if (const auto help = ParamHelp()) help->ZOrder(0);
    InitPage();
}

bool ObservePage::ExitControls() {
    FrameControl::ExitControls();
    // Terminated before the pointer is dropped, as another holder could keep the request alive.
    if (m_DataExchangeRequest) m_DataExchangeRequest->Terminate();
    m_DataExchangeRequest.reset();
    m_ControlsUp = false;
    return true;
}

void ObservePage::AfterUnregistered() {
    // An Init that failed after registering leaves the site bound and the request alive.
    if (m_ControlsUp) ExitControls();
}

platform::Collection<platform::ObjectPtr> ObservePage::IPrivatePrint_GetParameters(
    const std::string& /*CtlName*/) {
    return datamodel::CollectPageParameterControls(Controls());
}

void ObservePage::IPrivateProcess_OnProcessProgress(const std::string& /*InvokeId*/,
                                                    int32_t /*percent*/,
                                                    const platform::Variant& /*ExtraData*/) {}

std::shared_ptr<framework::IPrivateProcess> ObservePage::Callback() {
    return std::dynamic_pointer_cast<framework::IPrivateProcess>(Object());
}

void ObservePage::ShowCommonMessage(const std::string& key) {
    const auto context = GetDTMContext();
    if (!context) return;
    const std::string text =
        platform::CStr(context->Dictionary()->Lookup("common_use", key, "text"));
    context->MessageBox(text, 0);
}

// An empty own id means that the page is not open. The qualifier is needed because the parameter
// hides the method of the same name.
bool ObservePage::OwnsCompletion(const std::string& InvokeId) const {
    return !this->InvokeId().empty() && m_DataExchangeRequest &&
           m_DataExchangeRequest->OwnsInvokeId(InvokeId);
}

widgets::ControlPtr ObservePage::PlaceBackAndButtonStrip() {
    const auto back = PlaceHeadlineAndPanel(*this, "ObserveBack");
    const auto strip = Item("ShapeForButtons");
    // The strip's top is measured inside the background, so the height is what remains below it.
    const int height = back->Height() - strip->Top();
    strip->Move(strip->Left(), strip->Top(), back->Width() + PixelsToTwips(1),
                height < 0 ? 0 : height + PixelsToTwips(1));
    return back;
}

}  // namespace ui::observe
