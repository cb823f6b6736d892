/*
 * Holds a context's target surface, origin and effective clip, taken once at construction, and
 * writes pixels through them. Every call takes device coordinates, adds the origin to reach
 * surface coordinates, and cuts the result to each rectangle of the clip. Plain surfaces are
 * written straight into their 32-bit rows. Packed DIB sections go through the surface's encode,
 * read and write calls. The clip is held by pointer into the context, so the context must outlive
 * the target.
 */
#include "platform/gdi/raster.h"

#include <algorithm>

namespace kwplatform {

uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t destination) {
  // R2 codes 1..16 are, less one, the truth table of (pen, destination): bit (pen × 2 +
  // destination) of the code gives the result bit.
  const unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
  // Example: R2_XORPEN (7) gives table 6, bits 2 and 4. That is ~pen & destination | pen &
  // ~destination, which is pen XOR destination.
  uint32_t result = 0;
  if (table & 1) result |= ~pen & ~destination;
  if (table & 2) result |= ~pen & destination;
  if (table & 4) result |= pen & ~destination;
  if (table & 8) result |= pen & destination;
  // The complements set the top byte, so it is cleared to keep a plain 0x00BBGGRR value.
  return result & 0x00FFFFFF;
}

RasterTarget::RasterTarget(const DeviceContext& context)
    : surface_(context.Target()), origin_(context.origin), clip_(&context.EffectiveClip()) {}

void RasterTarget::FillSpan(int y, int left, int right, uint32_t pixel, int rop2) const {
  // An empty or reversed span draws nothing; without a surface nothing can be drawn.
  if (!surface_ || left >= right) return;
  const int row = y + origin_.y;
  const int from = left + origin_.x;
  const int to = right + origin_.x;
  for (const RECT& piece : clip_->Rectangles()) {
    if (row < piece.top || row >= piece.bottom) continue;
    const int start = std::max<int>(from, piece.left);
    const int end = std::min<int>(to, piece.right);
    if (start >= end) continue;
    // Packed rows are not arrays of uint32_t, so their pixels go through the surface's format.
    if (surface_->Packed()) {
      FillPacked(row, start, end, pixel, rop2);
      continue;
    }
    uint32_t* pixels = surface_->Row(row);
    if (rop2 == R2_COPYPEN) {
      std::fill(pixels + start, pixels + end, pixel);
    } else {
      for (int x = start; x < end; x++) pixels[x] = ApplyRop2(rop2, pixel, pixels[x]);
    }
  }
}

void RasterTarget::FillRectangle(const RECT& device, uint32_t pixel, int rop2) const {
  if (!surface_) return;
  const RECT moved = {device.left + origin_.x, device.top + origin_.y, device.right + origin_.x,
                      device.bottom + origin_.y};
  for (const RECT& piece : clip_->Rectangles()) {
    const RECT area = IntersectRectangles(piece, moved);
    if (RectangleIsEmpty(area)) continue;
    for (int row = area.top; row < area.bottom; row++) {
      if (surface_->Packed()) {
        FillPacked(row, area.left, area.right, pixel, rop2);
        continue;
      }
      uint32_t* pixels = surface_->Row(row);
      if (rop2 == R2_COPYPEN) {
        std::fill(pixels + area.left, pixels + area.right, pixel);
      } else {
        for (int x = area.left; x < area.right; x++) pixels[x] = ApplyRop2(rop2, pixel, pixels[x]);
      }
    }
  }
}

bool RasterTarget::Visible(int x, int y) const { return surface_ && clip_->Contains(x + origin_.x, y + origin_.y); }

bool RasterTarget::ReadPixel(int x, int y, uint32_t* pixel) const {
  if (!Visible(x, y)) return false;
  *pixel = surface_->Read(x + origin_.x, y + origin_.y);
  return true;
}

bool RasterTarget::WritePixel(int x, int y, uint32_t pixel) const {
  if (!Visible(x, y)) return false;
  surface_->Write(x + origin_.x, y + origin_.y, pixel);
  return true;
}

void RasterTarget::FillPacked(int row, int start, int end, uint32_t pixel, int rop2) const {
  if (rop2 == R2_COPYPEN) {
    // Copying encodes the pixel once for the whole span; the other operations must decode each
    // destination pixel first.
    const uint32_t stored = surface_->Encode(pixel);
    for (int x = start; x < end; x++) surface_->WriteStored(x, row, stored);
    return;
  }
  for (int x = start; x < end; x++) surface_->Write(x, row, ApplyRop2(rop2, pixel, surface_->Read(x, row)));
}

RECT RasterTarget::ClipBounds() const {
  if (!surface_ || clip_->IsEmpty()) return {0, 0, 0, 0};
  RECT bounds = clip_->Bounds();
  // Back to device coordinates: a clip bound left of 10 with origin x 4 gives 6.
  return {bounds.left - origin_.x, bounds.top - origin_.y, bounds.right - origin_.x, bounds.bottom - origin_.y};
}

}  // namespace kwplatform
