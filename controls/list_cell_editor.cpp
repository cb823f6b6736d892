/*
 * Builds the cell editor on the edit control with a sink that passes only focus loss to the owner.
 * It can also give the editor a background colour of its own: the constructor makes a solid brush,
 * ControlColor hands it out with the matching text background, and the destructor deletes it.
 */
#include "controls/list_cell_editor.h"

namespace {

// What the control reports: only the lost focus matters to the list; the list serves the Edit
// menu for the editor itself.
class CellEditorSink : public EditControlSink {
 public:
  explicit CellEditorSink(ListCellEditorOwner* owner) : owner(owner) {}
  void TextChanged() override {}
  void SelectionChanged() override {}
  void GotFocus() override {}
  void LostFocus() override { owner->CellEditorLostFocus(); }
  bool KeyTyped(uint8_t, uint8_t) override { return false; }
  void EnableMenuItems() override {}
  bool MenuCommand(RuntimeObject*) override { return false; }

 private:
  ListCellEditorOwner* owner;
};

}  // namespace

ListCellEditor::ListCellEditor(Pane* list, PortRect bounds, RuntimeString* fontName, int32_t fontSize,
                               int32_t fontStyle, int32_t background, ListCellEditorOwner* owner)
    : NativeEditControl({list, bounds, false, false, false, fontName, fontSize, fontStyle}, new CellEditorSink(owner)) {
  if (background >= 0) {
    backgroundColour = static_cast<COLORREF>(background);
    backgroundBrush = CreateSolidBrush(backgroundColour);
    // The window may already be drawn in the default colour, so invalidating it makes it repaint
    // with the new brush.
    if (handle) InvalidateRect(handle, nullptr, TRUE);
  }
}

ListCellEditor::~ListCellEditor() {
  if (backgroundBrush) DeleteObject(backgroundBrush);
}

HBRUSH ListCellEditor::ControlColor(HDC dc) {
  // A negative background made no brush, so nullptr is returned, the header's -1 case for the
  // system's colour.
  if (backgroundBrush == nullptr) return nullptr;
  SetBkColor(dc, backgroundColour);
  return backgroundBrush;
}
