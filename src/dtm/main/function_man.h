#pragma once
// The function manager of a DTM instance and the tables keyed by the FDT function id.
//
// The framework routes the function list, function invocation, ProgID, documentation, print
// and save requests to clsFunctionMan. The function ids the DTM knows:
//   10  navigation container ".ctlNavigContainer"   scope &H2000000
//   20  -                                            scope &H8000000
//   30  -                                            scope &H800000
//   40  trend page ".measured_values"                scope &H800000
//   41  live list ".measured_values2"                scope &H800000
//   50  diagnosis ".diagnosis"                       scope &H100000
//   60  simulation ".simulation"                     scope &H10000
//   100 style guide ".ctlStyleGuide"                 scope unchanged
//   101 device identification ".device_detect"       scope unchanged
//   102 communication monitor ".ctlMonitor"          scope unchanged
//   110 -                                            scope &H80000
//   501 - (print the whole device)                   scope 0
//   502 - (print the pages on screen)                scope &H400000
// A ProgID is the component's own name followed by the control's name.

#include <cstdint>
#include <string>

#include "framework/i_private_functions.h"

namespace framework {
class DTMContext;
class DtmFunctionsBuilder;
}  // namespace framework

namespace dtm {

// The ProgID of the user control that shows a function; "" when no control shows it.
std::string FunctionProgId(int32_t functionId);

// Sets Flag to the documentation scope of a function; leaves it as it is for a function
// without a scope of its own (callers set it to 0 first).
void FunctionApplicationFlag(int32_t& Flag, int32_t functionId);

// Offers or withdraws the online functions "Observe", "Simulation" and "Diagnosis" on the
// builder: always offered when [Advanced] "ViewCtrlsOffline" of the INI file is "TRUE" (any
// case); else with the option AutoConnect by the validated connection; else by the presence of
// the frame's communication channel. A context without DTMState counts as AutoConnect off.
void UpdateOnlineFunctions(framework::DTMContext& DTMContext,
                           framework::DtmFunctionsBuilder& Builder);

class clsFunctionMan : public framework::IPrivateFunctions {
  public:
    std::string ClassName() const override { return "clsFunctionMan"; }

    // Print request (ExtraData the function id): the frame's PrintRequest with the function
    // call, True. Save request: the frame container's answer. Any other code: False. A
    // missing frame event sink or container raises 91.
    bool IPrivateFunctions_OnGUIRequest(framework::DTMContext& context,
                                        const std::string& GUIInvokeId, int32_t requestCode,
                                        const platform::Variant& ExtraData) override;
    // The FDT function list of dictionary section "DTMFunctions" with the online functions
    // offered as UpdateOnlineFunctions decides; the operation phase is not used.
    std::string IPrivateFunctions_GetFunctions(framework::DTMContext& context,
                                               framework::OpPhase& phase) override;
    // Handles function 501 (print the whole device): the frame's PrintRequest, then
    // OnInvokeFunctionRequestFinished(InvokeId, True); True. Every other function: False, and
    // nothing is sent. False also while another request is being handled (a call from within
    // the frame's notification) and when the frame cannot be reached; never throws.
    bool IPrivateFunctions_InvokeFunctionRequest(framework::DTMContext& context,
                                                 const std::string& InvokeId,
                                                 framework::FunctionCall& FuncCall) override;
    std::string IPrivateFunctions_GetActiveXProgId(framework::DTMContext& context,
                                                   framework::FunctionCall& FuncCall) override;
    // The documentation document of the function (see dtm_documentation.h). Errors reach the
    // caller.
    std::string IPrivateFunctions_GetDocumentation(framework::DTMContext& context,
                                                   framework::FunctionCall& FuncCall) override;

    // The invoke id of the request being handled; "" when none is.
    const std::string& PendingInvokeId() const { return m_InvokeId; }
    bool IsHandlingRequest() const { return m_Busy; }

  private:
    std::string m_InvokeId;
    bool m_Busy = false;  // also covers a request with an empty invoke id
};

}  // namespace dtm
