// The list box's model without a window: selection ranges, rows with their hierarchy and sort,
// and the column widths.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "controls/list_columns.h"
#include "controls/list_rows.h"
#include "controls/list_selection.h"
#include "core/runtime_string.h"

// Ranges print as (first, count) in failure messages.
inline void PrintTo(const SelectionRange& range, std::ostream* out) {
  *out << "(" << range.first << ", " << range.count << ")";
}

namespace {

using Ranges = std::vector<SelectionRange>;

// Sets each row one at a time, so the tests also exercise the merging that Set does.
ListSelection Selecting(std::initializer_list<int32_t> rows) {
  ListSelection selection;
  for (int32_t row : rows) selection.Set(row, true);
  return selection;
}

// Row 6 then 5 merge into (5, 2), and 8 then 7 fill the gap to make one range (5, 4).
TEST(ListSelection, NeighbouringRowsMergeIntoOneRange) {
  ListSelection selection = Selecting({6});
  selection.Set(5, true);
  EXPECT_EQ(selection.Ranges(), (Ranges{{5, 2}}));
  selection.Set(8, true);
  selection.Set(7, true);
  EXPECT_EQ(selection.Ranges(), (Ranges{{5, 4}}));
  EXPECT_EQ(selection.Count(), 4);
  EXPECT_EQ(selection.First(), 5);
  EXPECT_EQ(selection.Last(), 8);
  // Removing a row from the middle splits the range.
  selection.Set(6, false);
  EXPECT_EQ(selection.Ranges(), (Ranges{{5, 1}, {7, 2}}));
  EXPECT_FALSE(selection.Contains(6));
  EXPECT_TRUE(selection.Contains(7));
}

// SetRange takes its ends in either order and includes both: 9 to 3 selects 3..9 as (3, 7), and
// clearing 4..5 leaves (3, 1) and (6, 4). SelectOnly(-1) empties the selection, and First then
// reads -1.
TEST(ListSelection, RangesInEitherDirection) {
  ListSelection selection;
  selection.SetRange(9, 3, true);
  EXPECT_EQ(selection.Ranges(), (Ranges{{3, 7}}));
  selection.SetRange(4, 5, false);
  EXPECT_EQ(selection.Ranges(), (Ranges{{3, 1}, {6, 4}}));
  selection.SelectOnly(2);
  EXPECT_EQ(selection.Ranges(), (Ranges{{2, 1}}));
  selection.SelectOnly(-1);
  EXPECT_EQ(selection.First(), -1);
  EXPECT_EQ(selection.Count(), 0);
}

// Many changes of ranges here and there agree, row by row, with a plain list of flags, and
// leave disjoint ranges with gaps between them.
TEST(ListSelection, RandomChangesAgreeWithRowByRowFlags) {
  // The fixed seed makes failures repeat. Every third step touches a single row, and two steps in
  // three select. Each step compares every row with the flags over the same inclusive range. It
  // then requires non-empty ranges, each starting beyond the previous one's end, so touching
  // ranges must have merged.
  constexpr int32_t rows = 200;
  std::vector<bool> flags(rows, false);
  ListSelection selection;
  std::mt19937 random(3);
  for (int step = 0; step < 3000; step++) {
    auto from = static_cast<int32_t>(random() % rows), to = static_cast<int32_t>(random() % rows);
    if (step % 3 == 0) to = from;  // single rows as often as not
    bool selected = random() % 3 != 0;
    selection.SetRange(from, to, selected);
    for (int32_t row = std::min(from, to); row <= std::max(from, to); row++) flags[static_cast<size_t>(row)] = selected;
    for (int32_t row = 0; row < rows; row++)
      ASSERT_EQ(selection.Contains(row), flags[static_cast<size_t>(row)]) << step;
    const Ranges& ranges = selection.Ranges();
    for (size_t index = 0; index < ranges.size(); index++) {
      ASSERT_GT(ranges[index].count, 0);
      if (index > 0) {
        ASSERT_GT(ranges[index].first, ranges[index - 1].first + ranges[index - 1].count);
      }
    }
  }
}

TEST(ListSelection, FollowsInsertedAndRemovedRows) {
  // At and count give the rows inserted or removed, and selectedRemoved is RowsRemoved's result.
  // Removing rows 2..4 from {1, 2, 5, 6} keeps 1 and shifts 5 and 6 to 2 and 3, giving (1, 3).
  struct Case {
    const char* what;
    std::initializer_list<int32_t> selected;
    bool insert;
    int32_t at, count;
    Ranges expected;
    bool selectedRemoved;
  };
  const Case cases[] = {
      {"insert after the range leaves it", {2, 3}, true, 4, 2, {{2, 2}}, false},
      {"insert before the range shifts it", {2, 3}, true, 0, 2, {{4, 2}}, false},
      {"insert inside the range splits it", {2, 3, 4}, true, 3, 2, {{2, 1}, {5, 2}}, false},
      {"insert at the range's first row shifts it", {2, 3}, true, 2, 1, {{3, 2}}, false},
      {"remove before the range shifts it", {5, 6}, false, 0, 2, {{3, 2}}, false},
      {"remove inside the range shortens it", {2, 3, 4, 5}, false, 3, 2, {{2, 2}}, true},
      {"remove across two ranges joins what is left", {1, 2, 5, 6}, false, 2, 3, {{1, 3}}, true},
      {"remove after the range leaves it", {1}, false, 2, 3, {{1, 1}}, false},
  };
  for (const Case& c : cases) {
    ListSelection selection = Selecting(c.selected);
    bool removedSelected = false;
    if (c.insert)
      selection.RowsInserted(c.at, c.count);
    else
      removedSelected = selection.RowsRemoved(c.at, c.count);
    EXPECT_EQ(selection.Ranges(), c.expected) << c.what;
    EXPECT_EQ(removedSelected, c.selectedRemoved) << c.what;
  }
}

TEST(ListSelection, FollowsMovedRows) {
  ListSelection selection = Selecting({0, 2});
  // The two selected rows end at 1 and 3, which stay separate ranges.
  selection.RowsMoved({3, 0, 1, 2});
  EXPECT_EQ(selection.Ranges(), (Ranges{{1, 1}, {3, 1}}));
}

class ListRowsTest : public ::testing::Test {
 protected:
  // Rows by (text, depth, folder).
  void Add(const char* text, int16_t depth = 0, ListRowKind kind = PlainRow) {
    // Appends at the end with the given kind and depth. The string is released after Insert, which
    // CellsAreMadeOnDemand shows keeps its own reference.
    RuntimeString* string = StringFromCString(text);
    rows.Insert(rows.Count(), kind, depth, string);
    StringRelease(string);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    // Each row's column 0 text, in row order.
    for (int32_t row = 0; row < rows.Count(); row++) texts.emplace_back(StringCText(rows[row].Text(0)));
    return texts;
  }
  ListRows rows;
};

// Reading a missing cell returns null without making one, and CellFor appends cells in the order
// asked for (3, then 1), not in column order.
TEST_F(ListRowsTest, CellsAreMadeOnDemandInCreationOrder) {
  Add("first");
  ListRow& row = rows[0];
  EXPECT_EQ(row.Text(3), nullptr);
  RuntimeString* text = StringFromCString("fourth");
  row.CellFor(3).SetText(text);
  row.CellFor(1).style = CellBold;
  StringRelease(text);
  ASSERT_EQ(row.cells.size(), 3u);
  EXPECT_EQ(row.cells[0].column, 0);
  EXPECT_EQ(row.cells[1].column, 3);
  EXPECT_EQ(row.cells[2].column, 1);
  EXPECT_STREQ(StringCText(row.Text(3)), "fourth");
  // The cell keeps its own reference: the row's copy survives the caller's release.
  EXPECT_EQ(row.Text(3)->count, 1);
}

// The end is the first later row whose depth is no greater than the start row's. For "a" that is
// "b" at 4, for "a1" it is "a2" at 3, a leaf's end is the next row, and the last row ends at the
// count, 5.
TEST_F(ListRowsTest, DescendantsEndAtTheFirstRowNoDeeper) {
  Add("a", 0, ExpandedFolder);
  Add("a1", 1, ExpandedFolder);
  Add("a1x", 2);
  Add("a2", 1);
  Add("b", 0);
  EXPECT_EQ(rows.DescendantsEnd(0), 4);
  EXPECT_EQ(rows.DescendantsEnd(1), 3);
  EXPECT_EQ(rows.DescendantsEnd(2), 3);
  EXPECT_EQ(rows.DescendantsEnd(4), 5);
}

// Top-level rows move together with their children: pear with zeta and alpha, banana with child.
// "Apple" stays before "apple" because they compare equal and the sort keeps their order. newIndex
// maps each old row to its new place, so old pear at 0 goes to 4.
TEST_F(ListRowsTest, SortsTopLevelRowsWithTheirChildrenIgnoringCase) {
  Add("pear", 0, ExpandedFolder);
  Add("zeta", 1);
  Add("alpha", 1);
  Add("Apple");
  Add("banana", 0, ExpandedFolder);
  Add("child", 1);
  Add("apple");
  std::vector<int32_t> newIndex = rows.SortTopLevel(0);
  // Children keep their order under their parent; equal texts keep theirs.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Apple", "apple", "banana", "child", "pear", "zeta", "alpha"}));
  EXPECT_EQ(newIndex, (std::vector<int32_t>{4, 5, 6, 0, 2, 3, 1}));
  EXPECT_EQ(rows[5].depth, 1);
}

TEST_F(ListRowsTest, SortsByAnotherColumn) {
  Add("one");
  Add("two");
  RuntimeString* z = StringFromCString("z");
  RuntimeString* a = StringFromCString("a");
  rows[0].CellFor(1).SetText(z);
  rows[1].CellFor(1).SetText(a);
  StringRelease(z);
  StringRelease(a);
  // Column 1 holds "z" for "one" and "a" for "two", so "two" comes first.
  rows.SortTopLevel(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"two", "one"}));
}

TEST(ListColumns, WidthsFromTheColumnWidthsText) {
  struct Case {
    int32_t total, count;
    const char* text;
    std::vector<int16_t> expected;
  };
  // A plain number is pixels and a percentage is a share of the total. An empty token takes total
  // divided by count, and the last column takes what remains. So ",20" over 100 gives 33, 20 and
  // then 100 - 53 = 47.
  const Case cases[] = {
      {200, 3, "50,25%", {50, 50, 100}},
      {100, 4, "", {25, 25, 25, 25}},
      {100, 3, "", {33, 33, 34}},
      {100, 2, "30", {30, 70}},
      {100, 3, ",20", {33, 20, 47}},
      {100, 2, "-5,10", {0, 100}},        // a negative width is 0; the rest goes to the last column
      {100, 2, "150,10", {100, 0}},       // capped at what remains
      {100, 2, "50%,50%,50%", {50, 50}},  // tokens past the last column are not used
      {100, 1, "10", {100}},
  };
  for (const Case& c : cases) {
    int16_t widths[ColumnSlots];
    ComputeColumnWidths(c.total, c.count, c.text, static_cast<int32_t>(strlen(c.text)), widths);
    EXPECT_EQ(std::vector<int16_t>(widths, widths + c.count), c.expected) << c.text << " over " << c.total;
    // The offset equal to the total is just past the last column, so it hits none.
    EXPECT_EQ(ColumnAtOffset(widths, c.count, c.total), -1);
  }
}

// -1 read as unsigned is very large and is clamped to 63, while 0 is raised to 1.
TEST(ListColumns, ColumnCountIsClampedAsAnUnsignedValue) {
  EXPECT_EQ(ClampedColumnCount(0), 1);
  EXPECT_EQ(ClampedColumnCount(5), 5);
  EXPECT_EQ(ClampedColumnCount(63), 63);
  EXPECT_EQ(ClampedColumnCount(64), 63);
  EXPECT_EQ(ClampedColumnCount(100), 63);
  EXPECT_EQ(ClampedColumnCount(-1), 63);
}

// Column 0 covers offsets 0 to 9. Column 1 is zero wide, so offset 10 starts column 2, which
// covers up to 29. ColumnLeft of 2 is 10 + 0.
TEST(ListColumns, TheColumnUnderAnOffset) {
  const int16_t widths[ColumnSlots] = {10, 0, 20};
  EXPECT_EQ(ColumnAtOffset(widths, 3, -1), -1);
  EXPECT_EQ(ColumnAtOffset(widths, 3, 0), 0);
  EXPECT_EQ(ColumnAtOffset(widths, 3, 9), 0);
  EXPECT_EQ(ColumnAtOffset(widths, 3, 10), 2);  // an empty column is never hit
  EXPECT_EQ(ColumnAtOffset(widths, 3, 29), 2);
  EXPECT_EQ(ColumnAtOffset(widths, 3, 30), -1);
  EXPECT_EQ(ColumnLeft(widths, 2), 10);
}

}  // namespace
