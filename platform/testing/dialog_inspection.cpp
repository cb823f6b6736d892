// The test interface's look into dialogs: the front dialog, controls by their text, and where
// windows and list box rows lie on the screen.
#include <strings.h>

#include "platform/controls/list_box.h"
#include "platform/testing/testing.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace kwtesting {

namespace {

// An '&' is dropped and the character after it is always kept, so "Save &As" gives "Save As" and
// "&&" gives one '&'; a last '&' with nothing after it stays.
std::string WithoutMarkers(const std::string& text) {
  std::string shown;
  for (size_t index = 0; index < text.size(); index++) {
    if (text[index] == '&' && index + 1 < text.size()) index++;
    shown += text[index];
  }
  return shown;
}

// Depth first: each child is compared before its own descendants are searched, so a match earlier
// in the walk wins over a deeper one in a later child. Both texts lose their markers and compare
// without regard to case. A child with no record is not compared, but its descendants still are.
HWND FindIn(HWND window, const std::string& text) {
  std::vector<HWND> children = kwplatform::ChildrenOf(window);
  // Creation order: the layer keeps newer children on top.
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpWindow(*child);
    if (record && strcasecmp(WithoutMarkers(record->text).c_str(), WithoutMarkers(text).c_str()) == 0) return *child;
    if (HWND found = FindIn(*child, text)) return found;
  }
  return nullptr;
}

}  // namespace

// The first window in TopLevelWindows' order that has a record, is visible and is a dialog wins,
// so the frontmost one is found.
HWND FrontDialog() {
  for (HWND top : kwplatform::TopLevelWindows()) {
    std::shared_ptr<kwplatform::Window> record = kwplatform::LookUpOwnWindow(top);
    if (record && kwplatform::IsVisible(*record) && kwplatform::IsDialog(top)) return top;
  }
  return nullptr;
}

HWND FindControl(HWND window, const std::string& text) { return FindIn(window, text); }

// The window rectangle is halved in integers: left 10 and right 21 give x 15. A null screen, a
// hidden window or a failed GetWindowRect leave screen untouched.
bool WindowCenter(HWND window, POINT* screen) {
  RECT place;
  if (screen == nullptr || !IsWindowVisible(window) || !GetWindowRect(window, &place)) return false;
  *screen = POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  return true;
}

// A plain left click, no modifier keys, at the middle WindowCenter finds.
bool ClickWindow(HWND window) {
  POINT point;
  if (!WindowCenter(window, &point)) return false;
  Click(point.x, point.y);
  return true;
}

// The row must exist and lie among those shown: with topRow 3 and five rows shown, rows 3 to 7
// pass. RowRectangle is taken as client coordinates of the list box, turned into screen ones.
bool ListBoxRowPoint(HWND listBox, int row, POINT* screen) {
  std::shared_ptr<kwplatform::ListBox> list = kwplatform::ListBoxOf(listBox);
  if (!list || screen == nullptr || row < 0 || row >= static_cast<int>(list->rows.size()) || row < list->topRow ||
      row >= list->topRow + kwplatform::RowsShown(*list))
    return false;
  RECT area = kwplatform::RowRectangle(*list, row);
  POINT middle = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  if (!ClientToScreen(listBox, &middle)) return false;
  *screen = middle;
  return true;
}

// Empty for a handle that is no list box.
std::vector<std::string> ListBoxRows(HWND listBox) {
  std::vector<std::string> rows;
  std::shared_ptr<kwplatform::ListBox> list = kwplatform::ListBoxOf(listBox);
  if (list)
    for (const kwplatform::ListBoxRow& row : list->rows) rows.push_back(row.text);
  return rows;
}

}  // namespace kwtesting
