// The menu bar from its block, the lookups, cloning and closing of items, command identifiers,
// and the synchronisation of the native menus with the items.
#include "menu_test_support.h"

namespace menutest {
namespace {

using MenuBarTest = MenuTest;

TEST_F(MenuBarTest, ReadsMenusInCreationOrderAndItemsWithTheirNativeEntries) {
  ReadBar(StandardBar());
  const std::vector<MenuModel*>& menus = AllMenus();
  // StandardBar gives File with Recent as its second item, then Edit. AllMenus lists a submenu
  // right after the menu whose list holds it, because Recent's list is read while File's is still
  // being read.
  ASSERT_EQ(menus.size(), 3u);  // File, then its Recent submenu, then Edit
  HMENU recent = menus[1]->handle;

  // Each submenu is also a nameless entry of the bar, appended when its list was read.
  std::vector<kwtesting::MenuItemState> bar = kwtesting::ListMenuItems(MenuBarHandle());
  // Recent's list ends before File's, so its nameless bar entry is appended first. That gives
  // three entries in the order Recent, File, Edit, and bar[2] is Edit.
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_EQ(bar[0].text, "");
  EXPECT_EQ(bar[0].popup, recent);
  EXPECT_EQ(bar[1].text, "&File");
  EXPECT_EQ(bar[1].popup, menus[0]->handle);
  EXPECT_EQ(bar[2].popup, menus[2]->handle);

  std::vector<kwtesting::MenuItemState> file = kwtesting::ListMenuItems(FileMenu());
  // File's five native entries are Open, the Recent entry, the separator, Extra and Quit.
  ASSERT_EQ(file.size(), 5u);
  EXPECT_EQ(file[1].popup, recent) << "the entry opens its submenu";
  EXPECT_TRUE(file[2].separator);
  EXPECT_EQ(Shown(recent), (std::vector<std::string>{"First", "Second"}));

  // Identifiers in creation order: a submenu's items come before the entry that opens it.
  const std::pair<const char*, int32_t> identifiers[] = {
      {"FileOpen", 1000}, {"FileRecent", 1003}, {"FileSeparator", 1004}, {"FileExtra", 1005},
      {"FileQuit", 1006}, {"EditCut", 1007},    {"EditCopy", 1008}};
  // Worked order: FileOpen takes 1000, Recent's two items take 1001 and 1002 while the entry that
  // opens them is still unread, and FileRecent then takes 1003. Everything after counts on from
  // there up to EditCopy at 1008, so the standard bar uses nine identifiers.
  for (auto [name, identifier] : identifiers) EXPECT_EQ(Fields(name)->commandId, identifier) << name;
  EXPECT_EQ(Fields("Recent", 0)->commandId, 1001);
  EXPECT_EQ(Fields("Recent", 1)->commandId, 1002);
  EXPECT_EQ(file[0].id, 1000u);

  MenuItemObject* quit = Fields("FileQuit");
  EXPECT_EQ(quit->header.classRecord, FindClassByName("QuitMenuItem"));
  EXPECT_EQ(quit->menu, menus[0]);
  EXPECT_EQ(quit->position, 4);
  EXPECT_STREQ(StringCText(quit->text), "Quit");
  EXPECT_STREQ(StringCText(quit->balloonHelp), "Help");
  // Quit is not a member of an item array, so its index holds the NotInMenuArray value rather than
  // a slot number.
  EXPECT_EQ(quit->index, NotInMenuArray);
  EXPECT_TRUE(quit->enabled && quit->shownEnabled && quit->visible && quit->present);
  EXPECT_FALSE(quit->checked);
  // Position counts from zero within the item's own menu, so Recent's second item is at 1 no
  // matter where Recent sits in File.
  EXPECT_EQ(Fields("Recent", 1)->position, 1);
}

TEST_F(MenuBarTest, SkippedKindsMakeNothingAndIndexMarkersMeanNoArray) {
  const auto marker10 = static_cast<int32_t>(0x80000010u);
  const auto marker100000 = static_cast<int32_t>(0x80100000u);
  // The top menus tagged 1 and 2 are expected to yield no menu at all. Inside File, the item
  // tagged 1 is kept while the one tagged 2 is dropped together with its nested list.
  ReadBar({{"Apple", {{"About", "About", PlainItem, NotInMenuArray, {{"Deep", "Deep", PlainItem}}}}, 1},
           {"Hidden", {{"Gone", "Gone", PlainItem}}, 2},
           {"File",
            {{"Kept", "Kept", PlainItem, marker10, {}, false, 1},
             {"Skipped", "Skipped", PlainItem, NotInMenuArray, {{"Below", "Below", PlainItem}}, true, 2},
             {"Marked", "Marked", PlainItem, marker100000}}}});
  ASSERT_EQ(AllMenus().size(), 1u) << "no menu under a skipped entry";
  EXPECT_EQ(Shown(FileMenu()), (std::vector<std::string>{"Kept", "Marked"}));
  for (const char* name : {"About", "Deep", "Gone", "Skipped", "Below"}) EXPECT_EQ(Item(name), nullptr) << name;
  EXPECT_NE(Item("Kept"), nullptr) << "an item of kind 1 is kept, its index marker read as no array";
  EXPECT_NE(Item("Marked"), nullptr);
  // Only File reaches the native bar, since Apple and Hidden were skipped and no kept item opens a
  // submenu.
  EXPECT_EQ(kwtesting::ListMenuItems(MenuBarHandle()).size(), 1u);
}

TEST_F(MenuBarTest, DamagedBlocksStopCleanlyWithoutReadingPastTheirEnd) {
  std::vector<uint8_t> block = MenuBarBlock(StandardBar());
  // Every shorter block ends inside a record. Each copy is exactly as long as it claims, so a
  // read past its end is caught by the sanitizers of the host build.
  for (size_t length = 0; length < block.size(); length++) {
    std::vector<uint8_t> prefix(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
    // Every prefix of a valid block, including the empty one, must be refused. The read must also
    // undo whatever it had built, leaving no bar handle and no menus behind for the next length.
    EXPECT_FALSE(ReadMenuBar(prefix.data(), static_cast<uint32_t>(prefix.size()))) << length;
    EXPECT_EQ(MenuBarHandle(), nullptr);
    EXPECT_TRUE(AllMenus().empty());
  }

  std::vector<TopMenu> nested = {{"Deep", {{"Leaf", "Leaf", PlainItem}}}};
  for (int depth = 0; depth < 40; depth++)
    nested[0].items = {{"Level", "Level", PlainItem, NotInMenuArray, nested[0].items}};
  windowtest::BlockWriter negative;
  // The record is written by hand so that its item count can be negative, which MenuBarBlock does
  // not produce.
  negative.Integer(1).Integer(0).String("File").String("").Integer(0).String("").String("").String("");
  negative.bytes.insert(negative.bytes.end(), {0, 0});
  negative.Integer(0).Integer(-3);
  const struct {
    const char* what;
    std::vector<uint8_t> block;
  } damaged[] = {
      {"an item of a window class", MenuBarBlock({{"File", {{"Open", "Open", PlainItem}, {"W", "W", 0}}}})},
      {"an unknown class index", MenuBarBlock({{"File", {{"Open", "Open", 99}}}})},
      {"submenus nested 41 deep", MenuBarBlock(nested)},
      {"a negative item count", negative.bytes},
  };
  for (const auto& [what, bytes] : damaged) {
    EXPECT_FALSE(ReadMenuBar(bytes.data(), static_cast<uint32_t>(bytes.size()))) << what;
    EXPECT_TRUE(AllMenus().empty()) << what;
  }
  ReadBar(StandardBar());  // an intact block still reads after them
  // The first identifier after the failures is FirstMenuCommandId again, so a refused block must
  // hand back every identifier it took.
  EXPECT_EQ(Fields("FileOpen")->commandId, FirstMenuCommandId) << "the damaged blocks' identifiers were freed";
}

TEST_F(MenuBarTest, LookupsFindTheFirstItemByFoldedNameAndIndexWithAReference) {
  ReadBar(StandardBar());
  RuntimeString* open = StringFromCString("fileopen");
  RuntimeString* recent = StringFromCString("Recent");
  RuntimeString* missing = StringFromCString("Nothing");
  // The lookup folds case, so "fileopen" finds FileOpen. It returns the object with one reference
  // added for the caller, which is why count is 2 and the unlock below is needed.
  RuntimeObject* found = RuntimeMenuReference(open);
  ASSERT_EQ(found, Item("FileOpen"));
  EXPECT_EQ(found->count, 2);
  RuntimeUnlockObject(found);
  EXPECT_EQ(RuntimeMenuReference(recent), nullptr) << "array members are found by their index only";
  RuntimeObject* second = RuntimeMenuArrayReference(recent, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(StringCText(AsMenuItem(second)->text), "Second");
  RuntimeUnlockObject(second);
  // Recent's array holds only indices 0 and 1, so index 2 finds nothing.
  EXPECT_EQ(RuntimeMenuArrayReference(recent, 2), nullptr);
  EXPECT_EQ(RuntimeMenuReference(missing), nullptr);
  EXPECT_EQ(RuntimeCloneMenu(missing), nullptr);
  for (RuntimeString* text : {open, recent, missing}) StringRelease(text);
}

TEST_F(MenuBarTest, ChangesReachTheNativeMenuOnlyWhenItIsSynchronised) {
  ReadBar(StandardBar());
  MenuModel* file = AllMenus()[0];
  Fields("FileOpen")->checked = 1;
  Fields("FileExtra")->visible = 0;
  Fields("FileQuit")->enabled = 0;
  // Setting the fields alone leaves the native menu as it was. Nothing reaches it until the
  // SynchroniseMenu call below.
  EXPECT_EQ(Shown(file->handle), (std::vector<std::string>{"Open", "Recent", "-", "Extra", "Quit"}));

  SynchroniseMenu(file);
  EXPECT_EQ(Shown(file->handle), (std::vector<std::string>{"Open (checked)", "Recent", "-", "Quit (grey)"}))
      << "the item after the invisible one keeps its own state";
  // Removing Extra from the native menu moves Quit up from 4 to 3, and present records that Extra
  // is now absent.
  EXPECT_EQ(Fields("FileQuit")->position, 3);
  EXPECT_FALSE(Fields("FileExtra")->present);

  // Visible again: back at its place as a string item with its identifier, enabled.
  Fields("FileExtra")->visible = 1;
  Fields("FileExtra")->checked = 1;
  SynchroniseMenu(file);
  EXPECT_EQ(Shown(file->handle),
            (std::vector<std::string>{"Open (checked)", "Recent", "-", "Extra (checked)", "Quit (grey)"}));
  // Reinserted at its old place, Extra again carries its own command identifier, so choosing it
  // still finds the item. Quit shifts back to 4.
  EXPECT_EQ(GetMenuItemID(file->handle, 3), static_cast<UINT>(Fields("FileExtra")->commandId));
  EXPECT_EQ(Fields("FileQuit")->position, 4);
}

TEST_F(MenuBarTest, SeparatorsAndSubmenuEntriesComeBackAsWhatTheyWere) {
  ReadBar(StandardBar());
  MenuModel* file = AllMenus()[0];
  HMENU recent = AllMenus()[1]->handle;
  for (const char* name : {"FileRecent", "FileSeparator"}) Fields(name)->visible = 0;
  SynchroniseMenu(file);
  EXPECT_EQ(Shown(file->handle), (std::vector<std::string>{"Open", "Extra", "Quit"}));
  // Removing the entry takes only the entry out of File, and the Recent submenu handle stays a
  // valid menu.
  EXPECT_TRUE(IsMenu(recent)) << "taking out the entry keeps its submenu";
  for (const char* name : {"FileRecent", "FileSeparator"}) Fields(name)->visible = 1;
  SynchroniseMenu(file);
  std::vector<kwtesting::MenuItemState> items = kwtesting::ListMenuItems(file->handle);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[1].popup, recent);
  // When the items come back, the Recent entry again opens the same submenu handle and the
  // separator is again a separator rather than text.
  EXPECT_TRUE(items[2].separator);
}

TEST_F(MenuBarTest, TextChangesShowAtOnceOnPresentItems) {
  ReadBar(StandardBar());
  RuntimeString* text = StringFromCString("Open...");
  // The setter writes the new text into the native entry at once because Open is present, with no
  // synchronisation needed.
  menuItemTextSetter(Item("FileOpen"), 0, text);
  Fields("FileExtra")->visible = 0;
  SynchroniseMenuPresence(AllMenus()[0]);
  // SynchroniseMenuPresence removed Extra above, so this text is only stored and the native list
  // keeps showing four entries.
  menuItemTextSetter(Item("FileExtra"), 0, text);  // absent: shown when it comes back
  EXPECT_EQ(Shown(FileMenu()), (std::vector<std::string>{"Open...", "Recent", "-", "Quit"}));
  RuntimeString* read = menuItemTextGetter(Item("FileExtra"), 0);
  // The getter hands back the very string stored by the setter, with a reference the caller must
  // release.
  EXPECT_EQ(read, text);
  StringRelease(read);
  menuItemCommandKeySetter(Item("FileOpen"), 0, text);
  EXPECT_EQ(Fields("FileOpen")->commandKey, text);
  EXPECT_EQ(Shown(FileMenu())[0], "Open...") << "the command key is only stored";
  StringRelease(text);
}

TEST_F(MenuBarTest, ACloneTakesTheFirstFreeIndexAfterTheLastItemOfItsName) {
  // Two items named Doc hold indices 0 and 2 with Other between them, so index 1 is free while the
  // last Doc is Two.
  ReadBar({{"Window",
            {{"Zero", "Doc", TracedItem, 0},
             {"Other", "Other", PlainItem},
             {"Two", "Doc", TracedItem, 2},
             {"Last", "Last", PlainItem}}}});
  RuntimeString* name = StringFromCString("doc");
  RuntimeObject* clone = RuntimeCloneMenu(name);
  ASSERT_NE(clone, nullptr);
  MenuItemObject* fields = AsMenuItem(clone);
  // The clone is copied from Two, the last Doc, taking its text, class and help but not its tag.
  // It is placed after Two, while its index is the lowest free one, which is 1.
  EXPECT_EQ(clone->count, 2) << "the menu's and the caller's";
  EXPECT_EQ(fields->index, 1);
  EXPECT_EQ(clone->classRecord, menuClasses[TracedItem]);
  EXPECT_STREQ(StringCText(fields->text), "Two");
  EXPECT_STREQ(StringCText(fields->balloonHelp), "Help");
  EXPECT_EQ(fields->tag, nullptr);
  EXPECT_FALSE(fields->present) << "shown from the next synchronisation";
  EXPECT_EQ(Shown(FileMenu()).size(), 4u);
  SynchroniseMenu(AllMenus()[0]);
  EXPECT_EQ(Shown(FileMenu()), (std::vector<std::string>{"Zero", "Other", "Two", "Two", "Last"}));
  // Two sits at position 2, so the clone goes in right after it at 3, and Last moves down.
  EXPECT_EQ(fields->position, 3);
  EXPECT_EQ(GetMenuItemID(FileMenu(), 3), static_cast<UINT>(fields->commandId));

  RuntimeObject* next = RuntimeCloneMenu(name);
  // Indices 0, 1 and 2 are now taken, so the next clone gets 3. Being the last Doc, the first
  // clone is the one copied and followed, which puts the new one at position 4.
  EXPECT_EQ(AsMenuItem(next)->index, 3) << "after the clone, itself now the last of its name";
  SynchroniseMenu(AllMenus()[0]);
  EXPECT_EQ(AsMenuItem(next)->position, 4);
  RuntimeUnlockObject(next);
  RuntimeUnlockObject(clone);
  StringRelease(name);
}

TEST_F(MenuBarTest, ClosingAnItemTakesItOutAndTheOthersFollow) {
  ReadBar(StandardBar());
  RuntimeObject* open = Item("FileOpen");
  // The extra lock stands for a reference held outside the menu, so the object outlives the close
  // and can still be inspected.
  RuntimeLockObject(open);  // the application's reference
  int32_t identifier = AsMenuItem(open)->commandId;
  Fields("FileQuit")->enabled = 0;
  RuntimeCloseMenuItem(open);
  EXPECT_EQ(open->count, 1) << "the menu let go";
  EXPECT_EQ(AsMenuItem(open)->menu, nullptr);
  EXPECT_EQ(Item("FileOpen"), nullptr);
  // Closing FileOpen shifts every later item up by one, so Quit goes from 4 to 3.
  EXPECT_EQ(Fields("FileQuit")->position, 3);
  SynchroniseMenu(AllMenus()[0]);
  EXPECT_EQ(Shown(FileMenu()), (std::vector<std::string>{"Recent", "-", "Extra", "Quit (grey)"}))
      << "the greying reached the item at its new position";
  // A second close finds no menu on the item and changes nothing.
  RuntimeCloseMenuItem(open);  // closed already: nothing
  RuntimeUnlockObject(open);

  // The freed identifier is the next one given.
  RuntimeString* name = StringFromCString("FileExtra");
  RuntimeObject* clone = RuntimeCloneMenu(name);
  // FileOpen's freed identifier, 1000, is now the lowest free one, so the clone of Extra receives
  // it.
  EXPECT_EQ(AsMenuItem(clone)->commandId, identifier);
  RuntimeUnlockObject(clone);
  StringRelease(name);

  // Closing the entry of a submenu leaves the submenu's own items.
  HMENU recent = AllMenus()[1]->handle;
  RuntimeCloseMenuItem(Item("FileRecent"));
  EXPECT_TRUE(IsMenu(recent));
  EXPECT_NE(Item("Recent", 0), nullptr);
  // The native File menu shows the separator, Extra, the Extra clone and the greyed Quit, and no
  // longer the Recent entry.
  EXPECT_EQ(Shown(FileMenu()), (std::vector<std::string>{"-", "Extra", "Extra", "Quit (grey)"}))
      << "the presence pass after closing brought in the clone too";
}

TEST_F(MenuBarTest, WhenEveryIdentifierIsTakenNewItemsGetZeroAndCannotBeChosen) {
  ReadBar(StandardBar());
  RuntimeString* name = StringFromCString("FileExtra");
  std::vector<RuntimeObject*> clones;
  // The standard bar uses nine identifiers, which leaves MenuCommandIdCount - 9 free. Two more
  // clones than that are made so the last two find none left.
  for (int32_t made = 0; made < MenuCommandIdCount - 9 + 2; made++) clones.push_back(RuntimeCloneMenu(name));
  // The clone three from the end takes the last slot, FirstMenuCommandId + MenuCommandIdCount - 1,
  // which is 2023.
  EXPECT_EQ(AsMenuItem(clones[clones.size() - 3])->commandId, FirstMenuCommandId + MenuCommandIdCount - 1);
  EXPECT_EQ(AsMenuItem(clones[clones.size() - 2])->commandId, 0);
  EXPECT_EQ(AsMenuItem(clones.back())->commandId, 0);
  // Identifier 0 marks an item that has none, so neither lookup nor dispatch matches it, even
  // though two items now carry 0.
  EXPECT_EQ(FindMenuItemByCommand(0), nullptr);
  Log().clear();
  EXPECT_FALSE(HandleMenuCommand(0));
  EXPECT_TRUE(Log().empty());
  // Closing one frees its slot for the next.
  int32_t freed = AsMenuItem(clones[10])->commandId;
  RuntimeCloseMenuItem(clones[10]);
  // clones[10] held 1019, the eleventh identifier after 1008. Closing it sets its field to 0 and
  // returns 1019 to the pool.
  EXPECT_EQ(AsMenuItem(clones[10])->commandId, 0);
  RuntimeObject* again = RuntimeCloneMenu(name);
  EXPECT_EQ(AsMenuItem(again)->commandId, freed);
  RuntimeUnlockObject(again);
  for (RuntimeObject* clone : clones) RuntimeUnlockObject(clone);
  StringRelease(name);
}

TEST(MenuCommandIdTest, AllocatesTheFirstFreeSlotAndIgnoresStrangers) {
  std::vector<int32_t> taken;
  // This plain test has no fixture, so it takes all 1024 slots itself, from 1000 to 2023. It frees
  // them again at the end so that later tests start from an empty pool.
  for (int32_t index = 0; index < MenuCommandIdCount; index++) taken.push_back(AllocateMenuCommandId());
  EXPECT_EQ(taken.front(), 1000);
  EXPECT_EQ(taken.back(), 2023);
  EXPECT_EQ(AllocateMenuCommandId(), 0);
  // The values 0, 999, 2024 and -1 lie outside the range the allocator gives, so freeing them must
  // not open a slot.
  for (int32_t stranger : {0, 999, 2024, -1}) FreeMenuCommandId(stranger);
  EXPECT_EQ(AllocateMenuCommandId(), 0);
  FreeMenuCommandId(1500);
  FreeMenuCommandId(1200);
  // The lowest free slot is given first, whatever order the slots were freed in, so 1200 comes
  // before 1500.
  EXPECT_EQ(AllocateMenuCommandId(), 1200);
  EXPECT_EQ(AllocateMenuCommandId(), 1500);
  for (int32_t identifier : taken) FreeMenuCommandId(identifier);
}

}  // namespace
}  // namespace menutest
