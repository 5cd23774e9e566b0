#pragma once
// The error a data model raises from ReadTransactionResponse when it stored the answer but the
// change handling of what it stored failed (a device rule's error): the answer reached the
// model, so the exchange counts no communication or coding failure for it and reports the
// error on its own.

#include <string>

#include "platform/vb_error.h"

namespace framework {

class ChangeNoticeError : public platform::VbError {
  public:
    using platform::VbError::VbError;
};

}  // namespace framework
