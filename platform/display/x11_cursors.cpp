// The X11 display's cursors: the standard cursors as the X cursor font's matching shapes, an
// application's cursors (two monochrome planes) as X cursors with their hot spots.
#include <X11/cursorfont.h>

#include <algorithm>
#include <map>

#include "platform/display/x11_state.h"
#include "platform/user/cursor.h"

namespace kwplatform {

namespace {

X11Display& x = TheX11Display();
std::map<HCURSOR, Cursor> madeCursors;
Cursor shownCursor = None;
// The cursor shown, as the layer knows it.
HCURSOR shownHandle = nullptr;
bool shownDescribed = false;
CursorLook shownLook;

bool SameLook(const CursorLook& a, const CursorLook& b) {
  return a.standardId == b.standardId && a.hotSpotX == b.hotSpotX && a.hotSpotY == b.hotSpotY && a.width == b.width &&
         a.height == b.height && a.andPlane == b.andPlane && a.xorPlane == b.xorPlane;
}

unsigned FontShape(int standardId) {
  switch (standardId) {
    case 32513:
      return XC_xterm;  // I-beam
    case 32514:
      return XC_watch;  // hourglass
    case 32515:
      return XC_crosshair;  // cross
    case 32516:
      return XC_center_ptr;  // up arrow
    case 32642:
      return XC_bottom_right_corner;  // north-west to south-east
    case 32643:
      return XC_bottom_left_corner;  // north-east to south-west
    case 32644:
      return XC_sb_h_double_arrow;  // west-east
    case 32645:
      return XC_sb_v_double_arrow;  // north-south
    case 32646:
      return XC_fleur;  // size all
    case 32648:
      return XC_circle;  // slashed circle
    case 32649:
      return XC_hand2;  // hand
    case 32650:
      return XC_watch;  // arrow with hourglass
    case 32651:
      return XC_question_arrow;  // arrow with question mark
    default:
      return XC_left_ptr;  // arrow
  }
}

// A cursor from its planes. Windows planes: rows padded to 16 bits, most significant bit first;
// AND 1 and XOR 0 is transparent, AND 0 gives black (XOR 0) or white (XOR 1), AND 1 and XOR 1
// inverts the screen, which X cannot: it shows black.
Cursor PlaneCursor(const CursorLook& shape) {
  int scale = x.scale;
  int width = shape.width * scale;
  int height = shape.height * scale;
  int sourceStride = (shape.width + 15) / 16 * 2;
  int stride = (width + 7) / 8;
  std::vector<unsigned char> source(static_cast<size_t>(stride) * height), mask(source.size());
  for (int y = 0; y < height; y++)
    for (int column = 0; column < width; column++) {
      size_t at = static_cast<size_t>(y / scale) * sourceStride + (column / scale) / 8;
      if (at >= shape.andPlane.size() || at >= shape.xorPlane.size()) continue;
      int bit = 7 - (column / scale) % 8;
      bool andBit = (shape.andPlane[at] >> bit) & 1;
      bool xorBit = (shape.xorPlane[at] >> bit) & 1;
      bool visible = !andBit || xorBit;
      bool black = andBit ? xorBit : !xorBit;
      size_t target = static_cast<size_t>(y) * stride + column / 8;
      if (visible) mask[target] |= static_cast<unsigned char>(1 << (column % 8));
      if (visible && black) source[target] |= static_cast<unsigned char>(1 << (column % 8));
    }
  Pixmap sourcePixmap = XCreateBitmapFromData(x.display, x.root, reinterpret_cast<char*>(source.data()),
                                              static_cast<unsigned>(width), static_cast<unsigned>(height));
  Pixmap maskPixmap = XCreateBitmapFromData(x.display, x.root, reinterpret_cast<char*>(mask.data()),
                                            static_cast<unsigned>(width), static_cast<unsigned>(height));
  XColor black = {}, white = {};
  white.red = white.green = white.blue = 0xFFFF;
  black.flags = white.flags = DoRed | DoGreen | DoBlue;
  Cursor cursor = XCreatePixmapCursor(x.display, sourcePixmap, maskPixmap, &black, &white,
                                      static_cast<unsigned>(std::clamp(shape.hotSpotX * scale, 0, width - 1)),
                                      static_cast<unsigned>(std::clamp(shape.hotSpotY * scale, 0, height - 1)));
  XFreePixmap(x.display, sourcePixmap);
  XFreePixmap(x.display, maskPixmap);
  return cursor;
}

Cursor XCursorFor(HCURSOR cursor) {
  auto made = madeCursors.find(cursor);
  if (made != madeCursors.end()) return made->second;
  CursorLook shape;
  Cursor created = None;
  if (cursor == nullptr) {
    // No cursor: an empty one.
    char empty = 0;
    Pixmap blank = XCreateBitmapFromData(x.display, x.root, &empty, 1, 1);
    XColor color = {};
    created = XCreatePixmapCursor(x.display, blank, blank, &color, &color, 0, 0);
    XFreePixmap(x.display, blank);
  } else if (!LookUpCursorLook(cursor, &shape)) {
    return None;
  } else if (shape.standardId != 0 || shape.width <= 0 || shape.height <= 0) {
    created = XCreateFontCursor(x.display, FontShape(shape.standardId));
  } else {
    created = PlaneCursor(shape);
  }
  // A destroyed cursor's handle may come back for another cursor: only standard ones are kept.
  if (shape.standardId != 0 || cursor == nullptr) madeCursors[cursor] = created;
  return created;
}

}  // namespace

void X11SetCursor(HCURSOR cursor) {
  // The cursor is set again at every move of the mouse: the same look changes nothing on X.
  CursorLook look;
  bool described = cursor != nullptr && LookUpCursorLook(cursor, &look);
  if (shownCursor != None && cursor == shownHandle && described == shownDescribed &&
      (!described || SameLook(look, shownLook)))
    return;
  shownHandle = cursor;
  shownDescribed = described;
  shownLook = look;
  Cursor previous = shownCursor;
  Cursor shown = XCursorFor(cursor);
  if (shown == None) return;
  shownCursor = shown;
  if (x.desktopMode) XDefineCursor(x.display, x.desktop, shown);
  for (const auto& [handle, window] : x.windows)
    if (window.xid != 0) XDefineCursor(x.display, window.xid, shown);
  // Application cursors are made for each use; the previous one is not shown any more.
  bool kept = false;
  for (const auto& [handle, made] : madeCursors) kept = kept || made == previous;
  if (previous != None && previous != shown && !kept) XFreeCursor(x.display, previous);
  XFlush(x.display);
}

}  // namespace kwplatform

namespace kwplatform {

void X11ApplyCursor(::Window xid) {
  if (shownCursor != None) XDefineCursor(x.display, xid, shownCursor);
}

}  // namespace kwplatform
