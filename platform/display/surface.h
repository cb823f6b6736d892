// A pixel surface: the memory that windows, memory bitmaps and DIB sections draw into. Windows,
// memory bitmaps and 32-bit DIB sections hold one 32-bit word 0x00RRGGBB per pixel (bytes B, G,
// R, 0 in memory, as a 32-bit DIB stores them), so a colour written reads back exactly. A DIB
// section of another depth keeps its pixels packed in its own layout (1, 2, 4 or 8 bits through
// a colour table, 16 bits 5-5-5, 24 bits B, G, R): drawing reads and writes them through Read and
// Write, which convert, so the application's pointer and GDI always see the same pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kwplatform {

struct Surface {
  int width = 0;
  int height = 0;
  // Row y starts at rowZero + y * rowStep (in pixels); a bottom-up DIB has a negative step.
  uint32_t* rowZero = nullptr;
  long rowStep = 0;
  std::vector<uint32_t> ownedPixels;  // empty when the pixels belong to someone else (a DIB section)

  // Packed formats (bitsPerPixel other than 32; rowZero is then null): row y starts at
  // byteRowZero + y * byteRowStep; 1 to 8 bits index colorTable (pixels 0x00RRGGBB).
  int bitsPerPixel = 32;
  uint8_t* byteRowZero = nullptr;
  long byteRowStep = 0;
  std::vector<uint32_t> colorTable;

  bool Packed() const { return bitsPerPixel != 32; }

  // Only for 32-bit surfaces.
  uint32_t* Row(int y) const { return rowZero + y * rowStep; }

  // Any format: the pixel 0x00RRGGBB at (x, y), and writing one (a packed format stores the
  // nearest colour it can hold). The point must lie on the surface.
  uint32_t Read(int x, int y) const { return Packed() ? Decode(ReadStored(x, y)) : Row(y)[x] & 0x00FFFFFF; }
  void Write(int x, int y, uint32_t pixel) {
    if (Packed())
      WriteStored(x, y, Encode(pixel));
    else
      Row(y)[x] = pixel;
  }

  // Packed formats: the stored value (an index, a 5-5-5 word or B, G, R) that stands for a pixel,
  // the nearest colour on the table with the first entry winning a tie, and back.
  uint32_t Encode(uint32_t pixel) const;
  uint32_t Decode(uint32_t stored) const;
  uint32_t ReadStored(int x, int y) const;
  void WriteStored(int x, int y, uint32_t stored);

  // A top-down surface owning its pixels, filled with fill.
  static std::shared_ptr<Surface> Make(int width, int height, uint32_t fill = 0x00FFFFFF) {
    auto surface = std::make_shared<Surface>();
    surface->width = width > 0 ? width : 0;
    surface->height = height > 0 ? height : 0;
    surface->ownedPixels.assign(static_cast<size_t>(surface->width) * surface->height, fill);
    surface->rowZero = surface->ownedPixels.data();
    surface->rowStep = surface->width;
    return surface;
  }

 private:
  // The last colour Encode searched the table for: drawing writes runs of one colour.
  mutable uint32_t memoPixel_ = 0xFFFFFFFF;
  mutable uint32_t memoStored_ = 0;
};

// COLORREF (0x00BBGGRR) and pixel (0x00RRGGBB) conversions.
inline uint32_t PixelFromColorRef(uint32_t color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline uint32_t ColorRefFromPixel(uint32_t pixel) { return PixelFromColorRef(pixel); }

}  // namespace kwplatform
