// The Unicode transformation formats the layer converts besides its code page tables: UTF-8
// (code page 65001) and UTF-7 (code page 65000), to and from UTF-16 code units.
#pragma once

#include <cstddef>
#include <string>

namespace kwplatform {

// Appends the UTF-16 units of UTF-8 bytes. Each maximal ill-formed part (a stray continuation
// byte, a truncated sequence, an overlong form, an encoded surrogate, a value above U+10FFFF)
// gives one U+FFFD, as Windows decodes; false when there was one.
bool DecodeUtf8(const unsigned char* bytes, size_t length, std::u16string* units);

// Appends the UTF-8 bytes of UTF-16 units; an unpaired surrogate gives the bytes of U+FFFD.
// False when there was one.
bool EncodeUtf8(const char16_t* units, size_t length, std::string* bytes);

// Appends the UTF-16 units of UTF-7 text (RFC 2152): "+" starts modified base64 that ends at the
// first byte outside the base64 alphabet ("-" there is absorbed), "+-" is "+", and bits left
// over at the end of a run are dropped. A byte above 0x7F, which UTF-7 never holds, gives U+FFFD.
void DecodeUtf7(const unsigned char* bytes, size_t length, std::u16string* units);

// Appends the UTF-7 bytes of UTF-16 units: tab, line feed, carriage return and the printable
// ASCII characters other than "+", "\" and "~" are written directly, "+" as "+-", every other
// run in modified base64, closed by "-" at the end of the text and where the next byte could be
// read as part of the run.
void EncodeUtf7(const char16_t* units, size_t length, std::string* bytes);

}  // namespace kwplatform
