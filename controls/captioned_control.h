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

// Where the font record lies in these classes: each change gives the native control a new font.
extern const FontRecordAccess CaptionedFontAccess;

#define KW_DECLARE_CONTROL_FONT_SERVICES(prefix) KW_DECLARE_FONT_SERVICES(prefix)
#define KW_DEFINE_CONTROL_FONT_SERVICES(prefix) KW_DEFINE_FONT_SERVICES(prefix, CaptionedFontAccess)
#define KW_CONTROL_FONT_PROPERTY_ROWS(prefix) KW_FONT_PROPERTY_ROWS(prefix)
