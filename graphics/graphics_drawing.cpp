// The drawing services of the Graphics class. Every coordinate is relative to the top left of
// the object's device and reaches the port in window coordinates (the device's left and top
// added); widths and heights make the port's rectangles.
#include <vector>

#include "core/arrays.h"
#include "core/runtime_string.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_services.h"

namespace {

// A Graphics object's port and the place of its device in its window.
struct Placed {
  DrawingPort* port;
  int32_t left = 0;
  int32_t top = 0;

  explicit Placed(RuntimeObject* g) : port(GraphicsPort(g)) {
    if (port && port->device) {
      left = port->device->DeviceLeft();
      top = port->device->DeviceTop();
    }
  }
  explicit operator bool() const { return port != nullptr; }

  int32_t X(int32_t x) const { return x + left; }
  int32_t Y(int32_t y) const { return y + top; }
  PortRect Rect(int32_t x, int32_t y, int32_t width, int32_t height) const {
    return {static_cast<int16_t>(Y(y)), static_cast<int16_t>(X(x)), static_cast<int16_t>(Y(y + height)),
            static_cast<int16_t>(X(x + width))};
  }
};

// The values of a points array: x and y alternately from index 1 up to its upper bound.
std::vector<int32_t> PointValues(RuntimeArray* points) {
  std::vector<int32_t> values;
  if (points == nullptr || points->dimensionCount < 1) return values;
  for (int32_t index = 1; index <= RuntimeUBound(points); index++)
    values.push_back(RuntimeDirectReadIntArray(points, index));
  return values;
}

}  // namespace

extern "C" {

void RuntimeGraphicsDrawLine(RuntimeObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Placed at(g);
  if (!at) return;
  PortMoveTo(at.port, at.X(x1), at.Y(y1));
  PortLineTo(at.port, at.X(x2), at.Y(y2));
}

// Four lines of the pen width, so that the pen ends where it started.
void RuntimeGraphicsDrawRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  Placed at(g);
  if (!at) return;
  PortMoveTo(at.port, at.X(x), at.Y(y));
  PortLineTo(at.port, at.X(x + width), at.Y(y));
  PortLineTo(at.port, at.X(x + width), at.Y(y + height));
  PortLineTo(at.port, at.X(x), at.Y(y + height));
  PortLineTo(at.port, at.X(x), at.Y(y));
}

void RuntimeGraphicsFillRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  Placed at(g);
  if (at) PortFillRect(at.port, at.Rect(x, y, width, height));
}

void RuntimeGraphicsDrawOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  Placed at(g);
  if (at) PortFrameOval(at.port, at.Rect(x, y, width, height));
}

void RuntimeGraphicsFillOval(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height) {
  Placed at(g);
  if (at) PortFillOval(at.port, at.Rect(x, y, width, height));
}

void RuntimeGraphicsDrawRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t cornerWidth, int32_t cornerHeight) {
  Placed at(g);
  if (at) PortFrameRoundRect(at.port, at.Rect(x, y, width, height), cornerWidth, cornerHeight);
}

void RuntimeGraphicsFillRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t cornerWidth, int32_t cornerHeight) {
  Placed at(g);
  if (at) PortFillRoundRect(at.port, at.Rect(x, y, width, height), cornerWidth, cornerHeight);
}

// Lines through the points with the pen width, closed back to the first point when there is
// more than one point; a single point only moves the pen.
void graphicsDrawPolygon(RuntimeObject* g, RuntimeArray* points) {
  Placed at(g);
  std::vector<int32_t> values = PointValues(points);
  if (!at || values.size() < 2) return;
  PortMoveTo(at.port, at.X(values[0]), at.Y(values[1]));
  for (size_t i = 2; i + 1 < values.size(); i += 2) PortLineTo(at.port, at.X(values[i]), at.Y(values[i + 1]));
  if (values.size() > 2) PortLineTo(at.port, at.X(values[0]), at.Y(values[1]));
}

void graphicsFillPolygon(RuntimeObject* g, RuntimeArray* points) {
  Placed at(g);
  std::vector<int32_t> values = PointValues(points);
  if (!at) return;
  std::vector<POINT> corners;
  for (size_t i = 0; i + 1 < values.size(); i += 2) corners.push_back({at.X(values[i]), at.Y(values[i + 1])});
  PortFillPolygon(at.port, corners.data(), static_cast<int32_t>(corners.size()));
}

void RuntimeGraphicsDrawString(RuntimeObject* g, RuntimeString* text, int32_t x, int32_t y, int32_t wrapWidth) {
  Placed at(g);
  const int32_t length = StringLength(text);
  if (!at || length == 0) return;
  if (wrapWidth == 0) {
    PortDrawText(at.port, StringCText(text), length, at.X(x), at.Y(y));
    return;
  }
  // The box starts one ascent above y, so that the first line's baseline falls on y.
  const int32_t top = y - PortTextAscent(at.port);
  PortDrawTextBox(at.port, StringCText(text), length, at.Rect(x, top, wrapWidth, 0), TextBoxLeft);
}

int32_t RuntimeGraphicsStringWidth(RuntimeObject* g, RuntimeString* text) {
  DrawingPort* port = GraphicsPort(g);
  const int32_t length = StringLength(text);
  return port && length > 0 ? PortTextWidth(port, StringCText(text), length) : 0;
}

int32_t RuntimeGraphicsTextHeight(RuntimeObject* g) {
  DrawingPort* port = GraphicsPort(g);
  return port ? PortTextHeight(port) : 0;
}

int32_t RuntimeGraphicsTextAscent(RuntimeObject* g) {
  DrawingPort* port = GraphicsPort(g);
  return port ? PortTextAscent(port) : 0;
}

int32_t graphicsPixelGetter(RuntimeObject* g, int32_t x, int32_t y) {
  Placed at(g);
  return at ? static_cast<int32_t>(LanguageFromColor16(PortGetPixel(at.port, at.X(x), at.Y(y)))) : 0;
}

void graphicsPixelSetter(RuntimeObject* g, int32_t x, int32_t y, int32_t color) {
  Placed at(g);
  if (at) PortSetPixel(at.port, at.X(x), at.Y(y), Color16FromLanguage(static_cast<uint32_t>(color)));
}

void RuntimeGraphicsNextPage(RuntimeObject* g) {
  DrawingPort* port = GraphicsPort(g);
  if (port == nullptr || port->device == nullptr) return;
  MakePortCurrent(port);
  port->device->NextPage();
}

}  // extern "C"

extern "C" {

// There is no erase colour to clear to on these devices (a window's back colour, a canvas's
// backdrop and paper differ), and the three alert icons have no images in this engine: the four
// services are accepted and draw nothing.
void RuntimeGraphicsClearRect(RuntimeObject*, int32_t, int32_t, int32_t, int32_t) {}
void graphicsDrawStopIcon(RuntimeObject*, int32_t, int32_t) {}
void graphicsDrawNoteIcon(RuntimeObject*, int32_t, int32_t) {}
void graphicsDrawCautionIcon(RuntimeObject*, int32_t, int32_t) {}

}  // extern "C"
