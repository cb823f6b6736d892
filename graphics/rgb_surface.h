// The RGBSurface class: direct 32-bit pixel access to a memory picture's pixels.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// Fields after the object header, in this order (44 bytes with it in the 32-bit engine).
struct RGBSurfaceObject {
  RuntimeObject header;
  RuntimeObject* picture;  // held with a reference: the pixels live as long as the surface
  int32_t width;
  int32_t height;
  uint8_t* pixels;
  int32_t bytesPerRow;
};

#if defined(__i386__)
static_assert(sizeof(RGBSurfaceObject) == 44);
#endif

void RegisterRGBSurfaceClass();
