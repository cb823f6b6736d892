// The list box's window procedure: rows and their data, selection by mouse and keys,
// scrolling, focus and the notifications to the parent.
#include "platform/controls/list_box.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/controls/control_state.h"

namespace kwplatform {

namespace {

// The states of the list boxes, found by window handle in ListBoxOf and ListBoxProcedure.
ControlStates<ListBox> lists;

int RowCount(const ListBox& list) { return static_cast<int>(list.rows.size()); }
// WPARAM is unsigned, so a row of -1 becomes a huge value and fails just like a row past the end.
bool ValidRow(const ListBox& list, WPARAM row) { return static_cast<size_t>(row) < list.rows.size(); }
// Multiple and extended selection both count as multiple selection for the LB_ messages that care.
bool MultipleSelection(const ListBox& list) { return (list.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerDrawn(const ListBox& list) { return (list.style & LBS_OWNERDRAWFIXED) != 0; }
// An owner-drawn list without LBS_HASSTRINGS keeps the value given for each row as its data.
bool KeepsStrings(const ListBox& list) { return !OwnerDrawn(list) || (list.style & LBS_HASSTRINGS); }

// The casts to short keep negative coordinates, which arrive when the mouse is captured and
// dragged above or left of the client area.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// Notifications go out only with LBS_NOTIFY: WM_COMMAND carries the control id in the low word,
// the code in the high word and the list's window in lParam.
void Notify(const ListBox& list, WORD code) {
  if (!(list.style & LBS_NOTIFY)) return;
  if (HWND parent = GetParent(list.window))
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetWindowLongA(list.window, GWL_ID)), code),
                 reinterpret_cast<LPARAM>(list.window));
}

// Example: 10 rows with 4 shown give 6; fewer rows than fit give 0.
int HighestTopRow(const ListBox& list) { return std::max(0, RowCount(list) - RowsShown(list)); }

void UpdateScrollBar(ListBox& list) {
  // Either the window's current style or the style it was created with must have WS_VSCROLL.
  if (!(GetWindowLongA(list.window, GWL_STYLE) & WS_VSCROLL) && !(list.style & WS_VSCROLL)) return;
  UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS | ((list.style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  // The range runs to the last row and the page is the rows shown, so the highest thumb position
  // equals HighestTopRow. Example: 10 rows, page 4, positions up to 6.
  SCROLLINFO info = {sizeof info, mask, 0, RowCount(list) - 1, static_cast<UINT>(RowsShown(list)), list.topRow, 0};
  SetScrollInfo(list.window, SB_VERT, &info, TRUE);
}

void Redraw(ListBox& list) { InvalidateRect(list.window, nullptr, TRUE); }

// The bar and the painting are touched only when the clamped top row differs.
void ScrollTo(ListBox& list, int topRow) {
  topRow = std::clamp(topRow, 0, HighestTopRow(list));
  if (topRow == list.topRow) return;
  list.topRow = topRow;
  UpdateScrollBar(list);
  Redraw(list);
}

// A row above the top becomes the top row; a row below the last whole shown row becomes the bottom
// row. Example: top 0, 5 rows shown, row 7 makes the top 3.
void ShowRow(ListBox& list, int row) {
  if (row < 0) return;
  if (row < list.topRow)
    ScrollTo(list, row);
  else if (row >= list.topRow + RowsShown(list))
    ScrollTo(list, row - RowsShown(list) + 1);
}

// Single selection: only the row (or none) selected. True when something changed.
bool SelectOnly(ListBox& list, int row) {
  bool changed = false;
  for (int index = 0; index < RowCount(list); index++) {
    bool wanted = index == row;
    if (list.rows[static_cast<size_t>(index)].selected != wanted) {
      list.rows[static_cast<size_t>(index)].selected = wanted;
      changed = true;
    }
  }
  // Redraws only on a change, so selecting the selected row again does not repaint.
  if (changed) Redraw(list);
  return changed;
}

bool SelectRange(ListBox& list, int from, int to) {
  // The ends may come in either order; rows outside the range are cleared.
  if (from > to) std::swap(from, to);
  bool changed = false;
  for (int index = 0; index < RowCount(list); index++) {
    bool wanted = index >= from && index <= to;
    if (list.rows[static_cast<size_t>(index)].selected != wanted) {
      list.rows[static_cast<size_t>(index)].selected = wanted;
      changed = true;
    }
  }
  if (changed) Redraw(list);
  return changed;
}

void MoveCaret(ListBox& list, int row) {
  // A moved caret repaints so the focus mark follows it; the caret is set before ShowRow scrolls
  // to it.
  if (row != list.caret) Redraw(list);
  list.caret = row;
  ShowRow(list, row);
}

// The first selected row, or -1 when none is.
int SelectedRow(const ListBox& list) {
  for (int index = 0; index < RowCount(list); index++)
    if (list.rows[static_cast<size_t>(index)].selected) return index;
  return -1;
}

// The row at a point of the client area, or -1 below the last row.
int RowAt(const ListBox& list, POINT point) {
  // Guards the division below while no height has been set.
  if (list.itemHeight <= 0) return -1;
  // A point above the client area counts as the row above the top. Example: top 3, height 16, y 40
  // give row 5.
  int row = list.topRow + (point.y < 0 ? -1 : point.y / list.itemHeight);
  return row >= 0 && row < RowCount(list) ? row : -1;
}

// A press or a drag over a row: what the style makes of it, with the modifier keys of wParam.
void PickWithMouse(ListBox& list, int row, WPARAM keys, bool press) {
  if (row < 0) return;
  bool changed = false;
  if (list.style & LBS_EXTENDEDSEL) {
    if (keys & MK_SHIFT) {
      // Shift selects from the anchor through the row, or only the row while there is no anchor.
      changed = SelectRange(list, list.anchor < 0 ? row : list.anchor, row);
    } else if (keys & MK_CONTROL) {
      // Control toggles a row on the press only; dragging with Control moves just the caret.
      if (press) {
        list.rows[static_cast<size_t>(row)].selected = !list.rows[static_cast<size_t>(row)].selected;
        list.anchor = row;
        changed = true;
        Redraw(list);
      }
    } else {
      if (press) list.anchor = row;
      // A plain press selects only its row and makes it the anchor; a drag then selects from the
      // anchor through the row under the mouse.
      changed = press ? SelectOnly(list, row) : SelectRange(list, list.anchor, row);
    }
  } else if (list.style & LBS_MULTIPLESEL) {
    // Multiple selection toggles on the press; WM_MOUSEMOVE does not call this for that style.
    if (press) {
      list.rows[static_cast<size_t>(row)].selected = !list.rows[static_cast<size_t>(row)].selected;
      changed = true;
      Redraw(list);
    }
  } else {
    changed = SelectOnly(list, row);
  }
  MoveCaret(list, row);
  // Changes during a drag are gathered here and notified once, at button up or when capture is
  // lost.
  if (changed) list.selectionChanged = true;
}

// The next row after the caret whose text starts with the character, wrapping around.
int RowStartingWith(const ListBox& list, char character) {
  int count = RowCount(list);
  // The first character is compared without regard to case.
  char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  for (int step = 1; step <= count; step++) {
    // The search starts one after the caret and wraps, so the caret's row is tried last. Example:
    // 5 rows, caret 3, tries 4, 0, 1, 2, 3; with no caret (-1) it starts at row 0.
    int row = (list.caret + step + count) % count;
    const std::string& text = list.rows[static_cast<size_t>(row)].text;
    if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == wanted) return row;
  }
  return -1;
}

// A key moves the caret; in single and extended selection the selection follows it.
void MoveWithKeys(ListBox& list, int target) {
  int count = RowCount(list);
  if (count == 0) return;
  // Targets past either end stop at the first or last row.
  target = std::clamp(target, 0, count - 1);
  bool changed = false;
  if (list.style & LBS_MULTIPLESEL) {
    // The caret moves alone; Space toggles its row.
  } else if (list.style & LBS_EXTENDEDSEL) {
    // The high bit of GetKeyState says Shift was down for this key message.
    if (GetKeyState(VK_SHIFT) & 0x8000) {
      changed = SelectRange(list, list.anchor < 0 ? target : list.anchor, target);
    } else {
      list.anchor = target;
      changed = SelectOnly(list, target);
    }
  } else {
    changed = SelectOnly(list, target);
  }
  MoveCaret(list, target);
  // Keys notify at once, unlike the mouse, which waits for the button to come up.
  if (changed) Notify(list, LBN_SELCHANGE);
}

void HandleKey(ListBox& list, WPARAM key) {
  // A page moves one row fewer than are shown, so one row stays in view, and at least one.
  // Example: 6 shown, 5 a page.
  int page = std::max(1, RowsShown(list) - 1);
  int current = list.caret;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      // With no caret, Up and Left go to the first row.
      return MoveWithKeys(list, current < 0 ? 0 : current - 1);
    case VK_DOWN:
    case VK_RIGHT:
      // With no caret (-1), Down and Right also reach row 0.
      return MoveWithKeys(list, current + 1);
    case VK_PRIOR:
      return MoveWithKeys(list, current - page);
    case VK_NEXT:
      return MoveWithKeys(list, current + page);
    case VK_HOME:
      return MoveWithKeys(list, 0);
    case VK_END:
      return MoveWithKeys(list, RowCount(list) - 1);
    case VK_SPACE:
      // Space toggles the caret's row only in multiple selection, and notifies at once.
      if ((list.style & LBS_MULTIPLESEL) && ValidRow(list, static_cast<WPARAM>(current))) {
        list.rows[static_cast<size_t>(current)].selected = !list.rows[static_cast<size_t>(current)].selected;
        Redraw(list);
        Notify(list, LBN_SELCHANGE);
      }
      return;
    default:
      return;
  }
}

void HandleScroll(ListBox& list, WPARAM wParam) {
  // The same page as the keys: rows shown less one, at least one.
  int page = std::max(1, RowsShown(list) - 1);
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      return ScrollTo(list, list.topRow - 1);
    case SB_LINEDOWN:
      return ScrollTo(list, list.topRow + 1);
    case SB_PAGEUP:
      return ScrollTo(list, list.topRow - page);
    case SB_PAGEDOWN:
      return ScrollTo(list, list.topRow + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The thumb position comes in the high word, so it holds 16 bits.
      return ScrollTo(list, HIWORD(wParam));
    case SB_TOP:
      return ScrollTo(list, 0);
    case SB_BOTTOM:
      return ScrollTo(list, HighestTopRow(list));
    default:
      return;
  }
}

void HandleWheel(ListBox& list, WPARAM wParam) {
  int delta = static_cast<short>(HIWORD(wParam));
  // Parts of a notch add up; a turn the other way drops what was kept. Example: two deltas of 60
  // make one notch of 120 with nothing left over.
  if ((delta > 0) != (list.wheelDelta > 0)) list.wheelDelta = 0;
  list.wheelDelta += delta;
  // Division truncates toward zero: -130 gives -1 notch and keeps -10.
  int notches = list.wheelDelta / WHEEL_DELTA;
  list.wheelDelta -= notches * WHEEL_DELTA;
  // Turned away from the user, the wheel brings the earlier rows into view, three a notch.
  ScrollTo(list, list.topRow - 3 * notches);
}

// Where a new row goes: at the end, or in a sorted list before the first greater row.
int PlaceFor(const ListBox& list, const std::string& text) {
  // An unsorted list appends.
  if (!(list.style & LBS_SORT)) return RowCount(list);
  int row = 0;
  while (row < RowCount(list) && lstrcmpiA(list.rows[static_cast<size_t>(row)].text.c_str(), text.c_str()) <= 0) row++;
  return row;
}

LRESULT Insert(ListBox& list, int row, LPARAM value) {
  ListBoxRow entry;
  // A list keeping strings copies the text, a null pointer giving empty text; otherwise lParam
  // becomes the row's data and its text stays empty.
  if (KeepsStrings(list))
    entry.text = value ? reinterpret_cast<const char*>(value) : "";
  else
    entry.data = value;
  // A negative row asks for the place PlaceFor finds.
  if (row < 0) row = PlaceFor(list, entry.text);
  // A row equal to the count appends; anything past it fails.
  if (row > RowCount(list)) return LB_ERR;
  list.rows.insert(list.rows.begin() + row, entry);
  // The caret and anchor move down with the rows they pointed at; -1 stays -1.
  if (list.caret >= row) list.caret++;
  if (list.anchor >= row) list.anchor++;
  UpdateScrollBar(list);
  Redraw(list);
  return row;
}

LRESULT Find(const ListBox& list, WPARAM after, LPARAM text, bool exact) {
  int count = RowCount(list);
  // An empty list or a null text finds nothing.
  if (count == 0 || text == 0) return LB_ERR;
  const char* wanted = reinterpret_cast<const char*>(text);
  size_t length = strlen(wanted);
  int start = static_cast<int>(after);
  // An out-of-range start, -1 included, searches from the first row.
  if (start < 0 || start >= count) start = -1;
  // The search begins after the given row, wraps, and checks that row last. Example: 4 rows after
  // 2 tries 3, 0, 1, 2.
  for (int step = 1; step <= count; step++) {
    const std::string& candidate = list.rows[static_cast<size_t>((start + step) % count)].text;
    // Exact compares whole texts, otherwise the wanted text as a prefix; both ignore case.
    bool match = exact ? lstrcmpiA(candidate.c_str(), wanted) == 0
                       : candidate.size() >= length && strncasecmp(candidate.c_str(), wanted, length) == 0;
    if (match) return (start + step) % count;
  }
  return LB_ERR;
}

void MeasureRows(ListBox& list) {
  if (OwnerDrawn(list)) {
    // The height starts at the font's height below; the parent may overwrite it in its
    // WM_MEASUREITEM answer.
    MEASUREITEMSTRUCT measure = {ODT_LISTBOX, static_cast<UINT>(GetWindowLongA(list.window, GWL_ID)), 0, 0, 0, 0};
    HDC dc = GetDC(list.window);
    TEXTMETRICA metrics = {};
    HGDIOBJ previous = SelectObject(dc, list.font ? static_cast<HGDIOBJ>(list.font) : GetStockObject(SYSTEM_FONT));
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(list.window, dc);
    measure.itemHeight = static_cast<UINT>(metrics.tmHeight);
    if (HWND parent = GetParent(list.window))
      SendMessageA(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // At least one pixel, so row arithmetic never divides by zero.
    list.itemHeight = std::max(1, static_cast<int>(measure.itemHeight));
    return;
  }
  HDC dc = GetDC(list.window);
  HGDIOBJ previous = SelectObject(dc, list.font ? static_cast<HGDIOBJ>(list.font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(list.window, dc);
  list.itemHeight = std::max(1, static_cast<int>(metrics.tmHeight));
}

LRESULT CopyText(const ListBox& list, WPARAM row, LPARAM buffer) {
  if (!ValidRow(list, row)) return LB_ERR;
  if (!KeepsStrings(list)) {
    // A row without a string hands back its data value's bytes and their size; a null buffer only
    // asks the size.
    if (buffer != 0) memcpy(reinterpret_cast<void*>(buffer), &list.rows[row].data, sizeof(LPARAM));
    return sizeof(LPARAM);
  }
  const std::string& text = list.rows[row].text;
  // The buffer must hold the text and its terminator; the answer is the length without the
  // terminator.
  if (buffer != 0) memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

LRESULT HandleListMessage(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING:
      return Insert(list, -1, lParam);
    case LB_INSERTSTRING:
      // -1 appends; other values insert at that row.
      return Insert(list, static_cast<int>(wParam) == -1 ? RowCount(list) : static_cast<int>(wParam), lParam);
    case LB_DELETESTRING: {
      if (!ValidRow(list, wParam)) return LB_ERR;
      int row = static_cast<int>(wParam);
      list.rows.erase(list.rows.begin() + row);
      // A caret after the deleted row moves up with its row, and a caret left past the new end
      // moves to the last row. Example: 3 rows, caret 2, delete row 2: caret 1.
      if (list.caret > row || list.caret >= RowCount(list)) list.caret--;
      if (list.anchor > row || list.anchor >= RowCount(list)) list.anchor--;
      // Fewer rows may lower the highest top row.
      list.topRow = std::clamp(list.topRow, 0, HighestTopRow(list));
      UpdateScrollBar(list);
      Redraw(list);
      // The answer is the number of rows left.
      return RowCount(list);
    }
    case LB_RESETCONTENT:
      list.rows.clear();
      list.caret = list.anchor = -1;
      list.topRow = 0;
      UpdateScrollBar(list);
      Redraw(list);
      return 0;
    case LB_GETCOUNT:
      return RowCount(list);
    case LB_GETTEXT:
      return CopyText(list, wParam, lParam);
    case LB_GETTEXTLEN:
      if (!ValidRow(list, wParam)) return LB_ERR;
      return KeepsStrings(list) ? static_cast<LRESULT>(list.rows[wParam].text.size()) : sizeof(LPARAM);
    case LB_GETITEMDATA:
      return ValidRow(list, wParam) ? list.rows[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!ValidRow(list, wParam)) return LB_ERR;
      list.rows[wParam].data = lParam;
      return TRUE;
    case LB_GETCURSEL:
      // With multiple selection the caret's row stands for the current selection.
      return MultipleSelection(list) ? list.caret : SelectedRow(list);
    case LB_SETCURSEL: {
      // No notification: the selection changes without the user.
      if (MultipleSelection(list)) return LB_ERR;
      // An invalid row, -1 included, clears the selection and answers LB_ERR.
      int row = ValidRow(list, wParam) ? static_cast<int>(wParam) : -1;
      SelectOnly(list, row);
      if (row >= 0) MoveCaret(list, row);
      return row >= 0 ? row : LB_ERR;
    }
    case LB_GETSEL:
      return ValidRow(list, wParam) ? (list.rows[wParam].selected ? 1 : 0) : LB_ERR;
    case LB_SETSEL: {
      // wParam selects or clears; lParam is the row, -1 for all of them.
      if (!MultipleSelection(list)) return LB_ERR;
      int row = static_cast<int>(lParam);
      if (row != -1 && !ValidRow(list, static_cast<WPARAM>(row))) return LB_ERR;
      for (int index = 0; index < RowCount(list); index++)
        if (row == -1 || index == row) list.rows[static_cast<size_t>(index)].selected = wParam != 0;
      if (row >= 0) MoveCaret(list, row);
      Redraw(list);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!MultipleSelection(list)) return LB_ERR;
      return std::count_if(list.rows.begin(), list.rows.end(), [](const ListBoxRow& row) { return row.selected; });
    }
    case LB_GETSELITEMS: {
      if (!MultipleSelection(list)) return LB_ERR;
      auto* target = reinterpret_cast<int*>(lParam);
      int stored = 0;
      // At most wParam indices are stored, in row order.
      for (int index = 0; index < RowCount(list) && stored < static_cast<int>(wParam); index++)
        if (list.rows[static_cast<size_t>(index)].selected) target[stored++] = index;
      return stored;
    }
    case LB_SELECTSTRING: {
      if (MultipleSelection(list)) return LB_ERR;
      LRESULT row = Find(list, wParam, lParam, false);
      // Goes through LB_SETCURSEL, so it also sends no notification; the answer is the row found.
      if (row != LB_ERR) HandleListMessage(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
      return row;
    }
    case LB_FINDSTRING:
      return Find(list, wParam, lParam, false);
    case LB_FINDSTRINGEXACT:
      return Find(list, wParam, lParam, true);
    case LB_GETTOPINDEX:
      return list.topRow;
    case LB_SETTOPINDEX:
      // An empty list accepts any index, which ScrollTo clamps to 0.
      if (!ValidRow(list, wParam) && RowCount(list) > 0) return LB_ERR;
      ScrollTo(list, static_cast<int>(wParam));
      return 0;
    case LB_GETITEMRECT:
      if (!ValidRow(list, wParam) || lParam == 0) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = RowRectangle(list, static_cast<int>(wParam));
      return 1;
    case LB_SETCARETINDEX:
      if (!ValidRow(list, wParam)) return LB_ERR;
      MoveCaret(list, static_cast<int>(wParam));
      return 0;
    case LB_GETCARETINDEX:
      return list.caret;
    case LB_GETITEMHEIGHT:
      return list.itemHeight;
    case LB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0) return LB_ERR;
      // Only the low word of lParam is the height.
      list.itemHeight = LOWORD(lParam);
      list.topRow = std::clamp(list.topRow, 0, HighestTopRow(list));
      UpdateScrollBar(list);
      Redraw(list);
      return 0;
    case LB_ITEMFROMPOINT: {
      // The nearest row, and in the high word whether the point lies outside the rows.
      POINT point = PointOf(lParam);
      RECT client;
      GetClientRect(list.window, &client);
      int row = RowAt(list, point);
      bool outside = row < 0 || point.x < client.left || point.x >= client.right;
      // A point outside the rows reports the top row when above the client area and the last row,
      // or 0, when below.
      if (row < 0) row = point.y < 0 ? list.topRow : std::max(0, RowCount(list) - 1);
      return MAKELRESULT(row, outside ? 1 : 0);
    }
    default:
      // -2 marks a message that falls through to the window messages in Handle.
      return -2;  // not a list message
  }
}

LRESULT Handle(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = list.window;
  // Messages in the LB_ range go first to HandleListMessage; its -2 answer sends them on to the
  // switch below.
  if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) {
    LRESULT result = HandleListMessage(list, message, wParam, lParam);
    if (result != -2) return result;
  }
  switch (message) {
    case WM_CREATE:
      MeasureRows(list);
      UpdateScrollBar(list);
      return 0;
    case WM_SIZE:
      // A new size changes how many rows show, and so the highest top row.
      list.topRow = std::clamp(list.topRow, 0, HighestTopRow(list));
      UpdateScrollBar(list);
      Redraw(list);
      return 0;
    case WM_SETFONT:
      list.font = reinterpret_cast<HFONT>(wParam);
      MeasureRows(list);
      UpdateScrollBar(list);
      // The low word of lParam asks for a repaint.
      if (LOWORD(lParam)) Redraw(list);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(list.font);
    case WM_GETDLGCODE:
      // Arrow keys and characters reach the list even inside a dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      list.tracking = true;
      // Each press starts gathering changes afresh.
      list.selectionChanged = false;
      SetCapture(window);
      PickWithMouse(list, RowAt(list, PointOf(lParam)), wParam, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (list.tracking && !(list.style & LBS_MULTIPLESEL)) {
        POINT point = PointOf(lParam);
        // Dragging past the top or bottom edge scrolls a row at a time.
        int row = RowAt(list, point);
        // A row above the top moves the caret there, and ShowRow in MoveCaret scrolls up one row.
        if (point.y < 0 && list.topRow > 0) row = list.topRow - 1;
        RECT client;
        GetClientRect(window, &client);
        // Likewise below the last shown row, while rows remain below it.
        if (point.y >= client.bottom && list.topRow + RowsShown(list) < RowCount(list))
          row = list.topRow + RowsShown(list);
        PickWithMouse(list, row, wParam, false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (list.tracking) {
        // Tracking ends before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds it off and
        // does not notify a second time.
        list.tracking = false;
        if (GetCapture() == window) ReleaseCapture();
        if (list.selectionChanged) Notify(list, LBN_SELCHANGE);
        list.selectionChanged = false;
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window taking the capture ends the drag, and any gathered change is still
      // notified.
      if (list.tracking && reinterpret_cast<HWND>(lParam) != window) {
        list.tracking = false;
        if (list.selectionChanged) Notify(list, LBN_SELCHANGE);
        list.selectionChanged = false;
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      // The first click of the pair selected the row.
      if (RowAt(list, PointOf(lParam)) >= 0) Notify(list, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      if (list.style & LBS_WANTKEYBOARDINPUT) {
        // The parent sees the key first: -2 means it handled it, -1 the default handling, and
        // another answer is the row to move to.
        LRESULT answer = SendMessageA(GetParent(window), WM_VKEYTOITEM,
                                      MAKEWPARAM(static_cast<WORD>(wParam), static_cast<WORD>(list.caret)),
                                      reinterpret_cast<LPARAM>(window));
        // The comma expression moves to the parent's row and answers 0.
        if (answer == -2) return 0;
        if (answer >= 0) return MoveWithKeys(list, static_cast<int>(answer)), 0;
      }
      HandleKey(list, wParam);
      return 0;
    case WM_CHAR: {
      // A typed character moves to the next row starting with it.
      int row = RowStartingWith(list, static_cast<char>(wParam));
      if (row >= 0) MoveWithKeys(list, row);
      return 0;
    }
    case WM_VSCROLL:
      HandleScroll(list, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      HandleWheel(list, wParam);
      return 0;
    case WM_SETFOCUS:
      list.focused = true;
      // Focus with no caret puts it on the first selected row, or row 0 when none is selected.
      if (list.caret < 0 && RowCount(list) > 0) list.caret = std::max(0, SelectedRow(list));
      Redraw(list);
      Notify(list, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      list.focused = false;
      Redraw(list);
      Notify(list, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw(list);
      return 0;
    case WM_PAINT:
      PaintListBox(list);
      return 0;
    case WM_ERASEBKGND:
      // A nonzero answer reports the erase as done.
      return 1;  // the painting covers the client area
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The style is kept from creation; the handlers read this copy, and only UpdateScrollBar also
// checks the window's current style.
ListBox::ListBox(HWND window, const CREATESTRUCTA& creation) : window(window), style(creation.style) {}

std::shared_ptr<ListBox> ListBoxOf(HWND window) { return lists.Find(window); }

// Whole rows only, at least one. Example: 100 pixels at 16 a row give 6.
int RowsShown(const ListBox& list) {
  RECT client;
  GetClientRect(list.window, &client);
  return std::max<int>(1, (client.bottom - client.top) / std::max(1, list.itemHeight));
}

RECT RowRectangle(const ListBox& list, int row) {
  RECT client;
  GetClientRect(list.window, &client);
  // Example: row 5 with top row 3 and height 16 starts at y 32.
  int top = (row - list.topRow) * list.itemHeight;
  return RECT{client.left, top, client.right, top + list.itemHeight};
}

LRESULT CALLBACK ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Hands the message to Handle with the state kept for the window.
  return lists.Procedure<Handle>(window, message, wParam, lParam);
}

}  // namespace kwplatform
