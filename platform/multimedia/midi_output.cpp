// MIDI output over a virtual device: device 0 exists unless a test removes it, opens once at a
// time, and records every short message sent to it for the test interface.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

std::mutex midiLock;
bool devicePresent = true;
bool deviceOpen = false;
std::vector<uint32_t> messagesSent;

// The one handle the device hands out; any other value is not a MIDI handle.
HMIDIOUT DeviceHandle() {
  static int device;
  return reinterpret_cast<HMIDIOUT>(&device);
}

}  // namespace

namespace kwtesting {

std::vector<uint32_t> MidiMessagesSent() {
  std::lock_guard<std::mutex> guard(midiLock);
  return messagesSent;
}

void ClearMidiMessages() {
  std::lock_guard<std::mutex> guard(midiLock);
  messagesSent.clear();
}

void SetMidiDevicePresent(bool present) {
  std::lock_guard<std::mutex> guard(midiLock);
  devicePresent = present;
}

bool MidiDeviceOpen() {
  std::lock_guard<std::mutex> guard(midiLock);
  return deviceOpen;
}

}  // namespace kwtesting

// Only device 0 without a callback is offered; a device that is already open is reported
// allocated (MMSYSERR_ALLOCATED, 4), as a single-client port does.
extern "C" MMRESULT WINAPI midiOutOpen(LPHMIDIOUT handle, UINT device, DWORD_PTR, DWORD_PTR, DWORD flags) {
  constexpr MMRESULT kAllocated = 4, kInvalidFlag = 10, kInvalidParameter = 11;
  if (handle == nullptr) return kInvalidParameter;
  *handle = nullptr;
  std::lock_guard<std::mutex> guard(midiLock);
  if (!devicePresent || device != 0) return MMSYSERR_BADDEVICEID;
  if (flags != CALLBACK_NULL) return kInvalidFlag;
  if (deviceOpen) return kAllocated;
  deviceOpen = true;
  *handle = DeviceHandle();
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT WINAPI midiOutShortMsg(HMIDIOUT handle, DWORD message) {
  std::lock_guard<std::mutex> guard(midiLock);
  if (handle != DeviceHandle() || !deviceOpen) return MMSYSERR_INVALHANDLE;
  messagesSent.push_back(message);
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT WINAPI midiOutClose(HMIDIOUT handle) {
  std::lock_guard<std::mutex> guard(midiLock);
  if (handle != DeviceHandle() || !deviceOpen) return MMSYSERR_INVALHANDLE;
  deviceOpen = false;
  return MMSYSERR_NOERROR;
}
