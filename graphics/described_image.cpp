/*
 * Draws a picture stored in the application image without copying it up front. The constructor
 * reads four 32-bit words: the depth in the low 16 bits of the first, then width, height and byte
 * count. It rejects a zero depth or a size outside 1..32767, leaving depth 0 so that nothing is
 * ever drawn. PreparePixels copies the rows into a DIB section on first need. DrawPart blits that
 * section opaquely or, at depth 16 when drawing transparently, through a mask of the white pixels.
 * DropPixels frees both and runs again on destruction.
 */
#include "graphics/described_image.h"

#include <algorithm>
#include <cstring>

#include "graphics/picture_format.h"

namespace {

constexpr uint32_t StoredHeaderSize = 16;

int32_t Word(const uint8_t* bytes) {
  uint32_t value;
  memcpy(&value, bytes, 4);
  return static_cast<int32_t>(value);
}

}  // namespace

DescribedImage::DescribedImage(const uint8_t* data, uint32_t available) : stored_(nullptr) {
  if (data == nullptr || available < StoredHeaderSize) return;
  const int depth = Word(data) & 0xFFFF;
  const int32_t width = Word(data + 4), height = Word(data + 8);
  const uint32_t count = static_cast<uint32_t>(Word(data + 12));
  // A damaged description draws nothing rather than reading past the image.
  if (depth == 0 || width <= 0 || height <= 0 || width > 32767 || height > 32767) return;
  depth_ = depth;
  width_ = width;
  height_ = height;
  stored_ = data + StoredHeaderSize;
  // The count is capped at the bytes that actually follow the header, so later copies never read
  // past the image.
  storedSize_ = std::min(count, available - StoredHeaderSize);
}

void DescribedImage::Size(int32_t* width, int32_t* height) const {
  *width = width_;
  *height = height_;
}

void DescribedImage::PreparePixels() {
  if (section_ || depth_ == 0) return;
  section_ = MakePictureSection(width_, height_, depth_, &pixels_);
  if (!section_) return;
  const size_t size = static_cast<size_t>(PictureBytesPerRow(width_, depth_)) * static_cast<size_t>(height_);
  // When the stored rows are shorter than the section, only the stored bytes are copied and the
  // rest of the section is left as made.
  memcpy(pixels_, stored_, std::min<size_t>(size, storedSize_));
}

void DescribedImage::DropPixels() {
  if (section_) DeleteObject(section_);
  if (mask_) DeleteObject(mask_);
  section_ = mask_ = nullptr;
  pixels_ = nullptr;
}

void DescribedImage::DrawPart(HDC dc, PortRect source, PortRect destination, bool transparent) {
  // Opaque drawing after a transparent one needs the white pixels the mask took away.
  if (!transparent && mask_) DropPixels();
  PreparePixels();
  if (!section_) return;
  const BlitRectangles area = BlitRectanglesOf(source, destination);
  if (transparent && depth_ == 16) {
    if (!mask_) {
      uint8_t* maskBits = nullptr;
      // The mask is built once and kept for later transparent draws; a failed mask falls through
      // to the opaque copy.
      mask_ = MakeMaskSection(width_, height_, &maskBits);
      if (mask_)
        BuildWhiteMask(16, width_, height_, pixels_, pixels_, PictureBytesPerRow(width_, 16), maskBits,
                       PictureBytesPerRow(width_, 1));
    }
    if (mask_) {
      DrawMasked(dc, mask_, section_, area);
      return;
    }
  }
  // A temporary memory context holds the section only for the blit, and the previous object is
  // restored before the context is deleted.
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, section_);
  DrawOpaque(dc, memory, area);
  SelectObject(memory, previous);
  DeleteDC(memory);
}
