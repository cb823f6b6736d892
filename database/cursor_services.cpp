// DatabaseCursor and DatabaseCursorField: moving through rows, reading values as text, and
// editing rows, through the engine's cursor definition; an engine that cannot update a row
// itself gets an UPDATE statement that names the row by its key.
#include <string>
#include <vector>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/database_services.h"
#include "database/object_support.h"

namespace {

// Returns the cursor's definition only while the cursor still has an engine handle. Callers
// therefore treat a null cursor, and a cursor whose handle Close has cleared, like one whose
// engine offers no entries.
const DatabaseCursorDefinition* Definition(RuntimeObject* cursor) {
  return cursor && AsCursor(cursor)->handle ? AsCursor(cursor)->definition : nullptr;
}

}  // namespace

// Asks the engine for one column of the current row. When there is no columnValue entry, or the
// engine returns a null pointer or a negative length, the result is the default CursorValue. A
// caller copies the bytes and then calls CursorReleaseValue.
CursorValue CursorColumnValue(RuntimeObject* cursor, int32_t column) {
  CursorValue value;
  const DatabaseCursorDefinition* definition = Definition(cursor);
  if (definition == nullptr || definition->columnValue == nullptr) return value;
  definition->columnValue(AsCursor(cursor)->handle, column, &value.value, &value.typeCode, &value.length);
  // Replaces bad engine output with the default value, so callers only need to check value.value.
  if (value.value == nullptr || value.length < 0) value = CursorValue{};
  return value;
}

// Tells the engine it may free the value it handed out last. Call it only after those bytes are
// copied, as CursorColumnText and the native getter do.
void CursorReleaseValue(RuntimeObject* cursor) {
  const DatabaseCursorDefinition* definition = Definition(cursor);
  if (definition && definition->releaseValue) definition->releaseValue(AsCursor(cursor)->handle);
}

namespace {

// The field locks its cursor, and FinaliseCursorField releases that lock, so the cursor outlives
// every field made from it. column is 0-based.
RuntimeObject* NewField(RuntimeObject* cursor, int32_t column) {
  RuntimeObject* field = NewInstance(DatabaseCursorFieldClass());
  RuntimeLockObject(cursor);
  AsCursorField(field)->cursor = cursor;
  AsCursorField(field)->column = column;
  return field;
}

// Walks the pending edits in order. The setter keeps at most one edit per column, so the first
// match is the only one.
CursorFieldEdit* PendingEdit(RuntimeObject* cursor, int32_t column) {
  for (CursorFieldEdit* edit = AsCursor(cursor)->edits; edit; edit = edit->next)
    if (edit->column == column) return edit;
  return nullptr;
}

// Whether the field's value can be read now: a row is current and the engine reads values.
bool Readable(RuntimeObject* field) {
  // Both flags are checked. beforeData is set at creation for a cursor with no rows, and endOfData
  // is set once MoveNext passes the last row.
  RuntimeObject* cursor = field ? AsCursorField(field)->cursor : nullptr;
  const DatabaseCursorDefinition* definition = Definition(cursor);
  return definition && definition->columnValue && !AsCursor(cursor)->endOfData && !AsCursor(cursor)->beforeData;
}

// The edits that rowKey can place, as changes naming the table, column and row.
FieldChange* KeyedChanges(RuntimeObject* cursor) {
  const DatabaseCursorDefinition* definition = Definition(cursor);
  FieldChange* changes = nullptr;
  FieldChange** tail = &changes;
  if (definition == nullptr || definition->rowKey == nullptr) return nullptr;
  // An edit is skipped when rowKey refuses it, so the result may be shorter than the edit list or
  // null. It keeps the edits' order, newest first, and the caller frees it with FreeFieldChanges.
  for (CursorFieldEdit* edit = AsCursor(cursor)->edits; edit; edit = edit->next) {
    const char *key = nullptr, *condition = nullptr;
    int32_t keyLength = 0, conditionLength = 0;
    if (!definition->rowKey(AsCursor(cursor)->handle, edit->column, &key, &keyLength, &condition, &conditionLength))
      continue;
    *tail = new FieldChange{nullptr, StringFromBytes(key, key ? keyLength : 0),
                            StringFromBytes(condition, condition ? conditionLength : 0), StringRetain(edit->text)};
    // Advancing tail appends each change in place, which keeps the edit order without a second
    // pass.
    tail = &(*tail)->next;
  }
  return changes;
}

// One UPDATE per table and row: "UPDATE [table] SET [column] = 'text', ... WHERE condition".
void UpdateThroughStatements(RuntimeObject* database, FieldChange* changes) {
  // Edits with the same table and the same condition go into one group and become one statement.
  struct Group {
    std::string table, condition, assignments;
  };
  std::vector<Group> groups;
  for (FieldChange* change = changes; change; change = change->next) {
    std::string key = StdString(change->key);
    // The key must read "table!column", and a key without '!' is skipped. Example: key
    // "People!Name", condition "id = 3" and text "Ann" give table People and the assignment
    // "[Name] = " followed by SqlLiteral("Ann").
    size_t bang = key.find('!');
    if (bang == std::string::npos) continue;
    std::string table = key.substr(0, bang), condition = StdString(change->condition);
    Group* group = nullptr;
    // Groups are unique by table and condition, so at most one candidate matches.
    for (Group& candidate : groups)
      if (candidate.table == table && candidate.condition == condition) group = &candidate;
    if (group == nullptr) {
      groups.push_back({table, condition, ""});
      group = &groups.back();
    } else {
      // The separator goes only between assignments of the same group.
      group->assignments += ", ";
    }
    group->assignments += "[" + key.substr(bang + 1) + "] = " + SqlLiteral(StdString(change->text));
  }
  for (const Group& group : groups) {
    // A table without a primary key has no condition that names one row: nothing is changed.
    if (group.condition.empty()) {
      SetDatabaseError(database, 201, ("Unable to update a row of " + group.table + " without a primary key").c_str());
      continue;
    }
    // Example: edits to Name and Age with condition "id = 3" give "UPDATE [People] SET [Name] = …,
    // [Age] = … WHERE id = 3", which runs through ExecuteStatement.
    ExecuteStatement(database, "UPDATE [" + group.table + "] SET " + group.assignments + " WHERE " + group.condition);
  }
}

}  // namespace

// A negative count from the engine becomes 0, so loops over the columns run zero times.
int32_t CursorColumnCount(RuntimeObject* cursor) {
  const DatabaseCursorDefinition* definition = Definition(cursor);
  if (definition == nullptr || definition->columnCount == nullptr) return 0;
  int32_t count = definition->columnCount(AsCursor(cursor)->handle);
  return count > 0 ? count : 0;
}

// Without a columnName entry the name is made up and 1-based: column 0 becomes "field1". The
// caller owns the returned string.
RuntimeString* CursorColumnName(RuntimeObject* cursor, int32_t column) {
  const DatabaseCursorDefinition* definition = Definition(cursor);
  if (definition && definition->columnName) return definition->columnName(AsCursor(cursor)->handle, column);
  RuntimeString* number = StringFromInteger(column + 1);
  RuntimeString* name = StringJoin({"field", StringCText(number)});
  StringRelease(number);
  return name;
}

// Names are compared with case folded. The first match wins, so a duplicate name resolves to the
// lowest column. Returns -1 when nothing matches or when there are no columns.
int32_t CursorColumnNamed(RuntimeObject* cursor, const RuntimeString* name) {
  int32_t count = CursorColumnCount(cursor);
  for (int32_t column = 0; column < count; column++) {
    RuntimeString* columnName = CursorColumnName(cursor, column);
    bool equal = StringEqualsFolded(columnName, name);
    StringRelease(columnName);
    if (equal) return column;
  }
  return -1;
}

// ValueText converts the value before the release, because the bytes belong to the engine until
// CursorReleaseValue.
RuntimeString* CursorColumnText(RuntimeObject* cursor, int32_t column) {
  CursorValue value = CursorColumnValue(cursor, column);
  RuntimeString* text = ValueText(value);
  CursorReleaseValue(cursor);
  return text;
}

// A null cursor counts as at the end, so a loop over it stops at once.
bool CursorAtEnd(RuntimeObject* cursor) { return cursor == nullptr || AsCursor(cursor)->endOfData; }

extern "C" {

// The int32_t parameter is unused, like that of the other property getters here.
bool cursorBOFGetter(RuntimeObject* cursor, int32_t) { return cursor && AsCursor(cursor)->beforeData; }

bool cursorEOFGetter(RuntimeObject* cursor, int32_t) { return cursor && AsCursor(cursor)->endOfData; }

int32_t cursorFieldCount(RuntimeObject* cursor, int32_t) { return CursorColumnCount(cursor); }

// Pending edits of the row being left are dropped whether or not Update ran. endOfData becomes
// true when the engine has no nextRow or nextRow returns false. rowCounter goes up on every call,
// including the first one made at creation.
void cursorMoveNext(RuntimeObject* cursor) {
  if (cursor == nullptr) return;
  DatabaseCursorObject* object = AsCursor(cursor);
  FreeEdits(object->edits);
  object->edits = nullptr;
  const DatabaseCursorDefinition* definition = Definition(cursor);
  object->endOfData = !(definition && definition->nextRow && definition->nextRow(object->handle));
  object->rowCounter++;
}

// Does nothing at the end of data. This call changes none of the cursor's position flags.
void cursorDeleteRecord(RuntimeObject* cursor) {
  const DatabaseCursorDefinition* definition = Definition(cursor);
  if (definition && definition->deleteRow && !AsCursor(cursor)->endOfData)
    definition->deleteRow(AsCursor(cursor)->handle);
}

// Only opens editing. The value setter ignores writes until this has been called.
void cursorEdit(RuntimeObject* cursor) {
  if (cursor) AsCursor(cursor)->editing = 1;
}

// Uses the cursor engine's updateRow when it has one. Otherwise it goes through the cursor's
// database: the database engine's updateFields, or else UPDATE statements. editing is cleared on
// every path, but the edits stay until MoveNext or Close, so getters still show them.
void cursorUpdate(RuntimeObject* cursor) {
  if (cursor == nullptr || !AsCursor(cursor)->editing) return;
  DatabaseCursorObject* object = AsCursor(cursor);
  const DatabaseCursorDefinition* definition = Definition(cursor);
  if (object->edits && definition) {
    if (definition->updateRow) {
      definition->updateRow(object->handle, object->edits);
    } else if (RuntimeObject* database = object->database) {
      // Cursor and database stay locked for the whole update and are unlocked in reverse order.
      RuntimeLockObject(cursor);
      RuntimeLockObject(database);
      FieldChange* changes = KeyedChanges(cursor);
      // When no edit yields a change, the database is not connected. FreeFieldChanges still runs
      // and does nothing for a null list.
      if (changes && ConnectDatabase(database)) {
        const DatabaseEngineDefinition* engine = AsDatabase(database)->definition;
        if (engine->updateFields) {
          engine->updateFields(AsDatabase(database)->handle, changes);
        } else {
          UpdateThroughStatements(database, changes);
        }
      }
      FreeFieldChanges(changes);
      RuntimeUnlockObject(database);
      RuntimeUnlockObject(cursor);
    }
  }
  object->editing = 0;
}

// The handle is cleared before closeCursor runs, so a second Close, such as the finaliser after an
// explicit Close, does not reach the engine again. Definition() also returns null from then on.
// The database reference is dropped last.
void cursorClose(RuntimeObject* cursor) {
  if (cursor == nullptr) return;
  DatabaseCursorObject* object = AsCursor(cursor);
  void* handle = object->handle;
  object->handle = nullptr;
  if (handle && object->definition && object->definition->closeCursor) object->definition->closeCursor(handle);
  FreeEdits(object->edits);
  object->edits = nullptr;
  RuntimeObject* database = object->database;
  object->database = nullptr;
  RuntimeUnlockObject(database);
}

RuntimeObject* cursorGetFieldByName(RuntimeObject* cursor, RuntimeString* name) {
  int32_t column = CursorColumnNamed(cursor, name);
  // Returns null when no column name matches.
  return column >= 0 ? NewField(cursor, column) : nullptr;
}

RuntimeObject* cursorGetFieldByIndex(RuntimeObject* cursor, int32_t index) {
  // The index is 1-based. Example: with 3 columns, indexes 1 to 3 are accepted and 3 maps to
  // column 2.
  if (index < 1 || index > CursorColumnCount(cursor)) return nullptr;
  return NewField(cursor, index - 1);
}

// The name can be read even when no row is current.
RuntimeString* cursorFieldNameGetter(RuntimeObject* field, int32_t) {
  if (field == nullptr) return nullptr;
  return CursorColumnName(AsCursorField(field)->cursor, AsCursorField(field)->column);
}

RuntimeString* cursorFieldStringValueGetter(RuntimeObject* field, int32_t) {
  if (!Readable(field)) return nullptr;
  RuntimeObject* cursor = AsCursorField(field)->cursor;
  // A pending edit hides the engine's value, so text set through StringValue reads back before
  // Update.
  if (CursorFieldEdit* edit = PendingEdit(cursor, AsCursorField(field)->column)) return StringRetain(edit->text);
  return CursorColumnText(cursor, AsCursorField(field)->column);
}

// Returns the raw bytes without text conversion and ignores pending edits.
RuntimeString* cursorFieldNativeValueGetter(RuntimeObject* field, int32_t) {
  if (!Readable(field)) return nullptr;
  RuntimeObject* cursor = AsCursorField(field)->cursor;
  CursorValue value = CursorColumnValue(cursor, AsCursorField(field)->column);
  RuntimeString* bytes = StringFromBytes(value.value, value.value ? value.length : 0);
  CursorReleaseValue(cursor);
  return bytes;
}

void cursorFieldStringValueSetter(RuntimeObject* field, int32_t, RuntimeString* text) {
  RuntimeObject* cursor = field ? AsCursorField(field)->cursor : nullptr;
  // Writes outside an Edit…Update span are ignored.
  if (cursor == nullptr || !AsCursor(cursor)->editing) return;
  int32_t column = AsCursorField(field)->column;
  if (CursorFieldEdit* edit = PendingEdit(cursor, column)) {
    // A second write to the same column replaces the text in place, which keeps one edit per
    // column.
    StringAssign(&edit->text, &text);
    return;
  }
  // New edits are prepended, which keeps the list newest first.
  AsCursor(cursor)->edits = new CursorFieldEdit{AsCursor(cursor)->edits, column, StringRetain(text)};
}

// getString and setString serve the StringProvider binding and forward to the StringValue
// accessors with parameter 0.
RuntimeString* databaseCursorFieldGetString(RuntimeObject* field) { return cursorFieldStringValueGetter(field, 0); }

void databaseCursorFieldSetString(RuntimeObject* field, RuntimeString* text) {
  cursorFieldStringValueSetter(field, 0, text);
}

}  // extern "C"
