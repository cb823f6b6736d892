// The built-in database engine ("tarndb"): one database file of the storage engine, its catalog
// (sys$tables, sys$fields) kept as a cache of table schemas, and the operations of the engine
// definition over them. Table and schema cursors are the engine's own cursors behind
// DatabaseCursor objects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime_layout.h"
#include "database/engine_records.h"
#include "database/storage_file.h"

class RowKeyForm;

constexpr const char* BuiltinEngineKind = "tarndb";

// Error codes of the engine.
enum BuiltinError : int32_t {
  kErrorTableExists = 2000,
  kErrorCreating = 2001,
  kErrorUnsupportedType = 2002,
  kErrorUnknownTable = 2003,
  kErrorDateOrTime = 2004,
  kErrorLargeValue = 2005,
  // Inserts that name a column the table lacks, or leave a NOT NULL column without a value, and
  // writes the storage refuses: reported rather than passed over in silence.
  kErrorUnknownColumn = 2006,
  kErrorMissingValue = 2007,
  kErrorStorage = 2008,
};

struct ColumnInfo {
  int32_t position;  // the field id of the column's values
  std::string name;
  bool allowNull;
  uint8_t typeCode;
};

struct TableSchema {
  std::string name;
  int32_t id;
  std::vector<ColumnInfo> columns;  // in sys$fields order: by column name
  KeyFieldList primaryKey;          // column positions in primary key order

  std::string TreeName() const { return std::to_string(id); }
  const ColumnInfo* Column(const std::string& name) const;
  const ColumnInfo* ColumnAt(int32_t position) const;
};

class BuiltinCursor;

// The engine handle: one open database.
struct BuiltinDatabase {
  std::unique_ptr<StorageFile> file;
  std::vector<std::shared_ptr<TableSchema>> schemas;  // newest first
  int32_t errorCode = 0;
  RuntimeString* errorMessage = nullptr;
  std::vector<BuiltinCursor*> cursors;  // open table and schema cursors
  // Reused by every row update, with their buffers: updating row after row allocates little.
  struct RowUpdate {
    std::vector<FieldFormat> formats;
    std::vector<uint64_t> block;
    std::vector<RuntimeString*> copies;
    std::vector<uint32_t> replacedLargeValues;
    ByteString record, key;
  } rowUpdate;

  ~BuiltinDatabase();
  void ClearError();
  void SetError(int32_t code, const std::string& message);
  // By name, letter case aside; null when there is none.
  std::shared_ptr<TableSchema> Find(const std::string& name) const;
  // Reads the schema of every table from the catalog again.
  bool LoadSchemas();
};

// What the engine's cursors share: they stop working when their database closes.
class BuiltinCursor {
 public:
  explicit BuiltinCursor(BuiltinDatabase* database);
  virtual ~BuiltinCursor();
  BuiltinCursor(const BuiltinCursor&) = delete;
  BuiltinCursor& operator=(const BuiltinCursor&) = delete;
  // The database is closing: deferred records go in now, and nothing is read after.
  virtual void Detach();

 protected:
  BuiltinDatabase* database_;
  std::unique_ptr<TreeCursor> tree_;
};

// The Database object of a new or existing file; on failure a Database without engine whose
// error is set (100 for a file that cannot be made or opened, 101 for no path).
RuntimeObject* OpenBuiltinDatabase(const std::string& path, bool create, StorageIo& io = PlatformStorageIo());
// A database stored in the project: "Z", then fields separated by 0x01, the second a path
// relative to the executable's folder with ":" between its parts. Null for other data.
RuntimeObject* OpenBuiltinReference(const uint8_t* data, int32_t length);
const DatabaseEngineDefinition* BuiltinEngineDefinition();

// Puts a value given as text into an 8-byte slot of a value block, converted for a column of
// the type; a long value is stored first and its reference put in the slot. False, with the
// error set, for a date or time that cannot be read or a long value that cannot be stored.
bool ConvertColumnText(BuiltinDatabase* database, uint8_t typeCode, RuntimeString* text, uint8_t* slot);

// The cursors of the engine definition.
RuntimeObject* OpenTableCursor(BuiltinDatabase* database, RuntimeString* table, SqlNameList* columns,
                               EngineConditionNode* condition);
RuntimeObject* OpenTableSchemaCursor(BuiltinDatabase* database);
// Integers that stand for the constants of a condition's leaves, counted left before right: a
// leaf with one compares with the integer as with its decimal text, without the text being made
// and read back; a leaf without one has its own text.
using LeafIntegers = std::vector<std::optional<int32_t>>;
// Gives a table cursor of this engine another condition and moves it to its first row, as if
// it had been opened again with it; false, the cursor unchanged, for any other cursor. A tree
// given again must keep its kinds and column names: only its constants may have changed.
bool RebindTableCursor(RuntimeObject* cursor, EngineConditionNode* condition, const LeafIntegers* integers = nullptr);
// The row key of a column of a table cursor of this engine in parts, as
// ResultCursor::RowKeyValues gives them: the key values are those of the row's primary key
// columns. Nothing for any other cursor.
std::optional<bool> TableCursorRowKeyValues(RuntimeObject* cursor, int32_t column, std::string_view* key,
                                            const std::shared_ptr<const RowKeyForm>** form, std::string_view* values);
// The integer (smallint or integer) of a column of a table cursor of this engine on its current
// row, read from the record; false for any other value. Nothing for any other cursor.
std::optional<bool> TableCursorInteger(RuntimeObject* cursor, int32_t column, int32_t* value);
// How every row key of a column of a table cursor of this engine is made from the values of the
// cursor's columns, as ResultCursor::PlanRowKey gives it (parts are the cursor's columns).
// Nothing for any other cursor.
std::optional<bool> TableCursorRowKeyPlan(RuntimeObject* cursor, int32_t column, std::string* key,
                                          std::shared_ptr<const RowKeyForm>* form, std::vector<int32_t>* parts);
RuntimeObject* OpenFieldSchemaCursor(BuiltinDatabase* database, RuntimeString* table);
// The column names that the field schema cursor of a table of a built-in database lists, in its
// order, from the schema the engine keeps; false for another engine or an unknown table.
bool BuiltinColumnNames(RuntimeObject* database, const std::string& table, std::vector<std::string>* names);

// The key part of an integer, as the catalog's table id field: 0x01 and four ordered bytes.
ByteString IntegerKeyPart(int32_t value);
// The same into key, whose storage is reused.
void IntegerKeyPart(int32_t value, ByteString* key);
