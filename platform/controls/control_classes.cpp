#include "platform/controls/control_classes.h"

#include <mutex>

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box.h"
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

// Buttons and combo boxes show the arrow; a button keeps its state in extra bytes.
void RegisterArrowClass(const char* name, WNDPROC procedure, int extraBytes = 0) {
  WNDCLASSA description = {};
  description.lpfnWndProc = procedure;
  description.cbWndExtra = extraBytes;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = name;
  RegisterClassA(&description);
}

}  // namespace

void RegisterSystemControlClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterEditClass("EDIT", EditProcedure);
    RegisterArrowClass("BUTTON", ButtonProcedure, ButtonExtraBytes);
    RegisterArrowClass("COMBOBOX", ComboBoxProcedure);
    RegisterArrowClass("ComboLBox", ComboListProcedure);
  });
}

void RegisterRichEditClass() {
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterEditClass("RichEdit", RichEditProcedure); });
}

}  // namespace kwplatform
