// Canvas: a pane the application draws on in its Paint event, with an optional backdrop picture,
// mouse events relative to its top left, and scrolling that carries the controls lying on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/control_object.h"

// Fields after the common control fields; compiled code reads them at fixed offsets.
struct CanvasObject {
  ControlObject control;
  RuntimeObject* backdrop;  // a Picture, held with a reference
  RuntimeObject* graphics;  // the Graphics of the Graphics property, made on first request
  uint32_t reserved;
};

#if defined(__i386__)
static_assert(sizeof(CanvasObject) == 100);
#endif

void RegisterCanvasClass();

extern "C" {
RuntimeObject* canvasGraphicsGetter(RuntimeObject* canvas, int32_t parameter);
void canvasBackdropSetter(RuntimeObject* canvas, int32_t parameter, RuntimeObject* picture);
void canvasScroll(RuntimeObject* canvas, int32_t dx, int32_t dy, int32_t x, int32_t y, int32_t width, int32_t height);
}
