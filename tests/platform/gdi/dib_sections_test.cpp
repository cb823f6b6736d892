// DIB sections of every depth: row layout, colour tables, the nearest colour a drawing stores,
// live pixels shared by GDI and the application, device bitmaps made from packed bits, and blits
// between depths.
#include <cstring>
#include <vector>

#include "tests/platform/gdi/gdi_test_support.h"

namespace {

using gditest::Canvas;

// The colour tables pictures use, by depth (empty above 8 bits).
std::vector<RGBQUAD> PictureTable(int depth) {
  std::vector<RGBQUAD> table;
  auto add = [&](int r, int g, int b) {
    table.push_back({static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0});
  };
  if (depth == 1) {
    add(255, 255, 255);
    add(0, 0, 0);
  } else if (depth == 2) {
    add(255, 255, 255);
    add(192, 192, 192);
    add(128, 128, 128);
    add(0, 0, 0);
  } else if (depth == 4) {
    for (int i = 0; i < 16; i++) add(255 - i * 255 / 15, 255 - i * 255 / 15, 255 - i * 255 / 15);
  } else if (depth == 8) {
    for (int r = 0; r < 6; r++)
      for (int g = 0; g < 6; g++)
        for (int b = 0; b < 6; b++) add(51 * r, 51 * g, 51 * b);
    while (table.size() < 256) add(0, 0, 0);
  }
  return table;
}

// A BITMAPINFO with room for a full colour table.
struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];

  DibInfo(int width, int height, int depth, const std::vector<RGBQUAD>& table) {
    memset(this, 0, sizeof *this);
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(depth);
    header.biCompression = BI_RGB;
    for (size_t i = 0; i < table.size(); i++) colors[i] = table[i];
  }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// A memory DC over a DIB section, released at the end of the scope.
class Section {
 public:
  Section(int width, int height, int depth, const std::vector<RGBQUAD>& table) {
    DibInfo info(width, height, depth, table);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, info.info(), DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    if (bitmap_) previous_ = SelectObject(dc_, bitmap_);
  }
  ~Section() {
    if (bitmap_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  uint8_t* bits() const { return bits_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint8_t* bits_ = nullptr;
};

void Fill(HDC dc, int width, int height, COLORREF color) {
  const RECT area = {0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

TEST(DibSections, RowsAreWordAlignedAndWhiteStoresTheTablesWhite) {
  struct Case {
    int depth, width, bytesPerRow;
    std::vector<uint8_t> whiteRow;  // the first bytes of a row filled with white
  } cases[] = {
      {1, 33, 8, {0x00, 0x00, 0x00, 0x00, 0x00}},
      {2, 17, 8, {0x00, 0x00, 0x00, 0x00, 0x00}},
      {4, 9, 8, {0x00, 0x00, 0x00, 0x00, 0x00}},
      {8, 5, 8, {215, 215, 215, 215, 215, 0, 0, 0}},
      {16, 3, 8, {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0}},
      {24, 3, 12, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
      {32, 2, 8, {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Section section(c.width, -2, c.depth, PictureTable(c.depth));
    ASSERT_NE(section.bitmap(), nullptr);
    DIBSECTION description;
    ASSERT_EQ(GetObjectA(section.bitmap(), sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.dsBm.bmWidthBytes, c.bytesPerRow);
    EXPECT_EQ(description.dsBm.bmBitsPixel, c.depth);
    EXPECT_EQ(description.dsBm.bmBits, section.bits());
    memset(section.bits(), 0xA5, static_cast<size_t>(c.bytesPerRow) * 2);
    Fill(section.dc(), c.width, 2, RGB(255, 255, 255));
    // Both rows take white; the bits after the last pixel are not touched.
    for (int row = 0; row < 2; row++) {
      const uint8_t* bytes = section.bits() + row * c.bytesPerRow;
      const int bits = c.width * c.depth;
      for (int i = 0; i < bits / 8; i++) EXPECT_EQ(bytes[i], c.whiteRow[static_cast<size_t>(i)]) << "byte " << i;
      if (bits % 8) {
        EXPECT_EQ(bytes[bits / 8], 0xA5 & (0xFF >> bits % 8));
      }
      for (int i = (bits + 7) / 8; i < c.bytesPerRow; i++) EXPECT_EQ(bytes[i], 0xA5) << "padding " << i;
      EXPECT_EQ(GetPixel(section.dc(), c.width - 1, row), RGB(255, 255, 255));
    }
  }
}

TEST(DibSections, DrawingStoresTheNearestEntryTheFirstOnTies) {
  struct Case {
    int depth;
    COLORREF drawn;
    COLORREF readBack;
  } cases[] = {
      {1, RGB(128, 128, 128), RGB(255, 255, 255)},  // nearer white
      {1, RGB(127, 127, 127), RGB(0, 0, 0)},
      {2, RGB(160, 160, 160), RGB(192, 192, 192)},  // halfway: the first entry wins
      {4, RGB(200, 10, 10), RGB(68, 68, 68)},
      {8, RGB(250, 20, 130), RGB(255, 0, 153)},
      {8, RGB(0, 0, 0), RGB(0, 0, 0)},
      {16, RGB(4, 12, 255), RGB(0, 8, 255)},  // 4 lies between 0 and 8: the lower wins
      {24, RGB(1, 2, 3), RGB(1, 2, 3)},
      {32, RGB(1, 2, 3), RGB(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " bits, colour " << std::hex << c.drawn);
    Section section(4, 4, c.depth, PictureTable(c.depth));
    Fill(section.dc(), 4, 4, c.drawn);
    EXPECT_EQ(GetPixel(section.dc(), 3, 3), c.readBack);
    EXPECT_EQ(SetPixel(section.dc(), 0, 0, c.drawn), c.readBack);
  }
  // Black of the 8-bit cube is index 0, never one of the black entries 216 to 255.
  Section cube(1, 1, 8, PictureTable(8));
  Fill(cube.dc(), 1, 1, RGB(0, 0, 0));
  EXPECT_EQ(cube.bits()[0], 0);
}

TEST(DibSections, DirectWritesAndDrawingSeeEachOtherInBothRowOrders) {
  for (int height : {3, -3}) {
    SCOPED_TRACE(height);
    Section section(4, height, 4, PictureTable(4));
    memset(section.bits(), 0x00, 12);  // all white (index 0)
    // The first row in memory is the top one for a negative height, the bottom one otherwise.
    section.bits()[0] = 0xF0;  // pixel 0 black (index 15), pixel 1 white
    const int firstRowInMemory = height < 0 ? 0 : 2;
    EXPECT_EQ(GetPixel(section.dc(), 0, firstRowInMemory), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(section.dc(), 1, firstRowInMemory), RGB(255, 255, 255));
    SetPixel(section.dc(), 3, firstRowInMemory, RGB(0, 0, 0));
    EXPECT_EQ(section.bits()[1], 0x0F);
  }
}

TEST(DibSections, RefusesWhatItCannotDraw) {
  DibInfo compressed(4, 4, 8, PictureTable(8));
  compressed.header.biCompression = 1;  // run-length coded
  DibInfo depth(4, 4, 12, {});
  DibInfo huge(1 << 16, 1 << 16, 1, PictureTable(1));
  DibInfo empty(0, 4, 32, {});
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = &bits;
  for (const DibInfo* info : {&compressed, &depth, &huge, &empty}) {
    EXPECT_EQ(CreateDIBSection(dc, info->info(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
  }
  // A colour table of palette indexes is not supported.
  DibInfo indexed(4, 4, 8, PictureTable(8));
  EXPECT_EQ(CreateDIBSection(dc, indexed.info(), DIB_PAL_COLORS, &bits, nullptr, 0), nullptr);
  DeleteDC(dc);
}

TEST(DibSections, DeviceBitmapsAreMadeFromPackedBitsOfEveryDepth) {
  // A 3 x 2 image, bottom-up: the bottom row red, green, blue; the top row black, white, grey.
  const COLORREF expected[2][3] = {{RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128)},
                                   {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}};
  // The colour table for the indexed depths: the six colours in order.
  std::vector<RGBQUAD> six = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0},
                              {0, 0, 0, 0},   {255, 255, 255, 0}, {128, 128, 128, 0}};
  struct Case {
    int depth;
    std::vector<uint8_t> bits;  // bottom row first
  } cases[] = {
      {4, {0x01, 0x20, 0, 0, 0x34, 0x50, 0, 0}},
      {8, {0, 1, 2, 0, 3, 4, 5, 0}},
      {16, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0x00, 0x00, 0xFF, 0x7F, 0x10, 0x42, 0, 0}},
      {24, {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 128, 128, 128, 0, 0, 0}},
      {32, {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 0, 0, 0, 9, 255, 255, 255, 9, 128, 128, 128, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    DibInfo info(3, 2, c.depth, c.depth <= 8 ? six : std::vector<RGBQUAD>{});
    if (c.depth <= 8) info.header.biClrUsed = 6;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &info.header, CBM_INIT, c.bits.data(), info.info(), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(bitmap, nullptr);
    BITMAP description;
    ASSERT_EQ(GetObjectA(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 3);
    EXPECT_EQ(description.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < 3; x++) {
        COLORREF pixel = GetPixel(dc, x, y);
        if (c.depth == 16 && expected[y][x] == RGB(128, 128, 128)) {
          EXPECT_EQ(pixel, RGB(132, 132, 132)) << x << "," << y;  // 5-bit grey 16 widened
        } else {
          EXPECT_EQ(pixel, expected[y][x]) << x << "," << y;
        }
      }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST(DibSections, OneBitMaskAndMaskedCopyDrawTransparently) {
  // Mask (table black, white): white where the picture is see-through. The masked copy is
  // black there. SRCAND with the mask then SRCPAINT with the copy leaves the destination where
  // the mask is white.
  std::vector<RGBQUAD> maskTable = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  Section mask(2, -1, 1, maskTable);
  mask.bits()[0] = 0x40;  // pixel 0 black (opaque), pixel 1 white (see-through)
  Canvas copy(2, 1);
  copy.bits()[0] = 0x000000FF;  // blue
  copy.bits()[1] = 0x00000000;
  Canvas destination(4, 2);
  destination.Clear(0x00FF0000);  // red
  EXPECT_TRUE(StretchBlt(destination.dc(), 0, 0, 4, 2, mask.dc(), 0, 0, 2, 1, SRCAND));
  EXPECT_TRUE(StretchBlt(destination.dc(), 0, 0, 4, 2, copy.dc(), 0, 0, 2, 1, SRCPAINT));
  EXPECT_PICTURE(destination.Picture(), {"BBRR", "BBRR"});
  // A 1-bit source of another table expands through it.
  std::vector<RGBQUAD> greenBlue = {{0, 255, 0, 0}, {255, 0, 0, 0}};
  Section twoColours(2, 1, 1, greenBlue);
  twoColours.bits()[0] = 0x80;
  EXPECT_TRUE(BitBlt(destination.dc(), 0, 0, 2, 1, twoColours.dc(), 0, 0, SRCCOPY));
  EXPECT_PICTURE(destination.Picture(), {"BGRR", "BBRR"});
}

TEST(DibSections, BlitsIntoPackedSectionsStoreNearestColours) {
  Canvas source(2, 1);
  source.bits()[0] = 0x00FFFFFF;
  source.bits()[1] = 0x00FF0000;
  Section cube(4, -1, 8, PictureTable(8));
  EXPECT_TRUE(StretchBlt(cube.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(std::vector<uint8_t>(cube.bits(), cube.bits() + 4), (std::vector<uint8_t>{215, 215, 180, 180}));
  // Blitting within one packed section reads the pixels as they were.
  EXPECT_TRUE(BitBlt(cube.dc(), 1, 0, 3, 1, cube.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(std::vector<uint8_t>(cube.bits(), cube.bits() + 4), (std::vector<uint8_t>{215, 215, 215, 180}));
}

TEST(DibSections, StretchDIBitsCopiesPackedBits) {
  std::vector<RGBQUAD> table = {{255, 255, 255, 0}, {0, 0, 255, 0}};
  DibInfo info(3, 2, 1, table);  // bottom-up: the first row in memory is the bottom one
  const uint8_t bits[8] = {0x20, 0, 0, 0, 0x80, 0, 0, 0};
  Canvas destination(3, 2);
  EXPECT_EQ(StretchDIBits(destination.dc(), 0, 0, 3, 2, 0, 0, 3, 2, bits, info.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_PICTURE(destination.Picture(), {"R..", "..R"});
}

}  // namespace
