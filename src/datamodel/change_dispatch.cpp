#include "datamodel/change_dispatch.h"

#include <string>
#include <string_view>

#include "datamodel/data_model.h"
#include "datamodel/opt_par_list.h"
#include "dtm/dtm_state.h"
#include "dtm/trace.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"

namespace datamodel {

using framework::DataElementPtr;
using framework::Parameters;
using platform::Variant;

namespace {

constexpr std::string_view kTag = "~/Tag";
constexpr std::string_view kHartTag = "p14004_32_hart_tag/p14004_32_hart_tag";
constexpr std::string_view kAddress = "~/Address";
constexpr std::string_view kPollingAddress = "UC006";
constexpr std::string_view kCommStatus = "CommStatus";
constexpr std::string_view kOptParList = "OptParList";
constexpr std::string_view kHardRev = "UC000/HardRev";
constexpr std::string_view kHardRevStr = "HardRevStr";
constexpr std::string_view kIdentityRecord = "UC000/";

// Command-error class bit: the device does not know the parameter.
constexpr StatusFlagValue kCmdErrorUnknownParameter = 0x100000;
// Members with both bits keep their own communication-error bits.
constexpr ElementModeFlags kUploadAndDownload = emUpload | emDownload;

// Copies the device, transient and persistent value (as they are, Empty included) from one
// element to another, optionally with the status flags, and announces the target.
void CopyAndAnnounce(const clsDataElement& from, std::string_view to, Parameters& parameters,
                     bool withFlags) {
    const DataElementPtr target = parameters.Item(to);
    target->IPrivateDataElement_SetDeviceValue(from.DeviceValue);
    target->IPrivateDataElement_SetTransientValue(from.TransientValue);
    target->IPrivateDataElement_SetPersistentValue(from.PersistentValue);
    if (withFlags) target->IPrivateDataElement_SetStatusFlags(from.StoredFlags());
    // The copy holds the source's value and the converter's known one: it waits for a transfer
    // as the source does (an upload after an import leaves the copy the converter's again).
    if (const DataElementRef copy = AsDataElement(target)) {
        copy->SetUnsentChange(from.UnsentChange());
    }
    parameters.DataChanged(target, "");
}

void UpdateNavigationTree(framework::DTMContext& context) {
    const std::string source = "clsDataModel-DataSetChanged_COMMSTATUS_PARAM_NAME";
    dtm::WriteTrace(source, "Begin", &context);
    // The navigation object belongs to the user-interface frame; without one there is no tree
    // to recompute.
    dtm::UpdateNavigationTree(context);
    dtm::WriteTrace(source, "End", &context);
}

void FillHardwareRevisionText(const clsDataElement& revision, Parameters& parameters) {
    const DataElementPtr target = parameters.Item(kHardRevStr);
    target->IPrivateDataElement_SetDeviceValue(HardwareRevisionText(revision.DeviceValue));
    target->IPrivateDataElement_SetTransientValue(HardwareRevisionText(revision.TransientValue));
    target->IPrivateDataElement_SetPersistentValue(HardwareRevisionText(revision.PersistentValue));
    target->IPrivateDataElement_SetStatusFlags(revision.StoredFlags());
    parameters.DataChanged(target, "");
}

// Stage 1: rules chosen by the exact, case-sensitive name; at most one applies.
void ApplyNameRules(const DataElementRef& element, framework::DTMContext& context,
                    Parameters& parameters, int32_t depth) {
    const std::string& name = element->Name;
    if (name == kTag) {
        if (!parameters.DeviceUpdate() && depth == 1) {
            CopyAndAnnounce(*element, kHartTag, parameters, false);
        }
    } else if (name == kHartTag) {
        if (depth == 1) CopyAndAnnounce(*element, kTag, parameters, false);
    } else if (name == kAddress) {
        if (!parameters.DeviceUpdate() && depth == 1) {
            CopyAndAnnounce(*element, kPollingAddress, parameters, false);
        }
    } else if (name == kPollingAddress) {
        // A communication error of the polling-address command reaches "~/Address" too.
        if (depth == 1) CopyAndAnnounce(*element, kAddress, parameters, true);
    } else if (name == kCommStatus) {
        UpdateNavigationTree(context);
    } else if (name == kOptParList) {
        ApplyOptParList(*element, parameters);
    } else if (name == kHardRev) {
        FillHardwareRevisionText(*element, parameters);
    }
}

bool AutoSwitchOptionalParameters(const framework::DTMContext& context) {
    const auto state = dtm::DTMStateOf(context);
    return state && state->DTMOptions && state->DTMOptions->AutoSwitchOptionalParameters();
}

bool UploadOnlyRunning(const framework::DTMContext& context) {
    const auto& processes = context.OnlineProcessManager();
    return processes && processes->ActiveProcess() == framework::apUpload;
}

// Stage 2: values that have just come from the device (Parameters::DeviceUpdate), depth 1.
void ApplyDeviceUpdateRules(const DataElementRef& element, framework::DTMContext& context,
                            Parameters& parameters) {
    // An optional parameter that the device does not know is switched off during an upload;
    // the list of optional parameters is rebuilt when the upload ends, so no notice here.
    if (element->ParamOptional() && (element->StoredFlags() & kCmdErrorUnknownParameter) != 0 &&
        UploadOnlyRunning(context) && AutoSwitchOptionalParameters(context)) {
        element->SetInUse(false);
    }

    // The device answered its identity: the polling address in use is the device's.
    if (element->Name == kIdentityRecord && (element->StoredFlags() & sfCommErrorMask) == 0) {
        const DataElementPtr address = parameters.Item(kAddress);
        address->IPrivateDataElement_SetDeviceValue(address->IPrivateDataElement_TransientValue());
        parameters.DataChanged(address, "");
    }

    // A record passes its communication-error bits on to its members.
    if (!element->Name.empty() && element->Name.back() == '/') {
        const StatusFlagValue recordError = element->StoredFlags() & sfCommErrorMask;
        for (const DataElementPtr& member : parameters.GetParameterCollection(element->Name)) {
            if (member.get() == element.get()) continue;
            if ((member->IPrivateDataElement_ElementMode() & kUploadAndDownload) ==
                kUploadAndDownload) {
                continue;
            }
            const StatusFlagValue flags = member->IPrivateDataElement_StatusFlags();
            const StatusFlagValue updated = (flags & ~sfCommErrorMask) | recordError;
            if (updated == flags) continue;
            member->IPrivateDataElement_SetStatusFlags(updated);
            parameters.DataChanged(member, "");
        }
    }
}

}  // namespace

Variant HardwareRevisionText(const Variant& Revision) {
    if (Revision.IsEmpty()) return Variant();
    const int32_t value = platform::CLng(Revision);
    return Variant(std::to_string(value / 8) + "." + std::to_string(value % 8));
}

void ApplyDataChangeRules(const DataElementRef& Element, framework::DTMContext& DTMContext,
                          int32_t Depth) {
    ApplyDataChangeRules(Element, DTMContext, Depth, DeviceRulesOf(DTMContext));
}

void ApplyDataChangeRules(const DataElementRef& Element, framework::DTMContext& DTMContext,
                          int32_t Depth, IDeviceRules& Rules) {
    if (!Element) platform::RaiseError(platform::vbErrObjectNotSet, "No element", "clsDataModel");
    const std::shared_ptr<Parameters> parameters = DTMContext.Parameters();
    if (!parameters) {
        platform::RaiseError(platform::vbErrObjectNotSet, "No parameter container", "clsDataModel");
    }

    // The first notice of a value given in place of one the project held no valid value for
    // ends the time in which nothing derived from the old value is carried over to it.
    const struct EndFirstGiven {
        clsDataElement& element;
        bool ends;
        ~EndFirstGiven() {
            if (ends) element.EndTypedValue();
        }
    } endFirstGiven{*Element, Depth == 1};
    ApplyNameRules(Element, DTMContext, *parameters, Depth);
    if (parameters->DeviceUpdate() && Depth == 1) {
        ApplyDeviceUpdateRules(Element, DTMContext, *parameters);
    }
    Rules.EvaluateParamDependencies(Element, DTMContext, Depth);
    Rules.SyncTwinParameters(Element, DTMContext, Depth);
    // An upload's end runs every rule over the values it brought (the pass over the whole set):
    // following the readers of each answer before would do that work twice.
    if (!(parameters->DeviceUpdate() && UploadOnlyRunning(DTMContext))) {
        Rules.FollowReaders(Element, DTMContext, Depth);
    }
}

bool AcceptParameterChange(const DataElementRef& /*Element*/, const Variant& /*NewValue*/,
                           framework::DTMContext& /*DTMContext*/) {
    return true;
}

}  // namespace datamodel
