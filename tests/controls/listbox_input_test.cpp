// A list box driven by the mouse and the keyboard through the engine's loop: selection by
// clicks, drags and keys in both selection types, double clicks, the keyboard's navigation,
// folders opened by keys and clicks, check box cells, cells edited in place, the Edit items,
// the owner-drawn rows and the repaint deferred to the next turn of the loop.
#include "listbox_test_support.h"
#include "menu_test_support.h"
#include "ui/menu_bar_reader.h"
#include "ui/menu_commands.h"
#include "ui/menu_model.h"

namespace listboxtest {
namespace {

using Strings = std::vector<std::string>;
using RowList = std::vector<int32_t>;
constexpr unsigned ShiftHeld = kwtesting::ShiftKey;
constexpr unsigned ControlHeld = kwtesting::ControlKey;
// Pixel colours for RowPixel checks: a selected row is drawn inverted and reads Black, an
// unselected row reads White.
constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xFFFFFF;

// The log without the KeyDown events of Shift and Control themselves, which reach the focused
// list as any key does.
Strings LogWithoutModifierKeys() {
  Strings log;
  // Whole lines are compared, so KeyDown events of other keys and all other events pass through in
  // their order.
  for (const std::string& line : Log())
    if (line != "List KeyDown " + std::to_string(VK_SHIFT) && line != "List KeyDown " + std::to_string(VK_CONTROL))
      log.push_back(line);
  return log;
}

// Each case replays its clicks on a new six-row list. In type 0 every click, even with Shift or
// Control, leaves only the clicked row. In type 1 Shift extends from the anchor and Control
// toggles one row: after clicks on 1, Shift+3 and Control+2 the selection is {1, 3}, and Shift+5
// then spans 2 to 5.
TEST_F(ListboxTest, ClicksSelectAsTheSelectionTypeAllows) {
  struct Step {
    int32_t row;
    unsigned modifiers;
    RowList selected;
  };
  const struct {
    const char* selectionType;
    std::vector<Step> steps;
  } cases[] = {
      {"0", {{2, 0, {2}}, {4, ShiftHeld, {4}}, {1, ControlHeld, {1}}}},
      {"1",
       {{1, 0, {1}},
        {3, ShiftHeld, {1, 2, 3}},
        {2, ControlHeld, {1, 3}},
        {5, ShiftHeld, {2, 3, 4, 5}},  // from the anchor the Control click left
        {4, 0, {4}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("SelectionType ") + c.selectionType);
    Open({{"SelectionType", c.selectionType}});
    AddRows({"a", "b", "c", "d", "e", "f"});
    for (const Step& step : c.steps) {
      // Cleared before each click so that the log check below sees only this click's events.
      Log().clear();
      ClickRow(step.row, step.modifiers);
      EXPECT_EQ(SelectedRows(), step.selected) << "click on " << step.row;
      // The selection count service must agree with the rows SelectedRows reports.
      EXPECT_EQ(listSelCountGetter(List(), 0), static_cast<int32_t>(step.selected.size()));
      // Each click raises exactly one Change, and it carries the lowest selected row. After the
      // Shift click on row 5 the expected line is "List Change 2", not 5.
      EXPECT_EQ(LogWithoutModifierKeys(), Strings{"List Change " + std::to_string(step.selected.front())});
    }
    // Closed between cases so that the next Open starts with a new list in the other selection
    // type.
    CloseAllWindows();
  }
}

// With EnableDrag a click selects an unselected row at once, ahead of the click's own change;
// Change still comes once for the click.
TEST_F(ListboxTest, WithEnableDragAClickStillRaisesOneChange) {
  Open({{"EnableDrag", "True"}});
  AddRows({"a", "b", "c"});
  ClickRow(2);
  EXPECT_EQ(Log(), Strings{"List Change 2"});
  EXPECT_EQ(SelectedRows(), RowList{2});
}

// A Change handler that selects another row raises no Change of its own.
TEST_F(ListboxTest, ChangeIsNotRaisedFromInsideChange) {
  Open();
  AddRows({"a", "b", "c", "d"});
  // The Change handler selects row 3 while it handles the Change for row 1. The log shows no
  // second Change, yet row 3 ends up as the selection.
  React().selectInChange = 3;
  ClickRow(1);
  EXPECT_EQ(Log(), Strings{"List Change 1"});
  EXPECT_EQ(SelectedRows(), RowList{3});
}

TEST_F(ListboxTest, AClickBelowTheRowsClearsTheSelection) {
  Open();
  AddRows({"a", "b"});
  ClickRow(1);
  Log().clear();
  // Row 5 lies below the two rows. The emptied selection is reported as Change -1.
  ClickAt(CellPoint(5));
  EXPECT_EQ(SelectedRows(), RowList{});
  EXPECT_EQ(Log(), Strings{"List Change -1"});
}

TEST_F(ListboxTest, SelectedFromCodeKeepsOneRowInASingleSelectionList) {
  const struct {
    const char* selectionType;
    RowList selected;
  } cases[] = {{"0", {5}}, {"1", {5, 6}}};
  for (const auto& c : cases) {
    Open({{"SelectionType", c.selectionType}});
    AddRows({"0", "1", "2", "3", "4", "5", "6", "7"});
    // Row 6 is selected first. Setting row 5 then shows whether the earlier row survives: it does
    // not in type 0 but does in type 1.
    listSelectionSetter(List(), 0, 6);
    Log().clear();
    listSetSelected(List(), 5, true);
    EXPECT_EQ(SelectedRows(), c.selected) << c.selectionType;
    // In type 1, rows 5 and 6 are kept as one range rather than two. In type 0 only {5} is left.
    EXPECT_EQ(Pane()->Selection().Ranges().size(), 1u) << "neighbouring rows form one range";
    EXPECT_EQ(Log(), Strings{"List Change 5"});
    listSetSelected(List(), 5, false);
    listSetSelected(List(), 99, true);  // ignored
    // Row 5 was deselected just before, and the out-of-range row 99 changed nothing.
    EXPECT_EQ(listGetSelected(List(), 5), false);
    CloseAllWindows();
  }
}

// Only the first case pairs the clicks. The pair breaks when the clicks are 600 ticks apart, when
// the second click is on another row, or when the modifiers differ.
TEST_F(ListboxTest, DoubleClicksNeedTheSameRowSoonWithTheSameModifiers) {
  const struct {
    const char* what;
    uint32_t delay;
    unsigned secondModifiers;
    int32_t secondRow;
    bool doubleClick;
  } cases[] = {
      {"soon", 200, 0, 1, true},
      {"too late", 600, 0, 1, false},
      {"another row", 200, 0, 2, false},
      {"other modifiers", 200, ShiftHeld, 1, false},
  };
  for (const auto& c : cases) {
    Open({{"SelectionType", "1"}});
    AddRows({"a", "b", "c"});
    // The frozen tick counts place the two clicks exactly c.delay ticks apart.
    kwtesting::FreezeTickCount(10000);
    ClickRow(1);
    kwtesting::FreezeTickCount(10000 + c.delay);
    Log().clear();
    ClickRow(c.secondRow, c.secondModifiers);
    // Only the last log line is checked, since a Change can precede the DoubleClick. rfind with
    // position 0 tests for the prefix.
    bool doubled = !Log().empty() && Log().back().rfind("List DoubleClick", 0) == 0;
    EXPECT_EQ(doubled, c.doubleClick) << c.what;
    CloseAllWindows();
  }
}

TEST_F(ListboxTest, AThirdClickStartsANewPairAndADragCancelsOne) {
  Open();
  AddRows({"a", "b", "c", "d"});
  // All three clicks share one tick count, so timing cannot be what keeps the third click from
  // pairing.
  kwtesting::FreezeTickCount(20000);
  ClickRow(1);
  ClickRow(1);
  ClickRow(1);
  // Only the first click changes the selection, because row 1 stays selected. The second click
  // pairs with the first, and the third starts a new pair without raising a second DoubleClick.
  EXPECT_EQ(Log(), (Strings{"List Change 1", "List DoubleClick 1"}));
  // Later, a press that drags to another row and back: the next click makes no double click.
  kwtesting::FreezeTickCount(30000);
  POINT first = kwtesting::ScreenPoint(WindowHandle(), CellPoint(1).x, CellPoint(1).y);
  POINT third = kwtesting::ScreenPoint(WindowHandle(), CellPoint(3).x, CellPoint(3).y);
  // Press, moves and release are fed one at a time, with the loop run after each, so that the list
  // sees the pointer leave row 1 and come back.
  kwtesting::PressMouseButton(first.x, first.y);
  RunEngineLoop();
  kwtesting::MoveMouse(third.x, third.y);
  RunEngineLoop();
  kwtesting::MoveMouse(first.x, first.y);
  RunEngineLoop();
  kwtesting::ReleaseMouseButton(first.x, first.y);
  RunEngineLoop();
  EXPECT_EQ(SelectedRows(), RowList{1});
  Log().clear();
  ClickRow(1);
  // The tick count is unchanged and the row is the same, yet the drag keeps this click from
  // pairing with the press. It raises no Change either, since row 1 is already selected.
  EXPECT_EQ(Log(), Strings{});
}

TEST_F(ListboxTest, DragsSelectAsTheSelectionTypeAllows) {
  const struct {
    const char* selectionType;
    RowList selected;
  } cases[] = {{"0", {4}}, {"1", {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    Open({{"SelectionType", c.selectionType}});
    AddRows({"a", "b", "c", "d", "e", "f"});
    POINT from = kwtesting::ScreenPoint(WindowHandle(), CellPoint(1).x, CellPoint(1).y);
    POINT to = kwtesting::ScreenPoint(WindowHandle(), CellPoint(4).x, CellPoint(4).y);
    kwtesting::Drag(from.x, from.y, to.x, to.y);
    RunEngineLoop();
    EXPECT_EQ(SelectedRows(), c.selected) << c.selectionType;
    // The release leaves no pane holding the mouse capture.
    EXPECT_EQ(CapturePane(), nullptr);
    CloseAllWindows();
  }
}

// With nothing selected, Up or Down selects row 0. At either end the selection stays put. Shift
// extends only in type 1. A plain key in type 1 moves from the edge of the selection in the key's
// direction: {2, 3} with Down gives {4}, and {1, 3} with Up gives {0}.
TEST_F(ListboxTest, ArrowKeysMoveAndExtendTheSelection) {
  const struct {
    const char* selectionType;
    RowList before;
    int key;
    unsigned modifiers;
    RowList after;
  } cases[] = {
      {"0", {}, VK_DOWN, 0, {0}},
      {"0", {}, VK_UP, 0, {0}},
      {"0", {0}, VK_UP, 0, {0}},
      {"0", {2}, VK_DOWN, 0, {3}},
      {"0", {2}, VK_UP, 0, {1}},
      {"0", {4}, VK_DOWN, 0, {4}},
      {"0", {2}, VK_DOWN, ShiftHeld, {3}},
      {"1", {2}, VK_UP, ShiftHeld, {1, 2}},
      {"1", {2, 3}, VK_DOWN, ShiftHeld, {2, 3, 4}},
      {"1", {2, 3}, VK_DOWN, 0, {4}},
      {"1", {1, 3}, VK_UP, 0, {0}},
      {"1", {0, 1}, VK_UP, ShiftHeld, {0, 1}},
  };
  for (const auto& c : cases) {
    Open({{"SelectionType", c.selectionType}});
    AddRows({"a", "b", "c", "d", "e"});
    // The starting selection is set through the service before the log is cleared, so its Change
    // events are not counted.
    for (int32_t row : c.before) listSetSelected(List(), row, true);
    Log().clear();
    Key(c.key, c.modifiers);
    std::string what = std::string("type ") + c.selectionType + ", key " + std::to_string(c.key) +
                       (c.modifiers ? " with Shift" : "") + " from " + std::to_string(c.before.size()) + " rows";
    EXPECT_EQ(SelectedRows(), c.after) << what;
    // A key whose selection stays the same logs only its KeyDown. A changed selection adds one
    // Change line.
    bool changed = c.after != c.before;
    Strings log = LogWithoutModifierKeys();
    // ASSERT rather than EXPECT, so log.front() below is never read from an empty log.
    ASSERT_EQ(log.size(), changed ? 2u : 1u) << what;
    // The KeyDown event carries 30 for Up and 31 for Down, not the c.key value that was sent.
    EXPECT_EQ(log.front(), "List KeyDown " + std::to_string(c.key == VK_UP ? 30 : 31)) << what;
    CloseAllWindows();
  }
}

TEST_F(ListboxTest, KeysScrollTheRowsIntoView) {
  Open();
  std::vector<std::string> rows;
  for (int row = 0; row < 30; row++) rows.push_back("row " + std::to_string(row));
  AddRows(rows);
  RunOneTurn();
  ListBoxPane* pane = Pane();
  int32_t visible = pane->VisibleRows();
  ASSERT_GT(visible, 2);
  ASSERT_LT(visible, 30);
  Key(VK_END);
  // End shows the last row at the bottom: with 10 visible rows, the top row becomes 20.
  EXPECT_EQ(pane->TopRow(), 30 - visible);
  Key(VK_HOME);
  EXPECT_EQ(pane->TopRow(), 0);
  Key(VK_NEXT);
  // Page Down moves by one row less than a page: with 10 visible rows, the top row becomes 9.
  EXPECT_EQ(pane->TopRow(), visible - 1);
  Key(VK_PRIOR);
  EXPECT_EQ(pane->TopRow(), 0);
  // Row visible - 1 is the last fully visible row at top 0, so Down moves the selection to a row
  // below the view and scrolls by one.
  listSelectionSetter(List(), 0, visible - 1);
  Key(VK_DOWN);
  EXPECT_EQ(pane->TopRow(), 1) << "the row below the last visible one comes into view";
  listSelectionSetter(List(), 0, 25);
  // Selecting row 25 from code scrolls it to the bottom of the view: with 10 visible rows, the top
  // row becomes 16.
  EXPECT_EQ(pane->TopRow(), 25 - visible + 1);
  int minimum = 0, maximum = 0;
  // The pane's first child window is its scroll bar. Its range ends at 30 - visible and its
  // position follows TopRow.
  HWND scrollBar = GetWindow(pane->handle, GW_CHILD);
  GetScrollRange(scrollBar, SB_CTL, &minimum, &maximum);
  EXPECT_EQ(maximum, 30 - visible);
  EXPECT_EQ(GetScrollPos(scrollBar, SB_CTL), pane->TopRow());
}

// The wheel scrolls the focused list three rows a notch, parts of a notch adding up, within its
// rows, and leaves the selection alone.
TEST_F(ListboxTest, TheWheelScrollsTheFocusedList) {
  Open();
  std::vector<std::string> rows;
  for (int row = 0; row < 30; row++) rows.push_back("row " + std::to_string(row));
  AddRows(rows);
  RunOneTurn();
  // The click gives the list the focus, which the wheel needs, and selects row 0, which must
  // survive the scrolling.
  ClickRow(0);
  ListBoxPane* pane = Pane();
  ASSERT_EQ(FocusedPane(), pane);
  int32_t visible = pane->VisibleRows();
  ASSERT_LT(visible, 20);
  Log().clear();
  // The pointer position is inside the window. The turns go to the focused list.
  POINT over = kwtesting::ScreenPoint(WindowHandle(), 50, 50);
  // A negative delta scrolls down three rows per notch: -2 notches give a top row of 6. The first
  // half notch moves nothing, and the second completes a notch up to 3. Turns of -20 and +40
  // notches are clamped at 30 - visible and 0.
  struct Turn {
    int delta;
    int32_t topRow;
  } turns[] = {{-2 * WHEEL_DELTA, 6}, {WHEEL_DELTA / 2, 6}, {WHEEL_DELTA / 2, 3}, {-20 * WHEEL_DELTA, 30 - visible},
               {40 * WHEEL_DELTA, 0}};
  for (const Turn& turn : turns) {
    kwtesting::TurnMouseWheel(over.x, over.y, turn.delta);
    RunEngineLoop();
    EXPECT_EQ(pane->TopRow(), turn.topRow) << "after a turn of " << turn.delta;
  }
  EXPECT_EQ(GetScrollPos(GetWindow(pane->handle, GW_CHILD), SB_CTL), 0);
  EXPECT_EQ(SelectedRows(), std::vector<int32_t>{0});
  // Scrolling raises neither Change nor any other logged event.
  EXPECT_EQ(LogWithoutModifierKeys(), Strings{});
}

TEST_F(ListboxTest, AKeyDownHandlerAnsweringTrueKeepsTheKeyFromTheList) {
  Open();
  AddRows({"a", "b"});
  // The test's KeyDown handler answers true, so Down is logged but moves no selection.
  React().consumeKeys = true;
  Key(VK_DOWN);
  EXPECT_EQ(Log(), Strings{"List KeyDown 31"});
  EXPECT_EQ(SelectedRows(), RowList{});
}

TEST_F(ListboxTest, FocusMovesBetweenListsWithItsEvents) {
  Open();
  ASSERT_EQ(FocusedPane(), Pane());
  AddRows({"a"}, Control("Other"));
  // A point inside the second list, named Other.
  POINT other = {20, 210};
  ClickAt(other);
  // The old list loses the focus before the new one gains it, and only then does the click's
  // Change arrive.
  EXPECT_EQ(Log(), (Strings{"List LostFocus", "Other GotFocus", "Other Change 0"}));
  // With two lists, Tab from Other brings the focus back to the first list.
  Key(VK_TAB);
  EXPECT_EQ(FocusedPane(), Pane());
}

// Folders by keyboard and mouse.

TEST_F(ListboxTest, RightAndLeftExpandAndCollapseTheSelectedFolder) {
  Open({{"Hierarchical", "True"}});
  RuntimeString* folder = StringFromCString("Folder");
  RuntimeListAddParent(List(), folder);
  StringRelease(folder);
  // Rows named here are added by the ExpandRow handler. They appear as the folder's children,
  // indented two spaces in Rows().
  React().childrenOnExpand = {"child"};
  listSelectionSetter(List(), 0, 0);
  Log().clear();
  Key(VK_RIGHT);
  // Right is logged with key code 29 and Left with 28. The expand or collapse event follows the
  // KeyDown.
  EXPECT_EQ(Log(), (Strings{"List KeyDown 29", "List ExpandRow 0"}));
  EXPECT_EQ(Rows(), (Strings{"Folder", "  child"}));
  Log().clear();
  Key(VK_LEFT);
  EXPECT_EQ(Log(), (Strings{"List KeyDown 28", "List CollapseRow 0"}));
  EXPECT_EQ(Rows(), Strings{"Folder"});
}

TEST_F(ListboxTest, AClickOnTheDisclosureBoxTogglesTheFolder) {
  Open({{"Hierarchical", "True"}});
  RuntimeString* folder = StringFromCString("Folder");
  RuntimeListAddParent(List(), folder);
  StringRelease(folder);
  React().childrenOnExpand = {"child"};
  // A point 4 plus half of DisclosureBoxSize into row 0's first cell, which this test takes as
  // inside the disclosure box.
  POINT box = CellPoint(0, 0, 4 + DisclosureBoxSize / 2);
  ClickAt(box);
  EXPECT_EQ(Log(), Strings{"List ExpandRow 0"});
  EXPECT_EQ(SelectedRows(), RowList{}) << "the box is not a selection click";
  // A second click on the box collapses the folder again.
  ClickAt(box);
  EXPECT_EQ(Rows(), Strings{"Folder"});
  ClickRow(0);
  // ClickRow aims elsewhere in the row, so the folder stays collapsed and the row is selected.
  EXPECT_EQ(Rows(), Strings{"Folder"}) << "a click beside the box selects";
  EXPECT_EQ(SelectedRows(), RowList{0});
}

// Check boxes and editors in cells.

TEST_F(ListboxTest, AClickOnACheckBoxTogglesItsCheck) {
  Open({{"ColumnCount", "2"}});
  AddRows({"a\tx", "b\ty"});
  listColumnTypeSetter(List(), 1, CheckBoxCellType);
  // Aims at the middle of the check box slot in row 1, column 1.
  POINT box = CellPoint(1, 1, 4 + CellSlotWidth / 2);
  ClickAt(box);
  EXPECT_TRUE(listCellCheckGetter(List(), 1, 1));
  // The toggle is reported as CellAction with row and column, and the click selects nothing.
  EXPECT_EQ(Log(), Strings{"List CellAction 1,1"});
  EXPECT_EQ(SelectedRows(), RowList{});
  ClickAt(box);
  EXPECT_FALSE(listCellCheckGetter(List(), 1, 1));
  Log().clear();
  // CellSlotWidth + 10 past the offset lies beyond the box, over the cell's text.
  ClickAt(CellPoint(1, 1, 4 + CellSlotWidth + 10));
  EXPECT_EQ(Log(), Strings{"List Change 1"}) << "the cell's text is a plain click";
}

class EditingTest : public ListboxTest {
 protected:
  // Two rows whose second column is edited in place; the first row's editor open.
  void OpenEditor() {
    Open({{"ColumnCount", "2"}});
    AddRows({"a\tfirst", "b\tsecond"});
    listColumnTypeSetter(List(), 1, EditableCellType);
    // Row 1 is selected before the editor opens, so that the Change -1 below shows the selection
    // being cleared.
    listSelectionSetter(List(), 0, 1);
    Log().clear();
    ClickAt(CellPoint(0, 1));
    // An ASSERT in this helper returns only from OpenEditor. The test body goes on after it,
    // although the test is already failed.
    ASSERT_NE(Pane()->Editor(), nullptr);
    editorWindow = Pane()->Editor()->handle;
    ASSERT_EQ(GetFocus(), editorWindow);
    EXPECT_EQ(Log(), Strings{"List Change -1"}) << "opening an editor clears the selection";
    Log().clear();
  }
  std::string EditorText() {
    char text[64] = {};
    // Text longer than 63 characters is cut off by the 64-byte buffer.
    GetWindowTextA(editorWindow, text, sizeof text);
    return text;
  }
  // Kept after the editor is gone so that tests can ask whether the handle is still a window.
  HWND editorWindow = nullptr;
};

TEST_F(EditingTest, ReturnCommitsTheEditorsText) {
  OpenEditor();
  EXPECT_EQ(EditorText(), "first");
  ASSERT_TRUE(kwtesting::TypeText("new"));
  // The loop runs so that the typed keys reach the editor before its text is read.
  RunEngineLoop();
  EXPECT_EQ(EditorText(), "new") << "the cell's text was selected, so typing replaced it";
  Key(VK_RETURN);
  EXPECT_EQ(Take(listGetCell(List(), 0, 1)), "new");
  // A commit raises one CellAction for the edited cell. The editor window is then destroyed and
  // the focus returns to the list.
  EXPECT_EQ(Log(), Strings{"List CellAction 0,1"});
  EXPECT_EQ(Pane()->Editor(), nullptr);
  EXPECT_FALSE(IsWindow(editorWindow));
  EXPECT_EQ(FocusedPane(), Pane());
}

TEST_F(EditingTest, EscapeCancelsTheEdit) {
  OpenEditor();
  ASSERT_TRUE(kwtesting::TypeText("gone"));
  Key(VK_ESCAPE);
  // Escape leaves the cell's old text and raises no CellAction.
  EXPECT_EQ(Take(listGetCell(List(), 0, 1)), "first");
  EXPECT_EQ(Log(), Strings{});
  EXPECT_FALSE(IsWindow(editorWindow));
}

TEST_F(EditingTest, LosingTheFocusCommits) {
  OpenEditor();
  ASSERT_TRUE(kwtesting::TypeText("by focus"));
  RunEngineLoop();
  ClickAt({20, 210});  // the other list takes the focus
  EXPECT_EQ(Take(listGetCell(List(), 0, 1)), "by focus");
  // The commit's CellAction comes before the focus events of both lists.
  EXPECT_EQ(Log(), (Strings{"List CellAction 0,1", "List LostFocus", "Other GotFocus"}));
  EXPECT_FALSE(IsWindow(editorWindow));
}

TEST_F(EditingTest, TheEditorLosingTheWindowFocusCommitsAndGoesAtTheNextTurn) {
  OpenEditor();
  ASSERT_TRUE(kwtesting::TypeText("elsewhere"));
  RunEngineLoop();
  // The focus goes to the top window itself rather than to another list.
  SetFocus(WindowHandle());
  EXPECT_EQ(Take(listGetCell(List(), 0, 1)), "elsewhere");
  EXPECT_EQ(Log(), Strings{"List CellAction 0,1"});
  EXPECT_EQ(Pane()->Editor(), nullptr);
  // The commit and the detaching of the editor happen at once, but the window is only hidden. It
  // is destroyed at the next loop turn.
  EXPECT_FALSE(IsWindowVisible(editorWindow));
  RunOneTurn();
  EXPECT_FALSE(IsWindow(editorWindow));
}

TEST_F(EditingTest, AClickOnAnotherRowCommitsFirst) {
  OpenEditor();
  ClickRow(1);
  // The edit is committed before the click on row 1 selects that row.
  EXPECT_EQ(Log(), (Strings{"List CellAction 0,1", "List Change 1"}));
  EXPECT_FALSE(IsWindow(editorWindow));
}

// The editor's background is the row's: white, or the light grey of a hierarchical list.
TEST_F(ListboxTest, TheEditorTakesTheBackgroundOfItsRows) {
  const struct {
    const char* hierarchical;
    uint32_t background;
  } cases[] = {{"False", 0xFFFFFF}, {"True", 0xEEEEEE}};
  for (const auto& c : cases) {
    Open({{"Hierarchical", c.hierarchical}, {"ColumnCount", "2"}});
    AddRows({"a\tcell"});
    listColumnTypeSetter(List(), 1, EditableCellType);
    ClickAt(CellPoint(0, 1));
    ASSERT_NE(Pane()->Editor(), nullptr);
    // The loop runs so the editor paints before its pixel at (1, 1) is read.
    RunEngineLoop();
    uint32_t pixel = 0;
    EXPECT_TRUE(kwtesting::ReadWindowPixel(Pane()->Editor()->handle, 1, 1, &pixel));
    EXPECT_EQ(pixel, c.background) << "Hierarchical " << c.hierarchical;
    CloseAllWindows();
  }
}

// Scrolled out of view the editor shrinks to nothing and keeps its text and the focus.
TEST_F(EditingTest, TheEditorFollowsItsRowWhenTheListScrolls) {
  OpenEditor();
  std::vector<std::string> more;
  for (int row = 0; row < 30; row++) more.push_back("more " + std::to_string(row));
  AddRows(more);
  RunOneTurn();
  ASSERT_TRUE(kwtesting::TypeText("kept"));
  RunEngineLoop();
  // Row 0 scrolls out of view. The editor stays, with zero height, and keeps the focus.
  Pane()->SetTopRow(5);
  EXPECT_EQ(Pane()->Editor()->height, 0);
  EXPECT_EQ(GetFocus(), editorWindow);
  Pane()->SetTopRow(0);
  // Scrolling back restores the editor over row 0, at the row's full height.
  EXPECT_EQ(Pane()->Editor()->bounds.top, Pane()->RowRect(0).top);
  EXPECT_EQ(Pane()->Editor()->height, Pane()->RowHeight());
  Key(VK_RETURN);
  EXPECT_EQ(Take(listGetCell(List(), 0, 1)), "kept");
}

TEST_F(EditingTest, RemovingTheEditedRowCancelsTheEdit) {
  OpenEditor();
  RuntimeRemoveRow(List(), 0);
  EXPECT_EQ(Pane()->Editor(), nullptr);
  EXPECT_FALSE(IsWindow(editorWindow));
  // Removing the row cancels the edit without a CellAction.
  EXPECT_EQ(Log(), Strings{});
}

// The Edit items.

class ListEditItemsTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(menutest::ReadEditMenuBar(PlainMenuItem));
  }
  void TearDown() override {
    // The clipboard's data would outlive the test.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    // The menu bar read in SetUp is destroyed before the base class tears down.
    DestroyMenuBar();
    EditingTest::TearDown();
  }
  // Writes text through the runtime's Clipboard class, then closes and unlocks the object it
  // created.
  static void SetClipboard(const char* text) {
    RuntimeObject* clipboard = NewInstance(FindClassByName("Clipboard"));
    RuntimeString* string = StringFromCString(text);
    clipboardSetText(clipboard, string);
    StringRelease(string);
    clipboardClose(clipboard);
    RuntimeUnlockObject(clipboard);
  }
  static std::string ClipboardText() {
    RuntimeObject* clipboard = NewInstance(FindClassByName("Clipboard"));
    std::string text = Take(clipboardTextGetter(clipboard, 0));
    clipboardClose(clipboard);
    RuntimeUnlockObject(clipboard);
    return text;
  }
  // The names of the enabled Edit items, each followed by a space, and empty when none is enabled.
  static std::string Enabled() { return menutest::EnabledEditItems(); }
  // Reports false when the item cannot be chosen, as Cut and Paste are for a list without an
  // editor.
  static bool Choose(const char* name) { return menutest::ChooseItemNamed(name); }
};

TEST_F(ListEditItemsTest, SelectedRowsCanBeCopiedButNotChanged) {
  Open({{"ColumnCount", "2"}, {"SelectionType", "1"}});
  AddRows({"a\tA", "b", "c\tC"});
  SetClipboard("before");
  EXPECT_EQ(Enabled(), "");
  // Reading the enabled items raises EnableMenuItems once on the list.
  EXPECT_EQ(Log(), Strings{"List EnableMenuItems"});
  listSetSelected(List(), 0, true);
  listSetSelected(List(), 2, true);
  EXPECT_EQ(Enabled(), "Copy ");
  EXPECT_TRUE(Choose("EditCopy"));
  // Selected rows are joined by CR LF with no trailing one, and a row's cells by tabs. Unselected
  // row 1 is left out.
  EXPECT_EQ(ClipboardText(), "a\tA\r\nc\tC");
  EXPECT_FALSE(Choose("EditCut"));
  EXPECT_FALSE(Choose("EditPaste"));
  // Cut and Paste changed no rows.
  EXPECT_EQ(Rows(), (Strings{"a", "b", "c"}));
}

TEST_F(ListEditItemsTest, WhileACellIsEditedTheItemsServeTheEditor) {
  OpenEditor();
  SetClipboard("pasted");
  EXPECT_EQ(Enabled(), "Cut Copy Paste Clear ");
  EXPECT_TRUE(Choose("EditCut"));
  EXPECT_EQ(ClipboardText(), "first");
  // Cut empties the editor, so nothing is left to copy or clear and only Paste remains enabled.
  EXPECT_EQ(EditorText(), "");
  EXPECT_EQ(Enabled(), "Paste ");
  EXPECT_TRUE(Choose("EditPaste"));
  // The clipboard now holds the cut text, not "pasted", so Paste restores "first".
  EXPECT_EQ(EditorText(), "first");
  Key(VK_RETURN);
  EXPECT_EQ(Take(listGetCell(List(), 0, 1)), "first");
}

// Drawing.

std::vector<DRAWITEMSTRUCT>& DrawnItems() {
  // Copies of the structures, since the one that lParam points to exists only for the duration of
  // the message.
  static std::vector<DRAWITEMSTRUCT> items;
  return items;
}
// The window's previous procedure, saved so that RecordingDrawItems can pass every message on.
WNDPROC windowProcedure;

// Records each WM_DRAWITEM and then forwards every message, so drawing still happens while it is
// recorded.
LRESULT CALLBACK RecordingDrawItems(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) DrawnItems().push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  return CallWindowProcA(windowProcedure, window, message, wParam, lParam);
}

TEST_F(ListboxTest, RowsAreOwnerDrawnThroughTheParentWindow) {
  Open();
  AddRows({"a", "b", "c"});
  RunOneTurn();
  ClickRow(1);
  // SetWindowLongA takes and returns a 32-bit LONG, hence the casts through uint32_t and
  // uintptr_t.
  windowProcedure = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(static_cast<uint32_t>(SetWindowLongA(
      WindowHandle(), GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&RecordingDrawItems))))));
  DrawnItems().clear();
  Pane()->InvalidateRows();
  RunEngineLoop();
  // The old procedure is restored before any ASSERT, so a failure cannot leave the window
  // subclassed.
  SetWindowLongA(WindowHandle(), GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(windowProcedure)));
  ASSERT_EQ(DrawnItems().size(), 3u);
  for (UINT row = 0; row < 3; row++) {
    const DRAWITEMSTRUCT& item = DrawnItems()[row];
    EXPECT_EQ(item.CtlType, ODT_LISTBOX);
    EXPECT_EQ(item.itemID, row);
    EXPECT_EQ(item.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(item.hwndItem, Pane()->handle);
    // Only row 1, which was clicked, is drawn selected and with the focus.
    EXPECT_EQ(item.itemState, row == 1 ? ODS_SELECTED | ODS_FOCUS : 0u) << row;
    PortRect rect = Pane()->RowRect(static_cast<int32_t>(row));
    EXPECT_EQ(item.rcItem.top, rect.top);
    EXPECT_EQ(item.rcItem.bottom, rect.bottom);
  }
  // The selected row is inverted, the others white.
  EXPECT_EQ(RowPixel(1), Black);
  EXPECT_EQ(RowPixel(0), White);
}

TEST_F(ListboxTest, RowChangesAreDrawnAtTheNextLoopTurn) {
  Open();
  AddRows({"a", "b", "c"});
  RunOneTurn();
  listSelectionSetter(List(), 0, 1);
  RunEngineLoop();
  ASSERT_EQ(RowPixel(1), Black);
  struct Case {
    const char* what;
    bool changeCellFirst;  // a row waits to be painted when the rows move
  };
  for (const Case& c : {Case{"moved pixels", false}, Case{"painted again", true}}) {
    // Clearing a cell of row 1 leaves that row waiting to be painted when the rows move.
    if (c.changeCellFirst) listSetCell(List(), 0, 1, nullptr);
    RuntimeString* text = StringFromCString("new");
    // Inserting at row 0 moves the selected row from 1 to 2.
    RuntimeListInsertRow(List(), 0, text);
    StringRelease(text);
    // Window messages are handled without a turn of the engine's loop.
    kwtesting::PumpMessages();
    if (!c.changeCellFirst) {
      EXPECT_EQ(RowPixel(1), Black) << c.what << ": nothing is drawn before the loop turns";
    }
    RunOneTurn();
    EXPECT_EQ(RowPixel(1), White) << c.what;
    EXPECT_EQ(RowPixel(2), Black) << c.what;
    // Removing row 0 moves the selection back to row 1 and, after the turn, its pixels with it.
    RuntimeRemoveRow(List(), 0);
    RunOneTurn();
    EXPECT_EQ(RowPixel(1), Black) << c.what;
    EXPECT_EQ(RowPixel(2), White) << c.what;
  }
}

}  // namespace
}  // namespace listboxtest
