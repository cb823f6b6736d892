// A list box's rows and cells through its services: adding, inserting and removing rows, cells,
// their styles, types, checks and pictures, the initial value, the column layout, the
// hierarchy of folders, and sorting by a heading.
#include "graphics/picture.h"
#include "graphics/picture_services.h"
#include "listbox_test_support.h"
#include "platform/kernel/exit_status.h"

namespace listboxtest {
namespace {

using Strings = std::vector<std::string>;

// Three columns, with rows given as tab-separated cells.
TEST_F(ListboxTest, RowsAndCellsAsTheServicesLeaveThem) {
  Open({{"ColumnCount", "3"}});
  RuntimeObject* list = List();
  AddRows({"b\tb1", "d"});
  RuntimeString* text = StringFromCString("a");
  RuntimeListInsertRow(list, 0, text);
  StringRelease(text);
  // The last index is the index of the row added or inserted last, not the row count: after
  // inserting "a" at 0 it reads 0.
  EXPECT_EQ(listLastIndexGetter(list, 0), 0);
  text = StringFromCString("c");
  RuntimeListInsertRow(list, 2, text);
  StringRelease(text);
  text = StringFromCString("e");
  RuntimeListInsertRow(list, 99, text);  // clamped to the end
  StringRelease(text);
  // "e" was clamped to index 4, the end, and the last index follows it there.
  EXPECT_EQ(listLastIndexGetter(list, 0), 4);
  EXPECT_EQ(Rows(), (Strings{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(Take(listGetCell(list, 1, 1)), "b1");
  EXPECT_EQ(Take(listGetCell(list, 1, 2)), "") << "a column without a cell reads empty";
  EXPECT_EQ(Take(listGetCell(list, 99, 0)), "") << "a row outside the rows reads empty";

  text = StringFromCString("C");
  // Setting a row sets its first cell, as the reads of cell 0 below show.
  RuntimeSetRow(list, 2, text);
  listSetCell(list, 2, 2, text);
  StringRelease(text);
  EXPECT_EQ(Take(RuntimeGetRow(list, 2)), "C");
  EXPECT_EQ(Take(listGetCell(list, 2, 0)), "C");
  EXPECT_EQ(Take(listGetCell(list, 2, 2)), "C");

  RuntimeRemoveRow(list, 1);
  EXPECT_EQ(Rows(), (Strings{"a", "C", "d", "e"}));
  EXPECT_EQ(listCountGetter(list, 0), 4);
  // Emptying the list also clears the selection to -1.
  RuntimeListEmpty(list);
  EXPECT_EQ(listCountGetter(list, 0), 0);
  EXPECT_EQ(listSelectionGetter(list, 0), -1);
}

TEST_F(ListboxTest, CellStylesTypesAndChecks) {
  Open({{"ColumnCount", "2"}});
  RuntimeObject* list = List();
  AddRows({"a", "b"});
  // Each style is checked through its own getter and setter pair, all taking a row and a column.
  struct StyleService {
    const char* name;
    bool (*get)(RuntimeObject*, int32_t, int32_t);
    void (*set)(RuntimeObject*, int32_t, int32_t, bool);
  };
  const StyleService styles[] = {{"bold", listGetCellBold, listSetCellBold},
                                 {"italic", listGetCellItalic, listSetCellItalic},
                                 {"underline", listGetCellUnderline, listSetCellUnderline}};
  for (const StyleService& style : styles) {
    EXPECT_FALSE(style.get(list, 0, 1)) << style.name;
    style.set(list, 0, 1, true);
    EXPECT_TRUE(style.get(list, 0, 1)) << style.name;
    EXPECT_FALSE(style.get(list, 1, 1)) << style.name;
    style.set(list, 99, 1, true);  // ignored
  }
  listSetCellItalic(list, 0, 1, false);
  EXPECT_TRUE(listGetCellBold(list, 0, 1));
  EXPECT_FALSE(listGetCellItalic(list, 0, 1));
  // The style bits combine, so clearing italic leaves bold and underline.
  EXPECT_EQ(Pane()->rows[0].Cell(1)->style, CellBold | CellUnderline);

  // A cell's own type comes before its column's.
  listColumnTypeSetter(list, 1, CheckBoxCellType);
  listCellTypeSetter(list, 1, 1, EditableCellType);
  EXPECT_EQ(listColumnTypeGetter(list, 1), CheckBoxCellType);
  // The cell type getter reports only the cell's own type, Default when none was set.
  // EffectiveCellType falls back to the column's type.
  EXPECT_EQ(listCellTypeGetter(list, 0, 1), DefaultCellType);
  EXPECT_EQ(listCellTypeGetter(list, 1, 1), EditableCellType);
  EXPECT_EQ(Pane()->EffectiveCellType(0, 1), CheckBoxCellType);
  EXPECT_EQ(Pane()->EffectiveCellType(1, 1), EditableCellType);
  EXPECT_EQ(Pane()->EffectiveCellType(0, 0), DefaultCellType);
  listColumnTypeSetter(list, 64, CheckBoxCellType);  // no such column: ignored
  // A column that does not exist reads as type 0.
  EXPECT_EQ(listColumnTypeGetter(list, 64), 0);

  // A check is stored even in a column of the default type.
  listCellCheckSetter(list, 1, 0, true);
  EXPECT_TRUE(listCellCheckGetter(list, 1, 0));
  EXPECT_FALSE(listCellCheckGetter(list, 0, 0));
}

// Each EXPECT_EXIT runs the call in a child process, which must exit with the unhandled-exception
// status and a message matching OutOfBoundsException. The list has only row 0, so row 1 is already
// out of range.
TEST_F(ListboxTest, RowServicesOutsideTheRowsRaiseOutOfBounds) {
  Open();
  AddRows({"only"});
  RuntimeObject* list = List();
  EXPECT_EXIT(RuntimeGetRow(list, 1), ::testing::ExitedWithCode(kwplatform::ExitUnhandledException),
              "OutOfBoundsException");
  EXPECT_EXIT(RuntimeRemoveRow(list, -1), ::testing::ExitedWithCode(kwplatform::ExitUnhandledException),
              "OutOfBoundsException");
  EXPECT_EXIT(RuntimeSetRow(list, 5, nullptr), ::testing::ExitedWithCode(kwplatform::ExitUnhandledException),
              "OutOfBoundsException");
  EXPECT_EXIT(listCellTypeGetter(list, 1, 0), ::testing::ExitedWithCode(kwplatform::ExitUnhandledException),
              "OutOfBoundsException");
  EXPECT_EXIT(listCellCheckSetter(list, 2, 0, true), ::testing::ExitedWithCode(kwplatform::ExitUnhandledException),
              "OutOfBoundsException");
}

TEST_F(ListboxTest, WithoutAPaneTheServicesChangeOnlyTheObject) {
  RuntimeObject* list = NewInstance(FindClassByName("Listbox"));
  RuntimeString* text = StringFromCString("row");
  RuntimeListAddRow(list, text);
  // A column count of 0 is stored as 1, as the read below shows.
  listColumnCountSetter(list, 0, 0);
  listColumnWidthsSetter(list, 0, text);
  StringRelease(text);
  EXPECT_EQ(listCountGetter(list, 0), 0);
  EXPECT_EQ(listSelectionGetter(list, 0), -1);
  EXPECT_EQ(RuntimeGetRow(list, 0), nullptr);
  EXPECT_EQ(listGetHeading(list, 0), nullptr);
  EXPECT_EQ(listColumnCountGetter(list, 0), 1);
  // The width string is kept as it was given, even though there is no pane to lay out.
  EXPECT_EQ(Take(listColumnWidthsGetter(list, 0)), "row");
  RuntimeUnlockObject(list);
}

TEST_F(ListboxTest, ColumnCountAndWidthsLayOutTheColumns) {
  // The list is 217 pixels wide: 200 go to the columns.
  Open({{"Width", "217"}, {"ColumnCount", "3"}, {"ColumnWidths", "50,25%"}});
  const int16_t* widths = AsListbox(List())->computedWidths;
  // Of the 200 pixels, the first column takes 50, the second 25% of 200 = 50, and the rest, 100,
  // goes to the third.
  EXPECT_EQ(std::vector<int16_t>(widths, widths + 3), (std::vector<int16_t>{50, 50, 100}));
  const struct {
    int32_t set;
    int32_t read;
  } counts[] = {{0, 1}, {4, 4}, {100, 63}, {-1, 63}};
  for (const auto& count : counts) {
    listColumnCountSetter(List(), 0, count.set);
    EXPECT_EQ(listColumnCountGetter(List(), 0), count.read) << count.set;
  }
  listColumnCountSetter(List(), 0, 4);
  RuntimeString* none = nullptr;
  listColumnWidthsSetter(List(), 0, none);
  // Without a width string the 200 pixels are shared equally: 200 / 4 = 50.
  EXPECT_EQ(std::vector<int16_t>(widths, widths + 4), (std::vector<int16_t>{50, 50, 50, 50}));
  // A wider list shares the new width.
  ctlPosSetter(List(), 2, 317);
  // 317 - 17 = 300 pixels for the columns, shared as 300 / 4 = 75.
  EXPECT_EQ(std::vector<int16_t>(widths, widths + 4), (std::vector<int16_t>{75, 75, 75, 75}));
}

// The font record's properties reach the rows' height and the heading buttons.
TEST_F(ListboxTest, TheFontReachesTheRowsAndTheHeadings) {
  Open({{"HasHeading", "True"}});
  RuntimeObject* list = List();
  int32_t rowHeight = Pane()->RowHeight();
  int16_t headingBottom = Pane()->HeadingButton(0)->bounds.bottom;
  listTextSizeSetter(list, 0, 24);
  EXPECT_EQ(listTextSizeGetter(list, 0), 24);
  EXPECT_GT(Pane()->RowHeight(), rowHeight);
  EXPECT_GT(Pane()->HeadingButton(0)->bounds.bottom, headingBottom) << "the heading grows with its text";
  EXPECT_EQ(Pane()->HeadingButton(0)->textSize, 24);
  listBoldSetter(list, 0, true);
  listUnderlineSetter(list, 0, true);
  EXPECT_TRUE(listBoldGetter(list, 0));
  EXPECT_FALSE(listItalicGetter(list, 0));
  // The list's text style and the heading's are the same combined bits.
  EXPECT_EQ(Pane()->textStyle, BoldStyle | UnderlineStyle);
  EXPECT_EQ(Pane()->HeadingButton(0)->textStyle, BoldStyle | UnderlineStyle);
  RuntimeString* face = StringFromCString("Courier New");
  listTextFontSetter(list, 0, face);
  StringRelease(face);
  EXPECT_EQ(Take(listTextFontGetter(list, 0)), "Courier New");
  EXPECT_STREQ(StringCText(Pane()->HeadingButton(0)->textFont), "Courier New");
}

TEST_F(ListboxTest, InitialValueGivesHeadingsAndRows) {
  // Rows are separated by \r and cells by \t. With HasHeading the first line gives the headings.
  Open({{"HasHeading", "True"}, {"ColumnCount", "2"}, {"InitialValue", "Name\tSize\ra\t1\rb\t2\t3"}});
  RuntimeObject* list = List();
  EXPECT_EQ(Take(listGetHeading(list, 0)), "Name");
  EXPECT_EQ(Take(listGetHeading(list, 1)), "Size");
  // Column 2 lies beyond the two columns and reads the default name, numbered from 1: Field3.
  EXPECT_EQ(Take(listGetHeading(list, 2)), "Field3");
  EXPECT_EQ(Rows(), (Strings{"a", "b"}));
  EXPECT_EQ(Take(listGetCell(list, 1, 1)), "2");
  EXPECT_EQ(Take(listGetCell(list, 1, 2)), "3") << "cells past the columns are kept";
  ASSERT_NE(Pane()->HeadingButton(1), nullptr);
  // A heading button exists only for each of the two columns.
  EXPECT_EQ(Pane()->HeadingButton(2), nullptr);
  RuntimeString* heading = StringFromCString("Length");
  listSetHeading(list, 1, heading);
  StringRelease(heading);
  EXPECT_EQ(Take(listGetHeading(list, 1)), "Length");
}

TEST_F(ListboxTest, InitialValueWithoutAHeadingIsAllRows) {
  Open({{"InitialValue", "Name\tSize\ra\t1"}});
  // Without a heading the first line is an ordinary row, and column 0 keeps its default name,
  // Field1.
  EXPECT_EQ(Rows(), (Strings{"Name", "a"}));
  EXPECT_EQ(Take(listGetHeading(List(), 0)), "Field1");
  EXPECT_EQ(Pane()->HeadingButton(0), nullptr);
}

TEST_F(ListboxTest, RowPicturesAreHeldByTheirRows) {
  Open();
  AddRows({"a"});
  RuntimeObject* picture = newPicture(8, 8, 32);
  listSetRowPicture(List(), 0, picture);
  listSetRowPicture(List(), 5, picture);  // ignored
  // Setting the picture on row 0 took one more reference. Row 5 does not exist and took none.
  EXPECT_EQ(picture->count, 2);
  RuntimeObject* read = listGetRowPicture(List(), 0);
  EXPECT_EQ(read, picture);
  // The getter's result is unlocked after it is compared.
  RuntimeUnlockObject(read);
  RuntimeRemoveRow(List(), 0);
  EXPECT_EQ(picture->count, 1) << "the removed row let its picture go";
  RuntimeUnlockObject(picture);
}

// Hierarchy.

class HierarchyTest : public ListboxTest {
 protected:
  // Row 0 is a collapsed folder and row 1 a plain row after it.
  void OpenTree() {
    Open({{"Hierarchical", "True"}});
    RuntimeString* folder = StringFromCString("Folder");
    RuntimeListAddParent(List(), folder);
    StringRelease(folder);
    AddRows({"Top"});
  }
};

TEST_F(HierarchyTest, RowsAddedWhileAFolderExpandsBecomeItsChildren) {
  OpenTree();
  // The ExpandRow handler adds these rows, and they are placed directly after the folder rather
  // than at the end.
  React().childrenOnExpand = {"child 1", "child 2"};
  listSetExpanded(List(), 0, true);
  EXPECT_EQ(Log(), (Strings{"List ExpandRow 0"}));
  EXPECT_TRUE(listGetExpanded(List(), 0));
  EXPECT_EQ(Rows(), (Strings{"Folder", "  child 1", "  child 2", "Top"}));
  // Rows added afterwards go to the end again.
  AddRows({"Last"});
  EXPECT_EQ(Rows(), (Strings{"Folder", "  child 1", "  child 2", "Top", "Last"}));
  // "Last" went in at index 4, after every existing row.
  EXPECT_EQ(listLastIndexGetter(List(), 0), 4);

  Log().clear();
  listSetExpanded(List(), 0, false);
  EXPECT_EQ(Log(), (Strings{"List CollapseRow 0"}));
  EXPECT_FALSE(listGetExpanded(List(), 0));
  EXPECT_EQ(Rows(), (Strings{"Folder", "Top", "Last"}));
  // Expanding or collapsing what is not a folder, or is so already, raises nothing.
  Log().clear();
  // Row 1 is "Top", which is not a folder, and folder 0 is already collapsed.
  listSetExpanded(List(), 1, true);
  listSetExpanded(List(), 0, false);
  EXPECT_EQ(Log(), Strings{});
}

TEST_F(HierarchyTest, NestedFoldersExpandInsideTheirParents) {
  OpenTree();
  React().childrenOnExpand = {"sub"};
  // While this is set, the rows the handler adds are folders themselves. Each expansion below
  // opens the row just added, one level deeper and two more spaces of indent.
  React().folderChildren = true;
  listSetExpanded(List(), 0, true);
  listSetExpanded(List(), 1, true);
  React().folderChildren = false;
  React().childrenOnExpand = {"leaf"};
  listSetExpanded(List(), 2, true);
  EXPECT_EQ(Rows(), (Strings{"Folder", "  sub", "    sub", "      leaf", "Top"}));
  // Collapsing the outer folder takes every row below it.
  listSetExpanded(List(), 0, false);
  EXPECT_EQ(Rows(), (Strings{"Folder", "Top"}));
}

TEST_F(HierarchyTest, RemovingAFolderTakesItsChildren) {
  OpenTree();
  React().childrenOnExpand = {"child"};
  listSetExpanded(List(), 0, true);
  // Row 2 is "Top", below the folder's one child.
  listSelectionSetter(List(), 0, 2);
  Log().clear();
  RuntimeRemoveRow(List(), 0);
  EXPECT_EQ(Rows(), (Strings{"Top"}));
  // Removing the folder takes its child as well, so "Top" moves from 2 to 0. The selection follows
  // it without a Change.
  EXPECT_EQ(listSelectionGetter(List(), 0), 0) << "the selected row moved up with the others";
  EXPECT_EQ(Log(), Strings{});
}

TEST_F(HierarchyTest, InsertedRowsJoinTheLevelTheyAreInsertedAt) {
  OpenTree();
  React().childrenOnExpand = {"child"};
  listSetExpanded(List(), 0, true);
  RuntimeString* text = StringFromCString("sibling");
  RuntimeListInsertRow(List(), 1, text);
  StringRelease(text);
  // Row 1 lies inside the expanded folder, so "sibling" gets the child's indent.
  EXPECT_EQ(Rows(), (Strings{"Folder", "  sibling", "  child", "Top"}));
}

// Sorting.

class SortTest : public ListboxTest {
 protected:
  void OpenTable() {
    // A heading line, then three rows whose names differ in case and whose sizes run against the
    // name order.
    Open({{"HasHeading", "True"}, {"ColumnCount", "2"}, {"InitialValue", "Name\tSize\rpear\t3\rApple\t2\rbanana\t1"}});
  }
  void ClickHeading(int32_t column) {
    HeadingButtonPane* button = Pane()->HeadingButton(column);
    ASSERT_NE(button, nullptr);
    // Clicks the middle of the column's heading button.
    ClickAt({(button->bounds.left + button->bounds.right) / 2, (button->bounds.top + button->bounds.bottom) / 2});
  }
};

TEST_F(SortTest, AHeadingClickSortsByItsColumnIgnoringCase) {
  OpenTable();
  listSelectionSetter(List(), 0, 0);  // pear
  Log().clear();
  ClickHeading(0);
  EXPECT_EQ(Rows(), (Strings{"Apple", "banana", "pear"}));
  EXPECT_EQ(listHeadingIndexGetter(List(), 0), 0);
  EXPECT_TRUE(Pane()->HeadingButton(0)->Pressed());
  EXPECT_FALSE(Pane()->HeadingButton(1)->Pressed());
  // Pear moves from row 0 to row 2, and the Change for the moved selection follows SortColumn.
  EXPECT_EQ(listSelectionGetter(List(), 0), 2) << "the selection stays with its row";
  EXPECT_EQ(Log(), (Strings{"List SortColumn 0", "List Change 2"}));

  ClickHeading(1);
  // Sorting by column 1 orders the rows by their sizes "1", "2" and "3".
  EXPECT_EQ(Rows(), (Strings{"banana", "Apple", "pear"}));
  EXPECT_FALSE(Pane()->HeadingButton(0)->Pressed());
  EXPECT_TRUE(Pane()->HeadingButton(1)->Pressed());
}

TEST_F(SortTest, ASortColumnHandlerAnsweringTrueKeepsTheOrder) {
  OpenTable();
  React().sortHandled = true;
  ClickHeading(0);
  EXPECT_EQ(Log(), (Strings{"List SortColumn 0"}));
  // The handler answered true, so the rows keep their order, but the heading index and the pressed
  // button still change.
  EXPECT_EQ(Rows(), (Strings{"pear", "Apple", "banana"}));
  EXPECT_EQ(listHeadingIndexGetter(List(), 0), 0);
  EXPECT_TRUE(Pane()->HeadingButton(0)->Pressed());
}

TEST_F(SortTest, HeadingIndexSortsAsAClickWould) {
  OpenTable();
  listHeadingIndexSetter(List(), 0, 1);
  EXPECT_EQ(Rows(), (Strings{"banana", "Apple", "pear"}));
  EXPECT_TRUE(Pane()->HeadingButton(1)->Pressed());
  listHeadingIndexSetter(List(), 0, -1);
  EXPECT_EQ(listHeadingIndexGetter(List(), 0), -1);
  // -1 unpresses the button and leaves the rows in their last sorted order.
  EXPECT_FALSE(Pane()->HeadingButton(1)->Pressed());
  EXPECT_EQ(Rows(), (Strings{"banana", "Apple", "pear"}));
}

}  // namespace
}  // namespace listboxtest
