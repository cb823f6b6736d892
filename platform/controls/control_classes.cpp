#include "platform/controls/control_classes.h"

#include <mutex>

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit_control.h"

namespace kwplatform {

namespace {

void RegisterControlClass(const char* name, WNDPROC procedure, UINT style, LPCSTR cursor, int extraBytes) {
  WNDCLASSA description = {};
  description.style = style;
  description.lpfnWndProc = procedure;
  description.cbWndExtra = extraBytes;
  description.hCursor = LoadCursorA(nullptr, cursor);
  description.lpszClassName = name;
  RegisterClassA(&description);
}

// Double clicks select words; the I-beam shows over the text.
void RegisterEditClass(const char* name, WNDPROC procedure) {
  RegisterControlClass(name, procedure, CS_DBLCLKS, IDC_IBEAM, 0);
}

}  // namespace

void RegisterSystemControlClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterEditClass("EDIT", EditProcedure);
    // Buttons and combo boxes show the arrow; a button keeps its state in extra bytes.
    RegisterControlClass("BUTTON", ButtonProcedure, 0, IDC_ARROW, ButtonExtraBytes);
    RegisterControlClass("COMBOBOX", ComboBoxProcedure, 0, IDC_ARROW, 0);
    RegisterControlClass("ComboLBox", ComboListProcedure, 0, IDC_ARROW, 0);
  });
}

void RegisterRichEditClass() {
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterEditClass("RichEdit", RichEditProcedure); });
}

}  // namespace kwplatform
