// The application's icon: the group icon with the lowest id among the resources of the program
// the process runs as (kwrun PROGRAM.exe), decoded into pixels, for the displays that show an
// icon with a window (an X window's _NET_WM_ICON, say).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/user/icon_images.h"

namespace kwplatform {

// Every image of the icon that decodes, in the order the group lists them. Empty when the
// program has no icon (an engine running as itself has none).
std::vector<IconImage> ApplicationIcons();

// The image best suited to a size in pixels: that size exactly, else the smallest larger one,
// else the largest. Empty (0 x 0) without an icon.
IconImage ApplicationIcon(int size = 32);

// The id of the group icon used, 0 without one.
uint16_t ApplicationIconGroup();

}  // namespace kwplatform
