#pragma once
// Builds the FDT documentation document of a documentation scope: one "DocumentVariable" per
// data element whose element-mode word carries the scope bit, in container order, each filled
// by the element itself (IPrivateDataElement_WriteToDocVariable, which may move it to its
// sorted place).
//
//   <FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
//     <DocumentVariables>
//       <DocumentVariable fdt:name="Damping" fdt:descriptor="..." fdt:display="12.5 [s]"
//                         fdt:statusFlag="ok"/>
//     </DocumentVariables>
//   </FDT>
// Before the element fills it, a variable carries fdt:name = the element's name. An element
// that fails to fill its variable (raises an error) is left out. Scope 0 documents nothing.

#include <cstdint>
#include <string>

namespace framework {

class DTMContext;

class DtmDocBuilder {
  public:
    // sectionName names the documentation ("DTMDoc"); the document has no place for it.
    // A title that is not empty heads the document as a first variable without content
    // (fdt:name = title).
    std::string BuildXML(DTMContext& context, const std::string& sectionName, int32_t scope,
                         const std::string& title) const;
};

}  // namespace framework
