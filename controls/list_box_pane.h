// The list box pane: the row layer over the generic list pane. It keeps the rows and their cells,
// the hierarchy of folders, the column layout and the heading buttons, draws rows and cells,
// edits cells in place, and raises the Listbox's events. Properties that live in the control
// object (the font, the columns) are read from it while the control has the pane.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/control_listener.h"
#include "controls/list_cell_editor.h"
#include "controls/list_columns.h"
#include "controls/list_heading.h"
#include "controls/list_pane.h"
#include "controls/list_rows.h"
#include "controls/listbox.h"
#include "ui/standard_edit_items.h"

// A folder's disclosure box is square; pictures and check boxes each take a slot of the width
// before a cell's text.
constexpr int32_t DisclosureBoxSize = 12;
// The grey of a hierarchical list's rows (and of the editor over one of its cells), per channel.
constexpr uint16_t HierarchyBackground = 0xEEEE;
constexpr int32_t CellSlotWidth = 20;

// Where the parts of a cell lie in a row: the cell's column span, the disclosure box of a
// folder, the picture and check box slots (left edges, or -1 without one) and the text's left.
struct CellLayout {
  PortRect cell;
  int32_t disclosureLeft;
  int32_t pictureLeft;
  int32_t checkLeft;
  int32_t textLeft;
};

class ListBoxPane : public ListPane, private ListPaneListener, private HeadingOwner, private ListCellEditorOwner {
 public:
  explicit ListBoxPane(RuntimeObject* control);

  // The control's fields; null once the window has let the control go.
  ListboxObject* Fields() const;

  ListRows rows;

  // Rows. The Boolean results are false when the pane went during an event handler.
  int32_t AddRow(RuntimeString* text, ListRowKind kind);  // the new row's index
  int32_t InsertRow(int32_t at, RuntimeString* text);
  bool RemoveRow(int32_t row);
  bool RemoveAllRows();
  // A row whose cells changed is drawn again.
  void RowChanged(int32_t row) { InvalidateRow(row); }
  // The cell's own type, else its column's, else 0.
  int32_t EffectiveCellType(int32_t row, int32_t column) const;
  bool SetExpanded(int32_t row, bool expanded);
  bool SetSelected(int32_t row, bool selected);

  // Bound to a list data provider, the rows are placeholders whose text the provider gives when
  // it is needed; the services that change rows or cells leave such a list alone.
  RuntimeObject* BoundProvider() const;
  bool Bound() const { return BoundProvider() != nullptr; }
  // The text of a cell, with a reference for the caller: from the provider (row + 1, field
  // column + 1) in a bound list, else the cell's own; nil without one.
  RuntimeString* CellText(int32_t row, int32_t column) const;
  // Placeholder rows added or removed at the end until there are count.
  bool MatchBoundRows(int32_t count);

  // Columns, headings and the font.
  int32_t ColumnCount() const;
  // Widths of the columns (stored in the control), the heading buttons and the scroll bar.
  void LayOut();
  // The list's font changed: row height, heading buttons, layout.
  void FontChanged();
  RuntimeString* Heading(int32_t column) const { return headings[column]; }
  // The button over a column, or null without a heading.
  HeadingButtonPane* HeadingButton(int32_t column) const {
    return column >= 0 && static_cast<size_t>(column) < headingButtons.size()
               ? headingButtons[static_cast<size_t>(column)]
               : nullptr;
  }
  // The editor of the cell being edited, or null.
  ListCellEditor* Editor() const { return editor; }
  void SetHeading(int32_t column, RuntimeString* text);
  int32_t headingIndex = -1;
  // A heading clicked, or HeadingIndex set: that button pressed and the others released, then
  // SortColumn, then the default sort unless the handler returned true. -1 releases them all.
  bool SortByColumn(int32_t column);

  bool enableDrag = false;

  // The list pane's layer.
  int32_t RowCount() const override { return rows.Count(); }
  int32_t RowHeight() override { return rowHeight; }
  PortRect ContentRect() const override;
  void DrawRow(DrawingPort* port, int32_t row, PortRect rect, uint32_t state) override;
  bool ClickInRow(int32_t row, int32_t x, int32_t y, int32_t modifiers) override;
  void TopRowChanged() override { PlaceEditor(); }

  // Pane operations.
  void Paint(DrawingPort* port) override;
  void DrawInto(DrawingPort* port) override;
  bool KeyDown(int32_t key, int32_t unused, int32_t modifiers) override;
  void GainFocus() override;
  void LoseFocus() override;
  void EnableMenuItems() override;
  bool MenuCommand(RuntimeObject* menuItem) override;
  void SetBounds(PortRect rect, bool redraw) override;
  void Close() override;

 protected:
  ~ListBoxPane() override;

 private:
  // Events. Each holds the control while its handler runs and is false when the pane went.
  bool WithControl(const std::function<void(RuntimeObject*)>& raise);
  bool RaiseChange();
  bool RaiseRowEvent(const char* event, int32_t row);
  bool RaiseCellAction(int32_t row, int32_t column);
  bool ListSelectionChanging() override;
  bool ListSelectionChanged() override { return RaiseChange(); }
  bool ListDoubleClicked() override;
  void HeadingClicked(int32_t column) override { SortByColumn(column); }

  // Rows.
  int32_t InsertRowAt(int32_t at, int16_t depth, ListRowKind kind, RuntimeString* text);
  bool RemoveRows(int32_t at, int32_t count);
  bool Expand(int32_t row);
  bool Collapse(int32_t row);
  bool SortRows(int32_t column);

  // Drawing (list_box_drawing.cpp).
  CellLayout LayOutCell(int32_t row, int32_t column, PortRect rowRect) const;
  void DrawFrame(DrawingPort* port);
  void DrawCell(DrawingPort* port, int32_t row, int32_t column, PortRect rowRect, uint32_t state);
  void DrawDisclosureBox(DrawingPort* port, int32_t left, PortRect rowRect, bool expanded);
  void MeasureFont();

  // Headings.
  void LayOutHeadings();
  int32_t HeadingHeight() const { return hasHeading ? headingHeight : 0; }

  // In-place editing (list_box_editing.cpp).
  bool OpenEditor(int32_t row, int32_t column);
  // Return and a lost focus commit: the cell takes the text and CellAction is raised; Escape
  // cancels. Both close the editor.
  bool CommitEdit();
  void CancelEdit();
  // The edited cell takes the text (whose reference this takes over), then CellAction.
  bool ApplyEdit(RuntimeString* text, int32_t row, int32_t column);
  void CloseEditor();
  void PlaceEditor();
  // Over the edited cell's text, within the content.
  PortRect EditorArea();
  void CellEditorLostFocus() override;
  static void DiscardRetiredEditors(void* pane);
  bool Editing() const { return editor != nullptr; }
  StandardEditState EditState();
  // The selected rows as text, for the Edit menu's Copy.
  RuntimeString* SelectedRowsText() const;

  ControlListener changeListener;
  bool hierarchical;
  bool hasHeading;
  int32_t rowHeight = 0;
  int32_t headingHeight = 0;
  RuntimeString* headings[ColumnSlots] = {};
  std::vector<HeadingButtonPane*> headingButtons;
  // The folders whose ExpandRow handlers run, innermost last: rows added meanwhile become
  // children of the innermost.
  std::vector<int32_t> expandingRows;
  ListCellEditor* editor = nullptr;
  int32_t editRow = -1;
  int32_t editColumn = -1;
  // Editors closed from inside their own notification, destroyed at the next loop turn.
  std::vector<ListCellEditor*> retiredEditors;
};

// The list box pane of a Listbox control, or null.
ListBoxPane* ListBoxPaneOf(RuntimeObject* list);
