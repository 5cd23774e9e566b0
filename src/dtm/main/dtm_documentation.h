#pragma once
// The documentation document of a DTM function (IDtmDocumentation).
//
// The framework's documentation builder documents the data elements of a scope. On top of
// that, function 10 (navigation container) and 501 (print all) get, for every node of the
// navigation tree file "XMLData\NavTree.xml" that the tree shows (dtm::ShownTreeNodes), in
// tree order, a heading variable (the translated caption in upper case), a rule variable (23
// hyphens) and one variable per valid parameter shown by the node's page (nested pages'
// parameters first, as IPrivatePrint lists them); functions 40, 41 (both the live list of measured
// values) and 60 get one empty variable and the parameters of their page. A page is asked for its
// parameter controls through IPrivatePrint; pages come from the page factory below. The value of a
// secret element (dtm::IsSecretElement: the passwords) is written masked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dtm/tree_visibility_hook.h"
#include "platform/variant.h"
#include "platform/xml.h"

namespace framework {
class DTMContext;
class DtmDocBuilder;
class FunctionCall;
}  // namespace framework

namespace dtm {

// The walk applies the device-tree visibility (SetTreeVisibilityHook) to its fresh copy of the
// tree file.

// Creates the page control of a ProgID only to list its parameter controls (not initialised
// as a user interface); nullptr when the component has no such page. An error it raises ends
// the walk like any other failure.
using PageFactory = std::function<platform::ObjectPtr(const std::string& ProgId)>;
// Installs the factory for the whole process; an empty one restores the default: the
// controls of the control registry (ui/frame/control_registry.h).
void SetPageFactory(PageFactory factory);

// The documentation scope of a function call: &H10000 shifted left by a numeric application
// id 0 to 11, 0 for any other number; without a numeric application id the function's own
// scope (FunctionApplicationFlag, 0 when it has none).
int32_t DocumentationScope(const framework::FunctionCall& FuncCall);

// The documentation XML of the function call. For function 502 every data element's
// TempSortOrder is 0 afterwards. Raises 91 for functions 10 and 501 when the navigation tree
// file does not load; other errors of the framework also reach the caller.
std::string GetDocumentation(framework::DTMContext& DTMContext, framework::FunctionCall& FuncCall);

// Doc := the builder's document of Scope with the navigation tree's variables added. Doc is
// left as it was when the tree file does not load. Any failure during the walk (apart from
// a parameter tag that names no element) gives the builder's document without additions.
void BuildDtmDocument(framework::DTMContext& DTMContext,
                      std::shared_ptr<platform::XmlDocument>& Doc, int32_t Scope,
                      const framework::DtmDocBuilder& Builder);

// Doc := the builder's document of the scope &H2000000 with an empty variable and the
// variables of the page that shows FunctionId. A failure gives the builder's document of Scope
// without additions.
void WriteDocumentVariables(framework::DTMContext& DTMContext,
                            std::shared_ptr<platform::XmlDocument>& Doc, int32_t Scope,
                            const framework::DtmDocBuilder& Builder, int32_t FunctionId);

}  // namespace dtm
