#include "controls/captioned_control.h"

#include "controls/button_panes.h"
#include "core/runtime_string.h"
#include "graphics/font_cache.h"
#include "ui/native_control_pane.h"

NativeControlPane* NativeControlOf(RuntimeObject* control) {
  Pane* pane = control ? AsControl(control)->pane : nullptr;
  if (auto* host = dynamic_cast<ButtonHostPane*>(pane)) return host->button;
  return dynamic_cast<NativeControlPane*>(pane);
}

void ApplyControlFont(RuntimeObject* control) {
  const ControlFont& font = AsCaptioned(control)->font;
  if (NativeControlPane* pane = NativeControlOf(control))
    pane->SetFont(font.textFont, font.textSize, FontStyleBits(font));
}

void ShowCaptionAndFont(RuntimeObject* control) {
  if (NativeControlPane* pane = NativeControlOf(control)) pane->SetText(AsCaptioned(control)->caption);
  ApplyControlFont(control);
}

void FinaliseCaptionedControl(RuntimeObject* control, ClassRecord*) {
  CaptionedControl* fields = AsCaptioned(control);
  StringRelease(fields->caption);
  fields->caption = nullptr;
  ReleaseControlFont(&fields->font);
}

RuntimeString* ControlCaption(RuntimeObject* control) {
  return control ? StringRetain(AsCaptioned(control)->caption) : nullptr;
}

void SetControlCaption(RuntimeObject* control, RuntimeString* caption) {
  if (control == nullptr) return;
  StringAssign(&AsCaptioned(control)->caption, &caption);
  if (NativeControlPane* pane = NativeControlOf(control)) pane->SetText(caption);
}

RuntimeString* ControlTextFont(RuntimeObject* control) {
  return control ? StringRetain(AsCaptioned(control)->font.textFont) : nullptr;
}

void SetControlTextFont(RuntimeObject* control, RuntimeString* name) {
  if (control == nullptr) return;
  StringAssign(&AsCaptioned(control)->font.textFont, &name);
  ApplyControlFont(control);
}

int32_t ControlTextSize(RuntimeObject* control) { return control ? AsCaptioned(control)->font.textSize : 0; }

void SetControlTextSize(RuntimeObject* control, int32_t size) {
  if (control == nullptr) return;
  AsCaptioned(control)->font.textSize = static_cast<int16_t>(size);
  ApplyControlFont(control);
}

bool ControlFontStyle(RuntimeObject* control, int32_t styleBit) {
  return control && (FontStyleBits(AsCaptioned(control)->font) & styleBit) != 0;
}

void SetControlFontStyle(RuntimeObject* control, int32_t styleBit, bool on) {
  if (control == nullptr) return;
  ControlFont& font = AsCaptioned(control)->font;
  uint8_t* flag = styleBit == BoldStyle ? &font.bold : styleBit == ItalicStyle ? &font.italic : &font.underline;
  *flag = on;
  ApplyControlFont(control);
}
