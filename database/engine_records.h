// The binary interface between database objects and database engines: the two records of entry
// points an engine fills (the built-in engine and the engines of plug-ins alike), and the lists
// the SQL front end hands to an engine's operations. Offsets are fixed by compiled plug-ins: do
// not reorder, insert or widen fields. The sizes hold in the 32-bit engine; the host build keeps
// the order with wider pointers.
//
// Strings are RuntimeStrings (null is the empty string). Strings and objects an engine returns
// carry one reference for the caller; arguments are borrowed, and the lists handed to an engine
// belong to the caller, which frees them after the call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/runtime_layout.h"

// One column of CREATE TABLE or ALTER TABLE ADD, in declaration order.
struct SqlColumnDefinition {
  SqlColumnDefinition* next;
  RuntimeString* name;
  int32_t typeCode;   // the stored type codes, and 10 for timestamp
  int32_t allowNull;  // 1 unless NOT NULL was given
};

// An INSERT value or UPDATE assignment; also a (column name, value) pair of a DatabaseRecord.
struct SqlAssignment {
  SqlAssignment* next;
  RuntimeString* column;
  RuntimeString* value;
  int32_t columnIndex;  // resolved for UPDATE, else -1
};

// The column names a table cursor is asked for; "*" stands for every column.
struct SqlNameList {
  SqlNameList* next;
  RuntimeString* name;
};

// Kinds of condition nodes: comparisons, then the two connectives.
enum ConditionKind : uint8_t {
  kConditionEqual = 0,
  kConditionLess = 1,
  kConditionGreater = 2,
  kConditionLessOrEqual = 3,
  kConditionGreaterOrEqual = 4,
  kConditionNotEqual = 5,
  kConditionLike = 6,
  kConditionNotLike = 7,
  kConditionIsNull = 8,
  kConditionIsNotNull = 9,
  kConditionAnd = 64,
  kConditionOr = 65,
};

// A condition as a table cursor receives it: a leaf compares its column with the constant
// text; a connective joins left and right. A null tree or subtree is true.
struct EngineConditionNode {
  EngineConditionNode* left;
  EngineConditionNode* right;
  uint8_t kind;
  RuntimeString* column;
  RuntimeString* constant;
};

// A pending edit of a cursor field; a list of them is also what updateRow receives.
struct CursorFieldEdit {
  CursorFieldEdit* next;
  int32_t column;  // 0-based
  RuntimeString* text;
};

// One change for an engine's update-fields operation: the key text (table "!" column), the
// condition that identifies the row, and the new text.
struct FieldChange {
  FieldChange* next;
  RuntimeString* key;
  RuntimeString* condition;
  RuntimeString* text;
};

// A null slot means the engine does not offer the operation.
struct DatabaseEngineDefinition {
  int32_t version;
  uintptr_t reserved;  // set to 0 by PluginRegisterDBEngine
  void (*closeDatabase)(void* handle);
  RuntimeObject* (*tableSchemaCursor)(void* handle);
  RuntimeObject* (*fieldSchemaCursor)(void* handle, RuntimeString* table);
  RuntimeObject* (*directSelect)(void* handle, RuntimeString* sql);
  void (*directExecute)(void* handle, RuntimeString* sql);
  void (*createTable)(void* handle, RuntimeString* table, SqlColumnDefinition* columns, const uint8_t* primaryKey,
                      int32_t primaryKeyCount);
  void (*addTableRecord)(void* handle, RuntimeString* table, SqlAssignment* values);
  RuntimeObject* (*tableCursor)(void* handle, RuntimeString* table, SqlNameList* columns,
                                EngineConditionNode* condition);
  void (*updateFields)(void* handle, FieldChange* changes);
  void (*addTableColumn)(void* handle, RuntimeString* table, SqlColumnDefinition* column);
  void* notCalled;
  int32_t (*errorCode)(void* handle);
  RuntimeString* (*errorMessage)(void* handle);
  void (*commit)(void* handle);
  void (*rollback)(void* handle);
  RuntimeString* (*property)(void* handle, RuntimeString* name);
};

// The value a cursor's columnValue reports: the type codes of stored fields, 0 for NULL, and 4
// for text that has no stored type of its own.
constexpr uint8_t kValueNull = 0;
constexpr uint8_t kValueText = 4;

struct DatabaseCursorDefinition {
  int32_t version;
  uintptr_t reserved;  // set to 0 by PluginRegisterDBCursor
  void (*closeCursor)(void* cursor);
  int32_t (*columnCount)(void* cursor);
  RuntimeString* (*columnName)(void* cursor, int32_t column);
  void* unused20;
  void (*columnValue)(void* cursor, int32_t column, const void** value, uint8_t* typeCode, int32_t* length);
  void (*releaseValue)(void* cursor);
  bool (*nextRow)(void* cursor);
  void (*deleteRow)(void* cursor);
  void* unused40;
  // The key text and the condition stay the cursor's, good until its next call.
  bool (*rowKey)(void* cursor, int32_t column, const char** key, int32_t* keyLength, const char** condition,
                 int32_t* conditionLength);
  void (*updateRow)(void* cursor, CursorFieldEdit* edits);
};

#if defined(__i386__)
static_assert(sizeof(SqlColumnDefinition) == 16);
static_assert(sizeof(SqlAssignment) == 16);
static_assert(sizeof(EngineConditionNode) == 20);
static_assert(offsetof(EngineConditionNode, column) == 12);
static_assert(sizeof(CursorFieldEdit) == 12);
static_assert(sizeof(FieldChange) == 16);
static_assert(offsetof(DatabaseEngineDefinition, closeDatabase) == 8);
static_assert(offsetof(DatabaseEngineDefinition, tableCursor) == 36);
static_assert(offsetof(DatabaseEngineDefinition, addTableColumn) == 44);
static_assert(offsetof(DatabaseEngineDefinition, errorCode) == 52);
static_assert(offsetof(DatabaseEngineDefinition, property) == 68);
static_assert(offsetof(DatabaseCursorDefinition, columnValue) == 24);
static_assert(offsetof(DatabaseCursorDefinition, nextRow) == 32);
static_assert(offsetof(DatabaseCursorDefinition, rowKey) == 44);
static_assert(sizeof(DatabaseCursorDefinition) == 52);
#endif
