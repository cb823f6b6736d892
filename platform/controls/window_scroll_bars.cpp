// The standard scroll bars of windows: records kept on the window, drawing within the frame,
// showing and hiding, and the pointer use started by a press on a bar.
#include "platform/controls/window_scroll_bars.h"

#include "platform/user/classic_look.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_placement.h"

namespace kwplatform {

namespace {

// The bar in use on this thread (the capture, and so the use, belongs to one thread's windows).
struct TrackedBar {
  HWND window = nullptr;
  int kind = SB_VERT;
};
// Set only by TrackStandardScrollBar, and cleared when a use ends or the record proves stale.
thread_local TrackedBar tracked;

// Every function here rejects any other kind of bar.
bool IsStandardKind(int kind) { return kind == SB_HORZ || kind == SB_VERT; }

DWORD StyleBitOf(int kind) { return kind == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The bar in use, or null when none is (or its window or the bar went meanwhile).
std::shared_ptr<ScrollBar> TrackedRecord() {
  // The bar is looked up again by handle and kind each time, so a destroyed window or hidden bar
  // yields null. A bar no longer tracking or pressed means its use ended elsewhere.
  if (tracked.window == nullptr) return nullptr;
  std::shared_ptr<ScrollBar> bar = ShownStandardScrollBar(tracked.window, tracked.kind);
  if (!bar || (!bar->tracking && bar->pressed == ScrollBarPart::None)) {
    tracked = {};
    return nullptr;
  }
  return bar;
}

// Ends the use of a bar whose window no longer holds the capture, reporting no thumb place.
bool AbandonedWithoutCapture(ScrollBar& bar) {
  // When another window holds the capture, the use ends without reporting a thumb place.
  if (GetCapture() == bar.window) return false;
  tracked = {};
  FinishScrollBarUse(bar, false);
  return true;
}

// Relative to the window rectangle, frame included, because the bars are drawn in the frame.
POINT InWindow(HWND window, POINT screen) {
  RECT bounds = {};
  GetWindowRect(window, &bounds);
  return POINT{screen.x - bounds.left, screen.y - bounds.top};
}

}  // namespace

std::shared_ptr<ScrollBar> StandardScrollBar(HWND handle, int kind, bool create) {
  std::shared_ptr<Window> window = LookUpWindow(handle);
  if (!window || !IsStandardKind(kind)) return nullptr;
  std::shared_ptr<ScrollBar>& record = window->standardBars[kind];
  // The record is made lazily, only when asked for or when the style shows the bar. It is stored
  // through the reference, so later calls find it.
  if (!record && (create || (window->style & StyleBitOf(kind)))) record = std::make_shared<ScrollBar>(handle, kind);
  return record;
}

std::shared_ptr<ScrollBar> ShownStandardScrollBar(HWND handle, int kind) {
  std::shared_ptr<Window> window = LookUpWindow(handle);
  // A hidden bar keeps its record, and the record's values, but is not returned here.
  if (!window || !IsStandardKind(kind) || !(window->style & StyleBitOf(kind))) return nullptr;
  return StandardScrollBar(handle, kind, true);
}

RECT StandardScrollBarArea(HWND handle, int kind) {
  std::shared_ptr<Window> window = LookUpWindow(handle);
  if (!window || !IsStandardKind(kind)) return RECT{0, 0, 0, 0};
  FrameLayout layout = LayOutFrame(*window);
  return kind == SB_VERT ? layout.verticalBar : layout.horizontalBar;
}

bool ShowStandardScrollBar(HWND handle, int kind, bool show) {
  std::shared_ptr<Window> window = LookUpOwnWindow(handle);
  if (!window || !IsStandardKind(kind) || window->stage != WindowStage::Alive) return false;
  DWORD bit = StyleBitOf(kind);
  // False when the bar is already in the requested state; the record exists before the style bit
  // is set.
  if (((window->style & bit) != 0) == show) return false;
  if (show) StandardScrollBar(handle, kind, true);
  window->style ^= bit;
  ChangeFrame(window);
  return true;
}

void PaintStandardScrollBars(HDC dc, const Window& window) {
  // Both shown bars are drawn, then the size box where they meet is filled.
  for (int kind : {SB_HORZ, SB_VERT})
    if (std::shared_ptr<ScrollBar> bar = ShownStandardScrollBar(window.handle, kind)) DrawScrollBar(dc, *bar);
  RECT corner = LayOutFrame(window).sizeBox;
  if (!RectangleIsEmpty(corner)) FillWithSystemColor(dc, corner, COLOR_BTNFACE);
}

void PaintStandardScrollBar(HWND handle, int kind) {
  std::shared_ptr<Window> window = LookUpOwnWindow(handle);
  if (!window || window->stage != WindowStage::Alive || !IsVisible(*window)) return;
  std::shared_ptr<ScrollBar> bar = ShownStandardScrollBar(handle, kind);
  if (!bar) return;
  // The window DC, since the bars lie in the frame, not the client area.
  HDC dc = GetWindowDC(handle);
  if (dc == nullptr) return;
  DrawScrollBar(dc, *bar);
  ReleaseDC(handle, dc);
}

void TrackStandardScrollBar(HWND window, int kind, POINT screen) {
  std::shared_ptr<ScrollBar> bar = ShownStandardScrollBar(window, kind);
  // A press starts nothing while another bar on this thread is in use.
  if (!bar || !ScrollBarEnabled(*bar) || TrackedRecord()) return;
  // A use is recorded only when the press started a thumb drag or pressed a part.
  if (PressScrollBar(*bar, InWindow(window, screen)) && (bar->tracking || bar->pressed != ScrollBarPart::None))
    tracked = {window, kind};
}

// Returns true to consume every event while a bar is in use. Only a release of button 0 ends the
// use, and tracked is cleared before FinishScrollBarUse runs.
bool TakeTrackedScrollBarInput(const InputEvent& event, POINT screen) {
  std::shared_ptr<ScrollBar> bar = TrackedRecord();
  if (!bar || AbandonedWithoutCapture(*bar)) return false;
  POINT point = InWindow(bar->window, screen);
  if (event.kind == InputEvent::Kind::MouseMove) {
    MovePointerOverScrollBar(*bar, point);
  } else if (event.kind == InputEvent::Kind::ButtonUp && event.button == 0) {
    bar->pointer = point;
    tracked = {};
    FinishScrollBarUse(*bar, true);
  }
  return true;
}

// A repeat timer with no bar in use, or set on another window, kills itself.
void CALLBACK RepeatTrackedStandardBar(HWND window, UINT, UINT_PTR id, DWORD) {
  std::shared_ptr<ScrollBar> bar = TrackedRecord();
  if (!bar || bar->window != window) {
    KillTimer(window, id);
    return;
  }
  if (!AbandonedWithoutCapture(*bar)) RepeatScrollBarPart(*bar);
}

}  // namespace kwplatform
