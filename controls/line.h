// Line: a line from (X1, Y1) to (X2, Y2) in window coordinates, BorderWidth pixels wide, in
// LineColor (black for 0). Its pane's bounds follow the end points and the width; moving the
// pane moves both end points.
#pragma once

#include <cstdint>

#include "ui/control_object.h"

struct LineObject {
  ControlObject control;
  int32_t x1;
  int32_t x2;
  int32_t y1;
  int32_t y2;
  int16_t borderWidth;
  int32_t lineColor;
};

#if defined(__i386__)
static_assert(sizeof(LineObject) == 112);
#endif

void RegisterLineClass();

// The bounds of a line: around its end points, widened by w/2 (truncated) before them and by
// the rest of w after them.
PortRect LineBounds(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width);

extern "C" {
// Sets X1, X2, Y1 or Y2 (the parameter word gives the field): the pane gets the end points and
// new bounds, and is repainted.
void linePosSetter(RuntimeObject* line, int32_t offset, int32_t value);
}
