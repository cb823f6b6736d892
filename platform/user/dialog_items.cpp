// The controls of a dialog by identifier: finding them, their text, numbers and checks.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/user/window.h"

extern "C" {

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  // The first child created with the identifier (the layer keeps newer children on top).
  std::vector<HWND> children = kwplatform::ChildrenOf(dialog);
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (GetWindowLongA(*child, GWL_ID) == id) return *child;
  return nullptr;
}

// A top-level window answers 0 even when it has an identifier, and so does a handle that names no
// window.
int WINAPI GetDlgCtrlID(HWND window) {
  std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpWindow(window);
  return record && record->parent != nullptr ? static_cast<int>(record->id) : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
  HWND item = GetDlgItem(dialog, id);
  // With no such control the buffer is still emptied, so a caller reading it sees an empty string
  // rather than old contents.
  if (item == nullptr) {
    if (text != nullptr && size > 0) *text = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, text, size));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  // Sixteen bytes hold the longest result, "-2147483648" with its terminating zero; signed,
  // 0xFFFFFFFF prints as "-1".
  if (isSigned)
    snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else
    snprintf(text, sizeof text, "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Spaces around the number are allowed; anything else, or a value out of range, fails.
  char text[64];
  // A missing control leaves the buffer empty, which fails below with *translated FALSE.
  GetDlgItemTextA(dialog, id, text, sizeof text);
  const char* start = text;
  while (*start == ' ') start++;
  char* end = nullptr;
  // A minus sign is refused up front for unsigned reads, so "-5" fails rather than wrapping.
  bool ok = *start != 0 && (isSigned || *start != '-');
  long long value = ok ? strtoll(start, &end, 10) : 0;
  if (ok) {
    while (*end == ' ') end++;
    // For example " 42 " gives 42; "4294967296" passes parsing but exceeds UINT32_MAX and fails;
    // "12ab" stops at 'a' and fails.
    ok = *end == 0 && (isSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX);
  }
  if (translated != nullptr) *translated = ok ? TRUE : FALSE;
  // A negative signed value comes back as its bit pattern, so -1 returns 0xFFFFFFFF.
  return ok ? static_cast<UINT>(value) : 0;
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  // A missing control reads as unchecked.
  return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int checked) {
  bool found = false;
  // Identifiers run inclusively from first to last, so 101..103 with 102 checked clears 101 and
  // 103; first above last touches nothing and returns FALSE.
  for (int id = first; id <= last; id++)
    if (HWND item = GetDlgItem(dialog, id)) {
      SendMessageA(item, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
      found = true;
    }
  return found ? TRUE : FALSE;
}

}  // extern "C"
