// The mouse services: where the cursor is on the screen and whether the primary button is down.
#pragma once

#include <cstdint>

extern "C" {
int32_t getMouseX();
int32_t getMouseY();
bool getMouseDown();
}
