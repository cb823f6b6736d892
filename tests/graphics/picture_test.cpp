// Pictures: memory pictures of every depth, ".bmp" files read back pixel for pixel, damaged
// files, transparent and scaled drawing, RGB surfaces and pictures stored in the application
// image.
#include "graphics/picture.h"

#include <gtest/gtest.h>

#include "files/folder_item.h"
#include "graphics/graphics_services.h"
#include "graphics/memory_image.h"
#include "graphics/picture_image.h"
#include "graphics/rgb_surface.h"
#include "core/class_registry.h"
#include "loader/startup.h"
#include "picture_test_support.h"
#include "tests/files/files_test_support.h"

namespace {

using picturetest::BitmapFile;
using picturetest::Canvas;
using picturetest::TestPixel;

constexpr uint32_t White = 0xFFFFFF, Red = 0xFF0000, Blue = 0x0000FF, Black = 0;

class PictureTest : public FolderFixture {
 protected:
  void TearDown() override {
    RetireCurrentPort();
    FolderFixture::TearDown();
  }
  RuntimeObject* Open(const std::string& name) {
    RuntimeObject* item = Keep(NewFolderItem(Windows(name).c_str()));
    return Keep(FolderItemOpenImage(item));
  }
  RuntimeObject* NewPictureKept(int width, int height, int depth) { return Keep(newPicture(width, height, depth)); }
};

TEST_F(PictureTest, MemoryPicturesStartWhiteInTheLayoutOfTheirDepth) {
  const struct {
    int depth;
    int32_t bytesPerRow;  // for a width of 10
    uint8_t whiteByte;    // the first byte of a white row
  } cases[] = {{1, 4, 0x00}, {2, 4, 0x00}, {4, 8, 0x00}, {8, 12, 215}, {16, 20, 0xFF}, {32, 40, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    RuntimeObject* picture = NewPictureKept(10, 10, c.depth);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(pictureWidthGetter(picture, 0), 10);
    EXPECT_EQ(pictureHeightGetter(picture, 0), 10);
    uint8_t* pixels = nullptr;
    int32_t bytesPerRow = 0;
    ASSERT_TRUE(PictureImageOf(picture)->PixelBuffer(c.depth, &pixels, &bytesPerRow));
    EXPECT_EQ(bytesPerRow, c.bytesPerRow);
    EXPECT_EQ(pixels[0], c.whiteByte);
    EXPECT_EQ(pixels[9 * bytesPerRow], c.whiteByte);
    Canvas canvas(12, 12);
    canvas.Fill(Red);
    canvas.Draw(picture, 1, 1);
    EXPECT_EQ(canvas.Pixel(1, 1), White);
    EXPECT_EQ(canvas.Pixel(10, 10), White);
    EXPECT_EQ(canvas.Pixel(11, 11), Red);
  }
  // Depths outside the picture depths make a 32-bit picture; impossible sizes make none.
  uint8_t* pixels = nullptr;
  int32_t bytesPerRow = 0;
  EXPECT_TRUE(PictureImageOf(NewPictureKept(3, 3, 24))->PixelBuffer(32, &pixels, &bytesPerRow));
  EXPECT_EQ(newPicture(0, 10, 32), nullptr);
  EXPECT_EQ(newPicture(10, -1, 32), nullptr);
  EXPECT_EQ(newPicture(1 << 20, 1 << 20, 32), nullptr);
  EXPECT_EQ(pictureWidthGetter(nullptr, 0), 0);
}

TEST_F(PictureTest, RGBSurfaceReadsAndWritesInsideThePictureOnly) {
  RuntimeObject* picture = newPicture(10, 10, 32);
  RuntimeObject* surface = Keep(pictureRGBSurfaceGetter(picture, 0));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(rgbSurfaceGetPixel(surface, 0, 0), 0xFFFFFF);
  EXPECT_EQ(rgbSurfaceGetPixel(surface, 10, 0), 0);
  EXPECT_EQ(rgbSurfaceGetPixel(surface, 0, -1), 0);
  rgbSurfaceSetPixel(surface, 3, 4, 0x123456);
  rgbSurfaceSetPixel(surface, 10, 4, 0x123456);   // outside: ignored
  rgbSurfaceSetPixel(surface, -1, 0, 0x123456);
  EXPECT_EQ(rgbSurfaceGetPixel(surface, 3, 4), 0x123456);
  // The surface keeps the picture and its pixels alive.
  RuntimeUnlockObject(picture);
  EXPECT_EQ(rgbSurfaceGetPixel(surface, 3, 4), 0x123456);
  // What the surface writes, drawing shows.
  Canvas canvas(10, 10);
  canvas.Draw(reinterpret_cast<RGBSurfaceObject*>(surface)->picture, 0, 0);
  EXPECT_EQ(canvas.Pixel(3, 4), 0x123456u);
  // Pictures whose pixels are not 32-bit words have no surface.
  EXPECT_EQ(pictureRGBSurfaceGetter(NewPictureKept(10, 10, 8), 0), nullptr);
  EXPECT_EQ(pictureRGBSurfaceGetter(nullptr, 0), nullptr);
}

TEST_F(PictureTest, BitmapFilesOfEveryDepthReadBackPixelForPixel) {
  for (int depth : {1, 4, 8, 16, 24, 32})
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << depth << " bits, " << (topDown ? "top-down" : "bottom-up"));
      const int width = 13, height = 5;
      Put("image.BMP", BitmapFile(width, height, depth, topDown));
      RuntimeObject* picture = Open("image.BMP");
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(pictureWidthGetter(picture, 0), width);
      EXPECT_EQ(pictureHeightGetter(picture, 0), height);
      EXPECT_EQ(pictureImageCountGetter(picture, 0), 1);
      EXPECT_EQ(pictureRGBSurfaceGetter(picture, 0), nullptr);
      Canvas canvas(width, height);
      canvas.Draw(picture, 0, 0);
      for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
          const uint32_t expected = TestPixel(x, y, depth);
          ASSERT_EQ(canvas.Pixel(x, y), depth == 16 ? picturetest::AsStored16(expected) : expected)
              << x << "," << y;
        }
    }
}

TEST_F(PictureTest, DamagedBitmapFilesGiveNil) {
  const std::string good = BitmapFile(4, 4, 8, false);
  auto with = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    picturetest::Put32(bytes, at, value);
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"no signature", "XM" + good.substr(2)},
      {"file header only", good.substr(0, 14)},
      {"truncated info header", good.substr(0, 40)},
      {"truncated pixel rows", good.substr(0, good.size() - 1)},
      {"pixel offset past the end", with(10, 0x7FFFFFFF)},
      {"pixel offset inside the header", with(10, 20)},
      {"info header larger than its room", with(14, 4000)},
      {"huge width", with(18, 0x7FFFFFFF)},
      {"huge height", with(22, 0x80000001)},
      {"zero width", with(18, 0)},
      {"negative width", with(18, static_cast<uint32_t>(-4))},
      {"colour table over the pixels", with(46, 200)},
      {"run-length compression", with(30, 1)},
      {"unknown depth", with(28, 3)},
      {"two planes", with(26, 2)},
  };
  for (const auto& c : cases) {
    Put("bad.bmp", c.bytes);
    EXPECT_EQ(Open("bad.bmp"), nullptr) << c.what;
  }
  // A file that does not exist, and other formats without an image importer.
  EXPECT_EQ(Open("missing.bmp"), nullptr);
  Put("image.png", good);
  EXPECT_EQ(Open("image.png"), nullptr);
  EXPECT_EQ(FolderItemOpenImage(nullptr), nullptr);
}

TEST_F(PictureTest, TransparentDrawingLeavesTheBackgroundWhereThePictureIsWhite) {
  for (int depth : {1, 8, 16, 32}) {
    SCOPED_TRACE(depth);
    RuntimeObject* picture = NewPictureKept(4, 4, depth);
    RuntimeObject* surface = nullptr;
    // A black dot at (1, 1), drawn through the GDI surface of the picture.
    HDC dc = static_cast<MemoryImage*>(PictureImageOf(picture))->AcquireDC();
    SetPixel(dc, 1, 1, RGB(0, 0, 0));
    static_cast<MemoryImage*>(PictureImageOf(picture))->ReleaseDC();
    PictureImageOf(picture)->NoteChange();
    Canvas canvas(4, 4);
    canvas.Fill(Red);
    pictureTransparentSetter(picture, 0, 1);
    EXPECT_EQ(pictureTransparentGetter(picture, 0), 1);
    canvas.Draw(picture, 0, 0);
    EXPECT_EQ(canvas.Pixel(0, 0), Red);
    EXPECT_EQ(canvas.Pixel(1, 1), Black);
    // A change after the mask was built shows in the next drawing.
    if (depth == 32) {
      surface = Keep(pictureRGBSurfaceGetter(picture, 0));
      rgbSurfaceSetPixel(surface, 2, 2, static_cast<int32_t>(Blue));
      canvas.Draw(picture, 0, 0);
      EXPECT_EQ(canvas.Pixel(2, 2), Blue);
      rgbSurfaceSetPixel(surface, 2, 2, static_cast<int32_t>(White));
      canvas.Fill(Red);
      canvas.Draw(picture, 0, 0);
      EXPECT_EQ(canvas.Pixel(2, 2), Red);
    }
    // Opaque again: white is drawn.
    pictureTransparentSetter(picture, 0, 0);
    canvas.Draw(picture, 0, 0);
    EXPECT_EQ(canvas.Pixel(0, 0), White);
  }
  // Depths 2 and 4 and bitmap files always draw opaque.
  Canvas canvas(4, 4);
  canvas.Fill(Red);
  RuntimeObject* grey = NewPictureKept(4, 4, 4);
  pictureTransparentSetter(grey, 0, 1);
  canvas.Draw(grey, 0, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), White);
  Put("white.bmp", BitmapFile(2, 2, 24, false));
  RuntimeObject* file = Open("white.bmp");
  pictureTransparentSetter(file, 0, 1);
  canvas.Fill(Red);
  canvas.Draw(file, 0, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), White);  // TestPixel(0, 0) is white
}

TEST_F(PictureTest, DrawingScalesTheSourceIntoTheDestinationAndAnOmittedSourceIsItsSize) {
  Put("image.bmp", BitmapFile(4, 2, 24, true));
  RuntimeObject* picture = Open("image.bmp");
  Canvas canvas(20, 20, 5, 5);  // a device whose window coordinates start at (5, 5)
  canvas.Fill(Black);
  // Twice the size: each picture pixel covers 2 x 2 device pixels, placed from the device's
  // top left (Graphics coordinates are relative to the device).
  canvas.Draw(picture, 1, 1, 8, 4, 0, 0, 4, 2);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) ASSERT_EQ(canvas.Pixel(1 + x, 1 + y), TestPixel(x / 2, y / 2, 24)) << x << "," << y;
  EXPECT_EQ(canvas.Pixel(9, 1), Black);
  // Without a source size the source is as large as the destination: the picture's top left
  // part, unscaled.
  canvas.Fill(Black);
  canvas.Draw(picture, 1, 1, 3, 1);
  for (int x = 0; x < 3; x++) EXPECT_EQ(canvas.Pixel(1 + x, 1), TestPixel(x, 0, 24)) << x;
  EXPECT_EQ(canvas.Pixel(4, 1), Black);
  EXPECT_EQ(canvas.Pixel(1, 2), Black);
  // A part of the picture, at its own size, and under the port's origin.
  canvas.Fill(Black);
  canvas.Draw(picture, 0, 0, 2, 1, 2, 1, 2, 1);
  EXPECT_EQ(canvas.Pixel(0, 0), TestPixel(2, 1, 24));
  EXPECT_EQ(canvas.Pixel(1, 0), TestPixel(3, 1, 24));
  EXPECT_EQ(canvas.Pixel(2, 0), Black);
  PortSetOrigin(canvas.port(), 3, 0);
  canvas.Fill(Black);
  canvas.Draw(picture, 3, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), TestPixel(0, 0, 24));
  // Nothing happens for nil.
  canvas.Draw(nullptr, 0, 0);
  RuntimeGraphicsDrawPicture(nullptr, picture, 0, 0, -10000, -10000, 0, 0, -10000, -10000);
}

TEST_F(PictureTest, DrawingIntoAPictureThroughItsGraphics) {
  const struct {
    int depth;
    uint8_t redByte;  // the first byte of a red pixel
  } cases[] = {{8, 180}, {16, 0x00}, {32, 0x00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    RuntimeObject* picture = NewPictureKept(10, 10, c.depth);
    RuntimeObject* graphics = Keep(pictureGraphicsGetter(picture, 0));
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(Keep(pictureGraphicsGetter(picture, 0)), graphics) << "made once and kept";
    EXPECT_EQ(graphicsWidthGetter(graphics, 0), 10);
    graphicsForeColorSetter(graphics, 0, static_cast<int32_t>(Red));
    RuntimeGraphicsFillRect(graphics, 2, 2, 3, 3);
    RetireCurrentPort();
    uint8_t* pixels = nullptr;
    int32_t bytesPerRow = 0;
    PictureImageOf(picture)->PixelBuffer(c.depth, &pixels, &bytesPerRow);
    EXPECT_EQ(pixels[2 * bytesPerRow + 2 * c.depth / 8], c.redByte);
    // Drawn transparent, the red square covers the background and the rest lets it show.
    pictureTransparentSetter(picture, 0, 1);
    Canvas canvas(10, 10);
    canvas.Fill(Blue);
    canvas.Draw(picture, 0, 0);
    EXPECT_EQ(canvas.Pixel(3, 3), Red);
    EXPECT_EQ(canvas.Pixel(0, 0), Blue);
    // Drawing again after the mask was made: the change shows.
    RuntimeGraphicsFillRect(graphics, 0, 0, 1, 1);
    canvas.Draw(picture, 0, 0);
    EXPECT_EQ(canvas.Pixel(0, 0), Red);
  }
  // The Graphics object may outlive its picture and still draws into live pixels.
  RuntimeObject* picture = newPicture(4, 4, 32);
  RuntimeObject* graphics = Keep(pictureGraphicsGetter(picture, 0));
  RuntimeUnlockObject(picture);
  RuntimeGraphicsFillRect(graphics, 0, 0, 4, 4);
  RetireCurrentPort();
  // Pictures from bitmap files and stored pictures have none.
  Put("image.bmp", BitmapFile(2, 2, 24, false));
  EXPECT_EQ(pictureGraphicsGetter(Open("image.bmp"), 0), nullptr);
  EXPECT_EQ(pictureGraphicsGetter(nullptr, 0), nullptr);
}

TEST_F(PictureTest, IndexedImageOfASingleImagePictureSharesItsImage) {
  RuntimeObject* picture = NewPictureKept(2, 2, 32);
  RuntimeObject* same = Keep(pictureIndexedImage(picture, 1));
  ASSERT_NE(same, nullptr);
  EXPECT_NE(same, picture);
  EXPECT_EQ(PictureImageOf(same), PictureImageOf(picture));
  EXPECT_EQ(PictureImageOf(picture)->References(), 2);
  EXPECT_EQ(pictureImageCountGetter(picture, 0), 1);
  EXPECT_EQ(pictureIndexedImage(nullptr, 1), nullptr);
}

// A stored picture as the application image holds it: depth, width, height, byte count, rows.
std::vector<uint8_t> StoredPicture(int depth, int width, int height, const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> bytes(16);
  const uint32_t words[4] = {static_cast<uint32_t>(depth), static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height), static_cast<uint32_t>(rows.size())};
  memcpy(bytes.data(), words, sizeof words);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

TEST_F(PictureTest, StoredPicturesDrawFromTheImageAndGetTheirWhiteBack) {
  RegisterPictureClasses();
  // A picture item as start-up makes it: the object, then its image over the stored bytes.
  auto item = [&](const std::vector<uint8_t>& stored, uint32_t available) {
    RuntimeObject* picture = Keep(NewInstance(FindClassByName("Picture")));
    TheStartupHooks().buildPictureImage(picture, stored.data(), available);
    return picture;
  };
  // 2 x 1 at 16 bits: white, then blue.
  const std::vector<uint8_t> stored = StoredPicture(16, 2, 1, {0xFF, 0x7F, 0x1F, 0x00});
  RuntimeObject* picture = item(stored, static_cast<uint32_t>(stored.size()));
  EXPECT_EQ(pictureWidthGetter(picture, 0), 2);
  EXPECT_EQ(pictureHeightGetter(picture, 0), 1);
  Canvas canvas(2, 1);
  canvas.Fill(Red);
  pictureTransparentSetter(picture, 0, 1);
  canvas.Draw(picture, 0, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), Red);
  EXPECT_EQ(canvas.Pixel(1, 0), Blue);
  pictureTransparentSetter(picture, 0, 0);
  canvas.Draw(picture, 0, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), White);
  EXPECT_EQ(canvas.Pixel(1, 0), Blue);
  EXPECT_EQ(pictureRGBSurfaceGetter(picture, 0), nullptr);

  // Rows cut short by the end of the image: what is there is drawn, nothing beyond is read.
  const std::vector<uint8_t> cut = StoredPicture(32, 2, 2, std::vector<uint8_t>(16, 0xFF));
  RuntimeObject* shortened = item(cut, 20);
  canvas.Fill(Red);
  canvas.Draw(shortened, 0, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), White);
  EXPECT_EQ(canvas.Pixel(1, 0), Black);
  // No picture at all (depth 0), and a header that is not all there.
  const std::vector<uint8_t> none = StoredPicture(0, 5, 5, {});
  for (uint32_t available : {16u, 8u}) {
    RuntimeObject* empty = item(none, available);
    EXPECT_EQ(pictureWidthGetter(empty, 0), 0);
    canvas.Draw(empty, 0, 0);
  }
}

}  // namespace
