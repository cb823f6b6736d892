// The "SCROLLBAR" control: a range, a page, a position and, while the thumb is dragged, a track
// position. Arrow, page and thumb use tell the parent with WM_HSCROLL or WM_VSCROLL; the control
// never moves its own position, the parent does (SetScrollPos, SetScrollInfo).
#pragma once

#include <memory>

#include "platform/win32.h"

namespace kwplatform {

enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBar {
  ScrollBar(HWND window, const CREATESTRUCTA& creation);

  HWND window;
  bool vertical;
  // A control's range starts empty.
  int minimum = 0;
  int maximum = 0;
  UINT page = 0;
  int position = 0;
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

// Where the parts lie in the client area, the thumb at a position (none when the range leaves
// it no room or nothing to scroll, or the control is disabled).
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

// The highest position: the maximum less the part of the range a page shows.
int HighestPosition(const ScrollBar& bar);

std::shared_ptr<ScrollBar> ScrollBarOf(HWND window);
LRESULT CALLBACK ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void PaintScrollBar(ScrollBar& bar);

}  // namespace kwplatform
