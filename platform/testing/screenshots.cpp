// The test interface's pixels and PNG files of windows and the screen.
#include <vector>

#include "platform/display/surface_png.h"
#include "platform/testing/testing.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_surfaces.h"


namespace kwtesting {

namespace {

using kwplatform::Surface;

// False for a null pixel or a point outside the surface; the mask clears the top byte to give
// 0x00RRGGBB.
bool PixelAt(const Surface& surface, int x, int y, uint32_t* pixel) {
  if (pixel == nullptr || x < 0 || y < 0 || x >= surface.width || y >= surface.height) return false;
  *pixel = surface.Row(y)[x] & 0x00FFFFFF;
  return true;
}

}  // namespace

// The point must lie inside the client rectangle, then is shifted into the top-level window's
// surface: client (5, 7) with a client origin of (4, 30) in the top-level window reads the surface
// at (9, 37).
bool ReadWindowPixel(HWND handle, int clientX, int clientY, uint32_t* pixel) {
  std::shared_ptr<kwplatform::Window> window = kwplatform::LookUpWindow(handle);
  if (!window) return false;
  RECT client = kwplatform::ClientRectangle(*window);
  if (clientX < client.left || clientY < client.top || clientX >= client.right || clientY >= client.bottom) return false;
  std::shared_ptr<kwplatform::Window> top = kwplatform::TopLevelOf(handle);
  POINT origin = kwplatform::ClientOriginInTopLevel(*window);
  return top && PixelAt(*kwplatform::SurfaceOf(*top), origin.x + clientX, origin.y + clientY, pixel);
}

bool ReadScreenPixel(int x, int y, uint32_t* pixel) { return PixelAt(*kwplatform::ComposeScreen(), x, y, pixel); }

// The whole window rectangle, frame included, cut from the top-level window's surface at the
// window's origin in it.
bool SaveWindowPng(HWND handle, const std::string& path) {
  std::shared_ptr<kwplatform::Window> window = kwplatform::LookUpWindow(handle);
  if (!window) return false;
  std::shared_ptr<kwplatform::Window> top = kwplatform::TopLevelOf(handle);
  if (!top) return false;
  POINT origin = kwplatform::WindowOriginInTopLevel(*window);
  RECT part = {origin.x, origin.y, origin.x + kwplatform::WindowWidth(*window),
               origin.y + kwplatform::WindowHeight(*window)};
  return kwplatform::WriteSurfacePng(*kwplatform::SurfaceOf(*top), part, path);
}

// The screen is composed afresh from the top-level windows and saved whole.
bool SaveScreenPng(const std::string& path) {
  std::shared_ptr<Surface> screen = kwplatform::ComposeScreen();
  return kwplatform::WriteSurfacePng(*screen, RECT{0, 0, screen->width, screen->height}, path);
}

}  // namespace kwtesting
