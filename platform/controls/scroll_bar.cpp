// The "SCROLLBAR" control's window procedure: its layout, and arrow, page and thumb use with the
// pointer, which it reports to its parent and repeats while an arrow or page area is held.
#include "platform/controls/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "platform/controls/control_state.h"
#include "platform/testing/testing.h"

namespace kwplatform {

namespace {

constexpr int MinimumThumbLength = 6;
constexpr UINT_PTR RepeatTimer = 1;
constexpr UINT FirstRepeatDelay = 400;  // milliseconds before a held arrow or page area repeats
constexpr UINT RepeatInterval = 100;

ControlStates<ScrollBar> scrollBars;

bool Inside(const RECT& area, POINT point) {
  return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

// Distances along the bar.
int Along(const ScrollBar& bar, POINT point) { return bar.vertical ? point.y : point.x; }
int StartOf(const ScrollBar& bar, const RECT& area) { return bar.vertical ? area.top : area.left; }
int LengthOf(const ScrollBar& bar, const RECT& area) {
  return bar.vertical ? area.bottom - area.top : area.right - area.left;
}

ScrollBarPart PartAt(const ScrollBar& bar, POINT point) {
  ScrollBarLayout layout = LayOutScrollBar(bar, bar.tracking ? bar.trackPosition : bar.position);
  if (Inside(layout.lineUp, point)) return ScrollBarPart::LineUp;
  if (Inside(layout.lineDown, point)) return ScrollBarPart::LineDown;
  if (Inside(layout.thumb, point)) return ScrollBarPart::Thumb;
  if (Inside(layout.pageUp, point)) return ScrollBarPart::PageUp;
  if (Inside(layout.pageDown, point)) return ScrollBarPart::PageDown;
  return ScrollBarPart::None;
}

int CodeOf(ScrollBarPart part) {
  switch (part) {
    case ScrollBarPart::LineUp:
      return SB_LINEUP;
    case ScrollBarPart::LineDown:
      return SB_LINEDOWN;
    case ScrollBarPart::PageUp:
      return SB_PAGEUP;
    case ScrollBarPart::PageDown:
      return SB_PAGEDOWN;
    default:
      return SB_ENDSCROLL;
  }
}

void Notify(const ScrollBar& bar, int code, int position = 0) {
  HWND parent = GetParent(bar.window);
  if (parent == nullptr) return;
  SendMessageA(parent, bar.vertical ? WM_VSCROLL : WM_HSCROLL,
               MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), reinterpret_cast<LPARAM>(bar.window));
}

// The position whose thumb starts where the pointer now holds it.
int PositionUnderPointer(const ScrollBar& bar) {
  ScrollBarLayout layout = LayOutScrollBar(bar, bar.minimum);
  int room = LengthOf(bar, layout.track) - layout.thumbLength;
  int span = HighestPosition(bar) - bar.minimum;
  if (room <= 0 || span <= 0) return bar.minimum;
  int offset = std::clamp(Along(bar, bar.pointer) - bar.grabOffset - StartOf(bar, layout.track), 0, room);
  return bar.minimum + static_cast<int>((static_cast<int64_t>(offset) * span + room / 2) / room);
}

void Press(ScrollBar& bar, POINT point) {
  bar.pointer = point;
  ScrollBarPart part = PartAt(bar, point);
  if (part == ScrollBarPart::None) return;
  SetCapture(bar.window);
  if (part == ScrollBarPart::Thumb) {
    ScrollBarLayout layout = LayOutScrollBar(bar, bar.position);
    bar.tracking = true;
    bar.trackPosition = bar.position;
    bar.grabOffset = Along(bar, point) - StartOf(bar, layout.thumb);
  } else {
    bar.pressed = part;
    bar.pressedUnderPointer = true;
    SetTimer(bar.window, RepeatTimer, FirstRepeatDelay, nullptr);
    Notify(bar, CodeOf(part));
  }
  InvalidateRect(bar.window, nullptr, FALSE);
}

void Move(ScrollBar& bar, POINT point) {
  bar.pointer = point;
  if (bar.tracking) {
    int position = PositionUnderPointer(bar);
    if (position == bar.trackPosition) return;
    bar.trackPosition = position;
    InvalidateRect(bar.window, nullptr, FALSE);
    Notify(bar, SB_THUMBTRACK, position);
  } else if (bar.pressed != ScrollBarPart::None) {
    bool under = PartAt(bar, point) == bar.pressed;
    if (under == bar.pressedUnderPointer) return;
    bar.pressedUnderPointer = under;
    InvalidateRect(bar.window, nullptr, FALSE);
  }
}

// Ends a drag or a held part. A release reports the thumb's last place; a lost capture drops it.
void Finish(ScrollBar& bar, bool released) {
  bool tracked = bar.tracking;
  if (!tracked && bar.pressed == ScrollBarPart::None) return;
  bar.tracking = false;
  bar.pressed = ScrollBarPart::None;
  KillTimer(bar.window, RepeatTimer);
  if (GetCapture() == bar.window) ReleaseCapture();
  InvalidateRect(bar.window, nullptr, FALSE);
  if (tracked && released) {
    bar.releasingThumb = true;
    Notify(bar, SB_THUMBPOSITION, bar.trackPosition);
    bar.releasingThumb = false;
  }
  Notify(bar, SB_ENDSCROLL);
}

void Repeat(ScrollBar& bar) {
  if (bar.pressed == ScrollBarPart::None) {
    KillTimer(bar.window, RepeatTimer);
    return;
  }
  SetTimer(bar.window, RepeatTimer, RepeatInterval, nullptr);
  // A page area repeats only while the thumb has not reached the pointer.
  bar.pressedUnderPointer = PartAt(bar, bar.pointer) == bar.pressed;
  if (bar.pressedUnderPointer) Notify(bar, CodeOf(bar.pressed));
}

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

LRESULT HandleMessage(ScrollBar& bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      Press(bar, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      Move(bar, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      bar.pointer = PointOf(lParam);
      Finish(bar, true);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != bar.window) Finish(bar, false);
      return 0;
    case WM_TIMER:
      if (wParam == RepeatTimer) Repeat(bar);
      return 0;
    case WM_ENABLE:
      if (!wParam) Finish(bar, false);
      InvalidateRect(bar.window, nullptr, FALSE);
      return 0;
    case WM_SIZE:
      InvalidateRect(bar.window, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      PaintScrollBar(bar);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers the whole control
    default:
      return DefWindowProcA(bar.window, message, wParam, lParam);
  }
}

}  // namespace

ScrollBar::ScrollBar(HWND window, const CREATESTRUCTA& creation)
    : window(window), vertical((creation.style & SBS_VERT) != 0) {}

int HighestPosition(const ScrollBar& bar) {
  int64_t highest = static_cast<int64_t>(bar.maximum) - (bar.page > 0 ? static_cast<int64_t>(bar.page) - 1 : 0);
  return static_cast<int>(std::max<int64_t>(highest, bar.minimum));
}

ScrollBarLayout LayOutScrollBar(const ScrollBar& bar, int position) {
  RECT client = {};
  GetClientRect(bar.window, &client);
  int length = LengthOf(bar, client);
  int thickness = bar.vertical ? client.right : client.bottom;
  int arrow = std::min(thickness, length / 2);
  ScrollBarLayout layout = {};
  auto span = [&](int from, int to) {
    return bar.vertical ? RECT{0, from, client.right, to} : RECT{from, 0, to, client.bottom};
  };
  layout.lineUp = span(0, arrow);
  layout.lineDown = span(length - arrow, length);
  layout.track = span(arrow, length - arrow);
  int trackLength = length - 2 * arrow;
  int64_t range = static_cast<int64_t>(bar.maximum) - bar.minimum + 1;
  int64_t thumbLength =
      bar.page == 0 ? thickness
                    : std::max<int64_t>(MinimumThumbLength, static_cast<int64_t>(trackLength) * bar.page / range);
  layout.thumbLength = static_cast<int>(std::min<int64_t>(thumbLength, trackLength));
  int positions = HighestPosition(bar) - bar.minimum;
  layout.hasThumb = IsWindowEnabled(bar.window) && positions > 0 && trackLength >= MinimumThumbLength;
  if (layout.hasThumb) {
    int64_t offset = static_cast<int64_t>(std::clamp(position, bar.minimum, HighestPosition(bar)) - bar.minimum) *
                     (trackLength - layout.thumbLength) / positions;
    int start = arrow + static_cast<int>(offset);
    layout.thumb = span(start, start + layout.thumbLength);
    layout.pageUp = span(arrow, start);
    layout.pageDown = span(start + layout.thumbLength, length - arrow);
  }
  return layout;
}

std::shared_ptr<ScrollBar> ScrollBarOf(HWND window) { return scrollBars.Find(window); }

LRESULT CALLBACK ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return scrollBars.Procedure<HandleMessage>(window, message, wParam, lParam);
}

}  // namespace kwplatform

namespace kwtesting {

bool ScrollBarPartRectangle(HWND window, ScrollBarPart part, RECT* screen) {
  std::shared_ptr<kwplatform::ScrollBar> bar = kwplatform::ScrollBarOf(window);
  if (!bar || screen == nullptr) return false;
  kwplatform::ScrollBarLayout layout =
      kwplatform::LayOutScrollBar(*bar, bar->tracking ? bar->trackPosition : bar->position);
  RECT area = {};
  switch (part) {
    case ScrollBarPart::LineUp:
      area = layout.lineUp;
      break;
    case ScrollBarPart::PageUp:
      area = layout.pageUp;
      break;
    case ScrollBarPart::Thumb:
      area = layout.thumb;
      break;
    case ScrollBarPart::PageDown:
      area = layout.pageDown;
      break;
    case ScrollBarPart::LineDown:
      area = layout.lineDown;
      break;
  }
  if (area.right <= area.left || area.bottom <= area.top) return false;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
  *screen = area;
  return true;
}

}  // namespace kwtesting
