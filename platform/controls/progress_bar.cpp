// The "msctls_progress32" control: a range and a position, shown as a row of blocks in the
// classic look. It only displays; the pointer does nothing to it.
#include <algorithm>
#include <cstdint>

#include "platform/controls/common_controls.h"
#include "platform/controls/control_state.h"
#include "platform/user/classic_look.h"

namespace kwplatform {

namespace {

struct ProgressBar {
  ProgressBar(HWND window, const CREATESTRUCTA&) : window(window) {}
  HWND window;
  int minimum = 0;
  int maximum = 100;
  int position = 0;
};

ControlStates<ProgressBar> progressBars;

int Clamped(const ProgressBar& bar, int position) {
  return std::clamp(position, bar.minimum, std::max(bar.minimum, bar.maximum));
}

// Moves the position; answers the previous one.
LRESULT MoveTo(ProgressBar& bar, int position) {
  int previous = bar.position;
  bar.position = Clamped(bar, position);
  if (bar.position != previous) InvalidateRect(bar.window, nullptr, FALSE);
  return previous;
}

void Paint(ProgressBar& bar) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(bar.window, &paint);
  if (dc == nullptr) return;
  RECT client = {};
  GetClientRect(bar.window, &client);
  FillWithSystemColor(dc, client, COLOR_BTNFACE);
  Bevel(dc, client, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  RECT inner = Shrink(client, 2);
  int width = inner.right - inner.left;
  int span = bar.maximum - bar.minimum;
  if (width > 0 && inner.bottom > inner.top && span > 0) {
    int filled = static_cast<int>(static_cast<int64_t>(width) * (bar.position - bar.minimum) / span);
    // Blocks two thirds as wide as the bar is high, two pixels apart; the last one that starts
    // inside the filled part is drawn whole, cut only by the bar's end.
    int block = std::max<int>(2, (inner.bottom - inner.top) * 2 / 3);
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    for (int x = inner.left; x < inner.left + filled; x += block + 2) {
      RECT piece = {x, inner.top, std::min<LONG>(x + block, inner.right), inner.bottom};
      FillRect(dc, &piece, brush);
    }
  }
  EndPaint(bar.window, &paint);
}

LRESULT HandleMessage(ProgressBar& bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE: {
      LRESULT previous = MAKELONG(bar.minimum, bar.maximum);
      bar.minimum = LOWORD(lParam);
      bar.maximum = HIWORD(lParam);
      bar.position = Clamped(bar, bar.position);
      InvalidateRect(bar.window, nullptr, FALSE);
      return previous;
    }
    case PBM_SETPOS:
      return MoveTo(bar, static_cast<int>(wParam));
    case PBM_DELTAPOS:
      return MoveTo(bar, bar.position + static_cast<int>(wParam));
    case PBM_GETPOS:
      return bar.position;
    case WM_PAINT:
      Paint(bar);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
    case WM_ENABLE:
      InvalidateRect(bar.window, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProcA(bar.window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK ProgressBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return progressBars.Procedure<HandleMessage>(window, message, wParam, lParam);
}

}  // namespace kwplatform
