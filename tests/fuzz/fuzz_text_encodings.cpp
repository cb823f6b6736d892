// Feeds arbitrary text to the text-encoding converters: the conversion between any two of the
// engine's pages (the system's single- and double-byte pages, UTF-7, UTF-8, UTF-16 and the
// engine's own EUC-JP and JIS), the Japanese converters on their own and the Japanese encoding
// guesser. Nothing may be read outside the text, and text that is valid UTF-8 must come back
// unchanged from UTF-16.
//
// Input: byte 0 chooses the source page, byte 1 the destination page, then the text.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/win32.h"
#include "system/japanese_encodings.h"
#include "system/text_conversion.h"

namespace {

constexpr int32_t kPages[] = {
    1252,  932,   936,   949,  950,  1361,  Utf16CodePage, Utf7CodePage,  Utf8CodePage, 1250, 1251, 1253,
    1254,  1255,  1256,  1257, 1258, 874,   437,           850,           866,          708,  37,   10000,
    10001, 10006, 10081, 0,    -1,   65002, 20000,         EucJpCodePage, JisCodePage,
};

int32_t PageOf(uint8_t choice) { return kPages[choice % std::size(kPages)]; }

bool IsValidUtf8(std::string_view text) {
  return text.empty() ||
         MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 2) return 0;
  // An exact-size copy, so that the sanitizer sees any read past its end.
  const std::string text(reinterpret_cast<const char*>(input + 2), size - 2);
  std::string converted;
  ConvertText(PageOf(input[0]), PageOf(input[1]), text, &converted);

  EucJpToShiftJis(text);
  JisToShiftJis(text);
  ShiftJisToJis(text);
  const std::string euc = ShiftJisToEucJp(text);
  GuessJapaneseEncoding(text);
  GuessJapaneseEncoding(euc);

  if (IsValidUtf8(text)) {
    std::string units, back;
    if (!text.empty() && !ConvertText(Utf8CodePage, Utf16CodePage, text, &units)) abort();
    if (!text.empty() && !ConvertText(Utf16CodePage, Utf8CodePage, units, &back)) abort();
    if (back != text) abort();
  }
  return 0;
}
