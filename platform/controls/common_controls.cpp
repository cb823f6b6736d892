// The common controls library's entry points.
#include "platform/controls/common_controls.h"

#include <mutex>

#include "platform/controls/control_classes.h"

// Registers "msctls_progress32" and "SysTabControl32" for any module to use; later calls do
// nothing more.
extern "C" void WINAPI InitCommonControls(void) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    kwplatform::RegisterControlClass(PROGRESS_CLASSA, kwplatform::ProgressBarProcedure, IDC_ARROW);
    kwplatform::RegisterControlClass(WC_TABCONTROLA, kwplatform::TabControlProcedure, IDC_ARROW);
  });
}
