// The group cursor: one row per run of source rows whose group column holds the same bytes (all
// rows form one group without a group column). Plain columns take the values of the run's first
// row; aggregate columns are computed over the run from the numbers of their own column: COUNT
// the rows as an integer, AVG, SUM, MIN and MAX as doubles, NULL when the run held no number.
//
// Where the result cannot depend on the order of a group's rows (every plain column is the group
// column, every aggregate COUNT, MIN or MAX), the groups are gathered in one pass over the
// unsorted rows, keyed by the group value's type and bytes, and only the groups are sorted. Past a
// limit on the groups held in memory the rows are read again through the sort, which keeps
// within its budget by writing runs to a temporary file.
#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <unordered_map>

#include "core/runtime_string.h"
#include "database/result_cursor.h"
#include "database/storage_format.h"

using namespace storage_format;

namespace {

// Decision: about 400 bytes each, 65536 groups stay near the sort's own budget of 16 MB.
constexpr size_t kDefaultGroupLimit = 65536;
size_t groupLimit = kDefaultGroupLimit;

struct Stored {
  uint8_t type = kValueNull;
  std::string bytes;
};

Stored Copy(const CursorValue& value) {
  Stored stored;
  if (value.value && value.typeCode != kValueNull) {
    stored.type = value.typeCode;
    stored.bytes.assign(static_cast<const char*>(value.value), static_cast<size_t>(value.length));
  }
  return stored;
}

class Accumulator {
 public:
  explicit Accumulator(int aggregate) : aggregate_(aggregate) {}

  void Add(const CursorValue& value) {
    rows_++;
    double number;
    if (!NumberOfValue(value, &number)) return;
    numbers_++;
    if (numbers_ == 1) {
      minimum_ = maximum_ = number;
    } else {
      minimum_ = std::min(minimum_, number);
      maximum_ = std::max(maximum_, number);
    }
    sum_ += number;
    mean_ = (mean_ * static_cast<double>(numbers_ - 1) + number) / static_cast<double>(numbers_);
  }

  Stored Result() const {
    Stored stored;
    if (aggregate_ == kCount) {
      stored.type = kInteger;
      stored.bytes.assign(reinterpret_cast<const char*>(&rows_), 4);
      return stored;
    }
    if (numbers_ == 0) return stored;
    double value = aggregate_ == kAverage   ? mean_
                   : aggregate_ == kSum     ? sum_
                   : aggregate_ == kMinimum ? minimum_
                                            : maximum_;
    stored.type = kDouble;
    stored.bytes.assign(reinterpret_cast<const char*>(&value), 8);
    return stored;
  }

 private:
  int aggregate_;
  int32_t rows_ = 0;
  int32_t numbers_ = 0;
  double sum_ = 0, mean_ = 0, minimum_ = 0, maximum_ = 0;
};

class GroupCursor : public ResultCursor {
 public:
  GroupCursor(std::unique_ptr<ResultCursor> source, std::vector<int> aggregates, int groupColumn)
      : source_(std::move(source)), aggregates_(std::move(aggregates)), groupColumn_(groupColumn) {
    aggregates_.resize(static_cast<size_t>(source_->ColumnCount()), kNoAggregate);
  }

  int32_t ColumnCount() const override { return source_->ColumnCount(); }
  RuntimeString* ColumnName(int32_t column) const override { return source_->ColumnName(column); }

  CursorValue Value(int32_t column) override {
    if (static_cast<size_t>(column) >= row_.size()) return CursorValue{};
    const Stored& stored = row_[static_cast<size_t>(column)];
    if (stored.type == kValueNull) return CursorValue{};
    return CursorValue{stored.type, stored.bytes.data(), static_cast<int32_t>(stored.bytes.size())};
  }

  bool Next() override {
    if (!started_) {
      started_ = true;
      sourceOnRow_ = source_->Next();
    }
    if (!sourceOnRow_) return false;
    row_.assign(aggregates_.size(), Stored{});
    std::vector<Accumulator> accumulators;
    for (size_t column = 0; column < aggregates_.size(); column++) {
      accumulators.emplace_back(aggregates_[column]);
      if (aggregates_[column] == kNoAggregate) row_[column] = Read(column);
    }
    Stored group = groupColumn_ >= 0 ? Read(static_cast<size_t>(groupColumn_)) : Stored{};
    do {
      for (size_t column = 0; column < aggregates_.size(); column++) {
        if (aggregates_[column] == kNoAggregate) continue;
        accumulators[column].Add(source_->Value(static_cast<int32_t>(column)));
        source_->ReleaseValue();
      }
      sourceOnRow_ = source_->Next();
    } while (sourceOnRow_ && (groupColumn_ < 0 || SameGroup(group)));
    for (size_t column = 0; column < aggregates_.size(); column++)
      if (aggregates_[column] != kNoAggregate) row_[column] = accumulators[column].Result();
    return true;
  }

 private:
  Stored Read(size_t column) {
    Stored stored = Copy(source_->Value(static_cast<int32_t>(column)));
    source_->ReleaseValue();
    return stored;
  }

  // Whether the current row's group value holds the group's bytes (compared where it lies).
  bool SameGroup(const Stored& group) {
    CursorValue current = source_->Value(groupColumn_);
    bool present = current.value && current.typeCode != kValueNull;
    bool same = present ? current.typeCode == group.type && static_cast<size_t>(current.length) == group.bytes.size() &&
                              memcmp(current.value, group.bytes.data(), group.bytes.size()) == 0
                        : group.type == kValueNull;
    source_->ReleaseValue();
    return same;
  }

  std::unique_ptr<ResultCursor> source_;
  std::vector<int> aggregates_;
  int groupColumn_;
  bool started_ = false, sourceOnRow_ = false;
  std::vector<Stored> row_;
};

// The groups of the whole source, gathered before the first row is returned.
class UnsortedGroupCursor : public ResultCursor {
 public:
  UnsortedGroupCursor(std::unique_ptr<ResultCursor> source, std::vector<int> aggregates, int groupColumn,
                      std::function<std::unique_ptr<ResultCursor>()> sorted)
      : source_(std::move(source)),
        aggregates_(std::move(aggregates)),
        groupColumn_(groupColumn),
        sorted_(std::move(sorted)),
        columnCount_(source_->ColumnCount()) {
    aggregates_.resize(static_cast<size_t>(columnCount_), kNoAggregate);
  }

  int32_t ColumnCount() const override { return columnCount_; }
  RuntimeString* ColumnName(int32_t column) const override {
    return fallback_ ? fallback_->ColumnName(column) : source_->ColumnName(column);
  }

  CursorValue Value(int32_t column) override {
    if (fallback_) return fallback_->Value(column);
    if (!onRow_ || static_cast<size_t>(column) >= aggregates_.size()) return CursorValue{};
    const Group& group = groups_[order_[position_ - 1]];
    const Stored& stored = aggregates_[static_cast<size_t>(column)] == kNoAggregate
                               ? group.value
                               : group.results[static_cast<size_t>(column)];
    if (stored.type == kValueNull) return CursorValue{};
    return CursorValue{stored.type, stored.bytes.data(), static_cast<int32_t>(stored.bytes.size())};
  }

  void ReleaseValue() override {
    if (fallback_) fallback_->ReleaseValue();
  }

  bool Next() override {
    if (!gathered_) Gather();
    if (fallback_) return fallback_->Next();
    onRow_ = position_ < order_.size();
    if (onRow_) position_++;
    return onRow_;
  }

 private:
  struct Group {
    Stored value;
    std::vector<Accumulator> accumulators;
    std::vector<Stored> results;
    std::string sortKey;
  };

  void Gather() {
    gathered_ = true;
    std::unordered_map<std::string, size_t> found;
    std::string key;
    size_t last = SIZE_MAX;  // rows of one group often follow each other
    while (source_->Next()) {
      CursorValue value = source_->Value(groupColumn_);
      bool present = value.value && value.typeCode != kValueNull;
      key.assign(1, static_cast<char>(present ? value.typeCode : kValueNull));
      if (present) key.append(static_cast<const char*>(value.value), static_cast<size_t>(value.length));
      if (last == SIZE_MAX || key != keys_[last]) {
        auto [at, added] = found.try_emplace(key, groups_.size());
        if (added && groups_.size() >= groupLimit) {
          // Too many groups for memory: the sort reads the rows again.
          source_->ReleaseValue();
          fallback_ = sorted_();
          source_.reset();
          groups_.clear();
          keys_.clear();
          return;
        }
        if (added) {
          Group group;
          if (present) group.value = Stored{value.typeCode, key.substr(1)};
          AppendSortKey(&group.sortKey, value, false);
          for (int aggregate : aggregates_) group.accumulators.emplace_back(aggregate);
          groups_.push_back(std::move(group));
          keys_.push_back(key);
        }
        last = at->second;
      }
      source_->ReleaseValue();
      Group& group = groups_[last];
      for (size_t column = 0; column < aggregates_.size(); column++) {
        if (aggregates_[column] == kNoAggregate) continue;
        group.accumulators[column].Add(source_->Value(static_cast<int32_t>(column)));
        source_->ReleaseValue();
      }
    }
    for (Group& group : groups_) {
      group.results.resize(aggregates_.size());
      for (size_t column = 0; column < aggregates_.size(); column++)
        if (aggregates_[column] != kNoAggregate) group.results[column] = group.accumulators[column].Result();
    }
    // By the group values' order; values that order alike by their type and bytes.
    order_.resize(groups_.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
      int order = groups_[a].sortKey.compare(groups_[b].sortKey);
      return order ? order < 0 : keys_[a] < keys_[b];
    });
  }

  std::unique_ptr<ResultCursor> source_;
  std::vector<int> aggregates_;
  int groupColumn_;
  std::function<std::unique_ptr<ResultCursor>()> sorted_;
  int32_t columnCount_;
  std::unique_ptr<ResultCursor> fallback_;  // the sorted groups, once there were too many
  bool gathered_ = false, onRow_ = false;
  std::vector<Group> groups_;
  std::vector<std::string> keys_;  // of each group: its value's type and bytes
  std::vector<size_t> order_;
  size_t position_ = 0;
};

}  // namespace

bool GroupsWithoutSorting(const SelectStatement& select) {
  if (!select.groupBy || select.order.empty()) return false;
  const std::vector<SelectItem>& items = select.items;
  const SelectItem& group = items[static_cast<size_t>(select.order[0].index)];
  for (const SelectItem& item : items) {
    if (item.aggregate == kNoAggregate
            ? !SameColumn(item, group)
            : item.aggregate != kCount && item.aggregate != kMinimum && item.aggregate != kMaximum)
      return false;
  }
  return true;
}

std::unique_ptr<ResultCursor> NewUnsortedGroupCursor(std::unique_ptr<ResultCursor> source, std::vector<int> aggregates,
                                                     int groupColumn,
                                                     std::function<std::unique_ptr<ResultCursor>()> sorted) {
  return std::make_unique<UnsortedGroupCursor>(std::move(source), std::move(aggregates), groupColumn,
                                               std::move(sorted));
}

size_t SetGroupLimit(size_t groups) {
  size_t previous = groupLimit;
  groupLimit = groups ? groups : kDefaultGroupLimit;
  return previous;
}

std::unique_ptr<ResultCursor> NewGroupCursor(std::unique_ptr<ResultCursor> source, std::vector<int> aggregates,
                                             int groupColumn) {
  return std::make_unique<GroupCursor>(std::move(source), std::move(aggregates), groupColumn);
}
