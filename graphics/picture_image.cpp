/*
 * Gives every kind of picture image its reference count, its plug-in lock and unlock, and
 * whole-image drawing through the kind's DrawPart, plus the StretchBlt helpers that DrawPart can
 * use. DrawMasked makes white see-through by ANDing a mask and then ORing a copy that is black
 * there.
 */
#include "graphics/picture_image.h"

void PictureImage::Release() {
  // A count already at 0 is left alone. Otherwise the image is deleted only when the decrement
  // reaches 0.
  if (references_ == 0 || --references_ > 0) return;
  delete this;
}

void PictureImage::Lock(PictureDescription* description) {
  AddReference();
  int32_t width = 0, height = 0;
  Size(&width, &height);
  if (description) *description = {0, 0, width, height};
}

void PictureImage::Unlock() {
  // A count of 1 means this unlock drops the last reference, so the change is noted before Release
  // deletes the image.
  if (references_ == 1) NoteChange();
  Release();
}

bool PictureImage::PixelBuffer(int, uint8_t** pixels, int32_t* bytesPerRow) {
  *pixels = nullptr;
  *bytesPerRow = 0;
  return false;
}

void PictureImage::DrawWhole(HDC dc, PortRect destination, bool transparent) {
  int32_t width = 0, height = 0;
  Size(&width, &height);
  DrawPart(dc, PortRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)}, destination, transparent);
}

BlitRectangles BlitRectanglesOf(PortRect source, PortRect destination) {
  // Edges become origin and size: a destination with top 10, left 20, bottom 50 and right 80 gives
  // x 20, y 10, width 60 and height 40.
  return {destination.left, destination.top, destination.right - destination.left, destination.bottom - destination.top,
          source.left,      source.top,      source.right - source.left,           source.bottom - source.top};
}

namespace {

// Scaled copies pick one source pixel for each destination pixel, so that the mask and the
// masked copy agree on every pixel whatever the scale.
class StretchModeScope {
 public:
  explicit StretchModeScope(HDC dc) : dc_(dc), previous_(SetStretchBltMode(dc, COLORONCOLOR)) {}
  ~StretchModeScope() {
    // SetStretchBltMode gives 0 on failure, and then there is no earlier mode to restore.
    if (previous_) SetStretchBltMode(dc_, previous_);
  }

 private:
  HDC dc_;
  int previous_;
};

}  // namespace

void DrawOpaque(HDC dc, HDC sourceDc, const BlitRectangles& area) {
  StretchModeScope mode(dc);
  StretchBlt(dc, area.x, area.y, area.width, area.height, sourceDc, area.sourceX, area.sourceY, area.sourceWidth,
             area.sourceHeight, SRCCOPY);
}

void DrawMasked(HDC dc, HBITMAP mask, HBITMAP maskedCopy, const BlitRectangles& area) {
  StretchModeScope mode(dc);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, mask);
  StretchBlt(dc, area.x, area.y, area.width, area.height, source, area.sourceX, area.sourceY, area.sourceWidth,
             area.sourceHeight, SRCAND);
  SelectObject(source, maskedCopy);
  StretchBlt(dc, area.x, area.y, area.width, area.height, source, area.sourceX, area.sourceY, area.sourceWidth,
             area.sourceHeight, SRCPAINT);
  // The memory DC gets its original bitmap back before it is deleted.
  SelectObject(source, previous);
  DeleteDC(source);
}
