#include "plugins/plugin_memory.h"

#include <cstring>

#include "platform/win32.h"

namespace {

constexpr uintptr_t PageSize = 4096;

}  // namespace

bool PluginMemoryReadable(const void* address, size_t size) {
  return address != nullptr && !IsBadReadPtr(address, size);
}

const char* PluginText(const char* text, size_t limit) {
  if (text == nullptr) return nullptr;
  // Page by page: each page is checked before the terminator is looked for in it.
  size_t scanned = 0;
  while (scanned <= limit) {
    uintptr_t at = reinterpret_cast<uintptr_t>(text) + scanned;
    size_t inPage = PageSize - at % PageSize;
    if (inPage > limit + 1 - scanned) inPage = limit + 1 - scanned;
    if (!PluginMemoryReadable(text + scanned, inPage)) return nullptr;
    if (memchr(text + scanned, 0, inPage) != nullptr) return text;
    scanned += inPage;
  }
  return nullptr;
}
