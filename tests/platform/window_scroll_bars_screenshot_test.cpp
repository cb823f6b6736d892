// A window with both standard scroll bars, holding a multi-line edit field with a vertical bar
// scrolled part way and one with both bars, saved as "window_scroll_bars.png" in the test's
// folder for a look.
#include <cstdio>
#include <string>
#include <utility>

#include "tests/platform/scroll_control_test_support.h"

namespace {

using namespace scrolltest;

// Adds nothing to ScrollControlTest; the test runs with its set-up and tear-down.
class WindowScrollBarsScreenshotTest : public ScrollControlTest {};

TEST_F(WindowScrollBarsScreenshotTest, AWindowWithBothBarsAndEditFieldsWithBars) {
  HWND window = CreateWindowExA(0, "KWTestControlParent", "Standard scroll bars",
                                WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 80, 80, 460, 300, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // Range 0 to 99 with a page of 25 allows positions up to 75, so 30 puts the thumb part way down;
  // the horizontal bar stays at 0.
  SCROLLINFO vertical = {sizeof vertical, SIF_ALL, 0, 99, 25, 30, 0};
  SetScrollInfo(window, SB_VERT, &vertical, TRUE);
  SCROLLINFO horizontal = {sizeof horizontal, SIF_ALL, 0, 199, 60, 0, 0};
  SetScrollInfo(window, SB_HORZ, &horizontal, TRUE);

  // A negative height asks GDI for a character height of 13 pixels.
  HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  std::string lines;
  // Thirty lines, more than the 180-pixel field shows, so its vertical bar has a thumb.
  for (int line = 1; line <= 30; line++) lines += "Line " + std::to_string(line) + " of the text\r\n";
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", lines.c_str(),
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 10, 10, 200, 180,
                              window, nullptr, nullptr, nullptr);
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // Scrolls the field down 8 lines, which the first-visible-line check below confirms.
  SendMessageA(edit, EM_LINESCROLL, 0, 8);
  HWND wide = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT",
                              "A line wider than the field, scrolled across\r\nand a second line\r\nthird\r\nfourth"
                              "\r\nfifth\r\nsixth\r\nseventh\r\neighth",
                              WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 220,
                              10, 190, 110, window, nullptr, nullptr, nullptr);
  SendMessageA(wide, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // Sent straight to the field, this pages its text across so its horizontal thumb moves off the
  // left end.
  SendMessageA(wide, WM_HSCROLL, SB_PAGERIGHT, 0);
  kwtesting::PumpMessages();

  ASSERT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 8);
  // The window's bars: the arrows carry their glyphs, the corner is plain button face.
  RECT arrow;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(window, SB_VERT, kwtesting::ScrollBarPart::LineUp, &arrow));
  int ink = 0;
  // Counts pixels reading 0 in the up arrow; with the 0xRRGGBB form the reads are compared in,
  // those are black glyph pixels, and more than 4 means a glyph was drawn.
  for (int y = arrow.top; y < arrow.bottom; y++)
    for (int x = arrow.left; x < arrow.right; x++) {
      uint32_t pixel = 0;
      kwtesting::ReadScreenPixel(x, y, &pixel);
      ink += pixel == 0;
    }
  EXPECT_GT(ink, 4);
  RECT outer;
  GetWindowRect(window, &outer);
  // The frame width plus half a bar, measured in from the outer bottom-right corner, lands in the
  // middle of the square between the bars.
  const int inside = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL) / 2;
  uint32_t corner = 0;
  ASSERT_TRUE(kwtesting::ReadScreenPixel(outer.right - inside, outer.bottom - inside, &corner));
  EXPECT_EQ(corner, 0xC0C0C0u);
  // A field's client edge surrounds its bar too: the sunken edge's two rings right of it.
  RECT field;
  GetWindowRect(edit, &field);
  for (const auto& [inset, colour] : {std::pair{1, COLOR_BTNHIGHLIGHT}, std::pair{2, COLOR_3DLIGHT}}) {
    uint32_t pixel = 0;
    // Reads the field's outermost right columns halfway down, outside its vertical bar.
    ASSERT_TRUE(kwtesting::ReadScreenPixel(field.right - inset, (field.top + field.bottom) / 2, &pixel));
    COLORREF expected = GetSysColor(colour);
    // Packs the system colour into the same 0xRRGGBB layout as the screen reads.
    EXPECT_EQ(pixel, (static_cast<uint32_t>(GetRValue(expected)) << 16) |
                         (static_cast<uint32_t>(GetGValue(expected)) << 8) | GetBValue(expected));
  }
  RECT thumb;
  // Both fields' bars have something to scroll, so each has a thumb.
  EXPECT_TRUE(kwtesting::ScrollBarPartRectangle(edit, SB_VERT, kwtesting::ScrollBarPart::Thumb, &thumb));
  EXPECT_TRUE(kwtesting::ScrollBarPartRectangle(wide, SB_HORZ, kwtesting::ScrollBarPart::Thumb, &thumb));

  const char* file = "window_scroll_bars.png";
  // Removing the old file first makes the open below prove this run wrote it.
  std::remove(file);
  ASSERT_TRUE(kwtesting::SaveWindowPng(window, file));
  FILE* saved = std::fopen(file, "rb");
  ASSERT_NE(saved, nullptr);
  std::fclose(saved);
  DestroyWindow(window);
  // Deleted only after the window and its fields, which used the font, are gone.
  DeleteObject(font);
}

}  // namespace
