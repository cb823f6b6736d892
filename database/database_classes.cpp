// The six database classes: their members, their finalisers, and the lists their objects own.
#include <cstring>

#include "binding/binding_classes.h"
#include "binding/window_bindings.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/database_services.h"
#include "database/object_support.h"

namespace {

// Reinterprets the class record as the type descriptor of a property whose type is that class, as
// the Database property of DatabaseQuery needs.
const TypeDescriptor* TypeOf(ClassRecord* classRecord) { return reinterpret_cast<const TypeDescriptor*>(classRecord); }

// ConnectDatabase nulls a source database's handle after taking it, so that source's finaliser
// closes nothing. Clearing the handle before closeDatabase keeps the close from running twice.
void FinaliseDatabase(RuntimeObject* object, ClassRecord*) {
  DatabaseObject* database = AsDatabase(object);
  void* handle = database->handle;
  database->handle = nullptr;
  if (handle && database->definition && database->definition->closeDatabase)
    database->definition->closeDatabase(handle);
  StringRelease(database->kindName);
  StringRelease(database->errorMessage);
  database->kindName = database->errorMessage = nullptr;
}

// Finalising a cursor is the same as Close, which clears its own handle and edits, so a cursor
// closed earlier is not closed again by the engine.
void FinaliseCursor(RuntimeObject* object, ClassRecord*) { cursorClose(object); }

void FinaliseCursorField(RuntimeObject* object, ClassRecord*) {
  // Drops the lock that NewField took on the cursor.
  RuntimeUnlockObject(AsCursorField(object)->cursor);
  AsCursorField(object)->cursor = nullptr;
}

void FinaliseRecord(RuntimeObject* object, ClassRecord*) {
  FreeAssignments(AsRecord(object)->pairs);
  AsRecord(object)->pairs = nullptr;
}

// Releases the list receivers first, then the references to the database and the result, then the
// query and parameter strings.
void FinaliseQuery(RuntimeObject* object, ClassRecord*) {
  DatabaseQueryObject* query = AsQuery(object);
  ReleaseDatabaseQueryReceivers(object);
  RuntimeUnlockObject(query->database);
  RuntimeUnlockObject(query->result);
  StringRelease(query->query);
  StringRelease(query->parameter);
  query->database = query->result = nullptr;
  query->query = query->parameter = nullptr;
}

void DefineDatabase() {
  ClassRecord* database = DefineBuiltInClass("Database", nullptr, sizeof(DatabaseObject), nullptr, FinaliseDatabase);
  // Each row gives name, type, getter, setter and field offset. A row with a null setter is
  // read-only.
  const PropertyRow properties[] = {
      {"Error", BooleanType(), CodeAddress(&databaseErrorGetter), nullptr, 0},
      {"ErrorCode", IntegerType(), CodeAddress(&databaseErrorCodeGetter), nullptr, 0},
      {"ErrorMessage", StringType(), CodeAddress(&databaseErrorStringGetter), nullptr, 0},
  };
  AddProperties(database, properties);
  AddMethod(database, "SQLExecute", CodeAddress(&databaseSQLExecute));
  AddMethod(database, "SQLSelect", CodeAddress(&databaseSQLSelect));
  AddMethod(database, "InsertRecord", CodeAddress(&databaseInsertRecord));
  AddMethod(database, "TableSchema", CodeAddress(&databaseTableSchema));
  AddMethod(database, "FieldSchema", CodeAddress(&databaseFieldSchema));
  AddMethod(database, "Commit", CodeAddress(&databaseCommit));
  AddMethod(database, "Rollback", CodeAddress(&databaseRollback));
  AddMethod(database, "Property", CodeAddress(&getDatabaseProperty));
}

void DefineCursor() {
  ClassRecord* cursor =
      DefineBuiltInClass("DatabaseCursor", nullptr, sizeof(DatabaseCursorObject), nullptr, FinaliseCursor);
  const PropertyRow properties[] = {
      {"BOF", BooleanType(), CodeAddress(&cursorBOFGetter), nullptr, 0},
      {"EOF", BooleanType(), CodeAddress(&cursorEOFGetter), nullptr, 0},
      {"FieldCount", IntegerType(), CodeAddress(&cursorFieldCount), nullptr, 0},
  };
  AddProperties(cursor, properties);
  // MoveNext, Edit, Update and Close work on the cursor's own state. Field takes a column name and
  // IdxField a 1-based index.
  AddMethod(cursor, "MoveNext", CodeAddress(&cursorMoveNext));
  AddMethod(cursor, "DeleteRecord", CodeAddress(&cursorDeleteRecord));
  AddMethod(cursor, "Edit", CodeAddress(&cursorEdit));
  AddMethod(cursor, "Update", CodeAddress(&cursorUpdate));
  AddMethod(cursor, "Close", CodeAddress(&cursorClose));
  AddMethod(cursor, "Field", CodeAddress(&cursorGetFieldByName));
  AddMethod(cursor, "IdxField", CodeAddress(&cursorGetFieldByIndex));
}

void DefineCursorField() {
  ClassRecord* field = DefineBuiltInClass("DatabaseCursorField", nullptr, sizeof(DatabaseCursorFieldObject), nullptr,
                                          FinaliseCursorField);
  // StringValue is the only property here with a setter, and its writes only count between Edit
  // and Update.
  const PropertyRow properties[] = {
      {"Name", StringType(), CodeAddress(&cursorFieldNameGetter), nullptr, 0},
      {"StringValue", StringType(), CodeAddress(&cursorFieldStringValueGetter),
       CodeAddress(&cursorFieldStringValueSetter), 0},
      {"NativeValue", StringType(), CodeAddress(&cursorFieldNativeValueGetter), nullptr, 0},
  };
  AddProperties(field, properties);
  // StringProvider lets data binding read and write a field through getString and setString, which
  // reach the StringValue accessors.
  AddBindingInterfaces(field, {"StringProvider"});
  AddMethod(field, "getString", CodeAddress(&databaseCursorFieldGetString));
  AddMethod(field, "setString", CodeAddress(&databaseCursorFieldSetString));
}

void DefineRecord() {
  ClassRecord* record =
      DefineBuiltInClass("DatabaseRecord", nullptr, sizeof(DatabaseRecordObject), nullptr, FinaliseRecord);
  // tupleInterface is backed by the FieldCount and getIndString methods added below.
  AddBindingInterfaces(record, {"tupleInterface"});
  MethodNode* column = AddMethod(record, "Column", CodeAddress(&getDatabaseRecordColumn));
  // Column gets its setter as a second entry, stored on both the method node and its definition.
  column->secondEntry = column->definition.secondEntry = CodeAddress(&setDatabaseRecordColumn);
  AddMethod(record, "FieldCount", CodeAddress(&DatabaseRecordFieldCount));
  AddMethod(record, "getIndString", CodeAddress(&DatabaseRecordGetIndString));
}

void DefineScrollableCursor() {
  ClassRecord* scrollable = DefineBuiltInClass("ScrollableCursor", nullptr, sizeof(ScrollableCursorObject), nullptr,
                                               FinaliseScrollableCursor);
  // listDataProvider is served by GetCount and GetRow.
  AddBindingInterfaces(scrollable, {"listDataProvider"});
  AddMethod(scrollable, "ScrollableCursor", CodeAddress(&ScrollableCursorConstructor));
  AddMethod(scrollable, "GetCount", CodeAddress(&ScrollableCursorGetCount));
  AddMethod(scrollable, "GetRow", CodeAddress(&ScrollableCursorGetRow));
}

void DefineQuery() {
  ClassRecord* query =
      DefineBuiltInClass("DatabaseQuery", nullptr, sizeof(DatabaseQueryObject), nullptr, FinaliseQuery);
  // Both properties use the generic accessors, which read and write the field at the given offset
  // in DatabaseQueryObject.
  const PropertyRow properties[] = {
      {"Database", TypeOf(DatabaseClass()), CodeAddress(&objGetter), CodeAddress(&objSetter),
       offsetof(DatabaseQueryObject, database)},
      {"SQLQuery", StringType(), CodeAddress(&stringGetter), CodeAddress(&stringSetter),
       offsetof(DatabaseQueryObject, query)},
  };
  AddProperties(query, properties);
  // The query feeds lists, tells list receivers to reload, takes actions and takes text from
  // bindings.
  AddBindingInterfaces(query,
                       {"listDataProvider", "listDataNotifier", "actionNotificationReceiver", "StringInterface"});
  // A query placed in a window lets its receivers go when the window closes, as controls do.
  RegisterControlReceivers("DatabaseQuery", ReleaseDatabaseQueryReceivers);
  AddMethod(query, "GetCount", CodeAddress(&DatabaseQueryGetCount));
  AddMethod(query, "GetRow", CodeAddress(&DatabaseQueryGetRow));
  AddMethod(query, "RunQuery", CodeAddress(&databaseQueryRunQuery));
  AddMethod(query, "addListDataNotificationReceiver", CodeAddress(&DatabaseQueryAddListDataReceiver));
  AddMethod(query, "removeListDataNotificationReceiver", CodeAddress(&DatabaseQueryRemoveListDataReceiver));
  // PerformAction and RunQuery are the same function, so an action simply runs the query.
  AddMethod(query, "PerformAction", CodeAddress(&databaseQueryRunQuery));
  // setString stores the parameter and runs the query again.
  AddMethod(query, "setString", CodeAddress(&databaseQuerySetParameter));
}

}  // namespace

ClassRecord* RegisterDatabaseClasses() {
  // The presence of "Database" marks all six classes as defined, so a later call returns it
  // without defining anything again.
  if (ClassRecord* existing = FindClassByName("Database")) return existing;
  DefineDatabase();
  DefineCursor();
  DefineCursorField();
  DefineRecord();
  DefineScrollableCursor();
  // DefineQuery runs after DefineDatabase because the Database property of DatabaseQuery uses
  // DatabaseClass.
  DefineQuery();
  return DatabaseClass();
}

// Each accessor looks the class up by name on every call.
ClassRecord* DatabaseClass() { return FindClassByName("Database"); }
ClassRecord* DatabaseCursorClass() { return FindClassByName("DatabaseCursor"); }
ClassRecord* DatabaseCursorFieldClass() { return FindClassByName("DatabaseCursorField"); }
ClassRecord* DatabaseRecordClass() { return FindClassByName("DatabaseRecord"); }
ClassRecord* ScrollableCursorClass() { return FindClassByName("ScrollableCursor"); }

// No engine handle is set yet; ConnectDatabase opens one on first use from kindName and the
// reference data. The data pointer is stored, not copied, so it must stay valid while the object
// lives.
RuntimeObject* NewProjectDatabase(RuntimeString* kindName, const uint8_t* data, int32_t length) {
  RuntimeObject* object = NewInstance(DatabaseClass());
  DatabaseObject* database = AsDatabase(object);
  database->kindName = StringRetain(kindName);
  database->referenceData = data;
  database->referenceLength = length;
  return object;
}

// A null database is ignored. A nonzero errorCode makes the error getters report this error
// instead of the engine's.
void SetDatabaseError(RuntimeObject* database, int32_t code, RuntimeString* message) {
  if (database == nullptr) return;
  AsDatabase(database)->errorCode = code;
  StringAssign(&AsDatabase(database)->errorMessage, &message);
}

// Makes a temporary string for the message and releases its own reference after assigning it.
void SetDatabaseError(RuntimeObject* database, int32_t code, const char* message) {
  RuntimeString* text = StringFromCString(message);
  SetDatabaseError(database, code, text);
  StringRelease(text);
}

// Lists.

namespace {

// Frees a list, each node's strings released first.
template <typename Node, typename Release>
void FreeList(Node* list, Release release) {
  while (list) {
    // next is read before the node is deleted.
    Node* next = list->next;
    release(list);
    delete list;
    list = next;
  }
}

}  // namespace

void FreeAssignments(SqlAssignment* list) {
  FreeList(list, [](SqlAssignment* node) {
    StringRelease(node->column);
    StringRelease(node->value);
  });
}

void FreeEdits(CursorFieldEdit* list) {
  FreeList(list, [](CursorFieldEdit* node) { StringRelease(node->text); });
}

void FreeNameList(SqlNameList* list) {
  FreeList(list, [](SqlNameList* node) { StringRelease(node->name); });
}

void FreeColumnDefinitions(SqlColumnDefinition* list) {
  FreeList(list, [](SqlColumnDefinition* node) { StringRelease(node->name); });
}

// Frees children before the node itself, which is post-order.
void FreeConditionTree(EngineConditionNode* node) {
  if (node == nullptr) return;
  FreeConditionTree(node->left);
  FreeConditionTree(node->right);
  StringRelease(node->column);
  StringRelease(node->constant);
  delete node;
}

void FreeFieldChanges(FieldChange* list) {
  FreeList(list, [](FieldChange* node) {
    StringRelease(node->key);
    StringRelease(node->condition);
    StringRelease(node->text);
  });
}

// A record starts with no pairs.
RuntimeObject* NewDatabaseRecord() { return NewInstance(DatabaseRecordClass()); }

void PrependRecordPair(RuntimeObject* record, RuntimeString* name, RuntimeString* value) {
  // Pairs are prepended, so they lie newest first, and columnIndex is -1. A repeated name adds a
  // new pair rather than replacing the old one.
  auto* pair = new SqlAssignment{AsRecord(record)->pairs, StringRetain(name), StringRetain(value), -1};
  AsRecord(record)->pairs = pair;
}
