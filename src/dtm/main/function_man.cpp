/*
 * Answers what the framework asks about the functions of a DTM instance: which ones are on offer,
 * which control shows one, and how a print, save or invoke request reaches the frame. The function
 * id selects the answer through plain switch tables that hold no state. The function list is built
 * anew for each request, from the INI file, the instance's options and the state of the
 * communication. The only state kept between calls is the mark of the request being handled, which
 * turns away a second invocation arriving before the first has returned.
 */
#include "dtm/main/function_man.h"

#include <exception>

#include "dtm/dtm_state.h"
#include "dtm/main/dtm_documentation.h"
#include "dtm/main/error_report.h"
#include "dtm/trace.h"
#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/dtm_functions_builder.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/function_call.h"
#include "framework/i_private_gui.h"
#include "platform/component_info.h"
#include "platform/ini_file.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace dtm {

namespace {

// These names share one decision in UpdateOnlineFunctions, so they are offered or withdrawn
// together.
constexpr const char* kOnlineFunctions[] = {"Observe", "Simulation", "Diagnosis"};

// Marks a request as being handled and clears the mark on every way out of it.
class PendingRequest {
  public:
    // The id is copied before the busy flag is set: if the copy throws, no destructor runs, and
    // the flag must not be left at true. Both arguments are kept as references and have to outlive
    // this object.
    PendingRequest(std::string& member, bool& busy, const std::string& invokeId)
        : m_Member(member), m_Busy(busy) {
        m_Member = invokeId;
        m_Busy = true;
    }
    ~PendingRequest() {
        m_Member.clear();
        m_Busy = false;
    }
    // A copy would clear the mark at its own end, while the request is still running.
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

  private:
    std::string& m_Member;
    bool& m_Busy;
};

// Turns a missing event sink into a run-time error, so callers can use the result without a null
// test. The returned pointer shares ownership of the sink for the duration of the call.
std::shared_ptr<fdt::IDtmEvents> RequireFrameEvents(const framework::DTMContext& context) {
    std::shared_ptr<fdt::IDtmEvents> events = context.FrameEvents();
    if (!events) {
        platform::RaiseError(platform::vbErrObjectNotSet, "The frame's events are not set");
    }
    return events;
}

}  // namespace

// With a component named "Abc", id 50 gives "Abc.diagnosis".
std::string FunctionProgId(int32_t functionId) {
    const char* control = nullptr;
    switch (functionId) {
        case 10:
            control = ".ctlNavigContainer";
            break;
        case 40:
            control = ".measured_values";
            break;
        case 41:
            control = ".measured_values2";
            break;
        case 50:
            control = ".diagnosis";
            break;
        case 60:
            control = ".simulation";
            break;
        case 100:
            control = ".ctlStyleGuide";
            break;
        case 101:
            control = ".device_detect";
            break;
        case 102:
            control = ".ctlMonitor";
            break;
        default:
            // Leaves before the component name is added; otherwise an id without a control would
            // yield the bare name instead of "".
            return {};
    }
    return platform::App().EXEName + control;
}

void FunctionApplicationFlag(int32_t& Flag, int32_t functionId) {
    switch (functionId) {
        case 10:
            Flag = 0x2000000;
            break;
        case 20:
            Flag = 0x8000000;
            break;
        case 30:
        case 40:
        case 41:
            Flag = 0x800000;
            break;
        case 50:
            Flag = 0x100000;
            break;
        case 60:
            Flag = 0x10000;
            break;
        case 110:
            Flag = 0x80000;
            break;
        case 501:
            // Written out although it is zero: unlike the default branch, it overwrites whatever
            // the caller had in Flag.
            Flag = 0;
            break;
        case 502:
            Flag = 0x400000;
            break;
        default:
            break;  // no scope of its own
    }
}

void UpdateOnlineFunctions(framework::DTMContext& DTMContext,
                           framework::DtmFunctionsBuilder& Builder) {
    bool offer = false;
    const std::string viewOffline = platform::ReadIniString(
        platform::ComponentPath("\\Resources\\DTM.ini"), "Advanced", "ViewCtrlsOffline");
    // Only the word itself counts, so "True" switches the functions on and "1" does not. When it
    // matches, neither the options nor the communication state is looked at.
    if (platform::UCase(viewOffline) == "TRUE") {
        offer = true;
    } else {
        const std::shared_ptr<DTMState> state = DTMStateOf(DTMContext);
        // A missing state or missing options ends the chain at false, so the channel test below
        // decides.
        const bool autoConnect = state && state->DTMOptions && state->DTMOptions->AutoConnect();
        const auto& comm = DTMContext.CommunicationManager();
        // The two tests differ while a channel is set but not yet connected: with AutoConnect the
        // functions are withdrawn, without it they are offered. A missing communication manager
        // withdraws them in both cases.
        if (autoConnect) {
            offer = comm && comm->IsConnected();
        } else {
            offer = comm && comm->Communication() != nullptr;
        }
    }
    for (const char* name : kOnlineFunctions) {
        if (offer) {
            Builder.EnableFunction(name);
        } else {
            Builder.DisableFunction(name, 0, 0);
        }
    }
}

bool clsFunctionMan::IPrivateFunctions_OnGUIRequest(framework::DTMContext& context,
                                                    const std::string& /*GUIInvokeId*/,
                                                    int32_t requestCode,
                                                    const platform::Variant& ExtraData) {
    switch (requestCode) {
        // Errors raised in this method are not caught here; they pass to the caller, unlike those
        // of a function invocation.
        case framework::drcPrintRequest: {
            framework::FunctionCall call;
            call.SetFunctionId(platform::CLng(ExtraData));
            RequireFrameEvents(context)->IDtmEvents_PrintRequest(context.SystemTag(),
                                                                 call.GetXML());
            return true;
        }
        case framework::drcSaveRequest: {
            if (!context.Container()) {
                platform::RaiseError(platform::vbErrObjectNotSet, "The frame container is not set");
            }
            return context.Container()->IFdtContainer_SaveRequest(context.SystemTag());
        }
        default:
            return false;
    }
}

std::string clsFunctionMan::IPrivateFunctions_GetFunctions(framework::DTMContext& context,
                                                           framework::OpPhase& /*phase*/) {
    // A fresh builder for each call keeps earlier decisions out of the list. The online functions
    // must be set before BuildXML, which produces the returned text.
    framework::DtmFunctionsBuilder builder;
    UpdateOnlineFunctions(context, builder);
    return builder.BuildXML(context, "DTMFunctions");
}

bool clsFunctionMan::IPrivateFunctions_InvokeFunctionRequest(framework::DTMContext& context,
                                                             const std::string& InvokeId,
                                                             framework::FunctionCall& FuncCall) {
    // This test has to come before the guard is created: a nested call would otherwise overwrite
    // the id of the running request, and its guard would clear the mark on return.
    if (m_Busy) return false;
    PendingRequest pending(m_InvokeId, m_Busy, InvokeId);
    // The guard already exists here, so a refused function also leaves the id empty and the flag
    // false.
    if (FuncCall.FunctionId() != 501) return false;
    try {
        // Fetched inside the try block, so a missing sink ends in a trace line and False rather
        // than an exception.
        const std::shared_ptr<fdt::IDtmEvents> events = RequireFrameEvents(context);
        events->IDtmEvents_PrintRequest(context.SystemTag(), FuncCall.GetXML());
        // Sent only after the print request has returned. If that call throws, this notification
        // is skipped and the caller gets False. The mark is still set during both calls.
        events->IDtmEvents_OnInvokeFunctionRequestFinished(InvokeId, true);
        return true;
    } catch (const std::exception& error) {
        WriteTrace("clsFunctionMan-IPrivateFunctions_InvokeFunctionRequest", ErrorReport(error),
                   &context);
        return false;
    }
}

std::string clsFunctionMan::IPrivateFunctions_GetActiveXProgId(framework::DTMContext& /*context*/,
                                                               framework::FunctionCall& FuncCall) {
    return FunctionProgId(FuncCall.FunctionId());
}

std::string clsFunctionMan::IPrivateFunctions_GetDocumentation(framework::DTMContext& context,
                                                               framework::FunctionCall& FuncCall) {
    return GetDocumentation(context, FuncCall);
}

}  // namespace dtm
