// Rectangle, Oval and RoundRectangle: shapes that fill their bounds in FillColor with a border
// BorderWidth pixels wide (a rectangle's border is a bevel lit from the top left).
#pragma once

#include <cstdint>

#include "ui/control_object.h"

struct RectangleObject {
  ControlObject control;
  int32_t fillColor;
  int16_t borderWidth;
  int32_t topLeftColor;
  int32_t bottomRightColor;
};

struct OvalObject {
  ControlObject control;
  int32_t fillColor;
  int16_t borderWidth;
  int32_t borderColor;
};

struct RoundRectangleObject {
  ControlObject control;
  int32_t fillColor;
  int16_t borderWidth;
  int32_t borderColor;
  int16_t ovalWidth;
  int16_t ovalHeight;
};

#if defined(__i386__)
static_assert(sizeof(RectangleObject) == 104);
static_assert(sizeof(OvalObject) == 100);
static_assert(sizeof(RoundRectangleObject) == 104);
#endif

void RegisterRectangleClass();
void RegisterOvalClass();
void RegisterRoundRectangleClass();
