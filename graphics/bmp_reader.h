// Windows bitmap (".bmp") files: the engine's own reader, which checks every size and offset
// against the bytes it was given before the platform reads a pixel.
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
// bytes, 1, 4, 8, 16, 24 or 32 bits per pixel without compression, a colour table and every row
// of pixels inside the bytes, and no more than MaximumBitmapPixels pixels.
constexpr int64_t MaximumBitmapPixels = int64_t{1} << 26;
bool ParseBitmapFile(const uint8_t* bytes, size_t size, BitmapFileLayout* layout);

// A device bitmap made from the file's bytes, or null when they are not a bitmap file.
HBITMAP BitmapFromFileBytes(const uint8_t* bytes, size_t size);

// Reads the file at a Windows path; null when it cannot be read or is not a bitmap file.
HBITMAP LoadBitmapFile(const char* path);
