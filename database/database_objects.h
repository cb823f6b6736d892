// The objects through which the application sees databases: Database, DatabaseCursor,
// DatabaseCursorField, DatabaseRecord, ScrollableCursor and DatabaseQuery. Fields follow the
// object header at fixed offsets: do not reorder, insert or widen them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "binding/receiver_list.h"
#include "core/runtime_layout.h"
#include "database/engine_records.h"

struct DatabaseObject {
  RuntimeObject header;
  void* handle;  // the engine's; null until connected
  const DatabaseEngineDefinition* definition;
  // A database of the project: the engine kind name and the reference data, opened on first use.
  RuntimeString* kindName;
  const uint8_t* referenceData;
  int32_t referenceLength;
  int32_t errorCode;
  RuntimeString* errorMessage;
};

struct DatabaseCursorObject {
  RuntimeObject header;
  void* handle;  // the engine's; null once closed
  const DatabaseCursorDefinition* definition;
  RuntimeObject* database;  // one reference, or nil
  int32_t rowCounter;
  uint8_t endOfData;
  uint8_t beforeData;  // fixed at creation: true for a cursor without rows
  uint8_t editing;
  uint8_t unused;
  CursorFieldEdit* edits;  // newest first; dropped by MoveNext
};

struct DatabaseCursorFieldObject {
  RuntimeObject header;
  RuntimeObject* cursor;  // one reference
  int32_t column;         // 0-based
};

struct DatabaseRecordObject {
  RuntimeObject header;
  SqlAssignment* pairs;  // (column name, value) pairs, newest first; columnIndex unused
};

class ScrollableRows;

struct ScrollableCursorObject {
  RuntimeObject header;
  ScrollableRows* rows;
  int32_t rowCount;
  int32_t columnCount;
  uint32_t unused;
};

struct DatabaseQueryObject {
  RuntimeObject header;
  RuntimeObject* database;  // the Database property
  RuntimeString* query;     // the SQLQuery property
  uint8_t hasRun;
  uint8_t unused;
  int16_t nesting;             // not 0 while GetCount runs the query
  RuntimeObject* result;       // a ScrollableCursor, or nil
  ReceiverList listReceivers;  // told to reload after every run outside GetCount
  RuntimeString* parameter;
};

#if defined(__i386__)
static_assert(sizeof(DatabaseObject) == 52);
static_assert(offsetof(DatabaseObject, kindName) == 32);
static_assert(offsetof(DatabaseObject, referenceLength) == 40);
static_assert(sizeof(DatabaseCursorObject) == 48);
static_assert(offsetof(DatabaseCursorObject, endOfData) == 40);
static_assert(sizeof(DatabaseCursorFieldObject) == 32);
static_assert(sizeof(DatabaseRecordObject) == 28);
static_assert(sizeof(ScrollableCursorObject) == 40);
static_assert(sizeof(DatabaseQueryObject) == 48);
#endif

inline DatabaseObject* AsDatabase(RuntimeObject* object) { return reinterpret_cast<DatabaseObject*>(object); }
inline DatabaseCursorObject* AsCursor(RuntimeObject* object) { return reinterpret_cast<DatabaseCursorObject*>(object); }
inline DatabaseCursorFieldObject* AsCursorField(RuntimeObject* object) {
  return reinterpret_cast<DatabaseCursorFieldObject*>(object);
}
inline DatabaseRecordObject* AsRecord(RuntimeObject* object) { return reinterpret_cast<DatabaseRecordObject*>(object); }
inline ScrollableCursorObject* AsScrollable(RuntimeObject* object) {
  return reinterpret_cast<ScrollableCursorObject*>(object);
}
inline DatabaseQueryObject* AsQuery(RuntimeObject* object) { return reinterpret_cast<DatabaseQueryObject*>(object); }

// Registers the six classes (once) and returns Database.
ClassRecord* RegisterDatabaseClasses();
ClassRecord* DatabaseClass();
ClassRecord* DatabaseCursorClass();
ClassRecord* DatabaseCursorFieldClass();
ClassRecord* DatabaseRecordClass();
ClassRecord* ScrollableCursorClass();

// A Database of the project: its engine kind name and reference data, connected on first use.
RuntimeObject* NewProjectDatabase(RuntimeString* kindName, const uint8_t* data, int32_t length);
// Makes sure the database has an engine handle (connecting a project database); false when it
// has none and cannot get one.
bool ConnectDatabase(RuntimeObject* database);
// Stores the code and a copy of the message as the database's last error.
void SetDatabaseError(RuntimeObject* database, int32_t code, RuntimeString* message);
void SetDatabaseError(RuntimeObject* database, int32_t code, const char* message);
