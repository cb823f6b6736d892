// System metrics: the headless screen's size and the fixed sizes of the window system.
#include "platform/display/screen.h"
#include "platform/user/mouse_buttons.h"
#include "platform/user/window_geometry.h"

extern "C" {

// The screen size is read on every call; any index this switch doesn't list returns 0.
int WINAPI GetSystemMetrics(int index) {
  kwplatform::ScreenSize screen = kwplatform::ScreenDimensions();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return screen.width;
    case SM_CYSCREEN:
      return screen.height;
    case SM_CYFULLSCREEN:
      // Full-screen height leaves room for one caption; full-screen width is the whole screen.
      return screen.height - kwplatform::CaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return kwplatform::ScrollBarThickness;
    case SM_CYCAPTION:
      return kwplatform::CaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kwplatform::BorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kwplatform::DialogFrameWidth;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kwplatform::SizingFrameWidth;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return kwplatform::ClientEdgeWidth;
    case SM_CYMENU:
      return kwplatform::MenuBarHeight;
    case SM_CXSIZE:
      return kwplatform::CaptionButtonWidth;
    case SM_CYSIZE:
      return kwplatform::CaptionButtonHeight;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      // The same 32 pixels as StandardIconSize.
      return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      // Clicks within 4 pixels of each other and within GetDoubleClickTime's 500 milliseconds make
      // a double click.
      return 4;
    case SM_CXMIN:
      return 112;
    case SM_CYMIN:
      return 27;
    case SM_SWAPBUTTON:
      // Reads the flag that SwapMouseButton sets.
      return kwplatform::MouseButtonsSwapped() ? 1 : 0;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
      // A mouse and a wheel are always reported present.
      return 1;
    default:
      return 0;
  }
}

UINT WINAPI GetDoubleClickTime(void) { return 500; }

}  // extern "C"
