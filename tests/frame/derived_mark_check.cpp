// Every frame a test makes is checked as it ends: each cached input-error mark of its open
// instances equals a fresh derivation (derived_mark_check.h). A stale one fails the test at
// work.
#include "derived_mark_check.h"

#include <gtest/gtest.h>

namespace {

const bool g_Installed = [] {
    frame::ReferenceFrame::OnEnd = [](frame::ReferenceFrame& frame) {
        for (const std::string& stale : demo::testing::StaleMarks(frame)) {
            ADD_FAILURE() << "as the frame ends, " << stale;
        }
    };
    return true;
}();

}  // namespace
