#include "platform/user/menu_placement.h"

#include <algorithm>

#include "platform/user/menu_popup_layout.h"

namespace kwplatform {

namespace {

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// A start along one axis: preferred when the span fits before the screen's end, else the
// alternative when that fits, else as far as the screen allows.
int Fit(int preferred, int alternative, int length, int screen) {
  if (preferred >= 0 && preferred + length <= screen) return preferred;
  if (alternative >= 0 && alternative + length <= screen) return alternative;
  return std::max(0, std::min(preferred, screen - length));
}

RECT Rectangle(int x, int y, SIZE size) { return RECT{x, y, x + size.cx, y + size.cy}; }

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

RECT PlaceDropDown(const RECT& entry, SIZE size) {
  int x = Fit(entry.left, entry.right - size.cx, size.cx, ScreenWidth());
  int y = Fit(entry.bottom, entry.top - size.cy, size.cy, ScreenHeight());
  return Rectangle(x, y, size);
}

RECT PlaceSubmenu(const RECT& parentMenu, const RECT& item, SIZE size) {
  // The submenu's frame overlaps its parent's, so that its first item lines up with the item.
  int x = Fit(parentMenu.right - PopupEdge, parentMenu.left - size.cx + PopupEdge, size.cx, ScreenWidth());
  int y = Fit(item.top - PopupEdge, item.bottom + PopupEdge - size.cy, size.cy, ScreenHeight());
  return Rectangle(x, y, size);
}

RECT PlacePopupMenu(POINT point, UINT flags, SIZE size, const RECT* exclude) {
  int x = point.x;
  int flippedX = point.x - size.cx;
  if (flags & TPM_CENTERALIGN) {
    x = flippedX = point.x - size.cx / 2;
  } else if (flags & TPM_RIGHTALIGN) {
    x = point.x - size.cx;
    flippedX = point.x;
  }
  int y = point.y;
  int flippedY = point.y - size.cy;
  if (flags & TPM_VCENTERALIGN) {
    y = flippedY = point.y - size.cy / 2;
  } else if (flags & TPM_BOTTOMALIGN) {
    y = point.y - size.cy;
    flippedY = point.y;
  }
  RECT placed = Rectangle(Fit(x, flippedX, size.cx, ScreenWidth()), Fit(y, flippedY, size.cy, ScreenHeight()), size);
  if (exclude == nullptr || !Overlap(placed, *exclude)) return placed;
  if (flags & TPM_VERTICAL)
    return Rectangle(placed.left, Fit(exclude->bottom, exclude->top - size.cy, size.cy, ScreenHeight()), size);
  return Rectangle(Fit(exclude->right, exclude->left - size.cx, size.cx, ScreenWidth()), placed.top, size);
}

}  // namespace kwplatform
