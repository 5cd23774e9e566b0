#pragma once
// The bodies of the DTM object's document members: DTM information, the parameter document
// read and written, the documentation of a function and the control that serves a function.
// DTMMain forwards its FDT members here. Each body writes its interface line ("<member>()",
// interface colour) to the monitor, when one is given (nullptr: none), and its trace line
// under "DTMMain-<member>". Nothing is thrown out of them: an error is traced and gives the
// empty text or False.

#include <string>

#include "dtm/main/monitor_sink.h"

namespace framework {
class DTMContext;
class IPrivateFunctions;
}  // namespace framework

namespace dtm {

// IDtmInformation_GetInformation: selects a dictionary language first when none is selected
// (the dictionary "DTMDictionary" is loaded, then the GUI manager's language or its primary
// language is selected); then the framework's DTM information document.
std::string GetDtmInformation(framework::DTMContext& DTMContext, IMonitorSink* monitor = nullptr);

// IDtmParameter_GetParameters: open pages commit pending edits first; then the parameter
// document of the path (values only).
std::string GetDtmParameters(framework::DTMContext& DTMContext, const std::string& parameterPath,
                             IMonitorSink* monitor = nullptr);

// IDtmParameter_SetParameters: only at a user level above 0 and under the data-set lock (asked
// only then). The import runs as one bulk change; afterwards the frame is asked to store the
// data set and the lock is given up, also when the import failed. True when the document
// was taken over; False also when an element refused an offered value (the rest is taken and
// the refusing elements are traced by path), and before any data set exists (nothing taken).
bool SetDtmParameters(framework::DTMContext& DTMContext, const std::string& parameterPath,
                      const std::string& FdtXmlDocument, IMonitorSink* monitor = nullptr);

// IDtmDocumentation_GetDocumentation: open pages commit pending edits first; "" at user level
// 0 or when the function call does not parse; else FunctionMan's documentation.
std::string GetDtmDocumentation(framework::DTMContext& DTMContext,
                                framework::IPrivateFunctions& FunctionMan,
                                const std::string& functionCall, IMonitorSink* monitor = nullptr);

// IDtmActiveXInformation_GetActiveXProgId: the ProgID of the control serving the function;
// "" when the call does not parse or no control serves it.
std::string GetActiveXProgId(framework::DTMContext& DTMContext,
                             framework::IPrivateFunctions& FunctionMan,
                             const std::string& functionCall, IMonitorSink* monitor = nullptr);

// IDtmActiveXInformation_GetActiveXGuid: the class id of that ProgID (36 characters, without
// braces); "" when there is no ProgID or it is not registered. Writes its own interface line
// and that of the ProgID query.
std::string GetActiveXGuid(framework::DTMContext& DTMContext,
                           framework::IPrivateFunctions& FunctionMan,
                           const std::string& functionCall, IMonitorSink* monitor = nullptr);

}  // namespace dtm
