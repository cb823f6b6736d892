// A window's controls: the ControlTable (controls by key, in the order the window description
// lists them, then controls cloned at run time) and the ControlSetRecord list (one per distinct
// control name, with the property texts that created its first member).
#pragma once

#include <cstdint>

#include "core/name_dictionary.h"
#include "core/runtime_layout.h"

// The Index of a control outside any control array.
constexpr int32_t NotInControlArray = static_cast<int32_t>(0x80000000u);

struct ControlTable {
  NameDictionary* entries;  // key to control object; the table holds one reference to each
};

ControlTable* ControlTableCreate();
// Frees the table; the controls' references are released by closing the window before.
void ControlTableDestroy(ControlTable* table);
// The key of a control: its name, or name + "$" + index for a member of a control array.
RuntimeString* ControlKey(const RuntimeString* name, int32_t index);
// Registers control under key, taking over the caller's reference. Lookups of a key used twice
// find the newest control; both stay in table order.
void ControlTableInsert(ControlTable* table, RuntimeString* key, RuntimeObject* control);
RuntimeObject* ControlTableLookup(const ControlTable* table, const RuntimeString* key);
// The controls in table order; index past the end gives null.
int32_t ControlTableCount(const ControlTable* table);
RuntimeObject* ControlTableAt(const ControlTable* table, int32_t index);

struct ControlPropertyText {
  ControlPropertyText* next;
  RuntimeString* name;
  RuntimeString* value;
};

struct ControlSetRecord {
  ControlSetRecord* next;
  RuntimeString* name;
  int32_t index;  // Index of the first member, or NotInControlArray
  ClassRecord* classRecord;
  ControlPropertyText* first;  // in description order
  ControlPropertyText* last;
};

ControlSetRecord* ControlSetCreate(ClassRecord* classRecord);
// Appends a (name, value) pair; the record takes references of its own.
void ControlSetAppend(ControlSetRecord* record, RuntimeString* name, RuntimeString* value);
void ControlSetDestroy(ControlSetRecord* record);
// The record of that name in a list, or null.
ControlSetRecord* ControlSetFind(ControlSetRecord* list, const RuntimeString* name);
// Frees a whole list.
void ControlSetListDestroy(ControlSetRecord* list);
