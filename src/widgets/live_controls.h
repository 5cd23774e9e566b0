#pragma once
// The number of controls that exist now in the process (every widgets::Control, counted by its
// constructor and destructor; single-threaded as every control is). Tests see with it that a
// released user interface leaves no control behind.

#include <cstddef>

namespace widgets {

size_t LiveControlCount();

}  // namespace widgets
