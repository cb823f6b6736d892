#include "controls/list_selection.h"

#include <algorithm>

namespace {

int32_t End(const SelectionRange& range) { return range.first + range.count; }

}  // namespace

bool ListSelection::Contains(int32_t row) const {
  for (const SelectionRange& range : ranges_)
    if (row >= range.first && row < End(range)) return true;
  return false;
}

int32_t ListSelection::Count() const {
  int32_t count = 0;
  for (const SelectionRange& range : ranges_) count += range.count;
  return count;
}

int32_t ListSelection::First() const { return ranges_.empty() ? -1 : ranges_.front().first; }

int32_t ListSelection::Last() const { return ranges_.empty() ? -1 : End(ranges_.back()) - 1; }

void ListSelection::SelectOnly(int32_t row) {
  ranges_.clear();
  if (row >= 0) ranges_.push_back({row, 1});
}

void ListSelection::SetRange(int32_t from, int32_t to, bool selected) {
  if (from > to) std::swap(from, to);
  if (to < 0) return;
  from = std::max(from, 0);
  // Cut [from, to] out of every range, keeping the parts on either side.
  std::vector<SelectionRange> kept;
  for (const SelectionRange& range : ranges_) {
    if (End(range) <= from || range.first > to) {
      kept.push_back(range);
      continue;
    }
    if (range.first < from) kept.push_back({range.first, from - range.first});
    if (End(range) > to + 1) kept.push_back({to + 1, End(range) - (to + 1)});
  }
  if (selected) kept.push_back({from, to - from + 1});
  ranges_ = std::move(kept);
  Merge();
}

void ListSelection::RowsInserted(int32_t at, int32_t count) {
  if (count <= 0) return;
  std::vector<SelectionRange> shifted;
  for (const SelectionRange& range : ranges_) {
    if (End(range) <= at) {
      shifted.push_back(range);
    } else if (range.first >= at) {
      shifted.push_back({range.first + count, range.count});
    } else {
      // The new rows split the range; they are not selected.
      shifted.push_back({range.first, at - range.first});
      shifted.push_back({at + count, End(range) - at});
    }
  }
  ranges_ = std::move(shifted);
}

bool ListSelection::RowsRemoved(int32_t at, int32_t count) {
  if (count <= 0) return false;
  bool removedSelected = false;
  std::vector<SelectionRange> shifted;
  for (const SelectionRange& range : ranges_) {
    int32_t first = range.first, end = End(range);
    if (end <= at) {
      shifted.push_back(range);
      continue;
    }
    if (first >= at + count) {
      shifted.push_back({first - count, range.count});
      continue;
    }
    removedSelected = true;
    // What lies before the removed rows stays; what lies after moves up to meet it.
    int32_t before = std::max(0, at - first);
    int32_t after = std::max(0, end - (at + count));
    if (before + after > 0) shifted.push_back({first < at ? first : at, before + after});
  }
  ranges_ = std::move(shifted);
  Merge();
  return removedSelected;
}

void ListSelection::RowsMoved(const std::vector<int32_t>& newIndex) {
  std::vector<SelectionRange> old = std::move(ranges_);
  ranges_.clear();
  for (const SelectionRange& range : old)
    for (int32_t row = range.first; row < End(range); row++)
      if (row >= 0 && row < static_cast<int32_t>(newIndex.size())) ranges_.push_back({newIndex[row], 1});
  Merge();
}

// Sorts the ranges and joins those that overlap or touch.
void ListSelection::Merge() {
  std::sort(ranges_.begin(), ranges_.end(),
            [](const SelectionRange& a, const SelectionRange& b) { return a.first < b.first; });
  std::vector<SelectionRange> merged;
  for (const SelectionRange& range : ranges_) {
    if (range.count <= 0) continue;
    if (!merged.empty() && range.first <= End(merged.back())) {
      merged.back().count = std::max(End(merged.back()), End(range)) - merged.back().first;
      continue;
    }
    merged.push_back(range);
  }
  ranges_ = std::move(merged);
}
