// The scroll functions on a scroll bar control (SB_CTL): range, page and position, read and
// set. Positions are kept inside the range; a change is shown when redrawing is asked for. The
// standard bars of other windows (SB_HORZ, SB_VERT) are not drawn by this layer, so calls for
// them fail.
#include <algorithm>
#include <cstdint>

#include "platform/controls/scroll_bar.h"

namespace {

using kwplatform::ScrollBar;

std::shared_ptr<ScrollBar> ControlBar(HWND window, int bar) {
  if (bar != SB_CTL) return nullptr;
  return kwplatform::ScrollBarOf(window);
}

// Keeps the page within the range and the position within what the page leaves.
void Settle(ScrollBar& bar) {
  int64_t range = static_cast<int64_t>(bar.maximum) - bar.minimum + 1;
  bar.page = static_cast<UINT>(std::clamp<int64_t>(bar.page, 0, std::max<int64_t>(range, 0)));
  bar.position = std::clamp(bar.position, bar.minimum, kwplatform::HighestPosition(bar));
}

void Show(const ScrollBar& bar, BOOL redraw) {
  if (redraw) InvalidateRect(bar.window, nullptr, FALSE);
}

bool RangeTooWide(int minimum, int maximum) { return static_cast<int64_t>(maximum) - minimum > INT32_MAX; }

// A range whose maximum lies below its minimum, or that is too wide, becomes empty (0 to 0).
void SetRange(ScrollBar& bar, int minimum, int maximum) {
  bool valid = maximum >= minimum && !RangeTooWide(minimum, maximum);
  bar.minimum = valid ? minimum : 0;
  bar.maximum = valid ? maximum : 0;
}

bool ValidInfoSize(UINT size) {
  return size == sizeof(SCROLLINFO) || size == sizeof(SCROLLINFO) - sizeof(int);  // without the track position
}

}  // namespace

extern "C" {

int WINAPI SetScrollInfo(HWND window, int which, LPCSCROLLINFO info, BOOL redraw) {
  std::shared_ptr<ScrollBar> bar = ControlBar(window, which);
  if (!bar || info == nullptr || !ValidInfoSize(info->cbSize)) return 0;
  if (info->fMask & SIF_RANGE) SetRange(*bar, info->nMin, info->nMax);
  if (info->fMask & SIF_PAGE) bar->page = info->nPage;
  if (info->fMask & SIF_POS) bar->position = info->nPos;
  Settle(*bar);
  Show(*bar, redraw);
  return bar->position;
}

BOOL WINAPI GetScrollInfo(HWND window, int which, LPSCROLLINFO info) {
  std::shared_ptr<ScrollBar> bar = ControlBar(window, which);
  if (!bar || info == nullptr || !ValidInfoSize(info->cbSize) || !(info->fMask & SIF_ALL)) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = bar->minimum;
    info->nMax = bar->maximum;
  }
  if (info->fMask & SIF_PAGE) info->nPage = bar->page;
  if (info->fMask & SIF_POS) info->nPos = bar->position;
  // The track position is the thumb's place while it is dragged and as its release is
  // reported, else the position.
  if ((info->fMask & SIF_TRACKPOS) && info->cbSize == sizeof(SCROLLINFO))
    info->nTrackPos = bar->tracking || bar->releasingThumb ? bar->trackPosition : bar->position;
  return TRUE;
}

int WINAPI SetScrollPos(HWND window, int which, int position, BOOL redraw) {
  std::shared_ptr<ScrollBar> bar = ControlBar(window, which);
  if (!bar) return 0;
  int previous = bar->position;
  bar->position = position;
  Settle(*bar);
  Show(*bar, redraw);
  return previous;
}

int WINAPI GetScrollPos(HWND window, int which) {
  std::shared_ptr<ScrollBar> bar = ControlBar(window, which);
  return bar ? bar->position : 0;
}

BOOL WINAPI SetScrollRange(HWND window, int which, int minimum, int maximum, BOOL redraw) {
  std::shared_ptr<ScrollBar> bar = ControlBar(window, which);
  if (!bar || RangeTooWide(minimum, maximum)) return FALSE;
  SetRange(*bar, minimum, maximum);
  Settle(*bar);
  Show(*bar, redraw);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND window, int which, LPINT minimum, LPINT maximum) {
  std::shared_ptr<ScrollBar> bar = ControlBar(window, which);
  if (!bar || minimum == nullptr || maximum == nullptr) return FALSE;
  *minimum = bar->minimum;
  *maximum = bar->maximum;
  return TRUE;
}

}  // extern "C"
