/*
 * Keeps, in process-wide atomics, which of the three physical buttons are down and whether left
 * and right are swapped; SwapMouseButton sets that flag and LogicalButton reads it.
 */
#include "platform/user/mouse_buttons.h"

#include <atomic>

#include "platform/win32.h"

namespace {

std::atomic<bool> physicalDown[3];
std::atomic<bool> swapped;

}  // namespace

namespace kwplatform {

bool PhysicalButtonDown(int button) { return button >= 0 && button < 3 && physicalDown[button].load(); }

void SetPhysicalButtonDown(int button, bool down) {
  if (button >= 0 && button < 3) physicalDown[button].store(down);
}

bool MouseButtonsSwapped() { return swapped.load(); }

int LogicalButton(int physicalButton) {
  // With the swap on, 0 maps to 1 and 1 to 0; the middle button passes through.
  if (swapped.load() && physicalButton < 2) return 1 - physicalButton;
  return physicalButton;
}

}  // namespace kwplatform

extern "C" BOOL WINAPI SwapMouseButton(BOOL swap) {
  // The answer is whether the buttons were swapped before.
  return swapped.exchange(swap != FALSE) ? TRUE : FALSE;
}
