// Text between the layer's ANSI code page and the UTF-8 of X programs.
#pragma once

#include <string>

namespace kwplatform {

std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);
// One Unicode character (up to U+FFFF) in the ANSI code page: one byte, or two for a
// double-byte code page; empty when the code page lacks it.
std::string CharacterToAnsi(unsigned character);

}  // namespace kwplatform
