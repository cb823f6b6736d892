// DatabaseRecord, a list of (column name, value text) pairs, and ScrollableCursor, every row of
// a cursor read into memory as text so that rows can be reached by number.
#include <vector>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/database_services.h"
#include "database/object_support.h"

// Each cell: the value's text and, where the cursor can identify the row, its key and condition.
class ScrollableRows {
 public:
  // The cell strings are released by ~ScrollableRows. key and condition are null when the cursor
  // gave none.
  struct Cell {
    RuntimeString* text;
    RuntimeString* key;
    RuntimeString* condition;
  };
  // Releases the text, key and condition of every cell of every row.
  ~ScrollableRows() {
    for (const std::vector<Cell>& row : rows)
      for (const Cell& cell : row) {
        StringRelease(cell.text);
        StringRelease(cell.key);
        StringRelease(cell.condition);
      }
  }
  std::vector<std::vector<Cell>> rows;
};

namespace {

// Positions count from 1. Index 0 or less, or any index past the list's end, gives null.
SqlAssignment* PairAt(RuntimeObject* record, int32_t index) {
  SqlAssignment* pair = record ? AsRecord(record)->pairs : nullptr;
  for (int32_t position = 1; pair && position < index; position++) pair = pair->next;
  return index >= 1 ? pair : nullptr;
}

// Names are matched with StringEqualsFolded, and the first matching pair wins.
SqlAssignment* PairNamed(RuntimeObject* record, const RuntimeString* name) {
  for (SqlAssignment* pair = record ? AsRecord(record)->pairs : nullptr; pair; pair = pair->next)
    if (StringEqualsFolded(pair->column, name)) return pair;
  return nullptr;
}

// rowKey is asked only when the cursor has a handle and its definition supplies rowKey. Otherwise
// key and condition stay null.
ScrollableRows::Cell ReadCell(RuntimeObject* cursor, int32_t column) {
  ScrollableRows::Cell cell{CursorColumnText(cursor, column), nullptr, nullptr};
  const DatabaseCursorDefinition* definition = AsCursor(cursor)->definition;
  const char *key = nullptr, *condition = nullptr;
  int32_t keyLength = 0, conditionLength = 0;
  if (AsCursor(cursor)->handle && definition && definition->rowKey &&
      definition->rowKey(AsCursor(cursor)->handle, column, &key, &keyLength, &condition, &conditionLength)) {
    // A null pointer from rowKey gives length 0, whatever length it reported.
    cell.key = StringFromBytes(key, key ? keyLength : 0);
    cell.condition = StringFromBytes(condition, condition ? conditionLength : 0);
  }
  return cell;
}

}  // namespace

// Resets rows and rowCount after deleting, so a second call, such as the one the constructor
// makes, deletes nothing twice.
void FinaliseScrollableCursor(RuntimeObject* object, ClassRecord*) {
  delete AsScrollable(object)->rows;
  AsScrollable(object)->rows = nullptr;
  AsScrollable(object)->rowCount = 0;
}

extern "C" {

RuntimeString* getDatabaseRecordColumn(RuntimeObject* record, RuntimeString* name) {
  SqlAssignment* pair = PairNamed(record, name);
  return pair ? StringRetain(pair->value) : nullptr;
}

// An existing column's value is replaced. A new column is prepended, so it becomes pair 1 for
// DatabaseRecordGetIndString.
void setDatabaseRecordColumn(RuntimeObject* record, RuntimeString* name, RuntimeString* value) {
  if (record == nullptr) return;
  if (SqlAssignment* pair = PairNamed(record, name)) {
    StringAssign(&pair->value, &value);
    return;
  }
  PrependRecordPair(record, name, value);
}

}  // extern "C"

int32_t DatabaseRecordFieldCount(RuntimeObject* record) {
  int32_t count = 0;
  for (SqlAssignment* pair = record ? AsRecord(record)->pairs : nullptr; pair; pair = pair->next) count++;
  return count;
}

RuntimeString* DatabaseRecordGetIndString(RuntimeObject* record, int32_t index) {
  SqlAssignment* pair = PairAt(record, index);
  return pair ? StringRetain(pair->value) : nullptr;
}

void ScrollableCursorConstructor(RuntimeObject* scrollable, RuntimeObject* cursor) {
  if (scrollable == nullptr) return;
  // Drops any rows from an earlier construction before new ones are read.
  FinaliseScrollableCursor(scrollable, nullptr);
  auto* rows = new ScrollableRows;
  ScrollableCursorObject* object = AsScrollable(scrollable);
  object->rows = rows;
  object->columnCount = CursorColumnCount(cursor);
  if (cursor == nullptr) return;
  RuntimeLockObject(cursor);
  // The cursor stays locked while every remaining row is read cell by cell. Reading stops at the
  // end or when the cursor has no handle.
  while (!CursorAtEnd(cursor) && AsCursor(cursor)->handle) {
    std::vector<ScrollableRows::Cell> row;
    row.reserve(static_cast<size_t>(object->columnCount));
    for (int32_t column = 0; column < object->columnCount; column++) row.push_back(ReadCell(cursor, column));
    rows->rows.push_back(std::move(row));
    cursorMoveNext(cursor);
  }
  object->rowCount = static_cast<int32_t>(rows->rows.size());
  RuntimeUnlockObject(cursor);
}

int32_t ScrollableCursorGetCount(RuntimeObject* scrollable) {
  return scrollable ? AsScrollable(scrollable)->rowCount : 0;
}

RuntimeObject* ScrollableCursorGetRow(RuntimeObject* scrollable, int32_t index) {
  // Rows are numbered from 1. Index 0, an index past rowCount, or a null scrollable (count 0)
  // gives null.
  if (index < 1 || index > ScrollableCursorGetCount(scrollable)) return nullptr;
  const std::vector<ScrollableRows::Cell>& row = AsScrollable(scrollable)->rows->rows[static_cast<size_t>(index - 1)];
  RuntimeObject* record = NewDatabaseRecord();
  // Prepended last column first, so the list reads in column order.
  for (size_t column = row.size(); column-- > 0;) PrependRecordPair(record, nullptr, row[column].text);
  return record;
}
