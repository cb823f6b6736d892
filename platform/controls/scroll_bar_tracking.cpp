// Arrow, page and thumb use with the pointer, shared by scroll bar controls and the standard bars
// of windows: the codes reported, the thumb dragged along the track, and the repeat of a held
// arrow or page area.
#include <algorithm>
#include <cstdint>

#include "platform/controls/scroll_bar.h"
#include "platform/controls/window_scroll_bars.h"

namespace kwplatform {

namespace {

constexpr UINT FirstRepeatDelay = 400;  // milliseconds before a held arrow or page area repeats
constexpr UINT RepeatInterval = 100;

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
  ScrollBarLayout layout = LayOutScrollBar(bar);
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

// A control tells its parent, with its own handle; a window's bar tells the window, with none.
void Notify(const ScrollBar& bar, int code, int position = 0) {
  HWND receiver = bar.kind == SB_CTL ? GetParent(bar.window) : bar.window;
  if (receiver == nullptr) return;
  LPARAM from = bar.kind == SB_CTL ? reinterpret_cast<LPARAM>(bar.window) : 0;
  SendMessageA(receiver, bar.vertical ? WM_VSCROLL : WM_HSCROLL,
               MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), from);
}

// A control's timer reaches its own procedure; a window's bar must not disturb the window's
// procedure, so its timer calls the tracking directly.
void ArmRepeat(const ScrollBar& bar, UINT delay) {
  if (bar.kind == SB_CTL) SetTimer(bar.window, ScrollBarRepeatTimer, delay, nullptr);
  else SetTimer(bar.window, StandardBarRepeatTimer, delay, RepeatTrackedStandardBar);
}

void DisarmRepeat(const ScrollBar& bar) {
  KillTimer(bar.window, bar.kind == SB_CTL ? ScrollBarRepeatTimer : StandardBarRepeatTimer);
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

}  // namespace

bool PressScrollBar(ScrollBar& bar, POINT point) {
  bar.pointer = point;
  ScrollBarPart part = PartAt(bar, point);
  if (part == ScrollBarPart::None) return false;
  if ((part == ScrollBarPart::LineUp || part == ScrollBarPart::LineDown) && !ArrowEnabled(bar, part)) return false;
  SetCapture(bar.window);
  if (part == ScrollBarPart::Thumb) {
    ScrollBarLayout layout = LayOutScrollBar(bar, bar.position);
    bar.tracking = true;
    bar.trackPosition = bar.position;
    bar.grabOffset = Along(bar, point) - StartOf(bar, layout.thumb);
  } else {
    bar.pressed = part;
    bar.pressedUnderPointer = true;
    ArmRepeat(bar, FirstRepeatDelay);
    Notify(bar, CodeOf(part));
  }
  RedrawScrollBar(bar);
  return true;
}

void MovePointerOverScrollBar(ScrollBar& bar, POINT point) {
  bar.pointer = point;
  if (bar.tracking) {
    int position = PositionUnderPointer(bar);
    if (position == bar.trackPosition) return;
    bar.trackPosition = position;
    RedrawScrollBar(bar);
    Notify(bar, SB_THUMBTRACK, position);
  } else if (bar.pressed != ScrollBarPart::None) {
    bool under = PartAt(bar, point) == bar.pressed;
    if (under == bar.pressedUnderPointer) return;
    bar.pressedUnderPointer = under;
    RedrawScrollBar(bar);
  }
}

void FinishScrollBarUse(ScrollBar& bar, bool released) {
  bool tracked = bar.tracking;
  if (!tracked && bar.pressed == ScrollBarPart::None) return;
  bar.tracking = false;
  bar.pressed = ScrollBarPart::None;
  DisarmRepeat(bar);
  if (GetCapture() == bar.window) ReleaseCapture();
  RedrawScrollBar(bar);
  if (tracked && released) {
    bar.releasingThumb = true;
    Notify(bar, SB_THUMBPOSITION, bar.trackPosition);
    bar.releasingThumb = false;
  }
  Notify(bar, SB_ENDSCROLL);
}

void RepeatScrollBarPart(ScrollBar& bar) {
  if (bar.pressed == ScrollBarPart::None) {
    DisarmRepeat(bar);
    return;
  }
  ArmRepeat(bar, RepeatInterval);
  // A page area repeats only while the thumb has not reached the pointer.
  bar.pressedUnderPointer = PartAt(bar, bar.pointer) == bar.pressed;
  if (bar.pressedUnderPointer) Notify(bar, CodeOf(bar.pressed));
}

}  // namespace kwplatform
