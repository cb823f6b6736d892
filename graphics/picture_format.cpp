/*
 * Builds the pixel memory of pictures: rows padded to 32 bits, fixed colour tables for the indexed
 * depths, top-down DIB sections that use those tables, and a mask of white pixels for transparent
 * drawing. MakePictureSection and MakeMaskSection each fill a table and hand it to MakeSection.
 * BuildWhiteMask reads rows laid out by PictureBytesPerRow and writes a mask in which a set bit
 * picks the mask section's white entry.
 */
#include "graphics/picture_format.h"

#include <cstring>

namespace {

// Keeps the header and a full 256-entry table together, so the pair can be passed as a BITMAPINFO
// with any table of up to 256 entries.
struct PictureBitmapInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

void SetGrey(RGBQUAD* entry, int level) {
  const BYTE value = static_cast<BYTE>(level);
  *entry = {value, value, value, 0};
}

// The table entries of a depth, written into colors; the number written.
int PictureColorTable(int depth, RGBQUAD* colors) {
  switch (depth) {
    case 1:
      SetGrey(&colors[0], 255);
      SetGrey(&colors[1], 0);
      return 2;
    case 2:
      SetGrey(&colors[0], 255);
      SetGrey(&colors[1], 192);
      SetGrey(&colors[2], 128);
      SetGrey(&colors[3], 0);
      return 4;
    case 4:
      // Steps down from white: i = 0 gives 255, and i = 15 gives 255 - 255 = 0.
      for (int i = 0; i < 16; i++) SetGrey(&colors[i], 255 - i * 255 / 15);
      return 16;
    case 8:
      // Blue is the lowest step, so r = g = b = 5 (255 each) lands at 5 * 36 + 5 * 6 + 5 = 215,
      // the index BuildWhiteMask treats as white.
      for (int r = 0; r < 6; r++)
        for (int g = 0; g < 6; g++)
          for (int b = 0; b < 6; b++)
            colors[r * 36 + g * 6 + b] = {static_cast<BYTE>(51 * b), static_cast<BYTE>(51 * g),
                                          static_cast<BYTE>(51 * r), 0};
      for (int i = 216; i < 256; i++) SetGrey(&colors[i], 0);
      return 256;
  }
  // Depths 16 and 32 have no table.
  return 0;
}

HBITMAP MakeSection(int32_t width, int32_t height, int depth, const RGBQUAD* colors, int colorCount,
                    uint8_t** bits) {
  *bits = nullptr;
  if (width <= 0 || height <= 0) return nullptr;
  PictureBitmapInfo info;
  memset(&info, 0, sizeof info);
  info.header.biSize = sizeof info.header;
  info.header.biWidth = width;
  // A negative height makes the section top-down, so row 0 comes first in memory, as
  // BuildWhiteMask expects.
  info.header.biHeight = -height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(depth);
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = static_cast<DWORD>(colorCount);
  // For depths above 8 the count is 0, so nothing is copied.
  memcpy(info.colors, colors, sizeof(RGBQUAD) * static_cast<size_t>(colorCount));
  void* pixels = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
  *bits = static_cast<uint8_t*>(pixels);
  return bitmap;
}

}  // namespace

// Bits per row rounded up to 32, in bytes: width 10 at depth 1 gives (10 + 31) / 32 * 4 = 4, and
// width 33 at depth 8 gives 36.
int32_t PictureBytesPerRow(int32_t width, int depth) {
  return static_cast<int32_t>((static_cast<int64_t>(width) * depth + 31) / 32 * 4);
}

HBITMAP MakePictureSection(int32_t width, int32_t height, int depth, uint8_t** bits) {
  RGBQUAD colors[256];
  const int count = PictureColorTable(depth, colors);
  return MakeSection(width, height, depth, colors, count, bits);
}

HBITMAP MakeMaskSection(int32_t width, int32_t height, uint8_t** bits) {
  RGBQUAD colors[2];
  // Index 0 is black and index 1 is white, so a set mask bit is white, which SRCAND leaves
  // untouched on the destination.
  SetGrey(&colors[0], 0);
  SetGrey(&colors[1], 255);
  return MakeSection(width, height, 1, colors, 2, bits);
}

// 1-bit pictures treat white (index 0) as see-through like every other depth, so that
// Transparent means the same thing whatever the depth.
bool DepthHasMask(int depth) { return depth == 1 || depth == 8 || depth == 16 || depth == 32; }

void BuildWhiteMask(int depth, int32_t width, int32_t height, const uint8_t* pixels, uint8_t* copy,
                    int32_t bytesPerRow, uint8_t* mask, int32_t maskBytesPerRow) {
  // The copy starts equal to the pixels, so only the white pixels change in it.
  if (copy != pixels) memcpy(copy, pixels, static_cast<size_t>(bytesPerRow) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; y++) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * bytesPerRow;
    uint8_t* copyRow = copy + static_cast<size_t>(y) * bytesPerRow;
    uint8_t* maskRow = mask + static_cast<size_t>(y) * maskBytesPerRow;
    // Each mask row starts fully opaque, including its padding bytes.
    memset(maskRow, 0, static_cast<size_t>(maskBytesPerRow));
    for (int32_t x = 0; x < width; x++) {
      bool white = false;
      switch (depth) {
        case 1:
          // White is index 0; black, index 1, is what the copy keeps in its place.
          white = (row[x / 8] >> (7 - x % 8) & 1) == 0;
          if (white) copyRow[x / 8] = static_cast<uint8_t>(copyRow[x / 8] | (0x80 >> (x % 8)));
          break;
        case 8:
          // Index 215 is the cube's white, and index 0, written below, is its black.
          white = row[x] == 215;
          if (white) copyRow[x] = 0;
          break;
        case 16:
          // The pixel is read as a little-endian 16-bit value. It counts as white when its low
          // fifteen bits are all set, whatever the top bit.
          white = ((row[x * 2] | row[x * 2 + 1] << 8) & 0x7FFF) == 0x7FFF;
          if (white) copyRow[x * 2] = copyRow[x * 2 + 1] = 0;
          break;
        case 32:
          // Only the first three bytes are compared. The fourth byte can hold any value.
          white = row[x * 4] == 0xFF && row[x * 4 + 1] == 0xFF && row[x * 4 + 2] == 0xFF;
          if (white) memset(copyRow + x * 4, 0, 4);
          break;
      }
      // Bits run from the high bit of each byte, as in a 1-bit DIB row.
      if (white) maskRow[x / 8] = static_cast<uint8_t>(maskRow[x / 8] | (0x80 >> (x % 8)));
    }
  }
}
