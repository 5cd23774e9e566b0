#include "framework/no_valid_value_error.h"

namespace framework {

std::string NoValidValuesMessage(const std::vector<std::string>& lines) {
    std::string message =
        "Values the project holds no valid value for must be set, or uploaded, first; nothing "
        "was sent:";
    for (const std::string& line : lines) message += "\r\n" + line;
    return message;
}

}  // namespace framework
