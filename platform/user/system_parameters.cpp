// System parameters: the work area of the display's screen, and the one setting the layer keeps,
// how many lines a notch of the mouse wheel scrolls (3 unless set; WHEEL_PAGESCROLL scrolls a page). Settings are for this process only:
// nothing is written to a user profile, whatever fWinIni asks.
#include <atomic>

#include "platform/display/screen.h"
#include "platform/win32.h"

namespace {

std::atomic<UINT> wheelScrollLines{3};

}  // namespace

extern "C" BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT) {
  switch (action) {
    case SPI_GETWHEELSCROLLLINES:
      if (pvParam == nullptr) return FALSE;
      *static_cast<UINT*>(pvParam) = wheelScrollLines.load();
      return TRUE;
    case SPI_SETWHEELSCROLLLINES:
      wheelScrollLines.store(uiParam);
      return TRUE;
    case SPI_GETWORKAREA:
      if (pvParam == nullptr) return FALSE;
      *static_cast<RECT*>(pvParam) = kwplatform::WorkArea();
      return TRUE;
    default:
      return FALSE;
  }
}
