/*
 * Finds the native control window of a captioned control and keeps it in step with the caption and
 * font record stored in the object. NativeControlOf looks through a ButtonHostPane to the button
 * inside it, so the same setters work for buttons and for other native control panes. While a
 * control has no pane, the setters change only the object. ShowCaptionAndFont later pushes both
 * values to the new window.
 */
#include "controls/captioned_control.h"

#include "controls/button_panes.h"
#include "core/runtime_string.h"
#include "graphics/font_cache.h"
#include "ui/native_control_pane.h"

NativeControlPane* NativeControlOf(RuntimeObject* control) {
  Pane* pane = control ? AsControl(control)->pane : nullptr;
  // A button's outer pane is a host, and the native control is the button pane inside it.
  if (auto* host = dynamic_cast<ButtonHostPane*>(pane)) return host->button;
  // Any other kind of pane fails the cast and gives null.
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
  // The caption is stored before the window is told. A control without a pane still keeps it for
  // ShowCaptionAndFont at creation.
  if (NativeControlPane* pane = NativeControlOf(control)) pane->SetText(caption);
}

namespace {

ControlFont* CaptionedFont(RuntimeObject* control) { return &AsCaptioned(control)->font; }

}  // namespace

// Gives the shared font services the record's place, and gives ApplyControlFont as the step after
// each change.
const FontRecordAccess CaptionedFontAccess = {CaptionedFont, ApplyControlFont};
