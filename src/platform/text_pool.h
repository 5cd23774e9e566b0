#pragma once
// A process-wide pool of constant texts: element paths and dictionary texts that every DTM
// instance of the process holds alike are kept once. The pool only grows (no text is ever
// removed, so a returned reference stays valid for the life of the process); put into it
// only texts from a bounded source (the catalogue, the dictionary), never user input.

#include <string>
#include <string_view>

namespace platform {

// The pooled copy of text; the same reference for equal texts.
const std::string& PooledText(std::string_view text);

}  // namespace platform
