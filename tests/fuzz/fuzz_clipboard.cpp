// Puts arbitrary bytes on the clipboard, as another program could, and reads them back through
// a Clipboard object: as text (CF_TEXT, and a named format), which must be the bytes up to the
// first zero byte and never past the block, and as a picture (CF_DIB), which must be made only
// from what the block holds and, written back, must read back as the same bitmap.
//
// Input: byte 0 chooses the formats the bytes go under (bit 0 CF_TEXT, bit 1 CF_DIB, bit 2 the
// named format "TEXT"; none: all three), then the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/builtin_classes.h"
#include "platform/win32.h"
#include "system/clipboard.h"
#include "system/clipboard_picture.h"
#include "tests/fuzz/fuzz_support.h"

using fuzzsupport::Take;

namespace {

void Put(UINT format, const uint8_t* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) abort();
  if (size > 0) {
    memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
  }
  if (SetClipboardData(format, block) == nullptr) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  static ClassRecord* clipboardClass = [] {
    RegisterCoreBuiltInClasses();
    return FindClassByName("Clipboard");
  }();
  static RuntimeString* named = StringFromCString("TEXT");
  if (size < 1) return 0;
  // The layer's clipboard takes no empty block.
  const unsigned formats = size == 1 ? 0 : input[0] & 7 ? input[0] & 7 : 7;
  const uint8_t* bytes = input + 1;
  const size_t count = size - 1;
  if (!OpenClipboard(nullptr) || !EmptyClipboard()) abort();
  if (formats & 1) Put(CF_TEXT, bytes, count);
  if (formats & 2) Put(CF_DIB, bytes, count);
  if (formats & 4) Put(RegisterClipboardFormatA("TEXT"), bytes, count);
  CloseClipboard();

  const std::string text(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), count));
  RuntimeObject* clipboard = NewInstance(clipboardClass);
  if (clipboardTextAvailable(clipboard) != ((formats & 1) != 0)) abort();
  if ((formats & 1) && Take(clipboardTextGetter(clipboard, 0)) != text) abort();
  if ((formats & 4) && Take(clipboardMacData(clipboard, named)) != text) abort();
  RuntimeObject* picture = clipboardPictureGetter(clipboard, 0);
  RuntimeUnlockObject(clipboard);
  if (picture && !(formats & 2)) abort();
  if (picture) {
    const std::vector<uint8_t> packed = PackedBitmapOfPicture(picture);
    if (!packed.empty()) {
      RuntimeObject* again = PictureFromPackedBitmap(packed.data(), packed.size());
      if (again == nullptr || PackedBitmapOfPicture(again) != packed) abort();
      RuntimeUnlockObject(again);
    }
    RuntimeUnlockObject(picture);
  }
  // Nothing stays on the clipboard between inputs (nor when the fuzzer ends).
  if (!OpenClipboard(nullptr) || !EmptyClipboard()) abort();
  CloseClipboard();
  return 0;
}
