/*
 * Builds the text reported for an exchange that sent nothing: a headline, then each given line
 * after a line break, so an empty list yields the headline alone.
 */
#include "framework/no_valid_value_error.h"

namespace framework {

std::string NoValidValuesMessage(const std::vector<std::string>& lines, bool advisesRead) {
    std::string message = std::string("Values the project holds no valid value for must be ") +
                          (advisesRead ? "set, or uploaded, first" : "set first") +
                          "; nothing was sent:";
    for (const std::string& line : lines) message += "\r\n" + line;
    return message;
}

}  // namespace framework
