// The scroll functions on a scroll bar control (SB_CTL) and on the standard bars of a window
// (SB_HORZ, SB_VERT): range, page and position, read and set; showing and enabling bars.
// Positions are kept inside the range; a change is shown when redrawing is asked for. A window
// gets a standard bar's record the first time one is set, or from its style; until then reading
// it fails.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/controls/scroll_bar.h"
#include "platform/controls/window_scroll_bars.h"

namespace {

using kwplatform::ScrollBar;

std::shared_ptr<ScrollBar> BarOf(HWND window, int which, bool setting) {
  if (which == SB_CTL) return kwplatform::ScrollBarOf(window);
  return kwplatform::StandardScrollBar(window, which, setting);
}

// Keeps the page within the range and the position within what the page leaves.
void Settle(ScrollBar& bar) {
  int64_t range = static_cast<int64_t>(bar.maximum) - bar.minimum + 1;
  bar.page = static_cast<UINT>(std::clamp<int64_t>(bar.page, 0, std::max<int64_t>(range, 0)));
  bar.position = std::clamp(bar.position, bar.minimum, kwplatform::HighestPosition(bar));
}

void Show(const ScrollBar& bar, BOOL redraw) {
  if (redraw) kwplatform::RedrawScrollBar(bar);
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

// After a change of range or page: a bar with nothing left to scroll is disabled when
// SIF_DISABLENOSCROLL asks for it, else a window's bar is hidden; a bar with something to scroll
// is enabled again and a window's bar shown, unless only the page changed.
void ShowWhatIsLeftToScroll(ScrollBar& bar, UINT mask) {
  bool standard = bar.kind != SB_CTL;
  if (!kwplatform::CanScroll(bar)) {
    if (mask & SIF_DISABLENOSCROLL) bar.disabledArrows = ESB_DISABLE_BOTH;
    else if (standard) kwplatform::ShowStandardScrollBar(bar.window, bar.kind, false);
  } else if (mask != SIF_PAGE) {
    bar.disabledArrows = ESB_ENABLE_BOTH;
    if (standard) kwplatform::ShowStandardScrollBar(bar.window, bar.kind, true);
  }
}

}  // namespace

extern "C" {

int WINAPI SetScrollInfo(HWND window, int which, LPCSCROLLINFO info, BOOL redraw) {
  if (info == nullptr || !ValidInfoSize(info->cbSize)) return 0;
  std::shared_ptr<ScrollBar> bar = BarOf(window, which, true);
  if (!bar) return 0;
  int previousMinimum = bar->minimum, previousMaximum = bar->maximum;
  UINT previousPage = bar->page;
  if (info->fMask & SIF_RANGE) SetRange(*bar, info->nMin, info->nMax);
  if (info->fMask & SIF_PAGE) bar->page = info->nPage;
  if (info->fMask & SIF_POS) bar->position = info->nPos;
  Settle(*bar);
  // Only a change of the range or page shows, hides, enables or disables the bar.
  bool changed = bar->minimum != previousMinimum || bar->maximum != previousMaximum || bar->page != previousPage;
  if (changed || (info->fMask & SIF_DISABLENOSCROLL)) ShowWhatIsLeftToScroll(*bar, info->fMask);
  Show(*bar, redraw);
  return bar->position;
}

BOOL WINAPI GetScrollInfo(HWND window, int which, LPSCROLLINFO info) {
  if (info == nullptr || !ValidInfoSize(info->cbSize) || !(info->fMask & SIF_ALL)) return FALSE;
  std::shared_ptr<ScrollBar> bar = BarOf(window, which, false);
  if (!bar) return FALSE;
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
  std::shared_ptr<ScrollBar> bar = BarOf(window, which, true);
  if (!bar) return 0;
  int previous = bar->position;
  bar->position = position;
  Settle(*bar);
  Show(*bar, redraw);
  return previous;
}

int WINAPI GetScrollPos(HWND window, int which) {
  std::shared_ptr<ScrollBar> bar = BarOf(window, which, false);
  return bar ? bar->position : 0;
}

BOOL WINAPI SetScrollRange(HWND window, int which, int minimum, int maximum, BOOL redraw) {
  if (RangeTooWide(minimum, maximum)) return FALSE;
  SCROLLINFO info = {sizeof info, SIF_RANGE, minimum, maximum, 0, 0, 0};
  if (!BarOf(window, which, true)) return FALSE;
  SetScrollInfo(window, which, &info, redraw);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND window, int which, LPINT minimum, LPINT maximum) {
  if (minimum == nullptr || maximum == nullptr) return FALSE;
  std::shared_ptr<ScrollBar> bar = BarOf(window, which, false);
  // Without a bar both ends read 0.
  *minimum = bar ? bar->minimum : 0;
  *maximum = bar ? bar->maximum : 0;
  return bar ? TRUE : FALSE;
}

BOOL WINAPI ShowScrollBar(HWND window, int which, BOOL show) {
  if (which == SB_CTL) {
    if (!kwplatform::ScrollBarOf(window)) return FALSE;
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (which != SB_HORZ && which != SB_VERT && which != SB_BOTH) return FALSE;
  if (!IsWindow(window)) return FALSE;
  for (int kind : {SB_HORZ, SB_VERT})
    if (which == SB_BOTH || which == kind) kwplatform::ShowStandardScrollBar(window, kind, show != FALSE);
  return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND window, UINT which, UINT arrows) {
  if (arrows > ESB_DISABLE_BOTH) return FALSE;
  std::vector<std::shared_ptr<ScrollBar>> bars;
  if (which == static_cast<UINT>(SB_BOTH)) {
    for (int kind : {SB_HORZ, SB_VERT}) bars.push_back(BarOf(window, kind, true));
  } else if (which <= static_cast<UINT>(SB_CTL)) {
    bars.push_back(BarOf(window, static_cast<int>(which), true));
  }
  if (bars.empty() || !bars.front()) return FALSE;
  // False when every arrow already was as asked.
  bool changed = false;
  for (const std::shared_ptr<ScrollBar>& bar : bars) {
    if (!bar || bar->disabledArrows == arrows) continue;
    bar->disabledArrows = arrows;
    changed = true;
    kwplatform::RedrawScrollBar(*bar);
  }
  return changed ? TRUE : FALSE;
}

}  // extern "C"
