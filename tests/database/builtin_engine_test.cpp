// The built-in engine's operations, reached through its engine definition as the SQL front end
// and plug-ins reach an engine: the catalog, value conversion, large values, row keys and
// updates, transactions, and damaged files.
#include <cstring>

#include "tests/database/database_test_support.h"
#include "tests/database/storage_test_support.h"

using namespace database_test;

namespace {

// Fixture that drives the built-in engine through its definition's slots rather than through SQL.
// Handle and File read the open database object, so they are valid only while database is open on
// the built-in engine.
class BuiltinEngineTest : public DatabaseTest {
 protected:
  const DatabaseEngineDefinition* Engine() { return AsDatabase(database)->definition; }
  void* Handle() { return AsDatabase(database)->handle; }
  // The handle is cast to BuiltinDatabase, which holds only when Engine() is the built-in
  // definition.
  StorageFile& File() { return *static_cast<BuiltinDatabase*>(Handle())->file; }

  // A table cursor through the definition, on every column, with an optional condition leaf.
  RuntimeObject* TableCursor(const std::string& table, EngineConditionNode* condition = nullptr) {
    // A one-entry name list whose name "*" asks for every column; it is released as soon as
    // tableCursor returns.
    SqlNameList all{nullptr, StringFromCString("*")};
    RuntimeObject* cursor = Engine()->tableCursor(Handle(), Str(table), &all, condition);
    StringRelease(all.name);
    return cursor;
  }

  // The live records of a tree.
  int Records(const std::string& tree) {
    int count = 0;
    // Counts records by stepping nextMatching until it reports false; a null cursor from openTree
    // gives zero.
    for (std::unique_ptr<TreeCursor> cursor = File().openTree(tree); cursor && cursor->nextMatching();) count++;
    return count;
  }
};

// The built-in definition must be the shared one returned by BuiltinEngineDefinition, with its
// catalog, record, cursor and transaction slots filled.
TEST_F(BuiltinEngineTest, DefinitionOffersTheEngineOperations) {
  const DatabaseEngineDefinition* engine = Engine();
  EXPECT_EQ(engine, BuiltinEngineDefinition());
  EXPECT_TRUE(engine->closeDatabase && engine->tableSchemaCursor && engine->fieldSchemaCursor && engine->createTable &&
              engine->addTableRecord && engine->tableCursor && engine->addTableColumn && engine->commit &&
              engine->rollback && engine->errorCode && engine->errorMessage);
  // The direct SQL, field update and property slots stay null for this engine.
  EXPECT_FALSE(engine->directSelect || engine->directExecute || engine->updateFields || engine->property);
  // 27 words, those after the slots zero.
  const auto* words = reinterpret_cast<const uintptr_t*>(engine);
  // The definition is read as pointer-sized words, and words 18 through 26 must all be zero.
  for (int word = 18; word < 27; word++) EXPECT_EQ(words[word], 0u) << word;
}

// createTable takes a linked column list, an array of key column positions and the key count;
// addTableRecord takes a linked list of assignments.
TEST_F(BuiltinEngineTest, OperationsTakeTheListsOfTheirRecords) {
  // CREATE TABLE t (id integer NOT NULL, label varchar, PRIMARY KEY (id)), as lists.
  SqlColumnDefinition label{nullptr, StringFromCString("label"), 5, 1};
  SqlColumnDefinition id{&label, StringFromCString("id"), 3, 0};
  // One key position, 0, which is id's place in the column list.
  const uint8_t key[] = {0};
  Engine()->createTable(Handle(), Str("t"), &id, key, 1);
  EXPECT_EQ(Engine()->errorCode(Handle()), 0);
  // Rows are added with key 2 first, then key 1.
  for (const char* number : {"2", "1"}) {
    // The column is spelled LABEL, so assignment names must match table columns without regard to
    // case.
    SqlAssignment text{nullptr, StringFromCString("LABEL"), StringJoin({"row ", number}), -1};
    SqlAssignment value{&text, StringFromCString("id"), StringFromCString(number), -1};
    Engine()->addTableRecord(Handle(), Str("t"), &value);
    EXPECT_EQ(Engine()->errorCode(Handle()), 0) << Owned(Engine()->errorMessage(Handle()));
    StringRelease(text.column);
    StringRelease(text.value);
    StringRelease(value.column);
    StringRelease(value.value);
  }
  // Added after both rows exist, so extra is null in both.
  SqlColumnDefinition added{nullptr, StringFromCString("extra"), 7, 1};
  Engine()->addTableColumn(Handle(), Str("t"), &added);
  StringRelease(label.name);
  StringRelease(id.name);
  StringRelease(added.name);
  // label LIKE 'row%' AND (id = 1 OR extra IS NOT NULL)
  EngineConditionNode isOne{nullptr, nullptr, kConditionEqual, StringFromCString("id"), StringFromCString("1")};
  EngineConditionNode hasExtra{nullptr, nullptr, kConditionIsNotNull, StringFromCString("extra"), nullptr};
  EngineConditionNode either{&isOne, &hasExtra, kConditionOr, nullptr, nullptr};
  EngineConditionNode like{nullptr, nullptr, kConditionLike, StringFromCString("label"), StringFromCString("row%")};
  EngineConditionNode both{&like, &either, kConditionAnd, nullptr, nullptr};
  // Both rows match row%, but only row 1 passes the OR: extra is null in both rows and id = 1
  // holds only for it.
  RuntimeObject* cursor = TableCursor("t", &both);
  // Every column is returned in name order, not in the order of creation.
  EXPECT_EQ(ColumnNames(cursor), (std::vector<std::string>{"extra", "id", "label"}));
  // The null extra reads as an empty string.
  EXPECT_EQ(ReadRows(cursor), (Rows{{"", "1", "row 1"}}));
  EngineConditionNode unknown{nullptr, nullptr, kConditionEqual, StringFromCString("nothing"), nullptr};
  // A condition on a column the table lacks gives no cursor at all.
  EXPECT_EQ(TableCursor("t", &unknown), nullptr);
  // Only the leaves hold strings; the inner nodes own none.
  for (EngineConditionNode* leaf : {&isOne, &hasExtra, &like, &unknown}) {
    StringRelease(leaf->column);
    StringRelease(leaf->constant);
  }
}

// Table names are compared without case, so T clashes with t. The refused create leaves the first
// table and its row untouched.
TEST_F(BuiltinEngineTest, CreatingATableTwiceKeepsTheFirst) {
  Execute("CREATE TABLE t (a integer)");
  Execute("INSERT INTO t (a) VALUES (1)");
  EXPECT_EQ(Failure("CREATE TABLE T (b varchar)"), "2000 Unable to create T because it already exists");
  EXPECT_EQ(Select("SELECT * FROM t"), (Rows{{"1"}}));
  // An unsupported column type fails the whole create, so no table u is left behind.
  EXPECT_EQ(Failure("CREATE TABLE u (a timestamp)"),
            "2002 Unable to create u because an unsupported column type was used");
  EXPECT_EQ(SelectFailure("SELECT a FROM u"), "202 Invalid table u");
}

// Columns come back in name order, and the table is found from T without regard to case.
TEST_F(BuiltinEngineTest, FieldSchemaListsColumnsByName) {
  Execute("CREATE TABLE t (b varchar(5) NOT NULL, a integer, c date, PRIMARY KEY (a))");
  RuntimeObject* cursor = databaseFieldSchema(database, Str("T"));
  EXPECT_EQ(ColumnNames(cursor), (std::vector<std::string>{"ColumnName", "FieldType", "IsPrimary", "AllowNull"}));
  EXPECT_EQ(ReadRows(cursor),
            (Rows{{"a", "3", "true", "true"}, {"b", "5", "false", "false"}, {"c", "8", "false", "true"}}));
  EXPECT_EQ(ReadRows(databaseTableSchema(database)), (Rows{{"t"}}));
  EXPECT_EQ(databaseFieldSchema(database, Str("missing")), nullptr);
}

// Each case inserts text into one column and reads it back converted by the column type.
TEST_F(BuiltinEngineTest, ValuesAreConvertedByColumnType) {
  Execute(
      "CREATE TABLE v (n integer, s smallint, d date, t time, b boolean, f float, x double, k integer, "
      "PRIMARY KEY (k))");
  const struct {
    const char* column;
    const char* text;
    const char* readBack;
  } cases[] = {
      {"n", "-1a2", "-12"},       {"s", "70000", "4464"},     {"d", "1999-12-31", "1999-12-31"},
      {"t", "10:30", "10:30:00"}, {"t", "1:2:3", "01:02:03"}, {"b", "True", "true"},
      {"b", "yes", "false"},      {"f", "2.5", "2.5"},        {"x", "-0.125", "-0.125"},
      {"n", "12-3", "123"},
  };
  // Keys run 1 to 10 in case order, so k = 3 is the date row and k = 6 is the True row.
  int key = 0;
  for (const auto& test : cases) {
    key++;
    Execute("INSERT INTO v (k, " + std::string(test.column) + ") VALUES (" + std::to_string(key) + ", '" + test.text +
            "')");
    EXPECT_EQ(Select("SELECT " + std::string(test.column) + " FROM v WHERE k = " + std::to_string(key)),
              (Rows{{test.readBack}}))
        << test.column << " " << test.text;
  }
  // A date or time that does not parse fails the insert with code 2004, and no row 99 is stored.
  EXPECT_EQ(Failure("INSERT INTO v (k, d) VALUES (99, '12/31/1999')"), "2004 Invalid date format");
  EXPECT_EQ(Failure("INSERT INTO v (k, t) VALUES (99, '10')"), "2004 Invalid time format");
  EXPECT_EQ(Select("SELECT k FROM v WHERE k = 99"), Rows{});
  // The native value of a date is its three numbers.
  RuntimeObject* cursor = SelectCursor("SELECT d FROM v WHERE k = 3");
  RuntimeObject* field = cursorGetFieldByIndex(cursor, 1);
  std::string native = Owned(cursorFieldNativeValueGetter(field, 0));
  int16_t parts[3];
  // The native value is three int16 values in the order year, month and day, with no other bytes.
  ASSERT_EQ(native.size(), sizeof parts);
  memcpy(parts, native.data(), sizeof parts);
  EXPECT_EQ(parts[0], 1999);
  EXPECT_EQ(parts[1], 12);
  EXPECT_EQ(parts[2], 31);
  RuntimeUnlockObject(field);
  RuntimeUnlockObject(cursor);
  // Constants are converted like stored values, so 1999-1-1 works without zero padding.
  EXPECT_EQ(Select("SELECT k FROM v WHERE d >= '1999-1-1' AND d < '2000-01-01'"), (Rows{{"3"}}));
  // Row 7 holds false because yes was converted, so only row 6 matches.
  EXPECT_EQ(Select("SELECT k FROM v WHERE b = 'TRUE'"), (Rows{{"6"}}));
}

// Each failed insert reports its own code, and none stores a row.
TEST_F(BuiltinEngineTest, InsertsThatCannotBeStoredAreReported) {
  Execute("CREATE TABLE t (a integer NOT NULL, b varchar)");
  EXPECT_EQ(Failure("INSERT INTO t (b) VALUES ('x')"),
            "2007 Unable to insert into t because column 'a' requires a value");
  EXPECT_EQ(Failure("INSERT INTO t (a, c) VALUES (1, 2)"),
            "2006 Unable to insert into t because column 'c' doesn't exist");
  EXPECT_EQ(Failure("INSERT INTO nothing (a) VALUES (1)"), "2003 Unknown table nothing");
  // A plain text value too long for a page is refused, not written past the page.
  EXPECT_EQ(Failure("INSERT INTO t (a, b) VALUES (1, '" + std::string(9000, 'x') + "')"),
            "2008 Unable to write the record to t");
  // COUNT(*) over an empty table yields no row here, rather than a row holding 0.
  EXPECT_EQ(Select("SELECT COUNT(*) FROM t"), Rows{});
}

// The long varchar value goes into the sys$blob tree and not into the row.
TEST_F(BuiltinEngineTest, LongValuesAreStoredInChunks) {
  Execute("CREATE TABLE docs (id integer, body long varchar)");
  std::string body;
  // 10000 characters cycling through 23 letters, read back whole below.
  for (int index = 0; index < 10000; index++) body.push_back(static_cast<char>('a' + index % 23));
  // Inserted through a DatabaseRecord, not through SQL text.
  RuntimeObject* record = NewDatabaseRecord();
  setDatabaseRecordColumn(record, Str("id"), Str("1"));
  setDatabaseRecordColumn(record, Str("body"), Str(body));
  databaseInsertRecord(database, Str("docs"), record);
  RuntimeUnlockObject(record);
  EXPECT_EQ(Records("sys$blob"), 4);  // three data chunks and their index
  EXPECT_EQ(Select("SELECT body FROM docs"), (Rows{{body}}));
  // Replacing the value stores the new one and deletes the old chunks.
  Execute("UPDATE docs SET body = 'short' WHERE id = 1");
  EXPECT_EQ(Select("SELECT body FROM docs"), (Rows{{"short"}}));
  // After the update only one record is left in sys$blob.
  EXPECT_EQ(Records("sys$blob"), 1);
}

// rowKey gives a key text table!column and a condition that names the current row by its primary
// key columns.
TEST_F(BuiltinEngineTest, RowKeysNameTheRowByItsPrimaryKey) {
  Execute("CREATE TABLE people (name varchar, born date, id integer, active boolean, PRIMARY KEY (name, born))");
  Execute("CREATE TABLE plain (a integer)");
  Execute("CREATE TABLE flags (f boolean, PRIMARY KEY (f))");
  Execute("INSERT INTO people (name, born, id) VALUES ('O''Brien', '1970-01-02', 7)");
  Execute("INSERT INTO plain (a) VALUES (1)");
  Execute("INSERT INTO flags (f) VALUES ('true')");
  // Opens a table cursor, asks rowKey for one column on its first row, and copies both texts into
  // a string before the cursor is unlocked.
  auto key = [&](const std::string& table, int column) {
    RuntimeObject* cursor = TableCursor(table);
    const DatabaseCursorDefinition* definition = AsCursor(cursor)->definition;
    const char *keyText = nullptr, *condition = nullptr;
    int32_t keyLength = 0, conditionLength = 0;
    bool found =
        definition->rowKey(AsCursor(cursor)->handle, column, &keyText, &keyLength, &condition, &conditionLength);
    std::string text = found ? std::string(keyText, static_cast<size_t>(keyLength)) + " | " +
                                   std::string(condition, static_cast<size_t>(conditionLength))
                             : "none";
    RuntimeUnlockObject(cursor);
    return text;
  };
  // Column 2 is id. The doubled quote stays in the condition, and the date is written without zero
  // padding (1970-1-2).
  EXPECT_EQ(key("people", 2), "people!id | [name]='O''Brien' and [born]='1970-1-2'");
  // A table with no primary key gives an empty condition but still gives a key.
  EXPECT_EQ(key("plain", 0), "plain!a | ");
  // A table keyed only on a boolean gives no row key, as does a column index beyond the table (9).
  EXPECT_EQ(key("flags", 0), "none");
  EXPECT_EQ(key("people", 9), "none");
}

// Rows are read in key order, as the final select shows.
TEST_F(BuiltinEngineTest, UpdatesKeepOrMoveTheRow) {
  Execute("CREATE TABLE t (k integer, v varchar, PRIMARY KEY (k))");
  for (int k = 1; k <= 3; k++)
    Execute("INSERT INTO t (k, v) VALUES (" + std::to_string(k) + ", 'v" + std::to_string(k) + "')");
  // Through a table cursor: a changed value stays in place, a changed key moves once the scan
  // ends, and the scan does not meet the moved row again.
  RuntimeObject* cursor = TableCursor("t");
  RuntimeObject* keyField = cursorGetFieldByName(cursor, Str("k"));
  RuntimeObject* valueField = cursorGetFieldByName(cursor, Str("V"));
  std::vector<std::string> seen;
  // Every row is put through Edit and Update, even row 3, which is not changed.
  for (; !cursorEOFGetter(cursor, 0); cursorMoveNext(cursor)) {
    std::string k = Owned(cursorFieldStringValueGetter(keyField, 0));
    seen.push_back(k);
    cursorEdit(cursor);
    if (k == "1") databaseCursorFieldSetString(keyField, Str("10"));
    if (k == "2") databaseCursorFieldSetString(valueField, Str("changed"));
    cursorUpdate(cursor);
  }
  // Row 1 is rekeyed to 10 during the scan yet is not met again, so each key appears once.
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
  RuntimeUnlockObject(keyField);
  RuntimeUnlockObject(valueField);
  RuntimeUnlockObject(cursor);
  // Key 10 now sorts last by number, holding v1 from the old row 1.
  EXPECT_EQ(Select("SELECT k, v FROM t"), (Rows{{"2", "changed"}, {"3", "v3"}, {"10", "v1"}}));
}

// Rows written before ALTER TABLE have no value for the new column and read it as null.
TEST_F(BuiltinEngineTest, AddedColumnsAreNullInOlderRows) {
  Execute("CREATE TABLE t (a integer)");
  Execute("INSERT INTO t (a) VALUES (1)");
  Execute("ALTER TABLE t ADD c varchar(10)");
  Execute("INSERT INTO t (a, c) VALUES (2, 'two')");
  // The older row's c reads as an empty string, and IS NULL matches it.
  EXPECT_EQ(Select("SELECT a, c FROM t"), (Rows{{"1", ""}, {"2", "two"}}));
  EXPECT_EQ(Select("SELECT a FROM t WHERE c IS NULL"), (Rows{{"1"}}));
  // Each refusal of ALTER TABLE has its own code: 2003 for an unknown table, 2000 for an existing
  // column, 2002 for an unsupported type.
  EXPECT_EQ(Failure("ALTER TABLE u ADD c integer"), "2003 Unable to add column c because table 'u' doesn't exist");
  EXPECT_EQ(Failure("ALTER TABLE t ADD c integer"), "2000 Unable to add column c because it already exists");
  EXPECT_EQ(Failure("ALTER TABLE t ADD d timestamp"), "2002 Unable to add d because an unsupported  type was used");
}

// Rollback undoes rows, new tables and added columns back to the last commit.
TEST_F(BuiltinEngineTest, RollbackForgetsWhatTheTransactionMade) {
  Execute("CREATE TABLE kept (a integer)");
  // Committed first, so kept survives the rollback below.
  databaseCommit(database);
  Execute("INSERT INTO kept (a) VALUES (1)");
  Execute("CREATE TABLE dropped (a integer)");
  Execute("ALTER TABLE kept ADD b integer");
  databaseRollback(database);
  EXPECT_EQ(Failure("INSERT INTO dropped (a) VALUES (1)"), "2003 Unknown table dropped");
  // The rolled-back row is gone, and b is no longer a column of kept.
  EXPECT_EQ(Select("SELECT * FROM kept"), Rows{});
  EXPECT_EQ(SelectFailure("SELECT b FROM kept"), "206 Unknown column: b");
  Execute("INSERT INTO kept (a) VALUES (2)");
  // COMMIT and ROLLBACK sent as SQL act like the service calls: 2 is committed and 3 is undone.
  Execute("COMMIT");
  Execute("INSERT INTO kept (a) VALUES (3)");
  Execute("ROLLBACK");
  // Reopening reads from the file, so only committed data shows.
  Reopen();
  EXPECT_EQ(Select("SELECT a FROM kept"), (Rows{{"2"}}));
}

// A file that is not a database fails to open with error 100, and damage to any page must not
// crash open, read or insert.
TEST_F(BuiltinEngineTest, DamagedFilesAreRefusedWithTheirError) {
  Execute("CREATE TABLE t (a integer, b varchar)");
  Execute("INSERT INTO t (a, b) VALUES (1, 'one')");
  // The test database is released before the file is copied.
  RuntimeUnlockObject(database);
  database = nullptr;
  MemoryStorage::Files files = io.Snapshot(MemoryStorage::Restart::ProcessDied);
  // The copy taken here is the base that each damaged variant below starts from.
  std::vector<uint8_t> good = files[kPath];
  // Not a database at all, and a file cut inside its header.
  MemoryStorage garbage({{kPath, std::vector<uint8_t>(100, 0x5A)}});
  database = OpenBuiltinDatabase(kPath, false, garbage);
  EXPECT_EQ(ErrorCode(), 100);
  EXPECT_EQ(ErrorMessage(), "Unable to open database file");
  EXPECT_EQ(SelectCursor("SELECT a FROM t"), nullptr);
  RuntimeUnlockObject(database);
  // Every page of the catalog and the table damaged in turn: refused or read, never a crash.
  for (size_t page = 0; page * 8192 + 64 < good.size(); page++) {
    std::vector<uint8_t> damaged = good;
    for (size_t offset = 64 + page * 8192 + 16; offset < 64 + page * 8192 + 90 && offset < damaged.size(); offset++)
      damaged[offset] ^= 0xA5;
    MemoryStorage storage({{kPath, damaged}});
    database = OpenBuiltinDatabase(kPath, false, storage);
    RuntimeObject* cursor = SelectCursor("SELECT * FROM t");
    // Results and errors are ignored here; only getting through the read and the insert matters.
    ReadRows(cursor);
    Failure("INSERT INTO t (a) VALUES (2)");
    RuntimeUnlockObject(database);
  }
  // Each damaged copy had its own storage, so the file in io still reads back whole.
  database = OpenBuiltinDatabase(kPath, false, io);
  EXPECT_EQ(Select("SELECT a, b FROM t"), (Rows{{"1", "one"}}));
}

// Cursors and fields still held after the database is released stop working but stay usable to
// call.
TEST_F(BuiltinEngineTest, ClosingTheDatabaseStopsItsCursors) {
  Execute("CREATE TABLE t (a integer)");
  Execute("INSERT INTO t (a) VALUES (1)");
  Execute("INSERT INTO t (a) VALUES (2)");
  RuntimeObject* cursor = TableCursor("t");
  RuntimeObject* field = cursorGetFieldByIndex(cursor, 1);
  EXPECT_EQ(Owned(cursorFieldStringValueGetter(field, 0)), "1");
  RuntimeUnlockObject(database);
  database = nullptr;
  // The field now reads empty instead of the row value 1 it read before.
  EXPECT_EQ(Owned(cursorFieldStringValueGetter(field, 0)), "");
  cursorMoveNext(cursor);
  EXPECT_TRUE(cursorEOFGetter(cursor, 0));
  RuntimeUnlockObject(field);
  RuntimeUnlockObject(cursor);
  database = OpenBuiltinDatabase(kPath, false, io);
  // Both rows were kept in the file after the release and reopen.
  EXPECT_EQ(Select("SELECT COUNT(*) FROM t"), (Rows{{"2"}}));
}

}  // namespace
