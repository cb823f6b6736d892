// The Graphics class: the language object that draws through one drawing port, and the
// services application code calls on it. Coordinates are relative to the top left of the
// object's device (canvas, window, picture or printed page); colours are 0x00RRGGBB.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

struct DrawingPort;

// The "Graphics" class record, defined on first use.
ClassRecord* GraphicsClass();
void RegisterGraphicsClass();

// A new Graphics object (count 1, owned by the caller) that draws through port and owns it:
// the port is destroyed with the object. Copies, first and last page start at 0.
RuntimeObject* NewGraphicsObject(DrawingPort* port);

// The port of a Graphics object, or null for nil.
DrawingPort* GraphicsPort(RuntimeObject* graphics);

extern "C" {
// Drawing.
void RuntimeGraphicsDrawLine(RuntimeObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsDrawRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsFillRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsFillOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t cornerWidth, int32_t cornerHeight);
void RuntimeGraphicsFillRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t cornerWidth, int32_t cornerHeight);
void RuntimeGraphicsClearRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height);
void graphicsDrawPolygon(RuntimeObject* g, RuntimeArray* points);
void graphicsFillPolygon(RuntimeObject* g, RuntimeArray* points);
void graphicsDrawStopIcon(RuntimeObject* g, int32_t x, int32_t y);
void graphicsDrawNoteIcon(RuntimeObject* g, int32_t x, int32_t y);
void graphicsDrawCautionIcon(RuntimeObject* g, int32_t x, int32_t y);
void RuntimeGraphicsNextPage(RuntimeObject* g);

// Text.
void RuntimeGraphicsDrawString(RuntimeObject* g, RuntimeString* text, int32_t x, int32_t y, int32_t wrapWidth);
int32_t RuntimeGraphicsStringWidth(RuntimeObject* g, RuntimeString* text);
int32_t RuntimeGraphicsTextHeight(RuntimeObject* g);
int32_t RuntimeGraphicsTextAscent(RuntimeObject* g);

// Pixels.
int32_t graphicsPixelGetter(RuntimeObject* g, int32_t x, int32_t y);
void graphicsPixelSetter(RuntimeObject* g, int32_t x, int32_t y, int32_t color);

// Properties.
int32_t graphicsForeColorGetter(RuntimeObject* g, int32_t parameter);
void graphicsForeColorSetter(RuntimeObject* g, int32_t parameter, int32_t color);
int32_t graphicsWidthGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsHeightGetter(RuntimeObject* g, int32_t parameter);
RuntimeString* graphicsTextFontGetter(RuntimeObject* g, int32_t parameter);
void graphicsTextFontSetter(RuntimeObject* g, int32_t parameter, RuntimeString* name);
int32_t graphicsTextSizeGetter(RuntimeObject* g, int32_t parameter);
void graphicsTextSizeSetter(RuntimeObject* g, int32_t parameter, int32_t size);
bool graphicsBoldGetter(RuntimeObject* g, int32_t parameter);
void graphicsBoldSetter(RuntimeObject* g, int32_t parameter, bool value);
bool graphicsItalicGetter(RuntimeObject* g, int32_t parameter);
void graphicsItalicSetter(RuntimeObject* g, int32_t parameter, bool value);
bool graphicsUnderlineGetter(RuntimeObject* g, int32_t parameter);
void graphicsUnderlineSetter(RuntimeObject* g, int32_t parameter, bool value);
int32_t graphicsPenWidthGetter(RuntimeObject* g, int32_t parameter);
void graphicsPenWidthSetter(RuntimeObject* g, int32_t parameter, int32_t width);
int32_t graphicsPenHeightGetter(RuntimeObject* g, int32_t parameter);
void graphicsPenHeightSetter(RuntimeObject* g, int32_t parameter, int32_t height);
int32_t graphicsCopiesGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsFirstPageGetter(RuntimeObject* g, int32_t parameter);
int32_t graphicsLastPageGetter(RuntimeObject* g, int32_t parameter);
}
