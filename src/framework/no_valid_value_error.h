#pragma once
// The error a data model raises from BuildTransactionRequest for a write that would carry a
// value the project does not hold validly (refused at the load, marked with an input error, or
// copied from such a value). Its description names the record (or element outside records) and
// the values to set, each by its path and label: "RECORD: set PATH ("LABEL"), PATH ("LABEL")".
// The exchange engine builds every write request before the first goes out and sends nothing
// when one raises it (DataExchangeRequest).

#include <string>
#include <vector>

#include "platform/vb_error.h"

namespace framework {

class NoValidValueError : public platform::VbError {
  public:
    using platform::VbError::VbError;
    // A value it names is one the project only reads: a read of the converter's frees it.
    bool AdvisesRead = false;
};

// The report of an exchange that sent nothing for the lines of its refused write requests; it
// advises an upload only where a line names a read that frees a value.
std::string NoValidValuesMessage(const std::vector<std::string>& lines, bool advisesRead);

}  // namespace framework
