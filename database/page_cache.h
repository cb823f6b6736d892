// The pages of one open database file held in memory: 32 buckets chosen by the page number
// modulo 32, and a recency list of the pages that may be dropped. Pages read through a mapping
// of the file hold no copy of their bytes: they stay until the file closes and count against no
// limit. A page's own bytes are allocated apart from it, only for a page that needs them, so
// that the records searched most lie close together.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/record_encoding.h"
#include "database/storage_format.h"

// What a search reads of a page comes first, in the page's first two lines of memory.
struct alignas(64) CachedPage {
  int32_t useCount = 0;
  uint32_t kind_ = 0;
  int32_t used_ = 0;
  bool dirty = false;
  bool used = false;
  // Offsets in the record area of every entry, in page order, for binary search; rebuilt after
  // the page changes.
  bool offsetsValid = false;
  // The first 8 bytes of each entry's key (KeyPrefix), in the order of the offsets, under the
  // key fields they were made for (kept here, for lists of up to 16 fields): a search compares
  // these before it reads an entry. An insertion or a split keeps them along with the offsets;
  // any other change of the entries forgets them.
  bool prefixesValid = false;
  // The page's bytes: its own storage, or, for a page read through a mapping of the file and not
  // changed since, the file's bytes in memory (read only: a change copies them first).
  uint8_t* bytes = nullptr;
  std::vector<uint16_t> offsets;
  std::vector<uint64_t> prefixes;
  // With the prefixes, their first and last, from which a search guesses where to look.
  uint64_t firstPrefix = 0, lastPrefix = 0;
  // With the prefixes: the length of every entry's key when all are that long and at most 8
  // bytes, so that a prefix equal to a sought key's of that length is the same key; else 0.
  uint8_t wholeKeyLength = 0;
  uint8_t prefixFieldCount = 0;
  std::array<uint8_t, 16> prefixFields;
  uint8_t searches = 0;  // since the entries last moved: a page searched once gets no prefixes
  uint32_t number = 0;
  // The recency list holds clean pages only, least recently placed first; a page used since it
  // was placed gets a second chance before it is dropped.
  CachedPage* older = nullptr;
  CachedPage* newer = nullptr;
  bool listed = false;
  bool mapped = false;
  std::unique_ptr<uint8_t[]> storage;  // kept for the page's next use once allocated

  // Makes the page's own storage its bytes.
  uint8_t* UseStorage() {
    if (!storage) storage.reset(new uint8_t[storage_format::kPageSize]);
    bytes = storage.get();
    mapped = false;
    return bytes;
  }

  uint8_t* Area() { return bytes + storage_format::kPageHeaderSize; }
  // The kind and the used count, kept here as well as in the page's header, which a search
  // would otherwise read from another place in memory.
  uint32_t Kind() const { return kind_; }
  int32_t Used() const { return used_; }
  void SetUsed(int32_t used) {
    storage_format::StoreBig16(bytes + storage_format::kPageUsed, static_cast<uint32_t>(used));
    used_ = used;
  }
  // Takes the kind and used count from the bytes, once they are the page's.
  void ReadHeader() {
    kind_ = storage_format::LoadBig32(bytes + storage_format::kPageKind);
    used_ = storage_format::LoadBig16(bytes + storage_format::kPageUsed);
  }
  uint8_t* Entry(int32_t offset) { return Area() + offset; }
  int32_t EntryLength(int32_t offset) const {
    return storage_format::LoadBig16(bytes + storage_format::kPageHeaderSize + offset);
  }
  const std::vector<uint16_t>& EntryOffsets() {
    if (!offsetsValid) MakeEntryOffsets();
    return offsets;
  }
  // The prefixes for searches under the key fields; null while making them would not pay.
  // Asked for at every level of every search: the prefixes made already are found here.
  const std::vector<uint64_t>* KeyPrefixes(const KeyFieldList& keyFields) {
    return PrefixesMadeFor(keyFields) ? &prefixes : MakeKeyPrefixes(keyFields);
  }
  // Whether the page has prefixes for searches under the key fields.
  bool PrefixesMadeFor(const KeyFieldList& keyFields) const {
    return prefixesValid && (kind_ != storage_format::kDataLeaf ||
                             (prefixFieldCount == keyFields.size() &&
                              std::equal(keyFields.begin(), keyFields.end(), prefixFields.begin())));
  }
  // The prefix of an entry's key under the fields the page's prefixes were made for; with
  // keyLength, as EntryKeyPrefix gives it.
  uint64_t PrefixOf(const uint8_t* entry, size_t* keyLength = nullptr) const {
    return EntryKeyPrefix(kind_, entry, prefixFields.data(), prefixFieldCount, keyLength);
  }
  // Takes the key fields of another page's prefixes, for prefixes taken from it.
  void PrefixFieldsOf(const CachedPage& other) {
    prefixFieldCount = other.prefixFieldCount;
    prefixFields = other.prefixFields;
  }
  // After prefixes were added or taken over: their ends again, and whether the key of keyLength
  // bytes just added keeps every key whole.
  void PrefixesChanged() {
    firstPrefix = prefixes.empty() ? 0 : prefixes.front();
    lastPrefix = prefixes.empty() ? 0 : prefixes.back();
  }
  void KeyLengthAdded(size_t keyLength) {
    if (keyLength != wholeKeyLength) wholeKeyLength = 0;
  }
  // Whether a prefix equal to that of a sought key of keyLength bytes means an equal key.
  bool PrefixesHoldWholeKeys(size_t keyLength) const { return wholeKeyLength != 0 && wholeKeyLength == keyLength; }
  // The entries moved: offsets and prefixes are made again when next needed.
  void EntriesMoved() {
    offsetsValid = false;
    prefixesValid = false;
    searches = 0;
  }
  void MakeEntryOffsets();
  const std::vector<uint64_t>* MakeKeyPrefixes(const KeyFieldList& keyFields);
  // Keeps the offsets right after an entry of length bytes was inserted at offset, and the
  // prefixes as well when they were valid before the change (withPrefix).
  void OffsetsInserted(int32_t offset, int32_t length, bool withPrefix);
};

class PageCache {
 public:
  static constexpr int32_t kBuckets = 32;

  PageCache() = default;
  ~PageCache() { Clear(); }
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;

  CachedPage* Find(uint32_t number) const {
    const std::vector<CachedPage*>& bucket = buckets_[number % kBuckets];
    uint32_t slot = number / kBuckets;
    return slot < bucket.size() ? bucket[slot] : nullptr;
  }
  // A page to fill, from those dropped before when there are any: its bytes are either its
  // storage (UseStorage) or a mapping's.
  CachedPage* Make();
  // Takes ownership of a page whose number is not cached yet.
  void Add(CachedPage* page);
  // A mapped page takes a copy of its bytes, to be changed.
  void Own(CachedPage* page);
  // Removes the page; it is kept for the next Make, or freed.
  void Drop(CachedPage* page);
  // Gives back a page that Make handed out and that was never added.
  void Discard(CachedPage* page);
  void Clear();

  // A use of a clean page keeps it longer; a dirty page leaves the list until it is written back.
  void Touch(CachedPage* page) { page->used = true; }
  void SetDirty(CachedPage* page, bool dirty);
  // Frees the least recently used clean pages that nothing pins until at most limit copies of
  // pages are held.
  void Trim(int32_t limit);

  int32_t Count() const { return count_; }

 private:
  void Unlink(CachedPage* page);
  void LinkNewest(CachedPage* page);

  // Bucket b holds page b + 32 * i at index i: a lookup is one step whatever the file's size.
  std::array<std::vector<CachedPage*>, kBuckets> buckets_;
  CachedPage* oldest_ = nullptr;
  CachedPage* newest_ = nullptr;
  int32_t count_ = 0;
  int32_t owned_ = 0;  // pages holding a copy of their bytes
  // Dropped pages kept for reuse: a cache that reads as much as it drops allocates nothing.
  std::vector<CachedPage*> spare_;
};
