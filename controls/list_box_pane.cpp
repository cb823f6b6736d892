#include "controls/list_box_pane.h"

#include <algorithm>
#include <string>
#include <utility>

#include "binding/list_box_participant.h"
#include "binding/list_data.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"
#include "loader/startup.h"
#include "ui/pane_state.h"
#include "ui/window_view.h"

namespace {

constexpr int32_t ReturnKey = 13;
constexpr int32_t EscapeKey = 27;
constexpr int32_t TabKey = 9;

}  // namespace

ListBoxPane* ListBoxPaneOf(RuntimeObject* list) {
  return list ? dynamic_cast<ListBoxPane*>(AsControl(list)->pane) : nullptr;
}

ListBoxPane::ListBoxPane(RuntimeObject* object)
    : ListPane(AsControl(object)->view, AsControl(object)->bounds, AsListbox(object)->selectionType != 0),
      changeListener(object) {
  const ListboxObject* fields = AsListbox(object);
  control = object;
  hierarchical = fields->hierarchical != 0;
  hasHeading = fields->hasHeading != 0;
  enableDrag = fields->enableDrag != 0;
  focusRing = fields->useFocusRing != 0;
  listener = this;
  for (int32_t column = 0; column < ColumnSlots; column++)
    headings[column] = StringFromCString(("Field" + std::to_string(column + 1)).c_str());
  FontChanged();
}

ListBoxPane::~ListBoxPane() {
  UnregisterDeferredUpdate(static_cast<ListPane*>(this));
  for (RuntimeString*& heading : headings) StringRelease(std::exchange(heading, nullptr));
}

// The children close with the pane: nothing may point at them afterwards.
void ListBoxPane::Close() {
  editor = nullptr;
  retiredEditors.clear();
  headingButtons.clear();
  ListPane::Close();
}

ListboxObject* ListBoxPane::Fields() const { return control ? AsListbox(control) : nullptr; }

int32_t ListBoxPane::ColumnCount() const {
  const ListboxObject* fields = Fields();
  return fields ? ClampedColumnCount(fields->columnCount) : 1;
}

PortRect ListBoxPane::ContentRect() const {
  auto coordinate = [](int32_t value) { return static_cast<int16_t>(value); };
  int16_t top = coordinate(bounds.top + 1 + HeadingHeight());
  int16_t left = coordinate(bounds.left + 1);
  return {top, left, std::max(top, coordinate(bounds.bottom - 1)),
          std::max(left, coordinate(bounds.right - 1 - ListScrollBarWidth))};
}

// Events.

bool ListBoxPane::WithControl(const std::function<void(RuntimeObject*)>& raise) {
  RuntimeObject* object = control;
  if (object == nullptr) return true;
  WatchedPane watched(this);
  RuntimeLockObject(object);
  raise(object);
  RuntimeUnlockObject(object);
  return watched.Alive();
}

// The one place where the list announces a changed selection: Change, then the selection
// receivers of data binding. While that runs, a change its handlers or receivers make is not
// announced again; the receivers, told last, read the selection as it ends up.
bool ListBoxPane::RaiseChange() {
  return changeListener.Run(this, [](RuntimeObject* object) {
    RaiseObjectEvent(object, "Change");
    NotifyListSelectionReceivers(object, ReceiverNotification::SelectionChanged);
  });
}

bool ListBoxPane::ListSelectionChanging() {
  if (changeListener.Running()) return true;
  return WithControl(
      [](RuntimeObject* object) { NotifyListSelectionReceivers(object, ReceiverNotification::SelectionChanging); });
}

bool ListBoxPane::ListDoubleClicked() {
  return WithControl([](RuntimeObject* object) { RaiseObjectEvent(object, "DoubleClick"); });
}

bool ListBoxPane::RaiseRowEvent(const char* event, int32_t row) {
  return WithControl([&](RuntimeObject* object) { RaiseIntegerEvent(object, event, row); });
}

bool ListBoxPane::RaiseCellAction(int32_t row, int32_t column) {
  return WithControl([&](RuntimeObject* object) { RaiseObjectEvent(object, "CellAction", row, column); });
}

// Rows.

int32_t ListBoxPane::AddRow(RuntimeString* text, ListRowKind kind) {
  int32_t at = rows.Count();
  int16_t depth = 0;
  // Rows added while a folder expands become its last children.
  if (hierarchical && !expandingRows.empty() && rows.Valid(expandingRows.back())) {
    int32_t parent = expandingRows.back();
    at = rows.DescendantsEnd(parent);
    depth = static_cast<int16_t>(rows[parent].depth + 1);
  }
  return InsertRowAt(at, depth, kind, text);
}

// An inserted row is a sibling of the row it pushes down (at the end: a top-level row), so that
// the hierarchy around it stays whole.
int32_t ListBoxPane::InsertRow(int32_t at, RuntimeString* text) {
  at = std::clamp(at, 0, rows.Count());
  int16_t depth = rows.Valid(at) ? rows[at].depth : 0;
  return InsertRowAt(at, depth, PlainRow, text);
}

int32_t ListBoxPane::InsertRowAt(int32_t at, int16_t depth, ListRowKind kind, RuntimeString* text) {
  rows.Insert(at, kind, depth, text);
  for (int32_t& parent : expandingRows)
    if (parent >= at) parent++;
  if (Editing() && editRow >= at) editRow++;
  RowsInserted(at, 1);
  PlaceEditor();
  if (ListboxObject* fields = Fields()) fields->lastIndex = at;
  return at;
}

// A folder goes with the rows below it.
bool ListBoxPane::RemoveRow(int32_t row) {
  if (!rows.Valid(row)) return true;
  return RemoveRows(row, rows.DescendantsEnd(row) - row);
}

bool ListBoxPane::RemoveAllRows() { return RemoveRows(0, rows.Count()); }

bool ListBoxPane::RemoveRows(int32_t at, int32_t count) {
  if (count <= 0) return true;
  if (Editing() && editRow >= at) {
    if (editRow < at + count)
      CancelEdit();
    else
      editRow -= count;
  }
  rows.Remove(at, count);
  for (int32_t& parent : expandingRows) {
    if (parent >= at + count)
      parent -= count;
    else if (parent >= at)
      parent = -1;
  }
  PlaceEditor();
  return RowsRemoved(at, count);
}

RuntimeObject* ListBoxPane::BoundProvider() const {
  const ListboxObject* fields = Fields();
  return fields ? fields->listProvider : nullptr;
}

RuntimeString* ListBoxPane::CellText(int32_t row, int32_t column) const {
  if (!rows.Valid(row)) return nullptr;
  if (RuntimeObject* provider = BoundProvider()) return ListDataFieldText(provider, row + 1, column + 1);
  return StringRetain(rows[row].Text(column));
}

bool ListBoxPane::MatchBoundRows(int32_t count) {
  count = std::max(count, 0);
  for (int32_t row = rows.Count(); row < count; row++) InsertRowAt(row, 0, PlainRow, nullptr);
  return RemoveRows(count, rows.Count() - count);
}

int32_t ListBoxPane::EffectiveCellType(int32_t row, int32_t column) const {
  if (const ListCell* cell = rows.Valid(row) ? rows[row].Cell(column) : nullptr)
    if (cell->type != DefaultCellType) return cell->type;
  const ListboxObject* fields = Fields();
  return fields && column >= 0 && column < ColumnSlots ? fields->columnTypes[column] : int32_t{DefaultCellType};
}

bool ListBoxPane::SetSelected(int32_t row, bool selected) {
  if (!rows.Valid(row)) return true;
  // A single-selection list keeps one row at the most: selecting a row selects it alone.
  ListSelection next = Selection();
  if (selected && !multipleSelection)
    next.SelectOnly(row);
  else
    next.Set(row, selected);
  return ChangeSelection(next);
}

// Hierarchy.

bool ListBoxPane::SetExpanded(int32_t row, bool expanded) {
  if (!rows.Valid(row)) return true;
  if (expanded && rows[row].kind == CollapsedFolder) return Expand(row);
  if (!expanded && rows[row].kind == ExpandedFolder) return Collapse(row);
  return true;
}

bool ListBoxPane::Expand(int32_t row) {
  rows[row].kind = ExpandedFolder;
  InvalidateRow(row);
  expandingRows.push_back(row);
  bool alive = RaiseRowEvent("ExpandRow", row);
  if (alive) expandingRows.pop_back();
  return alive;
}

bool ListBoxPane::Collapse(int32_t row) {
  if (!RaiseRowEvent("CollapseRow", row)) return false;
  // The handler may have changed the rows.
  if (!rows.Valid(row) || rows[row].kind != ExpandedFolder) return true;
  rows[row].kind = CollapsedFolder;
  InvalidateRow(row);
  return RemoveRows(row + 1, rows.DescendantsEnd(row) - (row + 1));
}

// Columns, headings and the font.

void ListBoxPane::FontChanged() {
  if (ListboxObject* fields = Fields()) {
    StringAssign(&textFont, &fields->font.textFont);
    textSize = fields->font.textSize;
    textStyle = FontStyleBits(fields->font);
  }
  MeasureFont();
  for (HeadingButtonPane* button : headingButtons) button->SetFont(textFont, textSize, textStyle);
  LayOut();
}

void ListBoxPane::LayOut() {
  if (ListboxObject* fields = Fields())
    ComputeColumnWidths(width - 2 - ListScrollBarWidth, ColumnCount(), StringCText(fields->columnWidths),
                        StringLength(fields->columnWidths), fields->computedWidths);
  LayOutHeadings();
  LayOutScrollBar();
  PlaceEditor();
  Invalidate();
}

void ListBoxPane::SetBounds(PortRect rect, bool redraw) {
  ListPane::SetBounds(rect, redraw);
  LayOut();
}

// A button over each column along the top; the last one reaches over the scroll bar too.
void ListBoxPane::LayOutHeadings() {
  size_t wanted = hasHeading ? static_cast<size_t>(ColumnCount()) : 0;
  while (headingButtons.size() > wanted) {
    HeadingButtonPane* button = headingButtons.back();
    headingButtons.pop_back();
    ClosePaneAndWindow(button);
  }
  const ListboxObject* fields = Fields();
  int32_t left = bounds.left + 1;
  for (size_t column = 0; column < wanted; column++) {
    int32_t columnWidth = fields ? fields->computedWidths[column] : 0;
    int32_t right = left + columnWidth;
    if (column + 1 == wanted) right = std::min<int32_t>(right + 2 + ListScrollBarWidth, bounds.right - 1);
    PortRect rect = {static_cast<int16_t>(bounds.top + 1), static_cast<int16_t>(left),
                     static_cast<int16_t>(bounds.top + 1 + headingHeight), static_cast<int16_t>(right)};
    if (column < headingButtons.size()) {
      headingButtons[column]->SetBounds(rect, true);
    } else {
      auto* button = new HeadingButtonPane(this, rect, static_cast<int32_t>(column), this);
      button->SetFont(textFont, textSize, textStyle);
      button->SetCaption(headings[column]);
      button->SetPressed(static_cast<int32_t>(column) == headingIndex);
      if (!enabled) button->SetEnabled(false, false);
      headingButtons.push_back(button);
    }
    left += columnWidth;
  }
}

void ListBoxPane::SetHeading(int32_t column, RuntimeString* text) {
  if (column < 0 || column >= ColumnSlots) return;
  StringAssign(&headings[column], &text);
  if (static_cast<size_t>(column) < headingButtons.size())
    headingButtons[static_cast<size_t>(column)]->SetCaption(text);
}

// Sorting.

bool ListBoxPane::SortByColumn(int32_t column) {
  if (column < 0 || column >= ColumnSlots) column = -1;
  // A heading clicked while a cell is edited ends the edit first.
  if (Editing() && !CommitEdit()) return false;
  headingIndex = column;
  for (HeadingButtonPane* button : headingButtons) button->SetPressed(button->column == column);
  if (column < 0) return true;
  int32_t handled = 0;
  if (!WithControl([&](RuntimeObject* object) { handled = RaiseIntegerEvent(object, "SortColumn", column); }))
    return false;
  if (handled & 0xFF) return true;
  return SortRows(column);
}

// A bound list's rows stand for the provider's rows in its order: there is nothing to sort.
bool ListBoxPane::SortRows(int32_t column) {
  if (Bound()) return true;
  std::vector<int32_t> newIndex = rows.SortTopLevel(column);
  for (int32_t& parent : expandingRows)
    if (rows.Valid(parent)) parent = newIndex[static_cast<size_t>(parent)];
  InvalidateRows();
  return RowsMoved(newIndex);
}

// Keyboard and focus.

bool ListBoxPane::KeyDown(int32_t key, int32_t, int32_t modifiers) {
  if (Editing()) {
    // Return and Escape end the edit; Tab ends it and moves on; the editor takes other keys.
    if (key == ReturnKey) {
      CommitEdit();
      return true;
    }
    if (key == EscapeKey) {
      CancelEdit();
      return true;
    }
    if (key == TabKey) CommitEdit();
    return false;
  }
  if (!enabled) return false;
  int32_t suppressed = 0;
  char character = static_cast<char>(key & 0xFF);
  RuntimeString* text = StringFromBytes(&character, 1);
  bool alive =
      WithControl([&](RuntimeObject* object) { suppressed = RaiseObjectEvent(object, "KeyDown", text) & 0xFF; });
  StringRelease(text);
  if (!alive || suppressed) return true;
  if (key == LeftKey || key == RightKey) {
    if (!hierarchical) return false;
    int32_t row = Selection().First();
    if (row >= 0) SetExpanded(row, key == RightKey);
    return true;
  }
  return NavigationKey(key, modifiers);
}

// The focus receivers of data binding hear after the event.
void ListBoxPane::GainFocus() {
  InvalidateRow(focusRow);
  WithControl([](RuntimeObject* object) {
    RaiseObjectEvent(object, "GotFocus");
    NotifyListFocusReceivers(object, true);
  });
}

void ListBoxPane::LoseFocus() {
  if (Editing() && !CommitEdit()) return;
  InvalidateRow(focusRow);
  WithControl([](RuntimeObject* object) {
    RaiseObjectEvent(object, "LostFocus");
    NotifyListFocusReceivers(object, false);
  });
}

// Clicks on the parts of a row: a folder's disclosure box expands or collapses it, a check box
// cell's box toggles its check (then CellAction), an editable cell opens its editor (neither in a
// bound list, whose cells only its provider gives). With EnableDrag, a plain click selects an
// unselected row at once.
bool ListBoxPane::ClickInRow(int32_t row, int32_t x, int32_t, int32_t modifiers) {
  // A click anywhere in the list ends an edit under way first.
  if (Editing() && !CommitEdit()) return true;
  if (!rows.Valid(row)) return true;
  const ListboxObject* fields = Fields();
  int32_t column = fields ? ColumnAtOffset(fields->computedWidths, ColumnCount(), x - ContentRect().left) : -1;
  if (column >= 0) {
    CellLayout layout = LayOutCell(row, column, RowRect(row));
    if (layout.disclosureLeft >= 0 && x >= layout.disclosureLeft && x < layout.disclosureLeft + DisclosureBoxSize) {
      SetExpanded(row, rows[row].kind == CollapsedFolder);
      return true;
    }
    int32_t type = Bound() ? TextCellType : EffectiveCellType(row, column);
    if (type == CheckBoxCellType && x >= layout.checkLeft && x < layout.checkLeft + CellSlotWidth) {
      ListCell& cell = rows[row].CellFor(column);
      cell.check = !cell.check;
      InvalidateRow(row);
      RaiseCellAction(row, column);
      return true;
    }
    if (type == EditableCellType) {
      OpenEditor(row, column);
      return true;
    }
  }
  if (enableDrag && !(modifiers & (ShiftModifier | ControlModifier)) && !Selection().Contains(row)) {
    ListSelection next;
    next.SelectOnly(row);
    guard++;
    ChangeSelection(next);
    guard--;
  }
  return false;
}
