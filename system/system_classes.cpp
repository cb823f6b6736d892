/*
 * Each registrar first looks its class up by name, so calling this twice defines nothing again.
 */
#include "system/system_classes.h"

#include "system/keyboard.h"
#include "system/memory_block.h"
#include "system/screen.h"

void RegisterSystemClasses() {
  RegisterScreenClass();
  RegisterKeyboardClass();
  RegisterMemoryBlockClass();
}
