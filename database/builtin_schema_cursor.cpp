// The built-in engine's schema cursors: the user tables by name (sys$tables), and the columns of
// one table by name (its sys$fields records).
#include <cstring>

#include "core/runtime_string.h"
#include "database/builtin_engine.h"
#include "database/database_objects.h"
#include "database/database_services.h"
#include "database/value_conversion.h"

using namespace storage_format;

namespace {

// One column of a schema cursor: the catalog field it reads and how it reports it.
enum class Report { Text, TypeCode, Present, Flag };

// fieldId is the catalog field the column reads, for example 2 for a column's name in sys$fields.
struct SchemaColumn {
  const char* name;
  uint8_t fieldId;
  Report report;
};

// The tables cursor lists only names, read from field 1 of sys$tables.
const SchemaColumn tableColumns[] = {{"TableName", 1, Report::Text}};

// AllowNull reports the stored flag as it is: true for a column that accepts NULL.
const SchemaColumn fieldColumns[] = {{"ColumnName", 2, Report::Text},
                                     {"FieldType", 4, Report::TypeCode},
                                     {"IsPrimary", 5, Report::Present},
                                     {"AllowNull", 3, Report::Flag}};

// Reads catalog records through the tree cursor it owns. Column values point into the tree's
// current record or into the small_ and flag_ members, so a value stays valid only until the next
// call.
class SchemaCursor : public BuiltinCursor {
 public:
  // N, the array's length, becomes the column count.
  template <size_t N>
  SchemaCursor(BuiltinDatabase* database, const SchemaColumn (&columns)[N])
      : BuiltinCursor(database), columns_(columns), count_(N) {}

  bool Open(const char* tree, const KeyFieldList& key, const ByteString* prefix) {
    tree_ = database_->file->openTree(tree, key, prefix);
    return tree_ != nullptr;
  }

  int32_t ColumnCount() const { return count_; }

  RuntimeString* ColumnName(int32_t column) const {
    return column >= 0 && column < count_ ? StringFromCString(columns_[column].name) : nullptr;
  }

  void ColumnValue(int32_t column, const void** value, uint8_t* typeCode, int32_t* length) {
    *value = nullptr;
    *typeCode = kValueNull;
    *length = 0;
    // Out-of-range columns, calls before the first row or after the last, and a detached cursor
    // all report NULL.
    if (column < 0 || column >= count_ || !onRow_ || database_ == nullptr) return;
    TreeCursor::FieldValue field = tree_->field(columns_[column].fieldId);
    int16_t number = 0;
    if (field.typeCode == kSmallInt) memcpy(&number, field.value, 2);
    switch (columns_[column].report) {
      case Report::Text:
        if (field.typeCode != kVarChar) return;
        *value = field.value;
        *typeCode = kVarChar;
        *length = field.length;
        return;
      case Report::TypeCode:
        // A type code that is not stored as a smallint reports 255.
        small_ = field.typeCode == kSmallInt ? number : 255;
        *value = &small_;
        *typeCode = kSmallInt;
        *length = 2;
        return;
      case Report::Present:
      case Report::Flag:
        // For IsPrimary, the key field exists only for key columns, with a place of 1 or more, so
        // absence or 0 reports false.
        flag_ = field.typeCode == kSmallInt && number != 0;
        *value = &flag_;
        *typeCode = kBoolean;
        *length = 1;
        return;
    }
  }

  // Once detached, the cursor reports no more rows.
  bool NextRow() {
    onRow_ = database_ && tree_ && tree_->nextMatching();
    return onRow_;
  }

 private:
  const SchemaColumn* columns_;
  int32_t count_;
  bool onRow_ = false;
  int16_t small_ = 0;
  uint8_t flag_ = 0;
};

SchemaCursor* Cursor(void* handle) { return static_cast<SchemaCursor*>(handle); }

void CloseCursor(void* handle) { delete Cursor(handle); }
int32_t ColumnCount(void* handle) { return Cursor(handle)->ColumnCount(); }
RuntimeString* ColumnName(void* handle, int32_t column) { return Cursor(handle)->ColumnName(column); }
void ColumnValue(void* handle, int32_t column, const void** value, uint8_t* typeCode, int32_t* length) {
  Cursor(handle)->ColumnValue(column, value, typeCode, length);
}
// Nothing is released, because values are borrowed from the record or the cursor.
void ReleaseValue(void*) {}
bool NextRow(void* handle) { return Cursor(handle)->NextRow(); }

const DatabaseCursorDefinition schemaCursorDefinition = {4,       0,           CloseCursor,  ColumnCount, ColumnName,
                                                         nullptr, ColumnValue, ReleaseValue, NextRow,     nullptr,
                                                         nullptr, nullptr,     nullptr};

// Deleting an unopened cursor also removes it from the database's cursor list, through the
// BuiltinCursor destructor.
RuntimeObject* Wrap(SchemaCursor* cursor, bool opened) {
  if (!opened) {
    delete cursor;
    return nullptr;
  }
  return TARNdbCursorFromDBCursor(cursor, &schemaCursorDefinition);
}

}  // namespace

RuntimeObject* OpenTableSchemaCursor(BuiltinDatabase* database) {
  auto* cursor = new SchemaCursor(database, tableColumns);
  return Wrap(cursor, cursor->Open(kTablesTree, KeyFieldList{1}, nullptr));
}

// Appends names in the cache's order (by column name), the same order as the field schema cursor's
// walk.
bool BuiltinColumnNames(RuntimeObject* database, const std::string& table, std::vector<std::string>* names) {
  DatabaseObject* object = AsDatabase(database);
  if (object->definition != BuiltinEngineDefinition() || object->handle == nullptr) return false;
  auto* builtin = static_cast<BuiltinDatabase*>(object->handle);
  builtin->ClearError();
  std::shared_ptr<TableSchema> schema = builtin->Find(table);
  if (!schema) return false;
  names->reserve(names->size() + schema->columns.size());
  for (const ColumnInfo& column : schema->columns) names->push_back(column.name);
  return true;
}

// An unknown table gives null with the error code cleared.
RuntimeObject* OpenFieldSchemaCursor(BuiltinDatabase* database, RuntimeString* table) {
  database->ClearError();
  std::shared_ptr<TableSchema> schema = database->Find(StdString(table));
  if (!schema) return nullptr;
  auto* cursor = new SchemaCursor(database, fieldColumns);
  ByteString prefix = IntegerKeyPart(schema->id);
  // Keyed by table id and name, with the id as prefix: one table's columns, in name order.
  return Wrap(cursor, cursor->Open(kFieldsTree, KeyFieldList{0, 2}, &prefix));
}
