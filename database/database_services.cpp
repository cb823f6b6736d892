// The Database services: connecting a database of the project on first use, errors, commit and
// rollback, records, schemas and properties; and the services through which engines (the
// built-in one and those of plug-ins) make Database and DatabaseCursor objects.
#include "database/database_services.h"

#include <string>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/builtin_engine.h"
#include "database/object_support.h"
#include "plugins/plugin_registry.h"

namespace {

// These two read fields without connecting. Engine is the one that connects first.
const DatabaseEngineDefinition* Definition(RuntimeObject* database) { return AsDatabase(database)->definition; }
void* Handle(RuntimeObject* database) { return AsDatabase(database)->handle; }

// The database connected, with its definition; null when it cannot be.
const DatabaseEngineDefinition* Engine(RuntimeObject* database) {
  // Returns null for a null database or when the database cannot be connected.
  return ConnectDatabase(database) ? Definition(database) : nullptr;
}

// Commit or rollback: the engine's operation, else its own SQL entry with the word.
void EndTransaction(RuntimeObject* database, bool commit) {
  const DatabaseEngineDefinition* engine = Engine(database);
  if (engine == nullptr) return;
  // Example: commit on an engine with no commit entry but with directExecute sends the text
  // "commit". When neither entry exists, nothing happens.
  void (*operation)(void*) = commit ? engine->commit : engine->rollback;
  if (operation) {
    operation(Handle(database));
  } else if (engine->directExecute) {
    RuntimeString* word = StringFromCString(commit ? "commit" : "rollback");
    engine->directExecute(Handle(database), word);
    StringRelease(word);
  }
}

// The cursor an engine returned, owned by the database, so that the database stays open while
// the cursor is used.
RuntimeObject* OwnedCursor(RuntimeObject* cursor, RuntimeObject* database) {
  // SetCursorDatabase gives the cursor a lock on the database, which Close releases.
  if (cursor) SetCursorDatabase(cursor, database);
  return cursor;
}

}  // namespace

// Returns true at once if a handle already exists. A database made by TARNdbDatabaseFromDBDatabase
// has no kindName and cannot connect again once it lacks a handle. Opening yields a temporary
// Database: its handle and definition move here, and its handle is nulled so its finaliser does
// not close the moved handle.
bool ConnectDatabase(RuntimeObject* object) {
  if (object == nullptr) return false;
  DatabaseObject* database = AsDatabase(object);
  if (database->handle) return true;
  if (database->kindName == nullptr) return false;
  RuntimeObject* opened =
      StringEqualsFolded(database->kindName, BuiltinEngineKind)
          ? OpenBuiltinReference(database->referenceData, database->referenceLength)
          : OpenPluginDataSource(database->kindName, database->referenceData, database->referenceLength);
  if (opened == nullptr) return false;
  // An opened object of another class gives no handle, so the result is false.
  if (ObjectIsKindOf(opened, DatabaseClass())) {
    DatabaseObject* source = AsDatabase(opened);
    database->handle = source->handle;
    database->definition = source->definition;
    source->handle = nullptr;
    // Why the open failed, for the error properties.
    if (database->handle == nullptr && source->errorCode != 0)
      SetDatabaseError(object, source->errorCode, source->errorMessage);
  }
  RuntimeUnlockObject(opened);
  return database->handle != nullptr;
}

void ExecuteStatement(RuntimeObject* database, const std::string& statement) {
  RuntimeString* text = NewString(statement);
  databaseSQLExecute(database, text);
  StringRelease(text);
}

// The new database is locked before the old one is unlocked, so assigning the same database again
// never drops its last lock in between.
void SetCursorDatabase(RuntimeObject* cursor, RuntimeObject* database) {
  RuntimeLockObject(database);
  RuntimeUnlockObject(AsCursor(cursor)->database);
  AsCursor(cursor)->database = database;
}

extern "C" {

int32_t databaseErrorCodeGetter(RuntimeObject* database, int32_t) {
  const DatabaseEngineDefinition* engine = Engine(database);
  // Engine() has already returned null for a null database, and connecting may itself have
  // recorded an error.
  if (database == nullptr) return 0;
  // The database's own error code takes priority over the engine's.
  if (AsDatabase(database)->errorCode != 0) return AsDatabase(database)->errorCode;
  return engine && engine->errorCode ? engine->errorCode(Handle(database)) : 0;
}

bool databaseErrorGetter(RuntimeObject* database, int32_t parameter) {
  return databaseErrorCodeGetter(database, parameter) != 0;
}

// Uses the same priority as the code getter: the stored message while errorCode is set, else the
// engine's message.
RuntimeString* databaseErrorStringGetter(RuntimeObject* database, int32_t) {
  const DatabaseEngineDefinition* engine = Engine(database);
  if (database == nullptr) return nullptr;
  if (AsDatabase(database)->errorCode != 0) return StringRetain(AsDatabase(database)->errorMessage);
  return engine && engine->errorMessage ? engine->errorMessage(Handle(database)) : nullptr;
}

void databaseCommit(RuntimeObject* database) { EndTransaction(database, true); }

void databaseRollback(RuntimeObject* database) { EndTransaction(database, false); }

void databaseInsertRecord(RuntimeObject* database, RuntimeString* table, RuntimeObject* record) {
  const DatabaseEngineDefinition* engine = Engine(database);
  if (engine == nullptr) return;
  SqlAssignment* pairs = record ? AsRecord(record)->pairs : nullptr;
  if (engine->addTableRecord) {
    engine->addTableRecord(Handle(database), table, pairs);
    return;
  }
  // Without addTableRecord, builds an INSERT statement. Example: pairs added as Name then Age lie
  // Age then Name, giving "insert into T(Age,Name) values (…)", with each value passed through
  // SqlLiteral.
  std::string names, values;
  for (SqlAssignment* pair = pairs; pair; pair = pair->next) {
    if (pair != pairs) {
      names += ",";
      values += ",";
    }
    names += StdString(pair->column);
    values += SqlLiteral(StdString(pair->value));
  }
  ExecuteStatement(database, "insert into " + StdString(table) + "(" + names + ") values (" + values + ")");
}

RuntimeObject* databaseTableSchema(RuntimeObject* database) {
  const DatabaseEngineDefinition* engine = Engine(database);
  if (engine == nullptr || engine->tableSchemaCursor == nullptr) return nullptr;
  return OwnedCursor(engine->tableSchemaCursor(Handle(database)), database);
}

RuntimeObject* databaseFieldSchema(RuntimeObject* database, RuntimeString* table) {
  const DatabaseEngineDefinition* engine = Engine(database);
  if (engine == nullptr || engine->fieldSchemaCursor == nullptr) return nullptr;
  return OwnedCursor(engine->fieldSchemaCursor(Handle(database), table), database);
}

RuntimeString* getDatabaseProperty(RuntimeObject* database, RuntimeString* name) {
  const DatabaseEngineDefinition* engine = Engine(database);
  if (engine == nullptr || engine->property == nullptr) return nullptr;
  return engine->property(Handle(database), name);
}

// A null handle yields no object. The object has no kindName, so ConnectDatabase cannot reopen it.
RuntimeObject* TARNdbDatabaseFromDBDatabase(void* handle, const DatabaseEngineDefinition* definition) {
  if (handle == nullptr) return nullptr;
  RuntimeObject* object = NewInstance(DatabaseClass());
  AsDatabase(object)->handle = handle;
  AsDatabase(object)->definition = definition;
  return object;
}

RuntimeObject* TARNdbCursorFromDBCursor(void* handle, const DatabaseCursorDefinition* definition) {
  if (handle == nullptr) return nullptr;
  RuntimeObject* object = NewInstance(DatabaseCursorClass());
  AsCursor(object)->handle = handle;
  AsCursor(object)->definition = definition;
  // Moves to the first row at once. beforeData records whether that first move found nothing and
  // stays fixed for the cursor's life, and rowCounter is 1 afterwards.
  cursorMoveNext(object);
  AsCursor(object)->beforeData = AsCursor(object)->endOfData;
  return object;
}

// Registration only clears the reserved field.
void PluginRegisterDBEngine(DatabaseEngineDefinition* definition) {
  if (definition) definition->reserved = 0;
}

void PluginRegisterDBCursor(DatabaseCursorDefinition* definition) {
  if (definition) definition->reserved = 0;
}

void TARNDatabaseSetError(RuntimeObject* database, int32_t code, const char* message) {
  SetDatabaseError(database, code, message);
}

}  // extern "C"
