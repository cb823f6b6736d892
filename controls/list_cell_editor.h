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
  ListCellEditor(Pane* list, PortRect bounds, RuntimeString* fontName, int32_t fontSize, int32_t fontStyle,
                 ListCellEditorOwner* owner);

  bool AcceptsFocus() override { return false; }
};
