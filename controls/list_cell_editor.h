// The editor of a list box cell: a plain "EDIT" control over the cell, in the list's font. It
// takes the keyboard while the list keeps the engine's focus (it never becomes the focused
// pane), so the list hears Return and Escape first; losing the window focus tells the list.
#pragma once

#include <cstdint>

#include "controls/native_edit_control.h"

class ListCellEditorOwner {
 public:
  virtual ~ListCellEditorOwner() = default;
  // Called from inside the control's own focus notification: the owner must not destroy the
  // editor before the notification returns.
  virtual void CellEditorLostFocus() = 0;
};

class ListCellEditor : public NativeEditControl {
 public:
  // background is a GDI colour, or -1 for the system's.
  ListCellEditor(Pane* list, PortRect bounds, RuntimeString* fontName, int32_t fontSize, int32_t fontStyle,
                 int32_t background, ListCellEditorOwner* owner);

  bool AcceptsFocus() override { return false; }
  HBRUSH ControlColor(HDC dc) override;

 protected:
  ~ListCellEditor() override;

 private:
  COLORREF backgroundColour = 0;
  HBRUSH backgroundBrush = nullptr;
};
