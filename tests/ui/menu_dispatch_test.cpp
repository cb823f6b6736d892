// Menu commands and the enabling pass: the order in which the focused pane, the front window,
// the application and the item are asked; the window messages that start them; QuitMenuItem.
#include "loader/main_loop.h"
#include "menu_test_support.h"

namespace menutest {
namespace {

// The fixture reads the standard bar, opens a HandlingWindow titled Main with a MenuPane on its
// view, and makes an application instance. It clears the log so each test sees only its own lines.
class MenuDispatchTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ReadBar(StandardBar());
    window = Create(windowtest::WindowBlock(HandlingWindow, {{"Title", "Main"}}));
    ASSERT_NE(window, nullptr);
    pane = new MenuPane(LanguageViewOf(window), "field", {10, 10, 30, 100});
    application = NewInstance(menuClasses[HandlingApplication]);
    Log().clear();
  }
  void TearDown() override {
    // NewInstance's reference to the application is released here, before the base class tears the
    // rest down.
    RuntimeUnlockObject(application);
    MenuTest::TearDown();
  }
  // The order pane, window, application is the order in which dispatch and the enabling pass ask
  // them.
  MenuTargets Targets() const { return {pane, window, application}; }

  RuntimeObject* window = nullptr;
  MenuPane* pane = nullptr;
  RuntimeObject* application = nullptr;
};

TEST_F(MenuDispatchTest, TheFocusedPaneThenTheWindowThenTheApplicationThenTheItemAreAsked) {
  using Lines = std::vector<std::string>;
  const Lines everyone = {"pane FileOpen", "window Open", "app Open", "FileOpen Action"};
  const struct {
    Answers answers;
    size_t asked;  // how many of everyone
    bool handled;
  } cases[] = {
      {{false, false, false, false}, 4, false}, {{true, true, true, true}, 1, true},
      {{false, true, true, true}, 2, true},     {{false, false, true, true}, 3, true},
      {{false, false, false, true}, 4, true},
  };
  // The first party that answers true ends the chain. With every answer false, all four are asked
  // and the command counts as unhandled. If only the item's own action answers true, all four
  // lines are logged and the command counts as handled.
  for (const auto& c : cases) {
    Answer() = c.answers;
    Log().clear();
    EXPECT_EQ(DispatchMenuItem(Item("FileOpen"), Targets()), c.handled) << c.asked;
    EXPECT_EQ(Log(), Lines(everyone.begin(), everyone.begin() + static_cast<std::ptrdiff_t>(c.asked)));
  }
}

TEST_F(MenuDispatchTest, OnlyArrayItemsPassTheirIndexAndOnlyTheObjectsOwnClassIsSearched) {
  Answer().window = true;
  EXPECT_TRUE(DispatchMenuItem(Item("Recent", 1), {nullptr, window, nullptr}));
  // A member of an item array passes its index to the handler, so the window's line carries 1 for
  // Recent's second item.
  EXPECT_EQ(Log(), (std::vector<std::string>{"window Recent 1"}));

  // The derived window's superclass has the handler; menu commands do not look there.
  RuntimeObject* derived = Create(windowtest::WindowBlock(DerivedWindow, {{"Title", "Derived"}}));
  Log().clear();
  EXPECT_FALSE(DispatchMenuItem(Item("FileOpen"), {nullptr, derived, nullptr}));
  // Only the item's action runs, and its false answer leaves the command unhandled.
  EXPECT_EQ(Log(), (std::vector<std::string>{"FileOpen Action"}));

  // With no handler anywhere nothing happens.
  Log().clear();
  EXPECT_FALSE(DispatchMenuItem(Item("EditCut"), {nullptr, nullptr, nullptr}));
  EXPECT_TRUE(Log().empty());
}

TEST_F(MenuDispatchTest, TheEnablingPassDisablesAllAndAsksEveryoneThenSynchronises) {
  // Every item starts enabled so the test can show that the pass disables them all before asking.
  for (RuntimeObject* item : AllMenuItems()) AsMenuItem(item)->enabled = 1;
  Fields("FileExtra")->checked = 1;
  RunMenuEnablingPass(Targets());
  EXPECT_EQ(Log(), (std::vector<std::string>{"FileOpen EnableMenu", "FileRecent EnableMenu", "FileSeparator EnableMenu",
                                             "FileExtra EnableMenu", "Recent EnableMenu", "Recent EnableMenu",
                                             "pane EnableMenuItems", "window EnableMenuItems", "app EnableMenuItems"}));
  // Extra's check mark survives the pass. Only the enabled state is reset.
  EXPECT_EQ(Shown(FileMenu()), (std::vector<std::string>{"Open", "Recent", "-", "Extra (checked)", "Quit"}))
      << "QuitMenuItem enables itself";
  EXPECT_EQ(Shown(AllMenus()[2]->handle), (std::vector<std::string>{"Cut (grey)", "Copy (grey)"}))
      << "nobody enabled the Edit items";
}

TEST_F(MenuDispatchTest, TheCarrierWindowsMessagesRunThePassAndTheCommand) {
  HWND handle = LanguageViewOf(window)->handle;
  ASSERT_EQ(GetMenu(handle), MenuBarHandle()) << "the first document window carries the bar";
  EXPECT_EQ(kwtesting::ChooseMenuItem(handle, {"Edit", "Cut"}), kwtesting::MenuChoice::Grey);
  // Opening the bar on the carrier window starts the enabling pass before the menu shows.
  EXPECT_EQ(Log().front(), "FileOpen EnableMenu") << "opening the bar ran the pass";
  Log().clear();
  EXPECT_EQ(kwtesting::ChooseMenuItem(handle, {"File", "Recent", "Second"}), kwtesting::MenuChoice::Chosen);
  Log().clear();
  kwtesting::PumpMessages();
  // Choosing from the menu only posts the command, so the handlers run once the queue is pumped.
  EXPECT_EQ(Log(), (std::vector<std::string>{"window Recent 1", "Recent(1) Action"}));

  // Other menus opening, and commands from controls, are not the bar's.
  Log().clear();
  HMENU popup = CreatePopupMenu();
  SendMessageA(handle, WM_INITMENU, reinterpret_cast<WPARAM>(popup), 0);
  // A WM_COMMAND whose lParam names a window comes from a control, and is ignored even when its
  // identifier belongs to a menu item.
  SendMessageA(handle, WM_COMMAND, MAKEWPARAM(Fields("FileOpen")->commandId, 0), reinterpret_cast<LPARAM>(handle));
  SendMessageA(handle, WM_COMMAND, 2999, 0);  // no item has it
  EXPECT_TRUE(Log().empty());
  DestroyMenu(popup);
  // A high word of 1 marks an accelerator, and it is dispatched like a menu choice.
  SendMessageA(handle, WM_COMMAND, MAKEWPARAM(Fields("FileOpen")->commandId, 1), 0);  // an accelerator
  EXPECT_EQ(Log(), (std::vector<std::string>{"window Open", "FileOpen Action"}));
}

using MenuQuitTest = MenuTest;

TEST_F(MenuQuitTest, QuitMenuItemRunsTheCloseSequenceUnlessItsActionIsHandled) {
  ReadBar({{"File", {{"Quit", "FileQuit", HandledQuitItem}}}});
  RuntimeObject* window = Create(windowtest::WindowBlock(HandlingWindow, {{"Title", "Main"}}));
  Log().clear();
  Answer().action = true;
  // The Quit action answered true, so the close sequence is skipped and the quit flag stays clear.
  EXPECT_TRUE(DispatchMenuItem(Item("FileQuit"), {}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"FileQuit Action"}));
  EXPECT_FALSE(QuitFlag());

  // A window that refuses keeps the application running.
  Answer().action = false;
  // Main refuses one close request. It logs CancelClose and stays open, so the quit flag stays
  // clear.
  windowtest::Refusals() = 1;
  Log().clear();
  EXPECT_TRUE(DispatchMenuItem(Item("FileQuit"), {}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"FileQuit Action", "Main CancelClose"}));
  EXPECT_FALSE(QuitFlag());
  EXPECT_NE(LanguageViewOf(window), nullptr);

  Log().clear();
  EXPECT_TRUE(DispatchMenuItem(Item("FileQuit"), {}));
  // With no refusal left, Main is asked and then closed. That closes the last window, so the quit
  // flag is set.
  EXPECT_EQ(Log(), (std::vector<std::string>{"FileQuit Action", "Main CancelClose", "Main Close"}));
  EXPECT_TRUE(QuitFlag());
  EXPECT_EQ(FirstLanguageWindow(), nullptr);
}

TEST_F(MenuQuitTest, ThePassDoesNothingBeforeABarWasRead) {
  RuntimeObject* window = Create(windowtest::WindowBlock(HandlingWindow, {{"Title", "Main"}}));
  auto* pane = new MenuPane(LanguageViewOf(window), "field", {10, 10, 30, 100});
  Log().clear();
  // With no bar read, the pass returns before asking any item, the pane, the window or the
  // application.
  RunMenuEnablingPass({pane, window, nullptr});
  EXPECT_TRUE(Log().empty());
}

}  // namespace
}  // namespace menutest
