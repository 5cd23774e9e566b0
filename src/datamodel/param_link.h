#pragma once
// clsParamLink: the link between one parameter row (ctlParameter) and the data element its
// parameter tag names. Bound by the page's parameter site, it keeps the row in step with the
// element (value, value list, unit, format, label, tool tips, colours, visibility, lock state,
// context menu, status icon) and turns what the user does with the row into element changes:
// flags follow every keystroke; an edit is committed when it ends, when the row is clicked,
// when the page validates its parameters or before the page writes to the device; a command
// button starts its device command after a question; the context menu shows the help or takes
// the default value or a range end; Shift+F1 shows the help.
//
// A committed value runs the change hook and the change dispatch (depth 0) and is announced
// with Parameters::DataChanged; the framework then runs the data model and has the pages
// refresh. Pages that work online set bOnlineMode on the prototype: a taken value then marks
// the element "edited online" (&H20), and a refresh that arrives during a device update while
// the row is being edited (no upload or download running) waits for the end of the edit.
//
// Beyond the plain rules: the DTM's state elements ("AccessProtection", "IsMethodRunning", ...:
// IsDtmStateElementName) are never written through a row (the DTM sets them); menu items that set a
// value are ignored while the row is locked; an error of the change notice leaves the link's notice
// count right; a failing commit during TerminateLink does not keep the link bound.
//
// Links are held by std::shared_ptr (make_shared): the row's events reach the link through a
// weak reference, and a device command holds the link as its completion callback.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/i_private_param_link.h"
#include "framework/i_private_process.h"
#include "framework/status_icons.h"
#include "platform/variant.h"
#include "widgets/events.h"

namespace datamodel {

// Element names and texts the link relies on.
inline constexpr const char* kPostEditErrorText = "Internal Error at PostEditParameter";
// The communication and command errors. The needed mark stays: only a value given ends it.
inline constexpr StatusFlagValue kChangeFlagsMask = 0xFF0000;
inline constexpr int32_t kDescriptionToolTipLength = 70;

class clsParamLink final : public framework::IPrivateParamLink,
                           public framework::IPrivateProcess,
                           public std::enable_shared_from_this<clsParamLink> {
  public:
    clsParamLink();
    ~clsParamLink() override;
    // The links of the process that exist now (tests: released pages leave none behind).
    static size_t LiveCount();
    clsParamLink(const clsParamLink&) = delete;
    clsParamLink& operator=(const clsParamLink&) = delete;
    std::string ClassName() const override { return "clsParamLink"; }

    // Put in place of every "%d" of the row's parameter tag; copied to new links.
    int32_t Index = 0;
    // The hosting page works online; copied to new links.
    bool bOnlineMode = false;

    // Commits the row's value into the element, or starts the command of a command button.
    // Nothing happens for a locked row, an invalid input or an unchanged value.
    void HandleParameterChange();

    // --- IPrivateParamLink ---------------------------------------------------------------------
    framework::ParamLinkPtr IPrivateParamLink_GetNewParamLink() override;
    framework::DataElementPtr IPrivateParamLink_DataElement() const override {
        return m_DataElement;
    }
    std::shared_ptr<framework::ctlParameter> IPrivateParamLink_ParameterCtl() const override {
        return m_ParamCtl;
    }
    // Fails (error 5 of the container) when the tag names no element; the link stays unbound.
    // The row of a secret element (dtm::IsSecretElement) is masked.
    void IPrivateParamLink_InitLink(const std::shared_ptr<framework::DTMContext>& DTMContext,
                                    const std::shared_ptr<framework::ctlParameter>& ctl,
                                    const std::shared_ptr<const framework::StatusImages>& Images,
                                    const std::string& GUIInvokeId) override;
    void IPrivateParamLink_TerminateLink() override;
    void IPrivateParamLink_InitLanguageDependent(int32_t LanguageId) override;
    void IPrivateParamLink_UpdateParameter() override;
    void IPrivateParamLink_ValidateParameter() override;

    // --- IPrivateProcess -----------------------------------------------------------------------
    void IPrivateProcess_OnProcessProgress(const std::string& InvokeId, int32_t percent,
                                           const platform::Variant& ExtraData) override;
    // The end of this row's device command (invoke id compared without regard to case).
    void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                           const platform::Variant& ExtraData) override;

    // --- State, for the site's neighbours and for diagnostics ---------------------------------
    const DataElementRef& Element() const { return m_DataElement; }
    bool IsEditing() const { return m_bEditing; }
    // Commits an edit under way as a transfer does (ValidateParameter); false when the row
    // still holds a typed value it refused (an input error, or text that is no value).
    bool CommitEdit();
    bool UpdateDeferred() const { return m_bUpdateDeferred; }
    const std::string& CmdInvokeId() const { return m_CmdInvokeId; }
    int32_t ChangeDepth() const { return m_ChangeDepth; }
    bool FlagsFromControl() const { return m_bFlagsFromControl; }
    bool LockedByForm() const { return m_bLockedByForm; }

    // The bit-list text with entry Index set to "1" (Value True) or emptied (False); the list
    // is extended with empty entries to reach Index.
    static std::string SetBitListEntry(const std::string& Text, int32_t Index, bool Value);

  private:
    // Every event of the bound row, by name, with its writable parameters.
    void m_ParamCtl_ObjectEvent(const std::string& EventName, widgets::EventParams& Params);

    framework::DTMContext& Context() const;
    // The row's stores are for the run of the method whose form shows it, if any: a scope that
    // says so (a page's row stores for none).
    framework::StoringFor StoringForForm() const;
    std::string Translate(const std::string& Key) const;
    bool DisplayToolTips() const;
    bool ShowOptionalParameters() const;
    void EvaluateDataSetState();
    // Elements no page may write (the DTM keeps them).
    bool IsReadOnlyForPages() const;
    // The value of a menu item's number (2 upwards) as BuildContextMenu lays them out.
    std::vector<platform::Variant> MenuValues() const;
    std::string MenuValueText(const platform::Variant& Value) const;
    bool HasDefaultItem() const;

    void UpdateStatusIcon();
    void BuildContextMenu();
    void UpdateLockState();
    StatusFlagValue ComputeStatusFlags(const platform::Variant& Value) const;
    // The flags the row shows: the element's, with the input error of an input the control
    // holds and the element was not given (m_bFlagsFromControl).
    StatusFlagValue RowFlags() const;
    // Ends the flags from the control and the element's hold of the row's refused input.
    void ReleaseControlInput();
    std::string ValueToDisplayBitList() const;
    void ReevaluateStatusFlags(StatusFlagValue Mask);
    platform::Variant DisplayBitListToValue(const std::string& Text) const;
    platform::Variant ControlValue() const;
    void ShowParamHelp();
    void StartCommand();
    void TakeValue(const DataElementRef& element, const platform::Variant& Value);
    void Announce(const DataElementRef& element);
    void TakeMenuValue(int32_t Item);
    void Unbind();

    std::weak_ptr<framework::DTMContext> m_DTMContext;
    DataElementRef m_DataElement;
    std::shared_ptr<const framework::StatusImages> m_Images;
    std::string m_CmdInvokeId;
    bool m_bEditing = false;
    bool m_bUpdateDeferred = false;
    int32_t m_ChangeDepth = 0;
    bool m_bFlagsFromControl = false;
    // While the flags come from the control: the input error of the input it holds, which the
    // element was not given (its own mark is derived from its value).
    StatusFlagValue m_ControlInputError = 0;
    // The comm and device error fields the element held when the edit began: an input clears
    // them on the row, an edit ended untaken (refused or cancelled) gives them back.
    StatusFlagValue m_ErrorsAtStartEdit = 0;
    bool m_bLockedByForm = false;
    widgets::OleColor m_ForeColor = 0;
    widgets::OleColor m_ValueForeColor = 0;
    std::shared_ptr<framework::ctlParameter> m_ParamCtl;
    widgets::SubscriptionId m_Subscription = 0;
};

using ParamLinkRef = std::shared_ptr<clsParamLink>;

}  // namespace datamodel
