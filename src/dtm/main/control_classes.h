// The component's control classes as the DTM object offers them: the rows of the control
// registry (ui/frame/control_registry.h) are registered by ProgID and class id, so that
// GetActiveXGuid finds every control the function list names.
#pragma once

namespace dtm {

// Registers every row once per process; later calls do nothing.
void RegisterControlClasses();

}  // namespace dtm
