// Menus: building and changing them by position, the menu bar in the frame, and the test
// interface's shortcuts that choose items through the menu loop with the keyboard.
#include <gtest/gtest.h>

#include "tests/platform/menu_test_support.h"

namespace {

using namespace menutest;

TEST_F(MenuTest, TheBarTakesItsRoomFromTheClientAreaAndIsHitAsMenu) {
  // The wanted client area in screen coordinates: 300 by 200 pixels with its corner at (200, 150).
  RECT bounds = {200, 150, 500, 350};
  RECT adjusted = bounds;
  // TRUE says the window has a menu, so the frame also grows upward by the bar's height. The
  // created window's client area can then land exactly on bounds.
  ASSERT_TRUE(AdjustWindowRectEx(&adjusted, FrameStyle, TRUE, 0));
  HWND window = CreateWindowExA(0, RecordingClass, "", FrameStyle, adjusted.left, adjusted.top,
                                adjusted.right - adjusted.left, adjusted.bottom - adjusted.top, nullptr, MakeBar(),
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  kwtesting::WindowDescription described;
  ASSERT_TRUE(kwtesting::DescribeWindow(window, &described));
  EXPECT_EQ(described.clientRect.left, bounds.left);
  EXPECT_EQ(described.clientRect.top, bounds.top);
  EXPECT_EQ(described.clientRect.right, bounds.right);
  EXPECT_EQ(described.clientRect.bottom, bounds.bottom);

  RECT entry;
  // Entry 0 is File. The bar lies above the client area, so its bottom is at most bounds.top, and
  // a point 2 pixels inside it must hit-test as the menu.
  ASSERT_TRUE(kwtesting::MenuBarEntryRectangle(window, 0, &entry));
  EXPECT_LT(entry.bottom, bounds.top + 1);
  EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(entry.left + 2, entry.top + 2)), HTMENU);
  RECT second;
  ASSERT_TRUE(kwtesting::MenuBarEntryRectangle(window, 1, &second));
  // Entries are laid out left to right with no gap: Edit begins where File ends.
  EXPECT_EQ(second.left, entry.right) << "entries lie side by side";

  // Without the bar the client area grows by the bar's height and the window hears of it.
  Received().clear();
  RECT before;
  GetClientRect(window, &before);
  // The handle is taken before SetMenu detaches the bar. A detached bar is not destroyed with its
  // window, so it is destroyed by hand at the end.
  HMENU bar = GetMenu(window);
  ASSERT_TRUE(SetMenu(window, nullptr));
  RECT after;
  GetClientRect(window, &after);
  // For example, with SM_CYMENU at 20 the client bottom moves from 200 to 220.
  EXPECT_EQ(after.bottom - before.bottom, GetSystemMetrics(SM_CYMENU));
  // Received was cleared before SetMenu, so the first WM_SIZE found is the one the bar's removal
  // caused.
  const ReceivedMessage* size = FirstReceived(window, WM_SIZE);
  ASSERT_NE(size, nullptr);
  // WM_SIZE carries the new client height in the high word of lParam. That height equals
  // after.bottom because a client rectangle's top is 0.
  EXPECT_EQ(HIWORD(size->lParam), after.bottom);
  EXPECT_TRUE(DestroyMenu(bar));
}

// Positions shift as items come and go. Each check uses the order after the earlier steps: One,
// Two, Three, separator, and later Zwei, Three, separator.
TEST_F(MenuTest, ItemsAreInsertedDeletedEnabledAndCheckedByPosition) {
  HMENU menu = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING | MF_BYPOSITION, 1000, "One"));
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING | MF_BYPOSITION, 1002, "Three"));
  ASSERT_TRUE(InsertMenuA(menu, 1, MF_STRING | MF_BYPOSITION, 1001, "Two"));
  // Position 99 lies past the last item, so the separator lands at position 3.
  ASSERT_TRUE(InsertMenuA(menu, 99, MF_SEPARATOR | MF_BYPOSITION, 0, nullptr)) << "past the end appends";
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 1), 1001u);
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);

  // EnableMenuItem answers the item's previous state, and -1 for a position that has no item.
  EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYPOSITION | MF_ENABLED), static_cast<BOOL>(MF_GRAYED)) << "the previous state";
  EnableMenuItem(menu, 2, MF_BYPOSITION | MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(menu, 0, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
  // MF_BYCOMMAND finds 1001, which is Two. The check on position 0 went to One, which is deleted
  // below.
  EXPECT_EQ(CheckMenuItem(menu, 1001, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED) << "by command identifier";
  EXPECT_EQ(EnableMenuItem(menu, 9, MF_BYPOSITION | MF_GRAYED), -1);

  // The text of an item is replaced with the string type.
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<char*>("Zwei");
  // TRUE makes 1 a position, so Two becomes Zwei and keeps its identifier 1001 and its check mark.
  ASSERT_TRUE(SetMenuItemInfoA(menu, 1, TRUE, &info));

  // After One is deleted, Zwei is at 0, Three at 1 and the separator at 2. Position 7 does not
  // exist, so the second delete fails.
  ASSERT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
  EXPECT_FALSE(DeleteMenu(menu, 7, MF_BYPOSITION));
  std::vector<kwtesting::MenuItemState> items = kwtesting::ListMenuItems(menu);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, "Zwei");
  EXPECT_EQ(items[0].id, 1001u);
  EXPECT_TRUE(items[0].enabled);
  EXPECT_TRUE(items[0].checked);
  EXPECT_EQ(items[1].text, "Three");
  EXPECT_FALSE(items[1].enabled);
  EXPECT_FALSE(items[1].checked);
  EXPECT_TRUE(items[2].separator);

  char text[8];
  info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE;
  info.dwTypeData = text;
  // On the way in, cch gives the buffer's size. On return it holds the text's length without the
  // terminator: 5 for "Three", which fits in 8.
  info.cch = sizeof text;
  // FALSE makes 1002 a command identifier (Three's), not a position.
  ASSERT_TRUE(GetMenuItemInfoA(menu, 1002, FALSE, &info));
  EXPECT_STREQ(text, "Three");
  EXPECT_EQ(info.cch, 5u);
  EXPECT_EQ(info.fState & MFS_GRAYED, MF_GRAYED);
  ASSERT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), -1) << "a destroyed menu's handle is stale";
}

// ChooseMenuItem answers Chosen, Grey, NotFound or NoMenu. The chosen command is posted, so it
// shows only after PumpMessages.
TEST_F(MenuTest, ChoosingAnItemWalksTheBarWithTheKeyboardThenDeliversItsCommand) {
  HWND window = CreateWithBar(MakeBar());
  ASSERT_NE(window, nullptr);
  Received().clear();
  ASSERT_EQ(kwtesting::ChooseMenuItem(window, {"File", "Open"}), kwtesting::MenuChoice::Chosen);
  // WM_INITMENU reached the window before the call returned, then the submenu's WM_INITMENUPOPUP.
  Sequence opened = ReceivedAmong({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], std::make_pair(window, WM_INITMENU));
  EXPECT_EQ(opened[1], std::make_pair(window, WM_INITMENUPOPUP));
  // WM_INITMENU carries the bar's handle, and WM_INITMENUPOPUP carries File's, which MakeBar keeps
  // in file_.
  EXPECT_EQ(FirstReceived(window, WM_INITMENU)->wParam, reinterpret_cast<WPARAM>(GetMenu(window)));
  EXPECT_EQ(FirstReceived(window, WM_INITMENUPOPUP)->wParam, reinterpret_cast<WPARAM>(file_));
  EXPECT_TRUE(MenuWindows().empty()) << "the menus closed";
  kwtesting::PumpMessages();
  // Open has identifier 1001 in MakeBar.
  ASSERT_EQ(CommandsOf(window), std::vector<UINT>{1001}) << "the identifier in the low word, 0 in the high word";
  EXPECT_EQ(FirstReceived(window, WM_COMMAND)->lParam, 0);

  struct Case {
    std::vector<std::string> path;
    kwtesting::MenuChoice expected;
  };
  // Every case uses the same window. Close was created grey. File and Recent are submenus, and
  // Open has none, so those paths find nothing to choose. The two Chosen cases add Undo 1010 and
  // Two 1101.
  const Case cases[] = {
      {{"File", "Close"}, kwtesting::MenuChoice::Grey},
      {{"File", "Nothing"}, kwtesting::MenuChoice::NotFound},
      {{"File"}, kwtesting::MenuChoice::NotFound},  // a submenu opens, it is not chosen
      {{"File", "Recent"}, kwtesting::MenuChoice::NotFound},
      {{"File", "Open", "More"}, kwtesting::MenuChoice::NotFound},
      {{"Edit", "undo"}, kwtesting::MenuChoice::Chosen},  // names fold; the accelerator is no part of them
      {{"File", "Recent", "Two"}, kwtesting::MenuChoice::Chosen},
  };
  for (const Case& c : cases) EXPECT_EQ(kwtesting::ChooseMenuItem(window, c.path), c.expected) << c.path.back();
  kwtesting::PumpMessages();
  EXPECT_EQ(CommandsOf(window), (std::vector<UINT>{1001, 1010, 1101}));
  // The menu loop has ended after every case, including the Grey and NotFound ones.
  EXPECT_FALSE(kwtesting::DescribeMenuLoop().running);
}

// The procedure greys position 2 of the bar's first submenu each time WM_INITMENU arrives, before
// passing the message on to the recording procedure. In MakeBar's File that is Open, which comes
// after New and the separator.
LRESULT CALLBACK GreyingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The enabling pass of an application: Open is grey whenever the menu opens.
  if (message == WM_INITMENU) EnableMenuItem(GetSubMenu(reinterpret_cast<HMENU>(wParam), 0), 2, MF_BYPOSITION | MF_GRAYED);
  return RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(MenuTest, TheStateSetWhileTheBarOpensDecides) {
  RegisterExtraClass("KWTestGreying", GreyingProcedure);
  HWND window = CreateWindowExA(0, "KWTestGreying", "", FrameStyle, 100, 100, 400, 300, nullptr, MakeBar(), nullptr,
                                nullptr);
  // Open was created enabled, so Grey shows the choice reads the state left by WM_INITMENU, not
  // the state before the bar opened.
  EXPECT_EQ(kwtesting::ChooseMenuItem(window, {"File", "Open"}), kwtesting::MenuChoice::Grey);
  EXPECT_EQ(kwtesting::ChooseMenuItem(window, {"Edit", "Undo"}), kwtesting::MenuChoice::Chosen);
  EXPECT_TRUE(kwtesting::OpenMenuBar(window));
  kwtesting::PumpMessages();
  EXPECT_EQ(CommandsOf(window), std::vector<UINT>{1010});
  // WM_INITMENU arrives three times: once for each ChooseMenuItem and once for OpenMenuBar, which
  // adds no command.
  EXPECT_EQ(ParametersOf(window, WM_INITMENU).size(), 3u) << "each use opened the bar";
}

TEST_F(MenuTest, AWindowTakesItsBarAlongWhenDestroyed) {
  HMENU bar = MakeBar();
  // MakeBar overwrites file_ on every call, so this bar's submenu is saved before the second
  // MakeBar.
  HMENU submenu = file_;
  HWND window = CreateWithBar(bar);
  HMENU detached = MakeBar();
  HWND other = CreateWithBar(detached);
  // Detaching the second bar means destroying other leaves it alive.
  ASSERT_TRUE(SetMenu(other, nullptr));
  // FALSE asks for the window's own copy of the system menu, which is destroyed with the window.
  HMENU systemMenu = GetSystemMenu(window, FALSE);
  ASSERT_NE(systemMenu, nullptr);
  DestroyWindow(window);
  DestroyWindow(other);
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(submenu)) << "submenus go with their menu";
  EXPECT_FALSE(IsMenu(systemMenu)) << "so does the window's system menu";
  EXPECT_TRUE(IsMenu(detached)) << "a detached bar stays";
  EXPECT_TRUE(DestroyMenu(detached));
  // The second DestroyMenu fails because the handle no longer names a menu.
  EXPECT_FALSE(DestroyMenu(detached));
  // other was left with no bar, so there is nothing to walk or open.
  EXPECT_EQ(kwtesting::ChooseMenuItem(other, {"File", "New"}), kwtesting::MenuChoice::NoMenu);
  EXPECT_FALSE(kwtesting::OpenMenuBar(other));
}

// A submenu may also be an entry of the bar without text: such an entry takes no room, is never
// hit, painted or walked to, and the submenu stays reachable through its named entry.
TEST_F(MenuTest, NamelessPopupEntriesOfTheBarTakeNoRoom) {
  // recent serves twice: as the bar's nameless first entry and as File's Recent submenu.
  HMENU recent = CreatePopupMenu();
  AppendMenuA(recent, MF_STRING | MF_BYPOSITION, 1100, "One");
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(recent), "Recent");
  AppendMenuA(file, MF_SEPARATOR | MF_BYPOSITION, 1101, nullptr);
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(recent), "");
  AppendMenuA(bar, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(file), "&File");
  // A null text also makes a nameless entry, here at position 2.
  AppendMenuA(bar, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), nullptr);
  HWND window = CreateWithBar(bar);
  HWND plain = CreateWithBar(MakeBar());
  kwtesting::PumpMessages();  // both frames painted

  RECT entry, plainEntry;
  // Nameless entries have no rectangle on the bar.
  EXPECT_FALSE(kwtesting::MenuBarEntryRectangle(window, 0, &entry));
  EXPECT_FALSE(kwtesting::MenuBarEntryRectangle(window, 2, &entry));
  ASSERT_TRUE(kwtesting::MenuBarEntryRectangle(window, 1, &entry));
  ASSERT_TRUE(kwtesting::MenuBarEntryRectangle(plain, 0, &plainEntry));
  RECT frame, plainFrame;
  GetWindowRect(window, &frame);
  GetWindowRect(plain, &plainFrame);
  // File keeps the same offset from the frame's left edge as in plain, so the nameless entry
  // before it took no width.
  EXPECT_EQ(entry.left - frame.left, plainEntry.left - plainFrame.left) << "File is the bar's first entry shown";
  DestroyWindow(plain);  // it lies on top of the other

  // F10 highlights File, the first entry shown, and the arrows never stop on the others.
  int highlighted = -1;
  int afterRight = -1;
  // These steps run inside the loop that F10 starts. The first reads the highlight and presses
  // Right. The second reads it again and presses Esc. File is the only shown entry, so Right has
  // nowhere else to stop.
  WhenIdle({[&] {
              highlighted = kwtesting::DescribeMenuLoop().barSelected;
              kwtesting::PressKey(VK_RIGHT);
              return true;
            },
            [&] {
              afterRight = kwtesting::DescribeMenuLoop().barSelected;
              kwtesting::PressKey(VK_ESCAPE);
              return true;
            }});
  kwtesting::PressKey(VK_F10);
  kwtesting::PumpMessages();
  EXPECT_EQ(highlighted, 1);
  EXPECT_EQ(afterRight, 1);
  // The path reaches One 1100 through File's Recent, not through the nameless entry.
  EXPECT_EQ(kwtesting::ChooseMenuItem(window, {"File", "Recent", "One"}), kwtesting::MenuChoice::Chosen);
  kwtesting::PumpMessages();
  EXPECT_EQ(CommandsOf(window), std::vector<UINT>{1100});
  EXPECT_EQ(kwtesting::ListMenuItems(bar)[0].text, "");
  EXPECT_EQ(GetMenuItemID(file, 1), 1101u) << "a separator keeps its identifier";

  // The bar takes the shared submenu with it once, whichever entry reaches it first.
  DestroyWindow(window);
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(file));
  // All three handles are gone even though recent hangs from two entries.
  EXPECT_FALSE(IsMenu(recent));
}

}  // namespace
