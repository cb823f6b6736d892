/*
 * Converts between Picture objects and the packed device-independent bitmaps the clipboard holds.
 * Reading hands the bytes to the bitmap reader and wraps the result in a new Picture; writing
 * draws the picture's image into a 32-bit section and copies the header and pixels out.
 */
#include "system/clipboard_picture.h"

#include <cstring>

#include "graphics/bitmap_image.h"
#include "graphics/bmp_reader.h"
#include "graphics/picture.h"
#include "platform/win32.h"

RuntimeObject* PictureFromPackedBitmap(const uint8_t* bytes, size_t size) {
  return NewPicture(BitmapImage::Create(BitmapFromPackedBytes(bytes, size)));
}

std::vector<uint8_t> PackedBitmapOfPicture(RuntimeObject* picture) {
  PictureImage* image = PictureImageOf(picture);
  if (image == nullptr) return {};
  int32_t width = 0, height = 0;
  image->Size(&width, &height);
  // The drawing rectangle's fields are 16 bits wide.
  if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX) return {};

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, the usual form of clipboard bitmaps
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Four bytes per pixel keep every row a multiple of 4 bytes, so rows need no padding: 100 by 50
  // pixels give 20000 bytes after the 40-byte header.
  info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<uint8_t> packed;
  if (section != nullptr) {
    HGDIOBJ previous = SelectObject(memory, section);
    image->PreparePixels();
    image->DrawWhole(memory, PortRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)}, false);
    packed.resize(sizeof info.bmiHeader + info.bmiHeader.biSizeImage);
    memcpy(packed.data(), &info.bmiHeader, sizeof info.bmiHeader);
    // Copied while the section still exists, since bits points into it.
    memcpy(packed.data() + sizeof info.bmiHeader, bits, info.bmiHeader.biSizeImage);
    SelectObject(memory, previous);
    DeleteObject(section);
  }
  // Reached even when the section could not be made; the result is then empty.
  DeleteDC(memory);
  return packed;
}
