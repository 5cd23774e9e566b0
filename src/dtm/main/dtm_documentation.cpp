/*
 * Produces the documentation XML of a function call. GetDocumentation derives the scope, then
 * either returns the framework builder's text as it is or has a document built and extended with
 * variables for the parameters that page controls show. Pages come from one process-wide factory
 * and are asked only for their parameter controls. When extending fails, the document is built
 * afresh without additions, so a half-extended one is not returned.
 */
#include "dtm/main/dtm_documentation.h"

#include <exception>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "dtm/main/error_report.h"
#include "dtm/main/function_man.h"
#include "dtm/nav_helpers.h"
#include "dtm/page_interfaces.h"
#include "dtm/trace.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/dtm_doc_builder.h"
#include "framework/function_call.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "ui/frame/control_registry.h"

namespace dtm {

namespace {

using framework::XMLHelpers;

// Equal to the scope DocumentationScope gives for application id 9: &H10000 shifted left by 9.
constexpr int32_t kPageScope = 0x2000000;
constexpr const char* kRule = "-----------------------";  // 23 hyphens under each heading

// The control registry's controls are the default pages.
platform::ObjectPtr RegistryPage(const std::string& progId) {
    return ui::CreateControl(progId);
}

PageFactory& Pages() {
    // Returned by reference, so SetPageFactory replaces this one object and later look-ups use the
    // new factory.
    static PageFactory factory = RegistryPage;
    return factory;
}

// The builder's documentation of a scope as a document; raises 91 when its text does not
// parse.
std::shared_ptr<platform::XmlDocument> BuilderDocument(framework::DTMContext& context,
                                                       const framework::DtmDocBuilder& builder,
                                                       int32_t scope) {
    auto doc = XMLHelpers::createDocFromXML(builder.BuildXML(context, "DTMDoc", scope, ""));
    if (!doc) {
        platform::RaiseError(platform::vbErrObjectNotSet,
                             "The documentation builder gave no document");
    }
    return doc;
}

platform::XmlNode DocumentVariables(platform::XmlDocument& doc) {
    return doc.SelectSingleNode("FDT/DocumentVariables");
}

// The page of a ProgID as a source of parameter controls; nullptr when there is no page or it
// offers none.
std::shared_ptr<IPrivatePrint> PrintablePage(const std::string& progId) {
    if (progId.empty() || !Pages()) return nullptr;
    // The cast pointer shares ownership of the new page, so the page lives as long as the caller
    // holds the result.
    return std::dynamic_pointer_cast<IPrivatePrint>(Pages()(progId));
}

// Appends one variable per documented parameter of the page: a parameter control whose tag
// names a valid data element. A tag without element is left out silently; errors of the
// element's own writing reach the caller.
void AppendPageParameters(framework::DTMContext& context, platform::XmlNode variables,
                          IPrivatePrint& page) {
    platform::Collection<platform::ObjectPtr> controls = page.IPrivatePrint_GetParameters("");
    for (const platform::ObjectPtr& object : controls) {
        const auto control = std::dynamic_pointer_cast<framework::ctlParameter>(object);
        if (!control) continue;
        framework::DataElementPtr found;
        try {
            // Without a parameter container found stays null, and the control is left out below
            // like one with an unknown tag.
            if (context.Parameters()) found = context.Parameters()->Find(control->ParameterTag());
        } catch (const std::exception&) {
            continue;  // a failed look-up leaves the parameter out
        }
        const auto element = std::dynamic_pointer_cast<datamodel::clsDataElement>(found);
        if (!element || !element->Validity() || !variables) continue;
        // The variable is in the document before its value is written. An error in the writing
        // therefore leaves an incomplete entry, which the callers get rid of by building the whole
        // document again.
        platform::XmlNode variable = XMLHelpers::appendElement(variables, "DocumentVariable");
        XMLHelpers::setAttribute(variable, "fdt:name", element->IPrivateDataElement_Name());
        element->IPrivateDataElement_WriteToDocVariable(variable, context);
    }
}

void ResetTempSortOrder(framework::DTMContext& context) {
    if (!context.Parameters()) return;
    for (const framework::DataElementPtr& e : context.Parameters()->Snapshot()) {
        if (auto element = std::dynamic_pointer_cast<datamodel::clsDataElement>(e)) {
            element->TempSortOrder = 0;
        }
    }
}

}  // namespace

void SetPageFactory(PageFactory factory) {
    Pages() = factory ? std::move(factory) : PageFactory(RegistryPage);
}

int32_t DocumentationScope(const framework::FunctionCall& FuncCall) {
    const platform::Variant& applicationId = FuncCall.ApplicationId();
    // VB counts Empty as numeric and converts it to 0, so without the first test a call that has
    // no application id would get &H10000 instead of its function's own scope.
    if (!applicationId.IsEmpty() && platform::IsNumeric(applicationId)) {
        int32_t n = -1;
        try {
            n = platform::CLng(applicationId);
        } catch (const platform::VbError&) {
            return 0;  // beyond a Long: no application of ours
        }
        // Id 0 gives &H10000, id 3 gives &H80000 and id 11 gives &H8000000; 12 or -1 gives 0. The
        // limits also keep the shift within a Long.
        return n >= 0 && n <= 11 ? 0x10000 << n : 0;
    }
    int32_t scope = 0;
    FunctionApplicationFlag(scope, FuncCall.FunctionId());
    return scope;
}

void BuildDtmDocument(framework::DTMContext& DTMContext,
                      std::shared_ptr<platform::XmlDocument>& Doc, int32_t Scope,
                      const framework::DtmDocBuilder& Builder) {
    auto tree = platform::XmlDocument::Create();
    // Leaves before Doc is touched; GetDocumentation recognises this case by its document still
    // being null.
    if (!tree->Load(platform::ComponentPath("\\XMLData\\NavTree.xml"))) return;
    try {
        // The visibility must be applied before the nodes are collected, because the loop below
        // walks the collected list and does not look at visibility again.
        ApplyTreeVisibilityHook(DTMContext, *tree);
        // The nodes the tree shows, by the tree's own rule.
        const std::vector<platform::XmlNode> nodes = ShownTreeNodes(*tree);
        Doc = BuilderDocument(DTMContext, Builder, Scope);
        for (const platform::XmlNode& node : nodes) {
            const std::string caption = DTMContext.Dictionary()->TranslateText(
                DTMContext, node.GetAttribute("caption").value_or(""), "DTMFunctions", "label");
            platform::XmlNode variables = DocumentVariables(*Doc);
            // A document without a DocumentVariables element gets no headings, and
            // AppendPageParameters then adds nothing either.
            if (variables) {
                XMLHelpers::setAttribute(XMLHelpers::appendElement(variables, "DocumentVariable"),
                                         "fdt:name", platform::UCase(caption));
                XMLHelpers::setAttribute(XMLHelpers::appendElement(variables, "DocumentVariable"),
                                         "fdt:name", kRule);
            }
            const std::string progId = node.GetAttribute("ctl").value_or("");
            // The heading and its rule are already written at this point, so such a node keeps
            // them and only its parameters are left out.
            if (progId.find("no_contents") != std::string::npos) continue;
            if (const auto page = PrintablePage(progId)) {
                AppendPageParameters(DTMContext, variables, *page);
            }
        }
    } catch (const std::exception& error) {
        WriteTrace("-BuildDtmDocument", ErrorReport(error), &DTMContext);
        // Doc may already hold headings and parameters of some nodes. Building it again drops them
        // all; an error in this second build reaches the caller.
        Doc = BuilderDocument(DTMContext, Builder, Scope);
    }
}

void WriteDocumentVariables(framework::DTMContext& DTMContext,
                            std::shared_ptr<platform::XmlDocument>& Doc, int32_t Scope,
                            const framework::DtmDocBuilder& Builder, int32_t FunctionId) {
    try {
        // The page variables are added to the fixed page scope. The caller's Scope is used only in
        // the fallback below.
        Doc = BuilderDocument(DTMContext, Builder, kPageScope);
        platform::XmlNode variables = DocumentVariables(*Doc);
        if (variables) XMLHelpers::appendElement(variables, "DocumentVariable");
        if (const auto page = PrintablePage(FunctionProgId(FunctionId))) {
            AppendPageParameters(DTMContext, variables, *page);
        }
    } catch (const std::exception& error) {
        WriteTrace("-WriteDocumentVariables", ErrorReport(error), &DTMContext);
        Doc = BuilderDocument(DTMContext, Builder, Scope);
    }
}

std::string GetDocumentation(framework::DTMContext& DTMContext, framework::FunctionCall& FuncCall) {
    const int32_t scope = DocumentationScope(FuncCall);
    const int32_t functionId = FuncCall.FunctionId();
    framework::DtmDocBuilder builder;
    std::shared_ptr<platform::XmlDocument> doc;
    std::string result;
    try {
        switch (functionId) {
            case 10:
            case 501:  // print all: the whole tree, as the navigation shows it
                BuildDtmDocument(DTMContext, doc, scope, builder);
                // Only a tree file that did not load leaves doc null here: any later failure
                // either yields the builder's plain document or raises an error.
                if (!doc) {
                    platform::RaiseError(platform::vbErrObjectNotSet,
                                         "The navigation tree file did not load");
                }
                result = doc->Xml();
                break;
            case 40:
            case 41:  // both document the live list of measured values
                WriteDocumentVariables(DTMContext, doc, scope, builder, 41);
                result = doc->Xml();
                break;
            case 60:
                WriteDocumentVariables(DTMContext, doc, scope, builder, 60);
                result = doc->Xml();
                break;
            default:
                // Every other function, 502 included, gets the builder's text directly, without
                // parsing it into a document first.
                result = builder.BuildXML(DTMContext, "DTMDoc", scope, "");
                break;
        }
    } catch (...) {
        // The navigation container numbered the printed elements for this request only.
        if (functionId == 502) ResetTempSortOrder(DTMContext);
        throw;
    }
    if (functionId == 502) ResetTempSortOrder(DTMContext);
    return result;
}

}  // namespace dtm
