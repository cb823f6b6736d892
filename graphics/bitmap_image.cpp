/*
 * Wraps a device bitmap as a picture image. Size asks the platform for the bitmap's BITMAP
 * description and returns its width and height. DrawPart selects the bitmap into a temporary
 * memory context and copies it opaquely, ignoring the transparency flag.
 */
#include "graphics/bitmap_image.h"

BitmapImage* BitmapImage::Create(HBITMAP bitmap) { return bitmap ? new BitmapImage(bitmap) : nullptr; }

void BitmapImage::Size(int32_t* width, int32_t* height) const {
  BITMAP description = {};
  GetObjectA(bitmap_, sizeof description, &description);
  *width = description.bmWidth;
  *height = description.bmHeight;
}

void BitmapImage::DrawPart(HDC dc, PortRect source, PortRect destination, bool) {
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, bitmap_);
  DrawOpaque(dc, memory, BlitRectanglesOf(source, destination));
  SelectObject(memory, previous);
  DeleteDC(memory);
}
