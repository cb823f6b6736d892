// StaticText: a pane that draws its text in its font and colour, on one line or on several
// (split at line ends, or word-wrapped when MultiLine is set), aligned left, centred or right.
// Every setter repaints the text when the value changed.
#pragma once

#include <cstdint>

#include "controls/control_font.h"
#include "core/runtime_layout.h"
#include "ui/control_object.h"

struct StaticTextObject {
  ControlObject control;
  RuntimeString* text;  // Text and Caption
  int16_t textAlign;    // 0 left, 1 centred, 2 right
  int32_t textColor;
  ControlFont font;
  uint8_t multiLine;
};

#if defined(__i386__)
static_assert(sizeof(StaticTextObject) == 116);
#endif

void RegisterStaticTextClass();

// Each setter stores into the field its parameter word gives the offset of.
extern "C" {
void staticCaptionSetter(RuntimeObject* label, int32_t offset, RuntimeString* text);
void staticTextAlignSetter(RuntimeObject* label, int32_t offset, int32_t align);
void staticTextColorSetter(RuntimeObject* label, int32_t offset, int32_t colour);
void staticTextFontSetter(RuntimeObject* label, int32_t offset, RuntimeString* name);
void staticTextSizeSetter(RuntimeObject* label, int32_t offset, int32_t size);
void staticAttributeSetter(RuntimeObject* label, int32_t offset, bool on);
}
