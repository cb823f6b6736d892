// Windows bitmaps, as ".bmp" files and as packed bitmaps (the clipboard's CF_DIB): the engine's
// own reader, which checks every size and offset against the bytes it was given before the
// platform reads a pixel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

// Where the parts of a bitmap file lie in its bytes.
struct BitmapFileLayout {
  BITMAPINFOHEADER header;  // as in the file, bit fields of the standard layouts made BI_RGB
  const BITMAPINFO* info;   // the header and colour table in the file's bytes (16-bit aligned only)
  size_t infoSize;          // bytes from the header to the pixel data
  const uint8_t* pixels;    // the rows, which the file holds in full
};

// False unless the bytes are a bitmap file this engine draws: "BM", a header of at least 40
// bytes, 1, 2, 4, 8, 16, 24 or 32 bits per pixel without compression (or with the bit-field
// masks of the plain layout), a colour table and every row of pixels inside the bytes, and no
// more than MaximumBitmapPixels pixels.
constexpr int64_t MaximumBitmapPixels = int64_t{1} << 26;
bool ParseBitmapFile(const uint8_t* bytes, size_t size, BitmapFileLayout* layout);

// Where the parts of a packed bitmap lie: a header, the masks of a 40-byte header with bit
// fields, a colour table and the rows, one after the other.
struct PackedBitmapLayout {
  // The header in its 40-byte form: biSize 40, plain-layout masks as BI_RGB, and biClrUsed the
  // number of entries at colourTable (none above 8 bits per pixel, where no table is read).
  BITMAPINFOHEADER header;
  const uint8_t* colourTable;
  const uint8_t* pixels;  // the rows, which the bytes hold in full
};

// False unless the bytes are a packed bitmap this engine draws, under the rules of a file's
// bitmap. Its colour table has the header's used-colour count of entries when that is not 0,
// otherwise 2, 4, 16 or 256 for 1, 2, 4 or 8 bits per pixel, and none for more bits.
bool ParsePackedBitmap(const uint8_t* bytes, size_t size, PackedBitmapLayout* layout);

// A bitmap section made from a packed bitmap's bytes (copied through StretchDIBits into a section
// of the header's form), or null when they are not a bitmap this engine draws.
HBITMAP BitmapFromPackedBytes(const uint8_t* bytes, size_t size);

// A device bitmap made from the file's bytes, or null when they are not a bitmap file.
HBITMAP BitmapFromFileBytes(const uint8_t* bytes, size_t size);

// Reads the file at a Windows path; null when it cannot be read or is not a bitmap file.
HBITMAP LoadBitmapFile(const char* path);
