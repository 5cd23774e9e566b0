#pragma once
// The diagnostic trace shared by every DTM instance of the process. When [TimeCritical]
// "Trace" of Resources\DTM.ini is "ExternalFile", each report becomes one line of
// TraceInfoFile.txt in the component folder:
//   <date and time> <DTM name>: <tag part><system-tag part><source>: <message>
// Any other non-empty switch value turns tracing off until the process ends; while the key
// is missing or empty, every report reads the INI file again.
//
// A trace line must never carry a secret: code that traces the value of a data element
// checks IsSecretElement(path) first and leaves the value out for such elements; the HART
// transactions of such elements are traced with their data masked.

#include <string>
#include <string_view>

namespace framework {
class DTMContext;
}

namespace dtm {

// Appends one report. Text names the source ("DTMMain-IDtm_Config"), Message the report
// ("Begin", "End", "RetValue = FALSE", ...). DTMContext is the calling instance's context or
// nullptr (Nothing), e.g. while the DTM object is still being constructed. Never throws.
void WriteTrace(const std::string& Text, const std::string& Message,
                framework::DTMContext* DTMContext);

// Appends Line and CR LF to the trace file (opened, written and closed for this line);
// false on any failure.
bool AppendTraceFile(const std::string& Line);

// The DTM name every trace line carries; empty until ReadDTMInformation has read it.
const std::string& DTMName();
void SetDTMName(std::string name);

// True for the data elements whose values must never appear in a trace line or any other
// diagnostic output (passwords).
bool IsSecretElement(std::string_view path);

// Forgets the trace switch, so that the next report reads the INI file again.
void ResetTraceSwitchForTests();

}  // namespace dtm
