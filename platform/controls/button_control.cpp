// The button's window procedure: clicks and Space, focus, check state and style, and the
// notifications to the parent.
#include "platform/controls/button_control.h"

namespace kwplatform {

namespace {

// The state takes the first four extra bytes and the font handle the next four, which fills the 8
// bytes of ButtonExtraBytes.
constexpr int StateOffset = 0;
constexpr int FontOffset = 4;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// The state is written and the button repainted only on a real change, so repeated mouse moves do
// not invalidate it each time.
void SetState(HWND window, uint32_t state) {
  if (ButtonStateOf(window) == state) return;
  SetWindowLongA(window, StateOffset, static_cast<LONG>(state));
  InvalidateRect(window, nullptr, TRUE);
}

// The clear mask is applied before the set mask, so a bit named in both ends up set.
void ChangeState(HWND window, uint32_t set, uint32_t clear) {
  SetState(window, (ButtonStateOf(window) & ~clear) | set);
}

void Notify(HWND window, WORD code) {
  HWND parent = GetParent(window);
  if (parent == nullptr) return;
  LONG id = GetWindowLongA(window, GWL_ID);
  // The control ID is cut to 16 bits to fit the low word of wParam, and lParam carries the button
  // window.
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(window));
}

bool Inside(HWND window, LPARAM point) {
  RECT client;
  GetClientRect(window, &client);
  // The coordinates are signed 16-bit values, so a point left of or above the client area is
  // negative and counts as outside.
  int x = static_cast<short>(LOWORD(point)), y = static_cast<short>(HIWORD(point));
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// A press ends: the button comes up, and it was a click when it was still down.
void Release(HWND window, uint32_t holding) {
  // Pushed is read before it is cleared. A press that ends away from the button has already lost
  // Pushed through WM_MOUSEMOVE, so it sends no BN_CLICKED.
  bool clicked = (ButtonStateOf(window) & ButtonPushed) != 0;
  ChangeState(window, 0, holding | ButtonPushed);
  if (clicked) Notify(window, BN_CLICKED);
}

}  // namespace

ButtonKind KindOfButton(HWND window) {
  switch (StyleOf(window) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case 3:  // BS_AUTOCHECKBOX
    case 5:  // BS_3STATE
    case 6:  // BS_AUTO3STATE
      return ButtonKind::CheckBox;
    case BS_RADIOBUTTON:
    case 9:  // BS_AUTORADIOBUTTON
      return ButtonKind::Radio;
    case BS_GROUPBOX:
      return ButtonKind::GroupBox;
    case BS_OWNERDRAW:
      return ButtonKind::OwnerDrawn;
    default:
      return ButtonKind::Push;
  }
}

bool IsDefaultPushButton(HWND window) { return (StyleOf(window) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

uint32_t ButtonStateOf(HWND window) { return static_cast<uint32_t>(GetWindowLongA(window, StateOffset)); }

HFONT ButtonFont(HWND window) {
  // The handle is kept in 32 bits and is widened back through uint32_t so that it is not
  // sign-extended.
  return reinterpret_cast<HFONT>(static_cast<uintptr_t>(static_cast<uint32_t>(GetWindowLongA(window, FontOffset))));
}

LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The kind and BS_NOTIFY are read again on every message, so a BM_SETSTYLE change applies from
  // the next message on.
  ButtonKind kind = KindOfButton(window);
  bool notifies = (StyleOf(window) & BS_NOTIFY) != 0;
  switch (message) {
    case WM_NCHITTEST:
      // Clicks on a group box reach what lies beneath it.
      if (kind == ButtonKind::GroupBox) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
      if (kind == ButtonKind::GroupBox) return 0;
      if (GetFocus() != window) SetFocus(window);
      SetCapture(window);
      // Tracking marks a press that owns the capture, and Pushed draws the button down.
      ChangeState(window, ButtonTracking | ButtonPushed, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (ButtonStateOf(window) & ButtonTracking) {
        // Down while the cursor is over the button, up while it is away.
        if (Inside(window, lParam))
          ChangeState(window, ButtonPushed, 0);
        else
          ChangeState(window, 0, ButtonPushed);
      }
      return 0;
    case WM_LBUTTONUP:
      if (ButtonStateOf(window) & ButtonTracking) {
        // A release outside the button drops Pushed first, so the Release call below sends no
        // click.
        if (!Inside(window, lParam)) ChangeState(window, 0, ButtonPushed);
        // Tracking is cleared before ReleaseCapture. A WM_CAPTURECHANGED that comes from that call
        // then finds no press and leaves Pushed for Release to judge.
        SetWindowLongA(window, StateOffset, static_cast<LONG>(ButtonStateOf(window) & ~ButtonTracking));
        if (GetCapture() == window) ReleaseCapture();
        Release(window, 0);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window cancels the press without a click.
      if (ButtonStateOf(window) & ButtonTracking) ChangeState(window, 0, ButtonTracking | ButtonPushed);
      return 0;
    case WM_KEYDOWN:
      // The ButtonSpaceDown check ignores auto-repeated key-downs while Space is held.
      if (wParam == static_cast<WPARAM>(VK_SPACE) && kind != ButtonKind::GroupBox &&
          !(ButtonStateOf(window) & ButtonSpaceDown))
        ChangeState(window, ButtonSpaceDown | ButtonPushed, 0);
      return 0;
    case WM_KEYUP:
      if (wParam == static_cast<WPARAM>(VK_SPACE) && (ButtonStateOf(window) & ButtonSpaceDown))
        Release(window, ButtonSpaceDown);
      return 0;
    case WM_CHAR:
      // Characters, including the space of a key press, are consumed here.
      return 0;
    case WM_GETDLGCODE:
      switch (kind) {
        case ButtonKind::Push:
          return DLGC_BUTTON | (IsDefaultPushButton(window) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case ButtonKind::Radio:
          return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case ButtonKind::GroupBox:
          return DLGC_STATIC;
        default:
          return DLGC_BUTTON;
      }
    case WM_SETFOCUS:
      ChangeState(window, ButtonFocused, 0);
      if (notifies) Notify(window, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // A press in progress is abandoned.
      if ((ButtonStateOf(window) & ButtonTracking) && GetCapture() == window) ReleaseCapture();
      // SpaceDown is cleared too, so a Space held while the focus leaves sends no click when the
      // key comes up.
      ChangeState(window, 0, ButtonFocused | ButtonTracking | ButtonSpaceDown | ButtonPushed);
      if (notifies) Notify(window, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT:
      // The font handle is kept in 32 bits. The low word of lParam asks for a redraw.
      SetWindowLongA(window, FontOffset, static_cast<LONG>(reinterpret_cast<uintptr_t>(wParam)));
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(ButtonFont(window));
    case BM_GETCHECK:
      return static_cast<LRESULT>(ButtonStateOf(window) & ButtonCheckMask);
    case BM_SETCHECK:
      // Push buttons and group boxes have no check.
      if (kind == ButtonKind::CheckBox || kind == ButtonKind::Radio)
        SetState(window,
                 (ButtonStateOf(window) & ~ButtonCheckMask) | (static_cast<uint32_t>(wParam) & ButtonCheckMask));
      return 0;
    case BM_GETSTATE:
      // Tracking and SpaceDown are internal bits and are left out.
      return static_cast<LRESULT>(ButtonStateOf(window) & (ButtonCheckMask | ButtonPushed | ButtonFocused));
    case BM_SETSTATE:
      if (wParam)
        ChangeState(window, ButtonPushed, 0);
      else
        ChangeState(window, 0, ButtonPushed);
      return 0;
    case BM_SETSTYLE: {
      // Only the type bits are replaced, so BS_NOTIFY and the other style bits stay. Switching
      // between BS_PUSHBUTTON and BS_DEFPUSHBUTTON changes what IsDefaultPushButton and
      // WM_GETDLGCODE report.
      DWORD style = (StyleOf(window) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      // A BM_CLICK notifies at once, without taking the capture or changing the pushed state.
      if (kind != ButtonKind::GroupBox && IsWindowEnabled(window)) Notify(window, BN_CLICKED);
      return 0;
    case WM_PAINT:
      PaintButton(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers what it must
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kwplatform
