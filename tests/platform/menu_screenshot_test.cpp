// An open menu with a submenu as a person sees it: the bar's entry pressed, the drop-down and
// its submenu in the classic look (highlight, grey item, separator, check mark, accelerator,
// submenu arrow); the screen is left as "menus.png" in the test's folder for a look.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/platform/menu_test_support.h"

namespace {

using namespace menutest;

uint32_t PixelOf(int systemColour) {
  COLORREF colour = GetSysColor(systemColour);
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

uint32_t ScreenPixel(int x, int y) {
  uint32_t pixel = 0;
  EXPECT_TRUE(kwtesting::ReadScreenPixel(x, y, &pixel));
  return pixel;
}

// The pixels of one colour in a part of the screen that a menu's window shows.
int CountPixels(HMENU menu, const RECT& area, uint32_t pixel) {
  HWND shown = nullptr;
  for (const kwtesting::OpenMenu& open : kwtesting::DescribeMenuLoop().popups)
    if (open.menu == menu) shown = open.window;
  POINT origin = {0, 0};
  ClientToScreen(shown, &origin);
  int count = 0;
  for (int y = area.top; y < area.bottom; y++)
    for (int x = area.left; x < area.right; x++) {
      uint32_t found = 0;
      count += kwtesting::ReadWindowPixel(shown, x - origin.x, y - origin.y, &found) && found == pixel;
    }
  return count;
}

using MenuScreenshotTest = MenuTest;

TEST_F(MenuScreenshotTest, AnOpenMenuWithItsSubmenuLooksClassic) {
  HWND window = CreateWithBar(MakeBar(), 120, 80, 460, 320);
  RECT entry;
  ASSERT_TRUE(kwtesting::MenuBarEntryRectangle(window, 0, &entry));
  const char* file = "menus.png";
  std::remove(file);
  RECT recentRow = {}, closeRow = {}, twoRow = {}, undoEntry = {};
  uint32_t pressedCorner = 0, hotCorner = 0;
  WhenIdle({[&] {
              PointAtItem(file_, Recent);
              return true;
            },
            [&] {
              PointAtItem(recent_, 1);
              return true;
            },
            [&] {
              recentRow = ItemRectangle(file_, Recent);
              closeRow = ItemRectangle(file_, Close);
              twoRow = ItemRectangle(recent_, 1);
              pressedCorner = ScreenPixel(entry.left, entry.top);
              EXPECT_TRUE(kwtesting::SaveScreenPng(file));
              // The highlighted rows: Recent, whose submenu is open, and Two under the pointer.
              EXPECT_GT(CountPixels(file_, recentRow, PixelOf(COLOR_HIGHLIGHT)), 200);
              EXPECT_GT(CountPixels(recent_, twoRow, PixelOf(COLOR_HIGHLIGHT)), 200);
              EXPECT_GT(CountPixels(recent_, twoRow, PixelOf(COLOR_HIGHLIGHTTEXT)), 15) << "its label and check mark";
              // The grey item is etched: grey text over a light copy.
              EXPECT_GT(CountPixels(file_, closeRow, PixelOf(COLOR_GRAYTEXT)), 10);
              EXPECT_GT(CountPixels(file_, closeRow, PixelOf(COLOR_BTNHIGHLIGHT)), 10);
              EXPECT_EQ(CountPixels(file_, closeRow, PixelOf(COLOR_MENUTEXT)), 0);
              kwtesting::PressKey(VK_ESCAPE);
              kwtesting::PressKey(VK_ESCAPE);
              return true;
            },
            [&] {
              // Back to the bar under the keyboard: the entry stands out of it.
              hotCorner = ScreenPixel(entry.left, entry.top);
              kwtesting::PressKey(VK_RIGHT);
              kwtesting::PressKey(VK_DOWN);
              return true;
            },
            [&] {
              undoEntry = ItemRectangle(edit_, 0);
              kwtesting::PressKey(VK_ESCAPE);
              kwtesting::PressKey(VK_ESCAPE);
              return true;
            }});
  ClickAt(Centre(entry));
  kwtesting::PumpMessages();
  EXPECT_EQ(pressedCorner, PixelOf(COLOR_BTNSHADOW)) << "the open entry is pressed into the bar";
  EXPECT_EQ(hotCorner, PixelOf(COLOR_BTNHIGHLIGHT)) << "the highlighted entry stands out";
  EXPECT_EQ(ScreenPixel(entry.left, entry.top), PixelOf(COLOR_MENU)) << "closed, the bar is flat again";
  EXPECT_GT(undoEntry.right, undoEntry.left);
  FILE* saved = std::fopen(file, "rb");
  ASSERT_NE(saved, nullptr);
  std::fclose(saved);
}

}  // namespace
