// Drawing a picture through a Graphics object.
#include <algorithm>

#include "graphics/drawing_port.h"
#include "graphics/graphics_object.h"
#include "graphics/picture.h"
#include "graphics/picture_image.h"
#include "graphics/picture_services.h"

namespace {

// What compiled code passes for an omitted argument.
constexpr int32_t Omitted = -10000;

int16_t Clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

PortRect RectOf(int64_t x, int64_t y, int64_t width, int64_t height) {
  return {Clamp16(y), Clamp16(x), Clamp16(y + height), Clamp16(x + width)};
}

}  // namespace

extern "C" {

void RuntimeGraphicsDrawPicture(RuntimeObject* graphics, RuntimeObject* picture, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                int32_t sourceHeight) {
  PictureImage* image = PictureImageOf(picture);
  if (graphics == nullptr || image == nullptr) return;
  DrawingPort* port = AsGraphics(graphics)->port;
  if (port == nullptr || port->device == nullptr) return;
  int32_t pictureWidth = 0, pictureHeight = 0;
  image->Size(&pictureWidth, &pictureHeight);
  if (width == Omitted || height == Omitted) {
    width = pictureWidth;
    height = pictureHeight;
  }
  // An omitted source size is the destination's: the picture's top left part, unscaled.
  if (sourceWidth == Omitted) sourceWidth = width;
  if (sourceHeight == Omitted) sourceHeight = height;
  const int64_t left = static_cast<int64_t>(x) + port->device->DeviceLeft() - port->originX;
  const int64_t top = static_cast<int64_t>(y) + port->device->DeviceTop() - port->originY;
  HDC dc = PortDC(port);
  if (dc == nullptr) return;
  // The image may go with the last reference to the picture while it draws (a plug-in could
  // release it); it is held for the call.
  image->AddReference();
  image->DrawPart(dc, RectOf(sourceX, sourceY, sourceWidth, sourceHeight), RectOf(left, top, width, height),
                  AsPicture(picture)->transparent != 0);
  image->Release();
}

}  // extern "C"
