/*
 * Registers the layer's window classes through one helper that fills a zeroed class description
 * with the procedure, the standard cursor, the class style and the extra window bytes. The system
 * classes are registered together, and the rich edit class on its own, each inside its own once
 * flag, so repeated calls register nothing again.
 */
#include "platform/controls/control_classes.h"

#include <mutex>

#include "platform/controls/button_control.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit_control.h"
#include "platform/controls/list_box.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/static_control.h"

namespace kwplatform {

// The description starts zeroed, so no icon, background brush, menu or instance is set, and the
// result of RegisterClassA is not passed back to the caller.
void RegisterControlClass(const char* name, WNDPROC procedure, LPCSTR cursor, UINT style, int extraBytes) {
  WNDCLASSA description = {};
  description.style = style;
  description.lpfnWndProc = procedure;
  description.cbWndExtra = extraBytes;
  description.hCursor = LoadCursorA(nullptr, cursor);
  description.lpszClassName = name;
  RegisterClassA(&description);
}

void RegisterSystemControlClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    // Double clicks select words; the I-beam shows over the text.
    RegisterControlClass("EDIT", EditProcedure, IDC_IBEAM, CS_DBLCLKS);
    RegisterControlClass("SCROLLBAR", ScrollBarProcedure, IDC_ARROW);
    // Buttons and combo boxes show the arrow; a button keeps its state in extra bytes.
    RegisterControlClass("BUTTON", ButtonProcedure, IDC_ARROW, 0, ButtonExtraBytes);
    RegisterControlClass("COMBOBOX", ComboBoxProcedure, IDC_ARROW);
    RegisterControlClass("ComboLBox", ComboListProcedure, IDC_ARROW);
    RegisterControlClass("STATIC", StaticProcedure, IDC_ARROW, CS_DBLCLKS);
    RegisterControlClass("LISTBOX", ListBoxProcedure, IDC_ARROW, CS_DBLCLKS);
  });
}

void RegisterRichEditClass() {
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterControlClass("RichEdit", RichEditProcedure, IDC_IBEAM, CS_DBLCLKS); });
}

}  // namespace kwplatform
