// A picture image in memory: a top-down DIB section of any picture depth that ports draw into
// and RGB surfaces address directly, with a transparency mask made on demand.
#pragma once

#include <string>

#include "graphics/picture_image.h"

class MemoryImage : public PictureImage {
 public:
  // A white image, or null when the bitmap cannot be made.
  static MemoryImage* Create(int32_t width, int32_t height, int depth);

  void NoteChange() override { changes_++; }
  bool PixelBuffer(int depth, uint8_t** pixels, int32_t* bytesPerRow) override;
  void Size(int32_t* width, int32_t* height) const override;
  void DrawPart(HDC dc, PortRect source, PortRect destination, bool transparent) override;
  DrawingPort* MakePort() override;
  uint32_t ChangeCount() const override { return changes_; }

  int Depth() const { return depth_; }
  HBITMAP Bitmap() const { return bitmap_; }

  // The memory device context with the bitmap selected, shared by nested users: the first
  // acquisition makes it, the last release deletes it.
  HDC AcquireDC();
  void ReleaseDC();

  // The file the image came from and how many images it holds, when it holds more than one.
  void SetMultiImage(const char* path, int32_t count);
  bool MultiImage(std::string* path, int32_t* count) const override;

 private:
  MemoryImage() = default;
  ~MemoryImage() override;
  void BuildMask();

  int32_t width_ = 0, height_ = 0;
  int depth_ = 0;
  HBITMAP bitmap_ = nullptr;
  uint8_t* pixels_ = nullptr;
  int32_t bytesPerRow_ = 0;

  HDC dc_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  int dcUsers_ = 0;

  uint32_t changes_ = 0;
  uint32_t maskChanges_ = 0;
  HBITMAP mask_ = nullptr;
  HBITMAP maskedCopy_ = nullptr;

  std::string path_;
  int32_t imageCount_ = 1;
};
