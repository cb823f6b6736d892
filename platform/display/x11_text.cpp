/*
 * Converts text between the layer's ANSI code page and UTF-8 by way of UTF-16 with the Win32
 * conversion calls, and turns one character into its ANSI bytes.
 */
#include "platform/display/x11_text.h"

#include <vector>

#include "platform/win32.h"

namespace kwplatform {

namespace {

// Each direction first asks for the needed length, then converts into a buffer of that size; a
// failure at either step gives an empty string.
std::string Convert(const std::string& text, UINT from, UINT to) {
  if (text.empty()) return text;
  int wide = MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (wide <= 0) return std::string();
  std::vector<WCHAR> characters(static_cast<size_t>(wide));
  MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), characters.data(), wide);
  int bytes = WideCharToMultiByte(to, 0, characters.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string converted(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(to, 0, characters.data(), wide, converted.data(), bytes, nullptr, nullptr);
  return converted;
}

}  // namespace

std::string AnsiToUtf8(const std::string& text) { return Convert(text, CP_ACP, CP_UTF8); }

std::string Utf8ToAnsi(const std::string& text) { return Convert(text, CP_UTF8, CP_ACP); }

std::string CharacterToAnsi(unsigned character) {
  // A single WCHAR holds only U+0001 to U+FFFF, so zero and larger characters give nothing.
  if (character == 0 || character > 0xFFFF) return std::string();
  WCHAR wide = static_cast<WCHAR>(character);
  // Four bytes leave room for the one or two bytes a code page uses.
  char bytes[4] = {};
  BOOL usedDefault = FALSE;
  int count = WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof bytes, nullptr, &usedDefault);
  // A character the code page lacks types nothing, rather than its default character.
  if (count <= 0 || usedDefault) return std::string();
  return std::string(bytes, static_cast<size_t>(count));
}

}  // namespace kwplatform
