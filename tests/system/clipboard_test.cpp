// Clipboard objects: one opening per object until it is closed, the first write emptying the
// clipboard, text and named formats read up to their first zero byte, and pictures read from and
// written as device-independent bitmaps, whatever another program put there.
#include "system/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/picture.h"
#include "graphics/picture_services.h"
#include "tests/graphics/picture_test_support.h"

namespace {

using picturetest::BitmapFile;
using picturetest::Canvas;
using picturetest::TestPixel;

// Holds the clipboard open from another thread, as another program would, until destroyed.
class OtherHolder {
 public:
  // The thread opens the clipboard, reports whether that worked through opened_, then holds it
  // until release_ is set. A second thread stands in for another program.
  OtherHolder()
      : thread_([this] {
          opened_.set_value(OpenClipboard(nullptr) != FALSE);
          release_.get_future().wait();
          CloseClipboard();
        }) {
    // Blocks until the thread has tried to open, so the clipboard is already held when the
    // constructor returns.
    EXPECT_TRUE(opened_.get_future().get());
  }
  // Release must be signalled before joining, or the join would wait forever on a thread still
  // waiting for release_.
  ~OtherHolder() {
    release_.set_value();
    thread_.join();
  }

 private:
  std::promise<bool> opened_;
  std::promise<void> release_;
  std::thread thread_;
};

// Whether another thread can open the clipboard now.
bool OthersCanOpen() {
  bool opened = false;
  // Opens and at once closes on a fresh thread, so the probe itself never leaves the clipboard
  // held.
  std::thread([&] {
    opened = OpenClipboard(nullptr) != FALSE;
    if (opened) CloseClipboard();
  }).join();
  return opened;
}

RuntimeString* Text(const std::string& bytes) {
  // Built from explicit bytes, so embedded zero bytes are kept.
  return StringFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Copies the bytes out and releases the string, so callers can compare a result in one expression.
std::string Take(RuntimeString* s) {
  std::string bytes(StringCText(s), static_cast<size_t>(StringLength(s)));
  StringRelease(s);
  return bytes;
}

// Puts a format on the clipboard as another program would, replacing what was there.
void PutForeign(UINT format, const std::string& bytes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // After SetClipboardData accepts the block the system owns it, so it is not freed here.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  SetClipboardData(format, block);
  CloseClipboard();
}

// What another program reads of a format: "<none>" when it is absent.
std::string ReadForeign(UINT format) {
  // "<cannot open>" tells a held clipboard apart from an absent format.
  if (!OpenClipboard(nullptr)) return "<cannot open>";
  std::string bytes = "<none>";
  if (HANDLE block = GetClipboardData(format)) {
    bytes.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return bytes;
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPictureClasses();
    RegisterClipboardClass();
    clipboardClass_ = FindClassByName("Clipboard");
    // Every test starts with this text, including its zero byte, so a test can see whether a write
    // emptied the clipboard.
    PutForeign(CF_TEXT, std::string("before", 7));
  }
  void TearDown() override {
    // Releases the objects kept by Keep, then empties the clipboard so no test sees another's
    // formats.
    for (RuntimeObject* object : kept_) RuntimeUnlockObject(object);
    RetireCurrentPort();
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }

  // Null results are not kept, so TearDown unlocks only real objects.
  RuntimeObject* Keep(RuntimeObject* object) {
    if (object) kept_.push_back(object);
    return object;
  }
  RuntimeObject* NewClipboard() { return Keep(NewInstance(clipboardClass_)); }

  void SetText(RuntimeObject* clipboard, const std::string& text) {
    RuntimeString* string = Text(text);
    clipboardSetText(clipboard, string);
    StringRelease(string);
  }
  void AddMacData(RuntimeObject* clipboard, const std::string& data, const std::string& type) {
    RuntimeString* bytes = Text(data);
    RuntimeString* name = Text(type);
    clipboardAddMacData(clipboard, bytes, name);
    StringRelease(bytes);
    StringRelease(name);
  }
  std::string MacData(RuntimeObject* clipboard, const std::string& type) {
    RuntimeString* name = Text(type);
    RuntimeString* data = clipboardMacData(clipboard, name);
    StringRelease(name);
    // "<nil>" marks a null result apart from any string that could come back.
    return data ? Take(data) : "<nil>";
  }
  bool MacDataAvailable(RuntimeObject* clipboard, const std::string& type) {
    RuntimeString* name = Text(type);
    bool available = clipboardMacDataAvailable(clipboard, name);
    StringRelease(name);
    return available;
  }

  ClassRecord* clipboardClass_ = nullptr;
  std::vector<RuntimeObject*> kept_;
};

TEST_F(ClipboardTest, AnObjectHoldsTheClipboardFromItsFirstUseUntilClosed) {
  RuntimeObject* clipboard = NewClipboard();
  // Creating the object does not open the clipboard; only its first read or write does.
  EXPECT_TRUE(OthersCanOpen());
  EXPECT_EQ(Take(clipboardTextGetter(clipboard, 0)), "before");
  EXPECT_FALSE(OthersCanOpen()) << "still open after the read";
  EXPECT_TRUE(clipboardTextAvailable(clipboard));
  clipboardClose(clipboard);
  EXPECT_TRUE(OthersCanOpen());
  // A second close on an already closed object must be harmless.
  clipboardClose(clipboard);  // closing again does nothing

  // An object opens again on its next use, and finalising it closes it.
  RuntimeObject* again = NewInstance(clipboardClass_);
  EXPECT_TRUE(clipboardTextAvailable(again));
  EXPECT_FALSE(OthersCanOpen());
  RuntimeUnlockObject(again);
  EXPECT_TRUE(OthersCanOpen());
}

TEST_F(ClipboardTest, TheFirstWriteEmptiesLaterWritesAdd) {
  const UINT named = RegisterClipboardFormatA("TEST");
  RuntimeObject* clipboard = NewClipboard();
  SetText(clipboard, "hello");
  AddMacData(clipboard, "data", "TEST");
  clipboardClose(clipboard);
  // The object writes text and named data with a terminating zero byte, so "hello" reads back as 6
  // bytes.
  EXPECT_EQ(ReadForeign(CF_TEXT), std::string("hello", 6));
  EXPECT_EQ(ReadForeign(named), std::string("data", 5));

  // Closed and written again, the object adds to what it put there without emptying it again.
  SetText(clipboard, "second");
  clipboardClose(clipboard);
  EXPECT_EQ(ReadForeign(CF_TEXT), std::string("second", 7));
  // The named data from before the close survives, showing this write did not empty the clipboard.
  EXPECT_EQ(ReadForeign(named), std::string("data", 5));

  // Another object's first write empties it.
  RuntimeObject* other = NewClipboard();
  // A nil text is written as an empty text, which the other program reads as a lone zero byte.
  clipboardTextSetter(other, 0, nullptr);
  clipboardClose(other);
  EXPECT_EQ(ReadForeign(CF_TEXT), std::string(1, '\0')) << "an empty text";
  EXPECT_EQ(ReadForeign(named), "<none>");
}

TEST_F(ClipboardTest, TextIsReadUpToItsFirstZeroByte) {
  RuntimeObject* clipboard = NewClipboard();
  SetText(clipboard, std::string("ab\0cd", 5));
  EXPECT_EQ(Take(clipboardTextGetter(clipboard, 0)), "ab");
  clipboardClose(clipboard);
  // Another program's text without any zero byte ends with its block.
  PutForeign(CF_TEXT, "xyz");
  EXPECT_EQ(Take(clipboardTextGetter(clipboard, 0)), "xyz");
  clipboardClose(clipboard);
  PutForeign(CF_TEXT, std::string("\0tail", 5));
  // Text that starts with a zero byte reads as the empty string, which comes back as null.
  EXPECT_EQ(clipboardTextGetter(clipboard, 0), nullptr) << "nothing before the zero byte is the empty string";
}

TEST_F(ClipboardTest, NamedFormatsAreFoundByName) {
  RuntimeObject* clipboard = NewClipboard();
  AddMacData(clipboard, "one", "TYPE");
  EXPECT_TRUE(MacDataAvailable(clipboard, "TYPE"));
  EXPECT_TRUE(MacDataAvailable(clipboard, "type")) << "names compare without case";
  EXPECT_FALSE(MacDataAvailable(clipboard, "OTHR"));
  EXPECT_EQ(MacData(clipboard, "TYPE"), "one");
  EXPECT_EQ(MacData(clipboard, "OTHR"), "<nil>");
  EXPECT_FALSE(clipboardTextAvailable(clipboard)) << "the first write emptied the text";

  // No format has an empty name: such a write changes nothing, and such a read finds nothing.
  AddMacData(clipboard, "lost", "");
  // No format has an empty name, so such a read finds nothing.
  EXPECT_FALSE(MacDataAvailable(clipboard, ""));
  EXPECT_EQ(MacData(clipboard, ""), "<nil>");
  clipboardClose(clipboard);
  RuntimeObject* fresh = NewClipboard();
  AddMacData(fresh, "lost", "");
  // The failed write with an empty name did not count as the object's first write, so "TYPE" is
  // still there.
  EXPECT_EQ(MacData(fresh, "TYPE"), "one") << "a write that cannot be made does not empty the clipboard";
}

TEST_F(ClipboardTest, WhileAnotherHolderHasItReadsFindNothingAndWritesDoNothing) {
  RuntimeObject* clipboard = NewClipboard();
  {
    // While the holder keeps the clipboard, reads give null or false and writes change nothing;
    // the scope ends before the clipboard is checked.
    OtherHolder holder;
    EXPECT_EQ(clipboardTextGetter(clipboard, 0), nullptr);
    EXPECT_FALSE(clipboardTextAvailable(clipboard));
    EXPECT_FALSE(clipboardPictureAvailable(clipboard));
    EXPECT_EQ(clipboardPictureGetter(clipboard, 0), nullptr);
    SetText(clipboard, "lost");
    AddMacData(clipboard, "lost", "TEST");
    clipboardClose(clipboard);
  }
  EXPECT_EQ(ReadForeign(CF_TEXT), std::string("before", 7));
  // The failed writes did not count: the object's first real write still empties.
  AddMacData(clipboard, "kept", "TEST");
  clipboardClose(clipboard);
  EXPECT_EQ(ReadForeign(CF_TEXT), "<none>");
}

TEST_F(ClipboardTest, APictureIsReadFromEachBitmapForm) {
  RuntimeObject* clipboard = NewClipboard();
  EXPECT_FALSE(clipboardPictureAvailable(clipboard));
  EXPECT_EQ(clipboardPictureGetter(clipboard, 0), nullptr) << "only text is there";
  clipboardClose(clipboard);

  struct Case {
    int depth;
    bool topDown;
  };
  const Case kCases[] = {{1, false}, {4, false}, {8, true}, {16, false}, {24, false}, {24, true}, {32, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.depth << (c.topDown ? " top-down" : ""));
    // Dropping the 14-byte file header leaves the info header and pixels, which is the layout
    // CF_DIB holds.
    PutForeign(CF_DIB, BitmapFile(5, 3, c.depth, c.topDown).substr(14));
    EXPECT_TRUE(clipboardPictureAvailable(clipboard));
    RuntimeObject* picture = Keep(clipboardPictureGetter(clipboard, 0));
    clipboardClose(clipboard);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(pictureWidthGetter(picture, 0), 5);
    EXPECT_EQ(pictureHeightGetter(picture, 0), 3);
    Canvas canvas(5, 3);
    canvas.Draw(picture, 0, 0);
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 5; x++) {
        const uint32_t expected = TestPixel(x, y, c.depth);
        // Depth-16 pixels are compared through AsStored16; every other depth must match TestPixel
        // exactly.
        EXPECT_EQ(canvas.Pixel(x, y), c.depth == 16 ? picturetest::AsStored16(expected) : expected) << x << "," << y;
      }
  }
}

TEST_F(ClipboardTest, BitmapsWithMasksAndLargerHeadersAreRead) {
  // 32 bits with the plain masks after a 40-byte header, then the same pixel with a 124-byte
  // header holding its masks.
  std::string masked(40 + 12 + 4, '\0');
  // The info header's first fields: header size 40, width 1, height 1, then planes 1 in the low
  // half and 32 bits per pixel in the high half, with bit-field compression.
  const uint32_t words[] = {40, 1, 1, 0x00200001, BI_BITFIELDS};
  memcpy(masked.data(), words, sizeof words);
  // Red, green and blue masks followed by the one pixel; with these masks the pixel reads as
  // colour 0x123456.
  const uint32_t masks[] = {0xFF0000, 0xFF00, 0xFF, 0x00123456};
  memcpy(masked.data() + 40, masks, sizeof masks);
  std::string large(124 + 4, '\0');
  const uint32_t largeWords[] = {124, 1, 1, 0x00200001, BI_BITFIELDS};
  memcpy(large.data(), largeWords, sizeof largeWords);
  memcpy(large.data() + 40, masks, 12);
  // With the 124-byte header the masks sit inside it at offset 40, and the pixel comes after the
  // whole header.
  memcpy(large.data() + 124, &masks[3], 4);
  RuntimeObject* clipboard = NewClipboard();
  for (const std::string& bitmap : {masked, large}) {
    PutForeign(CF_DIB, bitmap);
    RuntimeObject* picture = Keep(clipboardPictureGetter(clipboard, 0));
    clipboardClose(clipboard);
    ASSERT_NE(picture, nullptr) << bitmap.size();
    Canvas canvas(1, 1);
    canvas.Draw(picture, 0, 0);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x123456u) << bitmap.size();
  }
}

TEST_F(ClipboardTest, DamagedBitmapsGiveNoPicture) {
  const std::string good = BitmapFile(4, 4, 8, false).substr(14);
  // Copies the good bitmap with one 32-bit word replaced at a byte offset of the info header.
  auto withWord = [&](size_t offset, uint32_t value) {
    std::string bytes = good;
    memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"shorter than a header", good.substr(0, 39)},
      {"rows cut short", good.substr(0, good.size() - 1)},
      {"a header size past the data", withWord(0, 0x10000)},
      {"a colour count past the data", withWord(32, 0x40000000)},
      {"a colour count that wraps", withWord(32, 0xFFFFFFFF)},
      {"no width", withWord(4, 0)},
      {"a huge size", withWord(4, 0x7FFFFFFF)},
      {"compressed", withWord(16, 1)},
      {"an unknown depth", withWord(12, 0x00030001)},
      {"masks of another layout",
       [] {
         std::string bytes(40 + 12 + 4, '\0');
         const uint32_t words[] = {40, 1, 1, 0x00200001, BI_BITFIELDS, 0, 0, 0, 0, 0, 0xFF, 0xFF00, 0xFF0000};
         memcpy(bytes.data(), words, sizeof words);
         return bytes;
       }()},
  };
  RuntimeObject* clipboard = NewClipboard();
  for (const auto& c : kCases) {
    PutForeign(CF_DIB, c.bytes);
    // The DIB format is present, so availability is reported even though no picture can be made
    // from it.
    EXPECT_TRUE(clipboardPictureAvailable(clipboard)) << c.what;
    EXPECT_EQ(clipboardPictureGetter(clipboard, 0), nullptr) << c.what;
    clipboardClose(clipboard);
  }
}

TEST_F(ClipboardTest, AssigningAPicturePutsItsPixelsOnTheClipboard) {
  RuntimeObject* source = Keep(newPicture(3, 2, 32));
  // Two pixels are set on a 32-bit picture; the one left untouched is expected to read back white.
  RuntimeObject* surface = Keep(pictureRGBSurfaceGetter(source, 0));
  rgbSurfaceSetPixel(surface, 0, 0, 0xFF0000);
  rgbSurfaceSetPixel(surface, 2, 1, 0x0000FF);
  RuntimeObject* clipboard = NewClipboard();
  SetText(clipboard, "with a picture");
  clipboardPictureSetter(clipboard, 0, source);
  // Assigning nil is expected to leave the clipboard as it was.
  clipboardPictureSetter(clipboard, 0, nullptr);  // nil puts nothing
  clipboardClose(clipboard);
  // The picture was added alongside the object's text rather than replacing it.
  EXPECT_EQ(ReadForeign(CF_TEXT), std::string("with a picture", 15)) << "added to the object's text";

  RuntimeObject* reader = NewClipboard();
  ASSERT_TRUE(clipboardPictureAvailable(reader));
  RuntimeObject* copy = Keep(clipboardPictureGetter(reader, 0));
  ASSERT_NE(copy, nullptr);
  Canvas canvas(3, 2);
  canvas.Draw(copy, 0, 0);
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(canvas.Pixel(1, 0), 0xFFFFFFu);
  EXPECT_EQ(canvas.Pixel(2, 1), 0x0000FFu);
}

}  // namespace
