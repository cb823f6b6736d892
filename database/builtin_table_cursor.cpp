// The built-in engine's table cursor: the rows of one table that satisfy a condition, their
// values, and deleting, identifying and updating the current row.
//
// When the condition requires the first primary key column, an integer, to lie in a range, the
// scan begins at the lower bound and ends past the upper one instead of reading the whole table:
// the rows and their order are the same. The comparisons that made the range are then true of
// every row whose key lies in it, and are not tested again.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "core/runtime_string.h"
#include "database/builtin_engine.h"
#include "database/database_objects.h"
#include "database/database_services.h"
#include "database/object_support.h"
#include "database/result_cursor.h"
#include "database/value_conversion.h"
#include "library/number_functions.h"

using namespace storage_format;

namespace {

// Condition trees deeper than this are refused rather than walked.
constexpr int kMaximumConditionDepth = 2000;

struct CursorColumn {
  std::string name;
  uint8_t fieldId;
  uint8_t typeCode;
};

struct Condition {
  ~Condition() { StringRelease(column); }
  uint8_t kind = kConditionAnd;
  RuntimeString* column = nullptr;  // as the leaf named it
  std::unique_ptr<Condition> left, right;
  uint8_t fieldId = 0;
  uint8_t typeCode = 0;
  std::unique_ptr<ConditionConstant> constant;
  bool rangeImplied = false;  // a comparison of the key range's column that the range ensures
};

bool IsLeaf(uint8_t kind) { return kind <= kConditionIsNotNull; }

// Whether the node has the copy's shape: the same kinds and, leaf by leaf, the same column
// names as written.
bool SameShape(const EngineConditionNode* node, const Condition* copy) {
  if (node == nullptr || copy == nullptr) return node == nullptr && copy == nullptr;
  if (node->kind != copy->kind) return false;
  if (IsLeaf(node->kind))
    return StringLength(node->column) == StringLength(copy->column) &&
           memcmp(StringCText(node->column), StringCText(copy->column),
                  static_cast<size_t>(StringLength(copy->column))) == 0;
  return SameShape(node->left, copy->left.get()) && SameShape(node->right, copy->right.get());
}

// The node's constants into a copy of the same shape, leaf by leaf (left before right); an
// integer given for a leaf stands for its text. index counts the leaves.
void TakeConstants(const EngineConditionNode* node, Condition* copy, const LeafIntegers* integers, size_t* index) {
  if (node == nullptr) return;
  if (IsLeaf(node->kind)) {
    size_t leaf = (*index)++;
    if (integers && leaf < integers->size() && (*integers)[leaf]) {
      copy->constant->AssignInteger(*(*integers)[leaf]);
    } else {
      copy->constant->Assign(node->constant);
    }
    return;
  }
  TakeConstants(node->left, copy->left.get(), integers, index);
  TakeConstants(node->right, copy->right.get(), integers, index);
}

// A copy of the engine condition with the field id and type of each leaf's column; false when
// a leaf names no column or the tree is malformed.
bool CopyCondition(const EngineConditionNode* node, const TableSchema& schema, int depth,
                   std::unique_ptr<Condition>* copy) {
  if (node == nullptr) return true;
  if (depth > kMaximumConditionDepth) return false;
  auto made = std::make_unique<Condition>();
  made->kind = node->kind;
  if (IsLeaf(node->kind)) {
    const ColumnInfo* column = schema.Column(StdString(node->column));
    if (column == nullptr) return false;
    made->column = StringRetain(node->column);
    made->fieldId = static_cast<uint8_t>(column->position);
    made->typeCode = column->typeCode;
    made->constant = std::make_unique<ConditionConstant>(node->constant);
  } else if (node->kind == kConditionAnd || node->kind == kConditionOr) {
    if (!CopyCondition(node->left, schema, depth + 1, &made->left) ||
        !CopyCondition(node->right, schema, depth + 1, &made->right))
      return false;
  } else {
    return false;
  }
  *copy = std::move(made);
  return true;
}

CursorValue ValueOf(const TreeCursor::FieldValue& field) {
  return field.typeCode ? CursorValue{field.typeCode, field.value, field.length} : CursorValue{};
}

// The types of a row's key values (0: no value); a key with a part of any other type has no
// condition.
bool KeyValueType(uint8_t typeCode) {
  switch (typeCode) {
    case 0:
    case kSmallInt:
    case kInteger:
    case kFloat:
    case kDouble:
    case kDate:
    case kTime:
    case kVarChar:
      return true;
    default:
      return false;
  }
}

// A row's key values: for each primary key column its type code (0 for no value), then the
// value as the record holds it. False for a type no condition names.
bool AppendKeyValue(std::string* values, const FieldLocation& field) {
  if (!KeyValueType(field.typeCode)) return false;
  values->push_back(static_cast<char>(field.typeCode));
  if (field.size > 0) values->append(reinterpret_cast<const char*>(field.value), static_cast<size_t>(field.size));
  return true;
}

// "[k1]=value and [k2]=value" from the key values of a row (a key column without a value "is
// null"), or from the values of the key columns themselves.
class KeyConditionForm : public RowKeyForm {
 public:
  explicit KeyConditionForm(std::vector<std::string> names) : names_(std::move(names)) {}

  void AppendCondition(std::string_view values, std::string* condition) const override {
    const char* at = values.data();
    const char* end = at + values.size();
    for (const std::string& name : names_) {
      if (at == end) return;
      auto type = static_cast<uint8_t>(*at++);
      if (type == 0) {
        AppendPart(name, CursorValue{}, condition);
        continue;
      }
      auto* bytes = reinterpret_cast<const uint8_t*>(at);
      int32_t size = FieldValueSize(type, bytes, static_cast<int32_t>(end - at));
      if (size < 0) {
        // A damaged value ends the text after its name, as it always has.
        AppendName(name, condition);
        *condition += '=';
        return;
      }
      at += size;
      alignas(8) uint8_t copy[8];
      AppendPart(name, ValueOf(TreeCursor::ValueAt(FieldLocation{type, bytes, size}, copy)), condition);
    }
  }

  bool AppendConditionOfValues(const CursorValue* parts, size_t count, std::string* condition) const override {
    if (count != names_.size()) return false;
    for (size_t index = 0; index < count; index++)
      if (!KeyValueType(parts[index].typeCode)) return false;
    for (size_t index = 0; index < count; index++) AppendPart(names_[index], parts[index], condition);
    return true;
  }

 private:
  // "[k]", after " and " past the first part.
  void AppendName(const std::string& name, std::string* condition) const {
    if (&name != &names_.front()) *condition += " and ";
    *condition += name;
  }
  // "[k]=value" or "[k] is null".
  void AppendPart(const std::string& name, const CursorValue& value, std::string* condition) const {
    AppendName(name, condition);
    const uint8_t type = value.typeCode;
    if (type == kValueNull) {
      *condition += " is null";
      return;
    }
    *condition += '=';
    char text[48];
    if (type == kVarChar) {
      *condition += SqlLiteral(std::string(static_cast<const char*>(value.value), static_cast<size_t>(value.length)));
    } else if (type == kSmallInt || type == kInteger) {
      int32_t number = 0;
      IntegerOfValue(value, &number);
      condition->append(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, number).ptr - text));
    } else if (type == kFloat || type == kDouble) {
      RuntimeString* number = ValueText(value);
      *condition += StdString(number);
      StringRelease(number);
    } else {  // a date or time
      int16_t parts[3] = {};
      memcpy(parts, value.value, std::min<size_t>(sizeof parts, static_cast<size_t>(std::max(value.length, 0))));
      snprintf(text, sizeof text, type == kDate ? "'%d-%d-%d'" : "'%d:%d:%d'", parts[0], parts[1], parts[2]);
      *condition += text;
    }
  }

  std::vector<std::string> names_;  // of the primary key columns, bracketed
};

class TableCursor : public BuiltinCursor {
 public:
  TableCursor(BuiltinDatabase* database, std::shared_ptr<TableSchema> schema)
      : BuiltinCursor(database), schema_(std::move(schema)) {}

  bool Prepare(SqlNameList* names, EngineConditionNode* condition) {
    for (SqlNameList* name = names; name; name = name->next) {
      if (StringEqualsFolded(name->name, "*")) {
        for (const ColumnInfo& column : schema_->columns)
          columns_.push_back({column.name, static_cast<uint8_t>(column.position), column.typeCode});
        continue;
      }
      const ColumnInfo* column = schema_->Column(StdString(name->name));
      if (column == nullptr) return false;
      columns_.push_back({column->name, static_cast<uint8_t>(column->position), column->typeCode});
    }
    if (!CopyCondition(condition, *schema_, 0, &condition_)) return false;
    tree_ = database_->file->openTree(schema_->TreeName(), schema_->primaryKey);
    if (!tree_) return false;
    PlanKeyRange();
    return true;
  }

  int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()); }

  RuntimeString* ColumnName(int32_t column) const {
    if (!InRange(column)) return nullptr;
    const std::string& name = columns_[static_cast<size_t>(column)].name;
    return StringFromBytes(name.data(), static_cast<int32_t>(name.size()));
  }

  void ColumnValue(int32_t column, const void** value, uint8_t* typeCode, int32_t* length) {
    *value = nullptr;
    *typeCode = kValueNull;
    *length = 0;
    if (!InRange(column) || !Readable()) return;
    TreeCursor::FieldValue field = Field(columns_[static_cast<size_t>(column)].fieldId);
    if (field.typeCode == 0) return;
    *typeCode = field.typeCode;
    if (field.typeCode == kLongVarChar || field.typeCode == kLongVarBinary) {
      uint32_t reference;
      memcpy(&reference, field.value, 4);
      if (!database_->file->readLargeValue(reference, &largeValue_)) largeValue_.clear();
      static const uint8_t nothing = 0;
      *value = largeValue_.empty() ? &nothing : largeValue_.data();
      *length = static_cast<int32_t>(largeValue_.size());
      return;
    }
    *value = field.value;
    *length = field.length;
  }

  void ReleaseValue() {
    if (largeValue_.capacity() == 0) return;
    largeValue_.clear();
    largeValue_.shrink_to_fit();
  }

  bool NextRow() {
    if (database_ == nullptr || !tree_ || ended_) return false;
    if (!started_) {
      started_ = true;
      // A cursor given a new condition starts again from the beginning or its lower bound.
      if (hasLower_) {
        IntegerKeyPart(lower_, &seekKey_);
      } else {
        seekKey_.clear();
      }
      if ((hasLower_ || rebound_) && !tree_->seek(seekKey_)) return End();
    }
    record_ = nullptr;
    while (tree_->nextMatching(&record_, &recordLength_)) {
      recordChanges_ = database_->file->Changes();
      bool inRange = false;
      if (hasLower_ || hasUpper_) {
        FieldLocation key = Locate(rangeField_);
        if (key.typeCode == kInteger) {
          auto number = static_cast<int32_t>(LoadBig32(key.value));
          if (hasUpper_ && number > upper_) break;
          inRange = !hasLower_ || number >= lower_;
        }
      }
      if (Satisfied(condition_.get(), inRange)) {
        keyValuesKnown_ = conditionKnown_ = false;
        return true;
      }
    }
    return End();
  }

  void DeleteRow() {
    if (Readable() && !tree_->deleteCurrent()) database_->SetError(kErrorStorage, "Unable to delete the record");
  }

  // The condition is made once per row, for every column that asks; the key texts once.
  bool RowKey(int32_t column, const char** key, int32_t* keyLength, const char** condition, int32_t* conditionLength) {
    if (!InRange(column) || !Readable() || !KeyValues()) return false;
    if (!conditionKnown_) {
      conditionText_.clear();
      keyForm_->AppendCondition(keyValues_, &conditionText_);
      conditionKnown_ = true;
    }
    const std::string& keyText = KeyText(column);
    *key = keyText.data();
    *keyLength = static_cast<int32_t>(keyText.size());
    *condition = conditionText_.data();
    *conditionLength = static_cast<int32_t>(conditionText_.size());
    return true;
  }

  // The same in parts: the key values of the current row, which keyForm_ makes the condition of.
  bool RowKeyValues(int32_t column, std::string_view* key, const std::shared_ptr<const RowKeyForm>** form,
                    std::string_view* values) {
    if (!InRange(column) || !Readable() || !KeyValues()) return false;
    *key = KeyText(column);
    *form = &keyForm_;
    *values = keyValues_;
    return true;
  }

  // How any row's key of a column is made from values of the cursor's own columns: its key
  // text, its form, and the columns holding the primary key's parts, in order. False when a
  // part is no column of the cursor's.
  bool RowKeyPlan(int32_t column, std::string* key, std::shared_ptr<const RowKeyForm>* form,
                  std::vector<int32_t>* parts) {
    if (!InRange(column)) return false;
    MakeKeyForm();
    if (!keyNamed_) return false;
    parts->clear();
    for (uint8_t position : schema_->primaryKey) {
      auto holder = std::find_if(columns_.begin(), columns_.end(),
                                 [&](const auto& candidate) { return candidate.fieldId == position; });
      if (holder == columns_.end()) return false;
      parts->push_back(static_cast<int32_t>(holder - columns_.begin()));
    }
    *key = KeyText(column);
    *form = keyForm_;
    return true;
  }

  // The integer of a column of the current row, read where the record holds it; false for a
  // value of any other type or none.
  bool Integer(int32_t column, int32_t* value) {
    return InRange(column) && Readable() &&
           IntegerOfValue(ValueOf(Field(columns_[static_cast<size_t>(column)].fieldId)), value);
  }

  void UpdateRow(CursorFieldEdit* edits);

  // The cursor made again for another condition, as the join makes its inner ones once per
  // outer row; false (nothing changed) when the tree cursor was closed or a leaf names no
  // column.
  bool Rebind(EngineConditionNode* condition, const LeafIntegers* integers) {
    if (database_ == nullptr || !tree_ || !tree_->isOpen()) return false;
    // The join gives the same predicates with new constants, row after row, in the same tree.
    bool same = (shapeOf_ && condition == shapeOf_) || SameShape(condition, condition_.get());
    if (!same) {
      std::unique_ptr<Condition> copy;
      if (!CopyCondition(condition, *schema_, 0, &copy)) return false;
      condition_ = std::move(copy);
      rangeLeavesKnown_ = false;
    }
    shapeOf_ = condition;
    if (same || integers) {
      size_t leaves = 0;
      TakeConstants(condition, condition_.get(), integers, &leaves);
    }
    started_ = ended_ = hasLower_ = hasUpper_ = false;
    rebound_ = true;
    PlanKeyRange();
    return true;
  }

 private:
  bool InRange(int32_t column) const { return column >= 0 && column < ColumnCount(); }
  bool Readable() const { return database_ && tree_ && started_ && !ended_; }

  // The current row's key values, gathered once per row (from the record, where they are only
  // copied); false when a primary key column is unknown or of a type no condition names.
  bool KeyValues() {
    if (keyValuesKnown_) return keyValuesValid_;
    MakeKeyForm();
    keyValues_.clear();
    keyValuesValid_ = keyNamed_;
    for (size_t index = 0; index < schema_->primaryKey.size() && keyValuesValid_; index++)
      keyValuesValid_ = AppendKeyValue(&keyValues_, Locate(schema_->primaryKey[index]));
    keyValuesKnown_ = true;
    return keyValuesValid_;
  }

  // The form of the row keys' conditions, made once; keyNamed_ says whether it names every part.
  void MakeKeyForm() {
    if (keyForm_) return;
    std::vector<std::string> names;
    for (uint8_t position : schema_->primaryKey) {
      const ColumnInfo* keyColumn = schema_->ColumnAt(position);
      keyNamed_ = keyNamed_ && keyColumn;
      names.push_back(keyColumn ? "[" + keyColumn->name + "]" : std::string());
    }
    keyForm_ = std::make_shared<KeyConditionForm>(std::move(names));
  }

  // "table!column", made once per column.
  const std::string& KeyText(int32_t column) {
    if (keyTexts_.empty()) keyTexts_.resize(columns_.size());
    std::string& keyText = keyTexts_[static_cast<size_t>(column)];
    if (keyText.empty()) keyText = schema_->name + "!" + columns_[static_cast<size_t>(column)].name;
    return keyText;
  }

  bool End() {
    // Records an update moved go in now, where this scan no longer meets them. A tree cursor
    // without any stays open, on its pages, for a new condition.
    if (tree_ && tree_->HasDeferred() && !tree_->close() && database_)
      database_->SetError(kErrorStorage, "Unable to write a moved record");
    ended_ = true;
    return false;
  }

  // inRange: the row's key is an integer within the planned range.
  bool Satisfied(const Condition* node, bool inRange) {
    if (node == nullptr) return true;
    if (node->kind == kConditionAnd)
      return Satisfied(node->left.get(), inRange) && Satisfied(node->right.get(), inRange);
    if (node->kind == kConditionOr)
      return Satisfied(node->left.get(), inRange) || Satisfied(node->right.get(), inRange);
    if (inRange && node->rangeImplied) return true;
    FieldLocation found = Locate(node->fieldId);
    if (found.typeCode == kInteger && node->kind <= kConditionNotEqual) {
      // The most common test, made here: an integer against the constant read as one.
      auto value = static_cast<int32_t>(LoadBig32(found.value));
      int32_t bound = node->constant->Integer();
      return OrderSatisfies(value < bound ? -1 : value > bound ? 1 : 0, node->kind);
    }
    return ValueSatisfies(ValueOf(TreeCursor::ValueAt(found, fieldCopy_)), node->kind, *node->constant);
  }

  // Where a field of the current row lies, its record found once for every field read from it
  // (and again after any change to the file's pages).
  FieldLocation Locate(uint8_t fieldId) {
    if (record_ == nullptr || recordChanges_ != database_->file->Changes()) {
      record_ = tree_->currentRecord(&recordLength_);
      recordChanges_ = database_->file->Changes();
      if (record_ == nullptr) return FieldLocation{};
    }
    return FindFieldOfValid(record_, recordLength_, fieldId);
  }

  // A field of the current row.
  TreeCursor::FieldValue Field(uint8_t fieldId) { return TreeCursor::ValueAt(Locate(fieldId), fieldCopy_); }

  // The leaves joined by AND at the top that compare the first key column, an integer.
  void FindRangeLeaves() {
    rangeLeavesKnown_ = true;
    rangeLeaves_.clear();
    if (schema_->primaryKey.empty()) return;
    const ColumnInfo* first = schema_->ColumnAt(schema_->primaryKey[0]);
    if (first == nullptr || first->typeCode != kInteger) return;
    rangeField_ = static_cast<uint8_t>(first->position);
    std::vector<Condition*> pending(1, condition_.get());
    while (!pending.empty()) {
      Condition* node = pending.back();
      pending.pop_back();
      if (node == nullptr) continue;
      if (node->kind == kConditionAnd) {
        pending.push_back(node->left.get());
        pending.push_back(node->right.get());
        continue;
      }
      if (node->kind == kConditionOr || node->fieldId != rangeField_) continue;
      node->rangeImplied = node->kind <= kConditionGreaterOrEqual;  // the kinds folded into the range
      rangeLeaves_.push_back(node);
    }
  }

  // The bounds that the leaves joined by AND at the top put on the first key column. Those
  // leaves depend only on the condition's shape: they are found once for each shape.
  void PlanKeyRange() {
    if (!rangeLeavesKnown_) FindRangeLeaves();
    if (rangeLeaves_.empty()) return;
    int64_t lower = INT64_MIN, upper = INT64_MAX;
    for (const Condition* node : rangeLeaves_) {
      int64_t bound = node->constant->Integer();
      switch (node->kind) {
        case kConditionEqual:
          lower = std::max(lower, bound);
          upper = std::min(upper, bound);
          break;
        case kConditionGreater:
          lower = std::max(lower, bound + 1);
          break;
        case kConditionGreaterOrEqual:
          lower = std::max(lower, bound);
          break;
        case kConditionLess:
          upper = std::min(upper, bound - 1);
          break;
        case kConditionLessOrEqual:
          upper = std::min(upper, bound);
          break;
        default:
          break;
      }
    }
    // An empty range reads nothing; bounds outside the integers leave that side open.
    if (lower > upper || lower > INT32_MAX || upper < INT32_MIN) {
      ended_ = true;
      return;
    }
    if (lower > INT32_MIN) {
      hasLower_ = true;
      lower_ = static_cast<int32_t>(lower);
    }
    if (upper < INT32_MAX) {
      hasUpper_ = true;
      upper_ = static_cast<int32_t>(upper);
    }
  }

  std::shared_ptr<TableSchema> schema_;
  std::vector<CursorColumn> columns_;
  std::unique_ptr<Condition> condition_;
  bool started_ = false;
  bool ended_ = false;
  bool rebound_ = false;
  bool hasLower_ = false, hasUpper_ = false;
  int32_t lower_ = 0, upper_ = 0;
  uint8_t rangeField_ = 0;
  std::vector<const Condition*> rangeLeaves_;  // of the condition's shape, by FindRangeLeaves
  bool rangeLeavesKnown_ = false;
  const EngineConditionNode* shapeOf_ = nullptr;  // the tree condition_ was last given from
  ByteString seekKey_;                            // reused by each scan's first seek
  const uint8_t* record_ = nullptr;               // the current row's, when found
  int32_t recordLength_ = 0;
  uint64_t recordChanges_ = 0;
  alignas(8) uint8_t fieldCopy_[8];
  ByteString largeValue_;
  std::vector<std::string> keyTexts_;
  std::shared_ptr<const RowKeyForm> keyForm_;
  bool keyNamed_ = true;  // every primary key column is known
  // The current row's key values and condition, once made.
  std::string keyValues_, conditionText_;
  bool keyValuesKnown_ = false, keyValuesValid_ = false, conditionKnown_ = false;
};

void TableCursor::UpdateRow(CursorFieldEdit* edits) {
  if (!Readable()) return;
  database_->ClearError();
  keyValuesKnown_ = conditionKnown_ = false;  // the key may change
  const std::vector<ColumnInfo>& columns = schema_->columns;
  BuiltinDatabase::RowUpdate& update = database_->rowUpdate;
  std::vector<FieldFormat>& formats = update.formats;
  std::vector<uint64_t>& block = update.block;
  std::vector<RuntimeString*>& copies = update.copies;
  std::vector<uint32_t>& replacedLargeValues = update.replacedLargeValues;
  formats.clear();
  block.assign(columns.size(), 0);
  copies.clear();
  replacedLargeValues.clear();
  bool converted = true;
  for (size_t index = 0; index < columns.size() && converted; index++) {
    const ColumnInfo& column = columns[index];
    auto* slot = reinterpret_cast<uint8_t*>(&block[index]);
    FieldFormat format{static_cast<uint8_t>(column.position), column.typeCode, static_cast<int32_t>(index * 8)};
    CursorFieldEdit* edit = edits;
    while (edit && !(InRange(edit->column) && columns_[static_cast<size_t>(edit->column)].fieldId == column.position))
      edit = edit->next;
    TreeCursor::FieldValue current = tree_->field(static_cast<uint8_t>(column.position));
    bool isLong = column.typeCode == kLongVarChar || column.typeCode == kLongVarBinary;
    if (edit) {
      converted = ConvertColumnText(database_, column.typeCode, edit->text, slot);
      if (isLong && current.typeCode == column.typeCode) {
        uint32_t reference;
        memcpy(&reference, current.value, 4);
        replacedLargeValues.push_back(reference);
      }
    } else if (current.typeCode == 0 || current.typeCode != column.typeCode) {
      format.typeCode = 0xFF;  // absent: left out of the record
    } else if (column.typeCode == kVarChar) {
      RuntimeString* copy = StringFromBytes(current.value, current.length);
      copies.push_back(copy);
      memcpy(slot, &copy, sizeof copy);
    } else {
      memcpy(slot, current.value, static_cast<size_t>(std::min<int32_t>(current.length, 8)));
    }
    formats.push_back(format);
  }
  ByteString& record = update.record;
  ByteString& key = update.key;
  if (converted) {
    auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
    int32_t count = static_cast<int32_t>(formats.size());
    bool encoded = encodeRecord(bytes, formats.data(), count, &record);
    if (encoded) RecordKey(record.data(), static_cast<int32_t>(record.size()), schema_->primaryKey, &key);
    if (encoded && tree_->replaceCurrent(record, key)) {
      // The old long values go only once the row no longer refers to them.
      for (uint32_t reference : replacedLargeValues) database_->file->deleteLargeValue(reference);
    } else {
      database_->SetError(kErrorStorage, "Unable to write the record to " + schema_->name);
    }
  }
  for (RuntimeString* copy : copies) StringRelease(copy);
}

TableCursor* Cursor(void* handle) { return static_cast<TableCursor*>(handle); }

void CloseCursor(void* handle) { delete Cursor(handle); }
int32_t ColumnCount(void* handle) { return Cursor(handle)->ColumnCount(); }
RuntimeString* ColumnName(void* handle, int32_t column) { return Cursor(handle)->ColumnName(column); }
void ColumnValue(void* handle, int32_t column, const void** value, uint8_t* typeCode, int32_t* length) {
  Cursor(handle)->ColumnValue(column, value, typeCode, length);
}
void ReleaseValue(void* handle) { Cursor(handle)->ReleaseValue(); }
bool NextRow(void* handle) { return Cursor(handle)->NextRow(); }
void DeleteRow(void* handle) { Cursor(handle)->DeleteRow(); }
bool RowKey(void* handle, int32_t column, const char** key, int32_t* keyLength, const char** condition,
            int32_t* conditionLength) {
  return Cursor(handle)->RowKey(column, key, keyLength, condition, conditionLength);
}
void UpdateRow(void* handle, CursorFieldEdit* edits) { Cursor(handle)->UpdateRow(edits); }

const DatabaseCursorDefinition tableCursorDefinition = {4,       0,           CloseCursor,  ColumnCount, ColumnName,
                                                        nullptr, ColumnValue, ReleaseValue, NextRow,     DeleteRow,
                                                        nullptr, RowKey,      UpdateRow};

}  // namespace

namespace {

// The table cursor behind a cursor object of this engine's, or null for any other.
TableCursor* OwnTableCursor(RuntimeObject* cursor) {
  DatabaseCursorObject* object = cursor ? AsCursor(cursor) : nullptr;
  return object && object->handle && object->definition == &tableCursorDefinition ? Cursor(object->handle) : nullptr;
}

}  // namespace

std::optional<bool> TableCursorRowKeyValues(RuntimeObject* cursor, int32_t column, std::string_view* key,
                                            const std::shared_ptr<const RowKeyForm>** form, std::string_view* values) {
  TableCursor* table = OwnTableCursor(cursor);
  if (table == nullptr) return std::nullopt;
  return table->RowKeyValues(column, key, form, values);
}

std::optional<bool> TableCursorInteger(RuntimeObject* cursor, int32_t column, int32_t* value) {
  TableCursor* table = OwnTableCursor(cursor);
  if (table == nullptr) return std::nullopt;
  return table->Integer(column, value);
}

std::optional<bool> TableCursorRowKeyPlan(RuntimeObject* cursor, int32_t column, std::string* key,
                                          std::shared_ptr<const RowKeyForm>* form, std::vector<int32_t>* parts) {
  TableCursor* table = OwnTableCursor(cursor);
  if (table == nullptr) return std::nullopt;
  return table->RowKeyPlan(column, key, form, parts);
}

bool RebindTableCursor(RuntimeObject* cursor, EngineConditionNode* condition, const LeafIntegers* integers) {
  TableCursor* table = OwnTableCursor(cursor);
  if (table == nullptr || !table->Rebind(condition, integers)) return false;
  DatabaseCursorObject* object = AsCursor(cursor);
  FreeEdits(object->edits);
  object->edits = nullptr;
  object->editing = 0;
  object->rowCounter = 0;
  cursorMoveNext(cursor);
  object->beforeData = object->endOfData;
  return true;
}

RuntimeObject* OpenTableCursor(BuiltinDatabase* database, RuntimeString* table, SqlNameList* columns,
                               EngineConditionNode* condition) {
  database->ClearError();
  std::shared_ptr<TableSchema> schema = database->Find(StdString(table));
  if (!schema) {
    database->SetError(kErrorUnknownTable, "Unknown table " + StdString(table));
    return nullptr;
  }
  auto* cursor = new TableCursor(database, schema);
  if (!cursor->Prepare(columns, condition)) {
    delete cursor;
    return nullptr;
  }
  return TARNdbCursorFromDBCursor(cursor, &tableCursorDefinition);
}
