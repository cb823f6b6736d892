#include "controls/list_pane.h"

#include <algorithm>

#include "graphics/drawing_port.h"
#include "loader/main_loop.h"
#include "ui/pane_painting.h"
#include "ui/pane_state.h"

namespace {

// Double clicks are measured in units of 60 milliseconds.
constexpr uint32_t ClickTimeUnit = 60;
// A row height of 0 (no font yet) counts as this.
constexpr int32_t FallbackRowHeight = 12;

RECT ToRect(PortRect rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

PortRect ToPortRect(const RECT& rect) {
  return {static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left), static_cast<int16_t>(rect.bottom),
          static_cast<int16_t>(rect.right)};
}

bool Intersects(PortRect a, PortRect b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

ListPane::ListPane(Pane* parent, PortRect bounds, bool multipleSelection)
    : NativeControlPane({parent, bounds, "", "KW_Pane", 0, 0}, false), multipleSelection(multipleSelection) {
  scrollBar = new ScrollBarPane(this, bounds, true, this);
  scrollBar->lineStep = 1;
}

ListPane::~ListPane() {
  if (deferredRegistered) UnregisterDeferredUpdate(this);
  if (scrollBar) scrollBar->owner = nullptr;
}

int32_t ListPane::EffectiveRowHeight() { return RowHeight() > 0 ? RowHeight() : FallbackRowHeight; }

int32_t ListPane::VisibleRows() {
  PortRect content = ContentRect();
  return std::max(0, (content.bottom - content.top) / EffectiveRowHeight());
}

int32_t ListPane::RowAt(int32_t y) {
  PortRect content = ContentRect();
  if (y < content.top || y >= content.bottom) return -1;
  int32_t row = topRow + (y - content.top) / EffectiveRowHeight();
  return row < RowCount() ? row : -1;
}

PortRect ListPane::RowRect(int32_t row) {
  PortRect content = ContentRect();
  int32_t top = content.top + (row - topRow) * EffectiveRowHeight();
  return {static_cast<int16_t>(top), content.left, static_cast<int16_t>(top + EffectiveRowHeight()), content.right};
}

bool ListPane::RowShown(int32_t row) {
  return row >= topRow && row < RowCount() && RowRect(row).top < ContentRect().bottom;
}

void ListPane::SetTopRow(int32_t row) {
  int32_t last = std::max(0, RowCount() - VisibleRows());
  row = std::clamp(row, 0, last);
  if (row == topRow) return;
  topRow = row;
  // The scroll bar reports the position back; it equals topRow then.
  if (scrollBar) scrollBar->SetPosition(row);
  InvalidateRows();
  TopRowChanged();
}

bool ListPane::MouseWheel(int32_t delta) {
  wheelRemainder += delta;
  int32_t notches = wheelRemainder / WHEEL_DELTA;
  wheelRemainder -= notches * WHEEL_DELTA;
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  int32_t step = lines == WHEEL_PAGESCROLL ? std::max(1, VisibleRows() - 1) : static_cast<int32_t>(lines);
  // Away from the user shows earlier rows.
  SetTopRow(topRow - notches * step);
  return true;
}

void ListPane::ScrollIntoView(int32_t row) {
  if (row < 0 || row >= RowCount()) return;
  int32_t visible = std::max(1, VisibleRows());
  if (row < topRow)
    SetTopRow(row);
  else if (row >= topRow + visible)
    SetTopRow(row - visible + 1);
}

void ListPane::LayOutScrollBar() {
  if (scrollBar == nullptr) return;
  PortRect content = ContentRect();
  scrollBar->SetBounds(
      {content.top, content.right, content.bottom, static_cast<int16_t>(content.right + ListScrollBarWidth)}, true);
  int32_t visible = VisibleRows();
  scrollBar->pageStep = std::max(1, visible - 1);
  scrollBar->SetMaximum(std::max(0, RowCount() - visible));
  // The rows may fit better now: the first visible row stays as low as the rows allow.
  SetTopRow(topRow);
}

void ListPane::SetBounds(PortRect rect, bool redraw) {
  NativeControlPane::SetBounds(rect, redraw);
  LayOutScrollBar();
}

void ListPane::InvalidateRows() {
  MakeDrawingTarget(this);
  InvalidateTopLevelRect(this, ContentRect());
}

void ListPane::InvalidateRow(int32_t row) {
  if (!RowShown(row)) return;
  MakeDrawingTarget(this);
  InvalidateTopLevelRect(this, RowRect(row));
}

bool ListPane::ChangeSelection(const ListSelection& next) {
  if (next == selection) return true;
  if (guard == 0 && listener) {
    // A receiver may have changed the selection meanwhile: the change goes on from there.
    if (!listener->ListSelectionChanging()) return false;
    if (next == selection) return true;
  }
  ListSelection old = selection;
  selection = next;
  PortRect content = ContentRect();
  int32_t height = EffectiveRowHeight(), count = RowCount();
  for (int32_t row = topRow, top = content.top; row < count && top < content.bottom; row++, top += height)
    if (old.Contains(row) != selection.Contains(row)) InvalidateRow(row);
  if (guard > 0 || listener == nullptr) return true;
  return listener->ListSelectionChanged();
}

bool ListPane::SelectRow(int32_t row) {
  ListSelection next;
  next.SelectOnly(row);
  InvalidateRow(focusRow);
  anchor = focusRow = row;
  InvalidateRow(row);
  ScrollIntoView(row);
  return ChangeSelection(next);
}

void ListPane::RowsInserted(int32_t at, int32_t count) {
  if (count <= 0) return;
  selection.RowsInserted(at, count);
  dragStart.RowsInserted(at, count);
  for (int32_t* row : {&anchor, &focusRow, &lastClickRow})
    if (*row >= at) *row += count;
  NoteRowChange(at, count);
}

bool ListPane::RowsRemoved(int32_t at, int32_t count) {
  if (count <= 0) return true;
  bool selectedRemoved = selection.RowsRemoved(at, count);
  dragStart.RowsRemoved(at, count);
  for (int32_t* row : {&anchor, &focusRow, &lastClickRow}) {
    if (*row >= at + count)
      *row -= count;
    else if (*row >= at)
      *row = -1;
  }
  NoteRowChange(at, -count);
  if (!selectedRemoved || guard > 0 || listener == nullptr) return true;
  return listener->ListSelectionChanged();
}

bool ListPane::RowsMoved(const std::vector<int32_t>& newIndex) {
  ListSelection before = selection;
  selection.RowsMoved(newIndex);
  dragStart.Clear();
  for (int32_t* row : {&anchor, &focusRow, &lastClickRow})
    if (*row >= 0 && *row < static_cast<int32_t>(newIndex.size())) *row = newIndex[static_cast<size_t>(*row)];
  clickRemembered = false;
  // Not a plain shift of the rows below one place: everything is drawn again.
  NoteRowChange(0, 0);
  pendingChanges++;
  if (selection == before || guard > 0 || listener == nullptr) return true;
  return listener->ListSelectionChanged();
}

// Changes of the rows are gathered until the next turn of the main loop, so that adding many
// rows repaints once.
void ListPane::NoteRowChange(int32_t row, int32_t shift) {
  pendingRow = pendingRow < 0 ? row : std::min(pendingRow, row);
  pendingShift = shift;
  pendingChanges++;
  if (!deferredRegistered) {
    deferredRegistered = true;
    RegisterDeferredUpdate(this, RunDeferredUpdate);
  }
}

void ListPane::RunDeferredUpdate(void* pane) {
  auto* list = static_cast<ListPane*>(pane);
  list->deferredRegistered = false;
  list->ApplyPendingRepaint();
}

// The scroll bar takes the new row count, and the rows from the first changed one down are
// drawn again. A single insertion or removal among the visible rows moves the pixels of the
// rows below it instead, so that only the rows it uncovers are drawn.
void ListPane::ApplyPendingRepaint() {
  int32_t row = pendingRow, changes = pendingChanges, shift = pendingShift;
  pendingRow = -1;
  pendingChanges = pendingShift = 0;
  if (row < 0 || dying) return;
  int32_t oldTop = topRow;
  LayOutScrollBar();
  if (topRow != oldTop) return;  // the move repainted everything
  PortRect content = ContentRect();
  int32_t rowHeight = EffectiveRowHeight();
  int32_t firstVisible = std::max(row, topRow);
  if (RowRect(firstVisible).top >= content.bottom) return;
  PortRect changed = RowRect(firstVisible);
  changed.bottom = content.bottom;
  // Pixels still waiting to be drawn again must not move: then everything below is drawn.
  if (changes == 1 && shift != 0 && row >= topRow && handle && !GetUpdateRect(handle, nullptr, FALSE)) {
    int32_t distance = shift * rowHeight;
    // The pixels below the change move (ScrollWindow invalidates what they uncover at the
    // bottom); inserted rows are drawn in the gap they open.
    RECT area = {changed.left - bounds.left, changed.top - bounds.top, changed.right - bounds.left,
                 changed.bottom - bounds.top};
    ScrollWindow(handle, 0, distance, &area, &area);
    if (shift < 0) return;
    changed.bottom = static_cast<int16_t>(std::min<int32_t>(changed.top + distance, content.bottom));
  }
  MakeDrawingTarget(this);
  InvalidateTopLevelRect(this, changed);
}

bool ListPane::NavigationKey(int32_t key, int32_t modifiers) {
  int32_t count = RowCount();
  switch (key) {
    case HomeKey:
      SetTopRow(0);
      return true;
    case EndKey:
      SetTopRow(count);
      return true;
    case PageUpKey:
    case PageDownKey: {
      int32_t page = std::max(1, VisibleRows() - 1);
      SetTopRow(topRow + (key == PageUpKey ? -page : page));
      return true;
    }
    case UpKey:
    case DownKey:
      break;
    default:
      return false;
  }
  if (count == 0) return true;
  bool up = key == UpKey;
  bool extend = multipleSelection && (modifiers & ShiftModifier);
  int32_t from = up ? selection.First() : selection.Last();
  int32_t target = from < 0 ? 0 : from + (up ? -1 : 1);
  if (target < 0 || target >= count) return true;  // already at the edge
  ListSelection next = selection;
  if (extend)
    next.Set(target, true);
  else
    next.SelectOnly(target);
  InvalidateRow(focusRow);
  focusRow = target;
  if (!extend) anchor = target;
  InvalidateRow(target);
  ScrollIntoView(target);
  ChangeSelection(next);
  return true;
}

bool ListPane::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  if (!enabled) return false;
  PortRect content = ContentRect();
  bool inContent = x >= content.left && x < content.right && y >= content.top && y < content.bottom;
  if (!inContent) return ClickOutsideRows(x, y, modifiers);
  WatchedPane watched(this);
  if (AcceptsFocus()) RequestFocus(this);
  // A GotFocus or LostFocus handler may have closed the window.
  if (!watched.Alive()) return true;
  int32_t row = RowAt(y);
  if (row >= 0) {
    if (!ClickRow(row, x, y, modifiers)) return true;
  } else {
    ListSelection none;
    if (!ChangeSelection(none)) return true;
  }
  if (!watched.Alive()) return true;
  dragRow = row;
  dragStart = selection;
  TakeCapture(this);
  return true;
}

// A click on a row: the layer above first, then a double click, else the selection. False when
// the click is complete (handled above, a double click, or the pane went).
bool ListPane::ClickRow(int32_t row, int32_t x, int32_t y, int32_t modifiers) {
  WatchedPane watched(this);
  ListSelection before = selection;
  int32_t previousAnchor = anchor;
  if (ClickInRow(row, x, y, modifiers)) return false;
  if (!watched.Alive()) return false;

  uint32_t now = GetTickCount() / ClickTimeUnit;
  bool doubleClick = clickRemembered && row == lastClickRow &&
                     now - lastClickTime < GetDoubleClickTime() / ClickTimeUnit && selection.Contains(row) &&
                     !dragged && modifiers == lastClickModifiers;
  dragged = false;
  if (doubleClick) {
    // A third click starts a new pair.
    clickRemembered = false;
    if (listener) listener->ListDoubleClicked();
    return false;
  }
  clickRemembered = true;
  lastClickTime = now;
  lastClickModifiers = modifiers;
  lastClickRow = row;

  // Without Shift the row alone; Shift in a multiple-selection list extends from the anchor
  // (the selected row when exactly one is selected) and keeps the anchor for the next Shift
  // click; Control in a multiple-selection list toggles the row and keeps the others.
  ListSelection next = before;
  if (multipleSelection && (modifiers & ShiftModifier)) {
    int32_t from = before.Count() == 1 ? before.First() : (previousAnchor >= 0 ? previousAnchor : row);
    next.Clear();
    next.SetRange(from, row, true);
    anchor = from;
  } else if (multipleSelection && (modifiers & ControlModifier)) {
    next.Set(row, !before.Contains(row));
    anchor = row;
  } else {
    next.SelectOnly(row);
    anchor = row;
  }
  // The layer above may have changed the selection already, without telling; the listener
  // hears of the click's change as a whole.
  if (next != before && guard == 0 && listener && (!listener->ListSelectionChanging() || !watched.Alive()))
    return false;
  InvalidateRow(focusRow);
  focusRow = row;
  InvalidateRow(row);
  guard++;
  ChangeSelection(next);
  guard--;
  if (next == before || guard > 0 || listener == nullptr) return true;
  return listener->ListSelectionChanged() && watched.Alive();
}

void ListPane::MouseDrag(int32_t x, int32_t y) {
  (void)x;
  if (CapturePane() != this || RowCount() == 0) return;
  PortRect content = ContentRect();
  int32_t row;
  if (y < content.top) {
    if (topRow > 0) SetTopRow(topRow - 1);
    row = topRow;
  } else if (y >= content.bottom) {
    SetTopRow(topRow + 1);
    row = std::min(RowCount() - 1, topRow + std::max(1, VisibleRows()) - 1);
  } else {
    row = RowAt(y);
    if (row < 0) row = RowCount() - 1;
  }
  if (row == dragRow) return;
  dragged = true;
  dragRow = row;
  ListSelection next;
  if (multipleSelection && anchor >= 0) {
    // The rows between the anchor and the mouse take the anchor's state; the others go back to
    // what they were when the drag started.
    next = dragStart;
    next.SetRange(anchor, row, dragStart.Contains(anchor));
  } else {
    next.SelectOnly(row);
  }
  InvalidateRow(focusRow);
  focusRow = row;
  InvalidateRow(row);
  ChangeSelection(next);
}

uint32_t ListPane::RowState(int32_t row) {
  uint32_t state = 0;
  if (selection.Contains(row)) state |= ODS_SELECTED;
  if (!enabled) state |= ODS_DISABLED;
  if (focusRing && row == focusRow && FocusedPane() == this) state |= ODS_FOCUS;
  return state;
}

void ListPane::PaintRows(DrawingPort* port) {
  if (handle == nullptr) return DrawRows(port);
  HDC dc = PortDC(port);
  RECT clip = {};
  PortRect painted = ContentRect();
  if (dc && GetClipBox(dc, &clip) != ERROR) painted = ToPortRect(clip);
  HWND owner = GetParent(handle);
  paintingPort = port;
  for (int32_t row = topRow; row < RowCount(); row++) {
    PortRect rect = RowRect(row);
    if (rect.top >= ContentRect().bottom) break;
    if (!Intersects(rect, painted)) continue;
    DRAWITEMSTRUCT item = {ODT_LISTBOX,  0, static_cast<UINT>(row), ODA_DRAWENTIRE, RowState(row), handle, dc,
                           ToRect(rect), 0};
    // An owner that does not hand the item back leaves the row to be drawn here.
    if (owner == nullptr || SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)) == 0)
      DrawRow(port, row, rect, item.itemState);
  }
  paintingPort = nullptr;
}

void ListPane::DrawRows(DrawingPort* port) {
  for (int32_t row = topRow; row < RowCount(); row++) {
    PortRect rect = RowRect(row);
    if (rect.top >= ContentRect().bottom) break;
    DrawRow(port, row, rect, RowState(row));
  }
}

// A row handed back by the owner: drawn with the port of the painting under way, or with a
// port of its own when someone else asked.
LRESULT ListPane::ControlDrawItem(LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  int32_t row = static_cast<int32_t>(item->itemID);
  if (item->CtlType != ODT_LISTBOX || row < 0 || row >= RowCount()) return 0;
  DrawingPort* port = paintingPort ? paintingPort : NewPanePort(this);
  DrawRow(port, row, ToPortRect(item->rcItem), item->itemState);
  if (port != paintingPort) DestroyDrawingPort(port);
  return 1;
}

void ListPane::ScrollPositionChanged(ScrollBarPane*, int32_t, int32_t newPosition) {
  if (newPosition == topRow) return;
  topRow = std::max(0, newPosition);
  InvalidateRows();
  TopRowChanged();
}

void ListPane::ScrollBarPaneGone(ScrollBarPane*) { scrollBar = nullptr; }
