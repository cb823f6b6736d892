// What the tests of the database services share: a database of the built-in engine in memory,
// statements run through the services, and results read back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/builtin_engine.h"
#include "database/database_objects.h"
#include "database/database_services.h"
#include "database/object_support.h"
#include "database/value_conversion.h"
#include "tests/database/memory_storage.h"

namespace database_test {

using Rows = std::vector<std::vector<std::string>>;

inline std::string Text(const RuntimeString* s) { return StdString(s); }

// A string for one call, released when the statement ends.
class Str {
 public:
  explicit Str(const std::string& text) : string_(StringFromBytes(text.data(), static_cast<int32_t>(text.size()))) {}
  ~Str() { StringRelease(string_); }
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
  operator RuntimeString*() const { return string_; }

 private:
  RuntimeString* string_;
};

// Takes the reference a service returned.
inline std::string Owned(RuntimeString* s) {
  std::string text = Text(s);
  StringRelease(s);
  return text;
}

// The field names of a cursor.
inline std::vector<std::string> ColumnNames(RuntimeObject* cursor) {
  std::vector<std::string> names;
  for (int32_t index = 1; index <= cursorFieldCount(cursor, 0); index++) {
    RuntimeObject* field = cursorGetFieldByIndex(cursor, index);
    names.push_back(Owned(cursorFieldNameGetter(field, 0)));
    RuntimeUnlockObject(field);
  }
  return names;
}

// Every row from the current one on, each field's StringValue; the cursor is released.
inline Rows ReadRows(RuntimeObject* cursor) {
  Rows rows;
  if (cursor == nullptr) return rows;
  int32_t count = cursorFieldCount(cursor, 0);
  std::vector<RuntimeObject*> fields;
  for (int32_t index = 1; index <= count; index++) fields.push_back(cursorGetFieldByIndex(cursor, index));
  for (; !cursorEOFGetter(cursor, 0); cursorMoveNext(cursor)) {
    std::vector<std::string> row;
    for (RuntimeObject* field : fields) row.push_back(Owned(cursorFieldStringValueGetter(field, 0)));
    rows.push_back(row);
  }
  for (RuntimeObject* field : fields) RuntimeUnlockObject(field);
  RuntimeUnlockObject(cursor);
  return rows;
}

inline constexpr const char* kPath = "C:\\data\\test.kwdb";

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDatabaseClasses();
    database = OpenBuiltinDatabase(kPath, true, io);
    ASSERT_EQ(ErrorCode(), 0) << ErrorMessage();
  }
  void TearDown() override { RuntimeUnlockObject(database); }

  int32_t ErrorCode() { return databaseErrorCodeGetter(database, 0); }
  std::string ErrorMessage() { return Owned(databaseErrorStringGetter(database, 0)); }

  // Runs a statement that must succeed.
  void Execute(const std::string& sql) {
    databaseSQLExecute(database, Str(sql));
    EXPECT_EQ(ErrorCode(), 0) << sql << ": " << ErrorMessage();
  }
  // The code and message a statement leaves.
  std::string Failure(const std::string& sql) {
    databaseSQLExecute(database, Str(sql));
    return std::to_string(ErrorCode()) + " " + ErrorMessage();
  }
  RuntimeObject* SelectCursor(const std::string& sql) { return databaseSQLSelect(database, Str(sql)); }
  Rows Select(const std::string& sql) {
    RuntimeObject* cursor = SelectCursor(sql);
    EXPECT_NE(cursor, nullptr) << sql << ": " << ErrorCode() << " " << ErrorMessage();
    return ReadRows(cursor);
  }
  std::string SelectFailure(const std::string& sql) {
    RuntimeObject* cursor = SelectCursor(sql);
    EXPECT_EQ(cursor, nullptr) << sql;
    RuntimeUnlockObject(cursor);
    return std::to_string(ErrorCode()) + " " + ErrorMessage();
  }
  // Closes the database and opens its file again.
  void Reopen() {
    RuntimeUnlockObject(database);
    database = OpenBuiltinDatabase(kPath, false, io);
    ASSERT_EQ(ErrorCode(), 0) << ErrorMessage();
  }

  MemoryStorage io;
  RuntimeObject* database = nullptr;
};

}  // namespace database_test
