// The X11 display: each top-level window of the layer as an X window (managed by the window
// manager, or override-redirect for owned popups), or the whole screen in one X window (desktop
// mode, KW_DESKTOP=WIDTHxHEIGHT); KW_SCALE=N shows each pixel as N × N X pixels.
#pragma once

#include <string>

#include "platform/display/display_driver.h"

namespace kwplatform {

// Connects to the server DISPLAY names; null with the reason when none answers.
const DisplayDriver* OpenX11Display(std::string* failure);

}  // namespace kwplatform
