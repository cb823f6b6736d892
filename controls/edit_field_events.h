// The event sink of a text field: turns what its native control reports into the field's
// language events and serves the standard Edit menu items while the field has the focus.
#pragma once

#include "controls/native_edit_control.h"
#include "core/runtime_layout.h"

class EditFieldSink : public EditControlSink {
 public:
  explicit EditFieldSink(RuntimeObject* field) : field(field) {}
  // Forgets the field's record: it goes with the native control, or the field goes first.
  ~EditFieldSink() override;
  void DetachField() { field = nullptr; }

  void TextChanged() override;
  void SelectionChanged() override;
  void GotFocus() override;
  void LostFocus() override;
  bool KeyTyped(uint8_t character, uint8_t scanCode) override;
  void EnableMenuItems() override;
  bool MenuCommand(RuntimeObject* menuItem) override;

 private:
  RuntimeObject* field;  // not counted: the field owns its native control, which owns the sink
};

// Enables and disables the standard Edit items for the field's current state.
void UpdateEditMenuOfField(RuntimeObject* field);
