// The image behind a Picture: a reference-counted engine object with three kinds (MemoryImage,
// BitmapImage, DescribedImage) that knows its size, draws itself scaled and optionally with
// white transparent, and, for a memory image, gives its pixels and a port to draw into it.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/port_rect.h"
#include "platform/win32.h"

struct DrawingPort;

// What a plug-in receives when it locks a picture: 0, 0, width, height.
struct PictureDescription {
  int32_t top;
  int32_t left;
  int32_t width;
  int32_t height;
};

class PictureImage {
 public:
  PictureImage(const PictureImage&) = delete;
  PictureImage& operator=(const PictureImage&) = delete;

  // References: a new image has one. Release destroys the image at 0.
  void AddReference() { references_++; }
  void Release();
  uint16_t References() const { return references_; }

  // Lock adds a reference and describes the image; unlock removes it, and the last unlock
  // notes a change before the image goes.
  void Lock(PictureDescription* description);
  void Unlock();

  virtual void NoteChange() {}
  // The pixels for direct access at a depth: false unless the image holds them at that depth.
  virtual bool PixelBuffer(int depth, uint8_t** pixels, int32_t* bytesPerRow);
  virtual void Size(int32_t* width, int32_t* height) const = 0;
  // Draws the whole image, or the source rectangle of it (in image pixels), scaled into the
  // destination rectangle of a device context's logical coordinates.
  void DrawWhole(HDC dc, PortRect destination, bool transparent);
  virtual void DrawPart(HDC dc, PortRect source, PortRect destination, bool transparent) = 0;
  // A new port that draws into the image (the caller owns it), or null for kinds without one.
  virtual DrawingPort* MakePort() { return nullptr; }
  // Makes the pixels ready before the first drawing (only a described image has work to do).
  virtual void PreparePixels() {}
  virtual uint32_t ChangeCount() const { return 0; }
  // The file and the number of images in it, for an image loaded from a file of several.
  virtual bool MultiImage(std::string* path, int32_t* count) const {
    (void)path;
    (void)count;
    return false;
  }

 protected:
  PictureImage() = default;
  virtual ~PictureImage() = default;

 private:
  uint16_t references_ = 1;
};

// Source and destination rectangles of a drawing, as StretchBlt takes them.
struct BlitRectangles {
  int x, y, width, height;
  int sourceX, sourceY, sourceWidth, sourceHeight;
};
BlitRectangles BlitRectanglesOf(PortRect source, PortRect destination);

// Copies from a bitmap selected in sourceDc with StretchBlt; transparent drawing first ANDs the
// mask (white where the image is see-through) and then ORs the masked copy (black there).
void DrawOpaque(HDC dc, HDC sourceDc, const BlitRectangles& area);
void DrawMasked(HDC dc, HBITMAP mask, HBITMAP maskedCopy, const BlitRectangles& area);
