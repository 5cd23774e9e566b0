#pragma once
// Clean-up steps of the device methods (removing temporary elements, releasing records) run
// each on their own: an error of one step is ignored so that the others still run.

#include <exception>
#include <utility>

namespace ui::methods {

template <class F>
void IgnoringErrors(F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception&) {
    }
}

}  // namespace ui::methods
