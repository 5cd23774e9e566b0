/*
 * Turns an operation phase into a small FDT document and back. Reading takes the token wherever
 * the attribute stands in the tree; writing puts it in a fixed place under the root.
 */
#include "framework/op_phase.h"

#include "framework/fdt/fdt_namespaces.h"
#include "framework/xml_helpers.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

// Searches depth first, each node before its children; an attribute that is present but empty also
// ends the search.
platform::XmlNode FindPhaseCarrier(const platform::XmlNode& node) {
    if (node.GetAttribute("operationPhase")) return node;
    for (const auto& child : node.ChildNodes()) {
        platform::XmlNode found = FindPhaseCarrier(child);
        if (found) return found;
    }
    return {};
}

}  // namespace

bool OpPhase::ParseXML(const std::string& xml) {
    auto doc = XMLHelpers::createDocFromXML(xml);
    if (!doc) return false;
    platform::XmlNode carrier = FindPhaseCarrier(doc->DocumentElement());
    m_OperationPhase = platform::Trim(carrier.GetAttribute("operationPhase").value_or(""));
    return true;
}

std::string OpPhase::GetXML() const {
    auto doc = platform::XmlDocument::Create();
    platform::XmlNode root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    root.SetAttribute("xmlns", fdt::kOperationPhaseNamespace);
    platform::XmlNode phase = XMLHelpers::appendElement(root, "OperationPhase");
    // An empty phase leaves the attribute out, which ParseXML reads back as empty.
    if (!m_OperationPhase.empty()) phase.SetAttribute("operationPhase", m_OperationPhase);
    return doc->Xml();
}

}  // namespace framework
