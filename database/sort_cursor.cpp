// The sort cursor: reads every row of its source, then returns them in order. Rows are kept in
// memory up to a budget of 64000 bytes of values; beyond it each sorted batch is written to a
// temporary file as a run, runs are merged sixteen at a time, and the last runs are merged as
// the rows are read. Each row keeps, per column, the key that identifies the row behind it, so
// that a sorted result can be edited like an unsorted one.
//
// Values compare by kind first (NULL, numbers, text, dates, times, booleans, other), so that
// any two rows have one order: numbers numerically, integers exactly, text through the sort
// weights (a prefix first), dates and times field by field.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/runtime_string.h"
#include "database/result_cursor.h"
#include "database/storage_format.h"
#include "database/storage_io.h"

using namespace storage_format;

namespace {

constexpr size_t kBudget = 64000;
constexpr size_t kFanIn = 16;
constexpr size_t kReadChunk = 8192;

struct Cell {
  uint8_t type = kValueNull;
  bool keyed = false;
  std::string bytes, key, condition;
};
using Row = std::vector<Cell>;

int Family(uint8_t type) {
  switch (type) {
    case kValueNull:
      return 0;
    case kSmallInt:
    case kInteger:
    case kFloat:
    case kDouble:
      return 1;
    case kDate:
      return 3;
    case kTime:
      return 4;
    case kBoolean:
      return 5;
    default:
      return IsTextType(type) ? 2 : 6;
  }
}

// One of the three numbers of a date or time.
int16_t Field16(const std::string& bytes, size_t offset) {
  int16_t value = 0;
  if (bytes.size() >= offset + 2) memcpy(&value, bytes.data() + offset, 2);
  return value;
}

CursorValue ValueOf(const Cell& cell) {
  return CursorValue{cell.type, cell.bytes.data(), static_cast<int32_t>(cell.bytes.size())};
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

int CompareBytes(const std::string& a, const std::string& b, bool weighted) {
  size_t common = std::min(a.size(), b.size());
  for (size_t index = 0; index < common; index++) {
    auto x = static_cast<uint8_t>(a[index]), y = static_cast<uint8_t>(b[index]);
    if (weighted) {
      x = SortWeights[x];
      y = SortWeights[y];
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return Order(a.size(), b.size());
}

int CompareCells(const Cell& a, const Cell& b) {
  int family = Family(a.type);
  if (family != Family(b.type)) return Order(family, Family(b.type));
  switch (family) {
    case 0:
      return 0;
    case 1: {
      int32_t i = 0, j = 0;
      if (IntegerOfValue(ValueOf(a), &i) && IntegerOfValue(ValueOf(b), &j)) return Order(i, j);
      double x = 0, y = 0;
      NumberOfValue(ValueOf(a), &x);
      NumberOfValue(ValueOf(b), &y);
      // NaN after every number, so that the order stays total.
      if (std::isnan(x) || std::isnan(y)) return Order(std::isnan(x), std::isnan(y));
      return Order(x, y);
    }
    case 2:
      return CompareBytes(a.bytes, b.bytes, true);
    case 3:
    case 4:
      for (size_t offset = 0; offset < 6; offset += 2)
        if (int order = Order(Field16(a.bytes, offset), Field16(b.bytes, offset))) return order;
      return 0;
    default:
      return CompareBytes(a.bytes, b.bytes, false);
  }
}

size_t RowBytes(const Row& row) {
  size_t bytes = 0;
  for (const Cell& cell : row) bytes += cell.bytes.size() + cell.key.size() + cell.condition.size();
  return bytes;
}

void Append32(std::string* out, uint32_t value) { out->append(reinterpret_cast<const char*>(&value), 4); }

void AppendText(std::string* out, const std::string& text) {
  Append32(out, static_cast<uint32_t>(text.size()));
  out->append(text);
}

void AppendRow(std::string* out, const Row& row) {
  Append32(out, static_cast<uint32_t>(row.size()));
  for (const Cell& cell : row) {
    out->push_back(static_cast<char>(cell.type));
    out->push_back(cell.keyed ? 1 : 0);
    AppendText(out, cell.bytes);
    if (cell.keyed) {
      AppendText(out, cell.key);
      AppendText(out, cell.condition);
    }
  }
}

// One run of the temporary file, read in order.
class RunReader {
 public:
  RunReader(StorageIoFile* file, int64_t start, int64_t end) : file_(file), position_(start), end_(end) {}

  // The next row; false at the end of the run or when its bytes cannot be read back.
  bool Read(Row* row) {
    uint32_t cells;
    if (!Take(&cells, 4) || cells > 0xFFFF) return false;
    row->assign(cells, Cell{});
    for (Cell& cell : *row) {
      uint8_t head[2];
      if (!Take(head, 2) || !TakeText(&cell.bytes)) return false;
      cell.type = head[0];
      cell.keyed = head[1] != 0;
      if (cell.keyed && (!TakeText(&cell.key) || !TakeText(&cell.condition))) return false;
    }
    return true;
  }

 private:
  bool Take(void* out, size_t count) {
    auto* bytes = static_cast<char*>(out);
    while (count > 0) {
      if (used_ == buffer_.size()) {
        int64_t chunk = std::min<int64_t>(kReadChunk, end_ - position_);
        if (chunk <= 0) return false;
        buffer_.resize(static_cast<size_t>(chunk));
        if (!file_->Read(position_, buffer_.data(), static_cast<int32_t>(chunk))) return false;
        position_ += chunk;
        used_ = 0;
      }
      size_t step = std::min(count, buffer_.size() - used_);
      memcpy(bytes, buffer_.data() + used_, step);
      used_ += step;
      bytes += step;
      count -= step;
    }
    return true;
  }

  bool TakeText(std::string* text) {
    uint32_t length;
    // No text is longer than what is left of the run.
    if (!Take(&length, 4) || length > static_cast<uint64_t>(end_ - position_) + (buffer_.size() - used_)) return false;
    text->resize(length);
    return Take(text->data(), length);
  }

  StorageIoFile* file_;
  int64_t position_, end_;
  std::string buffer_;
  size_t used_ = 0;
};

class SortCursor : public ResultCursor {
 public:
  SortCursor(std::unique_ptr<ResultCursor> source, std::vector<OrderItem> order)
      : source_(std::move(source)), order_(std::move(order)) {}

  int32_t ColumnCount() const override { return source_->ColumnCount(); }
  RuntimeString* ColumnName(int32_t column) const override { return source_->ColumnName(column); }

  CursorValue Value(int32_t column) override {
    if (!onRow_ || static_cast<size_t>(column) >= current_.size()) return CursorValue{};
    const Cell& cell = current_[static_cast<size_t>(column)];
    if (cell.type == kValueNull) return CursorValue{};
    return CursorValue{cell.type, cell.bytes.data(), static_cast<int32_t>(cell.bytes.size())};
  }

  bool RowKey(int32_t column, std::string* key, std::string* condition) override {
    if (!onRow_ || static_cast<size_t>(column) >= current_.size() || !current_[static_cast<size_t>(column)].keyed)
      return false;
    *key = current_[static_cast<size_t>(column)].key;
    *condition = current_[static_cast<size_t>(column)].condition;
    return true;
  }

  bool Next() override {
    if (!loaded_) Load();
    onRow_ = runs_.empty() ? NextInMemory() : NextMerged();
    return onRow_;
  }

 private:
  struct Run {
    int64_t start, end;
  };
  // A run being merged, or the rows that stayed in memory when the last run could not be written.
  struct Source {
    Source(RunReader from, std::vector<Row>* rows) : reader(from), memory(rows) {}
    RunReader reader;
    std::vector<Row>* memory;
    size_t next = 0;
    Row row;
    bool valid = false;
    void Advance() {
      if (memory == nullptr) {
        valid = reader.Read(&row);
        return;
      }
      valid = next < memory->size();
      if (valid) row = std::move((*memory)[next++]);
    }
  };

  bool Less(const Row& a, const Row& b) const {
    for (const OrderItem& item : order_) {
      auto column = static_cast<size_t>(item.index);
      if (column >= a.size() || column >= b.size()) continue;
      int order = CompareCells(a[column], b[column]);
      if (order) return item.descending ? order > 0 : order < 0;
    }
    for (size_t column = 0; column < a.size() && column < b.size(); column++)
      if (int order = CompareCells(a[column], b[column])) return order < 0;
    return false;
  }

  Row ReadSourceRow() {
    Row row(static_cast<size_t>(source_->ColumnCount()));
    for (size_t column = 0; column < row.size(); column++) {
      Cell& cell = row[column];
      CursorValue value = source_->Value(static_cast<int32_t>(column));
      if (value.value && value.typeCode != kValueNull) {
        cell.type = value.typeCode;
        cell.bytes.assign(static_cast<const char*>(value.value), static_cast<size_t>(value.length));
      }
      source_->ReleaseValue();
      cell.keyed = source_->RowKey(static_cast<int32_t>(column), &cell.key, &cell.condition);
    }
    return row;
  }

  void Load() {
    loaded_ = true;
    size_t bytes = 0;
    while (source_->Next()) {
      Row row = ReadSourceRow();
      size_t size = RowBytes(row);
      if (bytes + size > kBudget && !rows_.empty() && Spill()) bytes = 0;
      bytes += size;
      rows_.push_back(std::move(row));
    }
    if (runs_.empty() || (!rows_.empty() && !Spill())) SortInMemory();
    while (runs_.size() > kFanIn) {
      std::vector<Run> group(runs_.begin(), runs_.begin() + kFanIn);
      Run merged;
      if (!Merge(group, &merged)) break;
      runs_.erase(runs_.begin(), runs_.begin() + kFanIn);
      runs_.push_back(merged);
    }
    for (const Run& run : runs_) AddSource(&sources_, run);
    if (!runs_.empty() && !rows_.empty()) {
      sources_.emplace_back(RunReader(nullptr, 0, 0), &rows_);
      sources_.back().Advance();
    }
  }

  void SortInMemory() {
    std::stable_sort(rows_.begin(), rows_.end(), [this](const Row& a, const Row& b) { return Less(a, b); });
  }

  void AddSource(std::vector<Source>* sources, const Run& run) {
    sources->emplace_back(RunReader(file_.get(), run.start, run.end), nullptr);
    sources->back().Advance();
  }

  // Writes the rows in memory, sorted, as a new run; false (the rows staying in memory) when the
  // temporary file cannot take them.
  bool Spill() {
    if (spillFailed_) return false;
    if (!file_) file_ = PlatformStorageIo().CreateTemporary();
    std::string bytes;
    if (file_) {
      SortInMemory();
      for (const Row& row : rows_) AppendRow(&bytes, row);
    }
    if (!file_ || bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !file_->Write(length_, bytes.data(), static_cast<int32_t>(bytes.size()))) {
      spillFailed_ = true;
      return false;
    }
    runs_.push_back({length_, length_ + static_cast<int64_t>(bytes.size())});
    length_ += static_cast<int64_t>(bytes.size());
    rows_.clear();
    return true;
  }

  // Merges the runs into a new one at the end of the file.
  bool Merge(const std::vector<Run>& group, Run* merged) {
    std::vector<Source> sources;
    for (const Run& run : group) AddSource(&sources, run);
    merged->start = length_;
    std::string bytes;
    Row row;
    for (bool more = TakeSmallest(&sources, &row); more || !bytes.empty();) {
      if (more) AppendRow(&bytes, row);
      more = more && TakeSmallest(&sources, &row);
      if (bytes.size() < kBudget && more) continue;
      if (!file_->Write(length_, bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
      length_ += static_cast<int64_t>(bytes.size());
      bytes.clear();
    }
    merged->end = length_;
    return true;
  }

  // The smallest of the sources' current rows (the earliest run among equals), each source then
  // moving on to its next row.
  bool TakeSmallest(std::vector<Source>* sources, Row* row) {
    Source* smallest = nullptr;
    for (Source& source : *sources)
      if (source.valid && (smallest == nullptr || Less(source.row, smallest->row))) smallest = &source;
    if (smallest == nullptr) return false;
    *row = std::move(smallest->row);
    smallest->Advance();
    return true;
  }

  bool NextInMemory() {
    if (position_ >= rows_.size()) {
      rows_.clear();
      return false;
    }
    current_ = std::move(rows_[position_++]);
    return true;
  }

  bool NextMerged() { return TakeSmallest(&sources_, &current_); }

  std::unique_ptr<ResultCursor> source_;
  std::vector<OrderItem> order_;
  bool loaded_ = false, onRow_ = false, spillFailed_ = false;
  std::vector<Row> rows_;
  size_t position_ = 0;
  Row current_;
  std::unique_ptr<StorageIoFile> file_;
  int64_t length_ = 0;
  std::vector<Run> runs_;
  std::vector<Source> sources_;
};

}  // namespace

std::unique_ptr<ResultCursor> NewSortCursor(std::unique_ptr<ResultCursor> source, std::vector<OrderItem> order) {
  return std::make_unique<SortCursor>(std::move(source), std::move(order));
}
