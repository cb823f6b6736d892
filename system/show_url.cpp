#include "system/show_url.h"

#include "core/runtime_string.h"
#include "platform/win32.h"

extern "C" {

void RuntimeShowURL(RuntimeObject*, RuntimeString* url) { GlobalShowURL(url); }

void GlobalShowURL(RuntimeString* url) {
  // The shell's answer is not reported: an address nothing can open is silently ignored.
  ShellExecuteA(nullptr, "open", StringCText(url), nullptr, nullptr, SW_SHOW);
}

}  // extern "C"
