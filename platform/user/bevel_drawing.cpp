/*
 * Builds the classic edges from solid fills with system-colour brushes. DrawBevel paints four
 * one-pixel strips inside a rectangle. The raised and sunken edges nest a second bevel inside the
 * rectangle shrunk by one pixel, each with its own colour pair.
 */
#include "platform/user/bevel_drawing.h"

namespace kwplatform {

void FillWithSystemColour(HDC dc, const RECT& area, int colour) { FillRect(dc, &area, GetSysColorBrush(colour)); }

void DrawBevel(HDC dc, const RECT& area, int topLeftColour, int bottomRightColour) {
  FillWithSystemColour(dc, RECT{area.left, area.top, area.right, area.top + 1}, topLeftColour);
  FillWithSystemColour(dc, RECT{area.left, area.top, area.left + 1, area.bottom}, topLeftColour);
  // The bottom and right strips are filled last, so their colour wins at the bottom-left and
  // top-right corner pixels.
  FillWithSystemColour(dc, RECT{area.left, area.bottom - 1, area.right, area.bottom}, bottomRightColour);
  FillWithSystemColour(dc, RECT{area.right - 1, area.top, area.right, area.bottom}, bottomRightColour);
}

void DrawRaisedEdge(HDC dc, const RECT& area) {
  DrawBevel(dc, area, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
  DrawBevel(dc, ShrinkRectangle(area, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

void DrawSunkenEdge(HDC dc, const RECT& area) {
  DrawBevel(dc, area, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  DrawBevel(dc, ShrinkRectangle(area, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

RECT ShrinkRectangle(const RECT& area, int by) {
  return RECT{area.left + by, area.top + by, area.right - by, area.bottom - by};
}

}  // namespace kwplatform
