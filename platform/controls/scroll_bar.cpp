// The scroll bar record's layout, and the "SCROLLBAR" control's window procedure, which turns
// the pointer messages of its client area into arrow, page and thumb use.
#include "platform/controls/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "platform/controls/control_state.h"
#include "platform/controls/window_scroll_bars.h"
#include "platform/testing/testing.h"

namespace kwplatform {

namespace {

// The shortest thumb, in pixels. A track shorter than this shows no thumb at all.
constexpr int MinimumThumbLength = 6;

ControlStates<ScrollBar> scrollBars;

POINT PointOf(LPARAM lParam) {
  // The coordinates go through int16_t so that points left of or above the area, which arrive
  // while the bar holds the capture, stay negative.
  return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

LRESULT HandleMessage(ScrollBar& bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      PressScrollBar(bar, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      MovePointerOverScrollBar(bar, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      // The release point is stored first, so that FinishScrollBarUse works from where the button
      // came up.
      bar.pointer = PointOf(lParam);
      FinishScrollBarUse(bar, true);
      return 0;
    case WM_CAPTURECHANGED:
      // A capture taken by another window ends the use without a release; a capture change that
      // names the bar itself is ignored.
      if (reinterpret_cast<HWND>(lParam) != bar.window) FinishScrollBarUse(bar, false);
      return 0;
    case WM_TIMER:
      if (wParam == ScrollBarRepeatTimer) RepeatScrollBarPart(bar);
      return 0;
    case WM_ENABLE:
      // Disabling the bar cancels any press in progress.
      if (!wParam) FinishScrollBarUse(bar, false);
      InvalidateRect(bar.window, nullptr, FALSE);
      return 0;
    case WM_SIZE:
      InvalidateRect(bar.window, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_PAINT:
      PaintScrollBar(bar);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers the whole control
    default:
      return DefWindowProcA(bar.window, message, wParam, lParam);
  }
}

int LengthOf(const ScrollBar& bar, const RECT& area) {
  return bar.vertical ? area.bottom - area.top : area.right - area.left;
}

}  // namespace

// A control's range starts at 0 to 0, so it has nothing to scroll until a range is set.
ScrollBar::ScrollBar(HWND window, const CREATESTRUCTA& creation)
    : window(window), kind(SB_CTL), vertical((creation.style & SBS_VERT) != 0) {}

// A window's standard bar starts with a range of 0 to 100.
ScrollBar::ScrollBar(HWND window, int kind) : window(window), kind(kind), vertical(kind == SB_VERT), maximum(100) {}

RECT ScrollBarArea(const ScrollBar& bar) {
  if (bar.kind == SB_CTL) {
    RECT client = {};
    GetClientRect(bar.window, &client);
    return client;
  }
  // A window's own bar lies in window coordinates, taken from StandardScrollBarArea.
  return StandardScrollBarArea(bar.window, bar.kind);
}

bool ScrollBarEnabled(const ScrollBar& bar) {
  // When both arrows are disabled, the whole bar counts as disabled.
  return IsWindowEnabled(bar.window) && (bar.disabledArrows & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH;
}

bool ArrowEnabled(const ScrollBar& bar, ScrollBarPart arrow) {
  UINT flag = arrow == ScrollBarPart::LineUp ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN;
  return IsWindowEnabled(bar.window) && !(bar.disabledArrows & flag);
}

int HighestPosition(const ScrollBar& bar) {
  // A page of p shows p positions, so the last p - 1 positions cannot be the top. With a range of
  // 0 to 99 and a page of 10, the highest position is 90; with page 0 it is the maximum. The
  // arithmetic is done in 64 bits, and the result never falls below the minimum.
  int64_t highest = static_cast<int64_t>(bar.maximum) - (bar.page > 0 ? static_cast<int64_t>(bar.page) - 1 : 0);
  return static_cast<int>(std::max<int64_t>(highest, bar.minimum));
}

bool CanScroll(const ScrollBar& bar) { return HighestPosition(bar) > bar.minimum; }

ScrollBarLayout LayOutScrollBar(const ScrollBar& bar, int position) {
  RECT area = ScrollBarArea(bar);
  int length = LengthOf(bar, area);
  int thickness = bar.vertical ? area.right - area.left : area.bottom - area.top;
  // Each arrow is as long as the bar is thick, but never more than half the length. A bar 16 thick
  // and 20 long gets arrows of 10 and no track.
  int arrow = std::max(0, std::min(thickness, length / 2));
  ScrollBarLayout layout = {};
  auto span = [&](int from, int to) {
    return bar.vertical ? RECT{area.left, area.top + from, area.right, area.top + to}
                        : RECT{area.left + from, area.top, area.left + to, area.bottom};
  };
  layout.lineUp = span(0, arrow);
  layout.lineDown = span(length - arrow, length);
  layout.track = span(arrow, length - arrow);
  int trackLength = length - 2 * arrow;
  int64_t range = static_cast<int64_t>(bar.maximum) - bar.minimum + 1;
  // The range counts both ends. Page 0 gives a square thumb. Otherwise the thumb is proportional:
  // a track of 100, a page of 10 and a range of 100 give 10. It is at least MinimumThumbLength and
  // never longer than the track.
  int64_t thumbLength =
      bar.page == 0 ? thickness
                    : std::max<int64_t>(MinimumThumbLength, static_cast<int64_t>(trackLength) * bar.page / range);
  layout.thumbLength = static_cast<int>(std::min<int64_t>(thumbLength, trackLength));
  int positions = HighestPosition(bar) - bar.minimum;
  // No thumb is shown while the bar is disabled, when there is nothing to scroll, or when the
  // track is too short.
  layout.hasThumb = ScrollBarEnabled(bar) && positions > 0 && trackLength >= MinimumThumbLength;
  if (layout.hasThumb) {
    // The position is clamped, then scaled so that the highest position puts the thumb at the end
    // of the track. With a track of 100, a thumb of 10, 90 positions and position 45, the offset
    // is 45.
    int64_t offset = static_cast<int64_t>(std::clamp(position, bar.minimum, HighestPosition(bar)) - bar.minimum) *
                     (trackLength - layout.thumbLength) / positions;
    int start = arrow + static_cast<int>(offset);
    layout.thumb = span(start, start + layout.thumbLength);
    // The page areas are set only when there is a thumb; otherwise they stay zeroed, empty
    // rectangles.
    layout.pageUp = span(arrow, start);
    layout.pageDown = span(start + layout.thumbLength, length - arrow);
  }
  return layout;
}

ScrollBarLayout LayOutScrollBar(const ScrollBar& bar) {
  // While the thumb is being dragged, the layout follows the track position rather than the stored
  // position.
  return LayOutScrollBar(bar, bar.tracking ? bar.trackPosition : bar.position);
}

std::shared_ptr<ScrollBar> ScrollBarOf(HWND window) { return scrollBars.Find(window); }

LRESULT CALLBACK ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return scrollBars.Procedure<HandleMessage>(window, message, wParam, lParam);
}

}  // namespace kwplatform

namespace kwtesting {

// Gives the screen rectangle of one part of a control or of a window's shown bar, taken from its
// current layout.
bool ScrollBarPartRectangle(HWND window, int kind, ScrollBarPart part, RECT* screen) {
  std::shared_ptr<kwplatform::ScrollBar> bar =
      kind == SB_CTL ? kwplatform::ScrollBarOf(window) : kwplatform::ShownStandardScrollBar(window, kind);
  if (!bar || screen == nullptr) return false;
  kwplatform::ScrollBarLayout layout = kwplatform::LayOutScrollBar(*bar);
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
  // A part with no area, such as the thumb when none is shown, answers false.
  if (area.right <= area.left || area.bottom <= area.top) return false;
  // The area is in client coordinates for a control, in window coordinates for a window's bar.
  RECT origin = {0, 0, 0, 0};
  // For a control, only the first point of origin is mapped, which gives the client area's top
  // left corner on the screen. For a window's bar, the window rectangle's left and top are used.
  if (kind == SB_CTL) MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&origin), 1);
  else GetWindowRect(window, &origin);
  *screen = RECT{area.left + origin.left, area.top + origin.top, area.right + origin.left, area.bottom + origin.top};
  return true;
}

bool ScrollBarPartRectangle(HWND window, ScrollBarPart part, RECT* screen) {
  return ScrollBarPartRectangle(window, SB_CTL, part, screen);
}

}  // namespace kwtesting
