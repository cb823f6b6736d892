// The dialog class and its default procedure: the dialog procedure is asked first, then the
// default handling keeps the focus across activation, answers the default push button's
// identifier, moves the focus on WM_NEXTDLGCTL and turns the close box into IDCANCEL.
#include <map>
#include <memory>
#include <mutex>

#include "platform/controls/control_classes.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

struct DialogState {
  DLGPROC procedure = nullptr;
  WORD defaultId = 0;          // DM_SETDEFID's; 0: the first push button that shows as the default
  HWND savedFocus = nullptr;   // the control that had the focus when the dialog was last active
  void* data = nullptr;        // the dialog procedure's own
  bool ended = false;          // EndDialog was called
  INT_PTR result = 0;
};

std::mutex statesLock;
std::map<HWND, std::shared_ptr<DialogState>> states;

std::shared_ptr<DialogState> StateOf(HWND dialog) {
  std::lock_guard<std::mutex> guard(statesLock);
  auto found = states.find(dialog);
  return found == states.end() ? nullptr : found->second;
}

bool IsItemOf(HWND dialog, HWND window) { return window != nullptr && window != dialog && IsChild(dialog, window); }

LRESULT DialogCode(HWND control) { return SendMessageA(control, WM_GETDLGCODE, 0, 0); }

bool IsPushButton(HWND control) {
  return (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The first push button that shows itself as the default, or null.
HWND FindDefaultButton(HWND dialog) {
  for (HWND item : DialogItems(dialog))
    if (DialogCode(item) & DLGC_DEFPUSHBUTTON) return item;
  return nullptr;
}

// Gives every push button of the dialog the look it should have: only shown is the default.
void ShowDefault(HWND dialog, HWND shown) {
  for (HWND item : DialogItems(dialog)) {
    LRESULT code = DialogCode(item);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
    if (isDefault != (item == shown))
      SendMessageA(item, BM_SETSTYLE, item == shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

// The button that the dialog's default identifier names.
HWND DefaultButtonOf(HWND dialog, const DialogState& state) {
  if (state.defaultId != 0) return GetDlgItem(dialog, state.defaultId);
  return FindDefaultButton(dialog);
}

void RestoreFocus(HWND dialog, DialogState& state) {
  HWND target = state.savedFocus;
  if (!IsItemOf(dialog, target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target != nullptr)
    FocusDialogItem(dialog, target);
  else
    SetFocus(dialog);
}

// The default handling of a dialog's messages, after its dialog procedure declined them.
LRESULT DefaultHandling(HWND dialog, DialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (IsItemOf(dialog, GetFocus())) state.savedFocus = GetFocus();
      } else {
        RestoreFocus(dialog, state);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog, state);
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam && IsItemOf(dialog, GetFocus())) state.savedFocus = GetFocus();
      break;
    case WM_CLOSE: {
      // The close box is Esc: a disabled Cancel button refuses it.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel == nullptr || IsWindowEnabled(cancel))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case DM_GETDEFID: {
      HWND button = DefaultButtonOf(dialog, state);
      WORD id = state.defaultId != 0 ? state.defaultId : (button ? static_cast<WORD>(GetDlgCtrlID(button)) : 0);
      return id != 0 ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      state.defaultId = static_cast<WORD>(wParam);
      // The focused push button keeps the look; otherwise the new default takes it.
      if (!(IsItemOf(dialog, GetFocus()) && IsPushButton(GetFocus())))
        ShowDefault(dialog, GetDlgItem(dialog, static_cast<int>(wParam)));
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
      else
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (IsItemOf(dialog, target)) FocusDialogItem(dialog, target);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(DialogFont());
    default:
      break;
  }
  return DefWindowProcA(dialog, message, wParam, lParam);
}

// Messages whose dialog procedure's answer is the result itself; for the others a procedure
// that handles one leaves the result in DWL_MSGRESULT.
bool AnswersDirectly(UINT message) {
  return message == WM_INITDIALOG || message == WM_VKEYTOITEM || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT ||
         message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG;
}

LRESULT CALLBACK DialogClassProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    std::lock_guard<std::mutex> guard(statesLock);
    states[dialog] = std::make_shared<DialogState>();
  }
  return DefDlgProcA(dialog, message, wParam, lParam);
}

}  // namespace

void RegisterDialogClass() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterSystemControlClasses();
    WNDCLASSA description = {};
    description.lpfnWndProc = DialogClassProcedure;
    description.cbWndExtra = DLGWINDOWEXTRA;
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    description.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    description.lpszClassName = DialogClassName;
    RegisterClassA(&description);
  });
}

bool IsDialog(HWND window) { return window != nullptr && StateOf(window) != nullptr; }

HWND DialogOf(HWND window) {
  for (std::shared_ptr<Window> at = LookUpWindow(window); at; at = at->parent ? LookUpWindow(at->parent) : nullptr)
    if (IsDialog(at->handle)) return at->handle;
  return nullptr;
}

HFONT DialogFont() {
  static HFONT font =
      CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  return font;
}

std::vector<HWND> DialogItems(HWND dialog) {
  // The layer puts a new child on top of its siblings: creation order is the z-order reversed.
  std::vector<HWND> children = ChildrenOf(dialog);
  return std::vector<HWND>(children.rbegin(), children.rend());
}

void DialogFocusMoved(HWND previous, HWND next) {
  (void)previous;
  std::shared_ptr<Window> control = LookUpWindow(next);
  HWND dialog = control ? control->parent : nullptr;
  std::shared_ptr<DialogState> state = StateOf(dialog);
  if (!state) return;
  if (IsPushButton(next))
    ShowDefault(dialog, next);
  else
    ShowDefault(dialog, DefaultButtonOf(dialog, *state));
}

void FocusDialogItem(HWND dialog, HWND control) {
  (void)dialog;
  SetFocus(control);
  if (GetFocus() == control && (DialogCode(control) & DLGC_HASSETSEL)) SendMessageA(control, EM_SETSEL, 0, -1);
}

HWND CreateDialogWindow(const DialogDescription& description) {
  RegisterDialogClass();
  RECT frame = {0, 0, description.clientWidth, description.clientHeight};
  AdjustWindowRectEx(&frame, description.style, FALSE, description.exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT place = CenteredOver(description.owner, width, height);
  // A window tree lives on one thread here: an owner of another thread is only centred over.
  HWND owner = LookUpOwnWindow(description.owner) ? description.owner : nullptr;
  HWND dialog = CreateWindowExA(description.exStyle, DialogClassName, description.caption.c_str(),
                                description.style & ~WS_VISIBLE, place.left, place.top, width, height, owner,
                                nullptr, nullptr, nullptr);
  if (dialog == nullptr) return nullptr;
  StateOf(dialog)->procedure = description.procedure;
  for (const DialogItem& item : description.items) {
    HWND control =
        CreateWindowExA(item.exStyle, item.className, item.text.c_str(), WS_CHILD | WS_VISIBLE | item.style,
                        item.place.left, item.place.top, item.place.right - item.place.left,
                        item.place.bottom - item.place.top, dialog,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(static_cast<unsigned>(item.id))), nullptr,
                        nullptr);
    if (control == nullptr) {
      DestroyWindow(dialog);
      return nullptr;
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
  }
  // The first default push button is the dialog's default button, whichever button shows as
  // the default later while it has the focus.
  if (HWND button = FindDefaultButton(dialog)) StateOf(dialog)->defaultId = static_cast<WORD>(GetDlgCtrlID(button));
  // The focus goes to the first tab stop when the dialog shows, unless the procedure set it.
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), description.parameter)) {
    if (std::shared_ptr<DialogState> state = StateOf(dialog)) state->savedFocus = first;
  }
  return IsWindow(dialog) ? dialog : nullptr;
}

RECT CenteredOver(HWND owner, int width, int height) {
  RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT over = area;
  if (std::shared_ptr<Window> top = TopLevelOf(owner); top && IsVisible(*top)) GetWindowRect(top->handle, &over);
  int left = (over.left + over.right - width) / 2;
  int top = (over.top + over.bottom - height) / 2;
  // Kept on the screen, its top left corner first.
  if (left + width > area.right) left = area.right - width;
  if (top + height > area.bottom) top = area.bottom - height;
  if (left < area.left) left = area.left;
  if (top < area.top) top = area.top;
  return RECT{left, top, left + width, top + height};
}

void SetDialogData(HWND dialog, void* data) {
  if (std::shared_ptr<DialogState> state = StateOf(dialog)) state->data = data;
}

void* DialogData(HWND dialog) {
  std::shared_ptr<DialogState> state = StateOf(dialog);
  return state ? state->data : nullptr;
}

void SetInitialFocus(HWND dialog, HWND control) {
  if (std::shared_ptr<DialogState> state = StateOf(dialog)) state->savedFocus = control;
}

bool DialogEnded(HWND dialog, INT_PTR* result) {
  std::shared_ptr<DialogState> state = StateOf(dialog);
  if (!state) return true;
  if (state->ended && result != nullptr) *result = state->result;
  return state->ended;
}

void EndDialogWith(HWND dialog, INT_PTR result) {
  if (std::shared_ptr<DialogState> state = StateOf(dialog)) {
    state->ended = true;
    state->result = result;
  }
}

}  // namespace kwplatform

extern "C" {

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<kwplatform::DialogState> state = kwplatform::StateOf(dialog);
  if (!state || !kwplatform::LookUpOwnWindow(dialog)) return DefWindowProcA(dialog, message, wParam, lParam);
  LRESULT result = 0;
  bool handled = false;
  if (state->procedure != nullptr) {
    SetWindowLongA(dialog, DWL_MSGRESULT, 0);
    INT_PTR answer = state->procedure(dialog, message, wParam, lParam);
    if (answer != 0) {
      handled = true;
      result = kwplatform::AnswersDirectly(message) ? answer : GetWindowLongA(dialog, DWL_MSGRESULT);
    }
  }
  if (message == WM_NCDESTROY) {
    {
      std::lock_guard<std::mutex> guard(kwplatform::statesLock);
      kwplatform::states.erase(dialog);
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
  }
  if (handled) return result;
  return kwplatform::DefaultHandling(dialog, *state, message, wParam, lParam);
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  if (!kwplatform::IsDialog(dialog) || !kwplatform::LookUpOwnWindow(dialog)) return FALSE;
  kwplatform::EndDialogWith(dialog, result);
  // The modal loop notices after the message being handled; a wait in progress is woken.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}

}  // extern "C"
