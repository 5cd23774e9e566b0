#pragma once
// The frame's operation phase, as given with IDtm_GetFunctions.
//
// Document (GetXML writes it, ParseXML reads it):
//   <FDT xmlns="x-schema:FDTOperationPhaseSchema.xml">
//     <OperationPhase operationPhase="engineering"/>
//   </FDT>
// Phases: "engineering", "commissioning", "runtime", "service", "notSupported". ParseXML takes
// the attribute operationPhase of the first element that carries it (the root included),
// whatever its token; a well-formed document without one gives the empty phase.

#include <string>

#include "platform/variant.h"

namespace framework {

class OpPhase : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "OpPhase"; }

    // False, and nothing changed, when the text is not a well-formed document.
    bool ParseXML(const std::string& xml);
    std::string GetXML() const;

    // The phase token; "" when none is known.
    const std::string& OperationPhase() const { return m_OperationPhase; }
    void SetOperationPhase(std::string phase) { m_OperationPhase = std::move(phase); }

  private:
    std::string m_OperationPhase;
};

}  // namespace framework
