// The Unicode characters of the legacy X keysyms, sorted by keysym.
#pragma once

#include <cstdint>

namespace kwplatform {

struct KeysymCharacter {
  uint16_t keysym;
  uint16_t character;
};
extern const KeysymCharacter keysymCharacters[];
extern const int keysymCharacterCount;

}  // namespace kwplatform
