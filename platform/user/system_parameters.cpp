// System parameters: the one setting the layer keeps, how many lines a notch of the mouse wheel
// scrolls (3 unless set; WHEEL_PAGESCROLL scrolls a page). Settings are for this process only:
// nothing is written to a user profile, whatever fWinIni asks.
#include <atomic>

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
    default:
      return FALSE;
  }
}
