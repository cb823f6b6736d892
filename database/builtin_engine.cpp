// The built-in engine's database handle and its operations: opening and closing files, the
// schema cache over the catalog, creating tables, adding columns, inserting records, commit and
// rollback.
#include "database/builtin_engine.h"

#include <algorithm>
#include <cstring>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/database_objects.h"
#include "database/database_services.h"
#include "database/value_conversion.h"
#include "files/folder_item.h"
#include "platform/win32.h"

using namespace storage_format;

namespace {

// Field ids of the catalog tables.
enum : uint8_t { kTableId = 0, kTableName = 1 };
// The ids of sys$fields records. kFieldKey holds a column's 1-based place in the primary key;
// InsertColumnRecord writes it only for key columns, so a reader that finds no such field treats
// the column as outside the key.
enum : uint8_t {
  kFieldTable = 0,
  kFieldPosition = 1,
  kFieldName = 2,
  kFieldAllowNull = 3,
  kFieldType = 4,
  kFieldKey = 5
};
// The tables tree is keyed by name, so a walk gives tables in name order. The fields tree is keyed
// by table id, then column name, so a table-id prefix picks out one table's columns, sorted by
// name.
const KeyFieldList kTablesKey{kTableName};
const KeyFieldList kFieldsKey{kFieldTable, kFieldName};

// Column positions are field ids, one byte each.
constexpr size_t kMaximumColumns = 256;

// Every engine handle passed to the operations below is a BuiltinDatabase made by
// OpenBuiltinDatabase.
BuiltinDatabase* Engine(void* handle) { return static_cast<BuiltinDatabase*>(handle); }

// A value block of 8-byte slots, one per format.
class ValueBlock {
 public:
  // The slots start at zero, so bytes that a narrower value leaves uncovered read as 0. Slot i
  // begins at byte 8*i, which is the offset the FieldFormat entries name.
  explicit ValueBlock(size_t slots) : slots_(slots, 0) {}
  uint8_t* Slot(size_t index) { return reinterpret_cast<uint8_t*>(&slots_[index]); }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(slots_.data()); }
  template <typename T>
  void Store(size_t index, T value) {
    // The value goes to the start of its slot; for example, an int16_t fills the first two of its
    // eight bytes.
    memcpy(Slot(index), &value, sizeof value);
  }

 private:
  std::vector<uint64_t> slots_;
};

// The ten type codes a column may have; CreateTable and AddTableColumn refuse every other code.
bool SupportedType(int32_t typeCode) {
  switch (typeCode) {
    case kSmallInt:
    case kInteger:
    case kVarChar:
    case kFloat:
    case kDouble:
    case kDate:
    case kTime:
    case kBoolean:
    case kLongVarChar:
    case kLongVarBinary:
      return true;
    default:
      return false;
  }
}

// A smallint is widened to int32_t, and an integer is read as it is. Any other type, including a
// field missing from the record, gives absent. The bytes are copied rather than read through a
// cast pointer.
int32_t NumberField(TreeCursor& cursor, uint8_t fieldId, int32_t absent) {
  TreeCursor::FieldValue value = cursor.field(fieldId);
  if (value.typeCode == kInteger) {
    int32_t number;
    memcpy(&number, value.value, 4);
    return number;
  }
  if (value.typeCode == kSmallInt) {
    int16_t number;
    memcpy(&number, value.value, 2);
    return number;
  }
  return absent;
}

// A field that is not varchar, or is absent, gives an empty string.
std::string TextField(TreeCursor& cursor, uint8_t fieldId) {
  TreeCursor::FieldValue value = cursor.field(fieldId);
  if (value.typeCode != kVarChar) return std::string();
  return std::string(static_cast<const char*>(value.value), static_cast<size_t>(value.length));
}

// The schema of one table from its sys$fields records, in their order (by column name).
std::shared_ptr<TableSchema> LoadSchema(StorageFile& file, int32_t id, const std::string& name) {
  auto schema = std::make_shared<TableSchema>();
  schema->name = name;
  schema->id = id;
  // The table-id prefix limits the walk to this table's sys$fields records.
  ByteString prefix = IntegerKeyPart(id);
  std::unique_ptr<TreeCursor> fields = file.openTree(kFieldsTree, kFieldsKey, &prefix);
  if (!fields) return nullptr;
  // Slot place-1 receives the column's position, and keyCount becomes the highest place seen. For
  // example, position 2 at place 1 and position 0 at place 2 give the key {2, 0}.
  KeyFieldList key(kMaximumColumns, 0);
  size_t keyCount = 0;
  while (fields->nextMatching()) {
    int32_t position = NumberField(*fields, kFieldPosition, -1);
    // A position that is no field id belongs to a damaged catalog: the column is left out.
    if (position < 0 || position >= static_cast<int32_t>(kMaximumColumns)) continue;
    // 0, which is also the value when the field is absent, means the column is not in the key.
    int32_t place = NumberField(*fields, kFieldKey, 0);
    if (place > 0 && place <= static_cast<int32_t>(kMaximumColumns)) {
      key[static_cast<size_t>(place - 1)] = static_cast<uint8_t>(position);
      keyCount = std::max(keyCount, static_cast<size_t>(place));
    }
    // A missing allow-null field reads as 1 (nullable), and a missing type reads as 0.
    schema->columns.push_back({position, TextField(*fields, kFieldName), NumberField(*fields, kFieldAllowNull, 1) != 0,
                               static_cast<uint8_t>(NumberField(*fields, kFieldType, 0))});
  }
  key.resize(keyCount);
  schema->primaryKey = std::move(key);
  return schema;
}

// Writes one sys$fields record. The key field is the last format entry, so a keyPlace of 0 encodes
// only the first five fields and leaves the key out.
bool InsertColumnRecord(StorageFile& file, int32_t tableId, int32_t position, const SqlColumnDefinition& column,
                        int32_t keyPlace) {
  FieldFormat formats[] = {{kFieldTable, kInteger, 0},       {kFieldPosition, kInteger, 8}, {kFieldName, kVarChar, 16},
                           {kFieldAllowNull, kSmallInt, 24}, {kFieldType, kSmallInt, 32},   {kFieldKey, kSmallInt, 40}};
  ValueBlock block(6);
  block.Store<int32_t>(0, tableId);
  block.Store<int32_t>(1, position);
  // The name is stored as a RuntimeString pointer, the same form ConvertColumnText gives varchar
  // slots.
  block.Store<RuntimeString*>(2, column.name);
  block.Store<int16_t>(3, static_cast<int16_t>(column.allowNull ? 1 : 0));
  block.Store<int16_t>(4, static_cast<int16_t>(column.typeCode));
  block.Store<int16_t>(5, static_cast<int16_t>(keyPlace));
  ByteString record;
  return encodeRecord(block.Bytes(), formats, keyPlace > 0 ? 6 : 5, &record) &&
         file.insertRecord(kFieldsTree, record, kFieldsKey);
}

// Operations of the engine definition.

void CloseDatabase(void* handle) { delete Engine(handle); }

RuntimeObject* TableSchemaCursor(void* handle) { return OpenTableSchemaCursor(Engine(handle)); }

RuntimeObject* FieldSchemaCursor(void* handle, RuntimeString* table) {
  return OpenFieldSchemaCursor(Engine(handle), table);
}

RuntimeObject* TableCursor(void* handle, RuntimeString* table, SqlNameList* columns, EngineConditionNode* condition) {
  return OpenTableCursor(Engine(handle), table, columns, condition);
}

// The flow is: refuse a duplicate name or bad columns before writing anything, take a new id,
// create the table's tree, write its sys$tables record and one sys$fields record per column, then
// cache the schema read back from the catalog.
void CreateTable(void* handle, RuntimeString* table, SqlColumnDefinition* columns, const uint8_t* primaryKey,
                 int32_t primaryKeyCount) {
  BuiltinDatabase* database = Engine(handle);
  database->ClearError();
  std::string name = StdString(table);
  if (database->Find(name)) {
    database->SetError(kErrorTableExists, "Unable to create " + name + " because it already exists");
    return;
  }
  // The columns are checked before anything is written, so that a refused table leaves no tree.
  size_t count = 0;
  for (SqlColumnDefinition* column = columns; column; column = column->next) {
    if (!SupportedType(column->typeCode)) {
      database->SetError(kErrorUnsupportedType,
                         "Unable to create " + name + " because an unsupported column type was used");
      return;
    }
    count++;
  }
  if (count > kMaximumColumns) {
    database->SetError(kErrorUnsupportedType, "Unable to create " + name + " because it has more than 256 columns");
    return;
  }
  // Every write below is a change to the open transaction; it is kept by Commit or dropped by
  // Rollback.
  StorageFile& file = *database->file;
  // The id becomes both the table's tree name (TableSchema::TreeName) and the prefix of its
  // sys$fields keys.
  int32_t id = static_cast<int32_t>(file.newRecordId());
  auto internalError = [&] {
    database->SetError(kErrorCreating, "Unable to create " + name + " due to an internal error");
  };
  // internalError returns void, so returning its call sets the error and leaves CreateTable.
  if (!file.createTree(std::to_string(id))) return internalError();

  FieldFormat tableFormats[] = {{kTableId, kInteger, 0}, {kTableName, kVarChar, 8}};
  ValueBlock tableBlock(2);
  tableBlock.Store<int32_t>(0, id);
  tableBlock.Store<RuntimeString*>(1, table);
  ByteString record;
  if (!encodeRecord(tableBlock.Bytes(), tableFormats, 2, &record) ||
      !file.insertRecord(kTablesTree, record, kTablesKey))
    return internalError();
  // Positions count the columns in list order from 0, and they become the field ids of the table's
  // records.
  int32_t position = 0;
  for (SqlColumnDefinition* column = columns; column; column = column->next, position++) {
    // The last place wins when the key names a column twice.
    int32_t keyPlace = 0;
    // For example, with primaryKey {2, 0} and a count of 2, column 2 gets place 1 and column 0
    // gets place 2.
    for (int32_t place = 0; place < primaryKeyCount && primaryKey; place++)
      if (primaryKey[place] == position) keyPlace = place + 1;
    if (!InsertColumnRecord(file, id, position, *column, keyPlace)) return internalError();
  }
  // The schema is loaded back from the records just written, so the cache matches the catalog. It
  // goes to the head, where Find looks first.
  if (std::shared_ptr<TableSchema> schema = LoadSchema(file, id, name)) {
    database->schemas.insert(database->schemas.begin(), schema);
  } else {
    internalError();
  }
}

// Appends one column to an existing table. The column never joins the primary key, and it takes
// the lowest unused field id.
void AddTableColumn(void* handle, RuntimeString* table, SqlColumnDefinition* column) {
  BuiltinDatabase* database = Engine(handle);
  database->ClearError();
  if (column == nullptr) return;
  std::string name = StdString(table), columnName = StdString(column->name);
  std::shared_ptr<TableSchema> schema = database->Find(name);
  if (!schema) {
    database->SetError(kErrorUnknownTable,
                       "Unable to add column " + columnName + " because table '" + name + "' doesn't exist");
    return;
  }
  if (schema->Column(columnName)) {
    database->SetError(kErrorTableExists, "Unable to add column " + columnName + " because it already exists");
    return;
  }
  // For example, existing positions 0, 1 and 3 give 2.
  int32_t position = 0;
  while (schema->ColumnAt(position)) position++;
  if (!SupportedType(column->typeCode) || position >= static_cast<int32_t>(kMaximumColumns)) {
    database->SetError(kErrorUnsupportedType, "Unable to add " + columnName + " because an unsupported  type was used");
    return;
  }
  // A key place of 0 keeps the new column out of the primary key.
  if (!InsertColumnRecord(*database->file, schema->id, position, *column, 0)) {
    database->SetError(kErrorStorage, "Unable to add column " + columnName + " to " + name);
    return;
  }
  // The cache gets the table's new schema; cursors keep the one they began with.
  std::shared_ptr<TableSchema> reloaded = LoadSchema(*database->file, schema->id, schema->name);
  // The old entry is found by pointer equality and swapped for the reloaded schema.
  if (reloaded) std::replace(database->schemas.begin(), database->schemas.end(), schema, reloaded);
}

// Column names map to field ids in the order they are assigned. NOT NULL columns are checked, the
// texts are converted into a value block, and the record is encoded and inserted under the table's
// primary key.
void AddTableRecord(void* handle, RuntimeString* table, SqlAssignment* values) {
  BuiltinDatabase* database = Engine(handle);
  database->ClearError();
  std::string name = StdString(table);
  std::shared_ptr<TableSchema> schema = database->Find(name);
  if (!schema) {
    database->SetError(kErrorUnknownTable, "Unknown table " + name);
    return;
  }
  std::vector<FieldFormat> formats;
  for (SqlAssignment* value = values; value; value = value->next) {
    const ColumnInfo* column = schema->Column(StdString(value->column));
    if (column == nullptr) {
      database->SetError(kErrorUnknownColumn, "Unable to insert into " + name + " because column '" +
                                                  StdString(value->column) + "' doesn't exist");
      return;
    }
    // The offset formats.size()*8 equals the entry's index times 8, so entry i describes slot i of
    // the block made below.
    formats.push_back(
        {static_cast<uint8_t>(column->position), column->typeCode, static_cast<int32_t>(formats.size() * 8)});
  }
  // A column that refuses NULL must be among the assigned field ids. Unassigned nullable columns
  // are simply absent from the record.
  for (const ColumnInfo& column : schema->columns) {
    if (column.allowNull) continue;
    bool given = std::any_of(formats.begin(), formats.end(),
                             [&](const FieldFormat& format) { return format.fieldId == column.position; });
    if (!given) {
      database->SetError(kErrorMissingValue,
                         "Unable to insert into " + name + " because column '" + column.name + "' requires a value");
      return;
    }
  }
  ValueBlock block(formats.size());
  size_t index = 0;
  // The second walk follows the same order as the first, so index matches formats. When conversion
  // fails, ConvertColumnText has already set the error.
  for (SqlAssignment* value = values; value; value = value->next, index++)
    if (!ConvertColumnText(database, formats[index].typeCode, value->value, block.Slot(index))) return;
  ByteString record;
  // schema->primaryKey gives the record's key fields, in key order.
  if (!encodeRecord(block.Bytes(), formats.data(), static_cast<int32_t>(formats.size()), &record) ||
      !database->file->insertRecord(schema->TreeName(), record, schema->primaryKey))
    database->SetError(kErrorStorage, "Unable to write the record to " + name);
}

int32_t ErrorCode(void* handle) { return Engine(handle)->errorCode; }

// The caller receives a retained reference to the message, separate from the one the database
// keeps.
RuntimeString* ErrorMessage(void* handle) { return StringRetain(Engine(handle)->errorMessage); }

// ClearError comes first, so errorCode reflects only this commit.
void Commit(void* handle) {
  BuiltinDatabase* database = Engine(handle);
  database->ClearError();
  if (!database->file->commit()) {
    // The transaction was rolled back: the schemas it made or changed go with it.
    database->SetError(kErrorStorage, "Unable to write to the database file");
    // The cache is rebuilt from the catalog as it now stands.
    database->LoadSchemas();
  }
}

// The cache is always reloaded, because tables or columns added since the last commit may have
// been undone.
void Rollback(void* handle) {
  BuiltinDatabase* database = Engine(handle);
  database->ClearError();
  if (!database->file->rollback()) database->SetError(kErrorStorage, "Unable to write to the database file");
  database->LoadSchemas();
}

// The definition is 27 words; what follows the slots is zero.
struct BuiltinDefinitionRecord {
  DatabaseEngineDefinition definition;
  uintptr_t zero[9];
};

const BuiltinDefinitionRecord builtinDefinition = {
    {4, 0, CloseDatabase, TableSchemaCursor, FieldSchemaCursor, nullptr, nullptr, CreateTable, AddTableRecord,
     TableCursor, nullptr, AddTableColumn, nullptr, ErrorCode, ErrorMessage, Commit, Rollback, nullptr},
    {}};

// A Database object with no engine, carrying the error code and message for the caller to read.
RuntimeObject* FailedDatabase(int32_t code, const char* message) {
  RuntimeObject* database = NewInstance(DatabaseClass());
  SetDatabaseError(database, code, message);
  return database;
}

// Returns the folder with its trailing backslash. It is empty when the call fails, when the name
// fills the buffer (possibly truncated), or when the name has no backslash.
std::string ExecutableFolder() {
  char module[1024];
  DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
  if (length == 0 || length >= sizeof module) return std::string();
  std::string path(module, length);
  size_t separator = path.rfind('\\');
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace

// This is the address of the one static definition, so comparing a Database's definition pointer
// with it identifies this engine, as BuiltinColumnNames does.
const DatabaseEngineDefinition* BuiltinEngineDefinition() { return &builtinDefinition.definition; }

ByteString IntegerKeyPart(int32_t value) {
  ByteString key;
  IntegerKeyPart(value, &key);
  return key;
}

// Flipping the sign bit and storing big-endian makes byte order follow numeric order: -1 becomes
// 7F FF FF FF, 0 becomes 80 00 00 00, and 1 becomes 80 00 00 01.
void IntegerKeyPart(int32_t value, ByteString* key) {
  key->resize(5);
  (*key)[0] = 0x01;
  StoreBig32(key->data() + 1, static_cast<uint32_t>(value) ^ 0x80000000u);
}

// Matches names ignoring letter case, and returns the first match in sys$fields order.
const ColumnInfo* TableSchema::Column(const std::string& name) const {
  for (const ColumnInfo& column : columns)
    if (BytesCompareFolded(column.name.data(), static_cast<int32_t>(column.name.size()), name.data(),
                           static_cast<int32_t>(name.size())) == 0)
      return &column;
  return nullptr;
}

const ColumnInfo* TableSchema::ColumnAt(int32_t position) const {
  for (const ColumnInfo& column : columns)
    if (column.position == position) return &column;
  return nullptr;
}

BuiltinDatabase::~BuiltinDatabase() {
  // Cursors still open stop here; their deferred records go in before the file closes.
  std::vector<BuiltinCursor*> open(cursors);
  for (BuiltinCursor* cursor : open) cursor->Detach();
  closeStorageFile(std::move(file));
  StringRelease(errorMessage);
}

// Only the code is reset; the last message stays until SetError replaces it.
void BuiltinDatabase::ClearError() { errorCode = 0; }

void BuiltinDatabase::SetError(int32_t code, const std::string& message) {
  errorCode = code;
  StringMakeFromBytes(&errorMessage, message.data(), static_cast<int32_t>(message.size()));
}

// Looks from the head, that is, newest first.
std::shared_ptr<TableSchema> BuiltinDatabase::Find(const std::string& name) const {
  for (const std::shared_ptr<TableSchema>& schema : schemas)
    if (BytesCompareFolded(schema->name.data(), static_cast<int32_t>(schema->name.size()), name.data(),
                           static_cast<int32_t>(name.size())) == 0)
      return schema;
  return nullptr;
}

// When a table's schema cannot be loaded, false is returned and the cache keeps only the tables
// read so far.
bool BuiltinDatabase::LoadSchemas() {
  schemas.clear();
  std::unique_ptr<TreeCursor> tables = file->openTree(kTablesTree, kTablesKey);
  if (!tables) return false;
  while (tables->nextMatching()) {
    // Read in table-name order; each goes to the head of the cache.
    std::shared_ptr<TableSchema> schema =
        LoadSchema(*file, NumberField(*tables, kTableId, 0), TextField(*tables, kTableName));
    if (!schema) return false;
    // Head insertion reverses the walk, so the cache ends in reverse name order.
    schemas.insert(schemas.begin(), schema);
  }
  return true;
}

// Registering the cursor lets the database's destructor detach it.
BuiltinCursor::BuiltinCursor(BuiltinDatabase* database) : database_(database) { database_->cursors.push_back(this); }

BuiltinCursor::~BuiltinCursor() {
  // A detached cursor is already off the list.
  if (database_ == nullptr) return;
  std::vector<BuiltinCursor*>& open = database_->cursors;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// database_ is set to null so the destructor skips the list, and the cursors stop reading rows.
void BuiltinCursor::Detach() {
  if (tree_) tree_->close();
  tree_.reset();
  std::vector<BuiltinCursor*>& open = database_->cursors;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  database_ = nullptr;
}

// Slot sizes: smallint 2 bytes (narrowed from the parsed integer), integer 4, float 4, double 8,
// date or time three int16_t (6 bytes), boolean 1. A long value is written to storage first, and
// its 4-byte reference fills the slot.
bool ConvertColumnText(BuiltinDatabase* database, uint8_t typeCode, RuntimeString* text, uint8_t* slot) {
  switch (typeCode) {
    case kSmallInt: {
      auto value = static_cast<int16_t>(IntegerFromText(text));
      memcpy(slot, &value, sizeof value);
      return true;
    }
    case kInteger: {
      int32_t value = IntegerFromText(text);
      memcpy(slot, &value, sizeof value);
      return true;
    }
    case kFloat: {
      auto value = static_cast<float>(NumberFromText(text));
      memcpy(slot, &value, sizeof value);
      return true;
    }
    case kDouble: {
      double value = NumberFromText(text);
      memcpy(slot, &value, sizeof value);
      return true;
    }
    case kDate:
    case kTime: {
      int16_t fields[3];
      if (!(typeCode == kDate ? DateFromText(text, fields) : TimeFromText(text, fields))) {
        database->SetError(kErrorDateOrTime, typeCode == kDate ? "Invalid date format" : "Invalid time format");
        return false;
      }
      memcpy(slot, fields, sizeof fields);
      return true;
    }
    case kBoolean:
      slot[0] = BooleanFromText(text) ? 1 : 0;
      return true;
    case kLongVarChar:
    case kLongVarBinary: {
      uint32_t reference;
      if (!database->file->storeLargeValue(reinterpret_cast<const uint8_t*>(StringCText(text)), StringLength(text),
                                           &reference)) {
        database->SetError(kErrorLargeValue, "Error writing BLOB");
        return false;
      }
      memcpy(slot, &reference, sizeof reference);
      return true;
    }
    default:  // varchar; the string is borrowed for as long as the block is used
      memcpy(slot, &text, sizeof text);
      return true;
  }
}

// The file is opened (or created) before the handle exists. A new file gets its catalog trees
// committed at once, and an existing one has its schemas loaded. On any failure, a Database
// without an engine is returned.
RuntimeObject* OpenBuiltinDatabase(const std::string& path, bool create, StorageIo& io) {
  if (path.empty()) return FailedDatabase(101, "Invalid file path");
  const char* failure = create ? "Unable to create database" : "Unable to open database file";
  // The code is cleared first, so a sharing violation left over from an earlier call is not
  // mistaken for this one.
  SetLastError(ERROR_SUCCESS);
  std::unique_ptr<StorageFile> file = create ? createStorageFile(path, io) : openStorageFile(path, io);
  // The storage engine holds its file exclusively: a file that another program (or another
  // Database object) has open is refused untouched, and the message says why.
  if (!file && GetLastError() == ERROR_SHARING_VIOLATION)
    return FailedDatabase(100, (std::string(failure) + ": " + path + " is in use by another program").c_str());
  if (!file) return FailedDatabase(100, failure);
  auto* database = new BuiltinDatabase;
  database->file = std::move(file);
  bool ready = create ? CreateCatalogTrees(*database->file) && database->file->commit() : database->LoadSchemas();
  if (!ready) {
    // Deleting the handle closes the file through the destructor.
    delete database;
    return FailedDatabase(100, failure);
  }
  return TARNdbDatabaseFromDBDatabase(database, BuiltinEngineDefinition());
}

// For example, 'Z', 0x01, "data:main.db", 0x01, … gives "data\main.db" under the executable's
// folder. With no second 0x01, the field runs to the end of the data.
RuntimeObject* OpenBuiltinReference(const uint8_t* data, int32_t length) {
  if (data == nullptr || length < 1 || data[0] != 'Z') return nullptr;
  // The second field, between the first and the second 0x01.
  const uint8_t* end = data + length;
  const uint8_t* first = std::find(data, end, 0x01);
  if (first == end) return FailedDatabase(101, "Invalid file path");
  const uint8_t* second = std::find(first + 1, end, 0x01);
  std::string relative(first + 1, second);
  std::replace(relative.begin(), relative.end(), ':', '\\');
  if (relative.empty()) return FailedDatabase(101, "Invalid file path");
  return OpenBuiltinDatabase(ExecutableFolder() + relative, false);
}

extern "C" {

// A null folder item becomes an empty path, which OpenBuiltinDatabase answers with error 101.
RuntimeObject* newTARNDatabase(RuntimeObject* folderItem) {
  return OpenBuiltinDatabase(folderItem ? StdString(FolderItemPath(folderItem)) : std::string(), true);
}

RuntimeObject* openTARNDatabase(RuntimeObject* folderItem) {
  return OpenBuiltinDatabase(folderItem ? StdString(FolderItemPath(folderItem)) : std::string(), false);
}

}  // extern "C"
