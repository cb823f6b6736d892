// Editing in a list box: the editor of an editable cell, and the Edit menu items the list serves
// (those of the editor while a cell is edited, else Copy of the selected rows).
#include <algorithm>
#include <string>

#include "controls/list_box_pane.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/color16.h"
#include "loader/main_loop.h"
#include "loader/startup.h"
#include "system/clipboard.h"
#include "ui/pane_state.h"

namespace {

// The editor's text starts this far inside its window, so the editor sits this far to the left
// of the cell's text to keep the text in place.
constexpr int32_t EditorTextInset = 2;

// The text on the system clipboard, through a Clipboard object as the application would.
void PutTextOnClipboard(RuntimeString* text) {
  ClassRecord* clipboardClass = FindClassByName("Clipboard");
  if (clipboardClass == nullptr) return;
  RuntimeObject* clipboard = NewInstance(clipboardClass);
  clipboardSetText(clipboard, text);
  clipboardClose(clipboard);
  RuntimeUnlockObject(clipboard);
}

}  // namespace

// Opening an editor clears the selection; the editor takes the window focus while the list
// keeps the engine's, and shows the cell's text selected.
bool ListBoxPane::OpenEditor(int32_t row, int32_t column) {
  if (Editing() && !CommitEdit()) return false;
  WatchedPane watched(this);
  if (!ChangeSelection(ListSelection()) || !watched.Alive()) return false;
  if (!rows.Valid(row)) return true;
  ScrollIntoView(row);
  editRow = row;
  editColumn = column;
  int32_t background = -1;
  if (hierarchical)
    background =
        static_cast<int32_t>(ColorRefFromColor16({HierarchyBackground, HierarchyBackground, HierarchyBackground}));
  editor = new ListCellEditor(this, EditorArea(), textFont, textSize, textStyle, background, this);
  RuntimeString* text = rows[row].Text(column);
  editor->SetText(text);
  editor->SetSelection(0, StringLength(text));
  if (editor->handle) SetFocus(editor->handle);
  InvalidateRow(row);
  return true;
}

bool ListBoxPane::CommitEdit() {
  if (!Editing()) return true;
  RuntimeString* text = editor->GetText();
  int32_t row = editRow, column = editColumn;
  CloseEditor();
  return ApplyEdit(text, row, column);
}

void ListBoxPane::CancelEdit() {
  if (!Editing()) return;
  int32_t row = editRow;
  CloseEditor();
  InvalidateRow(row);
}

// The window focus goes back to the top-level window before the editor goes, so that the
// editor's lost focus finds no edit under way.
void ListBoxPane::CloseEditor() {
  ListCellEditor* closing = editor;
  editor = nullptr;
  editRow = editColumn = -1;
  if (closing->handle && GetFocus() == closing->handle) SetFocus(TopLevelWindow());
  ClosePaneAndWindow(closing);
}

bool ListBoxPane::ApplyEdit(RuntimeString* text, int32_t row, int32_t column) {
  bool valid = rows.Valid(row);
  if (valid) {
    rows[row].CellFor(column).SetText(text);
    InvalidateRow(row);
  }
  StringRelease(text);
  return !valid || RaiseCellAction(row, column);
}

// The editor lost the window focus (a click on another control, another window): the edit is
// committed, and the editor, whose notification is still under way, is hidden now and destroyed
// at the next turn of the main loop.
void ListBoxPane::CellEditorLostFocus() {
  if (!Editing()) return;
  ListCellEditor* closing = editor;
  RuntimeString* text = closing->GetText();
  int32_t row = editRow, column = editColumn;
  editor = nullptr;
  editRow = editColumn = -1;
  closing->SetVisible(false);
  if (retiredEditors.empty()) RegisterDeferredUpdate(static_cast<ListPane*>(this), DiscardRetiredEditors);
  retiredEditors.push_back(closing);
  ApplyEdit(text, row, column);
}

void ListBoxPane::DiscardRetiredEditors(void* pane) {
  auto* list = static_cast<ListBoxPane*>(static_cast<ListPane*>(pane));
  std::vector<ListCellEditor*> retired;
  retired.swap(list->retiredEditors);
  for (ListCellEditor* closing : retired) ClosePaneAndWindow(closing);
}

// The editor follows its cell when the list scrolls or its columns change. It keeps to the
// content: scrolled out of view it shrinks to nothing, keeping its text and the focus (hiding it
// would take the focus away and end the edit from inside a scroll).
void ListBoxPane::PlaceEditor() {
  if (Editing()) editor->SetBounds(EditorArea(), true);
}

PortRect ListBoxPane::EditorArea() {
  PortRect content = ContentRect();
  PortRect rowRect = RowRect(editRow);
  CellLayout layout = LayOutCell(editRow, editColumn, rowRect);
  int16_t top = std::clamp(rowRect.top, content.top, content.bottom);
  int16_t bottom = std::clamp(rowRect.bottom, top, content.bottom);
  return {top, static_cast<int16_t>(layout.textLeft - EditorTextInset), bottom, layout.cell.right};
}

StandardEditState ListBoxPane::EditState() {
  if (Editing()) return {editor->HasSelection(), false, false};
  // Rows can be copied, not changed.
  return {Selection().Count() > 0, true, false};
}

void ListBoxPane::EnableMenuItems() {
  EnableStandardEditItems(EditState());
  WithControl([](RuntimeObject* object) { RaiseObjectEvent(object, "EnableMenuItems"); });
}

// The application's handlers of the item on the list's class chain come first.
bool ListBoxPane::MenuCommand(RuntimeObject* menuItem) {
  RuntimeObject* object = control;
  if (object == nullptr) return false;
  WatchedPane watched(this);
  RuntimeLockObject(object);
  bool handled = OfferToMenuHandlers(object, menuItem, true);
  if (!handled && watched.Alive()) {
    StandardEditCommand command = StandardEditCommandFor(menuItem, EditState());
    if (Editing()) {
      handled = PerformStandardEditCommand(editor, command);
    } else if (command == StandardEditCommand::Copy) {
      RuntimeString* text = SelectedRowsText();
      PutTextOnClipboard(text);
      StringRelease(text);
      handled = true;
    }
  }
  RuntimeUnlockObject(object);
  return handled;
}

// Each selected row as a line of its columns' texts separated by tabs; lines end with CR LF.
RuntimeString* ListBoxPane::SelectedRowsText() const {
  std::string text;
  for (const SelectionRange& range : Selection().Ranges())
    for (int32_t row = range.first; row < range.first + range.count && rows.Valid(row); row++) {
      if (!text.empty()) text += "\r\n";
      for (int32_t column = 0; column < ColumnCount(); column++) {
        if (column > 0) text += '\t';
        RuntimeString* cell = CellText(row, column);
        text.append(StringCText(cell), static_cast<size_t>(StringLength(cell)));
        StringRelease(cell);
      }
    }
  return StringFromBytes(text.data(), static_cast<int32_t>(text.size()));
}
