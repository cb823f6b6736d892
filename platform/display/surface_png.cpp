/*
 * Crops a surface to a rectangle and writes that part as an RGB PNG with stb_image_write, reading
 * the pixels as 32-bit rows.
 */
#include "platform/display/surface_png.h"

#include <vector>

#include "platform/display/region.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace kwplatform {

bool WriteSurfacePng(const Surface& surface, const RECT& part, const std::string& path) {
  // Clipping keeps the loops on the surface. For example, part {-10, -10, 50, 50} on a 40 x 30
  // surface writes all 40 x 30 pixels.
  RECT area = IntersectRectangles(part, RECT{0, 0, surface.width, surface.height});
  int width = area.right - area.left;
  int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  unsigned char* out = rgb.data();
  for (int y = area.top; y < area.bottom; y++)
    for (int x = area.left; x < area.right; x++) {
      // Row assumes a 32-bit surface; the top byte is dropped and the channels are written R, G,
      // B.
      uint32_t pixel = surface.Row(y)[x];
      *out++ = static_cast<unsigned char>(pixel >> 16);
      *out++ = static_cast<unsigned char>(pixel >> 8);
      *out++ = static_cast<unsigned char>(pixel);
    }
  // Light compression: screenshots are for looking at, and a full screen compresses slowly.
  stbi_write_png_compression_level = 1;
  // The row stride is width * 3 because the buffer holds its rows with no padding.
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace kwplatform
