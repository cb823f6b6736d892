// The virtual printer: its default settings from PrintDlgA, printer contexts and their page
// geometry, documents and captured pages, and the headless print and colour dialogs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

constexpr char PrinterName[] = "KW Virtual Printer";

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kwtesting::ClearPrintJobs();
    kwtesting::ClearPrintDialogs();
    kwtesting::ClearColorDialogs();
  }
  // TearDown frees whatever the fixture's dialog still holds after a test. A failed PrintDlgA
  // leaves these handles null, so the checks skip them, and a test that stores its result in
  // dialog leaves the freeing to this method.
  void TearDown() override {
    for (HGLOBAL handle : {dialog.hDevMode, dialog.hDevNames})
      if (handle) GlobalFree(handle);
    if (dialog.hDC) DeleteDC(dialog.hDC);
  }

  // Zero-initialised, so the handles, hDC and page fields start null or zero, which
  // PD_RETURNDEFAULT needs; nCopies is set to 1.
  static PRINTDLGA NewDialog(DWORD flags) {
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.Flags = flags;
    dialog.nCopies = 1;
    return dialog;
  }

  // The driver, device and output names of a DEVNAMES block.
  static std::vector<std::string> Names(HGLOBAL block) {
    // The DEVNAMES offsets are counted from the start of the block and read through a char
    // pointer. The strings are copied into the vector before GlobalUnlock, so nothing points into
    // the block afterwards.
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(block));
    const char* base = reinterpret_cast<const char*>(names);
    std::vector<std::string> strings = {base + names->wDriverOffset, base + names->wDeviceOffset,
                                        base + names->wOutputOffset};
    GlobalUnlock(block);
    return strings;
  }

  // A null mode gives the printer's default settings.
  static HDC PrinterContext(const DEVMODEA* mode = nullptr) {
    return CreateDCA("winspool", PrinterName, "FILE:", mode);
  }

  // Owned by TearDown: tests that put a PrintDlgA result here need not free it.
  PRINTDLGA dialog = NewDialog(0);
};

TEST_F(PrintingTest, ReturnDefaultGivesThePrinterWithoutShowingAnything) {
  // With both handles empty, PD_RETURNDEFAULT fills them without a dialog, and PD_RETURNDC also
  // creates a printer context.
  dialog = NewDialog(PD_RETURNDEFAULT | PD_RETURNDC);
  ASSERT_TRUE(PrintDlgA(&dialog));
  EXPECT_TRUE(kwtesting::PrintDialogsShown().empty());
  EXPECT_EQ(Names(dialog.hDevNames), (std::vector<std::string>{"winspool", PrinterName, "FILE:"}));
  const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode));
  ASSERT_NE(mode, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(mode->dmDeviceName), PrinterName);
  EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(mode->dmCopies, 1);
  GlobalUnlock(dialog.hDevMode);
  ASSERT_NE(dialog.hDC, nullptr);
  // Letter paper at 150 dots per inch with a sixth of an inch unprintable on every side.
  const struct {
    int index;
    int value;
  } caps[] = {{LOGPIXELSX, 150},      {LOGPIXELSY, 150},     {PHYSICALWIDTH, 1275},
              {PHYSICALHEIGHT, 1650}, {PHYSICALOFFSETX, 25}, {PHYSICALOFFSETY, 25},
              {HORZRES, 1225},        {VERTRES, 1600},       {TECHNOLOGY, DT_RASPRINTER}};
  // Letter is 8.5 x 11 in, so 1275 x 1650 dots. The offset is 150 / 6 = 25 dots, which makes the
  // printable area 1275 - 2*25 = 1225 wide and 1650 - 50 = 1600 high.
  for (const auto& cap : caps) EXPECT_EQ(GetDeviceCaps(dialog.hDC, cap.index), cap.value) << cap.index;

  // again shares dialog's hDevMode, so only TearDown frees it. A non-null handle with
  // PD_RETURNDEFAULT fails with PDERR_RETDEFFAILURE.
  PRINTDLGA again = NewDialog(PD_RETURNDEFAULT);
  again.hDevMode = dialog.hDevMode;
  EXPECT_FALSE(PrintDlgA(&again)) << "the default comes only into empty handles";
  EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
  PRINTDLGA wrongSize = NewDialog(PD_RETURNDEFAULT);
  // A size two bytes too large is refused with CDERR_STRUCTSIZE.
  wrongSize.lStructSize = sizeof(wrongSize) + 2;
  EXPECT_FALSE(PrintDlgA(&wrongSize));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(PrintingTest, ShownDialogIsCancelledWithoutAnAnswer) {
  // Without PD_RETURNDEFAULT the headless dialog is shown. With no preset answer it is cancelled:
  // false, extended error 0, and no handles or context.
  dialog = NewDialog(PD_RETURNDC | PD_NOSELECTION);
  EXPECT_FALSE(PrintDlgA(&dialog));
  EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
  EXPECT_EQ(dialog.hDC, nullptr);
  EXPECT_EQ(dialog.hDevMode, nullptr);
  // An explicit preset cancel gives the same result. Both showings are recorded, hence 2.
  kwtesting::PresetPrintDialogCancel();
  EXPECT_FALSE(PrintDlgA(&dialog));
  EXPECT_EQ(kwtesting::PrintDialogsShown().size(), 2u);
}

TEST_F(PrintingTest, AnswersGiveCopiesAndPageRangesWhereTheDialogOffersThem) {
  struct Case {
    const char* name;
    WORD minPage, maxPage;
    DWORD extraFlags;
    kwtesting::PrintDialogAnswer answer;
    bool pageNumbers;
    WORD from, to;
  } cases[] = {
      {"a range within the pages", 1, 65535, 0, {2, 3, 5}, true, 3, 5},
      {"a range beyond the last page is cut", 1, 10, 0, {1, 4, 20}, true, 4, 10},
      {"all pages", 1, 10, 0, {1, 0, 0}, false, 0, 0},
      {"equal minimum and maximum offer no range", 0, 0, 0, {1, 2, 3}, false, 0, 0},
      {"PD_NOPAGENUMS offers no range", 1, 10, PD_NOPAGENUMS, {1, 2, 3}, false, 0, 0},
  };
  // Each case frees its own context and handles because shown is not the fixture's dialog. Traced:
  // the answer {1, 4, 20} with nMaxPage 10 yields pages 4 to 10. The answer {1, 0, 0} sets no
  // PD_PAGENUMS. Minimum and maximum both 0 offer no range, so the asked 2 to 3 is dropped.
  for (const Case& c : cases) {
    PRINTDLGA shown = NewDialog(PD_RETURNDC | PD_NOSELECTION | c.extraFlags);
    shown.nMinPage = c.minPage;
    shown.nMaxPage = c.maxPage;
    kwtesting::PresetPrintDialogAnswer(c.answer);
    ASSERT_TRUE(PrintDlgA(&shown)) << c.name;
    EXPECT_EQ(shown.nCopies, c.answer.copies) << c.name;
    EXPECT_EQ((shown.Flags & PD_PAGENUMS) != 0, c.pageNumbers) << c.name;
    if (c.pageNumbers) {
      EXPECT_EQ(shown.nFromPage, c.from) << c.name;
      EXPECT_EQ(shown.nToPage, c.to) << c.name;
    }
    EXPECT_NE(shown.hDC, nullptr) << c.name;
    DeleteDC(shown.hDC);
    GlobalFree(shown.hDevMode);
    GlobalFree(shown.hDevNames);
  }
}

TEST_F(PrintingTest, GivenSettingsAreUpdatedInTheirOwnHandles) {
  dialog = NewDialog(PD_RETURNDEFAULT);
  // The first call fills default handles. The second shows the dialog with them (hadSettings), and
  // the answer's fourth value leads to landscape, written into the same blocks. The context then
  // swaps width and height: 1650 physical and 1600 printable.
  ASSERT_TRUE(PrintDlgA(&dialog));
  HGLOBAL mode = dialog.hDevMode, names = dialog.hDevNames;
  dialog.Flags = PD_RETURNDC;
  kwtesting::PresetPrintDialogAnswer({1, 0, 0, true});
  ASSERT_TRUE(PrintDlgA(&dialog));
  EXPECT_TRUE(kwtesting::PrintDialogsShown().back().hadSettings);
  EXPECT_EQ(dialog.hDevMode, mode);
  EXPECT_EQ(dialog.hDevNames, names);
  EXPECT_EQ(static_cast<const DEVMODEA*>(GlobalLock(mode))->dmOrientation, DMORIENT_LANDSCAPE);
  GlobalUnlock(mode);
  EXPECT_EQ(GetDeviceCaps(dialog.hDC, PHYSICALWIDTH), 1650) << "landscape turns the page";
  EXPECT_EQ(GetDeviceCaps(dialog.hDC, HORZRES), 1600);
}

TEST_F(PrintingTest, PagesAreCapturedAndTheJobCompletesAtEndDoc) {
  HDC dc = PrinterContext();
  ASSERT_NE(dc, nullptr);
  // StartPage before StartDocA fails, and so does a second StartDocA while a document is open.
  EXPECT_EQ(StartPage(dc), SP_ERROR) << "no page outside a document";
  DOCINFOA document = {sizeof(DOCINFOA), "Document", nullptr, nullptr, 0};
  const int id = StartDocA(dc, &document);
  ASSERT_GT(id, 0);
  EXPECT_EQ(StartDocA(dc, &document), SP_ERROR) << "one document at a time";
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  for (int page = 0; page < 2; page++) {
    ASSERT_GT(StartPage(dc), 0);
    // The box is at x 10..30 on page 0 and 110..130 on page 1, so (115, 25) is red only on page 1.
    RECT box = {10 + page * 100, 20, 30 + page * 100, 40};
    FillRect(dc, &box, red);
    ASSERT_GT(EndPage(dc), 0);
    // Drawn after EndPage and before the next StartPage; page 1's pixel (2, 2) stays white,
    // showing it reached no page.
    RECT lost = {0, 0, 5, 5};
    FillRect(dc, &lost, red);  // between pages: drawn nowhere
  }
  DeleteObject(red);
  // The job is recorded and counts pages before EndDoc; complete becomes true only at EndDoc.
  std::vector<kwtesting::PrintJobRecord> jobs = kwtesting::PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pageCount, 2);
  EXPECT_FALSE(jobs[0].complete) << "complete only after EndDoc";
  ASSERT_GT(EndDoc(dc), 0);
  jobs = kwtesting::PrintJobs();
  EXPECT_TRUE(jobs[0].complete);
  EXPECT_EQ(jobs[0].documentName, "Document");
  // The recorded width is HORZRES (1225), not the physical width.
  EXPECT_EQ(jobs[0].pageWidth, 1225);
  uint32_t pixel = 0;
  ASSERT_TRUE(kwtesting::ReadPrintedPixel(id, 0, 15, 25, &pixel));
  EXPECT_EQ(pixel, 0xFF0000u);
  ASSERT_TRUE(kwtesting::ReadPrintedPixel(id, 0, 115, 25, &pixel));
  EXPECT_EQ(pixel, 0xFFFFFFu) << "the second page's box is not on the first";
  ASSERT_TRUE(kwtesting::ReadPrintedPixel(id, 1, 115, 25, &pixel));
  EXPECT_EQ(pixel, 0xFF0000u);
  ASSERT_TRUE(kwtesting::ReadPrintedPixel(id, 1, 2, 2, &pixel));
  EXPECT_EQ(pixel, 0xFFFFFFu);
  // Page indices are zero-based, so index 2 of a two-page job fails.
  EXPECT_FALSE(kwtesting::ReadPrintedPixel(id, 2, 0, 0, &pixel));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PrintingTest, PointsMappedToThePageCoverItWhole) {
  HDC dc = PrinterContext();
  DOCINFOA document = {sizeof(DOCINFOA), "Points", nullptr, nullptr, 0};
  const int id = StartDocA(dc, &document);
  StartPage(dc);
  // The page in points (612 x 792) onto its physical size in dots.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 612, 792, nullptr);
  SetViewportExtEx(dc, 1275, 1650, nullptr);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT page = {0, 0, 612, 792};
  FillRect(dc, &page, blue);
  DeleteObject(blue);
  EndDoc(dc);
  DeleteDC(dc);
  for (POINT corner : {POINT{0, 0}, POINT{1224, 0}, POINT{0, 1599}, POINT{1224, 1599}}) {
    uint32_t pixel = 0;
    ASSERT_TRUE(kwtesting::ReadPrintedPixel(id, 0, corner.x, corner.y, &pixel));
    EXPECT_EQ(pixel, 0x0000FFu) << corner.x << "," << corner.y;
  }
}

TEST_F(PrintingTest, DeletingTheContextMidDocumentAbortsTheJob) {
  HDC dc = PrinterContext();
  DOCINFOA document = {sizeof(DOCINFOA), "Left open", nullptr, nullptr, 0};
  StartDocA(dc, &document);
  StartPage(dc);
  // Deleting the context with a document open aborts that job. In the other context, AbortDoc ends
  // the job, so the EndDoc that follows has nothing to end.
  DeleteDC(dc);
  HDC other = PrinterContext();
  StartDocA(other, &document);
  EXPECT_GT(AbortDoc(other), 0);
  EXPECT_EQ(EndDoc(other), SP_ERROR) << "nothing left to end";
  DeleteDC(other);
  // Every recorded job is aborted with 0 pages, including the first, which had a page started but
  // not ended.
  for (const kwtesting::PrintJobRecord& job : kwtesting::PrintJobs()) {
    EXPECT_TRUE(job.aborted);
    EXPECT_FALSE(job.complete);
    EXPECT_EQ(job.pageCount, 0);
  }
  // A screen context from GetDC(nullptr) refuses StartDocA.
  EXPECT_EQ(StartDocA(GetDC(nullptr), &document), SP_ERROR) << "the screen is no printer";
}

TEST_F(PrintingTest, OnlyTheLatestPagesKeepTheirPixelsButAllAreCounted) {
  HDC dc = PrinterContext();
  DOCINFOA document = {sizeof(DOCINFOA), "Long", nullptr, nullptr, 0};
  const int id = StartDocA(dc, &document);
  for (int page = 0; page < 18; page++) {
    StartPage(dc);
    EndPage(dc);
  }
  EndDoc(dc);
  DeleteDC(dc);
  // 18 pages are counted, but only indices 2..17 can be read: the latest 16 pages keep pixels, and
  // 18 - 16 = 2 is the first kept.
  EXPECT_EQ(kwtesting::PrintJobs()[0].pageCount, 18);
  uint32_t pixel = 0;
  EXPECT_FALSE(kwtesting::ReadPrintedPixel(id, 1, 0, 0, &pixel));
  EXPECT_TRUE(kwtesting::ReadPrintedPixel(id, 2, 0, 0, &pixel));
  EXPECT_TRUE(kwtesting::ReadPrintedPixel(id, 17, 0, 0, &pixel));
}

TEST_F(PrintingTest, ColourDialogAnswersFromPresets) {
  COLORREF custom[16] = {};
  CHOOSECOLORA choose{};
  choose.lStructSize = sizeof(choose);
  choose.Flags = CC_RGBINIT;
  choose.rgbResult = RGB(1, 2, 3);
  choose.lpCustColors = custom;
  // With no preset answer the colour dialog cancels, but it is still recorded, so two showings are
  // listed after the answered one.
  EXPECT_FALSE(ChooseColorA(&choose)) << "no answer: cancelled";
  kwtesting::PresetColorDialogAnswer(RGB(10, 20, 30));
  ASSERT_TRUE(ChooseColorA(&choose));
  EXPECT_EQ(choose.rgbResult, RGB(10, 20, 30));
  std::vector<kwtesting::ColorDialogRecord> shown = kwtesting::ColorDialogsShown();
  ASSERT_EQ(shown.size(), 2u);
  // The record keeps the rgbResult passed in as initial, along with the flags.
  EXPECT_EQ(shown[1].initial, RGB(1, 2, 3));
  EXPECT_EQ(shown[1].flags, CC_RGBINIT);
  // A null custom-colour array fails with CDERR_INITIALIZATION even though an answer is preset.
  choose.lpCustColors = nullptr;
  kwtesting::PresetColorDialogAnswer(RGB(0, 0, 0));
  EXPECT_FALSE(ChooseColorA(&choose));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

}  // namespace
