// The mouse buttons: the physical state of each (what GetAsyncKeyState reports) and whether the
// system swaps the left and right buttons (SwapMouseButton), which makes the physical right
// button the primary one: its presses become the left button's messages and logical state.
#pragma once

namespace kwplatform {

// Buttons by their physical position: 0 left, 1 right, 2 middle.
bool PhysicalButtonDown(int button);
void SetPhysicalButtonDown(int button, bool down);

bool MouseButtonsSwapped();
// The logical button a physical one stands for.
int LogicalButton(int physicalButton);

}  // namespace kwplatform
