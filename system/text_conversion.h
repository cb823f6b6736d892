// Text encodings as Windows code pages, and conversion of bytes between two pages: through the
// system's code-page functions, and through the engine's own converters for EUC-JP and JIS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The engine's numbers for the encodings it converts itself; 932 is Shift-JIS.
constexpr int32_t EucJpCodePage = 900000;
constexpr int32_t JisCodePage = 900001;
constexpr int32_t Utf16CodePage = 1200;
constexpr int32_t Utf7CodePage = 65000;
constexpr int32_t Utf8CodePage = 65001;
constexpr int32_t NoCodePage = 0;

// The code page of an encoding's base and format, NoCodePage when it has none.
int32_t CodePageOfEncoding(int32_t base, int32_t format);

// A page conversion can use: the engine's own, a Unicode one, or one the system has.
bool IsUsableCodePage(int32_t page);

// Converts text from the source page to the destination page; false when nothing could be
// converted. Text in UTF-16 (page 1200) is its code units as bytes in memory order; an odd last
// byte of such text is an incomplete unit and converts as U+FFFD.
bool ConvertText(int32_t source, int32_t destination, std::string_view text, std::string* converted);
