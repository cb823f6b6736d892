#include "controls/control_font.h"

#include "core/runtime_string.h"
#include "graphics/font_cache.h"

int32_t FontStyleBits(const ControlFont& font) {
  return (font.bold ? BoldStyle : 0) | (font.italic ? ItalicStyle : 0) | (font.underline ? UnderlineStyle : 0);
}

void ReleaseControlFont(ControlFont* font) {
  StringRelease(font->textFont);
  font->textFont = nullptr;
}
