// The combo box's window procedure: the rows and their data, the selection, the keys and clicks
// of the field, focus, and the field's height.
#include "platform/controls/combo_box.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/user/window.h"

namespace kwplatform {

namespace {

// Lists are made and used on the windows' thread; the lock lets the test interface look too.
std::mutex combosLock;
std::map<HWND, std::shared_ptr<ComboBox>> combos;

constexpr int FieldPadding = 6;  // the field's edge and margins around one row

int RowCount(const ComboBox& combo) { return static_cast<int>(combo.rows.size()); }
bool ValidRow(const ComboBox& combo, WPARAM row) { return static_cast<size_t>(row) < combo.rows.size(); }

// The field shows the selected row; the window's text follows it, as Win32's does.
void SelectionChanged(ComboBox& combo) {
  std::string text = combo.selection >= 0 ? combo.rows[static_cast<size_t>(combo.selection)].text : std::string();
  if (std::shared_ptr<Window> window = LookUpWindow(combo.window)) window->text = text;
  InvalidateRect(combo.window, nullptr, TRUE);
  if (combo.dropped) {
    combo.hotRow = combo.selection;
    ShowRowInList(combo, combo.selection);
    InvalidateRect(combo.list, nullptr, TRUE);
  }
}

void Select(ComboBox& combo, int row) {
  combo.selection = row;
  SelectionChanged(combo);
}

// Keeps the window at the height of the field. A height given from outside (at creation or by
// a move) is the room of the list, the field included; a new font only changes the field.
void FitToField(ComboBox& combo, bool heightGivenFromOutside) {
  RECT place;
  GetWindowRect(combo.window, &place);
  HWND parent = GetParent(combo.window);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  int height = FieldHeight(combo);
  if (place.bottom - place.top == height) return;
  if (heightGivenFromOutside) combo.listRoom = place.bottom - place.top;
  combo.resizing = true;
  MoveWindow(combo.window, place.left, place.top, place.right - place.left, height, TRUE);
  combo.resizing = false;
}

LRESULT CopyRowText(const ComboBox& combo, WPARAM row, LPARAM buffer) {
  if (!ValidRow(combo, row)) return CB_ERR;
  const std::string& text = combo.rows[row].text;
  if (buffer != 0) memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

char FoldedLetter(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 32) : character;
}

// The next row after the selection whose text starts with the character (letters of either
// case), wrapping around.
int RowStartingWith(const ComboBox& combo, char character) {
  int count = RowCount(combo);
  for (int step = 1; step <= count; step++) {
    int row = (combo.selection + step + count) % count;
    const std::string& text = combo.rows[static_cast<size_t>(row)].text;
    if (!text.empty() && FoldedLetter(text[0]) == FoldedLetter(character)) return row;
  }
  return -1;
}

void ToggleList(ComboBox& combo) {
  if (combo.dropped)
    CloseList(combo);
  else
    DropList(combo);
}

// A key of the field (or of the dropped list, whose keys come through the field).
void HandleKey(ComboBox& combo, WPARAM key) {
  int count = RowCount(combo);
  int current = combo.dropped ? combo.hotRow : combo.selection;
  int page = std::max(1, VisibleRows(combo) - 1);
  int target = current;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      target = current < 0 ? 0 : current - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      target = current + 1;
      break;
    case VK_PRIOR:
      target = current - page;
      break;
    case VK_NEXT:
      target = current + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count - 1;
      break;
    case VK_F4:
      ToggleList(combo);
      return;
    case VK_RETURN:
    case VK_ESCAPE:
      if (combo.dropped) CloseList(combo);
      return;
    default:
      return;
  }
  if (count == 0) return;
  target = std::clamp(target, 0, count - 1);
  if (target != combo.selection) PickRow(combo, target);
}

LRESULT HandleMessage(ComboBox& combo, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = combo.window;
  switch (message) {
    case WM_CREATE:
      MeasureItemHeight(combo);
      FitToField(combo, true);
      return 0;
    case WM_SIZE:
      if (!combo.resizing) FitToField(combo, true);
      return 0;
    case WM_SETFONT:
      combo.font = reinterpret_cast<HFONT>(wParam);
      MeasureItemHeight(combo);
      FitToField(combo, false);
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(combo.font);
    case WM_LBUTTONDOWN:
      if (GetFocus() != window) SetFocus(window);
      ToggleList(combo);
      return 0;
    case WM_KEYDOWN:
      HandleKey(combo, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == static_cast<WPARAM>(VK_DOWN) || wParam == static_cast<WPARAM>(VK_UP)) {
        ToggleList(combo);
        return 0;
      }
      break;
    case WM_GETDLGCODE:
      // While the list is dropped, Enter and Esc close it rather than end the dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (combo.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_CHAR: {
      int row = RowStartingWith(combo, static_cast<char>(wParam));
      if (row >= 0 && row != combo.selection) PickRow(combo, row);
      return 0;
    }
    case WM_SETFOCUS:
      combo.focused = true;
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(combo, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      combo.focused = false;
      if (combo.dropped) CloseList(combo);
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(combo, CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      if (!wParam && combo.dropped) CloseList(combo);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETTEXT: {
      if (combo.selection < 0 || wParam == 0) return 0;
      const std::string& text = combo.rows[static_cast<size_t>(combo.selection)].text;
      size_t count = std::min<size_t>(text.size(), wParam - 1);
      memcpy(reinterpret_cast<char*>(lParam), text.data(), count);
      reinterpret_cast<char*>(lParam)[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return combo.selection < 0 ? 0
                                 : static_cast<LRESULT>(combo.rows[static_cast<size_t>(combo.selection)].text.size());
    case CB_ADDSTRING:
      combo.rows.push_back({lParam ? reinterpret_cast<const char*>(lParam) : "", 0});
      if (combo.dropped) InvalidateRect(combo.list, nullptr, TRUE);
      return RowCount(combo) - 1;
    case CB_INSERTSTRING: {
      int row = static_cast<int>(wParam);
      if (row == -1) row = RowCount(combo);
      if (row < 0 || row > RowCount(combo)) return CB_ERR;
      combo.rows.insert(combo.rows.begin() + row, ComboRow{lParam ? reinterpret_cast<const char*>(lParam) : "", 0});
      if (combo.selection >= row) combo.selection++;
      if (combo.dropped) InvalidateRect(combo.list, nullptr, TRUE);
      return row;
    }
    case CB_DELETESTRING: {
      if (!ValidRow(combo, wParam)) return CB_ERR;
      int row = static_cast<int>(wParam);
      combo.rows.erase(combo.rows.begin() + row);
      // The selected row going leaves no selection; rows below it move up.
      if (combo.selection == row)
        Select(combo, -1);
      else if (combo.selection > row)
        combo.selection--;
      combo.topRow = std::max(0, std::min(combo.topRow, RowCount(combo) - VisibleRows(combo)));
      if (combo.dropped) InvalidateRect(combo.list, nullptr, TRUE);
      return RowCount(combo);
    }
    case CB_RESETCONTENT:
      combo.rows.clear();
      combo.topRow = 0;
      combo.hotRow = -1;
      Select(combo, -1);
      return 0;
    case CB_GETCOUNT:
      return RowCount(combo);
    case CB_GETCURSEL:
      return combo.selection;
    case CB_SETCURSEL:
      // No notification: the selection changes without the user.
      Select(combo, ValidRow(combo, wParam) ? static_cast<int>(wParam) : -1);
      return combo.selection >= 0 ? combo.selection : CB_ERR;
    case CB_GETLBTEXT:
      return CopyRowText(combo, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ValidRow(combo, wParam) ? static_cast<LRESULT>(combo.rows[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
      return ValidRow(combo, wParam) ? combo.rows[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
      if (!ValidRow(combo, wParam)) return CB_ERR;
      combo.rows[wParam].data = lParam;
      return TRUE;
    case CB_SHOWDROPDOWN:
      if (wParam && !combo.dropped) DropList(combo);
      if (!wParam && combo.dropped) CloseList(combo);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return combo.dropped ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
      return combo.itemHeight;
    case WM_PAINT:
      PaintComboField(combo);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the field's painting covers it
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

std::shared_ptr<ComboBox> ComboBoxOf(HWND window) {
  std::lock_guard<std::mutex> guard(combosLock);
  auto found = combos.find(window);
  if (found != combos.end()) return found->second;
  // The dropped list's window belongs to the combo box that made it.
  for (auto& [handle, combo] : combos)
    if (combo->list == window) return combo;
  return nullptr;
}

void NotifyParent(const ComboBox& combo, WORD code) {
  HWND parent = GetParent(combo.window);
  if (parent == nullptr) return;
  LONG id = GetWindowLongA(combo.window, GWL_ID);
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(combo.window));
}

void PickRow(ComboBox& combo, int row) {
  Select(combo, row);
  NotifyParent(combo, CBN_SELCHANGE);
}

int FieldHeight(const ComboBox& combo) { return combo.itemHeight + FieldPadding; }

void MeasureItemHeight(ComboBox& combo) {
  HDC dc = GetDC(combo.window);
  HGDIOBJ previous = SelectObject(dc, combo.font ? static_cast<HGDIOBJ>(combo.font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(combo.window, dc);
  combo.itemHeight = metrics.tmHeight + 2;
}

LRESULT CALLBACK ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto combo = std::make_shared<ComboBox>();
    combo->window = window;
    {
      std::lock_guard<std::mutex> guard(combosLock);
      combos[window] = combo;
    }
    // The scroll bar styles are meant for the drop-down list: the box itself has no bars.
    if (std::shared_ptr<Window> record = LookUpWindow(window)) record->style &= ~(WS_VSCROLL | WS_HSCROLL);
  }
  std::shared_ptr<ComboBox> combo;
  {
    std::lock_guard<std::mutex> guard(combosLock);
    auto found = combos.find(window);
    if (found != combos.end()) combo = found->second;
  }
  if (!combo) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    if (combo->list) DestroyWindow(combo->list);
    std::lock_guard<std::mutex> guard(combosLock);
    combos.erase(window);
    return 0;
  }
  if (message == WM_NCCREATE) return DefWindowProcA(window, message, wParam, lParam);
  return HandleMessage(*combo, message, wParam, lParam);
}

}  // namespace kwplatform
