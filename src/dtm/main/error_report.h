#pragma once
// The trace text of an error caught at a boundary: "Error <number>: <description>" for a
// run-time error, "Error: <what>" for any other exception.

#include <exception>
#include <string>

#include "platform/vb_error.h"

namespace dtm {

inline std::string ErrorReport(const std::exception& error) {
    if (const auto* vb = dynamic_cast<const platform::VbError*>(&error)) {
        return "Error " + std::to_string(vb->Number()) + ": " + vb->Description();
    }
    return std::string("Error: ") + error.what();
}

}  // namespace dtm
