// A picture image over a picture stored in the application image (depth, width, height, byte
// count, then the rows top to bottom without a colour table). The stored bytes are not copied:
// a DIB section is made from them when the picture is first drawn.
#pragma once

#include "graphics/picture_image.h"

class DescribedImage : public PictureImage {
 public:
  // Over the stored picture at data, of which available bytes lie inside the image.
  DescribedImage(const uint8_t* data, uint32_t available);

  void Size(int32_t* width, int32_t* height) const override;
  void DrawPart(HDC dc, PortRect source, PortRect destination, bool transparent) override;
  void PreparePixels() override;

 private:
  ~DescribedImage() override { DropPixels(); }
  void DropPixels();

  const uint8_t* stored_;   // the rows
  uint32_t storedSize_ = 0;  // the bytes of them inside the image
  int depth_ = 0;           // 0: no picture
  int32_t width_ = 0, height_ = 0;
  HBITMAP section_ = nullptr;
  uint8_t* pixels_ = nullptr;
  HBITMAP mask_ = nullptr;  // only at depth 16; the section's white pixels are then black
};
