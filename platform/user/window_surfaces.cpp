/*
 * Keeps a pixel surface for each top-level window, records which of its pixels changed, works out
 * where a window may draw, and builds the screen image. SurfaceOf makes or resizes a surface and
 * then marks all of it changed. MarkSurfaceChanged adds parts to changedPixels, clipped to the
 * surface. Device contexts noted as open mark their clip as changed when ended, and again at each
 * MarkOpenDrawings. VisibleRegion climbs from a window to its top-level ancestor, clipping by
 * parents and the siblings above each level.
 */
#include "platform/user/window_surfaces.h"

#include <algorithm>
#include <cstring>

#include "platform/display/display_driver.h"
#include "platform/display/screen.h"
#include "platform/display/window_drawing.h"
#include "platform/user/window_geometry.h"

namespace kwplatform {

namespace {

// Places from's top-left at (left, top) in to, clipping every side: left -10, a source 100 wide
// and a target 50 wide give fromX 10, toX 0 and width min(90, 50) = 50.
void CopyPixels(const Surface& from, Surface* to, int left, int top) {
  int fromX = std::max(0, -left);
  int toX = std::max(0, left);
  int width = std::min(from.width - fromX, to->width - toX);
  if (width <= 0) return;
  for (int y = std::max(0, -top); y < from.height && y + top < to->height; y++)
    memcpy(to->Row(y + top) + toX, from.Row(y) + fromX, static_cast<size_t>(width) * sizeof(uint32_t));
}

// The whole window rectangle in top-level surface coordinates, the space VisibleRegion works in.
RECT WindowRectangleInTopLevel(const Window& window) {
  POINT origin = WindowOriginInTopLevel(window);
  return RECT{origin.x, origin.y, origin.x + WindowWidth(window), origin.y + WindowHeight(window)};
}

// Takes away the visible siblings above window that paint opaquely (not WS_EX_TRANSPARENT).
void SubtractSiblingsAbove(const Window& window, Region* region) {
  // Siblings listed before window count as above it; the loop stops at the window itself, so none
  // listed after it ever clip.
  for (HWND sibling : ChildrenOf(window.parent)) {
    if (sibling == window.handle) return;
    std::shared_ptr<Window> above = LookUpWindow(sibling);
    if (above && (above->style & WS_VISIBLE) && !(above->exStyle & WS_EX_TRANSPARENT))
      region->Subtract(WindowRectangleInTopLevel(*above));
  }
}

}  // namespace

std::shared_ptr<Surface> SurfaceOf(Window& topLevel) {
  int width = std::min(WindowWidth(topLevel), MaximumSurfaceSide);
  int height = std::min(WindowHeight(topLevel), MaximumSurfaceSide);
  // A message-only window gets a 0 by 0 surface.
  if (topLevel.messageOnly) width = height = 0;
  // Reallocates only when the size differs, so repeated calls return the same surface.
  if (!topLevel.surface || topLevel.surface->width != width || topLevel.surface->height != height) {
    std::shared_ptr<Surface> resized = Display().makeWindowSurface(width, height);
    // Old pixels stay at the top-left; any grown part keeps what makeWindowSurface gave it.
    if (topLevel.surface) CopyPixels(*topLevel.surface, resized.get(), 0, 0);
    topLevel.surface = resized;
    // Runs after the assignment because it reads topLevel.surface.
    MarkSurfaceChanged(topLevel);
  }
  return topLevel.surface;
}

void MarkSurfaceChanged(Window& topLevel, const Region& part) {
  // Changes made before the first SurfaceOf are dropped.
  if (!topLevel.surface) return;
  topLevel.changedPixels.Add(part);
  // Parts outside the surface, such as beyond MaximumSurfaceSide, are never recorded.
  topLevel.changedPixels.IntersectWith(RECT{0, 0, topLevel.surface->width, topLevel.surface->height});
}

void MarkSurfaceChanged(Window& topLevel) {
  if (!topLevel.surface) return;
  // Replaces earlier parts rather than adding to them.
  topLevel.changedPixels.Clear();
  topLevel.changedPixels.Add(RECT{0, 0, topLevel.surface->width, topLevel.surface->height});
}

namespace {

// One context still open: its handle, the top-level window it draws on, and the region passed on
// as changed.
struct OpenDrawing {
  HDC dc;
  HWND topLevel;
  Region clip;
};
// Device contexts are used on their windows' thread; the list is that thread's.
thread_local std::vector<OpenDrawing> openDrawings;

void MarkDrawing(const OpenDrawing& drawing) {
  // A destroyed top-level window is skipped.
  if (std::shared_ptr<Window> top = LookUpWindow(drawing.topLevel)) MarkSurfaceChanged(*top, drawing.clip);
}

}  // namespace

void NoteOpenDrawing(HDC dc, HWND topLevel, const Region& clip) {
  // A context noted twice gets two entries, and EndDrawing removes only the first.
  if (dc != nullptr && !clip.IsEmpty()) openDrawings.push_back({dc, topLevel, clip});
}

void EndDrawing(HDC dc) {
  for (auto drawing = openDrawings.begin(); drawing != openDrawings.end(); ++drawing)
    if (drawing->dc == dc) {
      // Marks before erasing, since erase invalidates drawing; an unknown dc does nothing.
      MarkDrawing(*drawing);
      openDrawings.erase(drawing);
      return;
    }
}

void MarkOpenDrawings() {
  // A context freed another way (its window destroyed) is forgotten.
  std::erase_if(openDrawings, [](const OpenDrawing& drawing) {
    return WindowOfDC(drawing.dc) == nullptr || !LookUpWindow(drawing.topLevel);
  });
  // Entries stay listed, so each call marks their clip again.
  for (const OpenDrawing& drawing : openDrawings) MarkDrawing(drawing);
}

void FitSurfaceAndUpdateRegion(Window& window) {
  // A top-level window without a surface still has none afterwards.
  if (window.parent == nullptr && window.surface) SurfaceOf(window);
  window.updateRegion.IntersectWith(ClientRectangle(window));
}

Region VisibleRegion(const Window& window, bool wholeWindow) {
  if (!IsVisible(window)) return Region();
  POINT origin = wholeWindow ? WindowOriginInTopLevel(window) : ClientOriginInTopLevel(window);
  RECT area = wholeWindow ? RECT{0, 0, WindowWidth(window), WindowHeight(window)} : ClientRectangle(window);
  Region region(OffsetRectangle(area, origin.x, origin.y));
  std::shared_ptr<Window> current = LookUpWindow(window.handle);
  while (current && current->parent != nullptr) {
    SubtractSiblingsAbove(*current, &region);
    current = LookUpWindow(current->parent);
    // A broken parent chain gives an empty region.
    if (!current) return Region();
    POINT parentOrigin = ClientOriginInTopLevel(*current);
    region.IntersectWith(OffsetRectangle(ClientRectangle(*current), parentOrigin.x, parentOrigin.y));
  }
  // A window with no live record skips this clip.
  if (current) region.IntersectWith(RECT{0, 0, WindowWidth(*current), WindowHeight(*current)});
  // Children clip only for a client-area request, and WS_EX_TRANSPARENT children clip too.
  if (!wholeWindow && (window.style & WS_CLIPCHILDREN))
    for (HWND child : ChildrenOf(window.handle)) {
      std::shared_ptr<Window> record = LookUpWindow(child);
      if (record && (record->style & WS_VISIBLE)) region.Subtract(WindowRectangleInTopLevel(*record));
    }
  return region;
}

std::shared_ptr<Surface> ComposeScreen() {
  // Reused between calls; each call overwrites the pixels that earlier callers still hold.
  static std::shared_ptr<Surface> screen;
  ScreenSize size = ScreenDimensions();
  if (!screen || screen->width != size.width || screen->height != size.height)
    screen = Surface::Make(size.width, size.height);
  uint32_t desktop = PixelFromColorRef(GetSysColor(COLOR_BACKGROUND));
  std::fill(screen->ownedPixels.begin(), screen->ownedPixels.end(), desktop);
  std::vector<HWND> windows = TopLevelWindows();
  // Walks TopLevelWindows backwards, so the window listed first is copied last and lies on top.
  for (auto handle = windows.rbegin(); handle != windows.rend(); ++handle) {
    std::shared_ptr<Window> window = LookUpWindow(*handle);
    if (!window || !IsVisible(*window)) continue;
    // SurfaceOf may make or resize the surface here, marking it changed.
    CopyPixels(*SurfaceOf(*window), screen.get(), window->rectangle.left, window->rectangle.top);
  }
  return screen;
}

}  // namespace kwplatform
