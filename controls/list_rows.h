// The rows of a list box: each a kind (plain row, expanded or collapsed folder), a depth in the
// hierarchy and its cells in creation order, the first of them column 0. A cell holds its text,
// its style bits, its own cell type, its check and, on column 0, the row's picture; it keeps a
// reference to each of its string and picture.
#pragma once

#include <cstdint>
#include <vector>

#include "core/runtime_layout.h"

enum ListRowKind : int16_t { PlainRow = 0, ExpandedFolder = 1, CollapsedFolder = 2 };

// Style bits of a cell, added to the list's own.
enum CellStyleBits : uint8_t { CellBold = 1, CellItalic = 2, CellUnderline = 4 };

// Cell types; 0 in a cell means the column's type.
enum CellType : int32_t { DefaultCellType = 0, TextCellType = 1, CheckBoxCellType = 2, EditableCellType = 3 };

class ListCell {
 public:
  explicit ListCell(uint8_t column) : column(column) {}
  ~ListCell();
  ListCell(ListCell&& other) noexcept;
  ListCell& operator=(ListCell&& other) noexcept;
  ListCell(const ListCell&) = delete;
  ListCell& operator=(const ListCell&) = delete;

  void SetText(RuntimeString* value);     // takes its own reference
  void SetPicture(RuntimeObject* value);  // takes its own reference

  uint8_t column;
  uint8_t style = 0;
  uint8_t type = DefaultCellType;
  uint8_t check = 0;
  RuntimeString* text = nullptr;
  RuntimeObject* picture = nullptr;

 private:
  void Release();
};

struct ListRow {
  int16_t kind = PlainRow;
  int16_t depth = 0;
  std::vector<ListCell> cells;

  // The row's cell of a column, or null.
  ListCell* Cell(int32_t column);
  const ListCell* Cell(int32_t column) const;
  // The cell, appended when the row has none for the column yet.
  ListCell& CellFor(int32_t column);
  // The text of a column, null (empty) without a cell.
  RuntimeString* Text(int32_t column) const;
  bool IsFolder() const { return kind != PlainRow; }
};

class ListRows {
 public:
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  bool Valid(int32_t row) const { return row >= 0 && row < Count(); }
  ListRow& operator[](int32_t row) { return rows_[static_cast<size_t>(row)]; }
  const ListRow& operator[](int32_t row) const { return rows_[static_cast<size_t>(row)]; }

  // A new row at the position (0 ... Count()) with column 0's text.
  ListRow& Insert(int32_t at, ListRowKind kind, int16_t depth, RuntimeString* text);
  void Remove(int32_t at, int32_t count);
  void Clear() { rows_.clear(); }

  // The first row after the row and the rows below it that are deeper (its descendants).
  int32_t DescendantsEnd(int32_t row) const;

  // Sorts the top-level rows by the text of the column, ascending and without regard to letter
  // case, each carrying its descendants along; rows of equal text keep their order. The result
  // gives each row's new position by its old one.
  std::vector<int32_t> SortTopLevel(int32_t column);

 private:
  std::vector<ListRow> rows_;
};
