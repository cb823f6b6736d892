// Pictures for tests: ".bmp" file bytes of any depth, and a canvas (a memory device with a port
// and a Graphics object over it) that pictures are drawn into and read back from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/object_model.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_object.h"
#include "graphics/picture_services.h"
#include "memory_device.h"

namespace picturetest {

// The colours the indexed test files use, index order (0x00RRGGBB).
inline const std::vector<uint32_t>& Palette() {
  static const std::vector<uint32_t> colors = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00,
                                               0x0000FF, 0xFFFF00, 0x00FFFF, 0x808080};
  return colors;
}

// The pixel a test image has at (x, y): a palette colour, so that every depth can hold it
// exactly (16 bits: each channel 0, 0x80 or 0xFF widened from 5 bits reads 0x84 for 0x80).
inline uint32_t TestPixel(int x, int y, int depth) {
  const int count = depth == 1 ? 2 : static_cast<int>(Palette().size());
  return Palette()[static_cast<size_t>((x * 3 + y * 5) % count)];
}

inline uint32_t AsStored16(uint32_t pixel) { return pixel == 0x808080 ? 0x848484 : pixel; }

inline void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// A complete ".bmp" file of the test image.
inline std::string BitmapFile(int width, int height, int depth, bool topDown) {
  const int tableEntries = depth == 1 ? 2 : depth <= 8 ? static_cast<int>(Palette().size()) : 0;
  const int bytesPerRow = (width * depth + 31) / 32 * 4;
  const size_t pixelOffset = 14 + 40 + static_cast<size_t>(tableEntries) * 4;
  std::string bytes(pixelOffset + static_cast<size_t>(bytesPerRow * height), '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, 10, static_cast<uint32_t>(pixelOffset));
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<uint32_t>(width));
  Put32(bytes, 22, static_cast<uint32_t>(topDown ? -height : height));
  bytes[26] = 1;
  bytes[28] = static_cast<char>(depth);
  Put32(bytes, 46, static_cast<uint32_t>(tableEntries));
  for (int i = 0; i < tableEntries; i++) Put32(bytes, 54 + static_cast<size_t>(i) * 4, Palette()[static_cast<size_t>(i)]);
  for (int y = 0; y < height; y++) {
    const int fileRow = topDown ? y : height - 1 - y;
    uint8_t* row = reinterpret_cast<uint8_t*>(&bytes[pixelOffset + static_cast<size_t>(fileRow * bytesPerRow)]);
    for (int x = 0; x < width; x++) {
      const uint32_t pixel = TestPixel(x, y, depth);
      uint32_t index = 0;
      while (depth <= 8 && Palette()[index] != pixel) index++;
      const uint8_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
      switch (depth) {
        case 1:
        case 4:
          row[x * depth / 8] |= static_cast<uint8_t>(index << (8 - depth - x * depth % 8));
          break;
        case 8:
          row[x] = static_cast<uint8_t>(index);
          break;
        case 16: {
          const uint16_t word = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
          row[x * 2] = static_cast<uint8_t>(word);
          row[x * 2 + 1] = static_cast<uint8_t>(word >> 8);
          break;
        }
        case 24:
          row[x * 3] = b, row[x * 3 + 1] = g, row[x * 3 + 2] = r;
          break;
        case 32:
          row[x * 4] = b, row[x * 4 + 1] = g, row[x * 4 + 2] = r, row[x * 4 + 3] = 0x7F;
          break;
      }
    }
  }
  return bytes;
}

// A memory device of a size, a port on it and a Graphics object around the port, as
// application code would hold one for a canvas.
class Canvas {
 public:
  Canvas(int width, int height, int left = 0, int top = 0) : device_(width, height, left, top) {
    port_ = NewDrawingPort(&device_);
    memset(&graphics_, 0, sizeof graphics_);
    graphics_.port = port_;
  }
  ~Canvas() { DestroyDrawingPort(port_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  RuntimeObject* graphics() { return &graphics_.header; }
  DrawingPort* port() { return port_; }
  MemoryDevice& device() { return device_; }

  void Fill(uint32_t color) {
    RetireCurrentPort();
    device_.Clear(RGB(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF));
  }
  void Draw(RuntimeObject* picture, int x, int y, int w = -10000, int h = -10000, int sx = 0, int sy = 0,
            int sw = -10000, int sh = -10000) {
    RuntimeGraphicsDrawPicture(graphics(), picture, x, y, w, h, sx, sy, sw, sh);
    RetireCurrentPort();
  }
  // A pixel as 0x00RRGGBB, in device coordinates.
  uint32_t Pixel(int x, int y) const {
    const COLORREF color = device_.Pixel(x, y);
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
  }

 private:
  MemoryDevice device_;
  DrawingPort* port_;
  GraphicsObject graphics_;
};

}  // namespace picturetest
