// Feeds what other X programs hand over to the X11 display's readers, with no X server: a
// dropped text/uri-list, selection text in UTF-8 and Latin-1, PNG and BMP pictures made into
// packed DIBs, and the DIBs the clipboard may hold made into pixels and BMP files for other
// programs. Nothing may be read outside the bytes; text comes out zero-terminated with every line
// feed after a carriage return; a picture that came in is drawn again at its size.
//
// Input: byte 0 chooses the reader (0 uri-list, 1 UTF-8 text, 2 Latin-1 text, 3 PNG, 4 BMP file,
// 5 a CF_DIB of the clipboard), then the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/x11_transfers.h"
#include "platform/win32.h"

namespace {

// A DIB the clipboard holds, read the ways another program may ask for it.
void OfferDib(const std::vector<unsigned char>& dib, int expectedWidth, int expectedHeight) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  bool drawn = kwplatform::DibPixels(dib, &width, &height, &pixels);
  if (drawn && pixels.size() != static_cast<size_t>(width) * height) abort();
  // A picture that came in whole draws again at its size (GDI draws up to 16384 pixels a side).
  if (expectedWidth > 0 && expectedWidth <= 16384 && expectedHeight <= 16384 &&
      (!drawn || width != expectedWidth || height != expectedHeight))
    abort();
  std::vector<unsigned char> bmp = kwplatform::BmpOf(dib);
  if (bmp.size() != (dib.size() < 40 ? 0 : dib.size() + 14)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 1) return 0;
  // An exact-size copy, so that the sanitizer sees any read past its end.
  const std::vector<unsigned char> bytes(input + 1, input + size);
  switch (input[0] % 6) {
    case 0: {
      const std::string list(bytes.begin(), bytes.end());
      for (const std::string& path : kwplatform::FilesOfUriList(list))
        if (path.empty() || path[0] != '/') abort();
      break;
    }
    case 1:
    case 2: {
      std::vector<unsigned char> text = kwplatform::ClipboardTextFromSelection(bytes, input[0] % 6 == 2);
      if (text.empty() || text.back() != 0) abort();
      for (size_t index = 0; index < text.size(); index++)
        if (text[index] == '\n' && (index == 0 || text[index - 1] != '\r')) abort();
      break;
    }
    case 3:
    case 4: {
      std::vector<unsigned char> dib = kwplatform::ClipboardDibFromSelection(bytes, input[0] % 6 == 3);
      if (dib.empty()) break;
      // A PNG becomes a DIB of the engine's own making, which draws at the PNG's size.
      int width = 0, height = 0;
      if (input[0] % 6 == 3) {
        memcpy(&width, dib.data() + 4, 4);
        memcpy(&height, dib.data() + 8, 4);
      }
      OfferDib(dib, width, height);
      break;
    }
    case 5:
      OfferDib(bytes, 0, 0);
      break;
  }
  return 0;
}
