/*
 * Turns the context's parameters into one XML text. The skeleton comes first, then each element
 * whose mode word shares a bit with the scope gets a node, which the element itself fills. The
 * builder keeps nothing between calls, so one object can serve different contexts and scopes.
 */
#include "framework/dtm_doc_builder.h"

#include <exception>

#include "framework/dtm_context.h"
#include "framework/fdt/fdt_namespaces.h"
#include "framework/parameters.h"
#include "framework/xml_helpers.h"

namespace framework {

std::string DtmDocBuilder::BuildXML(DTMContext& context, const std::string& /*sectionName*/,
                                    int32_t scope, const std::string& title) const {
    auto doc = platform::XmlDocument::Create();
    platform::XmlNode root = XMLHelpers::appendElement(doc->AsNode(), "FDT");
    root.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    platform::XmlNode variables = XMLHelpers::appendElement(root, "DocumentVariables");
    if (!title.empty()) {
        XMLHelpers::setAttribute(XMLHelpers::appendElement(variables, "DocumentVariable"),
                                 "fdt:name", title);
    }
    // The skeleton, with the title if there is one, is still returned here, so a caller gets a
    // document and not an empty string.
    if (scope == 0 || !context.Parameters()) return doc->Xml();

    for (const DataElementPtr& element : context.Parameters()->Snapshot()) {
        // One shared bit is enough: mode 6 with scope 2 gives 2 and is kept, mode 4 gives 0.
        if (!element || (element->IPrivateDataElement_ElementMode() & scope) == 0) continue;
        platform::XmlNode variable = XMLHelpers::appendElement(variables, "DocumentVariable");
        XMLHelpers::setAttribute(variable, "fdt:name", element->IPrivateDataElement_Name());
        try {
            element->IPrivateDataElement_WriteToDocVariable(variable, context);
        } catch (const std::exception&) {
            // Leave the element out; a variable it has already moved stays where it went.
            if (variable.ParentNode()) variable.ParentNode().RemoveChild(variable);
        }
    }
    return doc->Xml();
}

}  // namespace framework
