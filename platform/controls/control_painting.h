// The painting of a standard control's window: between BeginPaint and EndPaint, with the
// control's font (the system font when it has none) selected and text drawn transparently.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

class ControlPainting {
 public:
  ControlPainting(HWND window, HFONT font) : window_(window), dc_(BeginPaint(window, &paint_)) {
    if (dc_ == nullptr) return;
    previous_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc_, TRANSPARENT);
  }
  ~ControlPainting() {
    if (dc_ == nullptr) return;
    SelectObject(dc_, previous_);
    EndPaint(window_, &paint_);
  }
  ControlPainting(const ControlPainting&) = delete;
  ControlPainting& operator=(const ControlPainting&) = delete;

  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_ = {};
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace kwplatform
