// The cursor definition through which a DatabaseCursor reads the result of a SELECT.
#include "database/result_cursor.h"

#include "database/database_services.h"

namespace {

// The handle these entry points receive is the ResultCursor passed to TARNdbCursorFromDBCursor
// below.
ResultCursor* Cursor(void* handle) { return static_cast<ResultCursor*>(handle); }

// Deletes the ResultCursor, ending its life together with the DatabaseCursor's handle.
void CloseCursor(void* handle) { delete Cursor(handle); }

int32_t ColumnCount(void* handle) { return Cursor(handle)->ShownColumns(); }

RuntimeString* ColumnName(void* handle, int32_t column) {
  // A column outside the shown columns has no name.
  if (column < 0 || column >= Cursor(handle)->ShownColumns()) return nullptr;
  return Cursor(handle)->ColumnName(column);
}

void ColumnValue(void* handle, int32_t column, const void** value, uint8_t* typeCode, int32_t* length) {
  CursorValue read;
  // A column out of range reports a default-constructed CursorValue.
  if (column >= 0 && column < Cursor(handle)->ShownColumns()) read = Cursor(handle)->Value(column);
  *value = read.value;
  *typeCode = read.typeCode;
  *length = read.length;
}

void ReleaseValue(void* handle) { Cursor(handle)->ReleaseValue(); }

bool NextRow(void* handle) { return Cursor(handle)->Next(); }

void DeleteRow(void* handle) { Cursor(handle)->DeleteRow(); }

void UpdateRow(void* handle, CursorFieldEdit* edits) { Cursor(handle)->UpdateRow(edits); }

bool RowKey(void* handle, int32_t column, const char** key, int32_t* keyLength, const char** condition,
            int32_t* conditionLength) {
  ResultCursor* cursor = Cursor(handle);
  std::string_view keyText, conditionText;
  // Only shown columns for which the cursor supplies a key give a result.
  if (column < 0 || column >= cursor->ShownColumns() || !cursor->RowKey(column, &keyText, &conditionText)) return false;
  // The texts are copied into the cursor's own strings, so the returned pointers stay valid until
  // the next RowKey call on it or its close.
  cursor->keyText.assign(keyText);
  cursor->conditionText.assign(conditionText);
  *key = cursor->keyText.data();
  *keyLength = static_cast<int32_t>(cursor->keyText.size());
  *condition = cursor->conditionText.data();
  *conditionLength = static_cast<int32_t>(cursor->conditionText.size());
  return true;
}

// Same as changingCursorDefinition except that the slots holding DeleteRow and UpdateRow there are
// null here.
const DatabaseCursorDefinition resultCursorDefinition = {4,       0,           CloseCursor,  ColumnCount, ColumnName,
                                                         nullptr, ColumnValue, ReleaseValue, NextRow,     nullptr,
                                                         nullptr, RowKey,      nullptr};

// A result whose rows are rows of one table deletes and updates them itself.
const DatabaseCursorDefinition changingCursorDefinition = {4,       0,           CloseCursor,  ColumnCount, ColumnName,
                                                           nullptr, ColumnValue, ReleaseValue, NextRow,     DeleteRow,
                                                           nullptr, RowKey,      UpdateRow};

class TextForm : public RowKeyForm {
 public:
  // The values text becomes the condition unchanged.
  void AppendCondition(std::string_view values, std::string* condition) const override { condition->append(values); }
};

}  // namespace

const std::shared_ptr<const RowKeyForm>& ConditionTextForm() {
  // Created once, on the first call, and the same shared instance is returned every time.
  static const std::shared_ptr<const RowKeyForm> form = std::make_shared<TextForm>();
  return form;
}

RuntimeObject* NewResultDatabaseCursor(std::unique_ptr<ResultCursor> cursor) {
  // ChangesRows picks the definition. The DatabaseCursor then holds the released cursor, which
  // CloseCursor deletes.
  const DatabaseCursorDefinition* definition =
      cursor->ChangesRows() ? &changingCursorDefinition : &resultCursorDefinition;
  return TARNdbCursorFromDBCursor(cursor.release(), definition);
}
