// A picture image over a device bitmap (a ".bmp" file, a clipboard bitmap): no pixel buffer, no
// port, always drawn opaque.
#pragma once

#include "graphics/picture_image.h"

class BitmapImage : public PictureImage {
 public:
  // Takes the bitmap, which the image deletes; null for a null bitmap.
  static BitmapImage* Create(HBITMAP bitmap);

  void Size(int32_t* width, int32_t* height) const override;
  void DrawPart(HDC dc, PortRect source, PortRect destination, bool transparent) override;

 private:
  explicit BitmapImage(HBITMAP bitmap) : bitmap_(bitmap) {}
  ~BitmapImage() override { DeleteObject(bitmap_); }

  HBITMAP bitmap_;
};
