#include "platform/user/menu_popup_layout.h"

#include <algorithm>

namespace kwplatform {

namespace {

constexpr int ItemHeight = 17;       // a row of text: the font's 13 pixels and room around them
constexpr int SeparatorHeight = 9;   // a row with the etched line in its middle
constexpr int CheckColumn = 17;      // the check mark's room before the labels
constexpr int LabelGap = 8;          // after the longest label
constexpr int AcceleratorGap = 16;   // between the longest label and the accelerators
constexpr int ArrowColumn = 17;      // the submenu arrow's room after the accelerators

int TextWidth(HDC dc, const std::string& text) {
  if (text.empty()) return 0;
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  return extent.cx;
}

}  // namespace

PopupLayout LayOutPopup(HDC dc, const Menu& menu) {
  PopupLayout layout;
  int labels = 0;
  int accelerators = 0;
  for (const MenuItem& item : menu.items) {
    if (item.type == MFT_SEPARATOR) continue;
    labels = std::max(labels, TextWidth(dc, ShownText(item.text)));
    accelerators = std::max(accelerators, TextWidth(dc, AcceleratorOf(item.text)));
  }
  layout.labelLeft = PopupEdge + CheckColumn;
  int acceleratorRoom = accelerators > 0 ? AcceleratorGap + accelerators : LabelGap;
  layout.acceleratorRight = layout.labelLeft + labels + acceleratorRoom;
  layout.arrowLeft = layout.acceleratorRight;
  layout.width = layout.arrowLeft + ArrowColumn + PopupEdge;
  int top = PopupEdge;
  for (const MenuItem& item : menu.items) {
    int height = item.type == MFT_SEPARATOR ? SeparatorHeight : ItemHeight;
    layout.items.push_back(RECT{PopupEdge, top, layout.width - PopupEdge, top + height});
    top += height;
  }
  // An empty menu still shows its frame around one empty row.
  if (menu.items.empty()) top += ItemHeight;
  layout.height = top + PopupEdge;
  return layout;
}

PopupLayout LayOutPopup(const Menu& menu) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, MenuFont());
  PopupLayout layout = LayOutPopup(dc, menu);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return layout;
}

}  // namespace kwplatform
