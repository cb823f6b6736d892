// The sort cursor: reads every row of its source, then returns them in order. Rows are kept in
// memory up to a budget of 16 MB of row records; beyond it each sorted batch is written to a
// temporary file as a run, runs are merged sixteen at a time, and the last runs are merged as
// the rows are read. Each row may keep, per column, the key that identifies the row behind it,
// so that a sorted result can be edited like an unsorted one: its key values, from which the
// condition text is made only for the rows asked about; nothing where the key's columns are
// among the row's own.
//
// Values compare by kind first (NULL, numbers, text, dates, times, booleans, other), so that
// any two rows have one order: numbers numerically, integers exactly, text through the sort
// weights (a prefix first), dates and times field by field. Each row carries a sort key that
// orders as those rules do under plain byte comparison: the order items, then every column for
// rows whose items are equal.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/runtime_string.h"
#include "database/record_encoding.h"
#include "database/result_cursor.h"
#include "database/storage_format.h"
#include "database/storage_io.h"

using namespace storage_format;

namespace {

// Decision: the rows held in memory are bounded by the bytes of their records, 16 MB, rather
// than by 64000 bytes of values: a budget that small writes a result of a few thousand rows to
// the temporary file, many times slower than sorting it in memory, for a saving no machine the
// engine runs on needs.
constexpr size_t kDefaultBudget = 16 << 20;
size_t budget = kDefaultBudget;
// Merged runs are written in pieces of this size.
constexpr size_t kWriteChunk = 1 << 20;
constexpr size_t kFanIn = 16;
constexpr size_t kReadChunk = 8192;
// Rows ahead of the one returned whose records are fetched into the cache.
constexpr size_t kPrefetchAhead = 8;

// Cell flags in a row record.
constexpr uint8_t kKeyed = 1;          // a row key (by its number) and its key values follow the value
constexpr uint8_t kSameCondition = 2;  // the key values are the previous cell's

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

uint32_t Load32(const char* bytes) {
  uint32_t value;
  memcpy(&value, bytes, 4);
  return value;
}

// A number's 8 key bytes as they lie in memory (most significant first): negative numbers with
// every bit inverted, others with the sign bit set, so that the bytes compare as the numbers;
// NaN after every number, zero without a sign.
uint64_t NumberKeyBytes(double number) {
  uint64_t bits;
  if (std::isnan(number)) {
    bits = ~0ull;
  } else {
    if (number == 0) number = 0;
    memcpy(&bits, &number, 8);
    bits = bits >> 63 ? ~bits : bits | 1ull << 63;
  }
  return __builtin_bswap64(bits);
}

}  // namespace

// Its kind, then an order-keeping form of it. Text and other bytes end themselves: a zero byte
// as 0x00 0x01, the end as 0x00 0x00, so that a text sorts before the texts it begins.
void AppendSortKey(std::string* key, const CursorValue& value, bool descending) {
  if (value.typeCode == kInteger && value.value && value.length >= 4) {
    // The most common value, as the number case below makes it, without resizing the key twice.
    int32_t integer;
    memcpy(&integer, value.value, 4);
    const uint64_t bits = NumberKeyBytes(integer);
    char bytes[9];
    bytes[0] = 1;
    memcpy(bytes + 1, &bits, 8);
    if (descending)
      for (char& byte : bytes) byte = static_cast<char>(~byte);
    key->append(bytes, 9);
    return;
  }
  size_t start = key->size();
  int family = Family(value.typeCode);
  const auto* bytes = static_cast<const uint8_t*>(value.value);
  size_t length = bytes ? static_cast<size_t>(value.length) : 0;
  key->resize(start + 1 + (family == 1 ? 8 : family == 3 || family == 4 ? 6 : 2 * length + 2));
  char* at = key->data() + start;
  *at++ = static_cast<char>(family);
  switch (family) {
    case 0:
      break;
    case 1: {
      // Every integer is exact as a double; NaN after every number, zero without a sign.
      int32_t integer;
      double number = 0;
      bool sized = length >= (value.typeCode == kSmallInt ? 2u : value.typeCode == kDouble ? 8u : 4u);
      if (sized && IntegerOfValue(value, &integer)) {
        number = integer;
      } else if (sized) {
        NumberOfValue(value, &number);
      }
      const uint64_t bits = NumberKeyBytes(number);
      memcpy(at, &bits, 8);
      at += 8;
      break;
    }
    case 3:
    case 4:
      for (size_t offset = 0; offset < 6; offset += 2) {
        int16_t field = 0;
        if (length >= offset + 2) memcpy(&field, bytes + offset, 2);
        uint16_t ordered = static_cast<uint16_t>(field) ^ 0x8000u;
        *at++ = static_cast<char>(ordered >> 8);
        *at++ = static_cast<char>(ordered);
      }
      break;
    default: {
      const bool weighted = family == 2;
      for (size_t index = 0; index < length; index++) {
        uint8_t byte = weighted ? SortWeights[bytes[index]] : bytes[index];
        *at++ = static_cast<char>(byte);
        if (byte == 0) *at++ = 1;
      }
      *at++ = 0;
      *at++ = 0;
      break;
    }
  }
  key->resize(static_cast<size_t>(at - key->data()));
  if (descending)
    for (size_t index = start; index < key->size(); index++) (*key)[index] = static_cast<char>(~(*key)[index]);
}

namespace {

// The 8 bytes of a key from offset as a number, zero past its end, for quick comparisons.
uint64_t Prefix(const char* key, size_t length, size_t offset = 0) {
  return offset < length ? KeyPrefix(reinterpret_cast<const uint8_t*>(key) + offset, length - offset) : 0;
}

// A row record: the payload's length and bytes, then the sort key's length and bytes. The
// payload holds the cell count and each cell: type, flags, value, and when keyed the number of
// the row key text, then the number of the form of its key values and the values.
struct RecordView {
  const char* start = nullptr;
  const char* payload = nullptr;
  uint32_t payloadLength = 0;
  const char* key = nullptr;
  uint32_t keyLength = 0;

  static RecordView At(const char* record) {
    RecordView view;
    view.start = record;
    view.payloadLength = Load32(record);
    view.payload = record + 4;
    view.keyLength = Load32(view.payload + view.payloadLength);
    view.key = view.payload + view.payloadLength + 4;
    return view;
  }
  size_t Size() const { return 8 + payloadLength + keyLength; }
};

int CompareRecords(const RecordView& a, const RecordView& b) {
  int order = memcmp(a.key, b.key, std::min(a.keyLength, b.keyLength));
  if (order) return order;
  return a.keyLength < b.keyLength ? -1 : a.keyLength > b.keyLength ? 1 : 0;
}

struct CellView {
  uint8_t type = kValueNull;
  bool keyed = false;
  const char* value = nullptr;
  uint32_t length = 0;
  uint32_t key = 0;   // the row key text's number
  uint32_t form = 0;  // the number of the form of the key values
  const char* values = nullptr;
  uint32_t valuesLength = 0;
};

// The cells of a payload; false for a payload that does not hold them (a run that came back
// damaged, or a key or form number that names none).
bool DecodeCells(const char* payload, uint32_t payloadLength, size_t keys, size_t forms, std::vector<CellView>* cells) {
  const char* at = payload;
  const char* end = payload + payloadLength;
  auto take = [&](uint32_t* length, const char** bytes) {
    if (end - at < 4) return false;
    *length = Load32(at);
    at += 4;
    if (static_cast<uint64_t>(end - at) < *length) return false;
    *bytes = at;
    at += *length;
    return true;
  };
  if (end - at < 2) return false;
  uint16_t count;
  memcpy(&count, at, 2);
  at += 2;
  cells->resize(count);
  const CellView* previous = nullptr;
  for (CellView& cell : *cells) {
    if (end - at < 2) return false;
    cell.type = static_cast<uint8_t>(at[0]);
    uint8_t flags = static_cast<uint8_t>(at[1]);
    at += 2;
    if (!take(&cell.length, &cell.value)) return false;
    cell.keyed = flags & kKeyed;
    if (cell.keyed) {
      if (end - at < 4) return false;
      cell.key = Load32(at);
      at += 4;
      if (cell.key >= keys) return false;
      if ((flags & kSameCondition) && previous && previous->keyed) {
        cell.form = previous->form;
        cell.values = previous->values;
        cell.valuesLength = previous->valuesLength;
      } else {
        if (end - at < 4) return false;
        cell.form = Load32(at);
        at += 4;
        if (cell.form >= forms || !take(&cell.valuesLength, &cell.values)) return false;
      }
    }
    previous = &cell;
  }
  return at == end;
}

// One run of the temporary file, read record by record.
class RunReader {
 public:
  RunReader(StorageIoFile* file, int64_t start, int64_t end) : file_(file), position_(start), end_(end) {}

  // The next record into record; false at the end of the run or when it cannot be read back.
  bool Read(std::string* record) {
    record->clear();
    if (!Take(record, 4)) return false;
    uint32_t payloadLength = Load32(record->data());
    if (payloadLength > Left() || !Take(record, payloadLength + 4)) return false;
    uint32_t keyLength = Load32(record->data() + 4 + payloadLength);
    return keyLength <= Left() && Take(record, keyLength);
  }

 private:
  uint64_t Left() const { return static_cast<uint64_t>(end_ - position_) + (buffer_.size() - used_); }

  bool Take(std::string* out, size_t count) {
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
      out->append(buffer_, used_, step);
      used_ += step;
      count -= step;
    }
    return true;
  }

  StorageIoFile* file_;
  int64_t position_, end_;
  std::string buffer_;
  size_t used_ = 0;
};

// Records kept one after another in blocks that never move, so that a record's address stays.
class Arena {
 public:
  char* Allocate(size_t size) {
    if (count_ == 0 || used_ + size > blockSize_) {
      blockSize_ = std::max(kBlockSize, size);
      if (blocks_.size() > count_ && blockSizes_[count_] >= size) {
        blockSize_ = blockSizes_[count_];
      } else {
        blocks_.resize(count_);
        blockSizes_.resize(count_);
        blocks_.emplace_back(new char[blockSize_]);
        blockSizes_.push_back(blockSize_);
      }
      count_++;
      used_ = 0;
    }
    char* at = blocks_[count_ - 1].get() + used_;
    used_ += size;
    bytes_ += size;
    return at;
  }
  size_t Bytes() const { return bytes_; }
  // Forgets the records; the blocks are kept for the next ones.
  void Clear() {
    count_ = 0;
    used_ = bytes_ = 0;
  }

 private:
  static constexpr size_t kBlockSize = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<size_t> blockSizes_;
  size_t count_ = 0;  // blocks in use, the last one filling
  size_t blockSize_ = 0, used_ = 0, bytes_ = 0;
};

class SortCursor : public ResultCursor {
 public:
  SortCursor(std::unique_ptr<ResultCursor> source, std::vector<OrderItem> order, bool rowKeys)
      : source_(std::move(source)), order_(std::move(order)), rowKeys_(rowKeys), columns_(source_->ColumnCount()) {}

  int32_t ColumnCount() const override { return columns_; }
  RuntimeString* ColumnName(int32_t column) const override { return source_->ColumnName(column); }

  CursorValue Value(int32_t column) override {
    if (!onRow_ || static_cast<size_t>(column) >= cells_.size()) return CursorValue{};
    const CellView& cell = cells_[static_cast<size_t>(column)];
    if (cell.type == kValueNull) return CursorValue{};
    return CursorValue{cell.type, cell.value, static_cast<int32_t>(cell.length)};
  }

  bool RowKey(int32_t column, std::string_view* key, std::string_view* condition) override {
    if (!onRow_ || column < 0 || static_cast<size_t>(column) >= cells_.size()) return false;
    if (static_cast<size_t>(column) < plans_.size() && plans_[static_cast<size_t>(column)].form) {
      const RowKeyPlan& plan = plans_[static_cast<size_t>(column)];
      parts_.clear();
      for (int32_t part : plan.parts) parts_.push_back(Value(part));
      condition_.clear();
      if (!plan.form->AppendConditionOfValues(parts_.data(), parts_.size(), &condition_)) return false;
      *key = plan.key;
      *condition = condition_;
      return true;
    }
    if (!cells_[static_cast<size_t>(column)].keyed) return false;
    const CellView& cell = cells_[static_cast<size_t>(column)];
    *key = keys_[cell.key];
    condition_.clear();
    forms_[cell.form]->AppendCondition(std::string_view(cell.values, cell.valuesLength), &condition_);
    *condition = condition_;
    return true;
  }

  bool Next() override {
    if (!loaded_) Load();
    onRow_ = runs_.empty() ? NextInMemory() : NextMerged();
    return onRow_;
  }

 private:
  // A row held in memory: its key's first 16 bytes and length, and its record in the arena.
  struct Held {
    uint64_t prefix, prefix2;
    const char* record;
    uint32_t keyLength;
  };
  struct Run {
    int64_t start, end;
  };
  // A run being merged, or the rows that stayed in memory when the last run could not be
  // written.
  struct Source {
    explicit Source(RunReader from, const std::vector<Held>* rows = nullptr) : reader(from), memory(rows) {}
    RunReader reader;
    const std::vector<Held>* memory;
    size_t next = 0;
    std::string record;
    const char* held = nullptr;  // the current record, when in memory
    bool valid = false;

    uint64_t prefix = 0;  // of the current record's key

    void Advance() {
      if (memory == nullptr) {
        valid = reader.Read(&record);
      } else {
        valid = next < memory->size();
        if (valid) held = (*memory)[next++].record;
      }
      if (valid) {
        RecordView view = View();
        prefix = Prefix(view.key, view.keyLength);
      }
    }
    // The current record (found again each time: a source may have moved).
    RecordView View() const { return RecordView::At(memory ? held : record.data()); }
  };

  // Sources merged through a heap of their current records, the earliest source first among
  // equal ones.
  class Merger {
   public:
    std::vector<Source> sources;

    void Start() {
      heap_.clear();
      for (size_t index = 0; index < sources.size(); index++)
        if (sources[index].valid) heap_.push_back(index);
      std::make_heap(heap_.begin(), heap_.end(), Later{this});
    }
    Source* Top() { return heap_.empty() ? nullptr : &sources[heap_.front()]; }
    // The top source moves on to its next record.
    void Advance() {
      std::pop_heap(heap_.begin(), heap_.end(), Later{this});
      Source& source = sources[heap_.back()];
      source.Advance();
      if (source.valid) {
        std::push_heap(heap_.begin(), heap_.end(), Later{this});
      } else {
        heap_.pop_back();
      }
    }

   private:
    struct Later {
      const Merger* merger;
      bool operator()(size_t a, size_t b) const {
        const Source& x = merger->sources[a];
        const Source& y = merger->sources[b];
        if (x.prefix != y.prefix) return x.prefix > y.prefix;
        int order = CompareRecords(x.View(), y.View());
        return order ? order > 0 : a > b;
      }
    };
    std::vector<size_t> heap_;
  };

  // The number of a row key text, the same for the same text.
  uint32_t KeyNumber(size_t column, std::string_view key) {
    if (column < lastKey_.size() && keys_[lastKey_[column]] == key) return lastKey_[column];
    auto [found, added] = keyNumbers_.try_emplace(std::string(key), static_cast<uint32_t>(keys_.size()));
    if (added) keys_.emplace_back(key);
    if (column >= lastKey_.size()) lastKey_.resize(column + 1, found->second);
    lastKey_[column] = found->second;
    return found->second;
  }

  // The number of a form of key values, the same for the same form.
  uint32_t FormNumber(const std::shared_ptr<const RowKeyForm>& form) {
    if (lastForm_ < forms_.size() && forms_[lastForm_] == form) return lastForm_;
    lastForm_ = static_cast<uint32_t>(std::find(forms_.begin(), forms_.end(), form) - forms_.begin());
    if (lastForm_ == forms_.size()) forms_.push_back(form);
    return lastForm_;
  }

  // Room for size more bytes of the row being read.
  char* Room(size_t size) {
    size_t at = rowLength_;
    if (row_.size() < at + size) row_.resize(std::max(2 * row_.size(), at + size));
    rowLength_ += size;
    return row_.data() + at;
  }
  void Put32(uint32_t value) { memcpy(Room(4), &value, 4); }

  // Reads the source's current row as a record into row_ (its first rowLength_ bytes), its sort
  // key in key_.
  void ReadSourceRow() {
    rowLength_ = 0;
    const auto count = static_cast<int32_t>(spots_.size());
    Put32(0);  // the payload's length, known at its end
    uint16_t cells = static_cast<uint16_t>(count);
    memcpy(Room(2), &cells, 2);
    // The previous keyed cell's form, and where its key values lie in the row.
    uint32_t previousForm = 0;
    size_t valuesAt = 0, valuesLength = 0;
    bool previousKeyed = false;
    for (int32_t column = 0; column < count; column++) {
      CursorValue value = source_->Value(column);
      uint8_t type = value.value && value.typeCode != kValueNull ? value.typeCode : kValueNull;
      uint32_t length = type == kValueNull || value.length < 0 ? 0 : static_cast<uint32_t>(value.length);
      char* cell = Room(6 + length);
      cell[0] = static_cast<char>(type);
      cell[1] = 0;
      memcpy(cell + 2, &length, 4);
      if (length) memcpy(cell + 6, value.value, length);
      source_->ReleaseValue();
      size_t flags = static_cast<size_t>(cell + 1 - row_.data());
      spots_[static_cast<size_t>(column)] = {type, flags + 5, length};
      std::string_view key, values;
      const std::shared_ptr<const RowKeyForm>* form = nullptr;
      bool keyed = column < keyedColumns_ && !plans_[static_cast<size_t>(column)].form &&
                   source_->RowKeyValues(column, &key, &form, &values);
      if (keyed) {
        // The cells of one table share their key values: they are kept once.
        uint32_t formNumber = FormNumber(*form);
        bool same = previousKeyed && formNumber == previousForm && values.size() == valuesLength &&
                    values.compare(0, valuesLength, row_.data() + valuesAt, valuesLength) == 0;
        row_[flags] = static_cast<char>(kKeyed | (same ? kSameCondition : 0));
        Put32(KeyNumber(static_cast<size_t>(column), key));
        if (!same) {
          Put32(formNumber);
          Put32(static_cast<uint32_t>(values.size()));
          previousForm = formNumber;
          valuesLength = values.size();
          char* at = Room(valuesLength);
          memcpy(at, values.data(), valuesLength);
          valuesAt = static_cast<size_t>(at - row_.data());
        }
      }
      previousKeyed = keyed;
    }
    uint32_t payloadLength = static_cast<uint32_t>(rowLength_ - 4);
    memcpy(row_.data(), &payloadLength, 4);
    key_.clear();
    for (const auto& [column, descending] : keyColumns_) {
      const CellSpot& spot = spots_[column];
      AppendSortKey(&key_, CursorValue{spot.type, row_.data() + spot.at, static_cast<int32_t>(spot.length)},
                    descending);
    }
    Put32(static_cast<uint32_t>(key_.size()));
    memcpy(Room(key_.size()), key_.data(), key_.size());
  }

  bool IsOrderItem(size_t column) const {
    for (const OrderItem& item : order_)
      if (item.index >= 0 && static_cast<size_t>(item.index) == column) return true;
    return false;
  }

  // What every row read from the source has in common, asked on the first: its cells, those
  // asked for their row keys (none for a column whose keys the source plans: they are made from
  // the row's cells when asked), and the columns its sort key is made of.
  void PlanRows() {
    spots_.resize(static_cast<size_t>(std::min<int32_t>(source_->ColumnCount(), 0xFFFF)));
    // Hidden columns are never asked for their row keys.
    keyedColumns_ = rowKeys_ ? std::min<int32_t>(source_->ShownColumns(), static_cast<int32_t>(spots_.size())) : 0;
    plans_.resize(static_cast<size_t>(keyedColumns_));
    for (int32_t column = 0; column < keyedColumns_; column++) {
      RowKeyPlan& plan = plans_[static_cast<size_t>(column)];
      bool inRow = source_->PlanRowKey(column, &plan);
      for (int32_t part : plan.parts) inRow = inRow && part >= 0 && static_cast<size_t>(part) < spots_.size();
      if (!inRow) plan = RowKeyPlan{};
    }
    // The order items, then every other column: a column that is an order item adds nothing
    // where the order items are equal.
    for (const OrderItem& item : order_)
      if (item.index >= 0 && static_cast<size_t>(item.index) < spots_.size())
        keyColumns_.emplace_back(static_cast<size_t>(item.index), item.descending);
    for (size_t column = 0; column < spots_.size(); column++)
      if (!IsOrderItem(column)) keyColumns_.emplace_back(column, false);
  }

  void Load() {
    loaded_ = true;
    for (bool first = true; source_->Next(); first = false) {
      if (first) PlanRows();
      ReadSourceRow();
      if (arena_.Bytes() + rowLength_ > budget && !held_.empty()) Spill();
      char* record = arena_.Allocate(rowLength_);
      memcpy(record, row_.data(), rowLength_);
      held_.push_back({Prefix(key_.data(), key_.size()), Prefix(key_.data(), key_.size(), 8), record,
                       static_cast<uint32_t>(key_.size())});
    }
    if (runs_.empty() || (!held_.empty() && !Spill())) SortInMemory();
    while (runs_.size() > kFanIn) {
      std::vector<Run> group(runs_.begin(), runs_.begin() + kFanIn);
      Run merged;
      if (!Merge(group, &merged)) break;
      runs_.erase(runs_.begin(), runs_.begin() + kFanIn);
      runs_.push_back(merged);
    }
    for (const Run& run : runs_) AddSource(&merger_.sources, run);
    if (!runs_.empty() && !held_.empty()) {
      merger_.sources.emplace_back(RunReader(nullptr, 0, 0), &held_);
      merger_.sources.back().Advance();
    }
    merger_.Start();
  }

  // The order of rows by their keys' first 16 bytes; with whole keys, by the keys (keys of 16
  // bytes or fewer are whole in their prefixes, padded with zeros).
  static int PrefixOrder(const Held& a, const Held& b, bool whole) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    if (a.prefix2 != b.prefix2) return a.prefix2 < b.prefix2 ? -1 : 1;
    if (!whole) return 0;
    if (a.keyLength <= 16 && b.keyLength <= 16)
      return a.keyLength == b.keyLength ? 0 : a.keyLength < b.keyLength ? -1 : 1;
    return CompareRecords(RecordView::At(a.record), RecordView::At(b.record));
  }

  // In key order, rows of equal keys in the order they were read. The rows are first sorted by
  // their first prefixes, a stable counting pass for each of its bytes that differs between
  // rows; each run of rows of equal first prefixes is then sorted by the rest of the keys,
  // unless already in order (as rows read in the order of a later column often are).
  void SortInMemory() {
    SortByFirstPrefix();
    auto later = [](const Held& a, const Held& b) { return PrefixOrder(a, b, true) < 0; };
    for (auto first = held_.begin(); first != held_.end();) {
      auto last = first + 1;
      bool ordered = true;
      for (; last != held_.end() && last->prefix == first->prefix; ++last)
        ordered = ordered && PrefixOrder(*(last - 1), *last, true) <= 0;
      if (!ordered) std::stable_sort(first, last, later);
      first = last;
    }
  }

  // The counts of every byte of the first prefixes are taken in one pass; each byte that
  // differs between rows is then a stable counting pass of its own, from the lowest.
  void SortByFirstPrefix() {
    if (held_.size() < 2) return;
    uint64_t differing = 0;
    const uint64_t first = held_[0].prefix;
    std::array<std::array<size_t, 256>, 8> counts{};
    for (const Held& row : held_) {
      differing |= row.prefix ^ first;
      for (size_t byte = 0; byte < 8; byte++) counts[byte][row.prefix >> (8 * byte) & 0xFF]++;
    }
    if (differing == 0) return;
    std::unique_ptr<Held[]> sorted(new Held[held_.size()]);  // left uninitialised
    Held* from = held_.data();
    Held* to = sorted.get();
    for (size_t byte = 0; byte < 8; byte++) {
      if ((differing >> (8 * byte) & 0xFF) == 0) continue;
      size_t starts[256];
      size_t start = 0;
      for (size_t value = 0; value < 256; value++) {
        starts[value] = start;
        start += counts[byte][value];
      }
      const int shift = static_cast<int>(8 * byte);
      for (const Held* row = from; row != from + held_.size(); row++) to[starts[row->prefix >> shift & 0xFF]++] = *row;
      std::swap(from, to);
    }
    if (from != held_.data()) std::copy(from, from + held_.size(), held_.begin());
  }

  void AddSource(std::vector<Source>* sources, const Run& run) {
    sources->emplace_back(RunReader(file_.get(), run.start, run.end));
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
      bytes.reserve(arena_.Bytes());
      for (const Held& held : held_) bytes.append(held.record, RecordView::At(held.record).Size());
    }
    if (!file_ || bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !file_->Write(length_, bytes.data(), static_cast<int32_t>(bytes.size()))) {
      spillFailed_ = true;
      return false;
    }
    runs_.push_back({length_, length_ + static_cast<int64_t>(bytes.size())});
    length_ += static_cast<int64_t>(bytes.size());
    held_.clear();
    arena_.Clear();
    return true;
  }

  // Merges the runs into a new one at the end of the file.
  bool Merge(const std::vector<Run>& group, Run* merged) {
    Merger merger;
    for (const Run& run : group) AddSource(&merger.sources, run);
    merger.Start();
    merged->start = length_;
    std::string bytes;
    for (Source* smallest = merger.Top(); smallest || !bytes.empty(); smallest = merger.Top()) {
      if (smallest) {
        RecordView view = smallest->View();
        bytes.append(view.start, view.Size());
        merger.Advance();
        if (bytes.size() < kWriteChunk) continue;
      }
      if (!file_->Write(length_, bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
      length_ += static_cast<int64_t>(bytes.size());
      bytes.clear();
    }
    merged->end = length_;
    return true;
  }

  // The cells of a row record; only its payload is read.
  bool Decode(const char* record) {
    return DecodeCells(record + 4, Load32(record), keys_.size(), forms_.size(), &cells_);
  }

  bool NextInMemory() {
    if (position_ >= held_.size()) {
      held_.clear();
      arena_ = Arena();
      return false;
    }
    // The records lie scattered in the arena in their reading order: the one a few rows ahead
    // is fetched into the cache while this one is decoded (its payload, which the sort key
    // follows, is all that is read).
    if (position_ + kPrefetchAhead < held_.size()) {
      const char* ahead = held_[position_ + kPrefetchAhead].record;
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    return Decode(held_[position_++].record);
  }

  bool NextMerged() {
    Source* smallest = merger_.Top();
    if (smallest == nullptr) return false;
    RecordView view = smallest->View();
    current_.assign(view.start, view.Size());
    merger_.Advance();
    return Decode(current_.data());
  }

  std::unique_ptr<ResultCursor> source_;
  std::vector<OrderItem> order_;
  bool rowKeys_;
  int32_t columns_;  // the source's, which a source keeps
  bool loaded_ = false, onRow_ = false, spillFailed_ = false;
  // The rows in memory: their records, and the rows in order.
  Arena arena_;
  std::vector<Held> held_;
  size_t position_ = 0;
  // The current row's record (when it came from a run) and its cells.
  std::string current_;
  std::vector<CellView> cells_;
  std::unique_ptr<StorageIoFile> file_;
  int64_t length_ = 0;
  std::vector<Run> runs_;
  Merger merger_;
  // The row key texts the records name by number, and the last number of each column.
  std::vector<std::string> keys_;
  std::unordered_map<std::string, uint32_t> keyNumbers_;
  std::vector<uint32_t> lastKey_;
  // The forms of the key values the records name by number, and the last one named.
  std::vector<std::shared_ptr<const RowKeyForm>> forms_;
  uint32_t lastForm_ = 0;
  std::string condition_;  // the last made by RowKey
  // The source's plans of its columns' row keys (those without a form have none), and the
  // values of a key's parts.
  std::vector<RowKeyPlan> plans_;
  std::vector<CursorValue> parts_;
  // The row being read: its record, where its values lie in it, and its sort key.
  struct CellSpot {
    uint8_t type;
    size_t at;
    uint32_t length;
  };
  std::string row_;
  size_t rowLength_ = 0;
  std::vector<CellSpot> spots_;
  std::string key_;
  int32_t keyedColumns_ = 0;
  std::vector<std::pair<size_t, bool>> keyColumns_;  // each with whether it sorts descending
};

}  // namespace

size_t SetSortBudget(size_t bytes) {
  size_t previous = budget;
  budget = bytes ? bytes : kDefaultBudget;
  return previous;
}

std::unique_ptr<ResultCursor> NewSortCursor(std::unique_ptr<ResultCursor> source, std::vector<OrderItem> order,
                                            bool rowKeys) {
  return std::make_unique<SortCursor>(std::move(source), std::move(order), rowKeys);
}
