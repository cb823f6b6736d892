/*
 * Draws the classic look from solid fills with system-colour brushes. A bevel is four one-pixel
 * strips inside a rectangle. The raised and sunken edges nest a second bevel one pixel further in.
 * Arrow builds a triangle from one-pixel rows or columns.
 */
#include "platform/user/classic_look.h"

namespace kwplatform {

void FillWithSystemColor(HDC dc, const RECT& area, int colour) { FillRect(dc, &area, GetSysColorBrush(colour)); }

void Bevel(HDC dc, const RECT& area, int topLeftColour, int bottomRightColour) {
  FillWithSystemColor(dc, RECT{area.left, area.top, area.right, area.top + 1}, topLeftColour);
  FillWithSystemColor(dc, RECT{area.left, area.top, area.left + 1, area.bottom}, topLeftColour);
  FillWithSystemColor(dc, RECT{area.left, area.bottom - 1, area.right, area.bottom}, bottomRightColour);
  FillWithSystemColor(dc, RECT{area.right - 1, area.top, area.right, area.bottom}, bottomRightColour);
}

RECT Shrink(const RECT& area, int by) { return RECT{area.left + by, area.top + by, area.right - by, area.bottom - by}; }

void RaisedEdge(HDC dc, const RECT& area) {
  Bevel(dc, area, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
  Bevel(dc, Shrink(area, 1), COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

void SunkenEdge(HDC dc, const RECT& area) {
  Bevel(dc, area, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  Bevel(dc, Shrink(area, 1), COLOR_3DDKSHADOW, COLOR_3DLIGHT);
}

void Arrow(HDC dc, const RECT& area, int colour, ArrowDirection direction) {
  constexpr int Rows = 4;
  if (direction == ArrowDirection::Right) {
    int left = (area.left + area.right - Rows) / 2;
    int top = (area.top + area.bottom) / 2 - (Rows - 1);
    // Column c runs from top + c to top + 7 - c, so the heights are 7, 5, 3 and 1. For the area
    // {0,0,16,16}, left is 6 and top is 5, so column 0 covers rows 5 to 11 and column 3 covers
    // only row 8.
    for (int column = 0; column < Rows; column++)
      FillWithSystemColor(dc, RECT{left + column, top + column, left + column + 1, top + 2 * (Rows - 1) + 1 - column},
                          colour);
    return;
  }
  int left = (area.left + area.right) / 2 - (Rows - 1);
  int top = (area.top + area.bottom - Rows) / 2;
  for (int row = 0; row < Rows; row++) {
    // Down narrows from 7 pixels on the first row to 1 on the last, and Up reverses the inset so
    // the single pixel is on top.
    int inset = direction == ArrowDirection::Down ? row : Rows - 1 - row;
    FillWithSystemColor(dc, RECT{left + inset, top + row, left + 2 * (Rows - 1) + 1 - inset, top + row + 1}, colour);
  }
}

}  // namespace kwplatform
