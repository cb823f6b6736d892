// The X11 display's drawing: after each turn of the loop, the parts of the windows' surfaces
// drawn since the last flush go to their X windows, each pixel as a square of KW_SCALE X pixels.
// Pixels travel through shared memory when the server offers MIT-SHM and can attach our segments
// (a local server): large window surfaces live in segments of their own, which the server reads
// without a copy here, other pixels are copied into one transfer segment; without MIT-SHM they go
// in the request stream (XPutImage).
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "platform/display/x11_state.h"
// After Xlib, which it needs.
#include <X11/extensions/XShm.h>
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_surfaces.h"

namespace kwplatform {

namespace {

X11Display& x = TheX11Display();

// The shared segment pixels go through, reused from flush to flush.
struct SharedTransfer {
  XShmSegmentInfo info = {};
  size_t capacity = 0;  // bytes
  size_t used = 0;      // bytes handed to the server since it was last known to be done
};
SharedTransfer shared;
std::vector<uint32_t> heapTransfer;

bool attachFailed = false;
int NoteAttachFailure(::Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

// Makes a segment of bytes and has the server attach it; false when either fails. The segment
// is marked for removal at once: it goes when both sides detach, even if the process dies.
bool AttachSegment(size_t bytes, XShmSegmentInfo* info) {
  int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  shmctl(id, IPC_RMID, nullptr);
  if (address == reinterpret_cast<void*>(-1)) return false;
  *info = XShmSegmentInfo{};
  info->shmid = id;
  info->shmaddr = static_cast<char*>(address);
  info->readOnly = True;
  attachFailed = false;
  XErrorHandler previous = XSetErrorHandler(NoteAttachFailure);
  XShmAttach(x.display, info);
  XSync(x.display, False);
  XSetErrorHandler(previous);
  if (!attachFailed) return true;
  shmdt(address);
  return false;
}

// The server lets go of a segment (once it has done what was asked before) and so do we.
void DetachSegment(XShmSegmentInfo* info) {
  XShmDetach(x.display, info);
  shmdt(info->shmaddr);
}

// A transfer segment of at least bytes; false (and shared memory given up) when the server
// cannot attach one.
bool EnsureSegment(size_t bytes) {
  if (shared.capacity >= bytes) return true;
  if (shared.info.shmaddr != nullptr) {
    XSync(x.display, False);
    DetachSegment(&shared.info);
    shared = SharedTransfer{};
  }
  if (!AttachSegment(bytes, &shared.info)) {
    shared = SharedTransfer{};
    return false;
  }
  shared.capacity = bytes;
  return true;
}

// Window surfaces whose pixels live in a segment of their own, which the server reads without
// a copy on this side; by the address of their pixels. Made once and never destroyed: windows
// may let go of their surfaces as late as the end of the program.
std::map<const uint32_t*, XShmSegmentInfo>& SurfaceSegments() {
  static auto* segments = new std::map<const uint32_t*, XShmSegmentInfo>;
  return *segments;
}
// Puts from window surfaces' segments since the last flush: the flush waits for the server to
// have read them before the application draws on.
bool surfacePutsPending = false;

// Smaller surfaces are copied: a segment each would cost more than it saves.
constexpr size_t SegmentSurfacePixels = 256 * 256;

void ReleaseSurfaceSegment(const uint32_t* pixels) {
  auto found = SurfaceSegments().find(pixels);
  if (found == SurfaceSegments().end()) return;
  // No wait for the server here: the segment stays until the server has detached it too.
  DetachSegment(&found->second);
  SurfaceSegments().erase(found);
}

// The pixel as the X visual stores it.
unsigned long VisualPixel(uint32_t pixel) {
  auto channel = [](uint32_t value, unsigned long mask) -> unsigned long {
    if (mask == 0) return 0;
    int shift = __builtin_ctzl(mask);
    unsigned long top = mask >> shift;
    return ((value * top + 127) / 255) << shift;
  };
  return channel((pixel >> 16) & 0xFF, x.visual->red_mask) | channel((pixel >> 8) & 0xFF, x.visual->green_mask) |
         channel(pixel & 0xFF, x.visual->blue_mask);
}

// Writes part of a surface into an image, each pixel scale × scale times.
void FillImage(XImage* image, const Surface& surface, const RECT& part) {
  int scale = x.scale;
  int width = part.right - part.left;
  int height = part.bottom - part.top;
  for (int y = 0; y < height; y++) {
    const uint32_t* source = surface.Row(part.top + y) + part.left;
    if (x.directPixels) {
      auto* row = reinterpret_cast<uint32_t*>(image->data + static_cast<size_t>(y) * scale * image->bytes_per_line);
      if (scale == 1) {
        memcpy(row, source, static_cast<size_t>(width) * 4);
      } else {
        for (int column = 0; column < width; column++) std::fill_n(row + column * scale, scale, source[column]);
        for (int copy = 1; copy < scale; copy++)
          memcpy(reinterpret_cast<char*>(row) + static_cast<size_t>(copy) * image->bytes_per_line, row,
                 static_cast<size_t>(width) * scale * 4);
      }
    } else {
      for (int column = 0; column < width; column++) {
        unsigned long pixel = VisualPixel(source[column]);
        for (int dy = 0; dy < scale; dy++)
          for (int dx = 0; dx < scale; dx++) XPutPixel(image, column * scale + dx, y * scale + dy, pixel);
      }
    }
  }
}

// At most this many bytes of pixels go in one image: the size of the shared segment, and a
// bound on the copies made here, whatever the size of the window and the scale.
constexpr size_t StripBytes = size_t{4} << 20;

// Sends a band of a surface (surface coordinates, inside the surface) to a drawable at (toX,
// toY) in X pixels; the band's pixels fit in StripBytes.
void SendStrip(::Window target, const Surface& surface, const RECT& part, int toX, int toY) {
  int scale = x.scale;
  unsigned width = static_cast<unsigned>((part.right - part.left) * scale);
  unsigned height = static_cast<unsigned>((part.bottom - part.top) * scale);
  size_t bytes = static_cast<size_t>(width) * height * 4;
  auto own = SurfaceSegments().find(surface.rowZero);
  if (x.shm && own != SurfaceSegments().end() && scale == 1 && x.directPixels) {
    // The surface is in a segment of its own: the server takes the part from it.
    XImage* image =
        XShmCreateImage(x.display, x.visual, static_cast<unsigned>(x.depth), ZPixmap, own->second.shmaddr, &own->second,
                        static_cast<unsigned>(surface.width), static_cast<unsigned>(surface.height));
    if (image == nullptr) return;
    XShmPutImage(x.display, target, x.gc, image, part.left, part.top, toX, toY, width, height, False);
    image->data = nullptr;
    XDestroyImage(image);
    surfacePutsPending = true;
    return;
  }
  if (x.shm && !EnsureSegment(StripBytes)) x.shm = false;
  if (x.shm) {
    // The server may still read what earlier puts left in the segment: wait for it when full.
    if (shared.used + bytes > shared.capacity) {
      XSync(x.display, False);
      shared.used = 0;
    }
    XImage* image = XShmCreateImage(x.display, x.visual, static_cast<unsigned>(x.depth), ZPixmap,
                                    shared.info.shmaddr + shared.used, &shared.info, width, height);
    if (image == nullptr) return;
    FillImage(image, surface, part);
    XShmPutImage(x.display, target, x.gc, image, 0, 0, toX, toY, width, height, False);
    shared.used += bytes;
    image->data = nullptr;
    XDestroyImage(image);
    return;
  }
  if (x.directPixels && scale == 1 && surface.rowStep > 0) {
    // The surface's rows are what the server takes: no copy on this side.
    XImage* image = XCreateImage(x.display, x.visual, static_cast<unsigned>(x.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(surface.rowZero), static_cast<unsigned>(surface.width),
                                 static_cast<unsigned>(surface.height), 32, static_cast<int>(surface.rowStep * 4));
    if (image == nullptr) return;
    XPutImage(x.display, target, x.gc, image, part.left, part.top, toX, toY, width, height);
    image->data = nullptr;
    XDestroyImage(image);
    return;
  }
  heapTransfer.resize(static_cast<size_t>(width) * height);
  XImage* image = XCreateImage(x.display, x.visual, static_cast<unsigned>(x.depth), ZPixmap, 0,
                               reinterpret_cast<char*>(heapTransfer.data()), width, height, 32, 0);
  if (image == nullptr) return;
  FillImage(image, surface, part);
  XPutImage(x.display, target, x.gc, image, 0, 0, toX, toY, width, height);
  image->data = nullptr;
  XDestroyImage(image);
}

// Sends part of a surface (surface coordinates) to a drawable at (toX, toY) in X pixels, in
// bands of rows that each fit in StripBytes.
void Send(::Window target, const Surface& surface, RECT part, int toX, int toY) {
  part = IntersectRectangles(part, RECT{0, 0, surface.width, surface.height});
  if (RectangleIsEmpty(part) || surface.Packed()) return;
  int scale = x.scale;
  size_t rowBytes = static_cast<size_t>(part.right - part.left) * scale * scale * 4;
  int rowsPerStrip = static_cast<int>(std::max<size_t>(1, StripBytes / rowBytes));
  for (int top = part.top; top < part.bottom; top += rowsPerStrip) {
    RECT strip = {part.left, top, part.right, std::min<LONG>(part.bottom, top + rowsPerStrip)};
    SendStrip(target, surface, strip, toX, toY + (top - part.top) * scale);
  }
}

// Many small rectangles cost more in requests than the pixels between them.
std::vector<RECT> RectanglesToSend(const Region& region) {
  const std::vector<RECT>& rectangles = region.Rectangles();
  if (rectangles.size() <= 24) return rectangles;
  return {region.Bounds()};
}

void FlushManaged() {
  for (auto& [handle, shown] : x.windows) {
    if (!shown.mapped || shown.xid == 0) continue;
    std::shared_ptr<Window> window = LookUpOwnWindow(handle);
    if (!window || !window->surface) continue;
    Region changes = window->changedPixels;
    window->changedPixels.Clear();
    if (shown.exposedAll) changes.Add(shown.part);
    shown.exposedAll = false;
    changes.IntersectWith(shown.part);
    if (changes.IsEmpty()) continue;
    for (const RECT& part : RectanglesToSend(changes))
      Send(shown.xid, *window->surface, part, (part.left - shown.part.left) * x.scale,
           (part.top - shown.part.top) * x.scale);
  }
}

void FlushDesktop() {
  for (HWND handle : TopLevelWindows()) {
    std::shared_ptr<Window> window = LookUpOwnWindow(handle);
    if (!window || window->changedPixels.IsEmpty()) continue;
    if (IsVisible(*window)) {
      Region moved = window->changedPixels;
      moved.Offset(window->rectangle.left, window->rectangle.top);
      x.desktopChanges.Add(moved);
    }
    window->changedPixels.Clear();
  }
  ScreenSize size = x.desktopSize;
  x.desktopChanges.IntersectWith(RECT{0, 0, size.width, size.height});
  if (x.desktopChanges.IsEmpty()) return;
  std::shared_ptr<Surface> screen = ComposeScreen();
  for (const RECT& part : RectanglesToSend(x.desktopChanges))
    Send(x.desktop, *screen, part, part.left * x.scale, part.top * x.scale);
  x.desktopChanges.Clear();
}

void MakeDesktopWindow() {
  ScreenSize size = x.desktopSize;
  XSetWindowAttributes attributes = {};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | FocusChangeMask | PropertyChangeMask;
  x.desktop = XCreateWindow(x.display, x.root, 0, 0, static_cast<unsigned>(size.width * x.scale),
                            static_cast<unsigned>(size.height * x.scale), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  Atom protocols[] = {x.atoms.wmDeleteWindow};
  XSetWMProtocols(x.display, x.desktop, protocols, 1);
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = size.width * x.scale;
  hints->min_height = hints->max_height = size.height * x.scale;
  XSetWMNormalHints(x.display, x.desktop, hints);
  XFree(hints);
  std::string title = X11ApplicationName() + " (desktop)";
  XStoreName(x.display, x.desktop, title.c_str());
  X11SetIdentity(x.desktop);
  X11AcceptDrops(x.desktop);
  X11ApplyCursor(x.desktop);
  XMapWindow(x.display, x.desktop);
  x.byXid[x.desktop] = nullptr;
  x.desktopChanges.Add(RECT{0, 0, size.width, size.height});
}

}  // namespace

std::shared_ptr<Surface> X11MakeWindowSurface(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  size_t pixels = static_cast<size_t>(width) * height;
  XShmSegmentInfo info;
  if (!x.shm || !x.directPixels || x.scale != 1 || pixels < SegmentSurfacePixels || !AttachSegment(pixels * 4, &info))
    return Surface::Make(width, height);
  auto* surface = new Surface;
  surface->width = width;
  surface->height = height;
  surface->rowZero = reinterpret_cast<uint32_t*>(info.shmaddr);
  surface->rowStep = width;
  std::fill_n(surface->rowZero, pixels, 0x00FFFFFFu);
  SurfaceSegments()[surface->rowZero] = info;
  return std::shared_ptr<Surface>(surface, [](Surface* gone) {
    ReleaseSurfaceSegment(gone->rowZero);
    delete gone;
  });
}

void X11InitialiseDrawing() {
  int pixmapFormats = 0;
  int bitsPerPixel = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(x.display, &pixmapFormats)) {
    for (int index = 0; index < pixmapFormats; index++)
      if (formats[index].depth == x.depth) bitsPerPixel = formats[index].bits_per_pixel;
    XFree(formats);
  }
  uint32_t probe = 1;
  bool littleEndian = *reinterpret_cast<unsigned char*>(&probe) == 1;
  x.directPixels = bitsPerPixel == 32 && x.visual->red_mask == 0xFF0000 && x.visual->green_mask == 0xFF00 &&
                   x.visual->blue_mask == 0xFF && (ImageByteOrder(x.display) == LSBFirst) == littleEndian;
  x.gc = XCreateGC(x.display, x.root, 0, nullptr);
  XSetGraphicsExposures(x.display, x.gc, False);
  x.shm = XShmQueryExtension(x.display) && getenv("KW_X11_NO_SHM") == nullptr;
}

void X11Flush() {
  MarkOpenDrawings();
  if (x.desktopMode) {
    // Made at the first flush, once start-up knows the application it names.
    if (x.desktop == 0) MakeDesktopWindow();
    FlushDesktop();
  } else
    FlushManaged();
  // What was put from a segment is read by the server before it is written over.
  if ((shared.used > 0 || surfacePutsPending) && x.shm) {
    XSync(x.display, False);
    shared.used = 0;
    surfacePutsPending = false;
  } else {
    XFlush(x.display);
  }
}

}  // namespace kwplatform
