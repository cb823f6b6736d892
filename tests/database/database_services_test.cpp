// The Database, DatabaseCursor, DatabaseCursorField, DatabaseRecord, ScrollableCursor and
// DatabaseQuery services, over the built-in engine and over an engine of a plug-in.
#include <map>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "database/object_support.h"
#include "platform/kernel/paths.h"
#include "platform/win32.h"
#include "plugins/plugin_registry.h"
#include "tests/database/database_test_support.h"

using namespace database_test;

namespace {

// Each test starts with three people keyed by id, two of them in Oslo.
class ServicesTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Execute("CREATE TABLE people (id integer, name varchar(30), city varchar(30), PRIMARY KEY (id))");
    Execute("INSERT INTO people (id, name, city) VALUES (1, 'Ann', 'Oslo')");
    Execute("INSERT INTO people (id, name, city) VALUES (2, 'Bob', 'Rome')");
    Execute("INSERT INTO people (id, name, city) VALUES (3, 'Cid', 'Oslo')");
  }

  // Looks the field up by name, reads its text and unlocks the field before returning.
  std::string Field(RuntimeObject* cursor, const char* name) {
    RuntimeObject* field = cursorGetFieldByName(cursor, Str(name));
    std::string value = Owned(cursorFieldStringValueGetter(field, 0));
    RuntimeUnlockObject(field);
    return value;
  }
};

// With no rows, BOF and EOF are both true and a field's value is null.
TEST_F(ServicesTest, BeginAndEndOfData) {
  RuntimeObject* empty = SelectCursor("SELECT name FROM people WHERE id > 10");
  EXPECT_TRUE(cursorBOFGetter(empty, 0));
  EXPECT_TRUE(cursorEOFGetter(empty, 0));
  RuntimeObject* field = cursorGetFieldByIndex(empty, 1);
  EXPECT_EQ(cursorFieldStringValueGetter(field, 0), nullptr);
  RuntimeUnlockObject(field);
  RuntimeUnlockObject(empty);
  RuntimeObject* cursor = SelectCursor("SELECT name FROM people");
  EXPECT_FALSE(cursorBOFGetter(cursor, 0));
  EXPECT_FALSE(cursorEOFGetter(cursor, 0));
  cursorMoveNext(cursor);
  cursorMoveNext(cursor);
  EXPECT_FALSE(cursorBOFGetter(cursor, 0));
  EXPECT_EQ(Field(cursor, "name"), "Cid");
  cursorMoveNext(cursor);
  EXPECT_TRUE(cursorEOFGetter(cursor, 0));
  // Past the last row, a field reads as empty.
  EXPECT_EQ(Field(cursor, "name"), "");
  RuntimeUnlockObject(cursor);
}

// Field indexes start at 1, so 0 and 3 are out of range for two columns, and a column not selected
// is not found.
TEST_F(ServicesTest, FieldsByNameAndIndex) {
  RuntimeObject* cursor = SelectCursor("SELECT id, name FROM people");
  EXPECT_EQ(cursorFieldCount(cursor, 0), 2);
  EXPECT_EQ(cursorGetFieldByIndex(cursor, 0), nullptr);
  EXPECT_EQ(cursorGetFieldByIndex(cursor, 3), nullptr);
  EXPECT_EQ(cursorGetFieldByName(cursor, Str("city")), nullptr);
  // Lookup ignores case, but the name given back is the column's own spelling.
  RuntimeObject* field = cursorGetFieldByName(cursor, Str("NAME"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Owned(cursorFieldNameGetter(field, 0)), "name");
  EXPECT_EQ(Owned(databaseCursorFieldGetString(field)), "Ann");
  // For a varchar, the native value is its text.
  EXPECT_EQ(Owned(cursorFieldNativeValueGetter(field, 0)), "Ann");
  // The field keeps its cursor: reading after the caller let the cursor go still works.
  RuntimeUnlockObject(cursor);
  EXPECT_EQ(Owned(cursorFieldStringValueGetter(field, 0)), "Ann");
  RuntimeUnlockObject(field);
}

// Field setters act only between cursorEdit and cursorUpdate.
TEST_F(ServicesTest, EditsGoThroughUpdateOnly) {
  RuntimeObject* cursor = SelectCursor("SELECT name, city FROM people WHERE id = 2");
  RuntimeObject* city = cursorGetFieldByName(cursor, Str("city"));
  // Without Edit a value cannot be set.
  cursorFieldStringValueSetter(city, 0, Str("Paris"));
  EXPECT_EQ(Owned(cursorFieldStringValueGetter(city, 0)), "Rome");
  cursorEdit(cursor);
  databaseCursorFieldSetString(city, Str("Paris"));
  // Of the two sets made during the edit, the later one wins.
  cursorFieldStringValueSetter(city, 0, Str("Pisa's"));
  EXPECT_EQ(Owned(cursorFieldStringValueGetter(city, 0)), "Pisa's");
  cursorUpdate(cursor);
  EXPECT_EQ(ErrorCode(), 0) << ErrorMessage();
  // After the update the field still shows the new value, and the select below finds it stored,
  // quote included.
  EXPECT_EQ(Owned(cursorFieldStringValueGetter(city, 0)), "Pisa's");
  RuntimeUnlockObject(city);
  RuntimeUnlockObject(cursor);
  EXPECT_EQ(Select("SELECT city FROM people WHERE id = 2"), (Rows{{"Pisa's"}}));
}

// A plain cursor over a table with no key can still edit its current row.
TEST_F(ServicesTest, RowsOfATableWithoutKeyAreEditedInPlace) {
  Execute("CREATE TABLE notes (text varchar, n integer)");
  Execute("INSERT INTO notes (text, n) VALUES ('same', 1)");
  Execute("INSERT INTO notes (text, n) VALUES ('same', 2)");
  RuntimeObject* cursor = SelectCursor("SELECT n, text FROM notes");
  // The edit goes to the second row, which has the same text as the first.
  cursorMoveNext(cursor);
  RuntimeObject* text = cursorGetFieldByIndex(cursor, 2);
  cursorEdit(cursor);
  databaseCursorFieldSetString(text, Str("second"));
  cursorUpdate(cursor);
  EXPECT_EQ(ErrorCode(), 0) << ErrorMessage();
  RuntimeUnlockObject(text);
  RuntimeUnlockObject(cursor);
  EXPECT_EQ(Select("SELECT n, text FROM notes"), (Rows{{"1", "same"}, {"2", "second"}}));
  // Sorted, the row is named by its key: a table without one cannot be changed that way.
  cursor = SelectCursor("SELECT text FROM notes ORDER BY n");
  cursorEdit(cursor);
  RuntimeObject* first = cursorGetFieldByIndex(cursor, 1);
  databaseCursorFieldSetString(first, Str("x"));
  cursorUpdate(cursor);
  EXPECT_EQ(ErrorCode(), 201);
  EXPECT_EQ(ErrorMessage(), "Unable to update a row of notes without a primary key");
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(cursor);
  EXPECT_EQ(Select("SELECT text FROM notes"), (Rows{{"same"}, {"second"}}));
}

// Rows are visited Cid, Bob, then Ann, and each is found again through its row key.
TEST_F(ServicesTest, SortedResultsAreEditedThroughTheirRowKeys) {
  RuntimeObject* cursor = SelectCursor("SELECT name FROM people ORDER BY name DESC");
  RuntimeObject* name = cursorGetFieldByIndex(cursor, 1);
  for (; !cursorEOFGetter(cursor, 0); cursorMoveNext(cursor)) {
    std::string old = Owned(cursorFieldStringValueGetter(name, 0));
    cursorEdit(cursor);
    databaseCursorFieldSetString(name, Str(old + "!"));
    cursorUpdate(cursor);
  }
  RuntimeUnlockObject(name);
  RuntimeUnlockObject(cursor);
  EXPECT_EQ(Select("SELECT name FROM people"), (Rows{{"Ann!"}, {"Bob!"}, {"Cid!"}}));
}

// The condition oslo matches Oslo, so the two rows are Ann and Cid; moving once puts the cursor on
// Cid, which is deleted.
TEST_F(ServicesTest, DeleteRecordRemovesTheCurrentRow) {
  RuntimeObject* cursor = SelectCursor("SELECT name FROM people WHERE city = 'oslo'");
  cursorMoveNext(cursor);
  cursorDeleteRecord(cursor);
  RuntimeUnlockObject(cursor);
  EXPECT_EQ(Select("SELECT name FROM people"), (Rows{{"Ann"}, {"Bob"}}));
  cursor = SelectCursor("SELECT name FROM people");
  // A closed cursor has no fields and stays at its end.
  cursorClose(cursor);
  EXPECT_EQ(cursorFieldCount(cursor, 0), 0);
  cursorMoveNext(cursor);
  EXPECT_TRUE(cursorEOFGetter(cursor, 0));
  RuntimeUnlockObject(cursor);
}

// The commit first keeps the fixture rows safe from the rollback below.
TEST_F(ServicesTest, CommitAndRollbackThroughTheServices) {
  databaseCommit(database);
  RuntimeObject* record = NewDatabaseRecord();
  setDatabaseRecordColumn(record, Str("id"), Str("4"));
  setDatabaseRecordColumn(record, Str("name"), Str("Dan"));
  databaseInsertRecord(database, Str("people"), record);
  databaseRollback(database);
  EXPECT_EQ(Select("SELECT COUNT(*) FROM people"), (Rows{{"3"}}));
  // The same record object can be inserted again after the rollback.
  databaseInsertRecord(database, Str("people"), record);
  databaseCommit(database);
  RuntimeUnlockObject(record);
  Execute("DELETE FROM people");
  Reopen();  // closing commits the delete
  // COUNT(*) over the emptied table yields no row at all.
  EXPECT_EQ(Select("SELECT COUNT(*) FROM people"), Rows{});
}

// Record column names ignore case, so A replaces the value of a and the count stays 2.
TEST_F(ServicesTest, DatabaseRecordPairs) {
  RuntimeObject* record = NewDatabaseRecord();
  setDatabaseRecordColumn(record, Str("a"), Str("1"));
  setDatabaseRecordColumn(record, Str("b"), Str("2"));
  setDatabaseRecordColumn(record, Str("A"), Str("3"));
  EXPECT_EQ(DatabaseRecordFieldCount(record), 2);
  EXPECT_EQ(Owned(getDatabaseRecordColumn(record, Str("a"))), "3");
  EXPECT_EQ(getDatabaseRecordColumn(record, Str("c")), nullptr);
  // Newest first.
  EXPECT_EQ(Owned(DatabaseRecordGetIndString(record, 1)), "2");
  EXPECT_EQ(Owned(DatabaseRecordGetIndString(record, 2)), "3");
  EXPECT_EQ(DatabaseRecordGetIndString(record, 3), nullptr);
  EXPECT_EQ(DatabaseRecordGetIndString(record, 0), nullptr);
  RuntimeUnlockObject(record);
}

// Constructing the scrollable cursor reads the whole source, leaving it at EOF.
TEST_F(ServicesTest, ScrollableCursorAndQuery) {
  RuntimeObject* scrollable = NewInstance(ScrollableCursorClass());
  RuntimeObject* cursor = SelectCursor("SELECT id, name FROM people");
  ScrollableCursorConstructor(scrollable, cursor);
  EXPECT_TRUE(cursorEOFGetter(cursor, 0));
  RuntimeUnlockObject(cursor);
  EXPECT_EQ(ScrollableCursorGetCount(scrollable), 3);
  // Rows are numbered from 1, and each row holds its fields in select order.
  RuntimeObject* row = ScrollableCursorGetRow(scrollable, 2);
  EXPECT_EQ(DatabaseRecordFieldCount(row), 2);
  EXPECT_EQ(Owned(DatabaseRecordGetIndString(row, 1)), "2");
  EXPECT_EQ(Owned(DatabaseRecordGetIndString(row, 2)), "Bob");
  RuntimeUnlockObject(row);
  EXPECT_EQ(ScrollableCursorGetRow(scrollable, 4), nullptr);
  RuntimeUnlockObject(scrollable);

  RuntimeObject* query = NewInstance(FindClassByName("DatabaseQuery"));
  // A lock is taken for the database pointer now stored in the query.
  AsQuery(query)->database = database;
  RuntimeLockObject(database);
  AsQuery(query)->query = StringFromCString("SELECT name FROM people WHERE city = '%1'");
  // %1 in the text is filled from the parameter; with none set yet, city = '' matches nothing.
  EXPECT_EQ(DatabaseQueryGetCount(query), 0);  // runs once, with an empty parameter
  databaseQuerySetParameter(query, Str("Oslo"));
  EXPECT_EQ(DatabaseQueryGetCount(query), 2);
  Execute("INSERT INTO people (id, name, city) VALUES (4, 'Dan', 'Oslo')");
  EXPECT_EQ(DatabaseQueryGetCount(query), 2);  // the result stays until the query runs again
  databaseQueryRunQuery(query);
  // The rerun picks up Dan as its third row.
  row = DatabaseQueryGetRow(query, 3);
  EXPECT_EQ(Owned(DatabaseRecordGetIndString(row, 1)), "Dan");
  RuntimeUnlockObject(row);
  RuntimeUnlockObject(query);
}

// A schema cursor keeps reading after the fixture gives up its database reference.
TEST_F(ServicesTest, SchemaCursorsKeepTheirDatabase) {
  RuntimeObject* tables = databaseTableSchema(database);
  RuntimeUnlockObject(database);
  database = nullptr;
  // The cursor holds the database open.
  EXPECT_EQ(ReadRows(tables), (Rows{{"people"}}));
  // Opened again so the fixture holds a database once more.
  database = OpenBuiltinDatabase(kPath, false, io);
}

// An engine of a plug-in: every call it receives is logged.
std::vector<std::string>& Calls() {
  // One shared log, written by every fake function and cleared in SetUp.
  static std::vector<std::string> calls;
  return calls;
}

struct FakeRow {
  const char* key;
  const char* condition;
};

// Only the addresses of these two are used, as the engine and cursor handles.
int fakeHandle;
int fakeCursorHandle;
// Rows stepped in the current result; FakeDirectSelect sets it back to zero.
int32_t fakeRow;

void FakeDirectExecute(void*, RuntimeString* sql) { Calls().push_back("execute " + StdString(sql)); }
void FakeClose(void*) { Calls().push_back("close"); }
// Logs one line for each change in the list, giving its key, condition and new text.
void FakeUpdateFields(void*, FieldChange* changes) {
  for (FieldChange* change = changes; change; change = change->next)
    Calls().push_back("update " + StdString(change->key) + " " + StdString(change->condition) + " " +
                      StdString(change->text));
}
int32_t FakeErrorCode(void*) { return 77; }
RuntimeString* FakeErrorMessage(void*) { return StringFromCString("engine says no"); }
RuntimeString* FakeProperty(void*, RuntimeString* name) { return StringJoin({"value of ", StringCText(name)}); }

int32_t FakeColumnCount(void*) { return 2; }
// Column 0 gives a double 2.5 with type 7 and length 8; column 1 gives the four bytes of it's with
// type 4, without a terminator.
void FakeColumnValue(void*, int32_t column, const void** value, uint8_t* type, int32_t* length) {
  static const double number = 2.5;
  static const char text[] = "it's";
  if (column == 0) {
    *value = &number;
    *type = 7;
    *length = 8;
  } else {
    *value = text;
    *type = 4;
    *length = 4;
  }
}
// After a select, returns true on the first two calls and false from the third on.
bool FakeNextRow(void*) { return fakeRow++ < 2; }
// Returns a key for column 0 or 1 only, paired with the fixed condition id=1.
bool FakeRowKey(void*, int32_t column, const char** key, int32_t* keyLength, const char** condition,
                int32_t* conditionLength) {
  static const char* keys[] = {"t!a", "t!b"};
  *key = keys[column];
  *keyLength = 3;
  *condition = "id=1";
  *conditionLength = 4;
  return true;
}
void FakeCloseCursor(void*) { Calls().push_back("close cursor"); }

// Slots are filled by position, and unused ones are null. The second word starts at 1 and must
// read 0 after registration.
DatabaseCursorDefinition fakeCursor = {
    4,       1,           FakeCloseCursor, FakeColumnCount, nullptr,    nullptr, FakeColumnValue,
    nullptr, FakeNextRow, nullptr,         nullptr,         FakeRowKey, nullptr};

// Logs the SQL, resets the row count so each select yields two rows, and wraps the shared cursor
// handle.
RuntimeObject* FakeDirectSelect(void*, RuntimeString* sql) {
  Calls().push_back("select " + StdString(sql));
  fakeRow = 0;
  return TARNdbCursorFromDBCursor(&fakeCursorHandle, &fakeCursor);
}

// Leaves commit, rollback and the catalog slots null, so those reach the engine as direct execute
// calls.
DatabaseEngineDefinition fakeEngine = {
    4,       1,           FakeClose,        nullptr, nullptr, FakeDirectSelect, FakeDirectExecute, nullptr,
    nullptr, nullptr,     FakeUpdateFields, nullptr, nullptr, FakeErrorCode,    FakeErrorMessage,  nullptr,
    nullptr, FakeProperty};

// Logs the source data as text, then wraps the shared engine handle.
RuntimeObject* OpenFake(const void* data, int32_t length) {
  Calls().push_back("open " + std::string(static_cast<const char*>(data), static_cast<size_t>(length)));
  return TARNdbDatabaseFromDBDatabase(&fakeHandle, &fakeEngine);
}

class PluginEngineTest : public ::testing::Test {
 protected:
  // Plug-in state and the call log are cleared before the fake engine, its cursor and the fakedb
  // data source are registered.
  void SetUp() override {
    RegisterDatabaseClasses();
    ForgetPluginsForTesting();
    Calls().clear();
    PluginRegisterDBEngine(&fakeEngine);
    PluginRegisterDBCursor(&fakeCursor);
    RuntimeString* kind = StringFromCString("fakedb");
    AddPluginDataSource(nullptr, kind, OpenFake);
    StringRelease(kind);
  }
  void TearDown() override { ForgetPluginsForTesting(); }
};

// Registration set both second words from 1 to 0, and wrapping a null handle gives no object.
TEST_F(PluginEngineTest, RegistrationClearsTheSecondWord) {
  EXPECT_EQ(fakeEngine.reserved, 0u);
  EXPECT_EQ(fakeCursor.reserved, 0u);
  EXPECT_EQ(TARNdbDatabaseFromDBDatabase(nullptr, &fakeEngine), nullptr);
  EXPECT_EQ(TARNdbCursorFromDBCursor(nullptr, &fakeCursor), nullptr);
}

// A project database calls nothing until its first use; that use opens the data source, whose kind
// is matched without case.
TEST_F(PluginEngineTest, ProjectDatabaseConnectsOnFirstUseThroughItsDataSource) {
  static const char data[] = "source";
  RuntimeString* kind = StringFromCString("FAKEDB");
  RuntimeObject* database = NewProjectDatabase(kind, reinterpret_cast<const uint8_t*>(data), 6);
  StringRelease(kind);
  EXPECT_TRUE(Calls().empty());
  databaseCommit(database);
  databaseRollback(database);
  databaseSQLExecute(database, Str("anything"));
  // Commit and rollback are sent as SQL text through directExecute.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"open source", "execute commit", "execute rollback", "execute anything"}));
  EXPECT_EQ(databaseErrorCodeGetter(database, 0), 77);
  EXPECT_TRUE(databaseErrorGetter(database, 0));
  EXPECT_EQ(Owned(databaseErrorStringGetter(database, 0)), "engine says no");
  // An error set on the database replaces the code and text the engine reports.
  TARNDatabaseSetError(database, 5, "set by the plug-in");
  EXPECT_EQ(databaseErrorCodeGetter(database, 0), 5);
  EXPECT_EQ(Owned(databaseErrorStringGetter(database, 0)), "set by the plug-in");
  EXPECT_EQ(Owned(getDatabaseProperty(database, Str("version"))), "value of version");
  RuntimeUnlockObject(database);
  // Unlocking the last reference closes the engine.
  EXPECT_EQ(Calls().back(), "close");
}

// A record insert becomes SQL for directExecute, and a cursor update becomes an updateFields call.
TEST_F(PluginEngineTest, InsertRecordAndUpdateBecomeTheEnginesCalls) {
  RuntimeObject* database = TARNdbDatabaseFromDBDatabase(&fakeHandle, &fakeEngine);
  RuntimeObject* record = NewDatabaseRecord();
  setDatabaseRecordColumn(record, Str("name"), Str("O'Brien"));
  setDatabaseRecordColumn(record, Str("id"), Str("7"));
  databaseInsertRecord(database, Str("people"), record);
  RuntimeUnlockObject(record);
  // Columns are listed newest first (id was set last), and the quote in O'Brien is doubled.
  EXPECT_EQ(Calls().back(), "execute insert into people(id,name) values ('7','O''Brien')");
  RuntimeObject* cursor = databaseSQLSelect(database, Str("select whatever"));
  EXPECT_FALSE(cursorBOFGetter(cursor, 0));
  // Generated column names are used, and lookup by Field1 ignores case.
  EXPECT_EQ(ColumnNames(cursor), (std::vector<std::string>{"field1", "field2"}));
  RuntimeObject* number = cursorGetFieldByName(cursor, Str("Field1"));
  EXPECT_EQ(Owned(cursorFieldStringValueGetter(number, 0)), "2.5");
  cursorEdit(cursor);
  databaseCursorFieldSetString(number, Str("3"));
  cursorUpdate(cursor);
  // The change carries column 0's key t!a and its condition with the new text 3.
  EXPECT_EQ(Calls().back(), "update t!a id=1 3");
  RuntimeUnlockObject(number);
  RuntimeUnlockObject(cursor);
  EXPECT_EQ(Calls().back(), "close cursor");
  RuntimeUnlockObject(database);
}

// A built-in database made beside the program must be found when a project database names only its
// file.
TEST(ProjectDatabaseTest, BuiltinReferenceOpensTheFileBesideTheProgram) {
  RegisterDatabaseClasses();
  char module[1024];
  DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
  std::string folder(module, length);
  // Keeps the folder, trailing backslash included.
  folder.erase(folder.rfind('\\') + 1);
  RuntimeObject* made = OpenBuiltinDatabase(folder + "project_reference.kwdb", true, PlatformStorageIo());
  databaseSQLExecute(made, Str("CREATE TABLE t (a integer)"));
  databaseSQLExecute(made, Str("INSERT INTO t (a) VALUES (42)"));
  RuntimeUnlockObject(made);

  RuntimeString* kind = StringFromCString("tarndb");
  static const char reference[] = "Z\x01project_reference.kwdb\x01rest";
  // sizeof minus one leaves out the terminating zero byte.
  RuntimeObject* database = NewProjectDatabase(kind, reinterpret_cast<const uint8_t*>(reference), sizeof reference - 1);
  EXPECT_EQ(ReadRows(databaseSQLSelect(database, Str("SELECT a FROM t"))), (Rows{{"42"}}));
  RuntimeUnlockObject(database);
  static const char missing[] = "Z\x01no:such.kwdb";
  database = NewProjectDatabase(kind, reinterpret_cast<const uint8_t*>(missing), sizeof missing - 1);
  EXPECT_EQ(databaseSQLSelect(database, Str("SELECT a FROM t")), nullptr);
  // A named file that cannot be opened gives no cursor and error 100.
  EXPECT_EQ(databaseErrorCodeGetter(database, 0), 100);
  RuntimeUnlockObject(database);
  // Data of another form gives no database and no error.
  database = NewProjectDatabase(kind, reinterpret_cast<const uint8_t*>("Y"), 1);
  EXPECT_EQ(databaseSQLSelect(database, Str("SELECT a FROM t")), nullptr);
  EXPECT_EQ(databaseErrorCodeGetter(database, 0), 0);
  RuntimeUnlockObject(database);
  StringRelease(kind);
  // Deletes the file made beside the program.
  DeleteFileA((folder + "project_reference.kwdb").c_str());
}

}  // namespace
