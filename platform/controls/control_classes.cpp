#include "platform/controls/control_classes.h"

#include <mutex>

#include "platform/controls/edit_control.h"

namespace kwplatform {

namespace {

// Double clicks select words; the I-beam shows over the text.
void RegisterEditClass(const char* name, WNDPROC procedure) {
  WNDCLASSA description = {};
  description.style = CS_DBLCLKS;
  description.lpfnWndProc = procedure;
  description.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
  description.lpszClassName = name;
  RegisterClassA(&description);
}

}  // namespace

void RegisterSystemControlClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterEditClass("EDIT", EditProcedure); });
}

void RegisterRichEditClass() {
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterEditClass("RichEdit", RichEditProcedure); });
}

}  // namespace kwplatform
