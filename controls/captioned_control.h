// What push buttons, check boxes, radio buttons, group boxes and popup menus share: after the
// fields of RectControl, a text (the caption, or a popup menu's initial rows) and a font record,
// at the same place in each. Their native control window shows the caption and gets a font for
// the record from the font cache. Properties set before the pane exists stay in the object and
// are applied when it is made.
#pragma once

#include <cstdint>

#include "controls/control_font.h"
#include "core/runtime_layout.h"
#include "ui/control_object.h"

class NativeControlPane;

struct CaptionedControl {
  ControlObject control;
  RuntimeString* caption;
  ControlFont font;
};

#if defined(__i386__)
static_assert(sizeof(CaptionedControl) == 104);
#endif

inline CaptionedControl* AsCaptioned(RuntimeObject* object) { return reinterpret_cast<CaptionedControl*>(object); }

// The native control window's pane of a control (inside the outer pane of a button), or null.
NativeControlPane* NativeControlOf(RuntimeObject* control);

// Gives the native control the font of the record, and the caption as well (at pane creation).
void ApplyControlFont(RuntimeObject* control);
void ShowCaptionAndFont(RuntimeObject* control);

// The finaliser of these classes: lets the caption and the font name go.
void FinaliseCaptionedControl(RuntimeObject* control, ClassRecord* classRecord);

// The caption: kept in the object, shown by the native control.
RuntimeString* ControlCaption(RuntimeObject* control);
void SetControlCaption(RuntimeObject* control, RuntimeString* caption);

// The font record's properties; each change gives the native control a new font.
RuntimeString* ControlTextFont(RuntimeObject* control);
void SetControlTextFont(RuntimeObject* control, RuntimeString* name);
int32_t ControlTextSize(RuntimeObject* control);
void SetControlTextSize(RuntimeObject* control, int32_t size);
bool ControlFontStyle(RuntimeObject* control, int32_t styleBit);
void SetControlFontStyle(RuntimeObject* control, int32_t styleBit, bool on);

// The five font services of a class, named prefix + "TextFontGetter" ... "UnderlineSetter".
#define KW_DECLARE_CONTROL_FONT_SERVICES(prefix)                                               \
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

#define KW_DEFINE_CONTROL_FONT_SERVICES(prefix)                                                                       \
  RuntimeString* prefix##TextFontGetter(RuntimeObject* control, int32_t) { return ControlTextFont(control); }         \
  void prefix##TextFontSetter(RuntimeObject* control, int32_t, RuntimeString* name) {                                 \
    SetControlTextFont(control, name);                                                                                \
  }                                                                                                                   \
  int32_t prefix##TextSizeGetter(RuntimeObject* control, int32_t) { return ControlTextSize(control); }                \
  void prefix##TextSizeSetter(RuntimeObject* control, int32_t, int32_t size) { SetControlTextSize(control, size); }   \
  bool prefix##BoldGetter(RuntimeObject* control, int32_t) { return ControlFontStyle(control, BoldStyle); }           \
  void prefix##BoldSetter(RuntimeObject* control, int32_t, bool on) { SetControlFontStyle(control, BoldStyle, on); }  \
  bool prefix##ItalicGetter(RuntimeObject* control, int32_t) { return ControlFontStyle(control, ItalicStyle); }       \
  void prefix##ItalicSetter(RuntimeObject* control, int32_t, bool on) {                                               \
    SetControlFontStyle(control, ItalicStyle, on);                                                                    \
  }                                                                                                                   \
  bool prefix##UnderlineGetter(RuntimeObject* control, int32_t) { return ControlFontStyle(control, UnderlineStyle); } \
  void prefix##UnderlineSetter(RuntimeObject* control, int32_t, bool on) {                                            \
    SetControlFontStyle(control, UnderlineStyle, on);                                                                 \
  }

// The rows of the five font properties in a class's property table.
#define KW_CONTROL_FONT_PROPERTY_ROWS(prefix)                                                                   \
  {"TextFont", StringType(), CodeAddress(prefix##TextFontGetter), CodeAddress(prefix##TextFontSetter), 0},      \
      {"TextSize", IntegerType(), CodeAddress(prefix##TextSizeGetter), CodeAddress(prefix##TextSizeSetter), 0}, \
      {"Bold", BooleanType(), CodeAddress(prefix##BoldGetter), CodeAddress(prefix##BoldSetter), 0},             \
      {"Italic", BooleanType(), CodeAddress(prefix##ItalicGetter), CodeAddress(prefix##ItalicSetter), 0}, {     \
    "Underline", BooleanType(), CodeAddress(prefix##UnderlineGetter), CodeAddress(prefix##UnderlineSetter), 0   \
  }
