// A window of buttons, check boxes, radio buttons in a group box and combo boxes, one of them
// dropped with a scroll bar, saved as "standard_controls.png" (the screen, so that the dropped list shows) in
// the test's folder for a look.
#include <cstdio>

#include "tests/platform/standard_control_test_support.h"

namespace {

using namespace controltest;

class StandardControlsScreenshotTest : public StandardControlTest {};

TEST_F(StandardControlsScreenshotTest, ButtonsChecksRadiosAndComboBoxes) {
  MoveWindow(parent_, 20, 20, 420, 300, TRUE);
  HWND ok = Button(BS_DEFPUSHBUTTON, "OK", {300, 10, 400, 34});
  Button(BS_PUSHBUTTON, "Cancel", {300, 44, 400, 68});
  HWND disabled = Button(BS_PUSHBUTTON, "&Disabled", {300, 78, 400, 102});
  EnableWindow(disabled, FALSE);

  HWND checked = Button(BS_CHECKBOX | BS_NOTIFY, "Checked", {10, 10, 140, 30});
  Send(checked, BM_SETCHECK, BST_CHECKED);
  HWND focused = Button(BS_CHECKBOX | BS_NOTIFY, "Unchecked, focused", {10, 34, 160, 54});
  HWND greyCheck = Button(BS_CHECKBOX, "Disabled", {10, 58, 140, 78});
  Send(greyCheck, BM_SETCHECK, BST_CHECKED);
  EnableWindow(greyCheck, FALSE);

  Button(BS_GROUPBOX, "Group", {170, 10, 290, 110});
  HWND first = Button(BS_RADIOBUTTON | BS_NOTIFY, "First", {180, 30, 280, 50});
  Send(first, BM_SETCHECK, BST_CHECKED);
  HWND second = Button(BS_RADIOBUTTON | BS_NOTIFY, "Second", {180, 54, 280, 74});
  HWND third = Button(BS_RADIOBUTTON, "Third", {180, 78, 280, 98});
  EnableWindow(third, FALSE);

  HWND closed = Make("COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST, "", {10, 130, 150, 330});
  HWND open = Make("COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST, "", {170, 130, 310, 230});
  for (HWND combo : {closed, open})
    for (const char* row : {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"})
      Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
  Send(closed, CB_SETCURSEL, 1);
  Send(open, CB_SETCURSEL, 4);
  SetFocus(focused);
  Send(open, CB_SHOWDROPDOWN, TRUE);
  kwtesting::PumpMessages();

  // The default button's black frame, the check mark and the radio dot, the selected row.
  uint32_t pixel = 0;
  ASSERT_TRUE(kwtesting::ReadWindowPixel(ok, 0, 12, &pixel));
  EXPECT_EQ(pixel, PixelOf(GetSysColor(COLOR_WINDOWFRAME)));
  // Marks sit 3 pixels down in a 20-pixel control: the check's left stroke, the radio's dot.
  const struct {
    HWND button;
    int x, y;
    int colour;
  } marks[] = {{checked, 3, 8, COLOR_WINDOWTEXT},
               {focused, 3, 8, COLOR_WINDOW},
               {first, 5, 8, COLOR_WINDOWTEXT},
               {second, 5, 8, COLOR_WINDOW}};
  for (const auto& mark : marks) {
    ASSERT_TRUE(kwtesting::ReadWindowPixel(mark.button, mark.x, mark.y, &pixel));
    EXPECT_EQ(pixel, PixelOf(GetSysColor(mark.colour)));
  }
  EXPECT_GT(CountPixels(disabled, PixelOf(GetSysColor(COLOR_GRAYTEXT))), 10);
  POINT row;
  ASSERT_TRUE(kwtesting::ComboBoxRowPoint(open, 4, &row));
  ASSERT_TRUE(kwtesting::ReadScreenPixel(row.x + 40, row.y, &pixel));
  EXPECT_EQ(pixel, PixelOf(GetSysColor(COLOR_HIGHLIGHT)));

  const char* file = "standard_controls.png";
  std::remove(file);
  ASSERT_TRUE(kwtesting::SaveScreenPng(file));
  FILE* saved = std::fopen(file, "rb");
  ASSERT_NE(saved, nullptr);
  std::fclose(saved);
}

}  // namespace
