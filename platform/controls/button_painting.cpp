// Buttons in the classic look: push buttons raised (sunk while pressed, framed in black when
// they are the default), check boxes and radio buttons with their mark beside the caption, group
// boxes as an etched frame broken by the caption. Captions use the WM_SETFONT font, '&' marking
// the mnemonic; a disabled button's caption is embossed in grey.
#include <algorithm>
#include <string>

#include "platform/controls/button_control.h"
#include "platform/controls/control_painting.h"
#include "platform/user/classic_look.h"

namespace kwplatform {

namespace {

constexpr int MarkSize = 13;  // the check box square and the radio button circle's cell
constexpr int RadioSize = 12;
constexpr int CaptionGap = 4;  // between a mark and its caption
constexpr int GroupCaptionLeft = 8;

std::string CaptionOf(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void DrawCaption(HDC dc, const std::string& text, RECT area, UINT format, bool enabled) {
  if (text.empty()) return;
  if (!enabled) {
    RECT shifted = {area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text.c_str(), -1, &shifted, format);
  }
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(dc, text.c_str(), -1, &area, format);
}

// The rectangle a single-line caption takes when drawn left-aligned and centred vertically in area.
RECT CaptionExtent(HDC dc, const std::string& text, const RECT& area) {
  RECT measured = area;
  DrawTextA(dc, text.c_str(), -1, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
  int height = measured.bottom - measured.top;
  int top = area.top + (area.bottom - area.top - height) / 2;
  return RECT{area.left, top, measured.right, top + height};
}

// A push button's edge: raised, or flat in the shadow colour while pushed.
void PaintPushEdge(HDC dc, const RECT& edge, bool pushed) {
  if (pushed)
    Bevel(dc, edge, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
  else
    RaisedEdge(dc, edge);
}

void PaintPushButton(HWND window, HDC dc, const RECT& client, uint32_t state, bool enabled) {
  FillWithSystemColor(dc, client, COLOR_BTNFACE);
  RECT edge = client;
  if (IsDefaultPushButton(window)) {
    Bevel(dc, edge, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    edge = Shrink(edge, 1);
  }
  bool pushed = (state & ButtonPushed) != 0;
  PaintPushEdge(dc, edge, pushed);
  RECT text = Shrink(edge, 2);
  if (pushed) text = RECT{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1};
  DrawCaption(dc, CaptionOf(window), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
  if (state & ButtonFocused) {
    RECT focus = Shrink(edge, 3);
    DrawFocusRect(dc, &focus);
  }
}

// The classic check mark: three pixels thick, seven wide.
void PaintCheckMark(HDC dc, int left, int top, COLORREF ink) {
  static const char* const rows[] = {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."};
  for (int y = 0; y < 7; y++)
    for (int x = 0; x < 7; x++)
      if (rows[y][x] == 'X') SetPixelV(dc, left + x, top + y, ink);
}

// The check box's square: a sunken edge around a white (or, pushed or disabled, grey) inside,
// with the mark in its middle when checked.
void PaintCheckBox(HDC dc, const RECT& box, bool checked, bool light, bool enabled) {
  SunkenEdge(dc, box);
  FillWithSystemColor(dc, Shrink(box, 2), light ? COLOR_WINDOW : COLOR_BTNFACE);
  if (checked)
    PaintCheckMark(dc, (box.left + box.right - 7) / 2, (box.top + box.bottom - 7) / 2,
                   GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

// The radio button's circle: an outer and an inner ring shaded like a sunken edge (dark above
// the diagonal from the bottom left to the top right, light below it) around a white disc, and
// a dot when checked.
void PaintRadioMark(HDC dc, int left, int top, bool checked, bool light) {
  static const char* const rows[RadioSize] = {
      "....OOOO....", "..OOIIIIOO..", ".OIIWWWWIIO.", ".OIWWWWWWIO.", "OIWWWDDWWWIO", "OIWWDDDDWWIO",
      "OIWWDDDDWWIO", "OIWWWDDWWWIO", ".OIWWWWWWIO.", ".OIIWWWWIIO.", "..OOIIIIOO..", "....OOOO....",
  };
  for (int y = 0; y < RadioSize; y++)
    for (int x = 0; x < RadioSize; x++) {
      bool upperLeft = x + y < RadioSize - 1;
      int colour;
      switch (rows[y][x]) {
        case 'O':
          colour = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
          break;
        case 'I':
          colour = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
          break;
        case 'D':
          if (checked) {
            colour = light ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
            break;
          }
          [[fallthrough]];
        case 'W':
          colour = light ? COLOR_WINDOW : COLOR_BTNFACE;
          break;
        default:
          continue;
      }
      SetPixelV(dc, left + x, top + y, GetSysColor(colour));
    }
}

void PaintMarkedButton(HWND window, HDC dc, const RECT& client, uint32_t state, bool enabled, bool radio) {
  FillWithSystemColor(dc, client, COLOR_BTNFACE);
  int top = (client.bottom - client.top - MarkSize) / 2;
  // The mark's inside stays grey while it is pressed or disabled.
  bool light = enabled && !(state & ButtonPushed);
  bool checked = (state & ButtonCheckMask) != 0;
  if (radio) {
    PaintRadioMark(dc, client.left, top, checked, light);
  } else {
    PaintCheckBox(dc, RECT{client.left, top, client.left + MarkSize, top + MarkSize}, checked, light, enabled);
  }
  std::string caption = CaptionOf(window);
  RECT text = {client.left + MarkSize + CaptionGap, client.top, client.right, client.bottom};
  DrawCaption(dc, caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
  if ((state & ButtonFocused) && !caption.empty()) {
    RECT focus = CaptionExtent(dc, caption, text);
    focus = RECT{focus.left - 1, focus.top - 1, std::min(focus.right + 1, client.right), focus.bottom + 1};
    DrawFocusRect(dc, &focus);
  }
}

// An etched frame whose top edge runs through the middle of the caption's line; the caption
// interrupts it. Only the frame and the caption are painted, so that the controls lying on the
// group box stay as they are.
void PaintGroupBox(HWND window, HDC dc, const RECT& client, bool enabled) {
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  int lineHeight = metrics.tmHeight;
  int top = client.top + lineHeight / 2;
  Bevel(dc, RECT{client.left, top, client.right - 1, client.bottom - 1}, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
  Bevel(dc, RECT{client.left + 1, top + 1, client.right, client.bottom}, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
  std::string caption = CaptionOf(window);
  if (caption.empty()) return;
  RECT line = {client.left + GroupCaptionLeft, client.top, client.right - GroupCaptionLeft, client.top + lineHeight};
  RECT extent = CaptionExtent(dc, caption, line);
  FillWithSystemColor(dc, RECT{extent.left - 2, line.top, std::min(extent.right + 2, line.right), line.bottom},
                      COLOR_BTNFACE);
  DrawCaption(dc, caption, line, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
}

// An owner-drawn button: its parent draws it whole through WM_DRAWITEM.
void AskOwnerToDraw(HWND window, HDC dc, const RECT& client, uint32_t state, bool enabled) {
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetWindowLongA(window, GWL_ID));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = ((state & ButtonPushed) ? ODS_SELECTED : 0) | ((state & ButtonFocused) ? ODS_FOCUS : 0) |
                   (enabled ? 0 : ODS_DISABLED);
  item.hwndItem = window;
  item.hDC = dc;
  item.rcItem = client;
  if (HWND parent = GetParent(window))
    SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void PaintButton(HWND window) {
  ControlPainting painting(window, ButtonFont(window));
  HDC dc = painting.dc();
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(window, &client);
  uint32_t state = ButtonStateOf(window);
  bool enabled = IsWindowEnabled(window) != FALSE;
  switch (KindOfButton(window)) {
    case ButtonKind::Push:
      PaintPushButton(window, dc, client, state, enabled);
      break;
    case ButtonKind::CheckBox:
      PaintMarkedButton(window, dc, client, state, enabled, false);
      break;
    case ButtonKind::Radio:
      PaintMarkedButton(window, dc, client, state, enabled, true);
      break;
    case ButtonKind::GroupBox:
      PaintGroupBox(window, dc, client, enabled);
      break;
    case ButtonKind::OwnerDrawn:
      AskOwnerToDraw(window, dc, client, state, enabled);
      break;
  }
}

}  // namespace kwplatform

extern "C" {

// Push buttons and check boxes as the button control draws them, in the rectangle given: a push
// button's face and edge (flat while DFCS_PUSHED), a check box square of the rectangle's
// smaller side centred in it (grey inside while pushed or DFCS_INACTIVE).
BOOL WINAPI DrawFrameControl(HDC dc, LPRECT rectangle, UINT type, UINT state) {
  if (dc == nullptr || rectangle == nullptr || type != DFC_BUTTON) return FALSE;
  const RECT area = *rectangle;
  bool pushed = (state & DFCS_PUSHED) != 0;
  bool enabled = (state & DFCS_INACTIVE) == 0;
  constexpr UINT ButtonKindBits = 0x00FF;  // the kind of button; the state flags lie above
  switch (state & ButtonKindBits) {
    case DFCS_BUTTONPUSH:
      kwplatform::FillWithSystemColor(dc, area, COLOR_BTNFACE);
      kwplatform::PaintPushEdge(dc, area, pushed);
      return TRUE;
    case DFCS_BUTTONCHECK: {
      int side = std::min(area.right - area.left, area.bottom - area.top);
      int left = area.left + (area.right - area.left - side) / 2;
      int top = area.top + (area.bottom - area.top - side) / 2;
      kwplatform::PaintCheckBox(dc, RECT{left, top, left + side, top + side}, (state & DFCS_CHECKED) != 0,
                                enabled && !pushed, enabled);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // extern "C"
