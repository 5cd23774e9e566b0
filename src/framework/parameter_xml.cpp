#include "framework/parameter_xml.h"

#include <optional>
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

// The fdt:Value/fdt:Display child of a variable; Nothing when it has none.
platform::XmlNode DisplayNode(const platform::XmlNode& variable) {
    const platform::XmlNode value = XMLHelpers::FindChild(variable, "Value");
    return value ? XMLHelpers::FindChild(value, "Display") : platform::XmlNode();
}

// The display text the element writes into a parameter variable now; nullopt when it writes
// none (an element that never goes into a document).
std::optional<std::string> DisplayText(IPrivateDataElement& element, platform::XmlNode scratch,
                                       DTMContext& context) {
    platform::XmlNode variable = XMLHelpers::appendElement(scratch, "fdt:DtmVariable");
    std::optional<std::string> text;
    if (element.IPrivateDataElement_WriteToDtmVariable(variable, context)) {
        if (const platform::XmlNode display = DisplayNode(variable)) {
            text = display.GetAttribute("string");
        }
    }
    if (variable.ParentNode()) scratch.RemoveChild(variable);
    return text;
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

    // Every variable with the elements it names, in document order.
    struct Offer {
        platform::XmlNode Variable;
        DataElementPtr Element;
        std::optional<std::string> Before;  // the element's display text before the import
    };
    std::vector<Offer> offers;
    for (const auto& variable : XMLHelpers::FindElements(root, "DtmVariable")) {
        auto name = variable.GetAttribute("name");
        if (!name || name->empty()) continue;
        auto found = byTail.find(Tail(*name));
        if (found == byTail.end()) continue;
        for (const DataElementPtr& element : found->second) {
            const std::string& elementName = element->IPrivateDataElement_Name();
            if (elementName != *name && !EndsWith(elementName, "/" + *name)) continue;
            offers.push_back({variable, element, std::nullopt});
        }
    }
    // What each element shows before any value is taken. A variable that offers just that
    // does not change the element: the value the element holds by then (a twin's copy, a
    // conversion into a unit the document changed) stands.
    auto scratch = platform::XmlDocument::Create();
    platform::XmlNode scratchRoot = XMLHelpers::appendElement(scratch->AsNode(), "FDT");
    scratchRoot.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    for (Offer& offer : offers) offer.Before = DisplayText(*offer.Element, scratchRoot, context);

    bool allTaken = true;
    for (const Offer& offer : offers) {
        platform::XmlNode display = DisplayNode(offer.Variable);
        const std::optional<std::string> offered =
            display ? display.GetAttribute("string") : std::nullopt;
        const bool asBefore = offered && offer.Before && *offered == *offer.Before;
        if (asBefore) display.RemoveAttribute("string");
        DtmVariableImport outcome = DtmVariableImport::Skipped;
        try {
            outcome = offer.Element->IPrivateDataElement_ImportDtmVariable(offer.Variable, context);
        } catch (...) {
            if (asBefore) display.SetAttribute("string", *offered);
            throw;
        }
        if (asBefore) display.SetAttribute("string", *offered);
        switch (outcome) {
            case DtmVariableImport::Taken:
                // Announced like any change, so the model's change handling and the rules
                // run; inside BeginUpdate/EndUpdate the pages are told once, at the end.
                context.Parameters()->DataChanged(offer.Element, "");
                break;
            case DtmVariableImport::Refused:
                allTaken = false;
                if (refused) refused->push_back(offer.Element->IPrivateDataElement_Name());
                break;
            default:
                break;
        }
    }
    return allTaken;
}

}  // namespace framework
