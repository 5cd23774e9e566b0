#include "framework/parameter_xml.h"

#include <unordered_map>
#include <vector>

#include "framework/dtm_context.h"
#include "framework/dtm_device_type.h"
#include "framework/fdt/fdt_namespaces.h"
#include "framework/parameters.h"
#include "framework/xml_helpers.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

constexpr int32_t kElementModeDeviceCommand = 0x4;

std::string Tail(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void WriteDeviceType(platform::XmlNode root, const DtmDeviceType& type) {
    platform::XmlNode node = XMLHelpers::appendElement(root, "fdt:DtmDeviceType");
    if (!type.ManufacturerId().IsEmpty())
        XMLHelpers::setAttribute(node, "manufacturerId", type.ManufacturerId());
    if (!type.DeviceTypeId().IsEmpty())
        XMLHelpers::setAttribute(node, "deviceTypeId", type.DeviceTypeId());
    if (!type.DeviceRevision().IsEmpty())
        XMLHelpers::setAttribute(node, "deviceRevision", type.DeviceRevision());
    platform::XmlNode version = XMLHelpers::appendElement(node, "fdt:VersionInformation");
    version.SetAttribute("name", type.Name());
    version.SetAttribute("vendor", type.Vendor());
}

// The device tag: the value of "~/Tag" as text, "" when there is none or it has no text form.
std::string DeviceTag(const Parameters& parameters) {
    DataElementPtr tag = parameters.Find("~/Tag");
    if (!tag) return "";
    try {
        return platform::CStr(tag->IPrivateDataElement_TransientValue());
    } catch (const platform::VbError&) {
        return "";
    }
}

}  // namespace

bool ParameterXml::IsPathAccepted(const std::string& parameterPath) {
    const std::string path = platform::Trim(parameterPath);
    return path.empty() || platform::SameText(path, "FDT") || platform::SameText(path, "/FDT");
}

bool ParameterXml::IsSelected(const IPrivateDataElement& element, int32_t flags) {
    if ((flags & kValuesOnly) == 0) return true;
    const std::string name = element.IPrivateDataElement_Name();
    if (name.empty() || EndsWith(name, "/")) return false;
    if (EndsWith(name, "/header")) return false;
    return (element.IPrivateDataElement_ElementMode() & kElementModeDeviceCommand) == 0;
}

std::string ParameterXml::GetParameters(DTMContext& context, const std::string& parameterPath,
                                        int32_t flags) const {
    if (!IsPathAccepted(parameterPath) || !context.Parameters()) return "";
    const Parameters& parameters = *context.Parameters();

    auto doc = platform::XmlDocument::Create();
    platform::XmlNode root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    root.SetAttribute("xmlns", fdt::kDtmParameterNamespace);
    root.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    if (context.DeviceType()) WriteDeviceType(root, *context.DeviceType());

    platform::XmlNode device = XMLHelpers::appendElement(root, "DtmDevice");
    device.SetAttribute("fdt:tag", DeviceTag(parameters));
    platform::XmlNode exported = XMLHelpers::appendElement(device, "ExportedVariables");
    platform::XmlNode variables = XMLHelpers::appendElement(exported, "fdt:DtmVariables");
    variables.SetAttribute("name", "Parameters");
    variables.SetAttribute("descriptor", "");

    for (const DataElementPtr& element : parameters.Snapshot()) {
        if (!element || !IsSelected(*element, flags)) continue;
        platform::XmlNode variable = XMLHelpers::appendElement(variables, "fdt:DtmVariable");
        variable.SetAttribute("name", element->IPrivateDataElement_Name());
        element->IPrivateDataElement_WriteToDtmVariable(variable, context);
    }
    return doc->Xml();
}

bool ParameterXml::SetParameters(const std::string& FdtXmlDocument, DTMContext& context,
                                 const std::string& parameterPath, int32_t flags,
                                 std::vector<std::string>* refused) const {
    if (!IsPathAccepted(parameterPath) || !context.Parameters()) return false;
    auto doc = XMLHelpers::createDocFromXML(FdtXmlDocument);
    if (!doc) return false;
    platform::XmlNode root = doc->DocumentElement();
    if (root.BaseName() != "FDT") return false;

    // Elements by the last segment of their name: a variable can only match an element whose
    // name ends in its own last segment.
    std::unordered_map<std::string, std::vector<DataElementPtr>> byTail;
    for (const DataElementPtr& element : context.Parameters()->Snapshot()) {
        if (element && IsSelected(*element, flags)) {
            byTail[Tail(element->IPrivateDataElement_Name())].push_back(element);
        }
    }

    bool allTaken = true;
    for (const auto& variable : XMLHelpers::FindElements(root, "DtmVariable")) {
        auto name = variable.GetAttribute("name");
        if (!name || name->empty()) continue;
        auto found = byTail.find(Tail(*name));
        if (found == byTail.end()) continue;
        for (const DataElementPtr& element : found->second) {
            const std::string elementName = element->IPrivateDataElement_Name();
            if (elementName != *name && !EndsWith(elementName, "/" + *name)) continue;
            switch (element->IPrivateDataElement_ImportDtmVariable(variable, context)) {
                case DtmVariableImport::Taken:
                    // Announced like any change, so the model's change handling and the rules
                    // run; inside BeginUpdate/EndUpdate the pages are told once, at the end.
                    context.Parameters()->DataChanged(element, "");
                    break;
                case DtmVariableImport::Refused:
                    allTaken = false;
                    if (refused) refused->push_back(elementName);
                    break;
                default:
                    break;
            }
        }
    }
    return allTaken;
}

}  // namespace framework
