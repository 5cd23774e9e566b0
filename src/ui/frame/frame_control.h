#pragma once
// FrameControl: the life cycle every DTM user control shares (top-level frame controls,
// nested frame controls, and later the pages and methods), so that each control supplies only
// its form, its colours, its layout and the few steps its own description adds.
//
// The frame (or a hosting control) starts a control with IDtmActiveXControl_Init(invoke id,
// function call, DTM object) and releases it with IDtmActiveXControl_PrepareToRelease; between
// the two the control is registered with the GUI manager under its invoke id, as a top-level
// user interface exactly when the id does not end in "$", and the GUI manager drives it
// through IPrivateGUI (lock state, parameter changes, language, validation, closing).
//
// Init keeps the DTM object and the id, registers, starts the nested DTM controls (when the
// control hosts any), sets up its controls (InitControls: parameter site with a new parameter
// link, disabled while the GUI manager is locked, colours, captions, values, help pane to the
// front) and, as a top-level control, asks for the data-set lock; a refused lock sets the GUI
// manager's lock state, so every registered user interface opens read-only. Init never raises:
// an error ends it with the result reached so far (traced, then "ReturnValue = FALSE"). An Init
// that ends with False after the control registered does not leave it registered: the control
// unregisters, releases the nested controls it had started, clears its invoke id and lets go of the
// DTM object.
//
// PrepareToRelease answers True at once for a control without invoke id, False while Init is
// still running, False when a nested control or ExitControls refuses; otherwise it hides the
// window, unregisters and, as the last top-level user interface of the instance, unlocks the
// data set (unless the GUI lock state or a foreign lock is set) and resets the GUI lock state.
// A released control can be started again.
//
// CloseGUI of a top-level control asks the frame to close it (the frame then calls
// PrepareToRelease); a nested control releases itself.
//
// Traces go to WriteTrace with the class name, "-" and the member as their source. The
// control must be owned by a std::shared_ptr (it registers itself).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dtm/page_interfaces.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/dtm_context.h"
#include "framework/fdt/i_dtm_activex_control.h"
#include "framework/i_private_gui.h"
#include "widgets/user_control.h"

namespace ui {

// Top-level controls take and give back the data-set lock and ask the frame to close them;
// nested ones do neither.
enum class LifeCycleKind { TopLevel, Nested };
// When a host of nested DTM controls starts them: not at all, before or after InitControls.
enum class NestedStart { None, BeforeInitControls, AfterInitControls };

// True when the invoke id marks a top-level user interface (no trailing "$").
bool IsTopLevelInvokeId(const std::string& InvokeId);
// The id of the n-th nested DTM control of a host: host id, ".", n and "$".
std::string NestedInvokeId(const std::string& HostInvokeId, int n);

class FrameControl : public widgets::UserControl,
                     public fdt::IDtmActiveXControl,
                     public framework::IPrivateGUI,
                     public dtm::IPrivateGUIExtenstions {
  public:
    ~FrameControl() override;

    // --- IDtmActiveXControl ------------------------------------------------------------------
    bool IDtmActiveXControl_Init(const std::string& InvokeId, const std::string& functionCall,
                                 platform::ObjectPtr dtm) override;
    bool IDtmActiveXControl_PrepareToRelease() override;

    // --- IPrivateGUI ---------------------------------------------------------------------------
    bool IPrivateGUI_CloseGUI() override;
    void IPrivateGUI_LockStateChanged(bool bLockState) override;
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override;
    void IPrivateGUI_ParameterSetChanged() override;
    void IPrivateGUI_SetLanguage(int32_t LanguageId) override;
    void IPrivateGUI_ValidateParameters() override;

    // --- IPrivateGUIExtenstions ------------------------------------------------------------------
    // The help pane "ctlParamHelp1"; null when the form has none.
    platform::ObjectPtr IPrivateGUIExtenstions_GetParamHelpCtl() override;
    // The elements of the control's parameter rows in their order on screen (none without a
    // parameter site or while not open).
    void IPrivateGUIExtenstions_GetDisplayedParameters(
        platform::Collection<framework::DataElementPtr>& collPars) override;

    // --- Look ------------------------------------------------------------------------------------
    // Colours and positions for the look in force; every control supplies both and calls them
    // on itself. Only the controls that offer them to shared code derive from
    // dtm::IPrivateGUIStyleGuide (pages and methods but the start page, the monitor, the
    // style-guide page).
    virtual void IPrivateGUIStyleGuide_ChangeStyleGuideColors() = 0;
    virtual void IPrivateGUIStyleGuide_ChangeControlsPosition() = 0;

    // --- State --------------------------------------------------------------------------------
    const std::string& InvokeId() const { return m_InvokeId; }
    // Init has run to its end (whatever its result).
    bool Initialised() const { return m_Initialised; }
    LifeCycleKind Kind() const { return m_Kind; }
    const platform::ObjectPtr& DtmObject() const { return m_Dtm; }
    // The context of the DTM object held; null while none is held.
    std::shared_ptr<framework::DTMContext> GetDTMContext() const;
    // The nested DTM controls this control started, in order.
    const std::vector<std::shared_ptr<fdt::IDtmActiveXControl>>& NestedControls() const {
        return m_Nested;
    }
    // The parameter site "ctlParamSite1" and help pane "ctlParamHelp1" of the form (forms
    // without the "1" are taken as well); null when the form has none.
    std::shared_ptr<framework::ctlParamSite> ParamSite() const;
    std::shared_ptr<framework::ctlParamHelp> ParamHelp() const;

  protected:
    // className is the control's class name (trace source and caption-key prefix).
    FrameControl(std::string className, LifeCycleKind kind,
                 NestedStart nestedStart = NestedStart::None);

    // --- Steps a control may replace or extend --------------------------------------------------
    // The shared set-up of the child controls (see the header comment); calls
    // AfterInitControls last.
    virtual void InitControls();
    // The parameter site's language, then the captions (LocalizeControls with the class name
    // and "_").
    virtual void InitLanguageDependedControls(int32_t LanguageId);
    // Releases the parameter site; False refuses the release.
    virtual bool ExitControls();
    virtual void UpdateParameterControl(const framework::DataElementPtr& pda);
    virtual void UpdateAllControls();
    virtual void ValidateControls();
    virtual void SetControlsEnabled(bool bEnabled);

    // Hooks of single controls: after the DTM object and id are kept (before registering);
    // after the data-set lock step; at the end of InitControls; right after unregistering (also
    // when a failed Init undoes its registration).
    virtual void AfterDtmKept() {}
    virtual void AfterDataSetLock() {}
    virtual void AfterInitControls() {}
    virtual void AfterUnregistered() {}
    // First step of the window's Terminate, before the control unregisters.
    virtual void BeforeTerminate() {}

    // The end of a release that ExitControls allowed: hides the window, unregisters and, as
    // the last top-level user interface, unlocks the data set unless the GUI lock state or a
    // foreign lock is set, then resets the GUI lock state; lets go of the DTM object and the id.
    // Raises 91 without a context.
    void FinishRelease();

    // The context, raising 91 while none is held.
    std::shared_ptr<framework::DTMContext> RequireContext() const;
    const std::string& FunctionCall() const { return m_FunctionCall; }

    // A trace line with the source "<class>-<member>", with the held context.
    void Trace(const std::string& member, const std::string& message) const;

  private:
    void StartNestedControls();
    bool ReleaseNestedControls();
    // Undoes a registration that a failed Init made.
    void UndoRegistration();
    void OnTerminate();
    void OnAmbientChanged(const std::string& propertyName);
    void OnFocus(bool enter);

    LifeCycleKind m_Kind;
    NestedStart m_NestedStart;
    platform::ObjectPtr m_Dtm;
    std::string m_InvokeId;
    std::string m_FunctionCall;
    bool m_Initialised = false;
    bool m_Registered = false;
    std::vector<std::shared_ptr<fdt::IDtmActiveXControl>> m_Nested;
};

}  // namespace ui
