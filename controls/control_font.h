// The font record of text-bearing controls: TextFont, TextSize and the Bold, Italic and
// Underline bytes, in this order in the control object, and the five font properties over it.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "graphics/font_cache.h"

// The field order and sizes must stay as they are. The record is embedded in object layouts whose
// sizes are asserted, such as CaptionedControl at 104 bytes on i386.
struct ControlFont {
  // A held string reference; ReleaseControlFont releases it and sets it to null.
  RuntimeString* textFont;
  // Only 16 bits wide: the size setter narrows its 32-bit argument to fit.
  int16_t textSize;
  // Each style byte is a flag with nonzero meaning on. FontStyleBits turns bold, italic and
  // underline into bits 1, 2 and 4.
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
};

// The style bits of the record for the font cache and drawing ports: bold 1, italic 2, underline 4.
int32_t FontStyleBits(const ControlFont& font);

// Lets the record's name go (finalisation).
void ReleaseControlFont(ControlFont* font);

// Where a class keeps its record, and what its control does after a change of the record.
struct FontRecordAccess {
  // Returns the record inside the object. The functions below call it only after checking that the
  // control is not nil.
  ControlFont* (*record)(RuntimeObject* control);
  // Runs after every change made through the setters. For captioned controls it is
  // ApplyControlFont, which does nothing while the control has no pane.
  void (*apply)(RuntimeObject* control);
};

// The properties over the record; a nil control reads empty or 0 and ignores writes.
RuntimeString* FontRecordTextFont(RuntimeObject* control, const FontRecordAccess& access);  // a new reference
// Stores the name, then runs apply so the control picks up the new font.
void SetFontRecordTextFont(RuntimeObject* control, const FontRecordAccess& access, RuntimeString* name);
// The stored 16-bit size, widened; a nil control reads 0.
int32_t FontRecordTextSize(RuntimeObject* control, const FontRecordAccess& access);
// The size is narrowed to 16 bits before it is stored, and apply runs after.
void SetFontRecordTextSize(RuntimeObject* control, const FontRecordAccess& access, int32_t size);
// styleBit is one of BoldStyle, ItalicStyle or UnderlineStyle. The result is true when that bit is
// set in FontStyleBits of the record.
bool FontRecordStyle(RuntimeObject* control, const FontRecordAccess& access, int32_t styleBit);
// Writes the one byte that styleBit picks, where any bit other than bold or italic lands on
// underline, then runs apply.
void SetFontRecordStyle(RuntimeObject* control, const FontRecordAccess& access, int32_t styleBit, bool on);

// The five font services of a class, named prefix + "TextFontGetter" ... "UnderlineSetter".
#define KW_DECLARE_FONT_SERVICES(prefix)                                                       \
  RuntimeString* prefix##TextFontGetter(RuntimeObject* control, int32_t parameter);            \
  void prefix##TextFontSetter(RuntimeObject* control, int32_t parameter, RuntimeString* name); \
  int32_t prefix##TextSizeGetter(RuntimeObject* control, int32_t parameter);                   \
  void prefix##TextSizeSetter(RuntimeObject* control, int32_t parameter, int32_t size);        \
  bool prefix##BoldGetter(RuntimeObject* control, int32_t parameter);                          \
  void prefix##BoldSetter(RuntimeObject* control, int32_t parameter, bool on);                 \
  bool prefix##ItalicGetter(RuntimeObject* control, int32_t parameter);                        \
  void prefix##ItalicSetter(RuntimeObject* control, int32_t parameter, bool on);               \
  bool prefix##UnderlineGetter(RuntimeObject* control, int32_t parameter);                     \
  void prefix##UnderlineSetter(RuntimeObject* control, int32_t parameter, bool on);

// Each generated service ignores the property parameter and forwards to the record functions with
// the given access. A class then needs only a FontRecordAccess and one expansion of this macro
// inside extern "C" to export all ten services. KW_FONT_PROPERTY_ROWS names the same functions in
// the property table, so the prefix must match across the declare, define and rows macros.
// Otherwise the rows refer to functions that were never made.
#define KW_DEFINE_FONT_SERVICES(prefix, access)                                                                        \
  RuntimeString* prefix##TextFontGetter(RuntimeObject* control, int32_t) {                                             \
    return FontRecordTextFont(control, access);                                                                        \
  }                                                                                                                    \
  void prefix##TextFontSetter(RuntimeObject* control, int32_t, RuntimeString* name) {                                  \
    SetFontRecordTextFont(control, access, name);                                                                      \
  }                                                                                                                    \
  int32_t prefix##TextSizeGetter(RuntimeObject* control, int32_t) { return FontRecordTextSize(control, access); }      \
  void prefix##TextSizeSetter(RuntimeObject* control, int32_t, int32_t size) {                                         \
    SetFontRecordTextSize(control, access, size);                                                                      \
  }                                                                                                                    \
  bool prefix##BoldGetter(RuntimeObject* control, int32_t) { return FontRecordStyle(control, access, BoldStyle); }     \
  void prefix##BoldSetter(RuntimeObject* control, int32_t, bool on) {                                                  \
    SetFontRecordStyle(control, access, BoldStyle, on);                                                                \
  }                                                                                                                    \
  bool prefix##ItalicGetter(RuntimeObject* control, int32_t) { return FontRecordStyle(control, access, ItalicStyle); } \
  void prefix##ItalicSetter(RuntimeObject* control, int32_t, bool on) {                                                \
    SetFontRecordStyle(control, access, ItalicStyle, on);                                                              \
  }                                                                                                                    \
  bool prefix##UnderlineGetter(RuntimeObject* control, int32_t) {                                                      \
    return FontRecordStyle(control, access, UnderlineStyle);                                                           \
  }                                                                                                                    \
  void prefix##UnderlineSetter(RuntimeObject* control, int32_t, bool on) {                                             \
    SetFontRecordStyle(control, access, UnderlineStyle, on);                                                           \
  }

// The rows of the five font properties in a class's property table.
#define KW_FONT_PROPERTY_ROWS(prefix)                                                                           \
  {"TextFont", StringType(), CodeAddress(prefix##TextFontGetter), CodeAddress(prefix##TextFontSetter), 0},      \
      {"TextSize", IntegerType(), CodeAddress(prefix##TextSizeGetter), CodeAddress(prefix##TextSizeSetter), 0}, \
      {"Bold", BooleanType(), CodeAddress(prefix##BoldGetter), CodeAddress(prefix##BoldSetter), 0},             \
      {"Italic", BooleanType(), CodeAddress(prefix##ItalicGetter), CodeAddress(prefix##ItalicSetter), 0}, {     \
    "Underline", BooleanType(), CodeAddress(prefix##UnderlineGetter), CodeAddress(prefix##UnderlineSetter), 0   \
  }
