// Any text as SQL statements, one per line, against a small database in memory: statements are
// run, SELECT results read whole and edited through their cursors. No crash, no hang, no
// read outside the text or the files, no leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/sql_tokenizer.h"
#include "tests/database/database_test_support.h"

using namespace database_test;

namespace {

// Caps how many lines of one input are run, so that no input can keep the database busy for long.
constexpr size_t kMaximumStatements = 16;
// Caps the rows read from any one SELECT, so a join that yields very many rows still ends quickly.
constexpr int kMaximumRows = 2000;

// Gives the statements something to find: t has a key on a and u has none, and the rows include
// NULLs from omitted columns, a doubled quote, and date, time and boolean values given as text.
const char* const kFixture[] = {
    "CREATE TABLE t (a integer, b varchar(20), c double, d date, PRIMARY KEY (a))",
    "CREATE TABLE u (a integer, e boolean, f long varchar, g time)",
    "INSERT INTO t (a, b, c, d) VALUES (1, 'one', 1.5, '2001-02-03')",
    "INSERT INTO t (a, b, c, d) VALUES (2, 'two', -2, '1999-12-31')",
    "INSERT INTO t (a, b) VALUES (3, 'it''s')",
    "INSERT INTO u (a, e, f, g) VALUES (1, 'true', 'long text', '10:30')",
    "INSERT INTO u (a, e) VALUES (2, 'false')",
};

// A statement whose first six characters TokenIs takes for "select" is read through a cursor; any
// other is executed. The error text is fetched and released after each statement, so it is built
// every time.
void Run(RuntimeObject* database, const std::string& statement) {
  RuntimeString* sql = StringFromBytes(statement.data(), static_cast<int32_t>(statement.size()));
  if (statement.size() >= 6 && TokenIs(statement.substr(0, 6), "select")) {
    RuntimeObject* cursor = databaseSQLSelect(database, sql);
    RuntimeObject* field = cursorGetFieldByIndex(cursor, 1);
    // A failed SELECT leaves a null cursor, which the cursor test keeps out of the loop.
    for (int row = 0; cursor && row < kMaximumRows && !cursorEOFGetter(cursor, 0); row++, cursorMoveNext(cursor)) {
      for (int32_t column = 1; column <= cursorFieldCount(cursor, 0); column++) {
        RuntimeObject* each = cursorGetFieldByIndex(cursor, column);
        StringRelease(cursorFieldStringValueGetter(each, 0));
        StringRelease(cursorFieldNativeValueGetter(each, 0));
        RuntimeUnlockObject(each);
      }
      // On the first row only, the first field is set to the statement's own text and the row is
      // updated, so edits through a cursor also get arbitrary text.
      if (row == 0 && field) {
        cursorEdit(cursor);
        databaseCursorFieldSetString(field, sql);
        cursorUpdate(cursor);
      }
    }
    RuntimeUnlockObject(field);
    RuntimeUnlockObject(cursor);
  } else {
    databaseSQLExecute(database, sql);
  }
  StringRelease(databaseErrorStringGetter(database, 0));
  StringRelease(sql);
}

}  // namespace

// Each input gets its own storage in memory and a fresh database, filled from kFixture first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RegisterDatabaseClasses();
  MemoryStorage io;
  RuntimeObject* database = OpenBuiltinDatabase("C:\\fuzz.kwdb", true, io);
  for (const char* statement : kFixture) Run(database, statement);
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  // Input is split at each '\n'. Because of the test start <= size, text ending in a newline runs
  // a last empty statement: "a\n" runs "a", then "".
  for (size_t count = 0; count < kMaximumStatements && start <= text.size(); count++) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    Run(database, text.substr(start, end - start));
    start = end + 1;
  }
  // Rolls back the open transaction before the database object is released.
  databaseRollback(database);
  RuntimeUnlockObject(database);
  return 0;
}
