/*
 * Wraps a Win32 SCROLLBAR control. The setters push the range or the position into the control,
 * then call ReportPosition, which tells the owner only when the position read back differs from
 * the last one reported. ControlScroll turns a scroll code into a new position inside the
 * control's range and applies it through SetPosition, so user scrolling is reported the same way.
 * The wanted range is kept apart from the control's own, and enabling depends on the wanted range.
 */
#include "controls/scroll_bar_pane.h"

#include <algorithm>

ScrollBarPane::ScrollBarPane(Pane* parent, PortRect bounds, bool vertical, ScrollBarOwner* owner)
    : NativeControlPane({parent, bounds, "", "SCROLLBAR", static_cast<DWORD>(vertical ? SBS_VERT : SBS_HORZ), 0},
                        false),
      owner(owner) {
  // Both wanted ends start at 0, which is an empty range, so the control starts disabled.
  UpdateEnabling();
}

ScrollBarPane::~ScrollBarPane() {
  if (owner) owner->ScrollBarPaneGone(this);
}

void ScrollBarPane::SetMinimum(int32_t minimum) {
  wantedMinimum = minimum;
  // Both wanted ends are passed. Example: minimum 10 with wanted maximum 50 sets 10 to 50,
  // whatever maximum the control currently shows.
  if (handle) SetScrollRange(handle, SB_CTL, wantedMinimum, wantedMaximum, TRUE);
  UpdateEnabling();
  ReportPosition();
}

void ScrollBarPane::SetMaximum(int32_t maximum) {
  wantedMaximum = maximum;
  SCROLLINFO info = {sizeof info, SIF_RANGE, wantedMinimum, wantedMaximum, 0, 0, 0};
  if (handle) SetScrollInfo(handle, SB_CTL, &info, TRUE);
  UpdateEnabling();
  ReportPosition();
}

void ScrollBarPane::SetPosition(int32_t position) {
  // The control keeps the position inside its range, and ReportPosition reads back what the
  // control holds, not the value passed.
  if (handle) SetScrollPos(handle, SB_CTL, position, TRUE);
  ReportPosition();
}

int32_t ScrollBarPane::Minimum() const {
  int minimum = 0, maximum = 0;
  if (handle) GetScrollRange(handle, SB_CTL, &minimum, &maximum);
  return minimum;
}

int32_t ScrollBarPane::Maximum() const {
  int minimum = 0, maximum = 0;
  if (handle) GetScrollRange(handle, SB_CTL, &minimum, &maximum);
  return maximum;
}

int32_t ScrollBarPane::Position() const { return handle ? GetScrollPos(handle, SB_CTL) : 0; }

LRESULT ScrollBarPane::ControlScroll(int32_t code) {
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  if (handle == nullptr || !GetScrollInfo(handle, SB_CTL, &info)) return 0;
  // Wide arithmetic: a step added to a position near the ends of the range must not wrap.
  int64_t position = info.nPos;
  switch (code) {
    case SB_LINEUP:
      position -= lineStep;
      break;
    case SB_LINEDOWN:
      position += lineStep;
      break;
    case SB_PAGEUP:
      position -= pageStep;
      break;
    case SB_PAGEDOWN:
      position += pageStep;
      break;
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_THUMBTRACK:
      // Without live scroll, dragging the thumb leaves the position alone until SB_THUMBPOSITION
      // arrives at release.
      if (liveScroll) position = info.nTrackPos;
      break;
    case SB_TOP:
      position = info.nMin;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      break;
  }
  // Example: position 95, line step 10, range 0 to 100. SB_LINEDOWN gives 105, which is clamped to
  // 100 and set because it differs from 95.
  position = std::clamp<int64_t>(position, info.nMin, info.nMax);
  if (position != info.nPos) SetPosition(static_cast<int32_t>(position));
  return 0;
}

void ScrollBarPane::SetEnabled(bool on, bool redraw) {
  NativeControlPane::SetEnabled(on, redraw);
  UpdateEnabling();
}

void ScrollBarPane::UpdateEnabling() {
  // A range of 5 to 5, or one with its maximum below its minimum, keeps the control disabled even
  // while the pane is enabled.
  if (handle) EnableWindow(handle, enabled && wantedMinimum < wantedMaximum);
}

void ScrollBarPane::ReportPosition() {
  int32_t position = Position();
  if (position == lastReported) return;
  int32_t old = lastReported;
  lastReported = position;
  // The owner's event may close the window and this pane with it: nothing of the pane is used
  // after the call.
  if (owner) owner->ScrollPositionChanged(this, old, position);
}
