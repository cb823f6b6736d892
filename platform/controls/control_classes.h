// The system's control classes: registered by the layer itself, for any module to use.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

// "EDIT", "SCROLLBAR", "BUTTON", "COMBOBOX" and the combo box's list, "ComboLBox", "STATIC" and
// "LISTBOX": always there,
// registered before the first window class lookup.
void RegisterSystemControlClasses();

// "RichEdit": registered when its library, "RICHED32.DLL", is loaded.
void RegisterRichEditClass();

// Registers a control class of the layer with a standard cursor (an IDC_ value), its class
// style and the extra bytes of its windows.
void RegisterControlClass(const char* name, WNDPROC procedure, LPCSTR cursor, UINT style = 0, int extraBytes = 0);

}  // namespace kwplatform
