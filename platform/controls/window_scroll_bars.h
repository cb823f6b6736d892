// The standard scroll bars of windows (WS_HSCROLL, WS_VSCROLL): their records, their place in
// the non-client area, drawing them with the frame, showing and hiding them, and the pointer
// use that a press on one starts (the default handling of WM_SYSCOMMAND with SC_HSCROLL or
// SC_VSCROLL). While a bar is in use it takes every mouse event of its thread, as Win32's modal
// tracking loop does: the window's procedure sees only the scroll messages meanwhile.
#pragma once

#include <memory>

#include "platform/controls/scroll_bar.h"
#include "platform/user/input.h"

namespace kwplatform {

struct Window;

// A window's SB_HORZ or SB_VERT record: made on first use when create is set or when the style
// shows the bar; else null, as for a stale handle or another kind.
std::shared_ptr<ScrollBar> StandardScrollBar(HWND window, int kind, bool create);
// The record of a bar the window shows, else null.
std::shared_ptr<ScrollBar> ShownStandardScrollBar(HWND window, int kind);
// Where a bar lies, in window coordinates; empty when it is not shown.
RECT StandardScrollBarArea(HWND window, int kind);

// Shows or hides a bar: its style bit changes, the frame is redrawn and the window hears WM_SIZE
// with its new client size. False when the bar already was so.
bool ShowStandardScrollBar(HWND window, int kind, bool show);

// Draws the bars a window shows, and the corner between two, on its window DC.
void PaintStandardScrollBars(HDC dc, const Window& window);
// Draws one bar at once, when its window is visible and shows it.
void PaintStandardScrollBar(HWND window, int kind);

// Starts the pointer's use of a bar pressed at a screen point.
void TrackStandardScrollBar(HWND window, int kind, POINT screen);
// While a bar is in use: takes a mouse event of the calling thread (logical button, screen
// point), which then becomes no message. False when no bar is in use, or when its window lost
// the capture meanwhile (the use ends and the event goes its usual way).
bool TakeTrackedScrollBarInput(const InputEvent& event, POINT screen);

// The repeat timer of a held arrow or page area of a window's bar: an identifier applications
// do not use for their own timers, with a timer procedure so that the window's procedure is not
// involved.
inline constexpr UINT_PTR StandardBarRepeatTimer = 0xFFF5;
void CALLBACK RepeatTrackedStandardBar(HWND window, UINT message, UINT_PTR id, DWORD time);

}  // namespace kwplatform
