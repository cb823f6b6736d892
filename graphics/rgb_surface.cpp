#include "graphics/rgb_surface.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "graphics/picture.h"
#include "graphics/picture_image.h"
#include "graphics/picture_services.h"

namespace {

ClassRecord* surfaceClass;

RGBSurfaceObject* AsSurface(RuntimeObject* object) { return reinterpret_cast<RGBSurfaceObject*>(object); }

void FinaliseSurface(RuntimeObject* object, ClassRecord*) {
  RuntimeObject* picture = AsSurface(object)->picture;
  AsSurface(object)->picture = nullptr;
  RuntimeUnlockObject(picture);
}

// The address of a pixel inside the surface, or null outside it.
uint8_t* PixelAddress(RuntimeObject* object, int32_t x, int32_t y) {
  if (object == nullptr) return nullptr;
  RGBSurfaceObject* surface = AsSurface(object);
  if (surface->pixels == nullptr || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return nullptr;
  return surface->pixels + static_cast<size_t>(y) * static_cast<size_t>(surface->bytesPerRow) + static_cast<size_t>(x) * 4;
}

}  // namespace

void RegisterRGBSurfaceClass() {
  if (surfaceClass) return;
  surfaceClass = FindClassByName("RGBSurface");
  if (surfaceClass) return;
  surfaceClass = DefineBuiltInClass("RGBSurface", nullptr, sizeof(RGBSurfaceObject), nullptr, FinaliseSurface);
}

extern "C" {

// Only 32-bit memory pictures have a surface: their pixels are the 4-byte words the surface
// addresses. Other depths give nil rather than a view that would misread their rows.
RuntimeObject* pictureRGBSurfaceGetter(RuntimeObject* picture, int32_t) {
  PictureImage* image = PictureImageOf(picture);
  uint8_t* pixels = nullptr;
  int32_t bytesPerRow = 0;
  if (image == nullptr || !image->PixelBuffer(32, &pixels, &bytesPerRow)) return nullptr;
  RegisterRGBSurfaceClass();
  RuntimeObject* object = NewInstance(surfaceClass);
  RGBSurfaceObject* surface = AsSurface(object);
  RuntimeLockObject(picture);
  surface->picture = picture;
  image->Size(&surface->width, &surface->height);
  surface->pixels = pixels;
  surface->bytesPerRow = bytesPerRow;
  return object;
}

int32_t rgbSurfaceGetPixel(RuntimeObject* surface, int32_t x, int32_t y) {
  const uint8_t* pixel = PixelAddress(surface, x, y);
  if (pixel == nullptr) return 0;
  uint32_t value;
  memcpy(&value, pixel, 4);
  // The fourth byte is not part of the colour.
  return static_cast<int32_t>(value & 0x00FFFFFF);
}

void rgbSurfaceSetPixel(RuntimeObject* surface, int32_t x, int32_t y, int32_t color) {
  uint8_t* pixel = PixelAddress(surface, x, y);
  if (pixel == nullptr) return;
  const uint32_t value = static_cast<uint32_t>(color);
  memcpy(pixel, &value, 4);
  // A pixel written here must show in the next transparent drawing, like one drawn with GDI.
  if (PictureImage* image = PictureImageOf(AsSurface(surface)->picture)) image->NoteChange();
}

}  // extern "C"
