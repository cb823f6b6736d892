// Drawing a scroll bar in the classic look: raised arrow buttons (flat while held, grey when
// disabled), a dithered track (dark where a page area is held), and a raised thumb.
#include <algorithm>

#include "platform/controls/scroll_bar.h"
#include "platform/controls/window_scroll_bars.h"
#include "platform/user/classic_look.h"

namespace kwplatform {

namespace {

enum class Direction { Up, Down, Left, Right };

// A checkerboard of two system colours, as the classic track is drawn.
void Dither(HDC dc, const RECT& area, int firstColour, int secondColour) {
  FillWithSystemColor(dc, area, firstColour);
  COLORREF second = GetSysColor(secondColour);
  for (int y = area.top; y < area.bottom; y++)
    for (int x = area.left + ((area.left + y + 1) & 1); x < area.right; x += 2) SetPixelV(dc, x, y, second);
}

// A filled triangle pointing in a direction, centred on a point.
void DrawGlyph(HDC dc, POINT centre, int size, Direction direction, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  for (int row = 0; row < size; row++) {
    // Row 0 is the tip; each row further is one pixel wider on both sides.
    int along = row - size / 2;
    RECT line = {};
    switch (direction) {
      case Direction::Up:
        line = {centre.x - row, centre.y + along, centre.x + row + 1, centre.y + along + 1};
        break;
      case Direction::Down:
        line = {centre.x - row, centre.y - along, centre.x + row + 1, centre.y - along + 1};
        break;
      case Direction::Left:
        line = {centre.x + along, centre.y - row, centre.x + along + 1, centre.y + row + 1};
        break;
      case Direction::Right:
        line = {centre.x - along, centre.y - row, centre.x - along + 1, centre.y + row + 1};
        break;
    }
    FillRect(dc, &line, brush);
  }
  DeleteObject(brush);
}

void DrawArrow(HDC dc, const RECT& box, Direction direction, bool held, bool enabled) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  FillWithSystemColor(dc, box, COLOR_BTNFACE);
  if (held)
    Bevel(dc, box, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
  else
    RaisedEdge(dc, box);
  int side = std::min(box.right - box.left, box.bottom - box.top);
  int size = std::max(1, (side - 4) / 3);
  POINT centre = {(box.left + box.right - 1) / 2 + held, (box.top + box.bottom - 1) / 2 + held};
  if (enabled) {
    DrawGlyph(dc, centre, size, direction, GetSysColor(COLOR_BTNTEXT));
    return;
  }
  // The disabled look: grey, with a white shadow below and to the right.
  DrawGlyph(dc, POINT{centre.x + 1, centre.y + 1}, size, direction, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawGlyph(dc, centre, size, direction, GetSysColor(COLOR_GRAYTEXT));
}

}  // namespace

void DrawScrollBar(HDC dc, const ScrollBar& bar) {
  ScrollBarLayout layout = LayOutScrollBar(bar);
  bool held = bar.pressedUnderPointer;
  DrawArrow(dc, layout.lineUp, bar.vertical ? Direction::Up : Direction::Left,
            held && bar.pressed == ScrollBarPart::LineUp, ArrowEnabled(bar, ScrollBarPart::LineUp));
  DrawArrow(dc, layout.lineDown, bar.vertical ? Direction::Down : Direction::Right,
            held && bar.pressed == ScrollBarPart::LineDown, ArrowEnabled(bar, ScrollBarPart::LineDown));
  RECT track = layout.track;
  if (track.right > track.left && track.bottom > track.top) {
    Dither(dc, track, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT);
    if (layout.hasThumb) {
      // The page area held down darkens up to the thumb.
      if (held && bar.pressed == ScrollBarPart::PageUp) Dither(dc, layout.pageUp, COLOR_3DDKSHADOW, COLOR_BTNSHADOW);
      if (held && bar.pressed == ScrollBarPart::PageDown)
        Dither(dc, layout.pageDown, COLOR_3DDKSHADOW, COLOR_BTNSHADOW);
      FillWithSystemColor(dc, layout.thumb, COLOR_BTNFACE);
      RaisedEdge(dc, layout.thumb);
    }
  }
}

void PaintScrollBar(ScrollBar& bar) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(bar.window, &paint);
  if (dc == nullptr) return;
  DrawScrollBar(dc, bar);
  EndPaint(bar.window, &paint);
}

void RedrawScrollBar(const ScrollBar& bar) {
  if (bar.kind == SB_CTL) InvalidateRect(bar.window, nullptr, FALSE);
  else PaintStandardScrollBar(bar.window, bar.kind);
}

}  // namespace kwplatform
