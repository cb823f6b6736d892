// The font record of text-bearing controls: TextFont, TextSize and the Bold, Italic and
// Underline bytes, in this order in the control object.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

struct ControlFont {
  RuntimeString* textFont;
  int16_t textSize;
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
};

// The style bits of the record for the font cache and drawing ports: bold 1, italic 2, underline 4.
int32_t FontStyleBits(const ControlFont& font);

// Lets the record's name go (finalisation).
void ReleaseControlFont(ControlFont* font);
