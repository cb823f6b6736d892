// Conversion between code pages and UTF-16: MultiByteToWideChar, WideCharToMultiByte and the
// questions about pages. The pages are the layer's tables (code_page.h) and UTF-7 and UTF-8.
//
// Where Windows would pick a similar character ("best fit", such as "a" for a-macron), the layer
// has no such tables: a character a page lacks always becomes the default character, as with
// WC_NO_BEST_FIT_CHARS. MB_PRECOMPOSED, MB_COMPOSITE and MB_USEGLYPHCHARS are accepted and change
// nothing (the tables hold precomposed characters and control characters as controls), and so
// are the composition flags of WideCharToMultiByte.
#include <cstring>
#include <string>

#include "platform/kernel/code_page.h"
#include "platform/kernel/unicode_transforms.h"
#include "platform/win32.h"

namespace {

using kwplatform::CodePage;

// The OEM code page of the installation the ANSI page stands for.
unsigned OemCodePage() { return kwplatform::AnsiCodePage() == 932 ? 932 : 437; }

// The page a number names, resolving the symbolic ones; 0 when it names none.
unsigned ResolvePage(UINT page) {
  switch (page) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return kwplatform::AnsiCodePage();
    case CP_OEMCP:
      return OemCodePage();
    case CP_MACCP:
      // The Mac page of a Japanese installation (10001) is one the layer lacks.
      return kwplatform::AnsiCodePage() == 932 ? 0 : 10000;
    default:
      return page;
  }
}

bool IsUnicodeTransform(unsigned page) { return page == CP_UTF7 || page == CP_UTF8; }

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Copies a converted result to the caller's buffer, or answers the size asked for. Nothing is
// written when the buffer is too small.
template <typename Unit>
int Deliver(const std::basic_string<Unit>& result, Unit* output, int capacity) {
  const size_t count = result.size();
  if (count > 0x7FFFFFFF) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (capacity == 0) return static_cast<int>(count);
  if (count > static_cast<size_t>(capacity)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  memcpy(output, result.data(), count * sizeof(Unit));
  return static_cast<int>(count);
}

// Decodes through a table; false when a byte or pair has no character and invalid input is an
// error. Without MB_ERR_INVALID_CHARS such input gives the page's default unit.
bool DecodeWithTable(const CodePage& page, const char* input, size_t length, bool strict, std::u16string* units) {
  for (size_t position = 0; position < length;) {
    uint16_t unit;
    const int left = length - position > 2 ? 2 : static_cast<int>(length - position);
    position += static_cast<size_t>(page.Decode(input + position, left, &unit));
    if (unit == kwplatform::kNoUnit) {
      if (strict) return false;
      unit = page.DefaultUnit();
    }
    units->push_back(unit);
  }
  return true;
}

// The default character of a conversion to a table page: the caller's (its first character,
// which may be a double-byte one), else the page's "?".
std::string DefaultCharacter(const CodePage& page, LPCCH callerDefault) {
  if (callerDefault != nullptr && callerDefault[0] != 0) {
    const bool pair = page.IsLeadByte(static_cast<unsigned char>(callerDefault[0])) && callerDefault[1] != 0;
    return std::string(callerDefault, pair ? 2 : 1);
  }
  char encoded[2];
  int count = page.Encode('?', encoded);
  return count > 0 ? std::string(encoded, static_cast<size_t>(count)) : std::string("?");
}

// Checks the arguments both directions share and resolves the page; *table is null for UTF-7
// and UTF-8. False, with the error set, for arguments Windows refuses.
bool CheckCall(UINT page, const void* input, int inputLength, const void* output, int outputLength, unsigned* resolved,
               const CodePage** table) {
  if (input == nullptr || inputLength == 0 || inputLength < -1 || outputLength < 0 ||
      (outputLength > 0 && output == nullptr) || (output != nullptr && input == output))
    return Fail(ERROR_INVALID_PARAMETER);
  *resolved = ResolvePage(page);
  *table = IsUnicodeTransform(*resolved) ? nullptr : kwplatform::FindCodePage(*resolved);
  if (*table == nullptr && !IsUnicodeTransform(*resolved)) return Fail(ERROR_INVALID_PARAMETER);
  return true;
}

}  // namespace

extern "C" {

UINT WINAPI GetOEMCP(void) { return OemCodePage(); }

BOOL WINAPI IsValidCodePage(UINT page) {
  // The symbolic numbers are not pages of their own.
  if (page == CP_ACP || page == CP_OEMCP || page == CP_MACCP || page == CP_THREAD_ACP) return FALSE;
  return IsUnicodeTransform(page) || kwplatform::FindCodePage(page) != nullptr ? TRUE : FALSE;
}

int WINAPI MultiByteToWideChar(UINT page, DWORD flags, LPCCH input, int inputLength, LPWSTR output, int outputLength) {
  unsigned resolved;
  const CodePage* table;
  if (!CheckCall(page, input, inputLength, output, outputLength, &resolved, &table)) return 0;
  const DWORD allowed = resolved == CP_UTF7   ? 0
                        : resolved == CP_UTF8 ? MB_ERR_INVALID_CHARS
                                              : MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  if ((flags & ~allowed) != 0 || ((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE))) return Fail(ERROR_INVALID_FLAGS);

  // A length of -1 converts up to and including the terminating zero.
  const size_t length = inputLength == -1 ? strlen(input) + 1 : static_cast<size_t>(inputLength);
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(input);
  std::u16string units;
  bool valid = true;
  if (resolved == CP_UTF8)
    valid = kwplatform::DecodeUtf8(bytes, length, &units) || !strict;
  else if (resolved == CP_UTF7)
    kwplatform::DecodeUtf7(bytes, length, &units);
  else
    valid = DecodeWithTable(*table, input, length, strict, &units);
  if (!valid) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  return Deliver(units, output, outputLength);
}

int WINAPI WideCharToMultiByte(UINT page, DWORD flags, LPCWCH input, int inputLength, LPSTR output, int outputLength,
                               LPCCH defaultChar, LPBOOL usedDefaultChar) {
  unsigned resolved;
  const CodePage* table;
  if (!CheckCall(page, input, inputLength, output, outputLength, &resolved, &table)) return 0;
  const DWORD allowed = resolved == CP_UTF7 ? 0
                        : resolved == CP_UTF8
                            ? WC_ERR_INVALID_CHARS
                            : WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;
  if ((flags & ~allowed) != 0) return Fail(ERROR_INVALID_FLAGS);
  // The Unicode transforms have a character for everything: no default character to use.
  if (IsUnicodeTransform(resolved) && (defaultChar != nullptr || usedDefaultChar != nullptr))
    return Fail(ERROR_INVALID_PARAMETER);

  size_t length = 0;
  if (inputLength == -1) {
    while (input[length] != 0) length++;
    length++;
  } else {
    length = static_cast<size_t>(inputLength);
  }
  std::string bytes;
  if (resolved == CP_UTF8) {
    if (!kwplatform::EncodeUtf8(input, length, &bytes) && (flags & WC_ERR_INVALID_CHARS))
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else if (resolved == CP_UTF7) {
    kwplatform::EncodeUtf7(input, length, &bytes);
  } else {
    const std::string fallback = DefaultCharacter(*table, defaultChar);
    bool used = false;
    for (size_t index = 0; index < length; index++) {
      char encoded[2];
      const int count = table->Encode(input[index], encoded);
      if (count == 0) {
        bytes += fallback;
        used = true;
      } else {
        bytes.append(encoded, static_cast<size_t>(count));
      }
    }
    if (usedDefaultChar != nullptr) *usedDefaultChar = used ? TRUE : FALSE;
  }
  return Deliver(bytes, output, outputLength);
}

}  // extern "C"
