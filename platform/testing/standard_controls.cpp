// The test interface's view of the standard controls.
#include "platform/controls/combo_box.h"
#include "platform/testing/testing.h"

namespace kwtesting {

// The record must belong to this very handle, not only be reachable from it. ListRowRectangle
// fails when the list is closed or the row is scrolled out; its middle is halved in integers.
bool ComboBoxRowPoint(HWND comboBox, int row, POINT* screen) {
  std::shared_ptr<kwplatform::ComboBox> combo = kwplatform::ComboBoxOf(comboBox);
  RECT rectangle;
  if (!combo || combo->window != comboBox || !kwplatform::ListRowRectangle(*combo, row, &rectangle)) return false;
  *screen = POINT{(rectangle.left + rectangle.right) / 2, (rectangle.top + rectangle.bottom) / 2};
  return true;
}

}  // namespace kwtesting
