#include "system/system_classes.h"

#include "system/keyboard.h"
#include "system/screen.h"

void RegisterSystemClasses() {
  RegisterScreenClass();
  RegisterKeyboardClass();
}
