// The keyboard: the Sys$Keyboard class with its modifier-key properties and AsyncKeyDown, and
// whether the user asked to cancel.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// Bits of the modifier word.
enum ModifierBits : int32_t { ShiftBit = 1, ControlBit = 2, OptionBit = 4, CommandBit = 8 };

void RegisterKeyboardClass();

// The modifier word: the modifier keys held as of the message being handled (Shift; Control,
// which is also the command key here; Alt, the option key).
int32_t ModifierWord();

extern "C" {
RuntimeObject* getKeyboardObject();
bool modifierKeyGetter(RuntimeObject* keyboard, int32_t bit);
bool asyncModifierKeyGetter(RuntimeObject* keyboard, int32_t bit);
bool keyboardAsyncKeyDown(RuntimeObject* keyboard, int32_t keyCode);
bool getUserCancelled();
}
