// The mouse cursor: its screen position, held by the layer, and the shapes of cursors.
#pragma once

#include <vector>

#include "platform/win32.h"

namespace kwplatform {

// The position of the cursor; safe from any thread.
POINT CursorPosition();

// What a cursor looks like: a standard cursor by its IDC_ number, else two monochrome planes
// whose rows are padded to 16 bits (the AND plane keeps the screen, the XOR plane inverts it).
struct CursorLook {
  int hotSpotX = 0;
  int hotSpotY = 0;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> andPlane;
  std::vector<unsigned char> xorPlane;
  int standardId = 0;
};
bool LookUpCursorLook(HCURSOR cursor, CursorLook* shape);

}  // namespace kwplatform
