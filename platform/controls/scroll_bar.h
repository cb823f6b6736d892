// Scroll bars: the "SCROLLBAR" control and the standard bars of windows (WS_HSCROLL,
// WS_VSCROLL) share one record, layout, drawing and pointer use. Each has a range, a page, a
// position and, while the thumb is dragged, a track position. Arrow, page and thumb use are
// reported with WM_HSCROLL or WM_VSCROLL (a control's to its parent with the control's handle, a
// window's bar to the window itself with lParam 0); the bar never moves its own position, the
// receiver does (SetScrollPos, SetScrollInfo).
#pragma once

#include <memory>

#include "platform/win32.h"

namespace kwplatform {

enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBar {
  ScrollBar(HWND window, const CREATESTRUCTA& creation);  // a control
  ScrollBar(HWND window, int kind);                       // a window's SB_HORZ or SB_VERT bar

  HWND window;  // the control, or the window whose bar it is
  int kind;     // SB_CTL, SB_HORZ or SB_VERT
  bool vertical;
  // A control's range starts empty, a window bar's at 0 to 100.
  int minimum = 0;
  int maximum = 0;
  UINT page = 0;
  int position = 0;
  UINT disabledArrows = ESB_ENABLE_BOTH;  // ESB_DISABLE_LTUP and ESB_DISABLE_RTDN bits
  // Thumb dragging: where the thumb is shown, and where the pointer holds it.
  bool tracking = false;
  bool releasingThumb = false;  // while SB_THUMBPOSITION is reported: the track position still counts
  int trackPosition = 0;
  int grabOffset = 0;
  // An arrow or page area held down, and whether the pointer is still over it.
  ScrollBarPart pressed = ScrollBarPart::None;
  bool pressedUnderPointer = false;
  POINT pointer = {0, 0};
};

// Where the bar lies: a control's client area, or a window bar's place in window coordinates
// (from the window's top left corner). Pointer positions are given in the same coordinates.
RECT ScrollBarArea(const ScrollBar& bar);
// A bar takes the pointer and shows a thumb only while its window is enabled and its arrows
// are not both disabled.
bool ScrollBarEnabled(const ScrollBar& bar);
bool ArrowEnabled(const ScrollBar& bar, ScrollBarPart arrow);

// Where the parts lie in the bar's area, the thumb at a position (none when the range leaves it
// no room or nothing to scroll, or the bar is disabled).
struct ScrollBarLayout {
  RECT lineUp;
  RECT lineDown;
  RECT track;  // between the arrows
  bool hasThumb;
  RECT thumb;
  int thumbLength;
  RECT pageUp;  // the track before and after the thumb; empty without a thumb
  RECT pageDown;
};
ScrollBarLayout LayOutScrollBar(const ScrollBar& bar, int position);
// The layout at the shown position: the track position while the thumb is dragged.
ScrollBarLayout LayOutScrollBar(const ScrollBar& bar);

// The highest position: the maximum less the part of the range a page shows.
int HighestPosition(const ScrollBar& bar);
// Whether the range leaves anything to scroll.
bool CanScroll(const ScrollBar& bar);

// The control's record, and its window procedure.
std::shared_ptr<ScrollBar> ScrollBarOf(HWND window);
LRESULT CALLBACK ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Pointer use (scroll_bar_tracking.cpp), with points in the bar's area coordinates. A press on
// an arrow, page area or thumb takes the capture and reports its code; false when the press
// hit no part that works. A release reports the thumb's last place; a lost capture drops it.
bool PressScrollBar(ScrollBar& bar, POINT point);
void MovePointerOverScrollBar(ScrollBar& bar, POINT point);
void FinishScrollBarUse(ScrollBar& bar, bool released);
// The timer of a held arrow or page area: reports its code again while the pointer is over it.
void RepeatScrollBarPart(ScrollBar& bar);
// The identifier of a control's repeat timer (WM_TIMER to the control).
inline constexpr UINT_PTR ScrollBarRepeatTimer = 1;

// Drawing (scroll_bar_painting.cpp): the bar on a DC whose origin is that of its area's
// coordinates; a control's WM_PAINT; and showing a change at once.
void DrawScrollBar(HDC dc, const ScrollBar& bar);
void PaintScrollBar(ScrollBar& bar);
void RedrawScrollBar(const ScrollBar& bar);

}  // namespace kwplatform
