#pragma once
// Whether an exchange delivered a record: the engine leaves the communication-error field and
// the command-error class of the answer on the record. A warning (class 7) delivers it.

#include "datamodel/data_element.h"
#include "datamodel/hart_response.h"

namespace ui::methods {

inline bool RecordFailed(const datamodel::clsDataElement& record) {
    const int32_t flags = record.StatusFlags();
    const int32_t errorClass = flags & datamodel::sfCmdErrorMask;
    return (flags & datamodel::sfCommErrorMask) != 0 ||
           (errorClass != 0 && errorClass != datamodel::kCmdClassWarning);
}

}  // namespace ui::methods
