/*
 * Ties one parameter row of a form to one data element: the row's events become stored values or
 * started commands, and the element's state becomes the row's text, colours, lock, menu and icon.
 * InitLink must come first, on a link owned by a shared_ptr; Unbind drops control, element, images
 * and context together. Typed input passes through ReevaluateStatusFlags, HandleParameterChange
 * and TakeValue, which ends in a notice to the container. While an edit is open, a refresh may be
 * put off, and the input error of the row is kept apart from the element's own flags.
 */
#include "datamodel/param_link.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "datamodel/change_dispatch.h"
#include "datamodel/data_model.h"
#include "datamodel/dtm_state_elements.h"
#include "datamodel/hart_request.h"
#include "datamodel/opt_par_list.h"
#include "datamodel/value_form.h"
#include "dtm/dtm_state.h"
#include "dtm/page_interfaces.h"
#include "dtm/trace.h"
#include "framework/language_dictionary.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
#include "framework/user_access.h"
#include "platform/code_page.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "widgets/user_control.h"

namespace datamodel {

using framework::ctlParameter;
using platform::Variant;

namespace {

constexpr int kYesNoQuestionDefaultNo = 292;  // Yes/No, question icon, No as default
// Drops bit 2 and bits 12 to 15 and keeps all others. ComputeStatusFlags starts from what is left
// and adds the marks it works out anew.
constexpr StatusFlagValue kKeepOnRecompute = static_cast<StatusFlagValue>(0xFFFF0FFBu);

// The four hardware elements whose menu has no default item.
bool IsHardwareElement(const std::string& name) {
    return name == "p42096_32_hardware_a/p42096_32_hardware_a" ||
           name == "p42097_32_hardware_b/p42097_32_hardware_b" ||
           name == "p42098_32_hardware_c/p42098_32_hardware_c" ||
           name == "p42099_32_hardware_d/p42099_32_hardware_d";
}

// Position of the no-bit entry of a bit list (the value-list entry just after the last bit);
// -1 for value types without one.
int32_t NoBitPosition(DataValueType type, int32_t length) {
    switch (type) {
        case dvtByteArray:
            // The bits take positions 0 to 8 * length - 1, so for 3 bytes the no-bit entry is at
            // 24.
            return 8 * length;
        case dvtUInt8:
            return 8;
        case dvtUInt16:
        case dvtInt16:
            return 16;
        case dvtUInt24:
        case dvtInt24:
        case dvtInt32:
            // The 24-bit types are also carried in a Long, whose bit-list text has 32 entries,
            // hence 32 and not 24.
            return 32;
        default:
            return -1;
    }
}

bool IsZeroValue(const Variant& value) {
    if (value.IsByteArray()) {
        const auto& bytes = value.BytesRef().Items;
        // An empty array has no bits that could all be clear, so it does not count as zero; the
        // same holds for the Variant array below.
        if (bytes.empty()) return false;
        for (uint8_t b : bytes) {
            if (b != 0) return false;
        }
        return true;
    }
    if (value.IsArray()) {
        const auto& items = value.ArrayRef().Items;
        if (items.empty()) return false;
        for (const Variant& item : items) {
            if (!platform::VbEquals(item, Variant(0))) return false;
        }
        return true;
    }
    return platform::VbEquals(value, Variant(0));
}

// The decimals a Single shows in a unit other than the one it is held in: no more than the
// held value carried (seven significant digits there), so 278.15 K held as 278.149994 shows
// 5 degC, not 4.999994. -1 (as many as the value holds) for every other value.
int32_t ConvertedSingleDecimals(const framework::DTMContext& context, const clsDataElement& e) {
    if (e.ValueType != dvtFloat || e.nInitUnit == 0) return -1;
    const DataElementRef unit = UnitElementOf(context, e.Name);
    if (!unit || unit->nBaseUnit == 0 || unit->nBaseUnit == e.nUnit || e.nUnit == 0) return -1;
    double shown = 0;
    if (!TryDouble(e.TransientValue, shown)) return -1;
    try {
        const double held = ConvertUnit(context, shown, e.nUnit, unit->nBaseUnit);
        // Zero has no logarithm, so it must leave before the next line.
        if (held == 0 || !std::isfinite(held)) return -1;
        // The weight of the seventh significant digit: for 278.15 the logarithm is 2.44, rounded
        // down 2, less 6 gives -4, so the step is 0.0001.
        const double heldStep = std::pow(10.0, std::floor(std::log10(std::fabs(held))) - 6);
        // Converting two neighbouring values and taking the difference cancels an offset between
        // the units and leaves the scale: 0.0001 K stays 0.0001 degC.
        const double step =
            std::fabs(ConvertUnit(context, held + heldStep, unit->nBaseUnit, e.nUnit) -
                      ConvertUnit(context, held, unit->nBaseUnit, e.nUnit));
        if (!(step > 0) || !std::isfinite(step)) return -1;
        // A step of 0.0001 gives 4 decimals. The small deduction absorbs rounding noise: without
        // it 4.00000001 would round up to 5. Steps of 1 or more would give a negative count and
        // are held at 0.
        return std::max(0, static_cast<int32_t>(std::ceil(-std::log10(step) - 1e-6)));
    } catch (const std::exception&) {
        return -1;
    }
}

// Restores a notice count however the notice ends.
class DepthGuard {
  public:
    explicit DepthGuard(int32_t& depth) : m_Depth(depth) { ++m_Depth; }
    ~DepthGuard() { --m_Depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int32_t& m_Depth;
};

}  // namespace

namespace {
// One count for all links; the constructor and the destructor are its only writers, and LiveCount
// reads it.
size_t g_LiveLinks = 0;
}  // namespace

clsParamLink::clsParamLink() {
    ++g_LiveLinks;
}

// The held input is given back first, while the element is still referenced; then the control is
// told to drop the handler.
clsParamLink::~clsParamLink() {
    --g_LiveLinks;
    ReleaseControlInput();
    if (m_ParamCtl && m_Subscription != 0) m_ParamCtl->Unsubscribe(m_Subscription);
}

size_t clsParamLink::LiveCount() {
    return g_LiveLinks;
}

// --- Framework access ------------------------------------------------------------------------

framework::DTMContext& clsParamLink::Context() const {
    const auto context = m_DTMContext.lock();
    if (!context) platform::RaiseError(platform::vbErrObjectNotSet);
    return *context;  // the context outlives the call: its owner keeps it
}

std::string clsParamLink::Translate(const std::string& Key) const {
    const auto& dictionary = Context().Dictionary();
    if (!dictionary) return Key;
    // A text that is not found falls back to its key, so a caption shows the key instead of
    // staying blank.
    const Variant text = dictionary->Lookup("keys", Key, "text");
    if (text.IsEmpty()) return Key;
    return platform::CStr(text);
}

bool clsParamLink::DisplayToolTips() const {
    const auto state = dtm::DTMStateOf(Context());
    // Without a DTM state, or without options in it, tool tips are shown; ShowOptionalParameters
    // falls back the same way.
    return !state || !state->DTMOptions || state->DTMOptions->DisplayParameterToolTips();
}

bool clsParamLink::ShowOptionalParameters() const {
    const auto state = dtm::DTMStateOf(Context());
    return !state || !state->DTMOptions || state->DTMOptions->VisibleOptionalParameters();
}

void clsParamLink::EvaluateDataSetState() {
    framework::Parameters& parameters = *Context().Parameters();
    // A container whose data model is of another type, or that has none, is passed over without an
    // error.
    if (auto model = std::dynamic_pointer_cast<clsDataModel>(parameters.DataModel())) {
        model->EvaluateDataSetState(parameters);
    }
}

// Holds whatever the element's own read-only rule says. The storing paths ask for it again beside
// the control's lock, since a form may have set that lock itself.
bool clsParamLink::IsReadOnlyForPages() const {
    return m_DataElement && IsDtmStateElementName(m_DataElement->Name);
}

// --- Binding -----------------------------------------------------------------------------------

framework::ParamLinkPtr clsParamLink::IPrivateParamLink_GetNewParamLink() {
    // The new link gets index and mode but no binding; it needs its own InitLink before it shows
    // anything.
    auto link = std::make_shared<clsParamLink>();
    link->Index = Index;
    link->bOnlineMode = bOnlineMode;
    return link;
}

void clsParamLink::IPrivateParamLink_InitLink(
    const std::shared_ptr<framework::DTMContext>& DTMContext,
    const std::shared_ptr<ctlParameter>& ctl,
    const std::shared_ptr<const framework::StatusImages>& Images,
    const std::string& /*GUIInvokeId*/) {
    if (!DTMContext || !ctl || !Images) platform::RaiseError(platform::vbErrObjectNotSet);
    // The event handler below needs a weak reference to this link. One that is not owned by a
    // shared_ptr has none and is refused before anything changes.
    const std::weak_ptr<clsParamLink> self = weak_from_this();
    if (self.expired()) platform::RaiseError(platform::vbErrObjectNotSet);
    // Binding again drops the former row without storing an open edit; TerminateLink is the way
    // that stores it.
    if (m_ParamCtl) Unbind();

    // The element first, so that a tag without element leaves the link unbound.
    const std::string path = platform::Replace(ctl->ParameterTag(), "%d", std::to_string(Index));
    // The index has taken the place of "%d", so one form design serves several instances: a tag
    // "Ch%d" with Index 2 looks up "Ch2".
    DataElementRef element = AsDataElement(DTMContext->Parameters()->Item(path));
    if (!element) platform::RaiseError(platform::vbErrTypeMismatch);

    m_DTMContext = DTMContext;
    m_DataElement = std::move(element);
    m_ParamCtl = ctl;
    m_Images = Images;
    // The handler holds the link weakly. The link owns the control, so a strong reference kept by
    // the control would form a cycle and neither would be released.
    m_Subscription = ctl->SubscribeAll([self](const std::string& name, widgets::EventParams& p) {
        if (const auto link = self.lock()) link->m_ParamCtl_ObjectEvent(name, p);
    });

    // Settle the control type: the element's wins, but a command button stays one.
    const ParamControlType elementType = m_DataElement->ControlType();
    if (elementType != pctNotSet) {
        if (ctl->ControlType() != pctButton) ctl->SetControlType(elementType);
    } else if (ctl->ControlType() == pctNotSet) {
        // Neither side names a control type, so it follows from the element: a device command
        // becomes a button, otherwise the value type decides. Types without a branch here leave
        // the control unset.
        if ((m_DataElement->ElementMode & emDeviceCommand) != 0) {
            ctl->SetControlType(pctButton);
        } else {
            const DataValueType type = m_DataElement->ValueType;
            if (type == dvtUInt8) {
                ctl->SetControlType(pctList);
            } else if ((type >= dvtInt16 && type <= dvtDouble) ||
                       (type >= dvtHartDate && type <= dvtUInt32)) {
                ctl->SetControlType(pctEdit);
            } else if (type == dvtBoolean) {
                ctl->SetControlType(pctCheckBox);
            }
        }
    }

    // The form's own colours and lock are remembered before any refresh changes them. The colours
    // return when the element is in use and at the end of the link; a lock set by the form is
    // never lifted by UpdateLockState.
    m_ForeColor = ctl->ForeColor();
    m_ValueForeColor = ctl->ValueForeColor();
    m_bLockedByForm = ctl->Locked();

    if (m_DataElement->ValueType == dvtString) {
        if (m_DataElement->ValueTypeLength > 0) {
            ctl->SetValueMaxLength(m_DataElement->ValueTypeLength);
        }
        if (m_DataElement->bPackedCoding) ctl->SetValueUpperCase(true);
    }
    ctl->SetValueFormat(m_DataElement->ValueFormat());
    // A password never shows on a row, whatever the form designed.
    if (dtm::IsSecretElement(m_DataElement->Name)) ctl->SetValuePassword(true);
    // Must stay the first item: MenuClick takes item 1 as help, and TakeMenuValue counts the
    // values from item 2.
    ctl->AddMenuItem("");  // item 1: help

    m_bEditing = false;
    if (bOnlineMode) m_DataElement->ClearStatusFlag(sfOnlineEditPending);
}

void clsParamLink::IPrivateParamLink_TerminateLink() {
    // A link that is not bound has no edit to store and nothing to restore on the control.
    if (!m_ParamCtl || !m_DataElement) {
        Unbind();
        return;
    }
    // The first error is kept while the clean-up goes on, and is thrown again only after Unbind.
    // Otherwise a value that cannot be stored would leave the row bound to a form that is going
    // away.
    std::exception_ptr failure;
    try {
        if (bOnlineMode) m_DataElement->ClearStatusFlag(sfOnlineEditPending);
        IPrivateParamLink_ValidateParameter();
    } catch (const platform::VbError&) {
        failure = std::current_exception();
    }
    try {
        // Asked again because storing the edit runs rules and notices, which may already have
        // ended this link.
        if (m_ParamCtl && m_DataElement) {
            m_ParamCtl->SetForeColor(m_ForeColor);
            m_ParamCtl->SetValueForeColor(m_ValueForeColor);
            if (m_bFlagsFromControl) {
                // Flags computed from an input that was never taken do not outlive the row.
                ReleaseControlInput();
                const StatusFlagValue flags = ComputeStatusFlags(m_DataElement->TransientValue);
                if (flags != m_DataElement->StatusFlags()) {
                    m_DataElement->SetStatusFlags(flags);
                    EvaluateDataSetState();
                }
            }
            if (!m_CmdInvokeId.empty()) {
                // The id is emptied before the cancel call, so a finish notice arriving during
                // that call matches nothing and is ignored.
                const std::string invokeId = std::exchange(m_CmdInvokeId, {});
                Context().OnlineProcessManager()->CancelCommand(invokeId);
            }
            m_ParamCtl->RemoveMenuItems();
        }
    } catch (const platform::VbError&) {
        if (!failure) failure = std::current_exception();
    }
    Unbind();
    if (failure) std::rethrow_exception(failure);
}

void clsParamLink::ReleaseControlInput() {
    // The flag is cleared in the same step as it is read, so repeated calls from Unbind, a refresh
    // and the destructor withdraw the held input once.
    if (std::exchange(m_bFlagsFromControl, false) && m_DataElement) {
        m_DataElement->HoldRowInput(0);
    }
}

void clsParamLink::Unbind() {
    // Must come before the element is let go, because the held input is withdrawn through it.
    ReleaseControlInput();
    if (m_ParamCtl && m_Subscription != 0) m_ParamCtl->Unsubscribe(m_Subscription);
    m_Subscription = 0;
    m_ParamCtl.reset();
    m_DataElement.reset();
    m_Images.reset();
    m_DTMContext.reset();
    m_CmdInvokeId.clear();
    m_bEditing = false;
    m_bUpdateDeferred = false;
}

// --- Presentation ----------------------------------------------------------------------------

void clsParamLink::IPrivateParamLink_InitLanguageDependent(int32_t /*LanguageId*/) {
    if (!m_DataElement) return;
    framework::DTMContext& context = Context();
    std::string description = m_DataElement->Description();
    // Characters, not bytes: a translated description is cut between characters.
    if (platform::Utf8Length(description) > static_cast<size_t>(kDescriptionToolTipLength)) {
        // The four characters of " ..." are taken off the limit first, so the shortened text has
        // exactly kDescriptionToolTipLength characters.
        description = platform::Utf8Left(description, kDescriptionToolTipLength - 4) + " ...";
    }
    const std::string shortcut = Translate("paramhelp_shortcut");
    if (DisplayToolTips()) {
        m_ParamCtl->SetParameterToolTip(description + " (-> " + shortcut + ")");
    }
    m_ParamCtl->SetLabelText(m_DataElement->Label());
    m_ParamCtl->SetValueList(m_DataElement->ValueList());
    m_ParamCtl->SetUnitText(m_DataElement->UnitString(context));
    if (m_ParamCtl->MenuItemsCount() < 1) m_ParamCtl->AddMenuItem("");
    m_ParamCtl->SetMenuItemCaption(1, Translate("paramhelp_menuitem") + "\t" + shortcut);
    // An icon that already has a tool tip gets it again in the new language; a row that has not
    // shown one yet waits for its first refresh.
    if (!m_ParamCtl->IconToolTip().empty()) UpdateStatusIcon();
}

void clsParamLink::IPrivateParamLink_UpdateParameter() {
    if (!m_DataElement) return;
    framework::DTMContext& context = Context();
    ctlParameter& ctl = *m_ParamCtl;

    // A refresh from a device update would overwrite what is being typed. A locked row has no
    // input to lose and is refreshed at once.
    if (bOnlineMode && m_bEditing && !ctl.Locked() && context.Parameters()->DeviceUpdate() &&
        (context.OnlineProcessManager()->ActiveProcess() & 3) == 0) {
        m_bUpdateDeferred = true;  // made up when the edit ends
        return;
    }
    m_bUpdateDeferred = false;
    // The row is about to show the stored value, so an input error that belonged to the typed text
    // no longer applies.
    ReleaseControlInput();

    UpdateLockState();
    const Variant value = m_DataElement->TransientValue;

    const bool inUse = m_DataElement->InUse();
    const widgets::OleColor foreColor = inUse ? m_ForeColor : widgets::vbGrayText;
    const widgets::OleColor valueForeColor = inUse ? m_ValueForeColor : widgets::vbGrayText;
    if (ctl.ForeColor() != foreColor) ctl.SetForeColor(foreColor);
    if (ctl.ValueForeColor() != valueForeColor) ctl.SetValueForeColor(valueForeColor);

    const std::string valueList = m_DataElement->ValueList();
    if (valueList != ctl.ValueList()) ctl.SetValueList(valueList);

    if (ctl.ControlType() == pctBitList && m_DataElement->ValueType != dvtString) {
        ctl.SetValue(ValueToDisplayBitList());
    } else {
        ctl.SetValue(value);
    }
    ctl.SetShownDecimals(ConvertedSingleDecimals(context, *m_DataElement));
    ctl.SetValueFormat(m_DataElement->ValueFormat());
    ctl.SetUnitText(m_DataElement->UnitString(context));
    // An unused optional element shows only if the options allow it. An element that is not valid,
    // or a control without tab stop, stays hidden in either case.
    ctl.SetVisible((inUse || ShowOptionalParameters()) && m_DataElement->Validity() &&
                   ctl.TabStop());

    // Worked out from the stored value and not from the control, in contrast to
    // ReevaluateStatusFlags.
    m_DataElement->SetStatusFlags(ComputeStatusFlags(value));
    UpdateStatusIcon();
}

StatusFlagValue clsParamLink::RowFlags() const {
    const StatusFlagValue flags = m_DataElement->StatusFlags();
    if (!m_bFlagsFromControl) return flags;
    // While the flags stem from this row's input, the element's input-error bits are replaced by
    // the row's own, so the icon judges the text in this row. All other bits still come from the
    // element.
    return (flags & ~sfInputErrorMask) | m_ControlInputError;
}

StatusFlagValue clsParamLink::ComputeStatusFlags(const Variant& Value) const {
    StatusFlagValue flags = m_DataElement->StatusFlags() & kKeepOnRecompute;
    if (m_DataElement->ValueType == dvtNone) return flags;
    // The element's one rule, as the stores ask it: the converter's own value earns no mark
    // for its range; a value that is none of the list's choices (one a project brought) does.
    flags |= m_DataElement->InputErrorOf(Context(), Value);
    // A button has no value to compare, so it never gets the changed mark here; input errors have
    // already been added.
    if (m_ParamCtl->ControlType() == pctButton) return flags;
    // A value no project takes and no transfer sends (the service password) has nothing to
    // differ from: no save or download would ever clear the mark.
    if (m_DataElement->IgnoresStoredValue()) return flags;
    // The saved value is the measure if there is one, then the device's value, then the initial
    // one. With 10 saved and 12 in the device, a row holding 12 is marked as changed.
    const Variant& reference =
        !m_DataElement->PersistentValue.IsEmpty()
            ? m_DataElement->PersistentValue.Get()
            : (!m_DataElement->DeviceValue.IsEmpty() ? m_DataElement->DeviceValue.Get()
                                                     : m_DataElement->InitialValue);
    // An element that has no value yet (a method's element before its first read) is unchanged.
    // Both sides in the element's own form: the row's value as the element would take it.
    framework::DTMContext& context = Context();
    if (!Value.IsEmpty() &&
        !platform::VariantsEqual(OwnForm(&context, *m_DataElement, Value),
                                 OwnForm(&context, *m_DataElement, reference))) {
        flags |= sfChanged;
    }
    return flags;
}

void clsParamLink::UpdateLockState() {
    ctlParameter& ctl = *m_ParamCtl;
    // A lock designed into the form wins and is left alone. Otherwise a running command, a user
    // level below the required one or a read-only element locks the row.
    if (!m_bLockedByForm) {
        ctl.SetLocked(!m_CmdInvokeId.empty() ||
                      m_DataElement->RequiredUserLevel > Context().UserAccess()->UserLevel() ||
                      m_DataElement->IsReadOnly(*Context().Parameters()) || IsReadOnlyForPages());
    }
    const bool enabled = !ctl.Locked();
    // Item 1, the help, stays usable on a locked row; the items from 2 on set values and follow
    // the lock.
    for (int32_t item = 2; item <= ctl.MenuItemsCount(); ++item) {
        ctl.SetMenuItemEnabled(item, enabled);
    }
}

bool clsParamLink::HasDefaultItem() const {
    return !IsHardwareElement(m_DataElement->Name) && !m_DataElement->InitialValue.IsEmpty();
}

// The order must match the captions written by BuildContextMenu, since TakeMenuValue picks by
// position. An initial value of 5 and one range 0 to 100 give 5, 0, 100 for the items 2, 3 and 4.
std::vector<Variant> clsParamLink::MenuValues() const {
    std::vector<Variant> values;
    if (HasDefaultItem()) values.push_back(m_DataElement->InitialValue);
    if (m_DataElement->ValueType != dvtString) {
        Variant low;
        Variant high;
        for (int32_t j = 0; m_DataElement->GetRange(j, low, high); ++j) {
            if (!low.IsEmpty()) values.push_back(low);
            if (!high.IsEmpty()) values.push_back(high);
        }
    }
    return values;
}

std::string clsParamLink::MenuValueText(const Variant& Value) const {
    framework::DTMContext& context = Context();
    // The value is first converted to the unit shown, then put into display form, so a caption
    // reads like the row itself.
    return m_DataElement->GetDisplayValue(m_DataElement->GetUnitConvertedValue(Value, context),
                                          context);
}

void clsParamLink::BuildContextMenu() {
    ctlParameter& ctl = *m_ParamCtl;
    int32_t n = 1;
    // Adds items up to the wanted position and leaves existing ones in place, so a repeated call
    // rewrites captions instead of lengthening the menu. New items take on the row's current lock.
    const auto ensure = [&](int32_t item) {
        while (ctl.MenuItemsCount() < item) {
            ctl.AddMenuItem("");
            ctl.SetMenuItemEnabled(ctl.MenuItemsCount(), !ctl.Locked());
        }
    };
    if (HasDefaultItem()) {
        ensure(++n);
        DeviceRulesOf(Context()).SelectHardwareValueLists(Context());
        ctl.SetMenuItemCaption(
            n, Translate("paramdefault_menuitem") + MenuValueText(m_DataElement->InitialValue));
    }
    // Strings get no range items; MenuValues makes the same exception, and the two must change
    // together.
    if (m_DataElement->ValueType != dvtString) {
        Variant low;
        Variant high;
        for (int32_t j = 0; m_DataElement->GetRange(j, low, high); ++j) {
            if (!low.IsEmpty()) {
                ensure(++n);
                ctl.SetMenuItemCaption(n, Translate("paramlowrange_menuitem") + MenuValueText(low));
            }
            if (!high.IsEmpty()) {
                ensure(++n);
                ctl.SetMenuItemCaption(n, Translate("paramuprange_menuitem") + MenuValueText(high));
            }
        }
    }
}

void clsParamLink::UpdateStatusIcon() {
    BuildContextMenu();
    ctlParameter& ctl = *m_ParamCtl;
    // The first matching branch decides, from errors down to the mere origin of the value: a row
    // with a communication error and a changed value shows the error.
    const StatusFlagValue flags = RowFlags();
    std::string key;
    std::string toolTip;
    if ((flags & sfCommErrorMask) != 0) {
        key = "CommErr";
        toolTip = Translate("paramicon_CommErr");
    } else if ((flags & sfCmdErrorMask) != 0) {
        key = "AnyErr";
        toolTip = m_DataElement->CmdErr();
        if (toolTip.empty()) toolTip = Translate("paramicon_AnyErr");
    } else if ((flags & sfInputErrorMask) == sfInputOutOfRange) {
        key = "RangeErr";
        toolTip = Translate("paramicon_RangeErr");
        framework::DTMContext& context = Context();
        const auto endText = [&](const Variant& end) {
            return end.IsEmpty()
                       ? std::string()
                       : platform::CStr(m_DataElement->GetUnitConvertedValue(end, context));
        };
        Variant low;
        Variant high;
        // Every range is appended to the text, and an open end stays blank: ranges 0 to 100 and
        // from 200 up add ", 0..100, 200..".
        for (int32_t j = 0; m_DataElement->GetRange(j, low, high); ++j) {
            toolTip += ", " + endText(low) + ".." + endText(high);
        }
    } else if ((flags & sfInputErrorMask) != 0) {
        key = "InputErr";
        toolTip = Translate("paramicon_InputErr");
    } else if ((flags & sfNeeded) != 0 || m_DataElement->StandsInForRefusedValue()) {
        // Also the initial value in place of a refused stored value: no write sends it.
        key = "Needed";
        toolTip = Translate("paramicon_Needed");
    } else if ((flags & sfChanged) != 0) {
        key = "Changed";
        toolTip = Translate("paramicon_Changed");
    } else if ((flags & sfDynamic) != 0) {
        // The two icons take turns with each refresh, so the row shows that its value is being
        // updated.
        key = ctl.StatusIcon() && ctl.StatusIcon() == m_Images->Item("Dynamic1") ? "Dynamic2"
                                                                                 : "Dynamic1";
        toolTip = Translate("paramicon_Dynamic");
    } else if (!m_DataElement->InUse()) {
        key = "OptionalParam";
        toolTip = Translate("paramicon_Optional");
    } else if (m_DataElement->RequiredUserLevel > Context().UserAccess()->UserLevel()) {
        key = "Locked";
        toolTip = Translate("paramicon_Locked");
    } else if (ctl.ControlType() == pctButton) {
        // No icon and no tool tip of its own.
    } else if (m_DataElement->PersistentValue.IsEmpty() && m_DataElement->DeviceValue.IsEmpty()) {
        key = "Initial";
        toolTip = Translate("paramicon_Initial");
    } else if (m_DataElement->PersistentValue.IsEmpty()) {
        key = "OnlineValue";
        toolTip = Translate("paramicon_OnlineValue");
    } else {
        key = "SavedValue";
        toolTip = Translate("paramicon_Saved");
    }
    if (!toolTip.empty() && DisplayToolTips()) ctl.SetIconToolTip(toolTip);
    if (key.empty()) key = "Blank";
    ctl.SetStatusIcon(m_Images->Item(key));
}

std::string clsParamLink::ValueToDisplayBitList() const {
    const Variant& value = m_DataElement->TransientValue;
    const std::string text = ValueToBitList(value);
    if (text.empty() || m_DataElement->ControlType() != pctBitList) return text;
    // A value with a set bit needs no extra entry. For zero the row ticks the no-bit entry if the
    // value list has a text for it: a Byte 0 becomes eight "0" entries followed by "1".
    if (!IsZeroValue(value)) return text;
    const int32_t position =
        NoBitPosition(m_DataElement->ValueType, m_DataElement->ValueTypeLength);
    if (position < 0) return text;
    if (m_DataElement->GetStringFromValueList(position).empty()) return text;
    return SetBitListEntry(text, position, true);
}

std::string clsParamLink::SetBitListEntry(const std::string& Text, int32_t Index, bool Value) {
    std::vector<std::string> entries = platform::Split(Text, "|");
    if (Index < 0) platform::RaiseError(platform::vbErrSubscript);
    // A text that is too short grows to reach the index; the entries added in between are empty,
    // not "0".
    if (entries.size() < static_cast<size_t>(Index) + 1) entries.resize(Index + 1);
    // A set entry becomes "1" and a cleared one the empty string, not "0". Clearing entry 8 of a
    // nine-entry text therefore leaves it ending in "|".
    entries[Index].assign(Value ? 1 : 0, '1');
    return platform::Join(entries, "|");
}

// --- Edit handling -----------------------------------------------------------------------------

Variant clsParamLink::DisplayBitListToValue(const std::string& Text) const {
    std::string text = Text;
    const DataValueType type = m_DataElement->ValueType;
    // These are the types for which NoBitPosition can name an entry. Left set in a Byte, entry 8
    // would give 0x100, and BitListToValue would raise an overflow.
    if (type >= dvtByteArray && type <= dvtInt32) {
        const int32_t position = NoBitPosition(type, m_DataElement->ValueTypeLength);
        if (position >= 0 && !m_DataElement->GetStringFromValueList(position).empty()) {
            text = SetBitListEntry(text, position, false);  // the no-bit entry adds no bit
        }
    }
    return BitListToValue(text, type, m_DataElement->ValueTypeLength);
}

Variant clsParamLink::ControlValue() const {
    if (m_ParamCtl->ControlType() == pctBitList && m_DataElement->ValueType != dvtString) {
        // A bit list holds text in the control, so it is read as the reverse of
        // ValueToDisplayBitList; all other rows leave the conversion to the element.
        return DisplayBitListToValue(platform::CStr(m_ParamCtl->Value()));
    }
    return m_DataElement->GetTypedValue(m_ParamCtl->Value(), 0);
}

void clsParamLink::ReevaluateStatusFlags(StatusFlagValue Mask) {
    // Taken before the mask clears anything, so that a mark removed by this call counts as a
    // change too.
    const StatusFlagValue before = RowFlags();
    m_DataElement->ClearStatusFlag(Mask);
    StatusFlagValue inputError = 0;
    if (m_DataElement->ValueType != dvtNone) {
        // Judges what the control holds now, though nothing is stored: 120 typed where 0 to 100 is
        // allowed marks the row at once while the element keeps its value.
        const StatusFlagValue flags = ComputeStatusFlags(ControlValue());
        m_DataElement->SetStatusFlags(flags);
        inputError = flags & sfInputErrorMask;
    }
    const bool fromControl = m_bFlagsFromControl;
    const StatusFlagValue controlInputError = m_ControlInputError;
    // Switched on first, so that RowFlags below already answers with the new input error. If
    // nothing changed for the row, the former state is put back.
    m_bFlagsFromControl = true;
    m_ControlInputError = inputError;
    if (RowFlags() != before) {
        EvaluateDataSetState();
        UpdateStatusIcon();
    } else {
        m_bFlagsFromControl = fromControl;
        m_ControlInputError = controlInputError;
    }
    // The element is told of the row's input error, or of 0 if the flags do not stem from the
    // control. ReleaseControlInput withdraws it later.
    m_DataElement->HoldRowInput(m_bFlagsFromControl ? m_ControlInputError : 0);
}

void clsParamLink::HandleParameterChange() {
    if (!m_DataElement || !m_ParamCtl) return;
    if (m_ParamCtl->Locked() || IsReadOnlyForPages()) return;
    if (m_ParamCtl->ControlType() == pctButton) {
        StartCommand();
        return;
    }
    const Variant value = ControlValue();
    // Relies on the flags of the last ReevaluateStatusFlags: ending an edit does not compute them
    // again, so the change events must have come first.
    if (value.IsNull() || (RowFlags() & sfInputErrorMask) != 0) return;
    // An equal value is skipped if the control was not touched. A value typed anew is stored even
    // when equal, because TakeValue also marks it as given by the user.
    if (!m_ParamCtl->IsChanged() && platform::VariantsEqual(m_DataElement->TransientValue, value)) {
        return;
    }
    if (bOnlineMode) m_DataElement->SetStatusFlag(sfOnlineEditPending);
    TakeValue(m_DataElement, value);
}

void clsParamLink::TakeValue(const DataElementRef& element, const Variant& Value) {
    framework::DTMContext& context = Context();
    const auto report = [&](const platform::VbError& error) {
        context.ErrorMessage(std::string(kPostEditErrorText) + "\r\n#" +
                             std::to_string(error.Number()) + ": " + error.Description());
    };
    bool accepted = false;
    try {
        accepted = AcceptParameterChange(element, Value, context);
    } catch (const platform::VbError& error) {
        report(error);
        return;
    }
    if (accepted) {
        // A value a run of this instance holds as its own (the trim's points) is given from
        // outside that run: it is kept and waits for a download, whatever the data set still
        // weighs of the run's values.
        const bool heldByRun = framework::HeldByAnotherRun(*element);
        // Kept from before the store, to tell a real change from the same value given again.
        const Variant before = element->TransientValue;
        // From here errors reach the caller.
        element->StoreGivenValue(Value);
        // A typed value is the user's: the project holds a valid value here from now on.
        element->BeginTypedValue();
        if (heldByRun && !platform::VariantsEqual(before, element->TransientValue)) {
            element->SetUnsentChange(true);
        }
        // The rules run before the notice, so the rows refreshed by it already find the values
        // that depend on this one.
        ApplyDataChangeRules(element, context, 0);
        // The check must precede any further use of the element: HandleParameterChange passes the
        // member itself by reference, so Unbind empties this parameter as well.
        if (!m_DataElement) return;  // terminated meanwhile
        Announce(element);
        return;
    }
    // A refused value is not taken; the notice still refreshes the rows showing the element.
    try {
        ApplyDataChangeRules(element, context, 0);
        if (!m_DataElement) return;
        Announce(element);
    } catch (const platform::VbError& error) {
        report(error);
    }
}

void clsParamLink::Announce(const DataElementRef& element) {
    framework::DTMContext& context = Context();
    // As long as the notice runs, ValidateParameter stores nothing. A listener that asks the rows
    // to finish their edits would otherwise store the same input again from within.
    DepthGuard depth(m_ChangeDepth);
    context.Parameters()->DataChanged(element, "");
}

void clsParamLink::StartCommand() {
    framework::DTMContext& context = Context();
    // The id doubles as the mark of a running command, so a row runs one command at a time.
    if (!m_CmdInvokeId.empty()) {
        context.MessageBox(Translate("command_already_active"), platform::vbOKOnly);
        return;
    }
    // Id and lock are set before the start, because a command may finish within the call and
    // OnProcessFinished recognises it by this id.
    m_CmdInvokeId = platform::NewGuidString(false);
    m_ParamCtl->SetLocked(true);
    bool started = false;
    try {
        started = context.OnlineProcessManager()->StartCommand(
            m_CmdInvokeId, m_DataElement->Name,
            std::static_pointer_cast<framework::IPrivateProcess>(shared_from_this()));
    } catch (const platform::VbError&) {
        m_CmdInvokeId.clear();
        // The lock is worked out anew instead of simply lifted, as user level or read-only state
        // may still demand it.
        UpdateLockState();
        throw;
    }
    if (started) return;  // locked until OnProcessFinished
    m_CmdInvokeId.clear();
    UpdateLockState();
    context.MessageBox(Translate("cmderr_not_connected"), platform::vbOKOnly);
}

void clsParamLink::IPrivateParamLink_ValidateParameter() {
    if (!m_DataElement) return;
    // Stores only for an open edit outside a notice of this link. A button is left out, since
    // handling its change would start the command.
    if (m_bEditing && m_ChangeDepth == 0 && m_ParamCtl->ControlType() != pctButton) {
        // An edit a save, a transfer or the release ends is stored as the row's own end of
        // the edit stores it: on a method's form, for its run.
        const framework::StoringFor storing = StoringForForm();
        HandleParameterChange();
    }
}

bool clsParamLink::CommitEdit() {
    // Stores what can be stored. It may also end the binding, which is why element and control are
    // checked after it.
    IPrivateParamLink_ValidateParameter();
    if (!m_DataElement || !m_ParamCtl || !m_bEditing || m_ParamCtl->Locked()) return true;
    Variant value;
    try {
        value = ControlValue();
    } catch (const platform::VbError&) {
        // False means that the input cannot be taken: it does not convert, gives Null or carries
        // an input error. With no open edit, or with the value already in the element, the answer
        // is true.
        return false;
    }
    if (!m_ParamCtl->IsChanged() && platform::VariantsEqual(m_DataElement->TransientValue, value)) {
        return true;
    }
    return !value.IsNull() && (RowFlags() & sfInputErrorMask) == 0;
}

framework::StoringFor clsParamLink::StoringForForm() const {
    // A row of a method's own form stores for the method's run; a page's row for none.
    std::shared_ptr<framework::StoreNotes> notes;
    // Climbs from the control through its parents and stops at the first form that gives notes.
    // One that offers the interface but returns none does not end the search.
    for (const widgets::Control* form = m_ParamCtl ? m_ParamCtl->Parent() : nullptr;
         form != nullptr && !notes; form = form->Parent()) {
        if (const auto* site = dynamic_cast<const framework::IStoreNotesSite*>(form)) {
            notes = site->StoreNotesOfForm();
        }
    }
    const std::shared_ptr<framework::DTMContext> context = m_DTMContext.lock();
    return framework::StoringFor(context ? context->Parameters() : nullptr, std::move(notes));
}

void clsParamLink::IPrivateProcess_OnProcessProgress(const std::string& /*InvokeId*/,
                                                     int32_t /*percent*/,
                                                     const Variant& /*ExtraData*/) {}

void clsParamLink::IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                                     const Variant& /*ExtraData*/) {
    // A notice for a cancelled or earlier command carries another id and must not unlock the row.
    if (!platform::SameTextNotEmpty(InvokeId, m_CmdInvokeId)) return;
    m_CmdInvokeId.clear();
    if (m_DataElement) UpdateLockState();
}

void clsParamLink::TakeMenuValue(int32_t Item) {
    // Items that set a value are disabled while the row is locked; a choice that arrives all
    // the same changes nothing.
    if (m_ParamCtl->Locked() || IsReadOnlyForPages()) return;
    framework::DTMContext& context = Context();
    // An own reference, because storing and the notice may unbind the link and empty the member
    // while the element is still needed.
    const DataElementRef element = m_DataElement;
    const std::vector<Variant> values = MenuValues();
    if (Item >= 2 && static_cast<size_t>(Item - 2) < values.size()) {
        // Item 2 is the first value. The list holds values in the element's own unit, so the
        // chosen one is converted to the unit shown before it is stored.
        element->StoreValue(&context, element->GetUnitConvertedValue(values[Item - 2], context));
    }
    // Sent for an item without a value too; the notice then merely refreshes the rows showing the
    // element.
    context.Parameters()->DataChanged(element, "");
}

void clsParamLink::ShowParamHelp() {
    // The help never fails visibly: every step that fails is passed over.
    platform::ObjectPtr pane;
    try {
        auto* page = dynamic_cast<dtm::IPrivateGUIExtenstions*>(m_ParamCtl->Parent());
        // A parent that offers no help pane ends the whole request; a pane that fails to arrive
        // lets the next steps fail quietly.
        if (page == nullptr) return;
        pane = page->IPrivateGUIExtenstions_GetParamHelpCtl();
    } catch (const std::exception&) {
    }
    const auto paneControl = std::dynamic_pointer_cast<widgets::Control>(pane);
    try {
        std::string text = m_DataElement->Help();
        if (text.empty()) text = m_DataElement->Description();
        // Raised to leave this step through its own catch; the missing pane is treated like any
        // other failure.
        if (!paneControl) platform::RaiseError(platform::vbErrObjectNotSet);
        paneControl->SetProperty("HelpText", text);
    } catch (const std::exception&) {
    }
    try {
        if (!paneControl) platform::RaiseError(platform::vbErrObjectNotSet);
        paneControl->CallMethod("ShowHelp", {Variant(m_ParamCtl->hWnd())});
    } catch (const std::exception&) {
    }
}

void clsParamLink::m_ParamCtl_ObjectEvent(const std::string& EventName,
                                          widgets::EventParams& Params) {
    if (!m_DataElement || !m_ParamCtl) return;
    // Handling an event may release the last outside reference to this link. The local one keeps
    // it alive until the method returns.
    const std::shared_ptr<clsParamLink> keepAlive = shared_from_this();
    // Stays in force for the whole event, so any store made further down counts for the run of the
    // form, if it has one.
    const framework::StoringFor storing = StoringForForm();
    const auto param = [&](size_t i) -> const Variant& {
        if (i >= Params.size()) platform::RaiseError(platform::vbErrInvalidCall);
        return Params[i];
    };
    if (EventName == "Change") {
        // Typing only updates marks and icon; the value is stored by Click, by the end of the edit
        // or by ValidateParameter.
        ReevaluateStatusFlags(kChangeFlagsMask);
    } else if (EventName == "Click") {
        ReevaluateStatusFlags(kChangeFlagsMask);
        if (m_ParamCtl->ControlType() == pctButton) {
            const std::string prompt =
                platform::Replace(Translate("exec_this_cmd_now"), "%1", m_ParamCtl->LabelText());
            if (Context().MessageBox(prompt, kYesNoQuestionDefaultNo) != platform::vbYes) return;
        }
        HandleParameterChange();
    } else if (EventName == "StartEdit") {
        // A locked row does not enter the editing state, so refreshes are not put off for it and
        // nothing is stored when the focus leaves.
        m_bEditing = !m_ParamCtl->Locked();
        // Remembered because change events during the edit may clear these marks; an edit ended
        // without input puts them back.
        m_ErrorsAtStartEdit = m_DataElement->StoredFlags() & (sfCommErrorMask | sfCmdErrorMask);
        // An edit begun frees nothing: the needed mark ends with the value the edit gives.
        ReevaluateStatusFlags(0);
    } else if (EventName == "EndEdit") {
        // Cleared before anything else, or the refresh made up below would be put off again.
        m_bEditing = false;
        if (platform::CBool(param(0)) && m_ParamCtl->ControlType() != pctButton) {
            HandleParameterChange();
        } else if (!platform::CBool(param(0))) {
            // Nothing was given: the converter's answer the row showed stands (a failed read,
            // a value that could not be decoded).
            const StatusFlagValue errors = sfCommErrorMask | sfCmdErrorMask;
            const StatusFlagValue was = std::exchange(m_ErrorsAtStartEdit, 0);
            const StatusFlagValue flags = m_DataElement->StatusFlags();
            if ((flags & errors) != was) {
                m_DataElement->SetStatusFlags((flags & ~errors) | was);
                UpdateStatusIcon();
            }
        }
        // The element is checked once more because storing the value may have ended the link.
        if (m_bUpdateDeferred && m_DataElement) IPrivateParamLink_UpdateParameter();
    } else if (EventName == "MenuClick") {
        const int32_t item = platform::CLng(param(0));
        if (item == 1) {
            ShowParamHelp();
        } else {
            TakeMenuValue(item);
        }
    } else if (EventName == "KeyDown") {
        if (platform::CLng(param(0)) == framework::vbKeyF1 &&
            platform::CLng(param(1)) == framework::vbShiftMask) {
            Params[0] = Variant(static_cast<int16_t>(0));  // consumed
            ShowParamHelp();
        }
    }
}

}  // namespace datamodel
