#pragma once
// Run-time errors of the original language run time: one exception type that carries
// the error number and text. Raised inside a layer, caught at the boundaries (FDT calls,
// control events, framework callbacks) and never thrown across them.

#include <stdexcept>
#include <string>

namespace platform {

// Error numbers the system raises or tests for.
enum VbErrorNumber : int {
    vbErrInvalidCall = 5,        // Invalid procedure call or argument
    vbErrOverflow = 6,           // Overflow
    vbErrOutOfMemory = 7,        // Out of memory
    vbErrSubscript = 9,          // Subscript out of range
    vbErrDivisionByZero = 11,    // Division by zero
    vbErrTypeMismatch = 13,      // Type mismatch
    vbErrFileNotFound = 53,      // File not found
    vbErrObjectNotSet = 91,      // Object variable or With block variable not set
    vbErrInvalidUseOfNull = 94,  // Invalid use of Null
    vbErrKeyExists = 457,  // This key is already associated with an element of this collection
};

// The standard text of a run-time error number ("Application-defined or object-defined
// error" for numbers without a text of their own).
std::string VbErrorText(int number);

class VbError : public std::runtime_error {
  public:
    VbError(int number, std::string description, std::string source = {});

    int Number() const { return number_; }
    const std::string& Description() const { return description_; }
    const std::string& Source() const { return source_; }

  private:
    int number_;
    std::string description_;
    std::string source_;
};

// Err.Raise: an empty description takes the standard text of the number.
[[noreturn]] void RaiseError(int number, std::string description = {}, std::string source = {});

}  // namespace platform
