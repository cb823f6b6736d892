// What the X11 display makes of other programs' bytes and of the clipboard's pictures for them,
// without an X server: a BMP file's header, and DIBs too short to draw.
#include "platform/display/x11_transfers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32.h"

namespace {

// A bottom-up 24-bit DIB whose pixel bytes are given in number.
std::vector<unsigned char> Dib(int width, int height, size_t pixelBytes) {
  const BITMAPINFOHEADER header = {sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<unsigned char> dib(sizeof header + pixelBytes, 0x7F);
  memcpy(dib.data(), &header, sizeof header);
  return dib;
}

uint32_t Little32(const std::vector<unsigned char>& bytes, size_t at) {
  uint32_t value;
  memcpy(&value, bytes.data() + at, 4);
  return value;
}

TEST(X11TransfersTest, ABmpFileHasAFourteenByteHeaderThatFindsThePixels) {
  const std::vector<unsigned char> dib = Dib(2, 2, 16);  // rows of 6 bytes, padded to 8
  const std::vector<unsigned char> bmp = kwplatform::BmpOf(dib);
  ASSERT_EQ(bmp.size(), 14 + dib.size());
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Little32(bmp, 2), bmp.size());
  EXPECT_EQ(Little32(bmp, 6), 0u) << "the two reserved words";
  EXPECT_EQ(Little32(bmp, 10), 14u + 40u);
  // Read back as another program's BMP, it is the same DIB.
  EXPECT_EQ(kwplatform::ClipboardDibFromSelection(bmp, false), dib);
}

TEST(X11TransfersTest, DibsThatLackTheirRowsAreNotDrawn) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(kwplatform::DibPixels(Dib(2, 2, 16), &width, &height, &pixels));
  EXPECT_EQ(pixels.size(), 4u);
  EXPECT_FALSE(kwplatform::DibPixels(Dib(2, 2, 15), &width, &height, &pixels)) << "a row cut short";
  EXPECT_FALSE(kwplatform::DibPixels(Dib(3000, 3000, 8), &width, &height, &pixels));
  EXPECT_TRUE(kwplatform::BmpOf(std::vector<unsigned char>(12, 0)).empty()) << "shorter than a header";
}

// A 2 x 1 PNG: a red pixel and a blue one.
const std::vector<unsigned char> kRedBluePng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B, 0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0x00, 0x04, 0xFF, 0x01, 0x07, 0x00, 0x01, 0xFF,
    0xE2, 0x23, 0x9E, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST(X11TransfersTest, APngThatClaimsMoreThanItHoldsOrAHugePictureGivesNoDib) {
  std::vector<unsigned char> dib = kwplatform::ClipboardDibFromSelection(kRedBluePng, true);
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(kwplatform::DibPixels(dib, &width, &height, &pixels));
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));

  std::vector<unsigned char> longChunk = kRedBluePng;
  longChunk[33 + 2] = 0x40;  // the IDAT chunk claims 4 MB more than the file holds
  EXPECT_TRUE(kwplatform::ClipboardDibFromSelection(longChunk, true).empty());
  std::vector<unsigned char> huge = kRedBluePng;
  huge[16] = huge[20] = 0x01;  // 16 million pixels a side
  EXPECT_TRUE(kwplatform::ClipboardDibFromSelection(huge, true).empty());
}

}  // namespace
