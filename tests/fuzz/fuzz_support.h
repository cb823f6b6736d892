// Small helpers the fuzzers share.
#pragma once

#include <string>

#include "core/runtime_string.h"

namespace fuzzsupport {

// The bytes of a string the engine returned (one reference, released here).
inline std::string Take(RuntimeString* text) {
  std::string bytes(StringCText(text), static_cast<size_t>(StringLength(text)));
  StringRelease(text);
  return bytes;
}

}  // namespace fuzzsupport
