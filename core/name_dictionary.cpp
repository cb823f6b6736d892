/*
 * Implements the case-folded name dictionary. Every entry sits on two singly linked lists at once:
 * its bucket chain, where the newest entry comes first, and the insertion-order list from first to
 * last. Insert, Add and both Lookups reach entries through the bucket chains. Destroy and the
 * cursor walk the insertion-order list. The dictionary keeps one reference to each name, but it
 * never owns the values.
 */
#include "core/name_dictionary.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/runtime_string.h"

// A worked example for "ab": 'a' folds to 65, so the hash is 65. Then 'b' folds to 66, and 66 XOR
// (65 << 2) = 66 XOR 260 = 326. "AB" hashes the same way, and its bucket is 326 & 0xFF = 70.
uint32_t NameHashBytes(const char* bytes, int32_t length) {
  uint32_t hash = 0;
  for (int32_t index = 0; index < length; index++) {
    // Bytes from 0x80 up are sign-extended, so a byte of 0x80 enters the hash as 0xFFFFFF80 rather
    // than 128.
    int32_t byte = static_cast<signed char>(bytes[index]);
    if (byte >= 'a' && byte <= 'z') byte -= 32;
    hash = static_cast<uint32_t>(byte) ^ (hash << 2);
  }
  return hash;
}

uint32_t NameHash(const RuntimeString* name) { return NameHashBytes(StringCText(name), StringLength(name)); }

// Zero-filling leaves every bucket head and the first and last pointers null, which is the empty
// dictionary.
NameDictionary* NameDictionaryCreate() {
  auto* dictionary = static_cast<NameDictionary*>(SmallAlloc(sizeof(NameDictionary)));
  memset(dictionary, 0, sizeof *dictionary);
  return dictionary;
}

namespace {

// The stored hash is compared before the strings, so a full folded comparison runs only for names
// that already agree on all 32 hash bits.
NameDictionaryEntry* FindEntry(const NameDictionary* dictionary, uint32_t hash, const RuntimeString* name) {
  for (NameDictionaryEntry* entry = dictionary->buckets[hash & 0xFF]; entry; entry = entry->nextInBucket)
    if (entry->hash == hash && StringEqualsFolded(entry->name, name)) return entry;
  return nullptr;
}

}  // namespace

// When an equal name is found, only the value is replaced. The entry keeps the name it first
// stored, and the new name is not retained.
void NameDictionaryInsert(NameDictionary* dictionary, RuntimeString* name, void* value) {
  if (NameDictionaryEntry* existing = FindEntry(dictionary, NameHash(name), name)) {
    existing->value = value;
    return;
  }
  NameDictionaryAdd(dictionary, name, value);
}

// Duplicates are allowed here. The hash is computed once and stored, so later lookups do not hash
// the entry's name again.
void NameDictionaryAdd(NameDictionary* dictionary, RuntimeString* name, void* value) {
  uint32_t hash = NameHash(name);
  auto* entry = static_cast<NameDictionaryEntry*>(SmallAlloc(sizeof(NameDictionaryEntry)));
  entry->hash = hash;
  entry->name = StringRetain(name);
  entry->value = value;
  // The entry is pushed at the head of its bucket. This is why a lookup meets the newest of
  // several equal names first.
  entry->nextInBucket = dictionary->buckets[hash & 0xFF];
  dictionary->buckets[hash & 0xFF] = entry;
  entry->nextInOrder = nullptr;
  // The entry is appended at the tail, which keeps the order list in insertion order. An empty
  // dictionary has a null last, and the entry becomes first as well.
  if (dictionary->last)
    dictionary->last->nextInOrder = entry;
  else
    dictionary->first = entry;
  dictionary->last = entry;
}

void* NameDictionaryLookup(const NameDictionary* dictionary, const RuntimeString* name) {
  NameDictionaryEntry* entry = FindEntry(dictionary, NameHash(name), name);
  return entry ? entry->value : nullptr;
}

void* NameDictionaryLookup(const NameDictionary* dictionary, const char* name) {
  // Hashes and compares the text in place: a lookup allocates nothing.
  int32_t length = name ? static_cast<int32_t>(strlen(name)) : 0;
  uint32_t hash = NameHashBytes(name, length);
  for (NameDictionaryEntry* entry = dictionary->buckets[hash & 0xFF]; entry; entry = entry->nextInBucket)
    if (entry->hash == hash && StringEqualsFolded(entry->name, name)) return entry->value;
  return nullptr;
}

// The next pointer is read before the entry is freed. Values are left untouched, so whatever they
// point to stays the caller's to free.
void NameDictionaryDestroy(NameDictionary* dictionary) {
  if (dictionary == nullptr) return;
  for (NameDictionaryEntry* entry = dictionary->first; entry;) {
    NameDictionaryEntry* next = entry->nextInOrder;
    StringRelease(entry->name);
    SmallFree(entry, sizeof(NameDictionaryEntry));
    entry = next;
  }
  SmallFree(dictionary, sizeof(NameDictionary));
}

NameDictionaryCursor NameDictionaryIterate(const NameDictionary* dictionary) { return {dictionary, nullptr, false}; }

// Started tells the two null states of current apart: not yet begun, and run off the end. Once the
// end is reached, further calls keep returning false.
bool NameDictionaryAdvance(NameDictionaryCursor* cursor) {
  if (!cursor->started) {
    cursor->started = true;
    cursor->current = cursor->dictionary->first;
  } else if (cursor->current) {
    cursor->current = cursor->current->nextInOrder;
  }
  return cursor->current != nullptr;
}

void* NameDictionaryCurrentValue(const NameDictionaryCursor* cursor) {
  return cursor->current ? cursor->current->value : nullptr;
}
