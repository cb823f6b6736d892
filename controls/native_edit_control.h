// The native side of a text field: a pane owning an "EDIT" window (plain single-line fields) or
// a "RichEdit" window (every other kind), whose procedure is replaced so that typed characters
// reach the field first, and whose notifications become calls on the field's event sink.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "ui/native_control_pane.h"
#include "ui/standard_edit_items.h"

// What the native control reports to the field that owns it.
class EditControlSink {
 public:
  virtual ~EditControlSink() = default;
  virtual void TextChanged() = 0;
  virtual void SelectionChanged() = 0;
  virtual void GotFocus() = 0;
  virtual void LostFocus() = 0;
  // A typed character; true when the field consumed it and the control must not see it.
  virtual bool KeyTyped(uint8_t character, uint8_t scanCode) = 0;
  virtual void EnableMenuItems() = 0;
  virtual bool MenuCommand(RuntimeObject* menuItem) = 0;
};

struct NativeEditCreation {
  Pane* parent;
  PortRect bounds;
  bool styled;
  bool multiLine;
  bool border;
  RuntimeString* fontName;
  int32_t fontSize;
  int32_t fontStyle;  // FontStyleBits
};

class NativeEditControl : public NativeControlPane {
 public:
  // The control takes the sink and deletes it with itself.
  NativeEditControl(const NativeEditCreation& creation, EditControlSink* sink);

  bool IsRich() const { return rich; }
  EditControlSink* Sink() const { return sink; }

  // Selection as (start, end), 0-based characters, start <= end.
  void GetSelection(int32_t* start, int32_t* end);
  void SetSelection(int32_t start, int32_t end);
  bool HasSelection();
  RuntimeString* SelectedText();  // a new reference
  void ReplaceSelection(const RuntimeString* text);

  // Clipboard commands; each reports a text change (when the text changed) and then a
  // selection change to the sink.
  void Cut();
  void Copy();
  void Paste();
  void Clear();

  bool ReadOnly() const { return readOnly; }
  void SetReadOnly(bool on);
  void SetPassword(bool on);
  bool IsPassword();
  void SetLimit(int32_t limit);
  void SetAcceptTabs(bool on) { acceptTabs = on; }
  void SetBackColor(uint32_t color);  // 0x00RRGGBB; rich edit windows only

  // Character formats of the selection (rich edit windows; an "EDIT" window answers nothing).
  // An effect reads true only when the whole selection has it.
  void SetSelectionEffect(DWORD maskBit, bool on);
  bool SelectionEffect(DWORD maskBit);
  void ToggleSelectionEffect(DWORD maskBit);
  void SetSelectionPlain();
  bool SelectionPlain();
  void SetSelectionFace(const RuntimeString* face);
  RuntimeString* SelectionFace();  // a new reference, empty when the selection mixes faces
  void SetSelectionSize(int32_t points);
  int32_t SelectionSize();  // 0 when the selection mixes sizes
  void SetSelectionColor(uint32_t color);
  uint32_t SelectionColor();  // 0 when the selection mixes colours

  // The text of a file in place of the field's text, and the field's text into a file; a file
  // that cannot be opened or created is skipped.
  void LoadFile(const char* path);
  void SaveFile(const char* path);

  bool focusRing = false;

  // Pane operations.
  bool AcceptsFocus() override { return enabled != 0; }
  void GainFocus() override;
  void LoseFocus() override;
  bool ClaimsReturn() override;
  void EnableMenuItems() override;
  bool MenuCommand(RuntimeObject* menuItem) override;
  LRESULT ControlCommand(int32_t code) override;
  LRESULT ControlNotify(LPARAM header) override;
  bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  ~NativeEditControl() override;

 private:
  // While the field changes the control itself, the control's own change notifications are
  // held back and reported once when the change is complete.
  class OwnChange;
  void SendCharFormat(CHARFORMATA* format);
  CHARFORMATA ReadCharFormat();

  bool rich;
  bool readOnly = false;
  bool acceptTabs = false;
  EditControlSink* sink;
  int ownChanges = 0;
  bool textChangedMeanwhile = false;
};

// The native control of a pane, or null when the pane is not one.
NativeEditControl* AsNativeEditControl(Pane* pane);

// Cuts, copies, pastes or clears on the control as an Edit menu item asks; false for None.
bool PerformStandardEditCommand(NativeEditControl* control, StandardEditCommand command);
