#include "controls/list_selection.h"

#include <algorithm>

namespace {

int32_t End(const SelectionRange& range) { return range.first + range.count; }

}  // namespace

bool ListSelection::Contains(int32_t row) const {
  // The first range that ends after the row holds it, if any does.
  auto range = std::partition_point(ranges_.begin(), ranges_.end(),
                                    [row](const SelectionRange& candidate) { return End(candidate) <= row; });
  return range != ranges_.end() && range->first <= row;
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
  // Only the ranges that meet [from, to] change: they give way to the parts of them on either
  // side and, when selecting, to [from, to] itself; then neighbours that touch are joined.
  auto first = std::partition_point(ranges_.begin(), ranges_.end(),
                                    [from](const SelectionRange& range) { return End(range) <= from; });
  auto last =
      std::partition_point(first, ranges_.end(), [to](const SelectionRange& range) { return range.first <= to; });
  std::vector<SelectionRange> middle;
  if (first != last && first->first < from) middle.push_back({first->first, from - first->first});
  if (selected) middle.push_back({from, to - from + 1});
  if (first != last && End(*(last - 1)) > to + 1) middle.push_back({to + 1, End(*(last - 1)) - (to + 1)});
  size_t at = static_cast<size_t>(first - ranges_.begin());
  ranges_.erase(first, last);
  ranges_.insert(ranges_.begin() + static_cast<std::ptrdiff_t>(at), middle.begin(), middle.end());
  // Join within the changed stretch and with the range on each side of it.
  size_t begin = at > 0 ? at - 1 : 0;
  size_t end = std::min(ranges_.size(), at + middle.size() + 1);
  if (end <= begin) return;
  size_t kept = begin;
  for (size_t index = begin + 1; index < end; index++) {
    if (ranges_[index].first <= End(ranges_[kept])) {
      ranges_[kept].count = std::max(End(ranges_[kept]), End(ranges_[index])) - ranges_[kept].first;
    } else {
      ranges_[++kept] = ranges_[index];
    }
  }
  ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(kept + 1),
                ranges_.begin() + static_cast<std::ptrdiff_t>(end));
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
