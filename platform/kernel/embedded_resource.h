// Resources compiled into the engine executable. Each record's bytes follow a 16-byte marker
// so that the image tool can find the record in the executable file and patch it in a copy.
#pragma once

#include <cstdint>

namespace kwplatform {

struct EmbeddedResourceRecord {
  char marker[16];
  uint8_t data[8];
};

// The marker of the locator resource "PICKLE"/101; its 8 bytes read "PICK" until patched. The
// engine itself never uses this constant (its file must hold the marker once, in the record):
// it reads the marker from its own record, EngineLocatorMarker().
inline constexpr char LocatorResourceMarker[16] = {'K', 'W', 'R', 'E', 'S', ':', 'P', 'I',
                                                   'C', 'K', 'L', 'E', '/', '1', '0', '1'};

// The marker of the engine's own record (the layer's resources).
const char (&EngineLocatorMarker())[16];

}  // namespace kwplatform
