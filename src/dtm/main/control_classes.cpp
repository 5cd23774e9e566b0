/*
 * Copies the rows of the control registry into the process-wide ProgID registry, once however
 * often it is called. A row whose class id does not parse is left out.
 */
#include "dtm/main/control_classes.h"

#include <mutex>

#include "dtm/common_services.h"
#include "platform/guid.h"
#include "ui/frame/control_registry.h"

namespace dtm {

void RegisterControlClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const ui::ControlClass& row : ui::ControlClasses()) {
            platform::Guid clsid;
            if (platform::GuidFromString(std::string("{") + row.ClassId + "}", clsid)) {
                RegisterClass(ui::ProgIdOf(row), clsid);
            }
        }
    });
}

}  // namespace dtm
