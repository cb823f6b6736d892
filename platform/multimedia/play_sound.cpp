// PlaySoundA: headless, a request is recorded for the test interface and the call returns at
// once, whatever its flags, since nothing is played.
#include <mutex>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {
std::mutex soundLock;
std::vector<kwtesting::SoundRequest> requests;
}  // namespace

namespace kwtesting {

std::vector<SoundRequest> SoundsPlayed() {
  std::lock_guard<std::mutex> guard(soundLock);
  return requests;
}

void ClearSounds() {
  std::lock_guard<std::mutex> guard(soundLock);
  requests.clear();
}

}  // namespace kwtesting

// A null name stops the current sound: recorded too, with an empty name.
extern "C" BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
  std::lock_guard<std::mutex> guard(soundLock);
  requests.push_back({sound ? sound : "", sound == nullptr, module, flags});
  return TRUE;
}
