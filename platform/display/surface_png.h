// PNG files of surfaces: screenshots for tests and the pages of the virtual printer.
#pragma once

#include <string>

#include "platform/display/surface.h"
#include "platform/win32.h"

namespace kwplatform {

// Writes the part of the surface inside `part` as an RGB PNG; false when nothing of it lies on
// the surface or the file cannot be written.
bool WriteSurfacePng(const Surface& surface, const RECT& part, const std::string& path);

}  // namespace kwplatform
