// The cursors a SELECT builds over the engine's table cursors: the join of the tables, the sort
// for ORDER BY and GROUP BY, and the grouping of aggregates. Each reads the one below it; the
// outermost becomes the DatabaseCursor the application receives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime_layout.h"
#include "database/sql_syntax.h"
#include "database/value_conversion.h"

// Makes the condition text of a row key from the key values a cursor gave for the row.
class RowKeyForm {
 public:
  virtual ~RowKeyForm() = default;
  // Appends the condition text.
  virtual void AppendCondition(std::string_view values, std::string* condition) const = 0;
  // Appends the same text made from the values of the key's parts, as the row's columns hold
  // them; false (nothing appended) when these make no condition.
  virtual bool AppendConditionOfValues(const CursorValue*, size_t, std::string*) const { return false; }
};

// How every row key of a column is made from the row's own values: the key text, the form, and
// the columns that hold the key's parts, in order.
struct RowKeyPlan {
  std::string key;
  std::shared_ptr<const RowKeyForm> form;
  std::vector<int32_t> parts;
};
// The form whose key values are the condition text itself.
const std::shared_ptr<const RowKeyForm>& ConditionTextForm();

class ResultCursor {
 public:
  virtual ~ResultCursor() = default;
  virtual int32_t ColumnCount() const = 0;
  // One reference for the caller.
  virtual RuntimeString* ColumnName(int32_t column) const = 0;
  // The column of the current row, good until ReleaseValue or the next call.
  virtual CursorValue Value(int32_t column) = 0;
  virtual void ReleaseValue() {}
  // Moves to the next row; false once there is none.
  virtual bool Next() = 0;
  // The key text and condition that identify the row behind a column, where known; good until
  // the cursor moves or is asked again.
  virtual bool RowKey(int32_t, std::string_view*, std::string_view*) { return false; }
  // The same row key in parts: the key text, and the key values from which the form makes the
  // condition text. A cursor that keeps rows for later (the sort) keeps these and makes the text
  // only for the rows it is asked about. Good until the cursor moves or is asked again; by
  // default the condition text itself.
  virtual bool RowKeyValues(int32_t column, std::string_view* key, const std::shared_ptr<const RowKeyForm>** form,
                            std::string_view* values) {
    *form = &ConditionTextForm();
    return RowKey(column, key, values);
  }
  // The plan of a column's row keys where they are made from columns of the result (the
  // primary key's columns selected with it); asked on a row, it holds for all. A cursor that
  // keeps rows for later then keeps no key values for the column. False where there is none.
  virtual bool PlanRowKey(int32_t, RowKeyPlan*) { return false; }
  // Where the current row stands for exactly one row of one table (a SELECT of one table,
  // unsorted), deleting or changing it changes that row; other results are changed through
  // their row keys.
  virtual bool ChangesRows() const { return false; }
  virtual void DeleteRow() {}
  virtual void UpdateRow(CursorFieldEdit*) {}

  // Columns past this many (hidden ORDER BY and GROUP BY columns) are not shown.
  void SetShownColumns(int32_t count) { shown_ = count; }
  int32_t ShownColumns() const { return shown_ < 0 || shown_ > ColumnCount() ? ColumnCount() : shown_; }

  // Kept for the cursor definition's rowKey, whose texts stay the cursor's.
  std::string keyText, conditionText;

 private:
  int32_t shown_ = -1;
};

// A DatabaseCursor over the result, already on its first row.
RuntimeObject* NewResultDatabaseCursor(std::unique_ptr<ResultCursor> cursor);

// The rows of the tables of FROM in nested loops, the WHERE condition pushed down to each
// table's cursor; the columns are the select items, hidden ones included.
std::unique_ptr<ResultCursor> NewJoinCursor(RuntimeObject* database, std::shared_ptr<const SelectStatement> select);
// Every row of the source in the order of the order items (then of all columns). With rowKeys
// each row keeps the keys that identify the rows behind its columns.
std::unique_ptr<ResultCursor> NewSortCursor(std::unique_ptr<ResultCursor> source, std::vector<OrderItem> order,
                                            bool rowKeys = true);
// The bytes of row records a sort keeps in memory before it writes sorted runs (0: the default,
// 16 MB), for sorts made from now on; the previous budget.
size_t SetSortBudget(size_t bytes);
// The sort key of one value, appended: keys of values compare under plain byte comparison as the
// values order (NULL, numbers, text, dates, times, booleans, other).
void AppendSortKey(std::string* key, const CursorValue& value, bool descending);
// A row per run of source rows with equal group column values (all rows when groupColumn is
// -1): plain columns from the run's first row, aggregate columns over the run.
std::unique_ptr<ResultCursor> NewGroupCursor(std::unique_ptr<ResultCursor> source, std::vector<int> aggregates,
                                             int groupColumn);
// Whether the groups of a checked SELECT can be gathered from unsorted rows with the same result:
// every plain item names the group column and every aggregate is COUNT, MIN or MAX (whose
// result no order of the rows changes).
bool GroupsWithoutSorting(const SelectStatement& select);
// The groups of NewGroupCursor over the unsorted source, in the order of their group values;
// past the group limit, those of the cursor that sorted makes (over the rows read anew).
std::unique_ptr<ResultCursor> NewUnsortedGroupCursor(std::unique_ptr<ResultCursor> source, std::vector<int> aggregates,
                                                     int groupColumn,
                                                     std::function<std::unique_ptr<ResultCursor>()> sorted);
// The groups an unsorted grouping holds in memory before it leaves them to the sort (0: the
// default, 65536), for groupings made from now on; the previous limit.
size_t SetGroupLimit(size_t groups);

// Whether two checked select items name the same column of the same table (names compare
// without regard to letter case).
bool SameColumn(const SelectItem& a, const SelectItem& b);
// Checks a SELECT against the tables' schemas: resolves every column to its table, expands "*",
// and places ORDER BY and GROUP BY columns. False with the error set.
bool ValidateSelect(RuntimeObject* database, SelectStatement* select, SqlError* error);
// The same checks for the table and condition of UPDATE and DELETE.
bool ValidateTableCondition(RuntimeObject* database, const std::string& table, ConditionNode* where, SqlError* error);
