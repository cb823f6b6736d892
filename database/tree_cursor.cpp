// The tree cursor: search, steps in key order, and insertion with its page splits.
//
// Every entry of a page, live or deleted, is kept in key order, so a search can bisect a page
// and a cursor that had to let go of its pages can find its entry again by key and record id.
// A page that is full is cut at the insertion point rather than in the middle, so appending in
// key order fills pages completely.
#include <algorithm>
#include <cstring>

#include "database/storage_file.h"

using namespace storage_format;

namespace {

// No valid tree comes near this depth: each level multiplies the pages below it.
constexpr size_t kMaximumDepth = 64;

bool StartsWith(const ByteString& key, const ByteString& prefix) {
  return key.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), key.begin());
}

// The first index in [low, high) whose prefix is not below (above, with after) the sought one,
// by a search without branches on the comparisons: their outcomes are random.
size_t BisectPrefixes(const uint64_t* prefixes, size_t low, size_t high, uint64_t prefix, bool after) {
  if (low >= high) return low;
  const uint64_t* base = prefixes + low;
  for (size_t count = high - low; count > 1; count -= count / 2) {
    const uint64_t* middle = base + count / 2;
    base = (after ? *middle <= prefix : *middle < prefix) ? middle : base;
  }
  return static_cast<size_t>(base - prefixes) + (after ? *base <= prefix : *base < prefix);
}

// The same bound, first guessed where the sought prefix would lie if the page's prefixes were
// spread evenly between its first and last (as the keys of consecutive numbers are), then
// bracketed by steps that double away from the guess and bisected within. A page of evenly
// spread keys is searched in two or three reads close together instead of a bisection's
// scattered ones; any other costs a few reads more. The entry offsets at the guess, which the
// caller reads next, are asked for at once.
// first and last are the prefixes at low and high - 1, which a caller may know without reading
// the array.
size_t PrefixBound(const uint64_t* prefixes, const uint16_t* offsets, size_t low, size_t high, uint64_t prefix,
                   bool after, uint64_t first, uint64_t last) {
  if (high - low <= 8) return BisectPrefixes(prefixes, low, high, prefix, after);
  if (prefix <= first || prefix >= last) return BisectPrefixes(prefixes, low, high, prefix, after);
  auto below = [&](size_t index) { return after ? prefixes[index] <= prefix : prefixes[index] < prefix; };
  double share = static_cast<double>(prefix - first) / static_cast<double>(last - first);
  size_t guess = std::min(high - 1, low + static_cast<size_t>(share * static_cast<double>(high - 1 - low)));
  __builtin_prefetch(offsets + guess);
  size_t from, to;  // the bound lies in [from, to]
  if (below(guess)) {
    from = guess + 1;
    size_t step = 1;
    while (from + step - 1 < high && below(from + step - 1)) {
      from += step;
      step *= 2;
    }
    to = std::min(from + step - 1, high);
  } else {
    to = guess;
    size_t step = 1;
    while (to >= low + step && !below(to - step)) {
      to -= step;
      step *= 2;
    }
    from = to >= low + step ? to - step + 1 : low;
  }
  return BisectPrefixes(prefixes, from, to, prefix, after);
}

// What a search finds is read next, usually whole: a record of a few lines is asked for at
// once instead of line after line as its fields are read.
void PrefetchEntry(const uint8_t* entry) {
  __builtin_prefetch(entry);
  __builtin_prefetch(entry + 64);
  __builtin_prefetch(entry + 128);
}

// Asks for every cache line of the bytes.
void PrefetchLines(const void* start, size_t length) {
  const char* bytes = static_cast<const char*>(start);
  for (size_t at = 0; at < length; at += 64) __builtin_prefetch(bytes + at);
}

}  // namespace

TreeCursor::TreeCursor(StorageFile* file, TreeIdentity tree, KeyFieldList keyFields)
    : file_(file),
      tree_(std::move(tree)),
      keyFields_(std::move(keyFields)),
      leafKind_(tree_.directory ? kDirectoryLeaf : kDataLeaf) {
  levels_.reserve(8);
  file_->Register(this);
}

TreeCursor::~TreeCursor() { close(); }

bool TreeCursor::close() {
  if (file_ == nullptr) return true;
  bool applied = ApplyDeferred(false);
  ReleaseLevels();
  file_->Unregister(this);
  file_ = nullptr;
  return applied;
}

// Levels.

void TreeCursor::ReleaseLevels() {
  if (file_)
    for (LevelPosition& level : levels_) file_->Release(level.pinned);
  levels_.clear();
}

void TreeCursor::Retarget(const TreeIdentity& tree, const KeyFieldList& keyFields) {
  ReleaseLevels();
  tree_ = tree;
  keyFields_ = keyFields;
  leafKind_ = tree_.directory ? kDirectoryLeaf : kDataLeaf;
  resume_ = Resume::None;
}

bool TreeCursor::Reset() {
  resume_ = Resume::None;
  fresh_ = true;
  uint32_t root;
  if (file_ == nullptr || !file_->TreeRoot(tree_, &root)) {
    ReleaseLevels();
    return false;
  }
  if (!levels_.empty() && levels_.front().page == root) {
    // The root stays pinned: only the levels below it go.
    while (levels_.size() > 1) {
      file_->Release(levels_.back().pinned);
      levels_.pop_back();
    }
    levels_.front().offset = 0;
    descents_ = 1;
  } else {
    ReleaseLevels();
    descents_ = 0;
    if (!Push(root, 0)) return false;
  }
  atStart_ = true;
  return true;
}

// Enters a page below the current one. A damaged file may make a child of the wrong kind, a
// cycle or an endless descent: a walk visits at most as many pages as the file has.
bool TreeCursor::Push(uint32_t page, int32_t offset) {
  if (levels_.size() >= kMaximumDepth || ++descents_ > static_cast<int32_t>(file_->PageCount()) + 2) return false;
  for (const LevelPosition& level : levels_)
    if (level.page == page) return false;
  CachedPage* fetched = file_->Fetch(page);
  if (fetched == nullptr) return false;
  if (fetched->Kind() != kInteriorPage && fetched->Kind() != leafKind_) {
    file_->Release(fetched);
    return false;
  }
  levels_.push_back({page, offset, fetched});
  return true;
}

bool TreeCursor::SetLevel(size_t fromBottom, uint32_t page, int32_t offset) {
  LevelPosition& level = Level(fromBottom);
  if (level.page != page) {
    CachedPage* fetched = file_->Fetch(page);
    if (fetched == nullptr) return false;
    file_->Release(level.pinned);
    level.page = page;
    level.pinned = fetched;
  }
  level.offset = offset;
  return true;
}

bool TreeCursor::LeafEntry(CachedPage** page, int32_t* offset) {
  if (levels_.empty()) return false;
  LevelPosition& leaf = levels_.back();
  if (leaf.pinned->Kind() == kInteriorPage || leaf.offset >= leaf.pinned->Used()) return false;
  *page = leaf.pinned;
  *offset = leaf.offset;
  return true;
}

// Saving and resuming: the position becomes an entry (key and record id) to find again.

void TreeCursor::SavePosition() {
  if (levels_.empty() || file_ == nullptr) return;
  CachedPage* page = levels_.back().pinned;
  int32_t offset = levels_.back().offset;
  resume_ = Resume::AtStart;
  if (page->Kind() != kInteriorPage && !atStart_) {
    bool fresh = fresh_;
    if (offset >= page->Used() && page->Used() > 0) {
      // Past a leaf's end is just after its last entry.
      offset = page->EntryOffsets().back();
      fresh = false;
    }
    if (offset < page->Used()) {
      const uint8_t* entry = page->Entry(offset);
      EntryKey(leafKind_, entry, keyFields_, &resumeKey_);
      resumeRecordId_ = LoadBig32(entry + kRecordId);
      resumeFresh_ = fresh;
      resume_ = Resume::AtEntry;
    } else if (levels_.size() > 1) {
      // An empty leaf: resume where its parent's separator begins.
      LevelPosition& parent = levels_[levels_.size() - 2];
      EntryKey(kInteriorPage, parent.pinned->Entry(parent.offset), keyFields_, &resumeKey_);
      if (!resumeKey_.empty()) resume_ = Resume::AtLowerBound;
    }
  }
  ReleaseLevels();
}

bool TreeCursor::Restore() {
  Resume how = resume_;
  resume_ = Resume::None;
  if (how == Resume::AtStart) return Reset();
  ByteString key = std::move(resumeKey_);
  if (!seek(key)) return false;
  if (how == Resume::AtLowerBound) return true;
  while (next()) {
    CachedPage* page;
    int32_t offset;
    if (!LeafEntry(&page, &offset)) break;
    const uint8_t* entry = page->Entry(offset);
    if (LoadBig32(entry + kRecordId) == resumeRecordId_) {
      fresh_ = resumeFresh_;
      return true;
    }
    if (CompareEntryKey(leafKind_, entry, keyFields_, key, &scratchKey_) != 0) break;
  }
  // The entry is gone (its transaction was rolled back): resume at what follows its key.
  return seek(key);
}

bool TreeCursor::Ready() {
  if (file_ == nullptr) return false;
  if (resume_ != Resume::None && !Restore()) return false;
  return !levels_.empty();
}

// Search and steps.

// The order of the entry at index against the sought key, by the prefixes when they differ or
// hold the whole keys.
int TreeCursor::CompareAt(CachedPage* page, size_t index, const ByteString& key, uint64_t prefix,
                          const std::vector<uint64_t>* prefixes) {
  if (prefixes) {
    uint64_t entry = (*prefixes)[index];
    if (entry != prefix) return entry < prefix ? -1 : 1;
    if (page->PrefixesHoldWholeKeys(key.size())) return 0;
  }
  return CompareEntryKey(page->Kind(), page->Entry(page->offsets[index]), keyFields_, key, &scratchKey_);
}

// The index of the first entry in [low, high) whose key is not less than key (high when none).
// With prefixes, only the entries whose prefix equals the sought one are compared whole.
size_t TreeCursor::LowerBound(CachedPage* page, const ByteString& key, uint64_t prefix, size_t low, size_t high,
                              const std::vector<uint64_t>* prefixes) {
  if (prefixes) {
    // The page keeps its first and last prefixes beside what a search reads first.
    uint64_t first = low == 0 ? page->firstPrefix : (*prefixes)[low];
    uint64_t last = high == prefixes->size() ? page->lastPrefix : (*prefixes)[high - 1];
    low = PrefixBound(prefixes->data(), page->offsets.data(), low, high, prefix, false, first, last);
    // Equal prefixes of whole keys are equal keys: the first is the bound.
    if (low == high || (*prefixes)[low] != prefix || page->PrefixesHoldWholeKeys(key.size())) return low;
    high = PrefixBound(prefixes->data(), page->offsets.data(), low, high, prefix, true, (*prefixes)[low],
                       (*prefixes)[high - 1]);
    prefixes = nullptr;
  }
  while (low < high) {
    size_t middle = (low + high) / 2;
    if (CompareAt(page, middle, key, prefix, prefixes) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// A key that lies within the current leaf (after its first entry, not after its last) is found
// there without descending from the root: every entry before the leaf is not greater than its
// first one, so the lower bound cannot lie before it.
bool TreeCursor::SeekInLeaf(const ByteString& key, uint64_t prefix) {
  if (resume_ != Resume::None || levels_.empty()) return false;
  CachedPage* page = levels_.back().pinned;
  if (page->Kind() == kInteriorPage) return false;
  // A prefix below the leaf's first or above its last is a key outside it, known from the page
  // alone: a lookup far from the last one reads nothing more of this leaf.
  if (page->PrefixesMadeFor(keyFields_) && !page->prefixes.empty() &&
      (prefix < page->firstPrefix || prefix > page->lastPrefix))
    return false;
  size_t count = page->EntryOffsets().size();
  if (count < 2) return false;
  const std::vector<uint64_t>* prefixes = page->KeyPrefixes(keyFields_);
  if (CompareAt(page, 0, key, prefix, prefixes) >= 0 || CompareAt(page, count - 1, key, prefix, prefixes) < 0)
    return false;
  levels_.back().offset = page->offsets[LowerBound(page, key, prefix, 1, count - 1, prefixes)];
  PrefetchEntry(page->Entry(levels_.back().offset));
  fresh_ = true;
  atStart_ = false;
  return true;
}

bool TreeCursor::seek(const ByteString& key) {
  if (file_ == nullptr) return false;
  scanSteps_ = 0;
  uint64_t prefix = KeyPrefix(key);
  if (SeekInLeaf(key, prefix)) return true;
  if (!Reset()) return false;
  atStart_ = false;
  for (;;) {
    CachedPage* page = levels_.back().pinned;
    // What the search reads of a page it has not met lately is far apart in memory: asked for
    // together, the reads overlap instead of waiting one after another. The search reads a few
    // of a leaf's prefixes and offsets, at places it learns only from the others: all of their
    // lines are asked for, so that it waits for them once. The few interior pages above the
    // leaves stay in the processor's caches: only the offsets' first line is asked for there.
    uint32_t kind = page->Kind();
    __builtin_prefetch(page->bytes);
    if (kind == kInteriorPage) {
      __builtin_prefetch(page->offsets.data());
    } else {
      PrefetchLines(page->offsets.data(), page->offsets.size() * sizeof(uint16_t));
      PrefetchLines(page->prefixes.data(), page->prefixes.size() * sizeof(uint64_t));
    }
    const std::vector<uint16_t>& offsets = page->EntryOffsets();
    size_t low = LowerBound(page, key, prefix, 0, offsets.size(), page->KeyPrefixes(keyFields_));
    if (kind != kInteriorPage || offsets.empty()) {
      levels_.back().offset = low < offsets.size() ? offsets[low] : page->Used();
      if (low < offsets.size()) PrefetchEntry(page->Entry(offsets[low]));
      return true;
    }
    // Down the last entry whose key is less, or the first entry when there is none.
    int32_t offset = offsets[low > 0 ? low - 1 : 0];
    levels_.back().offset = offset;
    if (!Push(LoadBig32(page->Entry(offset) + kInteriorChild), 0)) {
      ReleaseLevels();
      return false;
    }
  }
}

bool TreeCursor::next() {
  if (!Ready()) return false;
  atStart_ = false;
  for (;;) {
    LevelPosition& level = levels_.back();
    CachedPage* page = level.pinned;
    int32_t used = page->Used();
    if (level.offset < used && !fresh_) level.offset += page->EntryLength(level.offset);
    fresh_ = false;
    if (level.offset < used) {
      if (page->Kind() != kInteriorPage) return true;
      if (!Push(LoadBig32(page->Entry(level.offset) + kInteriorChild), 0)) {
        ReleaseLevels();
        return false;
      }
      fresh_ = levels_.back().pinned->Used() > 0;
      continue;
    }
    file_->Release(page);
    levels_.pop_back();
    if (levels_.empty()) return false;
  }
}

bool TreeCursor::nextMatching(const uint8_t** record, int32_t* length) {
  if (!Ready()) return false;
  // Entries that begin with the filter all follow its lower bound.
  if (filtered_ && atStart_ && !seek(prefixFilter_)) return false;
  if (!fresh_ && !filtered_ && movedRecords_.empty()) {
    // The common step, to the next live entry of the same leaf, taken here; the walk below
    // moves between leaves.
    LevelPosition& leaf = levels_.back();
    CachedPage* page = leaf.pinned;
    int32_t used = page->Used(), offset = leaf.offset;
    if (page->Kind() != kInteriorPage && offset < used) {
      for (offset += page->EntryLength(offset); offset < used; offset += page->EntryLength(offset)) {
        const uint8_t* entry = page->Entry(offset);
        // A scan that has gone on for a few entries reads on in order: the lines a few entries
        // further are asked for now. Right after a search (a lookup's next entry) nothing is.
        if (scanSteps_++ >= 2) __builtin_prefetch(entry + 512);
        if (entry[kEntryStatus] == kDeleted) continue;
        leaf.offset = offset;
        atStart_ = false;
        if (record) {
          *record = entry;
          *length = page->EntryLength(offset);
        }
        return true;
      }
      leaf.offset = used;  // past the leaf's last entry: the walk goes on from its parent
    }
  }
  while (next()) {
    CachedPage* page;
    int32_t offset;
    if (!LeafEntry(&page, &offset)) return false;  // next() stops only on a leaf entry
    const uint8_t* entry = page->Entry(offset);
    if (entry[kEntryStatus] == kDeleted) continue;
    if (!movedRecords_.empty() && movedRecords_.count(LoadBig32(entry + kRecordId))) continue;
    if (filtered_) {
      EntryKey(leafKind_, entry, keyFields_, &scratchKey_);
      if (!StartsWith(scratchKey_, prefixFilter_)) {
        // Past the keys that begin with the filter none can follow.
        if (CompareKeys(scratchKey_, prefixFilter_) > 0) {
          ReleaseLevels();
          return false;
        }
        continue;
      }
    }
    if (record) {
      *record = entry;
      *length = page->EntryLength(offset);
    }
    return true;
  }
  return false;
}

bool TreeCursor::isValid() {
  CachedPage* page;
  int32_t offset;
  return Ready() && LeafEntry(&page, &offset);
}

bool TreeCursor::isLive() {
  CachedPage* page;
  int32_t offset;
  return Ready() && LeafEntry(&page, &offset) && page->Entry(offset)[kEntryStatus] != kDeleted;
}

const uint8_t* TreeCursor::currentRecord(int32_t* length) {
  CachedPage* page;
  int32_t offset;
  if (!Ready() || !LeafEntry(&page, &offset)) return nullptr;
  *length = page->EntryLength(offset);
  return page->Entry(offset);
}

bool TreeCursor::CurrentKey(ByteString* key) {
  int32_t length;
  const uint8_t* entry = currentRecord(&length);
  if (entry == nullptr) return false;
  EntryKey(leafKind_, entry, keyFields_, key);
  return true;
}

int TreeCursor::CompareCurrentKey(const ByteString& key) {
  int32_t length;
  const uint8_t* entry = currentRecord(&length);
  return entry ? CompareEntryKey(leafKind_, entry, keyFields_, key, &scratchKey_) : 1;
}

TreeCursor::FieldValue TreeCursor::field(uint8_t fieldId) {
  int32_t length;
  const uint8_t* record = currentRecord(&length);
  if (record == nullptr || leafKind_ != kDataLeaf) return FieldValue{};
  return FieldOf(record, length, fieldId, fieldCopy_);
}

TreeCursor::FieldValue TreeCursor::FieldOf(const uint8_t* record, int32_t length, uint8_t fieldId, uint8_t copy[8]) {
  return ValueAt(FindFieldOfValid(record, length, fieldId), copy);
}

TreeCursor::FieldValue TreeCursor::ValueAt(const FieldLocation& found, uint8_t copy[8]) {
  FieldValue result;
  if (found.typeCode == 0) return result;
  result.typeCode = found.typeCode;
  result.value = copy;
  switch (found.typeCode) {
    case kSmallInt: {
      int16_t value = static_cast<int16_t>(LoadBig16(found.value));
      memcpy(copy, &value, sizeof value);
      result.length = 2;
      break;
    }
    case kInteger:
    case kFloat:
    case kLongVarChar:
    case kLongVarBinary: {
      uint32_t value = LoadBig32(found.value);
      memcpy(copy, &value, sizeof value);
      result.length = 4;
      break;
    }
    case kDouble: {
      uint64_t value = static_cast<uint64_t>(LoadBig32(found.value)) << 32 | LoadBig32(found.value + 4);
      memcpy(copy, &value, sizeof value);
      result.length = 8;
      break;
    }
    case kDate:
    case kTime:
      for (int part = 0; part < 3; part++) {
        int16_t value = static_cast<int16_t>(LoadBig16(found.value + 2 * part));
        memcpy(copy + 2 * part, &value, sizeof value);
      }
      result.length = 6;
      break;
    case kBoolean:
      result.value = found.value;
      result.length = 1;
      break;
    default:  // varchar, binary chunk
      result.value = found.value + 4;
      result.length = found.size - 4;
      break;
  }
  return result;
}

// Changes.

bool TreeCursor::deleteCurrent() {
  CachedPage* page;
  int32_t offset;
  if (!Ready() || !LeafEntry(&page, &offset)) return false;
  file_->MarkChanged(page);
  StoreStatus(page->Entry(offset), kDeleted, file_->transaction_);
  return true;
}

bool TreeCursor::insertHere(const ByteString& entry) {
  int32_t length = static_cast<int32_t>(entry.size());
  if (!Ready() || !StoredEntryValid(leafKind_, entry.data(), length)) return false;
  // A cursor still on the root as made inserts before the first entry of the tree.
  if (levels_.back().pinned->Kind() == kInteriorPage &&
      (!seek(ByteString()) || levels_.back().pinned->Kind() == kInteriorPage))
    return false;
  // Each level may gain two pages, and the root a parent.
  if (!file_->CanAddPages(static_cast<uint32_t>(2 * levels_.size() + 1))) return false;
  atStart_ = false;
  tailMoved_ = false;
  if (!InsertAt(0, entry.data(), length)) return false;
  LevelPosition& leaf = Level(0);
  leaf.offset += length;
  if (leaf.offset >= leaf.pinned->Used() && tailMoved_) {
    // A split put the entries that followed on the next page: on to the first of them.
    bool fresh = fresh_;
    fresh_ = false;
    next();
    fresh_ = fresh;
  }
  return true;
}

bool TreeCursor::replaceCurrent(const ByteString& newRecord, const ByteString& newKey) {
  if (!isLive()) return false;
  int32_t length = static_cast<int32_t>(newRecord.size());
  if (!StoredEntryValid(leafKind_, newRecord.data(), length)) return false;
  bool sameKey = CompareCurrentKey(newKey) == 0;
  ByteString& record = file_->replacement_;
  record.assign(newRecord.begin(), newRecord.end());
  StoreStatus(record.data(), kLive, file_->transaction_);
  StoreBig32(record.data() + kRecordId, file_->newRecordId());
  if (sameKey) {
    // Before the current entry, which is then deleted: the cursor stays on it.
    return insertHere(record) && deleteCurrent();
  }
  // The record is safe in the side file before the current one is deleted.
  if (!deferred_) deferred_ = file_->io_.CreateTemporary();
  uint8_t prefix[4];
  StoreBig32(prefix, static_cast<uint32_t>(length));
  if (!deferred_ || !deferred_->Write(deferredLength_, prefix, 4) ||
      !deferred_->Write(deferredLength_ + 4, record.data(), length))
    return false;
  deferredLength_ += 4 + length;
  return deleteCurrent();
}

bool TreeCursor::ApplyDeferred(bool remember) {
  if (!deferred_ || deferredLength_ == 0 || file_ == nullptr) return true;
  std::unique_ptr<TreeCursor> inserter = MakeCursor(file_, tree_, keyFields_, nullptr);
  bool applied = inserter != nullptr;
  ByteString record, key;
  for (int64_t offset = 0; applied && offset < deferredLength_;) {
    uint8_t prefix[4];
    applied = deferred_->Read(offset, prefix, 4);
    record.resize(applied ? LoadBig32(prefix) : 0);
    applied = applied && deferred_->Read(offset + 4, record.data(), static_cast<int32_t>(record.size()));
    offset += 4 + static_cast<int64_t>(record.size());
    if (!applied) break;
    RecordKey(record.data(), static_cast<int32_t>(record.size()), keyFields_, &key);
    applied = inserter->seek(key) && inserter->insertHere(record);
    if (remember) movedRecords_.insert(LoadBig32(record.data() + kRecordId));
  }
  DropDeferred();
  return applied;
}

void TreeCursor::DropDeferred() {
  deferred_.reset();
  deferredLength_ = 0;
}

// Insertion. On success the levels lead to the inserted entry.

bool TreeCursor::InsertAt(size_t fromBottom, const uint8_t* entry, int32_t length) {
  LevelPosition& position = Level(fromBottom);
  CachedPage* page = position.pinned;
  int32_t at = position.offset, used = page->Used();
  if (used + length > kRecordAreaSize) return Split(fromBottom, entry, length);
  bool offsetsKnown = page->offsetsValid, prefixesKnown = page->prefixesValid;
  file_->PageChanging(page, this);
  uint8_t* area = page->Area();
  memmove(area + at + length, area + at, static_cast<size_t>(used - at));
  memcpy(area + at, entry, static_cast<size_t>(length));
  page->SetUsed(used + length);
  if (offsetsKnown) page->OffsetsInserted(at, length, prefixesKnown);
  return true;
}

bool TreeCursor::InsertAfterCurrent(size_t fromBottom, const ByteString& entry) {
  LevelPosition& level = Level(fromBottom);
  level.offset += level.pinned->EntryLength(level.offset);
  return InsertAt(fromBottom, entry.data(), static_cast<int32_t>(entry.size()));
}

int32_t TreeCursor::TailCount(CachedPage* page, int32_t from, int32_t to) {
  // A leaf's entries are counted by its offsets when they are known, without reading entries
  // that a search never touched.
  if (page->Kind() != kInteriorPage && page->offsetsValid && to == page->Used()) {
    const std::vector<uint16_t>& offsets = page->offsets;
    return static_cast<int32_t>(offsets.end() -
                                std::lower_bound(offsets.begin(), offsets.end(), static_cast<uint16_t>(from)));
  }
  int32_t count = 0;
  for (int32_t offset = from; offset < to; offset += page->EntryLength(offset))
    count += page->Kind() == kInteriorPage ? LoadBig16(page->Entry(offset) + kInteriorCount) : 1;
  return count;
}

// A parent entry for a page whose first entry is firstEntry; its child is filled in later.
bool TreeCursor::ParentEntry(CachedPage* child, const uint8_t* firstEntry, int32_t count, ByteString* entry) {
  ByteString key;
  EntryKey(child->Kind(), firstEntry, keyFields_, &key);
  if (key.size() + kInteriorKey > static_cast<size_t>(kRecordAreaSize)) return false;
  entry->assign(kInteriorKey, 0);
  entry->insert(entry->end(), key.begin(), key.end());
  StoreBig16(entry->data(), static_cast<uint32_t>(entry->size()));
  StoreStatus(entry->data(), kLive, file_->transaction_);
  StoreBig16(entry->data() + kInteriorCount, static_cast<uint32_t>(std::min(count, 0xFFFF)));
  return true;
}

bool TreeCursor::GrowRoot() {
  if (levels_.size() >= kMaximumDepth) return false;
  file_->SaveCursors(tree_, this);
  CachedPage* root = file_->NewPage(kInteriorPage, StorageFile::kOwnNumber);
  if (root == nullptr) return false;
  uint8_t* entry = root->Area();
  StoreBig16(entry, kInteriorKey);
  StoreStatus(entry, kLive, file_->transaction_);
  StoreBig32(entry + kInteriorChild, levels_.front().page);
  root->SetUsed(kInteriorKey);
  levels_.insert(levels_.begin(), LevelPosition{root->number, 0, root});
  return file_->SetTreeRoot(tree_, root->number);
}

// Cuts the full page of this level at the insertion point. The entries before the point stay,
// so the levels above, which lead to the entry before the point, stay valid through every case
// and only gain entries after it.
bool TreeCursor::Split(size_t fromBottom, const uint8_t* entry, int32_t length) {
  CachedPage* page = Level(fromBottom).pinned;
  int32_t at = Level(fromBottom).offset, used = page->Used(), tail = used - at;
  uint32_t kind = page->Kind(), owner = LoadBig32(page->bytes + kPageOwner);
  int32_t entryCount = kind == kInteriorPage ? LoadBig16(entry + kInteriorCount) : 1;
  int32_t tailCount = TailCount(page, at, used);
  enum {
    kTailMoves,
    kEntryLeadsTail,
    kEntryAlone
  } cut = at + length <= kRecordAreaSize     ? kTailMoves
          : length + tail <= kRecordAreaSize ? kEntryLeadsTail
                                             : kEntryAlone;
  // The parent entries come first: a separator too long for an interior page refuses the
  // insertion before anything changed.
  ByteString first, second;
  bool fits = cut == kTailMoves        ? ParentEntry(page, page->Entry(at), tailCount, &first)
              : cut == kEntryLeadsTail ? ParentEntry(page, entry, entryCount + tailCount, &first)
                                       : ParentEntry(page, entry, entryCount, &first) &&
                                             ParentEntry(page, page->Entry(at), tailCount, &second);
  if (!fits) return false;

  // From here on a failure leaves the tree half-changed: the transaction can only be rolled back.
  auto failed = [this] {
    file_->Fail();
    return false;
  };
  // The new pages come first, then the root grows when the page cut was the root.
  auto growRootWhenNeeded = [this, fromBottom] { return fromBottom + 1 < levels_.size() || GrowRoot(); };
  auto saveAncestors = [this, fromBottom] {
    std::vector<std::pair<uint32_t, int32_t>> saved;
    for (size_t level = fromBottom + 1; level < levels_.size(); level++)
      saved.emplace_back(Level(level).page, Level(level).offset);
    return saved;
  };
  auto restoreAncestors = [this, fromBottom](const std::vector<std::pair<uint32_t, int32_t>>& saved) {
    bool restored = true;
    for (size_t index = 0; index < saved.size(); index++)
      restored = SetLevel(fromBottom + 1 + index, saved[index].first, saved[index].second) && restored;
    // A root grown meanwhile leads to the old root by its first entry.
    if (fromBottom + 1 + saved.size() < levels_.size()) levels_.front().offset = 0;
    return restored;
  };

  // The entries' offsets and key prefixes on the pages after the cut follow from those before
  // it, where known: finding them again by walking each page would cost more than the cut.
  bool offsetsKnown = page->offsetsValid, prefixesKnown = offsetsKnown && page->prefixesValid;
  file_->PageChanging(page, this);
  uint8_t* area = page->Area();  // after the change is announced: a page read from a mapping moves then
  std::vector<uint16_t> before;
  std::vector<uint64_t> prefixesBefore;
  if (offsetsKnown) before.swap(page->offsets);
  if (prefixesKnown) prefixesBefore.swap(page->prefixes);
  auto cutAt = std::lower_bound(before.begin(), before.end(), static_cast<uint16_t>(at));
  auto prefixCut = prefixesBefore.begin() + (prefixesKnown ? cutAt - before.begin() : 0);
  size_t entryKeyLength = 0;
  uint64_t entryPrefix = prefixesKnown ? page->PrefixOf(entry, &entryKeyLength) : 0;
  uint8_t wholeKeyLength = page->wholeKeyLength;
  // The page keeps the entries before the cut, and the inserted entry after them with head.
  auto keepHead = [&](bool withEntry) {
    if (!offsetsKnown) return;
    page->offsets.assign(before.begin(), cutAt);
    if (withEntry) page->offsets.push_back(static_cast<uint16_t>(at));
    page->offsetsValid = true;
    if (!prefixesKnown) return;
    page->prefixes.assign(prefixesBefore.begin(), prefixCut);
    page->wholeKeyLength = wholeKeyLength;
    if (withEntry) {
      page->prefixes.push_back(entryPrefix);
      page->KeyLengthAdded(entryKeyLength);
    }
    page->PrefixesChanged();
    page->prefixesValid = true;
  };
  // A new page: the inserted entry first when it leads, then the entries from the cut on when
  // they move to it, each shift bytes further.
  auto keepNew = [&](CachedPage* target, bool entryFirst, bool withTail, int32_t shift) {
    if (!offsetsKnown) return;
    target->offsets.clear();
    if (entryFirst) target->offsets.push_back(0);
    if (withTail)
      for (auto entry = cutAt; entry != before.end(); ++entry)
        target->offsets.push_back(static_cast<uint16_t>(*entry + shift));
    target->offsetsValid = true;
    if (!prefixesKnown) return;
    target->prefixes.clear();
    target->wholeKeyLength = wholeKeyLength;
    if (entryFirst) {
      target->prefixes.push_back(entryPrefix);
      target->KeyLengthAdded(entryKeyLength);
    }
    if (withTail) target->prefixes.insert(target->prefixes.end(), prefixCut, prefixesBefore.end());
    target->PrefixFieldsOf(*page);
    target->PrefixesChanged();
    target->prefixesValid = true;
  };

  if (fromBottom == 0) tailMoved_ = cut != kEntryLeadsTail;
  CachedPage* made = file_->NewPage(kind, owner,
                                    cut == kTailMoves ? tail : cut == kEntryLeadsTail ? length + tail : length);
  if (made == nullptr) return failed();
  uint32_t madeNumber = made->number;
  bool done = true;
  if (cut == kTailMoves) {
    memcpy(made->Area(), area + at, static_cast<size_t>(tail));
    made->SetUsed(tail);
    memcpy(area + at, entry, static_cast<size_t>(length));
    if (used > at + length) memset(area + at + length, 0, static_cast<size_t>(used - at - length));
    page->SetUsed(at + length);
    keepHead(true);
    keepNew(made, false, true, -at);
    file_->Release(made);
    StoreBig32(first.data() + kInteriorChild, madeNumber);
    if (!growRootWhenNeeded()) return failed();
    auto saved = saveAncestors();
    done = InsertAfterCurrent(fromBottom + 1, first);
    done = restoreAncestors(saved) && done;
  } else if (cut == kEntryLeadsTail) {
    memcpy(made->Area(), entry, static_cast<size_t>(length));
    memcpy(made->Area() + length, area + at, static_cast<size_t>(tail));
    made->SetUsed(length + tail);
    memset(area + at, 0, static_cast<size_t>(tail));
    page->SetUsed(at);
    keepHead(false);
    keepNew(made, true, true, length - at);
    file_->Release(made);
    StoreBig32(first.data() + kInteriorChild, madeNumber);
    if (!growRootWhenNeeded()) return failed();
    done = InsertAfterCurrent(fromBottom + 1, first) && SetLevel(fromBottom, madeNumber, 0);
  } else {
    CachedPage* tailPage = file_->NewPage(kind, owner, tail);
    if (tailPage == nullptr) {
      file_->Release(made);
      return failed();
    }
    memcpy(made->Area(), entry, static_cast<size_t>(length));
    made->SetUsed(length);
    memcpy(tailPage->Area(), area + at, static_cast<size_t>(tail));
    tailPage->SetUsed(tail);
    memset(area + at, 0, static_cast<size_t>(tail));
    page->SetUsed(at);
    keepHead(false);
    keepNew(made, true, false, 0);
    keepNew(tailPage, false, true, -at);
    StoreBig32(first.data() + kInteriorChild, madeNumber);
    StoreBig32(second.data() + kInteriorChild, tailPage->number);
    file_->Release(made);
    file_->Release(tailPage);
    if (!growRootWhenNeeded()) return failed();
    done = InsertAfterCurrent(fromBottom + 1, first);
    auto saved = saveAncestors();
    done = done && InsertAfterCurrent(fromBottom + 1, second);
    done = restoreAncestors(saved) && done && SetLevel(fromBottom, madeNumber, 0);
  }
  return done ? true : failed();
}
