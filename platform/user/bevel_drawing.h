// The classic look's building blocks, shared by the frames the default procedure paints and
// the standard and common controls: areas in system colours and one-pixel bevels.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

// Fills an area with a system colour (a COLOR_ index).
void FillWithSystemColour(HDC dc, const RECT& area, int colour);

// A bevel one pixel wide along the inside of area: the top and left edges in one system colour,
// the bottom and right in another (light over dark looks raised, dark over light sunken).
void DrawBevel(HDC dc, const RECT& area, int topLeftColour, int bottomRightColour);

// The classic raised edge of buttons (two bevels, light outside), and the sunken one of fields.
void DrawRaisedEdge(HDC dc, const RECT& area);
void DrawSunkenEdge(HDC dc, const RECT& area);

RECT ShrinkRectangle(const RECT& area, int by);

}  // namespace kwplatform
