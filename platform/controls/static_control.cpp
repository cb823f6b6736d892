// The "STATIC" control: a label (left, centred or right, wrapped between words unless
// SS_LEFTNOWORDWRAP; '&' marks an access key unless SS_NOPREFIX), a frame or etched line, or an
// owner-drawn area. The parent chooses the label's colours through WM_CTLCOLORSTATIC; a disabled
// label is embossed in grey like a button's caption. Clicks pass through to what lies beneath
// unless SS_NOTIFY, which reports them as STN_CLICKED and STN_DBLCLK.
#include "platform/controls/static_control.h"

#include <string>

#include "platform/controls/control_painting.h"
#include "platform/controls/control_state.h"
#include "platform/user/classic_look.h"

namespace kwplatform {

namespace {

// Holds the state kept for each static window: its handle and the font last given by WM_SETFONT,
// which stays null until one is set; the creation data is not used.
struct StaticControl {
  StaticControl(HWND window, const CREATESTRUCTA&) : window(window) {}
  HWND window;
  HFONT font = nullptr;
};

ControlStates<StaticControl> statics;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

// Sizes the buffer one above the reported length for the terminator, then trims it to the count
// actually copied: a reported length of 5 gives a 6-byte buffer, and 5 copied characters leave a
// 5-character string.
std::string TextOf(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Sends WM_COMMAND with the control's ID in the low word and the code in the high word, and the
// control's handle as lParam; a window without a parent sends nothing.
void Notify(HWND window, WORD code) {
  if (HWND parent = GetParent(window))
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetWindowLongA(window, GWL_ID)), code),
                 reinterpret_cast<LPARAM>(window));
}

// SS_RIGHT with SS_NOPREFIX gives DT_NOPREFIX | DT_RIGHT | DT_WORDBREAK; types without a case
// here, such as SS_LEFT, fall to the wrapping left layout.
UINT TextFormat(DWORD style) {
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_LEFTNOWORDWRAP:
      format |= DT_LEFT | DT_EXPANDTABS;
      break;
    default:
      format |= DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
      break;
  }
  // One line centred vertically.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  return format;
}

void PaintLabel(HWND window, HDC dc, const RECT& client, DWORD style) {
  // The parent may return a brush and may set the text colour on the DC; a null answer falls back
  // to the button-face brush.
  HBRUSH background = reinterpret_cast<HBRUSH>(
      SendMessageA(GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  if (background == nullptr) background = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &client, background);
  // Transparent mode keeps the text from painting its own background over the brush just filled.
  SetBkMode(dc, TRANSPARENT);
  std::string text = TextOf(window);
  RECT area = client;
  UINT format = TextFormat(style);
  // When disabled, a highlight copy goes one pixel down and right, then the grey text over it;
  // when enabled, the text keeps whatever colour the DC holds after WM_CTLCOLORSTATIC.
  if (!IsWindowEnabled(window)) {
    RECT shifted = {area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text.c_str(), -1, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  DrawTextA(dc, text.c_str(), -1, &area, format);
}

void Paint(StaticControl& control) {
  HWND window = control.window;
  ControlPainting painting(window, control.font);
  HDC dc = painting.dc();
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(window, &client);
  DWORD style = StyleOf(window);
  DWORD type = style & SS_TYPEMASK;
  // Only the frame and line types are filled here, because WM_ERASEBKGND erases nothing; labels
  // fill through PaintLabel, and owner-drawn areas are left to the parent.
  if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_ETCHEDFRAME || type == SS_ETCHEDHORZ)
    FillWithSystemColor(dc, client, COLOR_BTNFACE);
  switch (type) {
    case SS_BLACKFRAME:
      Bevel(dc, client, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
      break;
    case SS_GRAYFRAME:
      Bevel(dc, client, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
      break;
    case SS_ETCHEDFRAME:
      // The shadow frame sits one pixel up and left of the highlight frame, so each line shows
      // dark beside light.
      Bevel(dc, RECT{client.left, client.top, client.right - 1, client.bottom - 1}, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
      Bevel(dc, RECT{client.left + 1, client.top + 1, client.right, client.bottom}, COLOR_BTNHIGHLIGHT,
            COLOR_BTNHIGHLIGHT);
      break;
    case SS_ETCHEDHORZ:
      FillWithSystemColor(dc, RECT{client.left, client.top, client.right, client.top + 1}, COLOR_BTNSHADOW);
      FillWithSystemColor(dc, RECT{client.left, client.top + 1, client.right, client.top + 2}, COLOR_BTNHIGHLIGHT);
      break;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT item = {};
      item.CtlType = ODT_STATIC;
      item.CtlID = static_cast<UINT>(GetWindowLongA(window, GWL_ID));
      item.itemAction = ODA_DRAWENTIRE;
      // The only state passed is ODS_DISABLED; the parent paints the whole client area.
      item.itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
      item.hwndItem = window;
      item.hDC = dc;
      item.rcItem = client;
      SendMessageA(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
      break;
    }
    default:
      PaintLabel(window, dc, client, style);
      break;
  }
  // SS_SUNKEN is drawn last, over whatever the type painted.
  if (style & SS_SUNKEN) Bevel(dc, client, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

LRESULT Handle(StaticControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = control.window;
  switch (message) {
    case WM_NCHITTEST:
      // HTTRANSPARENT sends the pointer's messages to the windows beneath, so the click cases
      // below run only with SS_NOTIFY.
      if (!(StyleOf(window) & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
      Notify(window, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      Notify(window, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint reads the new text.
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT:
      control.font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam asks for a redraw; the new font is stored either way.
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(control.font);
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(control);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers the whole control
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Hands each message to Handle through the statics table.
LRESULT CALLBACK StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return statics.Procedure<Handle>(window, message, wParam, lParam);
}

}  // namespace kwplatform
