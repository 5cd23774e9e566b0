#pragma once
// What the reference frame shows of a device parameter: one row of the parameter list, and the
// detail of one parameter. Both are read from the data element; nothing here changes it.
//
// Display rules the frame keeps for every value it prints:
// - a text from the device is shown without its padding (trailing blanks and NUL bytes), and a
//   control character never reaches the terminal (shown as \xNN); the element keeps its value;
// - the value of a password element is never shown (a fixed mask instead).
//
// The state column, errors first: "comm error", "device error", "input error"; then "needed" (a
// value must still be given: the data set is not valid until it is; or the element holds its
// initial value in place of a stored value the load refused, which no download or page write
// sends until a value is given or uploaded), "not used" (the element
// is not used in this configuration), "changed" (changed since the last upload or
// download: the value differs from what was last read from or written to the device; before
// any transfer, and for a DTM setting that no transfer reads or writes, changed since the data
// set was last saved, loaded or created), else "ok". An IO-HART view element, which mirrors a
// terminal's measured-value selector and is never transferred, shows the selector's state.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/variant.h"

namespace framework {
class DTMContext;
}
namespace datamodel {
class clsDataElement;
}

namespace frame {

// One device parameter as the frame lists it.
struct ParameterRow {
    std::string Path;
    std::string Label;
    std::string Value;  // the display text (masked for a password)
    std::string Unit;
    std::string State;         // see above
    std::string CommandError;  // in "device error": the device's text for it ("" when none)
    int32_t StatusFlags = 0;   // the element's visible status flags
    bool Valid = false;        // the element's validity (the variant in use, for instance)
    bool InUse = false;        // an optional parameter is in use
    bool ReadOnly = false;     // read-only, or read from the device and never written to it
    bool Secret = false;       // a password: its value is never shown
    bool Changed = false;      // changed since the last upload or download (see above)
    bool NeverSent = false;    // a DTM setting: no transfer reads or writes it
    // A value a download sends whose device value is not known: whether the converter holds
    // it is not known (a change of the user does not outlast a save and load).
    bool DeviceUnknown = false;
};

// One parameter in detail (show PATH).
struct ParameterDetail {
    ParameterRow Row;
    std::string Type;                 // "Float", "UInt8", "String", ...
    int32_t MaxLength = 0;            // characters of a text, 0 for other types
    std::vector<std::string> Ranges;  // "0 .. 9999", in the shown unit
    std::vector<std::pair<int32_t, std::string>> Choices;  // key and text of a list
    std::string Default;                                   // display text of the initial value
    // Display text; nullopt: unknown (not read or written yet, or the converter changed it since).
    std::optional<std::string> DeviceValue;
    bool DiffersFromDevice = false;
    int32_t RequiredUserLevel = 0;
};

// Whether the row's value still waits for a download: "yes, changed", "no", for a value whose
// device value is not known "unknown: not known whether the converter holds it", or for a DTM
// setting "no: a DTM setting, never sent".
std::string DownloadStateText(const ParameterRow& row);
// The state column with the device's text of a device error ("device error: Access restricted").
std::string StateText(const ParameterRow& row);
// Whether the state tells of an error (communication, device or input error).
bool IsErrorState(const ParameterRow& row);
// A text as the terminal may show it: padding stripped, control characters as \xNN.
std::string CleanDisplayText(const std::string& text);
// The name of a value type ("Float", "UInt8", ...).
std::string ValueTypeName(int32_t valueType);
// The entries of a value list "key:text|key:text" in list order (entries without a key left out).
std::vector<std::pair<int32_t, std::string>> ListChoices(const std::string& valueList);
// Does the frame list the element (no record, header or device command, a value type)?
bool IsListedParameter(const datamodel::clsDataElement& element);

ParameterRow ParameterRowOf(const datamodel::clsDataElement& element,
                            const framework::DTMContext& context);
ParameterDetail ParameterDetailOf(const datamodel::clsDataElement& element,
                                  const framework::DTMContext& context);

}  // namespace frame
