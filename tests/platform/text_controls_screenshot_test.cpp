// A window with a menu bar, a plain edit field and a rich edit field with mixed formats, saved
// as "text_controls.png" in the test's folder for a look.
#include <cstdio>
#include <cstring>

#include "tests/platform/edit_test_support.h"

namespace {

using namespace edittest;

class TextControlsScreenshotTest : public EditTest {};

// Selects the range, then applies the format to the selection. Only the fields named in mask take
// effect, so height, colour and face matter only with CFM_SIZE, CFM_COLOR or CFM_FACE. The
// selection is left on the range.
void Format(HWND rich, LONG start, LONG end, DWORD mask, DWORD effects, LONG height = 0, COLORREF colour = 0,
            const char* face = nullptr) {
  CHARRANGE range = {start, end};
  SendMessageA(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMATA format = {};
  format.cbSize = sizeof format;
  format.dwMask = mask;
  format.dwEffects = effects;
  format.yHeight = height;
  format.crTextColor = colour;
  if (face != nullptr) strcpy(format.szFaceName, face);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

TEST_F(TextControlsScreenshotTest, AWindowWithAMenuBarAndTextFields) {
  // Loading this library is what makes the "RichEdit" class available to the window created below.
  ASSERT_NE(LoadLibraryA("RICHED32.DLL"), nullptr);
  HMENU bar = CreateMenu();
  const char* titles[] = {"&File", "&Edit", "&Help"};
  for (const char* title : titles) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1000, "Item");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
  }
  // A greyed entry beside the three popups, so the bar also shows a disabled item.
  AppendMenuA(bar, MF_STRING | MF_GRAYED, 1001, "Grey");
  HWND window = CreateWindowExA(0, "KWTestEditParent", "Text controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 420,
                                300, nullptr, bar, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "A plain field, part selected", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                              10, 10, 380, 24, window, nullptr, nullptr, nullptr);
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  HWND rich = CreateWindowExA(WS_EX_CLIENTEDGE, "RichEdit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
                              10, 44, 380, 180, window, nullptr, nullptr, nullptr);
  SendMessageA(rich, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  const char* text = "Bold, italic and underlined words.\r\nRed and blue, LARGE and small.\r\nA long line of styled text that wraps at the width of the field.";
  SetWindowTextA(rich, text);
  // The offsets count both characters of "\r\n". "words." ends at 34, so "Red" spans 36 to 39,
  // "blue" 44 to 48, "LARGE" 50 to 55 and "small" 60 to 65.
  Format(rich, 0, 4, CFM_BOLD, CFE_BOLD);
  Format(rich, 6, 12, CFM_ITALIC, CFE_ITALIC);
  Format(rich, 17, 27, CFM_UNDERLINE, CFE_UNDERLINE);
  Format(rich, 36, 39, CFM_COLOR, 0, 0, RGB(220, 0, 0));
  Format(rich, 44, 48, CFM_COLOR, 0, 0, RGB(0, 0, 220));
  // yHeight is in twips: 18 * 20 = 360 gives 18 points, and 6 * 20 gives 6 points.
  Format(rich, 50, 55, CFM_SIZE | CFM_FACE, 0, 18 * 20, 0, "Times New Roman");
  Format(rich, 60, 65, CFM_SIZE, 0, 6 * 20);
  SendMessageA(rich, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 240));
  SetFocus(edit);
  // Selects characters 2 to 7, the word "plain", so the focused field shows a highlight.
  SendMessageA(edit, EM_SETSEL, 2, 7);
  kwtesting::PumpMessages();

  // Pixels are compared as 0xRRGGBB, so 0xDC0000 is the red of RGB(220, 0, 0) and 0x0000DC the
  // blue.
  EXPECT_GT(CountPixels(rich, 0xDC0000), 10);
  EXPECT_GT(CountPixels(rich, 0x0000DC), 10);
  EXPECT_GT(CountPixels(edit, PixelOf(GetSysColor(COLOR_HIGHLIGHT))), 30);
  // The fields are sunk into the window by their client edge.
  for (HWND field : {edit, rich}) {
    uint32_t inner = 0, outer = 0;
    // Client x = -1 is the innermost column of the client edge. The dark shadow should be there,
    // with the button shadow one column further out.
    POINT edge = kwtesting::ScreenPoint(field, -1, 5);
    ASSERT_TRUE(kwtesting::ReadScreenPixel(edge.x, edge.y, &inner));
    ASSERT_TRUE(kwtesting::ReadScreenPixel(edge.x - 1, edge.y, &outer));
    EXPECT_EQ(inner, PixelOf(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(outer, PixelOf(GetSysColor(COLOR_BTNSHADOW)));
  }
  // The bar's entries are written on it.
  RECT entry;
  // Counts menu-text pixels inside the rectangle of the first entry, "&File", as read from the
  // screen.
  ASSERT_TRUE(kwtesting::MenuBarEntryRectangle(window, 0, &entry));
  int ink = 0;
  for (int y = entry.top; y < entry.bottom; y++)
    for (int x = entry.left; x < entry.right; x++) {
      uint32_t pixel = 0;
      kwtesting::ReadScreenPixel(x, y, &pixel);
      ink += pixel == PixelOf(GetSysColor(COLOR_MENUTEXT));
    }
  EXPECT_GT(ink, 10);

  const char* file = "text_controls.png";
  // The old file is removed first, so the fopen check proves that this run wrote it.
  std::remove(file);
  ASSERT_TRUE(kwtesting::SaveWindowPng(window, file));
  FILE* saved = std::fopen(file, "rb");
  ASSERT_NE(saved, nullptr);
  std::fclose(saved);
}

}  // namespace
