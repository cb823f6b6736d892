// The database services application code calls (C calling convention, bound by name), and the
// services database engines of plug-ins call back. Property getters and setters take the
// property's parameter word after the object, as every accessor does.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "database/engine_records.h"

extern "C" {
// Database.
bool databaseErrorGetter(RuntimeObject* database, int32_t parameter);
int32_t databaseErrorCodeGetter(RuntimeObject* database, int32_t parameter);
RuntimeString* databaseErrorStringGetter(RuntimeObject* database, int32_t parameter);
void databaseSQLExecute(RuntimeObject* database, RuntimeString* sql);
RuntimeObject* databaseSQLSelect(RuntimeObject* database, RuntimeString* sql);
void databaseInsertRecord(RuntimeObject* database, RuntimeString* table, RuntimeObject* record);
RuntimeObject* databaseTableSchema(RuntimeObject* database);
RuntimeObject* databaseFieldSchema(RuntimeObject* database, RuntimeString* table);
void databaseCommit(RuntimeObject* database);
void databaseRollback(RuntimeObject* database);
RuntimeString* getDatabaseProperty(RuntimeObject* database, RuntimeString* name);
RuntimeObject* newTARNDatabase(RuntimeObject* folderItem);
RuntimeObject* openTARNDatabase(RuntimeObject* folderItem);

// DatabaseCursor.
bool cursorBOFGetter(RuntimeObject* cursor, int32_t parameter);
bool cursorEOFGetter(RuntimeObject* cursor, int32_t parameter);
int32_t cursorFieldCount(RuntimeObject* cursor, int32_t parameter);
void cursorMoveNext(RuntimeObject* cursor);
void cursorDeleteRecord(RuntimeObject* cursor);
void cursorEdit(RuntimeObject* cursor);
void cursorUpdate(RuntimeObject* cursor);
void cursorClose(RuntimeObject* cursor);
RuntimeObject* cursorGetFieldByName(RuntimeObject* cursor, RuntimeString* name);
RuntimeObject* cursorGetFieldByIndex(RuntimeObject* cursor, int32_t index);

// DatabaseCursorField.
RuntimeString* cursorFieldNameGetter(RuntimeObject* field, int32_t parameter);
RuntimeString* cursorFieldStringValueGetter(RuntimeObject* field, int32_t parameter);
void cursorFieldStringValueSetter(RuntimeObject* field, int32_t parameter, RuntimeString* text);
RuntimeString* cursorFieldNativeValueGetter(RuntimeObject* field, int32_t parameter);
RuntimeString* databaseCursorFieldGetString(RuntimeObject* field);
void databaseCursorFieldSetString(RuntimeObject* field, RuntimeString* text);

// DatabaseRecord: Column(name), read and assigned.
RuntimeString* getDatabaseRecordColumn(RuntimeObject* record, RuntimeString* name);
void setDatabaseRecordColumn(RuntimeObject* record, RuntimeString* name, RuntimeString* value);

// DatabaseQuery.
void databaseQueryRunQuery(RuntimeObject* query);
void databaseQuerySetParameter(RuntimeObject* query, RuntimeString* parameter);

// For database engines, also offered to plug-ins.
RuntimeObject* TARNdbDatabaseFromDBDatabase(void* handle, const DatabaseEngineDefinition* definition);
RuntimeObject* TARNdbCursorFromDBCursor(void* handle, const DatabaseCursorDefinition* definition);
void PluginRegisterDBEngine(DatabaseEngineDefinition* definition);
void PluginRegisterDBCursor(DatabaseCursorDefinition* definition);
// The message is NUL-terminated text, copied.
void TARNDatabaseSetError(RuntimeObject* database, int32_t code, const char* message);
}

// Members without a service row of their own (methods of DatabaseRecord, ScrollableCursor and
// DatabaseQuery), reached through their classes.
int32_t DatabaseRecordFieldCount(RuntimeObject* record);
RuntimeString* DatabaseRecordGetIndString(RuntimeObject* record, int32_t index);
void ScrollableCursorConstructor(RuntimeObject* scrollable, RuntimeObject* cursor);
int32_t ScrollableCursorGetCount(RuntimeObject* scrollable);
RuntimeObject* ScrollableCursorGetRow(RuntimeObject* scrollable, int32_t index);
int32_t DatabaseQueryGetCount(RuntimeObject* query);
RuntimeObject* DatabaseQueryGetRow(RuntimeObject* query, int32_t index);
// The query's list data receivers: added and removed one entry at a time, and all let go by its
// finaliser and when the window holding the query closes (each may hold the query in turn).
void DatabaseQueryAddListDataReceiver(RuntimeObject* query, RuntimeObject* receiver);
void DatabaseQueryRemoveListDataReceiver(RuntimeObject* query, RuntimeObject* receiver);
void ReleaseDatabaseQueryReceivers(RuntimeObject* query);
