/*
 * Runs the common life cycle of the DTM's user interfaces: start, registration with the GUI
 * manager, data-set lock, release and destruction. Init keeps the DTM object and the invoke id,
 * registers the control and sets it up, and the release undoes this in reverse, nested controls
 * first. The invoke id doubles as the state: while it is empty the control counts as closed, and
 * release, focus and language events do nothing. Derived classes hook into fixed points of this
 * sequence, and parameter work is passed on to the parameter site if the form has one.
 */
#include "ui/frame/frame_control.h"

#include <exception>

#include "datamodel/param_link.h"
#include "datamodel/text_services.h"
#include "datamodel/transfer_gathering.h"
#include "dtm/i_dtm_object.h"
#include "dtm/trace.h"
#include "framework/fdt/frame_activex_requests.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"
#include "ui/frame/localize_controls.h"

namespace ui {

namespace {

constexpr const char* kInit = "IDtmActiveXControl_Init";
constexpr const char* kPrepareToRelease = "IDtmActiveXControl_PrepareToRelease";
constexpr const char* kCloseGUI = "IPrivateGUI_CloseGUI";
constexpr const char* kReturnTrue = "ReturnValue = TRUE";
constexpr const char* kReturnFalse = "ReturnValue = FALSE";

// A VbError is reported with its number, as "Error <number>: <description>"; other exceptions give
// their plain text.
std::string ErrorText(const std::exception& error) {
    if (const auto* vb = dynamic_cast<const platform::VbError*>(&error)) {
        return "Error " + std::to_string(vb->Number()) + ": " + vb->Description();
    }
    return error.what();
}

}  // namespace

// A closing "$" marks a nested control. The test for empty comes first because back() on an empty
// string is undefined.
bool IsTopLevelInvokeId(const std::string& InvokeId) {
    return InvokeId.empty() || InvokeId.back() != '$';
}

// Host "A" and n = 2 give "A.2$"; the closing "$" is what makes IsTopLevelInvokeId answer false
// for it.
std::string NestedInvokeId(const std::string& HostInvokeId, int n) {
    return HostInvokeId + "." + std::to_string(n) + "$";
}

// The handlers capture this, so they act on this very object, and the virtual steps they call
// resolve to the derived class once the events are raised after construction.
FrameControl::FrameControl(std::string className, LifeCycleKind kind, NestedStart nestedStart)
    : widgets::UserControl(std::move(className)), m_Kind(kind), m_NestedStart(nestedStart) {
    Subscribe("Initialize", [this] { m_Initialised = false; });
    Subscribe("Resize", [this] { IPrivateGUIStyleGuide_ChangeControlsPosition(); });
    Subscribe("EnterFocus", [this] { OnFocus(true); });
    Subscribe("ExitFocus", [this] { OnFocus(false); });
    // An event without parameters becomes an empty property name, which OnAmbientChanged ignores.
    Subscribe("AmbientChanged", [this](widgets::EventParams& params) {
        OnAmbientChanged(params.empty() ? std::string() : platform::CStr(params[0]));
    });
    Subscribe("Terminate", [this] { OnTerminate(); });
}

FrameControl::~FrameControl() = default;

// --- Context and helpers ---------------------------------------------------------------------

std::shared_ptr<framework::DTMContext> FrameControl::GetDTMContext() const {
    // The cast gives null both for no DTM object and for one without the IDtmObject interface, so
    // callers see a single "no context" case.
    const auto dtm = std::dynamic_pointer_cast<dtm::IDtmObject>(m_Dtm);
    return dtm ? dtm->DTMContext() : nullptr;
}

// For steps that cannot go on without a context. Init and PrepareToRelease catch the error and
// turn it into False.
std::shared_ptr<framework::DTMContext> FrameControl::RequireContext() const {
    auto context = GetDTMContext();
    if (!context)
        platform::RaiseError(platform::vbErrObjectNotSet, "The DTM object has no context");
    return context;
}

// Forms name the site with or without the closing 1; the name with it wins. The result is null
// when the form has neither, and callers must test for that.
std::shared_ptr<framework::ctlParamSite> FrameControl::ParamSite() const {
    auto site = std::dynamic_pointer_cast<framework::ctlParamSite>(Find("ctlParamSite1"));
    if (!site) site = std::dynamic_pointer_cast<framework::ctlParamSite>(Find("ctlParamSite"));
    return site;
}

std::shared_ptr<framework::ctlParamHelp> FrameControl::ParamHelp() const {
    auto help = std::dynamic_pointer_cast<framework::ctlParamHelp>(Find("ctlParamHelp1"));
    if (!help) help = std::dynamic_pointer_cast<framework::ctlParamHelp>(Find("ctlParamHelp"));
    return help;
}

// Also works before Init and after release: the context is then null and is passed on as such.
void FrameControl::Trace(const std::string& member, const std::string& message) const {
    const auto context = GetDTMContext();
    dtm::WriteTrace(TypeName() + "-" + member, message, context.get());
}

// --- IDtmActiveXControl ------------------------------------------------------------------------

bool FrameControl::IDtmActiveXControl_Init(const std::string& InvokeId,
                                           const std::string& functionCall,
                                           platform::ObjectPtr dtm) {
    bool result = false;
    m_Initialised = false;
    try {
        if (InvokeId.empty() || !dtm) {
            Trace(kInit, kReturnFalse);
        } else {
            // The object, id and call are stored before any hook runs, because AfterDtmKept and
            // RequireContext already rely on them.
            m_Dtm = std::move(dtm);
            m_InvokeId = InvokeId;
            m_FunctionCall = functionCall;
            // Runs before the registration, so a derived class that throws here stops the start
            // with nothing registered.
            AfterDtmKept();
            const auto context = RequireContext();
            auto self = std::dynamic_pointer_cast<framework::IPrivateGUI>(Object());
            if (!self) platform::RaiseError(platform::vbErrObjectNotSet, "Not a shared control");
            context->GUIManager()->AddGUI(m_InvokeId, self, IsTopLevelInvokeId(m_InvokeId));
            // Set only once AddGUI has returned, so that the undo after an error does not remove
            // an id that was never added.
            m_Registered = true;
            // Nested controls start on one side of the control's own set-up, as chosen in the
            // constructor, but in both cases after the host is registered.
            if (m_NestedStart == NestedStart::BeforeInitControls) StartNestedControls();
            InitControls();
            if (m_NestedStart == NestedStart::AfterInitControls) StartNestedControls();
            result = true;
            // Only a top-level control asks for the lock. A refused lock does not fail the start:
            // the manager's lock state is set and Init still answers true.
            if (m_Kind == LifeCycleKind::TopLevel && !context->Parameters()->LockDataSet()) {
                context->GUIManager()->SetLockState(true);
            }
            AfterDataSetLock();
            Trace(kInit, kReturnTrue);
        }
    } catch (const std::exception& error) {
        Trace(kInit, ErrorText(error));
        Trace(kInit, kReturnFalse);
    }
    // Tests the stored id, not the argument: a fresh control refused for an empty id or a null
    // object has stored nothing and has nothing to undo.
    if (!result && !m_InvokeId.empty()) UndoRegistration();
    // Set after a failure as well; until here PrepareToRelease refuses a control that already has
    // its id, since its set-up is still running.
    m_Initialised = true;
    Trace(kInit, "ErrMark");
    return result;
}

// Takes back a start that failed at an unknown point. Each step has its own try block, so an error
// in one does not keep the later ones from running.
void FrameControl::UndoRegistration() {
    // Nested controls that were started are released again; a refusal cannot keep a control
    // that failed to open.
    for (const auto& nested : m_Nested) {
        try {
            nested->IDtmActiveXControl_PrepareToRelease();
        } catch (const std::exception&) {
        }
    }
    m_Nested.clear();
    try {
        if (const auto context = GetDTMContext(); context && m_Registered) {
            context->GUIManager()->RemoveGUI(m_InvokeId);
        }
    } catch (const std::exception&) {
    }
    // The hook runs only if the control had been registered, so the flag may be cleared only after
    // this test.
    if (m_Registered) {
        try {
            AfterUnregistered();
        } catch (const std::exception&) {
        }
    }
    m_Registered = false;
    m_InvokeId.clear();
    // Dropped last, because the context needed for RemoveGUI is reached through it.
    m_Dtm.reset();
}

// Answers true for a control that is already closed, so a repeated release does no harm. A refusal
// or an error answers false and leaves the id in place unless FinishRelease had already cleared
// it.
bool FrameControl::IDtmActiveXControl_PrepareToRelease() {
    if (m_InvokeId.empty()) {
        Trace(kPrepareToRelease, kReturnTrue);
        return true;
    }
    if (!m_Initialised) return false;
    try {
        // The nested controls are asked first; if one refuses, ExitControls is not reached and the
        // control's own parameter site stays in use.
        if (!ReleaseNestedControls() || !ExitControls()) {
            Trace(kPrepareToRelease, kReturnFalse);
            return false;
        }
        FinishRelease();
        Trace(kPrepareToRelease, kReturnTrue);
        return true;
    } catch (const std::exception& error) {
        Trace(kPrepareToRelease, ErrorText(error));
        return false;
    }
}

// The part of the release that can no longer be refused. The local context pointer keeps the
// manager and the parameters reachable until the end.
void FrameControl::FinishRelease() {
    Hide();
    const auto context = RequireContext();
    framework::GUIManager& gm = *context->GUIManager();
    // Must come before the test for remaining ids, or the control would count itself and the data
    // set would never be seen as free.
    gm.RemoveGUI(m_InvokeId);
    m_Registered = false;
    AfterUnregistered();
    // Only the last user interface to close gives up the lock. With two open, the first release
    // still finds one id and skips this block.
    if (m_Kind == LifeCycleKind::TopLevel && gm.InvokeIds().empty()) {
        framework::Parameters& parameters = *context->Parameters();
        // A set lock state means that the lock was refused when a control started, so there may be
        // no lock of our own to give back.
        if (!gm.LockState() && !parameters.IsForeignLocked()) {
            bool released = false;
            parameters.UnlockDataSet(released);
            Trace(kPrepareToRelease, "UnlockDataSet called");
        } else {
            Trace(kPrepareToRelease, "UnlockDataSet NOT called, because of foreign lock");
        }
        // Cleared in both cases, so the next user interface starts unlocked and asks for the lock
        // anew.
        gm.SetLockState(false);
    }
    m_Dtm.reset();
    m_InvokeId.clear();
}

// Only controls with the ActiveX interface are counted: for host "A" the first two get "A.1$" and
// "A.2$", whatever lies between them on the form.
void FrameControl::StartNestedControls() {
    int n = 0;
    for (const widgets::ControlPtr& control : Controls()) {
        auto nested = std::dynamic_pointer_cast<fdt::IDtmActiveXControl>(control);
        if (!nested) continue;
        ++n;
        // The answer is not used, so a nested control that fails does not stop its host. It is
        // still recorded; a FrameControl whose start failed has no id and later answers its
        // release with true at once.
        nested->IDtmActiveXControl_Init(NestedInvokeId(m_InvokeId, n), m_FunctionCall, m_Dtm);
        m_Nested.push_back(std::move(nested));
    }
}

// A refusal keeps the whole list, so the next attempt asks everyone again; a FrameControl already
// released answers true at once.
bool FrameControl::ReleaseNestedControls() {
    for (const auto& nested : m_Nested) {
        if (!nested->IDtmActiveXControl_PrepareToRelease()) return false;
    }
    m_Nested.clear();
    return true;
}

// --- Set-up steps ------------------------------------------------------------------------------

void FrameControl::InitControls() {
    const auto context = RequireContext();
    // The site gets the context and the invoke id before the steps below, which reach the
    // parameter rows through it.
    if (const auto site = ParamSite()) {
        site->Init(context, m_InvokeId, std::make_shared<datamodel::clsParamLink>());
    }
    // A control opened while the data set is locked starts disabled, as the manager's lock state
    // was set before it came.
    if (context->GUIManager()->LockState()) SetControlsEnabled(false);
    IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    InitLanguageDependedControls(context->GUIManager()->LanguageId());
    UpdateAllControls();
    // Position 0 brings the help to the front, so that the other controls do not cover it.
    if (const auto help = ParamHelp()) help->ZOrder(0);
    AfterInitControls();
}

// Runs at the first set-up and again at each language change, so an override must bear being
// called repeatedly.
void FrameControl::InitLanguageDependedControls(int32_t LanguageId) {
    if (const auto site = ParamSite()) site->SetLanguage(LanguageId);
    LocalizeControls(*RequireContext(), TypeName() + "_", Controls());
}

// The hook through which a derived class can refuse the release by answering false; this version
// never refuses.
bool FrameControl::ExitControls() {
    if (const auto site = ParamSite()) site->Release();
    return true;
}

void FrameControl::UpdateParameterControl(const framework::DataElementPtr& pda) {
    if (const auto site = ParamSite()) site->ParameterChanged(pda);
}

void FrameControl::UpdateAllControls() {
    if (const auto site = ParamSite()) site->ParameterSetChanged();
}

void FrameControl::ValidateControls() {
    if (const auto site = ParamSite()) site->ValidateParameters();
}

void FrameControl::SetControlsEnabled(bool bEnabled) {
    if (const auto site = ParamSite()) site->SetEnabled(bEnabled);
}

// --- IPrivateGUI -------------------------------------------------------------------------------

bool FrameControl::IPrivateGUI_CloseGUI() {
    if (m_InvokeId.empty()) {
        Trace(kCloseGUI, "failed");
        return true;
    }
    const auto context = GetDTMContext();
    if (!context || m_Kind == LifeCycleKind::Nested) {
        const bool result = IDtmActiveXControl_PrepareToRelease();
        Trace(kCloseGUI, result ? "successful" : "failed");
        return result;
    }
    const auto frame = context->FrameActiveXRequests();
    if (!frame) {
        Trace(kCloseGUI, "failed");
        return false;
    }
    // The copy keeps the id text intact should the request release this control, which clears
    // m_InvokeId.
    const std::string invokeId = m_InvokeId;
    const bool result = frame->FrameActiveXRequests_CloseActiveXControlRequest(invokeId);
    // Uses the context held since the start of the call, because a release during the request
    // would have dropped m_Dtm and Trace would find none.
    dtm::WriteTrace(TypeName() + "-" + kCloseGUI, "CloseActiveXControlRequest was sended",
                    context.get());
    return result;
}

// The sense is reversed: a locked data set means disabled controls.
void FrameControl::IPrivateGUI_LockStateChanged(bool bLockState) {
    SetControlsEnabled(!bLockState);
}

void FrameControl::IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) {
    UpdateParameterControl(pda);
}

void FrameControl::IPrivateGUI_ParameterSetChanged() {
    UpdateAllControls();
}

void FrameControl::IPrivateGUI_SetLanguage(int32_t LanguageId) {
    Trace("IPrivateGUI_SetLanguage", "");
    InitLanguageDependedControls(LanguageId);
}

void FrameControl::IPrivateGUI_ValidateParameters() {
    ValidateControls();
}

// --- IPrivateGUIExtenstions ----------------------------------------------------------------------

platform::ObjectPtr FrameControl::IPrivateGUIExtenstions_GetParamHelpCtl() {
    return ParamHelp();
}

// Adds nothing when the control has no context or no parameter site.
void FrameControl::IPrivateGUIExtenstions_GetDisplayedParameters(
    platform::Collection<framework::DataElementPtr>& collPars) {
    const auto context = GetDTMContext();
    const auto site = ParamSite();
    if (!context || !site) return;
    datamodel::CollectDisplayedParameters(collPars, Controls(), *context, *site);
}

// --- Window events -------------------------------------------------------------------------------

void FrameControl::OnFocus(bool enter) {
    // Focus can move before Init or after the release; without an id there is nothing the manager
    // could match.
    if (m_InvokeId.empty()) return;
    const auto context = GetDTMContext();
    if (!context) return;
    if (enter) {
        context->GUIManager()->EnterFocus(m_InvokeId);
    } else {
        context->GUIManager()->ExitFocus(m_InvokeId);
    }
}

// Only a change of locale matters, and only while the control is open; the locale is reduced to
// its primary language before the texts are set again.
void FrameControl::OnAmbientChanged(const std::string& propertyName) {
    if (propertyName != "LocaleID" || m_InvokeId.empty()) return;
    InitLanguageDependedControls(datamodel::PrimaryLangId(Ambient().LocaleID));
}

// Covers a control destroyed without a release: it removes the id from the manager. After a normal
// release the id is empty and only the trace and the hook run.
void FrameControl::OnTerminate() {
    dtm::WriteTrace(TypeName() + "-UserControl_Terminate", "", nullptr);
    try {
        // Comes before the id test and before anything is cleared, so a derived class can still
        // use the DTM object to end its own work.
        BeforeTerminate();
    } catch (const std::exception&) {
    }
    if (m_InvokeId.empty()) return;
    try {
        if (const auto context = GetDTMContext()) context->GUIManager()->RemoveGUI(m_InvokeId);
    } catch (const std::exception&) {
    }
    m_Registered = false;
    m_Dtm.reset();
    m_InvokeId.clear();
}

}  // namespace ui
