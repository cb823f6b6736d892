// The classic three-dimensional look in the system colours, shared by the window frame and the
// standard controls: fills, one-pixel bevels, raised and sunken edges, and the small arrows of
// drop-down and scrolling buttons.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

void FillWithSystemColor(HDC dc, const RECT& area, int colour);

// A one-pixel bevel along the inside of area: the top and left edges in one system colour, the
// bottom and right edges in another.
void Bevel(HDC dc, const RECT& area, int topLeftColour, int bottomRightColour);

RECT Shrink(const RECT& area, int by);

// Two rings along the inside of area: a raised edge (window frames, buttons) lit from the top
// left, and a sunken edge (fields, check boxes) shaded there.
void RaisedEdge(HDC dc, const RECT& area);
void SunkenEdge(HDC dc, const RECT& area);

// A solid triangle centred in area, in a system colour: seven pixels wide and four high
// pointing up or down, four wide and seven high pointing right.
enum class ArrowDirection { Up, Down, Right };
void Arrow(HDC dc, const RECT& area, int colour, ArrowDirection direction);

}  // namespace kwplatform
