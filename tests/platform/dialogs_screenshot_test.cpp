// Screenshots of the dialogs as a person sees them, saved in the test's folder for a look:
// message_box.png, message_box_icons.png, open_dialog.png, print_dialog.png and
// color_dialog.png.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/kernel/paths.h"
#include "tests/platform/dialog_test_support.h"

namespace {

using namespace dialogtest;

class DialogsScreenshotTest : public DialogTest {
 protected:
  // The file's existence is checked by opening it for reading.
  static bool Saved(const char* file) {
    FILE* saved = std::fopen(file, "rb");
    if (saved == nullptr) return false;
    std::fclose(saved);
    return true;
  }

  static int CountIconPixels(HWND box, COLORREF colour) {
    HWND icon = GetDlgItem(box, 20);
    // COLORREF keeps red in its low byte. CountPixels compares against 0xRRGGBB, so RGB(0, 0, 255)
    // becomes 0x0000FF. A box without item 20 gives 0, so the pixel expectation fails instead of
    // crashing.
    return icon ? CountPixels(icon, (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour)) : 0;
  }
};

TEST_F(DialogsScreenshotTest, MessageBox) {
  // Deleting the old shot first means Saved can only pass on a file written by this run.
  std::remove("message_box.png");
  Script({Check([](HWND box) {
            EXPECT_GT(CountIconPixels(box, RGB(0, 0, 255)), 10) << "the blue question mark";
            EXPECT_TRUE(kwtesting::SaveScreenPng("message_box.png"));
          }),
          Press(VK_ESCAPE)});
  // MessageBoxA runs its own modal loop. The script's steps run while it is up, and Esc closes it.
  MessageBoxA(owner_, "The document \"Untitled\" has changed.\r\nDo you want to save the changes?", "KW App",
              MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_TRUE(Saved("message_box.png"));
}

TEST_F(DialogsScreenshotTest, MessageBoxIcons) {
  struct Icon {
    UINT type;
    COLORREF colour;
    const char* text;
  };
  const Icon icons[] = {{MB_ICONHAND, RGB(255, 0, 0), "A hand: the operation failed."},
                        {MB_ICONEXCLAMATION, RGB(255, 255, 0), "An exclamation mark: take care."},
                        {MB_ICONASTERISK, RGB(0, 0, 255), "An asterisk: for your information."}};
  std::remove("message_box_icons.png");
  // left is the x position of the next copy; each copy advances it by its width plus a 10-pixel
  // gap.
  int left = 10;
  std::vector<HWND> kept;
  for (const Icon& icon : icons) {
    // The lambda captures left, kept and icon by reference. That holds because MessageBoxA returns
    // before this loop iteration ends.
    Script({Check([&](HWND box) {
              EXPECT_GT(CountIconPixels(box, icon.colour), 30) << icon.text;
              // The box moves aside and stays on the screen as a copy for the picture.
              RECT place;
              GetWindowRect(box, &place);
              HWND copy = CreateAt(WS_POPUP | WS_VISIBLE, nullptr, left, 10, place.right - place.left,
                                   place.bottom - place.top);
              kept.push_back(copy);
              left += place.right - place.left + 10;
              HDC from = GetWindowDC(box);
              HDC to = GetWindowDC(copy);
              // The box's whole window image, frame included, is copied into the copy window so it
              // stays on screen after the box closes.
              BitBlt(to, 0, 0, place.right - place.left, place.bottom - place.top, from, 0, 0, SRCCOPY);
              ReleaseDC(copy, to);
              ReleaseDC(box, from);
            }),
            Press(VK_RETURN)});
    MessageBoxA(owner_, icon.text, "Icons", MB_OK | icon.type);
  }
  // The owner is hidden and messages are pumped so the shot shows the copied boxes without the
  // owner window.
  ShowWindow(owner_, SW_HIDE);
  kwtesting::PumpMessages();
  EXPECT_TRUE(kwtesting::SaveScreenPng("message_box_icons.png"));
}

TEST_F(DialogsScreenshotTest, OpenDialog) {
  // C: maps to DriveCDirectory on the host, so lpstrInitialDir "C:\Projects" lists exactly the
  // folders and files made here. Removing the folder first drops anything left from an earlier
  // run.
  const std::string root = kwplatform::DriveCDirectory() + "/Projects";
  std::filesystem::remove_all(root);
  for (const char* folder : {"Archive", "Pictures", "Reports 2024"}) std::filesystem::create_directories(root + "/" + folder);
  for (const char* name : {"Budget.txt", "Letter to the bank.txt", "Minutes.txt", "Notes.txt", "Plan.txt", "readme.txt",
                           "Schedule.txt", "Summary.txt", "Todo.txt", "photo.bmp"})
    std::ofstream(root + "/" + name) << "x";
  char file[260] = "";
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  // The filter is pairs of description and pattern. The literal's own final NUL supplies the
  // closing double NUL.
  dialog.lpstrFilter = "Text documents (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrInitialDir = "C:\\Projects";
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  std::remove("open_dialog.png");
  Script({Press(VK_TAB, kwtesting::ShiftKey), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN),
          Check([](HWND) { EXPECT_TRUE(kwtesting::SaveScreenPng("open_dialog.png")); }), Press(VK_ESCAPE)});
  // Esc cancels, so GetOpenFileNameA returns FALSE and file stays empty.
  EXPECT_FALSE(GetOpenFileNameA(&dialog));
  EXPECT_TRUE(Saved("open_dialog.png"));
  std::filesystem::remove_all(root);
}

TEST_F(DialogsScreenshotTest, PrintDialog) {
  PRINTDLGA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.Flags = PD_NOSELECTION | PD_COLLATE;
  dialog.nMinPage = 1;
  dialog.nMaxPage = 20;
  dialog.nCopies = 2;
  std::remove("print_dialog.png");
  Script({Press('F', kwtesting::AltKey), Type("3"), Press(VK_TAB), Type("7"),
          Check([](HWND) { EXPECT_TRUE(kwtesting::SaveScreenPng("print_dialog.png")); }), Press(VK_ESCAPE)});
  // The script ends with Esc, so PrintDlgA returns FALSE after the shot and nothing is printed.
  EXPECT_FALSE(PrintDlgA(&dialog));
  EXPECT_TRUE(Saved("print_dialog.png"));
}

TEST_F(DialogsScreenshotTest, ColorDialog) {
  COLORREF custom[16];
  // The first three custom colours are RGB(0, 90, 200), RGB(40, 90, 170) and RGB(80, 90, 140). The
  // other 13 are white.
  for (int index = 0; index < 16; index++) custom[index] = index < 3 ? RGB(40 * index, 90, 200 - 30 * index) : RGB(255, 255, 255);
  CHOOSECOLORA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.rgbResult = RGB(0, 128, 192);
  dialog.lpCustColors = custom;
  // CC_RGBINIT makes rgbResult the starting choice, and CC_FULLOPEN shows the custom colour part
  // at once.
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
  std::remove("color_dialog.png");
  Script({Check([](HWND) { EXPECT_TRUE(kwtesting::SaveScreenPng("color_dialog.png")); }), Press(VK_ESCAPE)});
  EXPECT_FALSE(ChooseColorA(&dialog));
  EXPECT_TRUE(Saved("color_dialog.png"));
}

}  // namespace
