// Icons as a program's resources hold them: a group icon resource lists the images of one icon
// (their sizes and the ids of the icon resources that hold them); each icon resource is a
// device-independent bitmap with an AND mask under it, or a PNG file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kwplatform {

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows from the top, alpha 0 where transparent
};

struct IconGroupEntry {
  int width;  // as the group lists it: 0 stands for 256
  int height;
  int bitCount;
  uint16_t id;  // of the icon resource
};

// The entries of a group icon resource; empty when the bytes are not one.
std::vector<IconGroupEntry> ReadIconGroup(std::span<const uint8_t> group);

// Decodes one icon resource into pixels. False when it is neither a bitmap icon of 1, 4, 8, 24
// or 32 bits per pixel nor a PNG image.
bool DecodeIconImage(std::span<const uint8_t> resource, IconImage& image);

}  // namespace kwplatform
