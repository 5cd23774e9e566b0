#pragma once
// The data set as an FDT parameter document (IDtmParameter Get/SetParameters).
//
//   <FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
//     <fdt:DtmDeviceType manufacturerId="106" deviceTypeId="65">      (when the context has one)
//       <fdt:VersionInformation name="..." vendor="..."/>
//     </fdt:DtmDeviceType>
//     <DtmDevice fdt:tag="...">                                       (the value of "~/Tag")
//       <ExportedVariables>
//         <fdt:DtmVariables name="Parameters" descriptor="">
//           <fdt:DtmVariable name="p14004_32_hart_tag/p14004_32_hart_tag" .../>
//         </fdt:DtmVariables>
//       </ExportedVariables>
//     </DtmDevice>
//   </FDT>
// Each variable is created with its name (the element's name) and filled by the element
// (IPrivateDataElement_WriteToDtmVariable). On import every fdt:DtmVariable (any prefix,
// anywhere in the document) is offered to the selected elements whose name ends in "/" and the
// variable's name, or equals it; the element decides (IPrivateDataElement_ImportDtmVariable).
// A variable whose display text is the one its element showed before the import began is
// offered without it at first: it changes nothing, so what the import did to the element by
// then (a twin's copy, a unit conversion) stands. When a rule changed such an element during
// the import (a type resetting its size), its value is offered again, unless taking it alters
// a value the document changed (a twin of it); a changed value that a later one's rules
// altered is offered again too, and so is a refused one, judged under the document's later
// values. The document's values win whatever their order.
// Callers wrap the import in Parameters::BeginUpdate / EndUpdate, so the pages hear of it once.
//
// parameterPath is the FDT path of the whole document: "FDT" (also "/FDT" or "", any case);
// any other path is refused. flags selects the elements: without kValuesOnly every element of
// the container in container order; with it (the DTM passes 64) the records (names ending in
// "/"), their "header" members and the device commands (element mode &H4) are left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/i_private_data_element.h"

namespace framework {

class DTMContext;
class Parameters;

class ParameterXml {
  public:
    static constexpr int32_t kValuesOnly = 64;

    // "" when the path is refused or the context has no parameter container.
    std::string GetParameters(DTMContext& context, const std::string& parameterPath,
                              int32_t flags) const;
    // False when the path is refused, the text does not parse or its root is not FDT, no
    // variable names a selected element, or an element refused the value a variable offered it
    // or does not hold it at the end (the others are still taken; refused receives the paths of
    // those elements in document order). True otherwise. Every element that takes a value over
    // is announced with Parameters.DataChanged. Errors raised by the elements reach the caller.
    bool SetParameters(const std::string& FdtXmlDocument, DTMContext& context,
                       const std::string& parameterPath, int32_t flags,
                       std::vector<std::string>* refused = nullptr) const;

    static bool IsPathAccepted(const std::string& parameterPath);
    static bool IsSelected(const IPrivateDataElement& element, int32_t flags);
};

// While SetParameters takes a document over on this thread: whether the document gives the
// element named `name` of `parameters` a value of its own (another than it showed before the
// import), which no copy from a twin replaces. False outside an import.
bool DocumentGivesItsOwnValue(const Parameters& parameters, std::string_view name);

}  // namespace framework
