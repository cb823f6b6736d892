/*
 * Keeps the per-page search aids (entry offsets and 8-byte key prefixes) and the cache's own
 * bookkeeping. Pages sit in buckets by number; clean unmapped pages are also on a doubly linked
 * recency list, which dirty pages leave until SetDirty clears them. Drop and Discard keep up to 64
 * emptied pages for Make to hand out again. Trim walks the list from its oldest end, giving a used
 * or pinned page a second chance.
 */
#include "database/page_cache.h"

#include <algorithm>
#include <cstring>

void CachedPage::MakeEntryOffsets() {
  offsets.clear();
  int32_t used = Used();
  // Each entry's first two bytes hold its length, so the walk steps entry to entry: lengths 10 and
  // 12 with used 22 give offsets 0 and 10.
  for (int32_t offset = 0; offset < used; offset += EntryLength(offset)) offsets.push_back(static_cast<uint16_t>(offset));
  offsetsValid = true;
}

// Called by KeyPrefixes when the page has none for the key fields.
const std::vector<uint64_t>* CachedPage::MakeKeyPrefixes(const KeyFieldList& keyFields) {
  // Only a data record's key depends on the key fields.
  uint32_t kind = Kind();
  bool data = kind == storage_format::kDataLeaf;
  // prefixFields holds 16 fields, so a data page asked for a longer list gets no prefixes.
  if (data && keyFields.size() > prefixFields.size()) return nullptr;
  // Making them costs about as much as one search without them.
  if (searches < 1) {
    searches++;
    return nullptr;
  }
  const std::vector<uint16_t>& entries = EntryOffsets();
  prefixes.resize(entries.size());
  wholeKeyLength = 0;
  for (size_t index = 0; index < entries.size(); index++) {
    size_t length;
    prefixes[index] = EntryKeyPrefix(kind, Area() + entries[index], keyFields, &length);
    // wholeKeyLength starts as the first key's length; KeyLengthAdded zeroes it once any key
    // differs, e.g. lengths 4, 4, 6 end at 0.
    if (index == 0 && length <= 8) wholeKeyLength = static_cast<uint8_t>(length);
    KeyLengthAdded(length);
  }
  PrefixesChanged();
  if (data) {
    prefixFieldCount = static_cast<uint8_t>(keyFields.size());
    std::copy(keyFields.begin(), keyFields.end(), prefixFields.begin());
  }
  prefixesValid = true;
  return &prefixes;
}

void CachedPage::OffsetsInserted(int32_t offset, int32_t length, bool withPrefix) {
  auto position = std::lower_bound(offsets.begin(), offsets.end(), static_cast<uint16_t>(offset));
  size_t index = static_cast<size_t>(position - offsets.begin());
  position = offsets.insert(position, static_cast<uint16_t>(offset));
  // Entries after the new one shift by its length: offsets 0, 10, 22 with 8 bytes inserted at 10
  // become 0, 10, 18, 30.
  for (++position; position != offsets.end(); ++position) *position = static_cast<uint16_t>(*position + length);
  offsetsValid = true;
  prefixesValid = withPrefix;
  if (!withPrefix) return;
  size_t keyLength;
  prefixes.insert(prefixes.begin() + static_cast<ptrdiff_t>(index), PrefixOf(Entry(offset), &keyLength));
  KeyLengthAdded(keyLength);
  PrefixesChanged();
}

namespace {

constexpr size_t kSparePages = 64;

}  // namespace

CachedPage* PageCache::Make() {
  if (spare_.empty()) return new CachedPage;
  CachedPage* page = spare_.back();
  spare_.pop_back();
  return page;
}

void PageCache::Discard(CachedPage* page) {
  page->bytes = nullptr;
  page->mapped = false;
  page->dirty = false;
  page->useCount = 0;
  page->EntriesMoved();
  // At most kSparePages are kept; any beyond that are freed.
  if (spare_.size() < kSparePages) {
    spare_.push_back(page);
  } else {
    delete page;
  }
}

void PageCache::Add(CachedPage* page) {
  std::vector<CachedPage*>& bucket = buckets_[page->number % kBuckets];
  uint32_t slot = page->number / kBuckets;
  // Page 70 goes to bucket 6, slot 2; the bucket grows with null slots to reach it.
  if (slot >= bucket.size()) bucket.resize(slot + 1, nullptr);
  bucket[slot] = page;
  count_++;
  if (page->mapped) return;
  owned_++;
  // A dirty page joins the list only when SetDirty marks it clean.
  if (!page->dirty) LinkNewest(page);
}

void PageCache::Own(CachedPage* page) {
  if (!page->mapped) return;
  const uint8_t* mapped = page->bytes;
  memcpy(page->UseStorage(), mapped, storage_format::kPageSize);
  owned_++;
}

void PageCache::Drop(CachedPage* page) {
  Unlink(page);
  buckets_[page->number % kBuckets][page->number / kBuckets] = nullptr;
  count_--;
  // Mapped pages were never counted in owned_.
  if (!page->mapped) owned_--;
  Discard(page);
}

void PageCache::Clear() {
  for (std::vector<CachedPage*>& bucket : buckets_) {
    for (CachedPage* page : bucket) delete page;
    bucket.clear();
  }
  oldest_ = newest_ = nullptr;
  count_ = owned_ = 0;
  for (CachedPage* page : spare_) delete page;
  spare_.clear();
}

void PageCache::SetDirty(CachedPage* page, bool dirty) {
  if (page->dirty == dirty) return;
  page->dirty = dirty;
  if (dirty) {
    Unlink(page);
  } else {
    LinkNewest(page);
  }
}

void PageCache::Trim(int32_t limit) {
  // Every page is looked at no more than twice: once to take its second chance, once to go.
  CachedPage* page = oldest_;
  for (int32_t steps = 2 * owned_; owned_ > limit && page && steps > 0; steps--) {
    CachedPage* newer = page->newer;
    // A pinned or recently touched page moves to the newest end with used cleared instead of
    // going.
    if (page->useCount == 0 && !page->used) {
      Drop(page);
    } else {
      page->used = false;
      Unlink(page);
      LinkNewest(page);
      if (newer == nullptr) break;
    }
    page = newer;
  }
}

void PageCache::Unlink(CachedPage* page) {
  // A page that is not on the list is left alone, so Drop may call this for dirty or mapped pages.
  if (!page->listed) return;
  (page->older ? page->older->newer : oldest_) = page->newer;
  (page->newer ? page->newer->older : newest_) = page->older;
  page->older = page->newer = nullptr;
  page->listed = false;
}

void PageCache::LinkNewest(CachedPage* page) {
  // A newly placed page starts without a second chance.
  page->used = false;
  page->older = newest_;
  page->newer = nullptr;
  (newest_ ? newest_->newer : oldest_) = page;
  newest_ = page;
  page->listed = true;
}
