#pragma once
// Helpers shared by the widget tests.

#include <string>
#include <utility>

#include "platform/vb_error.h"

namespace widgets::testing {

// The number of the run-time error f raises, 0 when it raises none.
template <class F>
int ErrorNumber(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const platform::VbError& e) {
        return e.Number();
    }
    return 0;
}

// The description of the run-time error f raises, "" when it raises none.
template <class F>
std::string ErrorText(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const platform::VbError& e) {
        return e.Description();
    }
    return {};
}

}  // namespace widgets::testing
