// The services of Listbox. Rows and cells live in the pane: without one the services change
// nothing but the object's own fields and give 0, -1, false or empty. A row outside the rows
// raises OutOfBoundsException where the row is the point of the call (List, RemoveRow,
// CellType, CellCheck); the cell style, picture, expansion and selection services ignore it.
// A list bound to a list data provider gives its provider's text, and the services that change
// rows or cells leave it alone (DeleteAllRows still empties it until the provider reloads).
#include "controls/list_box_pane.h"
#include "controls/listbox.h"
#include "core/exceptions.h"
#include "core/field_accessors.h"
#include "core/object_model.h"
#include "core/runtime_string.h"

namespace {

// Every service reaches the pane through here. A null result means there is no pane, and the
// services then return their empty values.
ListBoxPane* PaneOf(RuntimeObject* list) { return ListBoxPaneOf(list); }

// Columns are the slots 0 to ColumnSlots - 1. These are the same bounds as the list's
// computedWidths and columnTypes arrays.
bool ValidColumn(int32_t column) { return column >= 0 && column < ColumnSlots; }

// The pane of a list whose rows and cells its services may change: none while it is bound.
ListBoxPane* ChangeablePane(RuntimeObject* list) {
  ListBoxPane* pane = PaneOf(list);
  // A bound pane is reported as none, so the setters that go through here change nothing on a
  // bound list.
  return pane && !pane->Bound() ? pane : nullptr;
}

// The pane when the row is one of its rows; a row outside them raises OutOfBoundsException.
ListBoxPane* PaneWithRow(ListBoxPane* pane, int32_t row) {
  // Only a pane that exists has its row checked. A null pane passes straight through, so a list
  // without a pane never raises here.
  if (pane && !pane->rows.Valid(row)) RaiseNewException(ExceptionKind::OutOfBounds);
  return pane;
}
ListBoxPane* PaneWithRow(RuntimeObject* list, int32_t row) { return PaneWithRow(PaneOf(list), row); }

// The cell when the row and the column exist (the cell itself may not), else null.
const ListCell* ExistingCell(RuntimeObject* list, int32_t row, int32_t column) {
  ListBoxPane* pane = PaneOf(list);
  // The row, the column or the cell may each be missing, and null covers all three cases.
  if (pane == nullptr || !pane->rows.Valid(row) || !ValidColumn(column)) return nullptr;
  return pane->rows[row].Cell(column);
}

bool CellStyle(RuntimeObject* list, int32_t row, int32_t column, uint8_t bit) {
  const ListCell* cell = ExistingCell(list, row, column);
  return cell && (cell->style & bit) != 0;
}

void SetCellStyle(RuntimeObject* list, int32_t row, int32_t column, uint8_t bit, bool on) {
  ListBoxPane* pane = ChangeablePane(list);
  if (pane == nullptr || !pane->rows.Valid(row) || !ValidColumn(column)) return;
  ListCell& cell = pane->rows[row].CellFor(column);
  // Example: a style of 5 (bold and underline) with bit 1 turned off gives 4. CellFor has already
  // created the cell, but an unchanged style returns before RowChanged.
  uint8_t style = on ? (cell.style | bit) : (cell.style & ~bit);
  if (style == cell.style) return;
  cell.style = style;
  pane->RowChanged(row);
}

// A byte of a row's cell (its type or its check), range checked; the setter makes the cell.
template <uint8_t ListCell::*Field>
int32_t CellByte(RuntimeObject* list, int32_t row, int32_t column) {
  // The row check comes first, so an invalid row raises even when the column is also out of range.
  // A missing cell reads as 0, which for type means the column's type applies.
  ListBoxPane* pane = PaneWithRow(list, row);
  const ListCell* cell = pane && ValidColumn(column) ? pane->rows[row].Cell(column) : nullptr;
  return cell ? cell->*Field : 0;
}

template <uint8_t ListCell::*Field>
void SetCellByte(RuntimeObject* list, int32_t row, int32_t column, uint8_t value) {
  // ChangeablePane runs first. A bound list therefore yields null, PaneWithRow passes it through,
  // and no exception is raised for a bound list.
  ListBoxPane* pane = PaneWithRow(ChangeablePane(list), row);
  if (pane == nullptr || !ValidColumn(column)) return;
  // Unlike SetCellStyle, this always calls RowChanged, even when the byte already held the value.
  pane->rows[row].CellFor(column).*Field = value;
  pane->RowChanged(row);
}

void AddRowOfKind(RuntimeObject* list, RuntimeString* text, ListRowKind kind) {
  // AddRow and AddFolder differ only in the kind they pass. A folder starts collapsed.
  if (ListBoxPane* pane = ChangeablePane(list)) pane->AddRow(text, kind);
}

ControlFont* ListboxFont(RuntimeObject* list) { return &AsListbox(list)->font; }

void ApplyListboxFont(RuntimeObject* list) {
  if (ListBoxPane* pane = PaneOf(list)) pane->FontChanged();
}

// The font services defined at the end reach the object's font and refresh the pane through this
// pair of functions.
const FontRecordAccess ListboxFontAccess = {ListboxFont, ApplyListboxFont};

// Properties that change the column layout relayout the pane.
void LayOutColumns(RuntimeObject* list) {
  if (ListBoxPane* pane = PaneOf(list)) pane->LayOut();
}

}  // namespace

extern "C" {

// Rows.

void RuntimeListEmpty(RuntimeObject* list) {
  // This goes through PaneOf rather than ChangeablePane, so it empties a bound list as well.
  if (ListBoxPane* pane = PaneOf(list)) pane->RemoveAllRows();
}

void RuntimeListAddRow(RuntimeObject* list, RuntimeString* text) { AddRowOfKind(list, text, PlainRow); }

void RuntimeListAddParent(RuntimeObject* list, RuntimeString* text) { AddRowOfKind(list, text, CollapsedFolder); }

void RuntimeListInsertRow(RuntimeObject* list, int32_t row, RuntimeString* text) {
  if (ListBoxPane* pane = ChangeablePane(list)) pane->InsertRow(row, text);
}

void RuntimeRemoveRow(RuntimeObject* list, int32_t row) {
  // On a bound list ChangeablePane gives null, so nothing is checked or removed. Otherwise an
  // invalid row raises before RemoveRow is called.
  if (ListBoxPane* pane = PaneWithRow(ChangeablePane(list), row)) pane->RemoveRow(row);
}

RuntimeString* RuntimeGetRow(RuntimeObject* list, int32_t row) {
  // The pane comes from PaneOf, so reading a row's text also checks the row on a bound list and
  // raises when it is invalid.
  ListBoxPane* pane = PaneWithRow(list, row);
  return pane ? pane->CellText(row, 0) : nullptr;
}

void RuntimeSetRow(RuntimeObject* list, int32_t row, RuntimeString* text) {
  ListBoxPane* pane = PaneWithRow(ChangeablePane(list), row);
  if (pane == nullptr) return;
  pane->rows[row].CellFor(0).SetText(text);
  pane->RowChanged(row);
}

int32_t listCountGetter(RuntimeObject* list, int32_t) {
  ListBoxPane* pane = PaneOf(list);
  return pane ? pane->rows.Count() : 0;
}

// LastIndex is a field of the object, so it answers even without a pane. Only a null list gives 0.
int32_t listLastIndexGetter(RuntimeObject* list, int32_t) { return list ? AsListbox(list)->lastIndex : 0; }

bool listGetExpanded(RuntimeObject* list, int32_t row) {
  ListBoxPane* pane = PaneOf(list);
  // Only ExpandedFolder counts. A collapsed folder and a plain row both give false.
  return pane && pane->rows.Valid(row) && pane->rows[row].kind == ExpandedFolder;
}

void listSetExpanded(RuntimeObject* list, int32_t row, bool expanded) {
  if (ListBoxPane* pane = PaneOf(list)) pane->SetExpanded(row, expanded);
}

RuntimeObject* listGetRowPicture(RuntimeObject* list, int32_t row) {
  const ListCell* cell = ExistingCell(list, row, 0);
  RuntimeObject* picture = cell ? cell->picture : nullptr;
  // The picture is locked before it is returned, so the caller receives a reference of its own.
  RuntimeLockObject(picture);
  return picture;
}

void listSetRowPicture(RuntimeObject* list, int32_t row, RuntimeObject* picture) {
  ListBoxPane* pane = ChangeablePane(list);
  if (pane == nullptr || !pane->rows.Valid(row)) return;
  // The row picture belongs to column 0's cell, which is created here when the row has none.
  pane->rows[row].CellFor(0).SetPicture(picture);
  pane->RowChanged(row);
}

// Cells.

RuntimeString* listGetCell(RuntimeObject* list, int32_t row, int32_t column) {
  ListBoxPane* pane = PaneOf(list);
  // Only the column is checked here. The row goes to CellText as given.
  return pane && ValidColumn(column) ? pane->CellText(row, column) : nullptr;
}

void listSetCell(RuntimeObject* list, int32_t row, int32_t column, RuntimeString* text) {
  ListBoxPane* pane = ChangeablePane(list);
  if (pane == nullptr || !pane->rows.Valid(row) || !ValidColumn(column)) return;
  pane->rows[row].CellFor(column).SetText(text);
  pane->RowChanged(row);
}

bool listGetCellBold(RuntimeObject* list, int32_t row, int32_t column) {
  return CellStyle(list, row, column, CellBold);
}

void listSetCellBold(RuntimeObject* list, int32_t row, int32_t column, bool on) {
  SetCellStyle(list, row, column, CellBold, on);
}

bool listGetCellItalic(RuntimeObject* list, int32_t row, int32_t column) {
  return CellStyle(list, row, column, CellItalic);
}

void listSetCellItalic(RuntimeObject* list, int32_t row, int32_t column, bool on) {
  SetCellStyle(list, row, column, CellItalic, on);
}

bool listGetCellUnderline(RuntimeObject* list, int32_t row, int32_t column) {
  return CellStyle(list, row, column, CellUnderline);
}

void listSetCellUnderline(RuntimeObject* list, int32_t row, int32_t column, bool on) {
  SetCellStyle(list, row, column, CellUnderline, on);
}

int32_t listCellTypeGetter(RuntimeObject* list, int32_t row, int32_t column) {
  return CellByte<&ListCell::type>(list, row, column);
}

void listCellTypeSetter(RuntimeObject* list, int32_t row, int32_t column, int32_t type) {
  SetCellByte<&ListCell::type>(list, row, column, static_cast<uint8_t>(type));
}

bool listCellCheckGetter(RuntimeObject* list, int32_t row, int32_t column) {
  return CellByte<&ListCell::check>(list, row, column) != 0;
}

void listCellCheckSetter(RuntimeObject* list, int32_t row, int32_t column, bool check) {
  SetCellByte<&ListCell::check>(list, row, column, check ? 1 : 0);
}

// Columns and headings.

int32_t listColumnCountGetter(RuntimeObject* list, int32_t) {
  // Both the getter and the setter pass the count through ClampedColumnCount.
  return list ? ClampedColumnCount(AsListbox(list)->columnCount) : 0;
}

void listColumnCountSetter(RuntimeObject* list, int32_t, int32_t count) {
  if (list == nullptr) return;
  AsListbox(list)->columnCount = ClampedColumnCount(count);
  LayOutColumns(list);
}

RuntimeString* listColumnWidthsGetter(RuntimeObject* list, int32_t) {
  // The column widths are a plain string field, read and written through the generic string
  // accessors at its offset. The setter then lays the pane out again.
  return stringGetter(list, static_cast<int32_t>(offsetof(ListboxObject, columnWidths)));
}

void listColumnWidthsSetter(RuntimeObject* list, int32_t, RuntimeString* widths) {
  if (list == nullptr) return;
  stringSetter(list, static_cast<int32_t>(offsetof(ListboxObject, columnWidths)), widths);
  LayOutColumns(list);
}

int32_t listColumnTypeGetter(RuntimeObject* list, int32_t column) {
  // Column types live in the object rather than the pane, so they can be read and set before a
  // pane exists. A cell whose own type is 0 uses them.
  return list && ValidColumn(column) ? AsListbox(list)->columnTypes[column] : 0;
}

void listColumnTypeSetter(RuntimeObject* list, int32_t column, int32_t type) {
  if (list == nullptr || !ValidColumn(column)) return;
  AsListbox(list)->columnTypes[column] = static_cast<uint8_t>(type);
  // Any row's cells may use the column's type, so every row is invalidated rather than a single
  // one.
  if (ListBoxPane* pane = PaneOf(list)) pane->InvalidateRows();
}

RuntimeString* listGetHeading(RuntimeObject* list, int32_t column) {
  ListBoxPane* pane = PaneOf(list);
  // The heading is retained before it is returned, giving the caller its own reference.
  return pane && ValidColumn(column) ? StringRetain(pane->Heading(column)) : nullptr;
}

void listSetHeading(RuntimeObject* list, int32_t column, RuntimeString* text) {
  if (ListBoxPane* pane = PaneOf(list)) pane->SetHeading(column, text);
}

int32_t listHeadingIndexGetter(RuntimeObject* list, int32_t) {
  ListBoxPane* pane = PaneOf(list);
  // The setter does not store the column itself. It asks the pane to sort by that column, and the
  // getter then reads the pane's headingIndex.
  return pane ? pane->headingIndex : -1;
}

void listHeadingIndexSetter(RuntimeObject* list, int32_t, int32_t column) {
  if (ListBoxPane* pane = PaneOf(list)) pane->SortByColumn(column);
}

// Selection.

int32_t listSelectionGetter(RuntimeObject* list, int32_t) {
  ListBoxPane* pane = PaneOf(list);
  // ListIndex is the first selected row, or -1 when none is selected. In a multiple selection the
  // later rows are not reported here.
  return pane ? pane->Selection().First() : -1;
}

void listSelectionSetter(RuntimeObject* list, int32_t, int32_t row) {
  ListBoxPane* pane = PaneOf(list);
  // -1 is passed on to SelectRow. Any other row outside the rows is ignored.
  if (pane && (row == -1 || pane->rows.Valid(row))) pane->SelectRow(row);
}

int32_t listSelCountGetter(RuntimeObject* list, int32_t) {
  ListBoxPane* pane = PaneOf(list);
  // SelCount is the sum of the range lengths. Example: the ranges (2,3) and (9,1) give 4.
  return pane ? pane->Selection().Count() : 0;
}

bool listGetSelected(RuntimeObject* list, int32_t row) {
  ListBoxPane* pane = PaneOf(list);
  return pane && pane->Selection().Contains(row);
}

void listSetSelected(RuntimeObject* list, int32_t row, bool selected) {
  if (ListBoxPane* pane = PaneOf(list)) pane->SetSelected(row, selected);
}

RuntimeString* listTextGetter(RuntimeObject* list, int32_t) {
  ListBoxPane* pane = PaneOf(list);
  int32_t row = pane ? pane->Selection().First() : -1;
  // Without a pane row stays -1, so pane is only dereferenced when it exists. Text is column 0 of
  // the first selected row.
  return row >= 0 ? pane->CellText(row, 0) : nullptr;
}

void listTextSetter(RuntimeObject* list, int32_t, RuntimeString* text) {
  ListBoxPane* pane = ChangeablePane(list);
  // Setting Text changes only the first selected row, and only when the list has a pane and is not
  // bound.
  int32_t row = pane ? pane->Selection().First() : -1;
  if (row < 0) return;
  pane->rows[row].CellFor(0).SetText(text);
  pane->RowChanged(row);
}

// Options and font.

void listEnableDragSetter(RuntimeObject* list, int32_t, bool on) {
  if (list == nullptr) return;
  // The flag is kept both in the object, where the generic getter reads it, and in the pane when
  // there is one.
  AsListbox(list)->enableDrag = on;
  if (ListBoxPane* pane = PaneOf(list)) pane->enableDrag = on;
}

KW_DEFINE_FONT_SERVICES(list, ListboxFontAccess)

}  // extern "C"
