// The selection of a list: rows kept as sorted, disjoint ranges (first row, count) that never
// touch, so that equal selections compare equal. Inserting and removing rows keeps it in step:
// ranges after the change point shift, a range containing the point splits, removed rows leave.
#pragma once

#include <cstdint>
#include <vector>

struct SelectionRange {
  int32_t first;
  int32_t count;
};

inline bool operator==(const SelectionRange& a, const SelectionRange& b) {
  return a.first == b.first && a.count == b.count;
}

class ListSelection {
 public:
  bool Contains(int32_t row) const;
  int32_t Count() const;
  // The smallest and the largest selected row, -1 without a selection.
  int32_t First() const;
  int32_t Last() const;
  const std::vector<SelectionRange>& Ranges() const { return ranges_; }

  void Clear() { ranges_.clear(); }
  void SelectOnly(int32_t row);
  void Set(int32_t row, bool selected) { SetRange(row, row, selected); }
  // Every row from one end to the other (in either order) selected or not.
  void SetRange(int32_t from, int32_t to, bool selected);

  // count rows were inserted at row at.
  void RowsInserted(int32_t at, int32_t count);
  // count rows were removed from row at; true when some of them were selected.
  bool RowsRemoved(int32_t at, int32_t count);
  // Rows moved: row r is now at newIndex[r] (a permutation of the rows 0 ... size - 1).
  void RowsMoved(const std::vector<int32_t>& newIndex);

  bool operator==(const ListSelection& other) const { return ranges_ == other.ranges_; }
  bool operator!=(const ListSelection& other) const { return !(*this == other); }

 private:
  void Merge();
  std::vector<SelectionRange> ranges_;
};
