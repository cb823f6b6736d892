// Reading the records and texts a plug-in hands over. They lie in the plug-in's memory, which
// the engine cannot trust: every read is preceded by a check that the bytes can be read, texts
// must end within a limit, and arrays must have a count within reason.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t MaximumPluginTextLength = 8192;
constexpr uint32_t MaximumPluginRecordCount = 65536;

// True when size bytes at address can be read (null never can).
bool PluginMemoryReadable(const void* address, size_t size);

// A record of type T at address that can be read, or null.
template <typename T>
const T* PluginRecord(const void* address) {
  return PluginMemoryReadable(address, sizeof(T)) ? static_cast<const T*>(address) : nullptr;
}

// An array of count records of type T: readable and not longer than the limit. An empty array
// may have any address.
template <typename T>
bool PluginArrayReadable(const T* records, uint32_t count) {
  return count == 0 || (count <= MaximumPluginRecordCount && PluginMemoryReadable(records, sizeof(T) * count));
}

// A readable NUL-terminated text of at most limit bytes, or null.
const char* PluginText(const char* text, size_t limit = MaximumPluginTextLength);
