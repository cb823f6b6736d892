// The keyboard interface of dialogs. IsDialogMessageA takes the keys meant for the dialog
// before its controls see them, unless a control asks for them through WM_GETDLGCODE: Tab and
// Shift+Tab move between tab stops, the arrows within a group (a radio button reached so is
// clicked), Enter presses the focused push button or the default one, Esc sends IDCANCEL, and
// an access key ('&' in a control's text) typed alone, or with Alt, presses its button or
// focuses the control after its label. Everything else is translated and dispatched.
#include <cctype>

#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

LRESULT DialogCode(HWND control, WPARAM key = 0, const MSG* message = nullptr) {
  if (control == nullptr) return 0;
  return SendMessageA(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(message));
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool Usable(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

std::string TextOf(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

int IndexOf(const std::vector<HWND>& items, HWND item) {
  for (size_t index = 0; index < items.size(); index++)
    if (items[index] == item) return static_cast<int>(index);
  return -1;
}

// The control of the dialog that is, or holds, the window (a combo box for its field, say).
HWND ItemHolding(HWND dialog, HWND window) {
  for (std::shared_ptr<Window> at = LookUpWindow(window); at; at = at->parent ? LookUpWindow(at->parent) : nullptr)
    if (at->parent == dialog) return at->handle;
  return nullptr;
}

bool IsRadioButton(HWND control) { return (DialogCode(control) & DLGC_RADIOBUTTON) != 0; }

// The first and one-past-last index of the group holding items[index]: a group starts at a
// WS_GROUP control and runs to the next one.
void GroupAround(const std::vector<HWND>& items, int index, int* first, int* end) {
  *first = index;
  while (*first > 0 && !(StyleOf(items[static_cast<size_t>(*first)]) & WS_GROUP)) --*first;
  *end = index + 1;
  while (*end < static_cast<int>(items.size()) && !(StyleOf(items[static_cast<size_t>(*end)]) & WS_GROUP)) ++*end;
}

// Tabbing into a group of radio buttons lands on its checked one.
HWND CheckedRadioOfGroup(const std::vector<HWND>& items, int index) {
  int first, end;
  GroupAround(items, index, &first, &end);
  for (int at = first; at < end; at++) {
    HWND item = items[static_cast<size_t>(at)];
    if (Usable(item) && IsRadioButton(item) && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED) return item;
  }
  return nullptr;
}

void PressButton(HWND dialog, HWND button, int id) {
  if (button != nullptr && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Enter: the focused push button, else the dialog's default button (IDOK without one).
void PressDefault(HWND dialog, HWND focus) {
  if (focus != nullptr && (DialogCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus))
    return PressButton(dialog, focus, GetDlgCtrlID(focus));
  LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  int id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
  PressButton(dialog, GetDlgItem(dialog, id), id);
}

// The control an access key names, looking after the focused control first so that controls
// sharing a key take turns; only buttons and labels carry access keys.
HWND ControlOfAccessKey(HWND dialog, HWND focus, char key) {
  std::vector<HWND> items = DialogItems(dialog);
  int start = IndexOf(items, focus);
  int count = static_cast<int>(items.size());
  for (int step = 1; step <= count; step++) {
    HWND item = items[static_cast<size_t>((start + step + count) % count)];
    if (!Usable(item)) continue;
    LRESULT code = DialogCode(item);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC))) continue;
    if ((code & DLGC_STATIC) && (StyleOf(item) & SS_NOPREFIX)) continue;
    if (AccessKeyOf(TextOf(item)) == key) return item;
  }
  return nullptr;
}

// A label's access key focuses the next tab stop after it.
HWND ControlAfterLabel(HWND dialog, HWND label) {
  std::vector<HWND> items = DialogItems(dialog);
  for (size_t index = static_cast<size_t>(IndexOf(items, label)) + 1; index < items.size(); index++)
    if (Usable(items[index]) && (StyleOf(items[index]) & WS_TABSTOP)) return items[index];
  return nullptr;
}

bool UseAccessKey(HWND dialog, HWND focus, char character) {
  char key = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  if (key == 0 || key == '&') return false;
  HWND control = ControlOfAccessKey(dialog, focus, key);
  if (control == nullptr) return false;
  LRESULT code = DialogCode(control);
  if (code & DLGC_STATIC) {
    // A group box is a button that answers DLGC_STATIC: like a label, it leads to what follows.
    if (HWND next = ControlAfterLabel(dialog, control)) FocusDialogItem(dialog, next);
    return true;
  }
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    PressButton(dialog, control, GetDlgCtrlID(control));
    return true;
  }
  // Check boxes and radio buttons take the focus and are clicked.
  FocusDialogItem(dialog, control);
  SendMessageA(control, BM_CLICK, 0, 0);
  return true;
}

bool HandleKeyDown(HWND dialog, const MSG* message) {
  HWND focus = ItemHolding(dialog, GetFocus());
  LRESULT code = DialogCode(message->hwnd, message->wParam, message);
  if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
  switch (message->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      if (HWND next = GetNextDlgTabItem(dialog, focus, back ? TRUE : FALSE)) FocusDialogItem(dialog, next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      bool back = message->wParam == VK_LEFT || message->wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE);
      if (next == nullptr || next == focus) return true;
      FocusDialogItem(dialog, next);
      if (IsRadioButton(next) && SendMessageA(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
        SendMessageA(next, BM_CLICK, 0, 0);
      return true;
    }
    case VK_RETURN:
      PressDefault(dialog, focus);
      return true;
    case VK_ESCAPE:
      PressButton(dialog, nullptr, IDCANCEL);
      return true;
    default:
      return false;
  }
}

}  // namespace

char AccessKeyOf(const std::string& text) {
  for (size_t index = 0; index + 1 < text.size(); index++)
    if (text[index] == '&') {
      if (text[index + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[index + 1])));
      index++;
    }
  return 0;
}

}  // namespace kwplatform

using kwplatform::DialogItems;

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> items = DialogItems(dialog);
  int count = static_cast<int>(items.size());
  if (count == 0) return nullptr;
  int start = kwplatform::IndexOf(items, control);
  if (start < 0) start = previous ? 0 : count - 1;  // from nothing: the first or the last tab stop
  for (int step = 1; step <= count; step++) {
    int index = (start + (previous ? -step : step) % count + count) % count;
    HWND item = items[static_cast<size_t>(index)];
    if (!kwplatform::Usable(item) || !(kwplatform::StyleOf(item) & WS_TABSTOP)) continue;
    if (kwplatform::IsRadioButton(item))
      if (HWND checked = kwplatform::CheckedRadioOfGroup(items, index)) return checked;
    return item;
  }
  return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> items = DialogItems(dialog);
  int index = kwplatform::IndexOf(items, control);
  if (index < 0) return nullptr;
  int first, end;
  kwplatform::GroupAround(items, index, &first, &end);
  int size = end - first;
  for (int step = 1; step < size; step++) {
    int at = first + ((index - first + (previous ? -step : step)) % size + size) % size;
    if (kwplatform::Usable(items[static_cast<size_t>(at)])) return items[static_cast<size_t>(at)];
  }
  return control;
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG message) {
  if (message == nullptr || !kwplatform::LookUpOwnWindow(dialog)) return FALSE;
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  HWND focus = kwplatform::ItemHolding(dialog, GetFocus());
  switch (message->message) {
    case WM_KEYDOWN:
      if (kwplatform::HandleKeyDown(dialog, message)) return TRUE;
      break;
    case WM_CHAR: {
      // A character is an access key only for a control that takes no typing.
      LRESULT code = kwplatform::DialogCode(message->hwnd, message->wParam, message);
      if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) &&
          kwplatform::UseAccessKey(dialog, focus, static_cast<char>(message->wParam)))
        return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (kwplatform::UseAccessKey(dialog, focus, static_cast<char>(message->wParam))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(message);
  DispatchMessageA(message);
  return TRUE;
}

}  // extern "C"
