/*
 * Implements the font properties over a ControlFont reached through a FontRecordAccess. The record
 * function finds the record in the object. The apply function runs after each change, so one set
 * of functions serves every class, wherever its record lies.
 */
#include "controls/control_font.h"

#include "core/runtime_string.h"
#include "graphics/font_cache.h"

namespace {

uint8_t* StyleFlag(ControlFont* font, int32_t styleBit) {
  // Any bit other than bold or italic selects the underline byte.
  return styleBit == BoldStyle ? &font->bold : styleBit == ItalicStyle ? &font->italic : &font->underline;
}

}  // namespace

int32_t FontStyleBits(const ControlFont& font) {
  // Bold and underline set give 1 | 4 = 5.
  return (font.bold ? BoldStyle : 0) | (font.italic ? ItalicStyle : 0) | (font.underline ? UnderlineStyle : 0);
}

void ReleaseControlFont(ControlFont* font) {
  StringRelease(font->textFont);
  font->textFont = nullptr;
}

RuntimeString* FontRecordTextFont(RuntimeObject* control, const FontRecordAccess& access) {
  return control ? StringRetain(access.record(control)->textFont) : nullptr;
}

void SetFontRecordTextFont(RuntimeObject* control, const FontRecordAccess& access, RuntimeString* name) {
  if (control == nullptr) return;
  StringAssign(&access.record(control)->textFont, &name);
  access.apply(control);
}

int32_t FontRecordTextSize(RuntimeObject* control, const FontRecordAccess& access) {
  return control ? access.record(control)->textSize : 0;
}

void SetFontRecordTextSize(RuntimeObject* control, const FontRecordAccess& access, int32_t size) {
  if (control == nullptr) return;
  // Narrowed to int16_t, so 70000 is stored as 4464.
  access.record(control)->textSize = static_cast<int16_t>(size);
  access.apply(control);
}

bool FontRecordStyle(RuntimeObject* control, const FontRecordAccess& access, int32_t styleBit) {
  // Reads through FontStyleBits, so the test uses the same bit values as the font cache.
  return control && (FontStyleBits(*access.record(control)) & styleBit) != 0;
}

void SetFontRecordStyle(RuntimeObject* control, const FontRecordAccess& access, int32_t styleBit, bool on) {
  if (control == nullptr) return;
  *StyleFlag(access.record(control), styleBit) = on;
  access.apply(control);
}
