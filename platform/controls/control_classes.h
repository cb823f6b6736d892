// The system's control classes: registered by the layer itself, for any module to use.
#pragma once

namespace kwplatform {

// "EDIT", "BUTTON", "COMBOBOX" and the combo box's list, "ComboLBox": always there, registered
// before the first window class lookup.
void RegisterSystemControlClasses();

// "RichEdit": registered when its library, "RICHED32.DLL", is loaded.
void RegisterRichEditClass();

}  // namespace kwplatform
