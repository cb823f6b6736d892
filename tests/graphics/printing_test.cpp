// Printer Graphics objects and PrinterSetup: the page in points over the virtual printer's dots,
// pages ending on request, the job ending with the object, and the dialogs' settings.
#include <gtest/gtest.h>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_services.h"
#include "graphics/color_functions.h"
#include "graphics/printer_setup.h"
#include "platform/testing/testing.h"
#include "ui/window_registry.h"

namespace {

// The virtual printer: 150 dots per inch, a 25-dot unprintable margin.
constexpr int DotsPerInch = 150;

// Each test starts with no recorded print jobs or dialogs, so PrintJobs().back() and
// PrintDialogsShown() refer only to what that test did. TearDown retires the current port so that
// a port left open by one test's drawing is not reused by the next.
class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kwtesting::ClearPrintJobs();
    kwtesting::ClearPrintDialogs();
  }
  void TearDown() override { RetireCurrentPort(); }

  static RuntimeObject* NewSetup() { return NewInstance(PrinterSetupClass()); }
  static PrinterSetupObject* Setup(RuntimeObject* setup) { return reinterpret_cast<PrinterSetupObject*>(setup); }

  // Reads one dot of a page of the newest recorded job. The pixel starts at 0xDEAD and, when no
  // job was recorded, stays so; no colour a test expects has that value, so such a case fails
  // instead of passing by chance.
  static uint32_t PagePixel(int page, int x, int y) {
    const std::vector<kwtesting::PrintJobRecord> jobs = kwtesting::PrintJobs();
    uint32_t pixel = 0xDEAD;
    if (!jobs.empty()) kwtesting::ReadPrintedPixel(jobs.back().id, page, x, y, &pixel);
    return pixel;
  }
  // A point of the page in dots of the printable area.
  static int Dots(int points) { return points * DotsPerInch / 72; }
};

// With no setup the page is 612 x 792 points, 8.5 x 11 inches at 72 points per inch. Filling
// exactly that rectangle must reach all four corners of the page in dots, so points are scaled to
// cover the whole printed page.
TEST_F(PrintingTest, APageRectangleOfWidthByHeightCoversThePrintedPage) {
  RuntimeObject* g = RuntimeOpenPrinter(nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(graphicsWidthGetter(g, 0), 612);
  EXPECT_EQ(graphicsHeightGetter(g, 0), 792);
  graphicsForeColorSetter(g, 0, 0x0000FF);
  RuntimeGraphicsFillRect(g, 0, 0, graphicsWidthGetter(g, 0), graphicsHeightGetter(g, 0));
  std::vector<kwtesting::PrintJobRecord> jobs = kwtesting::PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].documentName, "Document");
  EXPECT_FALSE(jobs[0].complete) << "the job lasts as long as the object";
  // Unlocking the Graphics object is what ends the job; before this the record reports it
  // incomplete.
  RuntimeUnlockObject(g);
  jobs = kwtesting::PrintJobs();
  EXPECT_TRUE(jobs[0].complete);
  EXPECT_EQ(jobs[0].pageCount, 1);
  const int right = jobs[0].pageWidth - 1, bottom = jobs[0].pageHeight - 1;
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
    EXPECT_EQ(PagePixel(0, x, y), 0x0000FFu) << x << "," << y;
}

TEST_F(PrintingTest, NextPageEndsThePageAndDrawingContinuesInPoints) {
  RuntimeObject* g = RuntimeOpenPrinter(nullptr);
  graphicsForeColorSetter(g, 0, 0xFF0000);
  // In dots this spans x 150 to 299 and y 150 to 224, which is why the checks below test (299,
  // 224) as inside and x 301 as outside.
  RuntimeGraphicsFillRect(g, 72, 72, 72, 36);  // one inch in, an inch wide, half an inch high
  RuntimeGraphicsNextPage(g);
  graphicsForeColorSetter(g, 0, 0x00FF00);
  RuntimeGraphicsFillRect(g, 144, 144, 10, 10);
  // Pixel access takes point coordinates too, and what is written reads back unchanged.
  graphicsPixelSetter(g, 300, 400, 0x123456);
  EXPECT_EQ(graphicsPixelGetter(g, 300, 400), 0x123456);
  RuntimeUnlockObject(g);
  const kwtesting::PrintJobRecord job = kwtesting::PrintJobs().back();
  EXPECT_EQ(job.pageCount, 2);
  EXPECT_TRUE(job.complete);
  EXPECT_EQ(PagePixel(0, Dots(72), Dots(72)), 0xFF0000u);
  EXPECT_EQ(PagePixel(0, Dots(144) - 1, Dots(108) - 1), 0xFF0000u);
  EXPECT_EQ(PagePixel(0, Dots(144) + 1, Dots(90)), 0xFFFFFFu);
  // (312, 312) lies right of the red rectangle, which ends at x 299, but inside the green square,
  // which starts at 300; so it is white on page 0 and green on page 1, showing each page keeps
  // only its own drawing.
  EXPECT_EQ(PagePixel(0, Dots(150), Dots(150)), 0xFFFFFFu) << "the second page's square is not on the first";
  EXPECT_EQ(PagePixel(1, Dots(150), Dots(150)), 0x00FF00u);
  EXPECT_EQ(PagePixel(1, Dots(72) + 5, Dots(72) + 5), 0xFFFFFFu);
}

TEST_F(PrintingTest, TextSizesAreInPointsOnThePage) {
  RuntimeObject* g = RuntimeOpenPrinter(nullptr);
  RuntimeString* font = StringFromCString("Arial");
  graphicsTextFontSetter(g, 0, font);
  StringRelease(font);
  graphicsTextSizeSetter(g, 0, 36);
  // At 150 dots per inch a 36-point font measured in dots would be about 75 high; the 36 to 44
  // range holds only if the height is given back in points.
  const int32_t height = RuntimeGraphicsTextHeight(g);
  EXPECT_GE(height, 36);
  EXPECT_LE(height, 44) << "a 36-point font is about 36 points high, whatever the printer's dots";
  RuntimeUnlockObject(g);
}

TEST_F(PrintingTest, PrintDialogCancelGivesNilAndConfirmationGivesCopies) {
  RuntimeObject* setup = NewSetup();
  // With no preset answer the dialog is treated as cancelled: no Graphics object, no job, and the
  // setup's settings stay null.
  EXPECT_EQ(RuntimeOpenPrinterDialog(setup), nullptr) << "no answer: cancelled";
  EXPECT_EQ(Setup(setup)->deviceMode, nullptr) << "a cancel leaves the settings as they were";
  EXPECT_TRUE(kwtesting::PrintJobs().empty());

  // The preset answer leads to 3 copies and, judging by the width of 792 points checked below, a
  // landscape page.
  kwtesting::PresetPrintDialogAnswer({3, 0, 0, true});
  RuntimeObject* g = RuntimeOpenPrinterDialog(setup);
  ASSERT_NE(g, nullptr);
  const kwtesting::PrintDialogRecord shown = kwtesting::PrintDialogsShown().back();
  EXPECT_EQ(shown.flags, static_cast<unsigned>(PD_RETURNDC | PD_NOSELECTION));
  EXPECT_EQ(shown.copies, 1);
  EXPECT_EQ(shown.maxPage, 0);
  EXPECT_EQ(graphicsCopiesGetter(g, 0), 3);
  EXPECT_EQ(graphicsFirstPageGetter(g, 0), 0);
  EXPECT_EQ(graphicsLastPageGetter(g, 0), 0);
  EXPECT_EQ(graphicsWidthGetter(g, 0), 792) << "landscape was chosen";
  RuntimeUnlockObject(g);
  ASSERT_NE(Setup(setup)->deviceMode, nullptr);

  // The chosen settings serve the next job without a dialog.
  g = RuntimeOpenPrinter(setup);
  EXPECT_EQ(graphicsWidthGetter(g, 0), 792);
  EXPECT_EQ(graphicsCopiesGetter(g, 0), 0) << "only the dialog fills the copies";
  RuntimeUnlockObject(g);
  EXPECT_EQ(kwtesting::PrintDialogsShown().size(), 2u);

  // The handle is taken before the setup is unlocked so it can be checked after the setup is gone.
  HGLOBAL mode = Setup(setup)->deviceMode;
  RuntimeUnlockObject(setup);
  EXPECT_EQ(GlobalSize(mode), 0u) << "the setup frees its settings with itself";
}

// The print and colour dialogs have the owner of the engine's other dialogs: here the MDI frame.
TEST_F(PrintingTest, DialogsAreOwnedByTheEnginesOwnerWindow) {
  // Registering this window as the MDI frame makes it the owner for dialogs. The page setup, print
  // and colour dialogs all run with no preset answer and are cancelled, yet each leaves a record
  // of its owner. The frame is unregistered before it is destroyed.
  HWND frame =
      CreateWindowExA(0, "BUTTON", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  SetMdiWindows(frame, nullptr);
  RuntimeObject* setup = NewSetup();
  EXPECT_FALSE(printerSetupPageSetup(setup));
  EXPECT_EQ(RuntimeOpenPrinterDialog(setup), nullptr);
  int32_t color = 0x123456;
  kwtesting::ClearColorDialogs();
  EXPECT_FALSE(selectColor(&color));
  RuntimeUnlockObject(setup);
  SetMdiWindows(nullptr, nullptr);
  DestroyWindow(frame);
  const std::vector<kwtesting::PrintDialogRecord> printing = kwtesting::PrintDialogsShown();
  ASSERT_EQ(printing.size(), 2u);
  for (const auto& record : printing) EXPECT_EQ(record.owner, frame);
  const std::vector<kwtesting::ColorDialogRecord> colours = kwtesting::ColorDialogsShown();
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_EQ(colours[0].owner, frame);
}

// A cancelled page setup returns false and leaves the device names null; a confirmed one keeps
// them. Selector 8 then reports 792 instead of the default 612.
TEST_F(PrintingTest, PageSetupKeepsTheChosenSettings) {
  RuntimeObject* setup = NewSetup();
  kwtesting::PresetPrintDialogCancel();
  EXPECT_FALSE(printerSetupPageSetup(setup));
  EXPECT_EQ(Setup(setup)->deviceNames, nullptr);
  kwtesting::PresetPrintDialogAnswer({1, 2, 4, true});
  EXPECT_TRUE(printerSetupPageSetup(setup));
  const kwtesting::PrintDialogRecord shown = kwtesting::PrintDialogsShown().back();
  EXPECT_EQ(shown.minPage, 1);
  EXPECT_EQ(shown.maxPage, 65535);
  EXPECT_NE(Setup(setup)->deviceNames, nullptr);
  EXPECT_EQ(printerSetupInfoGetter(setup, 8), 792) << "the page is turned";
  EXPECT_TRUE(kwtesting::PrintJobs().empty()) << "page setup prints nothing";
  RuntimeUnlockObject(setup);
}

// Asking for information without any dialog fetches the default printer's settings and keeps them
// in the setup. Unknown selectors, 10 and -1, give 0. A nil setup still answers selector 8 with
// 612. String selector 0 gives nil.
TEST_F(PrintingTest, PrinterInformationComesFromTheDefaultPrinterWhenNeverShown) {
  RuntimeObject* setup = NewSetup();
  const struct {
    int32_t selector;
    int32_t value;
  } cases[] = {{0, 150}, {1, 150}, {2, 12},  {3, 12},  {4, 600}, {5, 780},
               {6, 0},   {7, 0},   {8, 612}, {9, 792}, {10, 0},  {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(printerSetupInfoGetter(setup, c.selector), c.value) << c.selector;
  EXPECT_NE(Setup(setup)->deviceMode, nullptr) << "the default settings are kept";
  EXPECT_TRUE(kwtesting::PrintDialogsShown().empty());
  EXPECT_EQ(printerSetupInfoGetter(nullptr, 8), 612);
  EXPECT_EQ(printerSetupStringGetter(setup, 0), nullptr);
  RuntimeUnlockObject(setup);
}

}  // namespace
