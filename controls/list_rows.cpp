/*
 * Stores a list box's rows and reorders them. ListCell owns one reference each to its text and
 * picture, hands them over on move and drops them on destruction or reassignment. ListRow finds a
 * cell by column or appends one. ListRows clamps insert and remove positions, finds a row's
 * descendants by depth, and sorts top-level rows with their descendants, returning a map from old
 * to new positions.
 */
#include "controls/list_rows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/object_model.h"
#include "core/runtime_string.h"

ListCell::~ListCell() { Release(); }

ListCell::ListCell(ListCell&& other) noexcept
    : column(other.column),
      style(other.style),
      type(other.type),
      check(other.check),
      text(other.text),
      picture(other.picture) {
  // The moved-from cell must give up its pointers, or its destructor would release references this
  // cell now owns.
  other.text = nullptr;
  other.picture = nullptr;
}

ListCell& ListCell::operator=(ListCell&& other) noexcept {
  // Self-move returns early, because Release would otherwise drop the very references about to be
  // taken over.
  if (this == &other) return *this;
  Release();
  column = other.column;
  style = other.style;
  type = other.type;
  check = other.check;
  text = std::exchange(other.text, nullptr);
  picture = std::exchange(other.picture, nullptr);
  return *this;
}

// Both pointers are left null, so a later Release, such as the destructor after a move-assignment,
// finds nothing to drop.
void ListCell::Release() {
  StringRelease(std::exchange(text, nullptr));
  RuntimeUnlockObject(std::exchange(picture, nullptr));
}

void ListCell::SetText(RuntimeString* value) { StringAssign(&text, &value); }

// The new picture is locked before the old one is unlocked, so setting the same picture again
// never lets its count reach zero in between.
void ListCell::SetPicture(RuntimeObject* value) {
  RuntimeLockObject(value);
  RuntimeUnlockObject(std::exchange(picture, value));
}

// Cells are kept in creation order, not column order, so a row with cells for columns 0 and 3
// holds just two entries.
ListCell* ListRow::Cell(int32_t column) {
  for (ListCell& cell : cells)
    if (cell.column == column) return &cell;
  return nullptr;
}

const ListCell* ListRow::Cell(int32_t column) const { return const_cast<ListRow*>(this)->Cell(column); }

ListCell& ListRow::CellFor(int32_t column) {
  if (ListCell* cell = Cell(column)) return *cell;
  cells.emplace_back(static_cast<uint8_t>(column));
  return cells.back();
}

RuntimeString* ListRow::Text(int32_t column) const {
  const ListCell* cell = Cell(column);
  return cell ? cell->text : nullptr;
}

// Example: on 3 rows, an at of -5 inserts at 0 and an at of 99 appends at 3.
ListRow& ListRows::Insert(int32_t at, ListRowKind kind, int16_t depth, RuntimeString* text) {
  at = std::clamp(at, 0, Count());
  ListRow row;
  row.kind = kind;
  row.depth = depth;
  row.CellFor(0).SetText(text);
  return *rows_.insert(rows_.begin() + at, std::move(row));
}

void ListRows::Remove(int32_t at, int32_t count) {
  // Remove(2, 10) on 5 rows trims count to 3 and erases rows 2 to 4.
  if (at < 0 || count <= 0 || at >= Count()) return;
  count = std::min(count, Count() - at);
  rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
}

// Example: with depths 0,1,2,1,0, row 0 gives 4 and row 1 gives 3, since row 3 is not deeper than
// row 1.
int32_t ListRows::DescendantsEnd(int32_t row) const {
  if (!Valid(row)) return row;
  int32_t end = row + 1;
  while (end < Count() && rows_[static_cast<size_t>(end)].depth > rows_[static_cast<size_t>(row)].depth) end++;
  return end;
}

std::vector<int32_t> ListRows::SortTopLevel(int32_t column) {
  // Blocks of rows: a top-level row with its descendants (or a run of deeper rows that has no
  // top-level row above it, which stays in front).
  struct Block {
    int32_t first;
    int32_t end;
    std::string key;  // the text of the column with each byte case-folded
  };
  std::vector<Block> leading, blocks;
  // Each block runs to the next depth-0 row, so depths 1,0,2,0 give leading [0,1) and blocks [1,3)
  // and [3,4).
  for (int32_t row = 0; row < Count();) {
    int32_t end = row + 1;
    while (end < Count() && rows_[static_cast<size_t>(end)].depth > 0) end++;
    (rows_[static_cast<size_t>(row)].depth > 0 ? leading : blocks).push_back({row, end, {}});
    row = end;
  }
  // The folded texts compare byte by byte as the case-insensitive comparison does, a prefix
  // first: each is made once rather than at every comparison.
  for (Block& block : blocks) {
    RuntimeString* text = rows_[static_cast<size_t>(block.first)].Text(column);
    block.key.assign(StringCText(text), static_cast<size_t>(StringLength(text)));
    for (char& c : block.key) c = static_cast<char>(CaseFoldTable[static_cast<uint8_t>(c)]);
  }
  std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.key < b.key; });
  std::vector<int32_t> newIndex(rows_.size());
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  // Leading blocks go first, then the sorted ones; rows are moved, so their cells keep their
  // references.
  for (const std::vector<Block>* group : {&leading, &blocks})
    for (const Block& block : *group)
      for (int32_t row = block.first; row < block.end; row++) {
        // Indexed by old position: if old row 3 lands first, newIndex[3] is 0.
        newIndex[static_cast<size_t>(row)] = static_cast<int32_t>(sorted.size());
        sorted.push_back(std::move(rows_[static_cast<size_t>(row)]));
      }
  rows_ = std::move(sorted);
  return newIndex;
}
