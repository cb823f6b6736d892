// Where the items of a popup menu lie inside its window: the rows of items and separators
// between a raised edge, the check-mark column, the labels, the accelerators' column and the
// submenu arrows' column.
#pragma once

#include <vector>

#include "platform/user/menu.h"

namespace kwplatform {

struct PopupLayout {
  std::vector<RECT> items;  // one per item, in the window's client coordinates
  int width = 0;            // of the whole window
  int height = 0;
  int labelLeft = 0;         // where labels start
  int acceleratorRight = 0;  // where accelerators end (right-aligned)
  int arrowLeft = 0;         // the column of submenu arrows
};

// The popup's frame: a two-pixel raised edge and one pixel of menu colour inside it.
constexpr int PopupEdge = 3;

// Lays out a menu's items with the menu font selected into dc.
PopupLayout LayOutPopup(HDC dc, const Menu& menu);

// The same with a memory device context of the layer.
PopupLayout LayOutPopup(const Menu& menu);

// Draws the popup in the classic look into dc (the window's client coordinates), the item at
// selected highlighted.
void PaintMenuPopup(HDC dc, const Menu& menu, const PopupLayout& layout, int selected);

}  // namespace kwplatform
