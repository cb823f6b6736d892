// A bitmap icon is a BITMAPINFOHEADER whose height counts both planes, its colour table, the
// colour (XOR) rows and the 1-bit AND mask rows, each row padded to 4 bytes and stored bottom
// row first. A 32-bit image carries its own alpha; older ones are opaque where the mask is 0.
#include "platform/user/icon_images.h"

#include <cstring>

// The decoder's functions are private to this file (tests link their own copy), PNG only.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace kwplatform {

namespace {

// A larger header size read from the resource is accepted, and the colour table starts after it.
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t GroupHeaderSize = 6;
// One directory entry per image after the 6-byte group header.
constexpr uint32_t GroupEntrySize = 14;
constexpr int LargestIcon = 1024;  // larger images are refused as damaged

// Values are little-endian.
uint32_t Read16(std::span<const uint8_t> bytes, size_t offset) { return bytes[offset] | (bytes[offset + 1] << 8); }

uint32_t Read32(std::span<const uint8_t> bytes, size_t offset) {
  return Read16(bytes, offset) | (Read16(bytes, offset + 2) << 16);
}

// Rows are padded to 32 bits: width 20 at 4 bits gives (80 + 31) / 32 = 3 words, 12 bytes; the
// 1-bit mask row gives 4 bytes.
uint64_t RowBytes(uint64_t width, uint32_t bitCount) { return ((width * bitCount + 31) / 32) * 4; }

bool DecodePng(std::span<const uint8_t> resource, IconImage& image) {
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels always yields RGBA bytes, whatever the file stores.
  stbi_uc* rgba =
      stbi_load_from_memory(resource.data(), static_cast<int>(resource.size()), &width, &height, &channels, 4);
  if (rgba == nullptr) return false;
  bool fits = width > 0 && height > 0 && width <= LargestIcon && height <= LargestIcon;
  if (fits) {
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t index = 0; index < image.pixels.size(); index++) {
      const stbi_uc* p = rgba + index * 4;
      // Repacks the R, G, B, A bytes as 0xAARRGGBB.
      image.pixels[index] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  stbi_image_free(rgba);
  return fits;
}

bool DecodeBitmap(std::span<const uint8_t> resource, IconImage& image) {
  if (resource.size() < InfoHeaderSize || Read32(resource, 0) < InfoHeaderSize) return false;
  const uint32_t headerSize = Read32(resource, 0);
  const int32_t width = static_cast<int32_t>(Read32(resource, 4));
  const int32_t doubledHeight = static_cast<int32_t>(Read32(resource, 8));
  const uint32_t bitCount = Read16(resource, 14);
  const uint32_t compression = Read32(resource, 16);
  uint32_t colorsUsed = Read32(resource, 32);
  // The height covers the colour rows and the mask rows.
  const int32_t height = doubledHeight / 2;
  if (width <= 0 || height <= 0 || width > LargestIcon || height > LargestIcon || compression != 0) return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
  // A zero or too-large count means the full table, for example 16 entries at 4 bits.
  if (bitCount <= 8 && (colorsUsed == 0 || colorsUsed > (1u << bitCount))) colorsUsed = 1u << bitCount;
  if (bitCount > 8) colorsUsed = 0;

  const uint64_t palette = headerSize;
  const uint64_t colorRows = palette + uint64_t{colorsUsed} * 4;
  const uint64_t colorRowBytes = RowBytes(width, bitCount);
  const uint64_t maskRows = colorRows + colorRowBytes * height;
  const uint64_t maskRowBytes = RowBytes(width, 1);
  // Checked by subtraction so a huge row size cannot overflow the sum; all colour rows must be
  // present.
  if (colorRows > resource.size() || colorRowBytes * height > resource.size() - colorRows) return false;
  // Some 32-bit icons leave the mask out; they are drawn by their alpha alone.
  const bool hasMask = maskRows <= resource.size() && maskRowBytes * height <= resource.size() - maskRows;
  if (!hasMask && bitCount != 32) return false;

  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, 0);
  bool anyAlpha = false;
  for (int32_t y = 0; y < height; y++) {
    // Stored bottom row first.
    const uint64_t row = colorRows + colorRowBytes * (height - 1 - y);
    for (int32_t x = 0; x < width; x++) {
      uint32_t color;
      if (bitCount == 32) {
        color = Read32(resource, row + x * 4u);
        anyAlpha |= (color >> 24) != 0;
      } else if (bitCount == 24) {
        const uint64_t at = row + x * 3u;
        color = resource[at] | (resource[at + 1] << 8) | (resource[at + 2] << 16);
      } else {
        const uint64_t bit = uint64_t{static_cast<uint32_t>(x)} * bitCount;
        // Pixels are packed high bits first: at 4 bits, x 3 is bit 12, byte 1, shift 8 - 4 - 4 =
        // 0, the low nibble.
        const uint32_t index = (resource[row + bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
        // An index past the palette gives black; alpha stays 0 until the mask pass.
        color = index < colorsUsed ? Read32(resource, palette + index * 4u) & 0x00FFFFFF : 0;
      }
      image.pixels[static_cast<size_t>(y) * width + x] = color;
    }
  }
  for (int32_t y = 0; y < height; y++) {
    const uint64_t row = maskRows + maskRowBytes * (height - 1 - y);
    for (int32_t x = 0; x < width; x++) {
      uint32_t& pixel = image.pixels[static_cast<size_t>(y) * width + x];
      // A 32-bit image with any nonzero alpha keeps its own alpha and ignores the mask; one whose
      // alpha is all zero falls back to the mask.
      if (bitCount == 32 && anyAlpha) continue;
      const bool transparent = hasMask && ((resource[row + x / 8] >> (7 - x % 8)) & 1);
      // A set mask bit makes the pixel fully transparent (0); otherwise alpha becomes 0xFF.
      // Without a mask every pixel is opaque.
      pixel = transparent ? 0 : (pixel | 0xFF000000u);
    }
  }
  return true;
}

}  // namespace

std::vector<IconGroupEntry> ReadIconGroup(std::span<const uint8_t> group) {
  std::vector<IconGroupEntry> entries;
  // Reserved 0, type 1 (icons), count.
  if (group.size() < GroupHeaderSize || Read16(group, 0) != 0 || Read16(group, 2) != 1) return entries;
  const uint32_t count = Read16(group, 4);
  // The entries must fit after the header: a 34-byte group holds at most 2, so a larger count
  // returns an empty list.
  if (count > (group.size() - GroupHeaderSize) / GroupEntrySize) return entries;
  for (uint32_t index = 0; index < count; index++) {
    const size_t at = GroupHeaderSize + index * GroupEntrySize;
    // A width or height byte of 0 means 256; the two 16-bit fields come from offsets 6 and 12 of
    // the entry.
    entries.push_back({group[at] ? group[at] : 256, group[at + 1] ? group[at + 1] : 256,
                       static_cast<int>(Read16(group, at + 6)), static_cast<uint16_t>(Read16(group, at + 12))});
  }
  return entries;
}

bool DecodeIconImage(std::span<const uint8_t> resource, IconImage& image) {
  // Reset first so a failed decode leaves an empty image.
  image = IconImage{};
  static const uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (resource.size() >= sizeof pngSignature && memcmp(resource.data(), pngSignature, sizeof pngSignature) == 0)
    return resource.size() <= 0x7FFFFFFF && DecodePng(resource, image);
  return DecodeBitmap(resource, image);
}

}  // namespace kwplatform
