#include "system/keyboard.h"

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "platform/win32.h"

namespace {

ClassRecord* keyboardClass;

bool KeyHeld(SHORT state) { return (static_cast<unsigned short>(state) & 0x8000u) != 0; }

// The key each modifier bit stands for on this platform: the command key of the language is the
// Control key, the option key is Alt. Any other bit names no key.
int VirtualKeyOfModifier(int32_t bit) {
  switch (bit) {
    case ShiftBit: return VK_SHIFT;
    case ControlBit:
    case CommandBit: return VK_CONTROL;
    case OptionBit: return VK_MENU;
    default: return 0;
  }
}

}  // namespace

void RegisterKeyboardClass() {
  keyboardClass = FindClassByName("Sys$Keyboard");
  if (keyboardClass) return;
  keyboardClass = DefineBuiltInClass("Sys$Keyboard", nullptr, sizeof(RuntimeObject));
  const TypeDescriptor* boolean = BooleanType();
  void* now = CodeAddress(modifierKeyGetter);
  void* async = CodeAddress(asyncModifierKeyGetter);
  const PropertyRow properties[] = {
      {"ShiftKey", boolean, now, nullptr, ShiftBit},
      {"CommandKey", boolean, now, nullptr, CommandBit},
      {"ControlKey", boolean, now, nullptr, ControlBit},
      {"OptionKey", boolean, now, nullptr, OptionBit},
      {"AsyncShiftKey", boolean, async, nullptr, ShiftBit},
      {"AsyncCommandKey", boolean, async, nullptr, CommandBit},
      {"AsyncControlKey", boolean, async, nullptr, ControlBit},
      {"AsyncOptionKey", boolean, async, nullptr, OptionBit},
  };
  AddProperties(keyboardClass, properties);
  AddMethod(keyboardClass, "AsyncKeyDown", CodeAddress(keyboardAsyncKeyDown));
}

int32_t ModifierWord() {
  // GetKeyState answers for the message being handled, which is what an event handler asks
  // about; nothing else in the engine keeps the word.
  int32_t word = 0;
  if (KeyHeld(GetKeyState(VK_SHIFT))) word |= ShiftBit;
  if (KeyHeld(GetKeyState(VK_CONTROL))) word |= ControlBit | CommandBit;
  if (KeyHeld(GetKeyState(VK_MENU))) word |= OptionBit;
  return word;
}

extern "C" {

RuntimeObject* getKeyboardObject() {
  if (keyboardClass == nullptr) RegisterKeyboardClass();
  return NewInstance(keyboardClass);
}

bool modifierKeyGetter(RuntimeObject*, int32_t bit) { return (ModifierWord() & bit) != 0; }

bool asyncModifierKeyGetter(RuntimeObject* keyboard, int32_t bit) {
  int key = VirtualKeyOfModifier(bit);
  return key != 0 && keyboardAsyncKeyDown(keyboard, key);
}

bool keyboardAsyncKeyDown(RuntimeObject*, int32_t keyCode) { return KeyHeld(GetAsyncKeyState(keyCode)); }

// Escape held down at the moment of the call: a long operation that polls UserCancelled stops
// when the user holds Escape.
bool getUserCancelled() { return KeyHeld(GetAsyncKeyState(VK_ESCAPE)); }

}  // extern "C"
