// The print dialog used as a person would: copies, the page range, collation and orientation
// chosen with keys and clicks, refusals of numbers out of bounds, a cancel; and the settings
// handed back as movable blocks.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/virtual_printer.h"
#include "tests/platform/dialog_test_support.h"

namespace {

using namespace dialogtest;
namespace controls = kwtesting::dialog_controls;

// Each test starts from a PRINTDLGA with pages 1–12, one copy, and a requested device context.
// Script queues steps that act on the dialog, because PrintDlgA does not return until the dialog
// closes.
class PrintDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialog_ = {};
    dialog_.lStructSize = sizeof dialog_;
    dialog_.hwndOwner = owner_;
    dialog_.Flags = PD_RETURNDC | PD_NOSELECTION;
    dialog_.nMinPage = 1;
    dialog_.nMaxPage = 12;
    dialog_.nCopies = 1;
  }
  void TearDown() override {
    // Each handle is freed only if the dialog handed it back. A cancel, or a run without
    // PD_RETURNDC, leaves it null.
    if (dialog_.hDC) DeleteDC(dialog_.hDC);
    if (dialog_.hDevMode) GlobalFree(dialog_.hDevMode);
    if (dialog_.hDevNames) GlobalFree(dialog_.hDevNames);
    DialogTest::TearDown();
  }
  // Copies the DEVMODEA out of the movable block between lock and unlock. It needs hDevMode to be
  // non-null and copies only sizeof(DEVMODEA) bytes.
  DEVMODEA Mode() const {
    DEVMODEA mode = {};
    memcpy(&mode, GlobalLock(dialog_.hDevMode), sizeof mode);
    GlobalUnlock(dialog_.hDevMode);
    return mode;
  }
  // The bool becomes BST_CHECKED or BST_UNCHECKED. A failure reports the control's id.
  static Step Expect(int id, bool checked) {
    return Check([=](HWND dialog) { EXPECT_EQ(IsDlgButtonChecked(dialog, id), checked ? BST_CHECKED : BST_UNCHECKED) << id; });
  }

  PRINTDLGA dialog_;
};

TEST_F(PrintDialogTest, CopiesPagesCollationAndOrientationAreChosen) {
  Script({Check([&](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(owner_));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, controls::Selection))) << "PD_NOSELECTION";
            char printer[64] = {};
            GetWindowTextA(GetDlgItem(dialog, controls::Printer), printer, sizeof printer);
            EXPECT_STREQ(printer, kwplatform::VirtualPrinterName);
          }),
          Expect(controls::AllPages, true), Press('C', kwtesting::AltKey), Type("3"),
          // Typing a first page chooses the range.
          Press('F', kwtesting::AltKey), Type("2"), Expect(controls::PageRange, true), Press(VK_TAB), Type("5"),
          Press('O', kwtesting::AltKey), ClickItem(controls::Landscape), Expect(controls::Landscape, true),
          Expect(controls::Portrait, false), Press(VK_RETURN)});
  ASSERT_TRUE(PrintDlgA(&dialog_));
  // Three copies typed and pages 2 to 5 give nCopies 3 and PD_PAGENUMS. The same copy count is
  // expected in the returned DEVMODE.
  EXPECT_EQ(dialog_.nCopies, 3);
  EXPECT_NE(dialog_.Flags & PD_PAGENUMS, 0u);
  EXPECT_NE(dialog_.Flags & PD_COLLATE, 0u);
  EXPECT_EQ(dialog_.nFromPage, 2);
  EXPECT_EQ(dialog_.nToPage, 5);
  EXPECT_NE(dialog_.hDC, nullptr);
  DEVMODEA mode = Mode();
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(mode.dmCopies, 3);
  // The printer's names follow the header of the names block.
  const auto* names = static_cast<const char*>(GlobalLock(dialog_.hDevNames));
  DEVNAMES header;
  memcpy(&header, names, sizeof header);
  EXPECT_STREQ(names + header.wDeviceOffset, kwplatform::VirtualPrinterName);
  EXPECT_STREQ(names + header.wDriverOffset, kwplatform::VirtualPrinterDriver);
  EXPECT_STREQ(names + header.wOutputOffset, kwplatform::VirtualPrinterPort);
  GlobalUnlock(dialog_.hDevNames);
  EXPECT_TRUE(IsWindowEnabled(owner_));

  // Shown again with these settings, the dialog starts from them; All drops the range.
  dialog_.Flags = PD_NOSELECTION;
  DeleteDC(dialog_.hDC);
  dialog_.hDC = nullptr;
  Script({Expect(controls::Landscape, true), Check([](HWND dialog) {
            EXPECT_EQ(GetDlgItemInt(dialog, controls::Copies, nullptr, FALSE), 3u);
          }),
          Press('A', kwtesting::AltKey), Press(VK_RETURN)});
  ASSERT_TRUE(PrintDlgA(&dialog_));
  EXPECT_EQ(dialog_.Flags & PD_PAGENUMS, 0u);
  EXPECT_EQ(dialog_.hDC, nullptr) << "no context was asked for";
}

TEST_F(PrintDialogTest, WithoutAPageRangeOnlyAllPagesCanBeChosen) {
  // With nMinPage and nMaxPage both 0, every page-range control is disabled. A page range cannot
  // be chosen, and the result keeps PD_PAGENUMS clear and one copy.
  dialog_.nMinPage = dialog_.nMaxPage = 0;
  Script({Check([](HWND dialog) {
            for (int id : {controls::PageRange, controls::FromPage, controls::ToPage, controls::Selection})
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
          }),
          Press('G', kwtesting::AltKey), Expect(controls::AllPages, true), ClickOn("OK")});
  ASSERT_TRUE(PrintDlgA(&dialog_));
  EXPECT_EQ(dialog_.Flags & PD_PAGENUMS, 0u);
  EXPECT_EQ(dialog_.nCopies, 1);
}

TEST_F(PrintDialogTest, NumbersOutOfBoundsAreRefused) {
  std::vector<std::string> messages;
  // Each refusal opens a message box. This step reads its text, and the next Enter closes it and
  // returns to the dialog.
  Step readMessage = Check([&](HWND box) {
    char text[128];
    GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
    messages.push_back(text);
  });
  // Traces: 0 copies is below 1. Page 13 is above nMaxPage 12. A range from 4 to 3 runs backwards.
  // Esc then cancels.
  Script({Press('C', kwtesting::AltKey), Type("0"), Press(VK_RETURN), readMessage, Press(VK_RETURN),
          Check([](HWND dialog) { EXPECT_EQ(GetFocus(), GetDlgItem(dialog, controls::Copies)); }), Type("2"),
          Press('F', kwtesting::AltKey), Type("13"), Press(VK_RETURN), readMessage, Press(VK_RETURN), Type("4"),
          Press(VK_TAB), Type("3"), Press(VK_RETURN), readMessage, Press(VK_RETURN), Press(VK_ESCAPE)});
  EXPECT_FALSE(PrintDlgA(&dialog_));
  // An extended error of 0 marks the FALSE result as a cancel rather than a failure.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(dialog_.hDevMode, nullptr) << "a cancel hands nothing back";
  EXPECT_EQ(messages, (std::vector<std::string>{"Enter a number of copies from 1 to 9999.",
                                                "Enter page numbers from 1 to 12.",
                                                "The first page comes after the last page."}));
}

TEST_F(PrintDialogTest, CancelByButtonAndCloseBox) {
  // The same dialog_ is reused for both ways of closing. The DC must stay null each time, because
  // neither way accepts.
  for (const Step& cancel :
       {ClickOn("Cancel"), Act([](HWND dialog) { EXPECT_TRUE(kwtesting::ClickCloseBox(dialog)); })}) {
    Script({cancel});
    EXPECT_FALSE(PrintDlgA(&dialog_));
    EXPECT_TRUE(ScriptFinished());
    EXPECT_EQ(dialog_.hDC, nullptr);
  }
}

}  // namespace
