/*
 * Turns an error number into a thrown VbError: RaiseError passes its arguments on, and the
 * constructor asks VbErrorText for a text when the description is empty.
 */
#include "platform/vb_error.h"

namespace platform {

std::string VbErrorText(int number) {
    switch (number) {
        case vbErrInvalidCall:
            return "Invalid procedure call or argument";
        case vbErrOverflow:
            return "Overflow";
        case vbErrOutOfMemory:
            return "Out of memory";
        case vbErrSubscript:
            return "Subscript out of range";
        case vbErrDivisionByZero:
            return "Division by zero";
        case vbErrTypeMismatch:
            return "Type mismatch";
        case vbErrFileNotFound:
            return "File not found";
        case vbErrObjectNotSet:
            return "Object variable or With block variable not set";
        case vbErrInvalidUseOfNull:
            return "Invalid use of Null";
        case vbErrKeyExists:
            return "This key is already associated with an element of this collection";
        default:
            return "Application-defined or object-defined error";
    }
}

// The base class is initialised first and copies the description, so what() and Description()
// carry the same text. The move into description_ has to stay after that copy, because a
// moved-from string could no longer be tested or copied reliably.
VbError::VbError(int number, std::string description, std::string source)
    : std::runtime_error(description.empty() ? VbErrorText(number) : description),
      number_(number),
      description_(description.empty() ? VbErrorText(number) : std::move(description)),
      source_(std::move(source)) {}

void RaiseError(int number, std::string description, std::string source) {
    throw VbError(number, std::move(description), std::move(source));
}

}  // namespace platform
