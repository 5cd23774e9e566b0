#pragma once
// The FDT function call: which DTM function the frame (or a control of the DTM) means, for
// which FDT application and in which operation phase.
//
// Document (written by GetXML, read by ParseXML):
//   <FDT xmlns="x-schema:DTMFunctionCallSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"
//        xmlns:appId="x-schema:FDTApplicationIdSchema.xml">
//     <FunctionCall functionId="10" operationPhase="engineering">
//       <appId:ApplicationId applicationId="fdtOfflineParameterize"/>
//     </FunctionCall>
//   </FDT>
// ParseXML reads the first element named FunctionCall (any prefix, the root included), its
// whole-number attribute functionId (required), its optional attribute operationPhase and
// its optional child ApplicationId (any prefix) with the attribute applicationId.
// The application id is a number: the position of the FDT token in the list of
// ApplicationIdToken (fdtAdjustSetValue 0 ... fdtOnlineParameterize 11 ...
// fdtNetworkManagement 15); a number text is taken as it is; an unknown token stays text.

#include <cstdint>
#include <string>

#include "platform/variant.h"

namespace framework {

class FunctionCall : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "FunctionCall"; }

    // False, and nothing changed, when the text does not parse or has no FunctionCall with a
    // whole-number functionId.
    bool ParseXML(const std::string& xml);
    std::string GetXML() const;

    int32_t FunctionId() const { return m_FunctionId; }
    void SetFunctionId(int32_t id) { m_FunctionId = id; }
    // Empty when the call names no application; a Long for a known token or a number text.
    const platform::Variant& ApplicationId() const { return m_ApplicationId; }
    void SetApplicationId(platform::Variant id) { m_ApplicationId = std::move(id); }
    // The operation-phase token ("" when not given).
    const std::string& OperationPhase() const { return m_OperationPhase; }
    void SetOperationPhase(std::string phase) { m_OperationPhase = std::move(phase); }

    // The FDT application-id token of a number (0 to 15); "" for any other number.
    static std::string ApplicationIdToken(int32_t id);
    // The number of a token (exact spelling); -1 when unknown.
    static int32_t ApplicationIdOfToken(const std::string& token);

  private:
    int32_t m_FunctionId = 0;
    platform::Variant m_ApplicationId;
    std::string m_OperationPhase;
};

}  // namespace framework
