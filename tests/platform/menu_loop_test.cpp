// The menu loop of a window's bar, used with the mouse and the keyboard through input
// injection: popup windows that show the menus, highlighting, submenus, grey items, Esc and
// clicks outside, the messages in Win32's order, and the loop keeping timers and posted
// messages flowing.
#include <gtest/gtest.h>

#include <map>

#include "tests/platform/menu_test_support.h"

namespace {

using namespace menutest;

class MenuLoopTest : public MenuTest {
 protected:
  // The open menus as "bar 0" (an entry highlighted, no menu open) or "File 2 > Recent -1"
  // (each open menu with its highlighted item); "closed" once the loop has ended.
  std::string State() {
    kwtesting::MenuLoopDescription loop = kwtesting::DescribeMenuLoop();
    if (!loop.running) return "closed";
    if (loop.popups.empty()) return "bar " + std::to_string(loop.barSelected);
    const std::map<HMENU, std::string> names = {{file_, "File"}, {recent_, "Recent"}, {edit_, "Edit"}};
    std::string state;
    for (const kwtesting::OpenMenu& open : loop.popups) {
      if (!state.empty()) state += " > ";
      auto name = names.find(open.menu);
      state += (name != names.end() ? name->second : "?") + " " + std::to_string(open.selected);
    }
    return state;
  }

  // A step that records the state, then presses a key.
  std::function<bool()> LookThenPress(std::vector<std::string>* seen, int key, unsigned modifiers = 0) {
    return [this, seen, key, modifiers] {
      seen->push_back(State());
      kwtesting::PressKey(key, modifiers);
      return true;
    };
  }
};

std::pair<WPARAM, LPARAM> Parameters(WPARAM wParam, LPARAM lParam) { return {wParam, lParam}; }

TEST_F(MenuLoopTest, AClickOpensTheEntrysMenuInAPopupWindowAndAClickOnAnItemChoosesIt) {
  HWND window = CreateWithBar(MakeBar());
  RECT file;
  ASSERT_TRUE(kwtesting::MenuBarEntryRectangle(window, 0, &file));
  kwtesting::MenuLoopDescription during;
  std::vector<kwtesting::WindowDescription> shown;
  WhenIdle({[&] {
    during = kwtesting::DescribeMenuLoop();
    shown = MenuWindows();
    ClickItem(file_, Open);
    return true;
  }});
  Received().clear();
  ClickAt(Centre(file));
  kwtesting::PumpMessages();

  ASSERT_TRUE(during.running);
  EXPECT_EQ(during.owner, window);
  EXPECT_EQ(during.bar, GetMenu(window));
  EXPECT_EQ(during.barSelected, 0);
  ASSERT_EQ(during.popups.size(), 1u);
  EXPECT_EQ(during.popups[0].menu, file_);
  EXPECT_EQ(during.popups[0].selected, -1) << "a click opens the menu without highlighting an item";
  // The drop-down is a popup window of its own, owned by the window, right under the entry.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].handle, during.popups[0].window);
  EXPECT_EQ(shown[0].owner, window);
  EXPECT_TRUE(shown[0].visible);
  EXPECT_EQ(shown[0].style & WS_POPUP, WS_POPUP);
  EXPECT_EQ(shown[0].windowRect.left, file.left);
  EXPECT_EQ(shown[0].windowRect.top, file.bottom);
  EXPECT_TRUE(MenuWindows().empty()) << "the menus closed";
  EXPECT_EQ(GetActiveWindow(), window) << "the menus never took the activation";

  Sequence expected = {{window, WM_ENTERMENULOOP}, {window, WM_INITMENU},        {window, WM_MENUSELECT},
                       {window, WM_INITMENUPOPUP}, {window, WM_MENUSELECT},      {window, WM_UNINITMENUPOPUP},
                       {window, WM_MENUSELECT},    {window, WM_EXITMENULOOP},    {window, WM_COMMAND}};
  EXPECT_EQ(MenuMessages(), expected);
  const LPARAM bar = MenuParameter(GetMenu(window));
  EXPECT_EQ(ParametersOf(window, WM_ENTERMENULOOP)[0], Parameters(FALSE, 0)) << "a bar, not a popup menu";
  EXPECT_EQ(ParametersOf(window, WM_INITMENU)[0], Parameters(static_cast<WPARAM>(bar), 0));
  std::vector<std::pair<WPARAM, LPARAM>> selections = ParametersOf(window, WM_MENUSELECT);
  ASSERT_EQ(selections.size(), 3u);
  EXPECT_EQ(selections[0], Parameters(MAKEWPARAM(0, MF_POPUP | MF_HILITE | MF_MOUSESELECT), bar))
      << "a submenu entry is named by its position";
  EXPECT_EQ(selections[1], Parameters(MAKEWPARAM(1001, MF_HILITE | MF_MOUSESELECT), MenuParameter(file_)))
      << "an item by its identifier";
  EXPECT_EQ(selections[2], Parameters(MAKEWPARAM(0, 0xFFFF), 0)) << "the menus closed";
  EXPECT_EQ(ParametersOf(window, WM_INITMENUPOPUP)[0], Parameters(reinterpret_cast<WPARAM>(file_), MAKELPARAM(0, FALSE)));
  EXPECT_EQ(ParametersOf(window, WM_UNINITMENUPOPUP)[0].first, reinterpret_cast<WPARAM>(file_));
  EXPECT_EQ(ParametersOf(window, WM_EXITMENULOOP)[0], Parameters(FALSE, 0));
  EXPECT_EQ(ParametersOf(window, WM_COMMAND)[0], Parameters(1001, 0)) << "posted after the loop ended";
}

TEST_F(MenuLoopTest, PressingOnAnEntryAndReleasingOnAnItemChoosesIt) {
  HWND window = CreateWithBar(MakeBar());
  POINT file = EntryPoint(window, 0);
  kwtesting::PressMouseButton(file.x, file.y);
  WhenIdle({[&] {
    POINT open = Centre(ItemRectangle(file_, Open));
    kwtesting::MoveMouse(open.x, open.y - 20);  // over New, then on to Open
    kwtesting::ReleaseMouseButton(open.x, open.y);
    return true;
  }});
  kwtesting::PumpMessages();
  EXPECT_EQ(CommandsOf(window), std::vector<UINT>{1001});
}

TEST_F(MenuLoopTest, F10OrAltAloneHighlightsTheBarAndTheArrowsWalkIt) {
  HWND window = CreateWithBar(MakeBar());
  for (int key : {VK_F10, VK_MENU}) {
    std::vector<std::string> seen;
    WhenIdle({LookThenPress(&seen, VK_DOWN), LookThenPress(&seen, VK_DOWN), LookThenPress(&seen, VK_DOWN),
              LookThenPress(&seen, VK_RIGHT), LookThenPress(&seen, VK_LEFT), LookThenPress(&seen, VK_UP),
              LookThenPress(&seen, VK_UP), LookThenPress(&seen, VK_UP), LookThenPress(&seen, VK_RETURN)});
    Received().clear();
    kwtesting::PressKey(key);
    kwtesting::PumpMessages();
    std::vector<std::string> expected = {
        "bar 0",   // the first entry highlighted, its menu closed
        "File 0",  // Down opened it on its first item
        "File 2",  // the separator is passed over
        "File 3",  // a grey item is walked to like any other
        "Edit 0",  // Right on an item without a submenu goes to the next menu
        "File 0",  // Left back
        "File 4",  // Up from the first item wraps to the last
        "File 3",
        "File 2",  // Enter chooses Open
    };
    EXPECT_EQ(seen, expected) << key;
    EXPECT_EQ(CommandsOf(window), std::vector<UINT>{1001}) << key;
    // The keyboard's highlights carry no MF_MOUSESELECT.
    EXPECT_EQ(ParametersOf(window, WM_MENUSELECT)[0], Parameters(MAKEWPARAM(0, MF_POPUP | MF_HILITE), MenuParameter(GetMenu(window))));
    EXPECT_EQ(State(), "closed");
  }
}

LRESULT CALLBACK MenuCharProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The owner knows a letter that no item has: 'x' chooses the first item.
  if (message == WM_MENUCHAR && LOWORD(wParam) == 'x') {
    RecordingProcedure(window, message, wParam, lParam);
    return MAKELONG(0, MNC_EXECUTE);
  }
  return RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(MenuLoopTest, AccessLettersOpenEntriesAndChooseItems) {
  RegisterExtraClass("KWTestMenuChar", MenuCharProcedure);
  HWND window = CreateWindowExA(0, "KWTestMenuChar", "", FrameStyle, 100, 100, 400, 300, nullptr, MakeBar(), nullptr,
                                nullptr);
  std::vector<std::string> seen;
  // Alt+F opens File on its first item; O chooses Open.
  WhenIdle({LookThenPress(&seen, 'O')});
  kwtesting::PressKey('F', kwtesting::AltKey);
  kwtesting::PumpMessages();
  // Alt+E opens Edit; Q is nobody's letter (a beep, the menu stays), X is the owner's
  // (WM_MENUCHAR answers: choose the first item).
  WhenIdle({LookThenPress(&seen, 'Q'), LookThenPress(&seen, 'X')});
  kwtesting::ClearBeeps();
  kwtesting::PressKey('E', kwtesting::AltKey);
  kwtesting::PumpMessages();
  EXPECT_EQ(kwtesting::BeepsSounded().size(), 1u);
  std::vector<std::pair<WPARAM, LPARAM>> asked = ParametersOf(window, WM_MENUCHAR);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], Parameters(MAKEWPARAM('q', MF_POPUP), MenuParameter(edit_)));
  EXPECT_EQ(seen, (std::vector<std::string>{"File 0", "Edit 0", "Edit 0"}));
  EXPECT_EQ(CommandsOf(window), (std::vector<UINT>{1001, 1010}));
  // Alt with a letter no entry has: the loop ends at once, with a beep.
  Received().clear();
  kwtesting::PressKey('Z', kwtesting::AltKey);
  kwtesting::PumpMessages();
  EXPECT_EQ(kwtesting::BeepsSounded().size(), 2u);
  EXPECT_EQ(MenuMessages(), (Sequence{{window, WM_ENTERMENULOOP},
                                      {window, WM_INITMENU},
                                      {window, WM_MENUSELECT},
                                      {window, WM_EXITMENULOOP}}));
}

TEST_F(MenuLoopTest, ASubmenuOpensBesideItsItemWhenPointedAt) {
  HWND window = CreateWithBar(MakeBar());
  RECT filePopup = {}, recentRow = {}, submenu = {};
  std::string opened;
  WhenIdle({[&] {
              PointAtItem(file_, Recent);
              return true;
            },
            [&] {
              opened = State();
              kwtesting::MenuLoopDescription loop = kwtesting::DescribeMenuLoop();
              filePopup = WindowRectangle(loop.popups[0].window);
              submenu = WindowRectangle(loop.popups.back().window);
              recentRow = ItemRectangle(file_, Recent);
              ClickItem(recent_, 0);
              return true;
            }});
  Received().clear();
  ClickAt(EntryPoint(window, 0));
  kwtesting::PumpMessages();
  EXPECT_EQ(opened, "File 4 > Recent -1");
  // To the right of its menu, frames overlapping, its first item level with the entry.
  EXPECT_EQ(submenu.left, filePopup.right - 3);
  EXPECT_EQ(submenu.top, recentRow.top - 3);
  std::vector<std::pair<WPARAM, LPARAM>> prepared = ParametersOf(window, WM_INITMENUPOPUP);
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(prepared[1], Parameters(reinterpret_cast<WPARAM>(recent_), MAKELPARAM(Recent, FALSE)));
  EXPECT_EQ(ParametersOf(window, WM_UNINITMENUPOPUP).size(), 2u) << "both menus closed";
  EXPECT_EQ(CommandsOf(window), std::vector<UINT>{1100});
}

TEST_F(MenuLoopTest, MenusThatWouldLeaveTheScreenOpenOnTheOtherSide) {
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  HWND window = CreateWithBar(MakeBar(), width - 100, height - 70, 100, 70);
  RECT entry = {}, dropDown = {}, submenu = {};
  WhenIdle({[&] {
              PointAtItem(file_, Recent);
              return true;
            },
            [&] {
              kwtesting::MenuLoopDescription loop = kwtesting::DescribeMenuLoop();
              dropDown = WindowRectangle(loop.popups[0].window);
              submenu = WindowRectangle(loop.popups.back().window);
              kwtesting::PressKey(VK_ESCAPE);
              kwtesting::PressKey(VK_ESCAPE);
              kwtesting::PressKey(VK_ESCAPE);
              return true;
            }});
  ASSERT_TRUE(kwtesting::MenuBarEntryRectangle(window, 0, &entry));
  ClickAt(Centre(entry));
  kwtesting::PumpMessages();
  EXPECT_EQ(dropDown.bottom, entry.top) << "no room below the bar: the menu opens above it";
  EXPECT_EQ(dropDown.left, entry.left);
  EXPECT_EQ(submenu.right, dropDown.left + 3) << "no room on the right: the submenu opens on the left";
  for (const RECT& menu : {dropDown, submenu}) {
    EXPECT_GE(menu.left, 0);
    EXPECT_GE(menu.top, 0);
    EXPECT_LE(menu.right, width);
    EXPECT_LE(menu.bottom, height);
  }
  EXPECT_EQ(State(), "closed");
}

TEST_F(MenuLoopTest, EscClosesOneLevelAndTheArrowsOpenAndCloseSubmenus) {
  HWND window = CreateWithBar(MakeBar());
  std::vector<std::string> seen;
  WhenIdle({[&] {
              PointAtItem(file_, Recent);
              return true;
            },
            LookThenPress(&seen, VK_RIGHT), LookThenPress(&seen, VK_LEFT), LookThenPress(&seen, VK_RIGHT),
            LookThenPress(&seen, VK_ESCAPE), LookThenPress(&seen, VK_ESCAPE), LookThenPress(&seen, VK_ESCAPE)});
  ClickAt(EntryPoint(window, 0));
  kwtesting::PumpMessages();
  std::vector<std::string> expected = {
      "File 4 > Recent -1",  // pointing opened the submenu
      "File 4 > Recent 0",   // Right went into it
      "File 4",              // Left closed it
      "File 4 > Recent 0",   // Esc closes the submenu,
      "File 4",              // then the drop-down, its entry staying highlighted,
      "bar 0",               // then the bar
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(State(), "closed");
  EXPECT_TRUE(CommandsOf(window).empty());
}

TEST_F(MenuLoopTest, AGreyItemShowsButCannotBeChosen) {
  HWND window = CreateWithBar(MakeBar());
  std::vector<std::string> seen;
  // A click on the grey item leaves the menu open; Enter on it closes the menus.
  WhenIdle({[&] {
              ClickItem(file_, Close);
              return true;
            },
            LookThenPress(&seen, VK_RETURN)});
  ClickAt(EntryPoint(window, 0));
  kwtesting::PumpMessages();
  EXPECT_EQ(seen, std::vector<std::string>{"File 3"});
  EXPECT_EQ(State(), "closed");
  EXPECT_TRUE(CommandsOf(window).empty());
  // The grey item was highlighted with its state in WM_MENUSELECT.
  std::vector<std::pair<WPARAM, LPARAM>> selections = ParametersOf(window, WM_MENUSELECT);
  ASSERT_GE(selections.size(), 2u);
  EXPECT_EQ(selections[1], Parameters(MAKEWPARAM(1002, MF_GRAYED | MF_HILITE | MF_MOUSESELECT), MenuParameter(file_)));
}

TEST_F(MenuLoopTest, AClickOutsideClosesEveryMenuAndGoesNoFurther) {
  HWND window = CreateWithBar(MakeBar());
  POINT inside = kwtesting::ScreenPoint(window, 300, 200);
  WhenIdle({[&] {
              PointAtItem(file_, Recent);
              return true;
            },
            [&] {
              ClickAt(inside);
              return true;
            }});
  Received().clear();
  ClickAt(EntryPoint(window, 0));
  kwtesting::PumpMessages();
  EXPECT_EQ(State(), "closed");
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_EQ(ParametersOf(window, WM_UNINITMENUPOPUP).size(), 2u);
  EXPECT_EQ(FirstReceived(window, WM_LBUTTONDOWN), nullptr) << "the press that closed the menus was not passed on";
  EXPECT_TRUE(CommandsOf(window).empty());
}

TEST_F(MenuLoopTest, MovingOverAnotherEntrySwitchesMenusAndAClickOnTheOpenEntryCloses) {
  HWND window = CreateWithBar(MakeBar());
  std::string switched;
  WhenIdle({[&] {
              POINT edit = EntryPoint(window, 1);
              kwtesting::MoveMouse(edit.x, edit.y);
              return true;
            },
            [&] {
              switched = State();
              ClickAt(EntryPoint(window, 1));
              return true;
            }});
  Received().clear();
  ClickAt(EntryPoint(window, 0));
  kwtesting::PumpMessages();
  EXPECT_EQ(switched, "Edit -1");
  EXPECT_EQ(State(), "closed");
  // File's menu closed before Edit was highlighted and its menu opened.
  Sequence expected = {{window, WM_ENTERMENULOOP},   {window, WM_INITMENU},      {window, WM_MENUSELECT},
                       {window, WM_INITMENUPOPUP},   {window, WM_UNINITMENUPOPUP}, {window, WM_MENUSELECT},
                       {window, WM_INITMENUPOPUP},   {window, WM_UNINITMENUPOPUP}, {window, WM_MENUSELECT},
                       {window, WM_EXITMENULOOP}};
  EXPECT_EQ(MenuMessages(), expected);
  EXPECT_EQ(ParametersOf(window, WM_INITMENUPOPUP)[1], Parameters(reinterpret_cast<WPARAM>(edit_), MAKELPARAM(1, FALSE)));
}

void CALLBACK EndMenuTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  EndMenu();
}

TEST_F(MenuLoopTest, TimersPaintingAndPostedMessagesFlowWhileAMenuIsOpen) {
  HWND window = CreateWithBar(MakeBar());
  ASSERT_NE(SetTimer(window, 7, 10, nullptr), 0u);
  auto timers = [&] { return ParametersOf(window, WM_TIMER).size(); };
  WhenIdle({[&] {
              PostMessageA(window, WM_USER + 1, 0, 0);
              InvalidateRect(window, nullptr, TRUE);
              return true;
            },
            // Declining lets the loop wait for the timer, as it would for a person.
            [&] { return timers() >= 3; },
            [&] {
              // A timer's procedure closes the menus.
              SetTimer(window, 8, 10, EndMenuTimer);
              return true;
            }});
  Received().clear();
  ClickAt(EntryPoint(window, 0));
  kwtesting::PumpMessages();
  KillTimer(window, 7);
  EXPECT_EQ(State(), "closed");
  EXPECT_GE(timers(), 3u);
  std::vector<UINT> numbers = ReceivedNumbers(window);
  auto exit = std::find(numbers.begin(), numbers.end(), WM_EXITMENULOOP);
  for (UINT message : {WM_USER + 1, WM_PAINT, WM_TIMER})
    EXPECT_LT(std::find(numbers.begin(), numbers.end(), message), exit) << message << " came while the menu was open";
  EXPECT_TRUE(CommandsOf(window).empty());
}

// Headless, with no idle handler acting and no timer or descriptor that could bring input,
// nothing could ever close the menu: the loop cancels it rather than wait forever.
TEST_F(MenuLoopTest, AMenuNothingCouldCloseIsCancelled) {
  HWND window = CreateWithBar(MakeBar());
  Received().clear();
  ClickAt(EntryPoint(window, 0));
  kwtesting::PumpMessages();
  EXPECT_EQ(State(), "closed");
  EXPECT_TRUE(MenuWindows().empty());
  EXPECT_NE(FirstReceived(window, WM_INITMENUPOPUP), nullptr) << "the menu did open";
  EXPECT_NE(FirstReceived(window, WM_EXITMENULOOP), nullptr);
}

TEST_F(MenuLoopTest, AltSpaceOpensTheSystemMenuWhoseCloseClosesTheWindow) {
  HWND window = CreateWithBar(MakeBar());
  HMENU system = GetSystemMenu(window, FALSE);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(GetSystemMenu(window, FALSE), system) << "the window keeps its copy";
  std::vector<kwtesting::MenuItemState> items = kwtesting::ListMenuItems(system);
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[1].text, "&Move");
  EXPECT_FALSE(items[1].enabled) << "the layer does not move windows by command";
  EXPECT_EQ(items[6].text, "&Close\tAlt+F4");
  EXPECT_EQ(items[6].id, SC_CLOSE);
  EXPECT_TRUE(items[6].enabled);

  kwtesting::MenuLoopDescription during;
  RECT frame = WindowRectangle(window);
  RECT shown = {};
  WhenIdle({[&] {
    during = kwtesting::DescribeMenuLoop();
    if (!during.popups.empty()) shown = WindowRectangle(during.popups[0].window);
    kwtesting::PressKey('C');
    return true;
  }});
  Received().clear();
  kwtesting::PressKey(VK_SPACE, kwtesting::AltKey);
  kwtesting::PumpMessages();
  ASSERT_EQ(during.popups.size(), 1u);
  EXPECT_EQ(during.popups[0].menu, system);
  EXPECT_EQ(during.bar, nullptr);
  EXPECT_EQ(shown.left, frame.left + 4) << "under the caption's left end";
  EXPECT_EQ(shown.top, frame.top + 4 + 19);
  EXPECT_EQ(ParametersOf(window, WM_INITMENUPOPUP)[0], Parameters(reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE)));
  EXPECT_EQ(ParametersOf(window, WM_SYSCOMMAND).back().first, SC_CLOSE) << "a system command, posted";
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsMenu(system));

  // Alt+F4 closes a window without the menu.
  HWND other = CreateWithBar(nullptr);
  kwtesting::PressKey(VK_F4, kwtesting::AltKey);
  kwtesting::PumpMessages();
  EXPECT_FALSE(IsWindow(other));
}

}  // namespace
