// What the database objects' services share: the lists they own, new records and fields, and
// reading a cursor's columns through its definition.
#pragma once

#include <cstdint>
#include <string>

#include "core/runtime_layout.h"
#include "database/database_objects.h"
#include "database/value_conversion.h"

// Lists and their strings.
void FreeAssignments(SqlAssignment* list);
void FreeEdits(CursorFieldEdit* list);
void FreeNameList(SqlNameList* list);
void FreeColumnDefinitions(SqlColumnDefinition* list);
void FreeConditionTree(EngineConditionNode* node);
void FreeFieldChanges(FieldChange* list);

// A new empty DatabaseRecord, one reference for the caller.
RuntimeObject* NewDatabaseRecord();
// Puts a pair at the head of the record's list; the strings are retained.
void PrependRecordPair(RuntimeObject* record, RuntimeString* name, RuntimeString* value);

// A cursor's columns through its definition: the count (0 without the slot, or once closed),
// the name (columnName, else "field" and the 1-based number), and the text of the current value
// (null without the columnValue slot).
int32_t CursorColumnCount(RuntimeObject* cursor);
RuntimeString* CursorColumnName(RuntimeObject* cursor, int32_t column);
RuntimeString* CursorColumnText(RuntimeObject* cursor, int32_t column);
// The raw value of a column of the current row (NULL without the slot), good until
// CursorReleaseValue.
CursorValue CursorColumnValue(RuntimeObject* cursor, int32_t column);
void CursorReleaseValue(RuntimeObject* cursor);
// The 0-based column whose name equals name (case-folded), or -1.
int32_t CursorColumnNamed(RuntimeObject* cursor, const RuntimeString* name);
bool CursorAtEnd(RuntimeObject* cursor);

// Runs a statement made by the engine itself through databaseSQLExecute.
void ExecuteStatement(RuntimeObject* database, const std::string& statement);

// Makes the database own the cursor: the cursor keeps one reference to it.
void SetCursorDatabase(RuntimeObject* cursor, RuntimeObject* database);

// Finaliser of ScrollableCursor, with its row store.
void FinaliseScrollableCursor(RuntimeObject* object, ClassRecord*);
