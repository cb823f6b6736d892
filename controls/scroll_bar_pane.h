// The pane of a Win32 scroll bar: it keeps the line step, the page step, the live-scroll flag
// and the last position it reported, turns the scroll codes its parent window forwards into a
// new position, and tells its owner (a scroll bar or slider control, or a list box) whenever the
// position changes.
#pragma once

#include <cstdint>

#include "ui/native_control_pane.h"

class ScrollBarPane;

class ScrollBarOwner {
 public:
  virtual ~ScrollBarOwner() = default;
  virtual void ScrollPositionChanged(ScrollBarPane* pane, int32_t oldPosition, int32_t newPosition) = 0;
  // The pane is being destroyed; the owner must forget it.
  virtual void ScrollBarPaneGone(ScrollBarPane* pane) = 0;
};

class ScrollBarPane : public NativeControlPane {
 public:
  ScrollBarPane(Pane* parent, PortRect bounds, bool vertical, ScrollBarOwner* owner);

  // The range and the position of the Win32 scroll bar. Each setter then reports a changed
  // position to the owner.
  void SetMinimum(int32_t minimum);
  void SetMaximum(int32_t maximum);
  void SetPosition(int32_t position);
  int32_t Minimum() const;
  int32_t Maximum() const;
  int32_t Position() const;

  LRESULT ControlScroll(int32_t code) override;
  // The Win32 scroll bar takes input only while the pane is enabled and the range not empty.
  void SetEnabled(bool on, bool redraw) override;

  // Fields that the controls mirror: LineStep, PageStep and LiveScroll.
  int32_t lineStep = 0;
  int32_t pageStep = 0;
  uint8_t liveScroll = 0;
  int32_t lastReported = 0;
  ScrollBarOwner* owner;

 protected:
  ~ScrollBarPane() override;

 private:
  void ReportPosition();
  void UpdateEnabling();
  // The range asked for: the Win32 scroll bar empties a range whose maximum lies below its
  // minimum, so each end is set together with the other end asked for, not the one it shows.
  int32_t wantedMinimum = 0;
  int32_t wantedMaximum = 0;
};
