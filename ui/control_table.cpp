/*
 * Implements a window's control table over a NameDictionary and the singly linked ControlSetRecord
 * list with its property texts. Every record and pair is allocated with SmallAlloc and freed with
 * SmallFree of the same size. Table order is the dictionary's insertion chain (first,
 * nextInOrder), which Count and At walk linearly.
 */
#include "ui/control_table.h"

#include <cstdio>

#include "core/memory_manager.h"
#include "core/runtime_string.h"

ControlTable* ControlTableCreate() {
  auto* table = static_cast<ControlTable*>(SmallAlloc(sizeof(ControlTable)));
  table->entries = NameDictionaryCreate();
  return table;
}

void ControlTableDestroy(ControlTable* table) {
  if (table == nullptr) return;
  NameDictionaryDestroy(table->entries);
  SmallFree(table, sizeof(ControlTable));
}

RuntimeString* ControlKey(const RuntimeString* name, int32_t index) {
  // Outside an array the name itself is the key, retained once more so that callers release every
  // key alike; for example, index 3 of "Text" gives "Text$3".
  if (index == NotInControlArray) return StringRetain(const_cast<RuntimeString*>(name));
  // 16 bytes hold any int32 in decimal, including the sign and the terminator.
  char digits[16];
  snprintf(digits, sizeof digits, "%d", static_cast<int>(index));
  return StringJoin({StringCText(name), "$", digits});
}

void ControlTableInsert(ControlTable* table, RuntimeString* key, RuntimeObject* control) {
  // A control registered under a key already in use takes over the key, while the one it hides
  // stays among the window's controls, to be closed and released with them.
  NameDictionaryAdd(table->entries, key, control);
}

RuntimeObject* ControlTableLookup(const ControlTable* table, const RuntimeString* key) {
  // A null table answers like a missing key.
  return table ? static_cast<RuntimeObject*>(NameDictionaryLookup(table->entries, key)) : nullptr;
}

int32_t ControlTableCount(const ControlTable* table) {
  if (table == nullptr) return 0;
  int32_t count = 0;
  // Counting walks the whole chain, so it costs one step per control.
  for (NameDictionaryEntry* entry = table->entries->first; entry; entry = entry->nextInOrder) count++;
  return count;
}

RuntimeObject* ControlTableAt(const ControlTable* table, int32_t index) {
  if (table == nullptr || index < 0) return nullptr;
  // Index 0 is the first entry; the index counts down as the walk passes entries.
  for (NameDictionaryEntry* entry = table->entries->first; entry; entry = entry->nextInOrder)
    if (index-- == 0) return static_cast<RuntimeObject*>(entry->value);
  return nullptr;
}

ControlSetRecord* ControlSetCreate(ClassRecord* classRecord) {
  auto* record = static_cast<ControlSetRecord*>(SmallAlloc(sizeof(ControlSetRecord)));
  *record = {nullptr, nullptr, NotInControlArray, classRecord, nullptr, nullptr};
  return record;
}

void ControlSetAppend(ControlSetRecord* record, RuntimeString* name, RuntimeString* value) {
  auto* pair = static_cast<ControlPropertyText*>(SmallAlloc(sizeof(ControlPropertyText)));
  *pair = {nullptr, StringRetain(name), StringRetain(value)};
  // Pairs are appended at the tail to keep description order, the order in which a clone replays
  // them.
  if (record->last)
    record->last->next = pair;
  else
    record->first = pair;
  record->last = pair;
}

void ControlSetDestroy(ControlSetRecord* record) {
  if (record == nullptr) return;
  // next is read before the pair is freed.
  for (ControlPropertyText* pair = record->first; pair;) {
    ControlPropertyText* next = pair->next;
    StringRelease(pair->name);
    StringRelease(pair->value);
    SmallFree(pair, sizeof(ControlPropertyText));
    pair = next;
  }
  StringRelease(record->name);
  SmallFree(record, sizeof(ControlSetRecord));
}

ControlSetRecord* ControlSetFind(ControlSetRecord* list, const RuntimeString* name) {
  for (ControlSetRecord* record = list; record; record = record->next)
    if (StringEqualsFolded(record->name, name)) return record;
  return nullptr;
}

void ControlSetListDestroy(ControlSetRecord* list) {
  while (list) {
    // next is saved before the record is destroyed.
    ControlSetRecord* next = list->next;
    ControlSetDestroy(list);
    list = next;
  }
}
