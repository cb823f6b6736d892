// The script reader over any bytes: it must answer with steps or a line and a message, within
// its bounds, and never read outside what it was given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kwscript::Script script = kwscript::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (script.Failed() && (script.errorLine < 1 || script.error.empty())) __builtin_trap();
  for (const kwscript::Step& step : script.steps)
    if (step.line < 1 || step.source.size() > kwscript::MaximumLineBytes) __builtin_trap();
  return 0;
}
