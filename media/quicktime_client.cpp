#include "media/quicktime_client.h"

#include <mutex>

#include "platform/win32.h"

namespace {

// The library's entry points use the C calling convention; OSErr is a 16-bit result.
using OSErr = int16_t;
using InitializeQTMLEntry = OSErr (*)(long flags);
using EnterMoviesEntry = OSErr (*)();
using GestaltEntry = OSErr (*)(uint32_t selector, long* response);

constexpr uint32_t QuickTimeSelector = 0x7174696D;  // 'qtim'

std::once_flag loadOnce;
uint32_t loadedVersion;  // 0 until loaded, and for ever after a failed load

template <typename Entry>
Entry Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Loads and starts the library. Any missing entry point or failing start counts as a failed
// load, and the module is then let go: nothing can be done with half a library.
uint32_t LoadClient() {
  HMODULE module = LoadLibraryA("qtmlClient.dll");
  if (module == nullptr) return 0;
  auto initialize = Lookup<InitializeQTMLEntry>(module, "InitializeQTML");
  auto enterMovies = Lookup<EnterMoviesEntry>(module, "EnterMovies");
  auto gestalt = Lookup<GestaltEntry>(module, "Gestalt");
  long response = 0;
  if (initialize == nullptr || enterMovies == nullptr || gestalt == nullptr || initialize(0) != 0 ||
      enterMovies() != 0 || gestalt(QuickTimeSelector, &response) != 0) {
    FreeLibrary(module);
    return 0;
  }
  return static_cast<uint32_t>(response) >> 16;
}

}  // namespace

uint32_t QuickTimeVersion() {
  std::call_once(loadOnce, [] { loadedVersion = LoadClient(); });
  return loadedVersion;
}

bool QuickTimeAvailable(uint32_t minimumVersion) {
  uint32_t version = QuickTimeVersion();
  return version != 0 && version >= minimumVersion;
}
