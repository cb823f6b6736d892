// The standard Edit items as a text pane serves them, and the menu handlers a pane offers a
// command to along its class chain.
#include <cstring>

#include "menu_test_support.h"
#include "ui/standard_edit_items.h"

namespace menutest {
namespace {

// Puts text on the clipboard, or empties it.
void SetClipboardText(const char* text) {
  // ASSERT_TRUE inside this void helper ends only the helper when the open fails; the calling test
  // goes on.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptying comes first, so a null text leaves no CF_TEXT at all, which is the "no text on the
  // clipboard" case of the table.
  EmptyClipboard();
  if (text) {
    // The size counts the terminating zero, so "text" takes 5 bytes.
    size_t size = strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    // Once SetClipboardData accepts the block, the clipboard owns it, so it is not freed here.
    SetClipboardData(CF_TEXT, block);
  }
  CloseClipboard();
}

class StandardEditItemsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Besides the four standard items, the bar holds "Cut too" (named EditCut but an array member,
    // index 0) and EditOther, so tests can check that only the unindexed standard names are
    // touched.
    ReadBar({{"Edit",
              {{"Cut", "EditCut", PlainItem},
               {"Copy", "EditCopy", PlainItem},
               {"Paste", "EditPaste", PlainItem},
               {"Clear", "EditClear", PlainItem},
               {"Cut too", "EditCut", PlainItem, 0},
               {"Other", "EditOther", PlainItem}}}});
    // Every item starts enabled, so an item found disabled was turned off by the enabling pass.
    for (RuntimeObject* item : AllMenuItems()) AsMenuItem(item)->enabled = 1;
  }
  void TearDown() override {
    // Clearing the clipboard here keeps one test's text from reaching the next.
    SetClipboardText(nullptr);
    MenuTest::TearDown();
  }
};

// The state's fields are, in order, selection, read-only and password, as the failure message
// prints them.
struct EditCase {
  StandardEditState state;
  bool clipboardText;
  // Cut, copy, paste, clear.
  bool allowed[4];
};

// For example, row four is read-only with a selection and allows only copy, since cut, paste and
// clear would change the text.
const EditCase Cases[] = {
    {{true, false, false}, true, {true, true, true, true}},      // an editable selection
    {{true, false, false}, false, {true, true, false, true}},    // paste needs text on the clipboard
    {{false, false, false}, true, {false, false, true, false}},  // no selection: only paste
    {{true, true, false}, true, {false, true, false, false}},    // read-only: only copy
    {{true, false, true}, true, {false, false, true, true}},     // password: no cut or copy
    {{true, true, true}, true, {false, false, false, false}},
};

// Index 0 is cut, 1 copy, 2 paste and 3 clear, matching the allowed flags.
const char* const StandardNames[] = {"EditCut", "EditCopy", "EditPaste", "EditClear"};
const StandardEditCommand Commands[] = {StandardEditCommand::Cut, StandardEditCommand::Copy, StandardEditCommand::Paste,
                                        StandardEditCommand::Clear};

TEST_F(StandardEditItemsTest, TheFieldsStateEnablesTheFourItems) {
  for (const EditCase& c : Cases) {
    SetClipboardText(c.clipboardText ? "text" : nullptr);
    EnableStandardEditItems(c.state);
    for (int item = 0; item < 4; item++)
      EXPECT_EQ(Fields(StandardNames[item])->enabled != 0, c.allowed[item])
          << StandardNames[item] << " selection " << c.state.hasSelection << " read-only " << c.state.readOnly
          << " password " << c.state.password << " clipboard " << c.clipboardText;
  }
  EXPECT_TRUE(Fields("EditCut", 0)->enabled) << "an array member of the same name is not the standard item";
  EXPECT_TRUE(Fields("EditOther")->enabled);
}

TEST_F(StandardEditItemsTest, ACommandStandsForItsActionWhenTheStateAllowsIt) {
  for (const EditCase& c : Cases) {
    SetClipboardText(c.clipboardText ? "text" : nullptr);
    for (int item = 0; item < 4; item++)
      EXPECT_EQ(StandardEditCommandFor(Item(StandardNames[item]), c.state),
                c.allowed[item] ? Commands[item] : StandardEditCommand::None)
          << StandardNames[item];
  }
  const StandardEditState everything = {true, false, false};
  // Even under a state that allows everything, the array member, an unrelated item and a null item
  // give None.
  EXPECT_EQ(StandardEditCommandFor(Item("EditCut", 0), everything), StandardEditCommand::None);
  EXPECT_EQ(StandardEditCommandFor(Item("EditOther"), everything), StandardEditCommand::None);
  EXPECT_EQ(StandardEditCommandFor(nullptr, everything), StandardEditCommand::None);
}

TEST_F(StandardEditItemsTest, ItemsMissingFromTheBarAreSkipped) {
  // Rebuilding the bar with only EditCopy means the other three names find nothing and must be
  // skipped.
  DestroyMenuBar();
  ReadBar({{"Edit", {{"Copy", "EditCopy", PlainItem}}}});
  Fields("EditCopy")->enabled = 0;
  EnableStandardEditItems({true, false, false});
  EXPECT_TRUE(Fields("EditCopy")->enabled);
}

using MenuHandlerOfferTest = MenuTest;

TEST_F(MenuHandlerOfferTest, HandlersAreOfferedAlongTheWholeChainOnlyWhenAsked) {
  ReadBar({{"File",
            {{"Open", "FileOpen", PlainItem}, {"First", "Recent", PlainItem, 0}, {"Second", "Recent", PlainItem, 1}}}});
  // DerivedWindow has no handlers of its own; FileOpen and RECENT belong to its superclass
  // HandlingWindow.
  RuntimeObject* derived = NewInstance(menuClasses[DerivedWindow]);
  Answer().window = true;
  Log().clear();
  EXPECT_FALSE(OfferToMenuHandlers(derived, Item("FileOpen"), false));
  EXPECT_TRUE(Log().empty()) << "the handlers are the superclass's";
  EXPECT_TRUE(OfferToMenuHandlers(derived, Item("FileOpen"), true));
  // The handler registered as "RECENT" takes the "Recent" items and hears the array index.
  EXPECT_TRUE(OfferToMenuHandlers(derived, Item("Recent", 1), true));
  Answer().window = false;
  // The handler still runs and logs, but its false answer makes the offer fail.
  EXPECT_FALSE(OfferToMenuHandlers(derived, Item("Recent", 0), true)) << "a handler that answers false";
  EXPECT_FALSE(OfferToMenuHandlers(derived, Item("FileOther"), true));
  // An item without a handler and a null target log nothing, as the final log shows.
  EXPECT_FALSE(OfferToMenuHandlers(nullptr, Item("FileOpen"), true));
  EXPECT_EQ(Log(), (std::vector<std::string>{"window Open", "window Recent 1", "window Recent 0"}));
  RuntimeUnlockObject(derived);
}

}  // namespace
}  // namespace menutest
