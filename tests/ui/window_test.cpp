/*
 * Tests how windows are built from description blocks and how they live and close. The WindowTest
 * fixture registers four project classes, including a window class whose handlers append "<title>
 * Event" to a shared log. Each test checks the order of events through that log, together with the
 * styles, positions and reference counts. A test creates windows with Create, which returns a
 * referenced object, and unlocks every object it was handed; TearDown closes whatever is still
 * open.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testing/testing.h"
#include "ui/control_table.h"
#include "ui/property_text.h"
#include "ui/window_frames.h"
#include "ui/window_properties.h"
#include "ui/window_registry.h"
#include "window_test_support.h"

namespace {

using uitest::Log;
using windowtest::CloseDuringOpen;
using windowtest::Pairs;
using windowtest::Refusals;
using windowtest::WindowBlock;
using windowtest::WindowTest;

// Every Frame with every Placement: the kind and style the frame table gives, and a client area
// at the stored bounds moved by the placement rule, which the synchronisation then keeps.
TEST_F(WindowTest, FramesAndPlacementsGiveTheirStyleAndClientArea) {
  // One row per Frame value. A Placement of 0 means the frame's defaultPlacement, and modal tells
  // whether creating the window makes it the top modal window.
  const struct {
    int32_t frame;
    int32_t kind;
    int32_t defaultPlacement;
    DWORD present;  // style bits the window must have (with close box, grow and zoom set)
    DWORD absent;
    bool modal;
  } frames[] = {
      {0, 8, 4, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_SYSMENU, WS_POPUP, false},
      {1, 3, 2, WS_POPUP | WS_CAPTION, WS_THICKFRAME | WS_SYSMENU, true},
      {2, 2, 2, WS_POPUP | WS_DLGFRAME, WS_THICKFRAME | WS_BORDER | WS_SYSMENU, true},
      {3, 1, 0, WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX | WS_SYSMENU, WS_DLGFRAME, false},
      {4, 4, 2, WS_POPUP | WS_BORDER, WS_DLGFRAME | WS_THICKFRAME, true},
      {5, 5, 2, WS_POPUP | WS_BORDER, WS_DLGFRAME | WS_THICKFRAME, true},
      {6, 6, 4, WS_CAPTION | WS_MAXIMIZEBOX | WS_SYSMENU, WS_POPUP | WS_THICKFRAME, false},
      {7, 9, 0, WS_POPUP | WS_THICKFRAME | WS_SYSMENU, WS_DLGFRAME, false},
  };
  // Stored bounds: left 20, top 30, width 200, height 100 (right 220, bottom 130).
  auto offset = [](int32_t placement) -> POINT {
    // Each offset is checked against the stored bounds. Placements 1 to 3 move the client area by
    // (402, 223), so its left is 20 + 402 = 422 and its top is 30 + 223 = 253. Placement 0 moves
    // it by (4, 100), and placement 4 by (10, 50).
    switch (placement) {
      case 0:
        return {4, 100};
      case 1:
      case 2:
      case 3:
        return {(1024 - 220) / 2, (1024 - 130) / 4};
      default:
        return {10, 50};
    }
  };
  // The expected offsets are worked out from a 1024-pixel screen, so a different width would
  // change every expectation below.
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  for (const auto& row : frames) {
    for (int32_t placement = 0; placement <= 4; placement++) {
      SCOPED_TRACE("Frame " + std::to_string(row.frame) + ", Placement " + std::to_string(placement));
      Pairs properties = {{"Frame", std::to_string(row.frame)},
                          {"Placement", std::to_string(placement)},
                          {"Left", "20"},
                          {"Top", "30"},
                          {"Width", "200"},
                          {"Height", "100"},
                          {"CloseBox", "True"},
                          {"GrowIcon", "True"},
                          {"ZoomIcon", "True"}};
      RuntimeObject* window = Create(WindowBlock(PlainWindow, properties));
      ASSERT_NE(window, nullptr);
      WindowView* view = AsWindow(window)->view;
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->kind, row.kind);
      // Placement 0 is stored as the frame's default, so it reads back as that default and not as
      // 0.
      EXPECT_EQ(windowPlacementGetter(window, 0), placement ? placement : row.defaultPlacement);
      DWORD style = static_cast<DWORD>(GetWindowLongA(view->handle, GWL_STYLE));
      EXPECT_EQ(style & row.present, row.present);
      EXPECT_EQ(style & row.absent, 0u);
      EXPECT_EQ(TopModalWindow() == view->handle, row.modal);
      EXPECT_FALSE(IsWindowVisible(view->handle));  // shown by the next synchronisation

      POINT moved = offset(placement ? placement : row.defaultPlacement);
      RECT expected = {20 + moved.x, 30 + moved.y, 220 + moved.x, 130 + moved.y};
      // Creating a window leaves it hidden; this call both shows it and places its client area.
      SynchroniseWindows();
      EXPECT_TRUE(IsWindowVisible(view->handle));
      RECT client = ClientOnScreen(view->handle);
      EXPECT_EQ(client.left, expected.left);
      EXPECT_EQ(client.top, expected.top);
      EXPECT_EQ(client.right, expected.right);
      EXPECT_EQ(client.bottom, expected.bottom);
      EXPECT_EQ(windowPosGetter(window, WindowLeftSelector), expected.left);
      EXPECT_EQ(windowPosGetter(window, WindowTopSelector), expected.top);

      // Closing drops the view and the modal state. The caller's reference still has to be
      // released afterwards.
      RuntimeCloseWindow(window);
      EXPECT_EQ(AsWindow(window)->view, nullptr);
      EXPECT_EQ(TopModalWindow(), nullptr);
      RuntimeUnlockObject(window);
    }
  }
}

TEST_F(WindowTest, CentredPlacementUsesTheScreenWidthForBothOffsets) {
  // The bounds are 400 wide and 300 high. Left is (1024 - 400) / 2 = 312, and top is (1024 - 300)
  // / 4 = 181, so the vertical offset is also taken from the screen width.
  PortRect placed = PlaceBounds({0, 0, 300, 400}, 2, 1024);
  EXPECT_EQ(placed.left, 312);
  EXPECT_EQ(placed.top, 181);
  EXPECT_EQ(placed.right, 712);
  EXPECT_EQ(placed.bottom, 481);
  // A kind the frame table never gives is a document window; an unknown placement stays put.
  EXPECT_EQ(StyleOfKind(12, false, false, false).style & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(PlaceBounds({5, 6, 7, 8}, 9, 1024), (PortRect{5, 6, 7, 8}));
}

TEST_F(WindowTest, PropertyTextsConvertByTheirType) {
  const struct {
    const char* text;
    int32_t value;
  } decimals[] = {{"1,024", 1024}, {"12px", 12}, {"-1,5", -15}, {"none", 0}, {"", 0}, {"4294967297", 1}};
  for (const auto& row : decimals) {
    RuntimeString* text = StringFromCString(row.text);
    EXPECT_EQ(DecimalValue(text), row.value) << row.text;
    StringRelease(text);
  }
  // Property names match in any case ("closebox"). Only "true", in any case, turns a boolean on,
  // so "1" and "yes" leave it off. Unknown and read-only properties are ignored.
  RuntimeObject* window = Create(WindowBlock(PlainWindow, {{"closebox", "true"},
                                                           {"GrowIcon", "TRUE"},
                                                           {"ZoomIcon", "1"},
                                                           {"Visible", "yes"},
                                                           {"Title", "Converted"},
                                                           {"BackColor", "16,711,680"},
                                                           {"NoSuchProperty", "7"},
                                                           {"ControlCount", "5"},
                                                           {"MinWidth", "-1,5"}}));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(windowCloseBoxGetter(window, 0));
  EXPECT_TRUE(windowGrowIconGetter(window, 0));
  EXPECT_FALSE(windowZoomIconGetter(window, 0));
  EXPECT_FALSE(WindowVisibleGetter(window, 0));
  // "16,711,680" becomes 16711680 once its commas are skipped, which is 0xFF0000.
  EXPECT_EQ(windowBackColorGetter(window, 0), 0xFF0000);
  EXPECT_EQ(AsWindow(window)->minWidth, -15);
  EXPECT_EQ(windowControlCountGetter(window, 0), 0);  // read-only: skipped
  char title[32] = {};
  GetWindowTextA(AsWindow(window)->view->handle, title, sizeof title);
  EXPECT_STREQ(title, "Converted");
  // A window whose Visible is false is not shown by the synchronisation, until shown.
  SynchroniseWindows();
  EXPECT_FALSE(IsWindowVisible(AsWindow(window)->view->handle));
  RuntimeShowWindow(window);
  EXPECT_TRUE(IsWindowVisible(AsWindow(window)->view->handle));
  RuntimeHideWindow(window);
  EXPECT_FALSE(IsWindowVisible(AsWindow(window)->view->handle));
  RuntimeUnlockObject(window);
}

TEST_F(WindowTest, BlocksThatNameNoWindowClassYieldNoWindow) {
  // Class index 99 is outside the four project classes, and class 3 is not a window. Both blocks
  // give nullptr.
  EXPECT_EQ(Create(WindowBlock(99, {{"Title", "Nowhere"}})), nullptr);
  EXPECT_EQ(Create(WindowBlock(NotAWindow, {{"Title", "Object"}})), nullptr);
  // A block cut short still makes the window from what it holds.
  std::vector<uint8_t> block = WindowBlock(LoggingWindow, {{"Title", "Cut"}}, {{PaneControl, {{"Name", "Lost"}}}});
  // The leading 32-bit count is rewritten to claim three fewer bytes than follow it. The window
  // still opens, but the control "Lost" logs neither CreatePane nor Open.
  uint32_t shorter = static_cast<uint32_t>(block.size() - 4 - 3);
  memcpy(block.data(), &shorter, 4);
  RuntimeObject* window = Create(block);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Cut Open"}));
  RuntimeUnlockObject(window);
}

// Controls are made in description order, get their panes after all exist, open before the
// window, and close before it; the window's variable holds it until it closes.
TEST_F(WindowTest, ControlsAreCreatedOpenedAndClosedInDescriptionOrder) {
  RuntimeObject* variable = nullptr;
  RuntimeObject* window = Create(
      WindowBlock(LoggingWindow, {{"Title", "Main"}, {"Width", "300"}, {"Height", "200"}},
                  {{PaneControl, {{"Name", "First"}, {"Left", "10"}, {"Top", "10"}, {"Width", "50"}, {"Height", "20"}}},
                   {PaneControl, {{"Name", "Item"}, {"Index", "0"}, {"Visible", "False"}}},
                   {PaneControl, {{"Name", "Item"}, {"Index", "1"}, {"Enabled", "False"}}}}),
      &variable);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(variable, window);
  // After creation the reference count is 3.
  EXPECT_EQ(window->count, 3);  // the caller's, the variable's and the view's
  // Every control gets its pane in description order, and the pane's own entries follow its
  // CreatePane. The controls then open in the same order, and the window opens last.
  EXPECT_EQ(Log(), (std::vector<std::string>{"First CreatePane", "Item CreatePane", "Item notify 8", "Item hidden",
                                             "Item CreatePane", "Item notify 6", "First Open", "Item Open", "Item Open",
                                             "Main Open"}));
  EXPECT_EQ(windowControlCountGetter(window, 0), 3);
  // Controls are numbered from 0, so index 3 is past the three controls. A control this returns
  // carries a reference, which the test releases at the end.
  RuntimeObject* second = windowControl(window, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(AsControl(second)->index, 0);
  EXPECT_FALSE(AsControl(second)->pane->visible);
  RuntimeObject* third = windowControl(window, 2);
  EXPECT_FALSE(AsControl(third)->pane->enabled);
  EXPECT_EQ(AsControl(third)->pane->control, third);
  // The table is keyed by the lower-cased name, "$" and the control's index, so "item$1" finds the
  // third control.
  RuntimeString* key = StringFromCString("item$1");
  EXPECT_EQ(ControlTableLookup(AsWindow(window)->controlTable, key), third);
  StringRelease(key);
  EXPECT_EQ(windowControl(window, 3), nullptr);
  // One control set per name, with the texts of its first member.
  ASSERT_NE(AsWindow(window)->controlSets, nullptr);
  EXPECT_STREQ(StringCText(AsWindow(window)->controlSets->name), "Item");
  EXPECT_EQ(AsWindow(window)->controlSets->index, 0);
  ASSERT_NE(AsWindow(window)->controlSets->next, nullptr);
  EXPECT_EQ(AsWindow(window)->controlSets->next->next, nullptr);

  Log().clear();
  RuntimeCloseWindow(window);
  // CancelClose comes first and is raised only on the window. The controls then close in
  // description order, before the window.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"Main CancelClose", "First Close", "Item Close", "Item Close", "Main Close"}));
  EXPECT_EQ(variable, nullptr);
  EXPECT_EQ(AsControl(second)->pane, nullptr);  // the pane closed with the window
  EXPECT_EQ(windowControlCountGetter(window, 0), 0);
  // Closing drops the variable's and the view's references, which leaves only the caller's.
  EXPECT_EQ(window->count, 1);
  RuntimeUnlockObject(second);
  RuntimeUnlockObject(third);
  RuntimeUnlockObject(window);
}

TEST_F(WindowTest, CancelCloseTrueKeepsTheWindowAndRaisesNoClose) {
  RuntimeObject* window = Create(WindowBlock(LoggingWindow, {{"Title", "Kept"}}));
  Log().clear();
  // Each refusal makes LogCancelClose return 1, which keeps the window open. RuntimeCloseWindow
  // and WM_CLOSE both ask CancelClose, and the two of them use up both refusals.
  Refusals() = 2;
  RuntimeCloseWindow(window);
  SendMessageA(AsWindow(window)->view->handle, WM_CLOSE, 0, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Kept CancelClose", "Kept CancelClose"}));
  EXPECT_NE(AsWindow(window)->view, nullptr);
  EXPECT_TRUE(AnyLanguageWindow());
  // No refusals are left, so this WM_CLOSE closes the window.
  SendMessageA(AsWindow(window)->view->handle, WM_CLOSE, 0, 0);
  EXPECT_EQ(AsWindow(window)->view, nullptr);
  EXPECT_FALSE(AnyLanguageWindow());  // the last window is gone: the loop quits outside MDI mode
  RuntimeUnlockObject(window);
}

TEST_F(WindowTest, AWindowClosedDuringItsOpenIsReturnedAsNil) {
  RuntimeObject* variable = nullptr;
  // LogOpen closes any window with this title from inside its Open handler. Create then yields
  // nullptr and leaves the variable empty.
  CloseDuringOpen() = "Brief";
  EXPECT_EQ(Create(WindowBlock(LoggingWindow, {{"Title", "Brief"}}), &variable), nullptr);
  EXPECT_EQ(variable, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Brief Open", "Brief CancelClose", "Brief Close"}));
  EXPECT_FALSE(AnyLanguageWindow());
}

// A document window owns the windows made after it; closing it closes them first, since the
// native owner would take them with it.
TEST_F(WindowTest, OwnedWindowsCloseBeforeTheirOwner) {
  RuntimeObject* document = Create(WindowBlock(LoggingWindow, {{"Title", "Document"}, {"Frame", "0"}}));
  RuntimeObject* palette = Create(WindowBlock(LoggingWindow, {{"Title", "Palette"}, {"Frame", "3"}}));
  RuntimeObject* other = Create(WindowBlock(LoggingWindow, {{"Title", "Second"}, {"Frame", "0"}}));
  HWND documentWindow = AsWindow(document)->view->handle;
  // Both later windows are owned by the first document window, including the second document
  // window (Frame 0).
  EXPECT_EQ(GetWindow(AsWindow(palette)->view->handle, GW_OWNER), documentWindow);
  EXPECT_EQ(GetWindow(AsWindow(other)->view->handle, GW_OWNER), documentWindow);
  SynchroniseWindows();
  EXPECT_EQ(getWindowCount(), 3);
  // Window indices start at 0, so index 2 of 3 is the back-most window. getWindow hands over a
  // reference.
  RuntimeObject* back = getWindow(2);
  EXPECT_EQ(back, document);  // owned windows stay in front of their owner
  RuntimeUnlockObject(back);
  EXPECT_EQ(getWindow(3), nullptr);

  Log().clear();
  RuntimeCloseWindow(document);
  // Only the owner is asked CancelClose. The owned windows close newest first, and the owner
  // closes after them.
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"Document CancelClose", "Second Close", "Palette Close", "Document Close"}));
  EXPECT_EQ(getWindowCount(), 0);
  for (RuntimeObject* window : {document, palette, other}) {
    EXPECT_EQ(AsWindow(window)->view, nullptr);
    RuntimeUnlockObject(window);
  }
}

// A modal window runs the loop until it closes; meanwhile the other windows refuse the mouse
// with a beep.
TEST_F(WindowTest, ShowModalRunsTheLoopUntilTheWindowCloses) {
  RuntimeObject* document = Create(WindowBlock(
      LoggingWindow, {{"Title", "Document"}, {"Left", "0"}, {"Top", "0"}, {"Width", "300"}, {"Height", "200"}}));
  RuntimeObject* variable = nullptr;
  RuntimeObject* dialog = Create(
      WindowBlock(LoggingWindow, {{"Title", "Dialog"}, {"Frame", "1"}, {"Width", "100"}, {"Height", "60"}}), &variable);
  HWND documentWindow = AsWindow(document)->view->handle;
  HWND dialogWindow = AsWindow(dialog)->view->handle;
  // The dialog (Frame 1, modal) is owned by the document window made before it.
  EXPECT_EQ(GetWindow(dialogWindow, GW_OWNER), documentWindow);
  SynchroniseWindows();
  ShowWindow(documentWindow, SW_SHOW);
  kwtesting::PumpMessages();
  // Beeps from earlier setup are cleared, so that only the modal loop's beeps are counted.
  kwtesting::ClearBeeps();

  // Queued for the modal loop: a click on the document, then the close message twice (the first
  // refused).
  POINT inside = kwtesting::ScreenPoint(documentWindow, 10, 10);
  RECT dialogRect;
  GetWindowRect(dialogWindow, &dialogRect);
  // The click must land on the document and not on the dialog; otherwise it would not test the
  // refusal.
  ASSERT_FALSE(inside.x >= dialogRect.left && inside.x < dialogRect.right && inside.y >= dialogRect.top &&
               inside.y < dialogRect.bottom);
  kwtesting::Click(inside.x, inside.y);
  // The first posted WM_CLOSE is refused, and the second one closes the dialog and ends
  // RuntimeShowModal.
  Refusals() = 1;
  PostMessageA(dialogWindow, WM_CLOSE, 0, 0);
  PostMessageA(dialogWindow, WM_CLOSE, 0, 0);
  Log().clear();
  RuntimeShowModal(dialog);

  EXPECT_EQ(AsWindow(dialog)->view, nullptr);
  EXPECT_EQ(variable, nullptr);
  // Exactly one beep, of type 0, is expected: the one for the refused click on the document.
  EXPECT_EQ(kwtesting::BeepsSounded(), (std::vector<unsigned>{0}));
  // The lambda returns Log().size() for an entry that is missing, so the next check proves that
  // "Dialog Close" is present.
  auto position = [](const char* entry) { return std::find(Log().begin(), Log().end(), entry) - Log().begin(); };
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "Dialog CancelClose"), 2);
  EXPECT_LT(position("Dialog Close"), static_cast<long>(Log().size()));
  // The document became active only when the dialog had gone.
  EXPECT_GT(position("Document Activate"), position("Dialog Close"));
  EXPECT_EQ(GetActiveWindow(), documentWindow);
  RuntimeUnlockObject(dialog);
  RuntimeUnlockObject(document);
}

}  // namespace
