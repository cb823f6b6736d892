// Pixels of packed DIB formats: 1, 2, 4 and 8 bits through the colour table (the leftmost pixel
// in the high bits of a byte), 16 bits 5-5-5 in a little-endian word, 24 bits as B, G, R.
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/display/surface.h"

namespace kwplatform {

namespace {

// A 5-bit channel widened to 8 bits the usual way (0 → 0, 31 → 255), and the nearest 5-bit value
// of each 8-bit one, the lower on a tie.
uint32_t Widen5(uint32_t value) { return value << 3 | value >> 2; }

// Built once on first use: for each 8-bit channel, the 5-bit value whose widened form lies
// closest. The strict comparison keeps the lower value on a tie: channel 4 is 4 from both
// Widen5(0) = 0 and Widen5(1) = 8, so it maps to 0.
const std::array<uint8_t, 256>& Nearest5() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> nearest{};
    for (int channel = 0; channel < 256; channel++) {
      int best = 0;
      for (int value = 1; value < 32; value++)
        if (std::abs(static_cast<int>(Widen5(value)) - channel) < std::abs(static_cast<int>(Widen5(best)) - channel))
          best = value;
      nearest[channel] = static_cast<uint8_t>(best);
    }
    return nearest;
  }();
  return table;
}

// Squared RGB distance to every entry, with the first of equal distances kept. A bestDistance of
// -1 means nothing has been compared yet, so an empty table answers index 0. An exact match ends
// the search early.
uint32_t NearestEntry(const std::vector<uint32_t>& table, uint32_t pixel) {
  const int red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
  uint32_t best = 0;
  long bestDistance = -1;
  for (size_t index = 0; index < table.size(); index++) {
    const int dr = static_cast<int>(table[index] >> 16 & 0xFF) - red;
    const int dg = static_cast<int>(table[index] >> 8 & 0xFF) - green;
    const int db = static_cast<int>(table[index] & 0xFF) - blue;
    const long distance = static_cast<long>(dr) * dr + static_cast<long>(dg) * dg + static_cast<long>(db) * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<uint32_t>(index);
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return best;
}

}  // namespace

uint32_t Surface::Encode(uint32_t pixel) const {
  pixel &= 0x00FFFFFF;
  if (bitsPerPixel == 24) return pixel;
  if (bitsPerPixel == 16) {
    // Red goes to bits 10 to 14, green to 5 to 9 and blue to 0 to 4. For example 0xFF8000: red 255
    // → 31, green 128 → 16 (Widen5(16) = 132 is 4 away, Widen5(15) = 123 is 5 away), blue 0. That
    // gives 0x7C00 | 0x200 = 0x7E00.
    const auto& nearest = Nearest5();
    return static_cast<uint32_t>(nearest[pixel >> 16 & 0xFF]) << 10 | nearest[pixel >> 8 & 0xFF] << 5 |
           nearest[pixel & 0xFF];
  }
  // memoPixel_ starts at 0xFFFFFFFF, which no masked pixel equals, so the first table lookup
  // always searches.
  if (pixel != memoPixel_) {
    memoStored_ = NearestEntry(colorTable, pixel);
    memoPixel_ = pixel;
  }
  return memoStored_;
}

uint32_t Surface::Decode(uint32_t stored) const {
  if (bitsPerPixel == 24) return stored & 0x00FFFFFF;
  if (bitsPerPixel == 16)
    return Widen5(stored >> 10 & 0x1F) << 16 | Widen5(stored >> 5 & 0x1F) << 8 | Widen5(stored & 0x1F);
  // An index beyond a short table reads as black.
  return stored < colorTable.size() ? colorTable[stored] & 0x00FFFFFF : 0;
}

uint32_t Surface::ReadStored(int x, int y) const {
  const uint8_t* row = byteRowZero + y * byteRowStep;
  switch (bitsPerPixel) {
    case 24:
      // The bytes lie B, G, R in memory, so byte 2 is red.
      return static_cast<uint32_t>(row[x * 3 + 2]) << 16 | row[x * 3 + 1] << 8 | row[x * 3];
    case 16:
      return static_cast<uint32_t>(row[x * 2 + 1]) << 8 | row[x * 2];
    case 8:
      return row[x];
  }
  // For 1, 2 and 4 bits the leftmost pixel sits in the high bits. At 4 bits, x = 3 is bit 12: byte
  // 1, shift 8 - 4 - 4 = 0, the low nibble. At 1 bit, x = 0 has shift 7.
  const int bit = x * bitsPerPixel;
  const int shift = 8 - bitsPerPixel - bit % 8;
  return row[bit / 8] >> shift & ((1u << bitsPerPixel) - 1);
}

void Surface::WriteStored(int x, int y, uint32_t stored) {
  uint8_t* row = byteRowZero + y * byteRowStep;
  switch (bitsPerPixel) {
    case 24:
      row[x * 3] = static_cast<uint8_t>(stored);
      row[x * 3 + 1] = static_cast<uint8_t>(stored >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(stored >> 16);
      return;
    case 16:
      row[x * 2] = static_cast<uint8_t>(stored);
      row[x * 2 + 1] = static_cast<uint8_t>(stored >> 8);
      return;
    case 8:
      row[x] = static_cast<uint8_t>(stored);
      return;
  }
  const int bit = x * bitsPerPixel;
  const int shift = 8 - bitsPerPixel - bit % 8;
  // The mask covers only this pixel's bits, so the other pixels sharing the byte keep their
  // values.
  const unsigned mask = ((1u << bitsPerPixel) - 1) << shift;
  row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~mask) | ((stored << shift) & mask));
}

}  // namespace kwplatform
