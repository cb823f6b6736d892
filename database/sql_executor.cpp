// The executor: databaseSQLExecute runs a parsed statement through the engine's operations
// (UPDATE and DELETE through a table cursor), databaseSQLSelect builds the cursors of a SELECT.
// An engine with SQL entry points of its own receives the text as it is.
#include <string>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/database_services.h"
#include "database/object_support.h"
#include "database/result_cursor.h"

namespace {

// Clears the stored error and connects; the engine, or null when there is none.
const DatabaseEngineDefinition* Prepare(RuntimeObject* database) {
  // A null database yields null before any field is touched, so both entry points return without
  // reporting an error.
  if (database == nullptr) return nullptr;
  AsDatabase(database)->errorCode = 0;
  return ConnectDatabase(database) ? AsDatabase(database)->definition : nullptr;
}

// Turns the message into a runtime string for SetDatabaseError and releases this function's string
// once it has been passed on.
void Report(RuntimeObject* database, const SqlError& error) {
  RuntimeString* message = NewString(error.message);
  SetDatabaseError(database, error.code, message);
  StringRelease(message);
}

// The parsed condition as a table cursor takes it: kinds and connectives kept, qualifiers
// dropped, a right-hand column standing as its name.
EngineConditionNode* EngineCondition(const ConditionNode* node) {
  if (node == nullptr) return nullptr;
  // Every node is a fresh heap copy, so the caller owns the whole tree and must free it with
  // FreeConditionTree once the engine call returns.
  auto* copy = new EngineConditionNode{nullptr, nullptr, node->kind, nullptr, nullptr};
  if (node->IsLeaf()) {
    copy->column = NewString(node->column);
    copy->constant = NewString(node->rightSide);
  } else {
    // Recursion follows the parsed tree, which the parser grows to the right, so its depth is
    // about the number of predicates, at most the parser's limit.
    copy->left = EngineCondition(node->left.get());
    copy->right = EngineCondition(node->right.get());
  }
  return copy;
}

// Walks the vector backwards and prepends, so the list comes out in declaration order: for columns
// a and b, b is made first with no successor, then a points to b; an empty vector gives null.
SqlColumnDefinition* ColumnList(const std::vector<ColumnDefinition>& columns) {
  SqlColumnDefinition* list = nullptr;
  // The post-decrement test stops at zero without letting the unsigned index wrap.
  for (size_t index = columns.size(); index-- > 0;)
    list = new SqlColumnDefinition{list, NewString(columns[index].name), columns[index].typeCode,
                                   columns[index].allowNull ? 1 : 0};
  return list;
}

// Built back to front like ColumnList, so the list keeps the statement's column order; each
// entry's last field is always -1.
SqlAssignment* AssignmentList(const std::vector<Assignment>& assignments) {
  SqlAssignment* list = nullptr;
  for (size_t index = assignments.size(); index-- > 0;)
    list = new SqlAssignment{list, NewString(assignments[index].column), NewString(assignments[index].value), -1};
  return list;
}

// The engine's cursor on every column of the table and the rows that satisfy the condition,
// after the table and the condition's columns were checked; null with the error reported.
RuntimeObject* ChangeCursor(RuntimeObject* database, const Statement& statement) {
  const DatabaseEngineDefinition* engine = AsDatabase(database)->definition;
  SqlError error;
  // Validation runs only for engines that offer fieldSchemaCursor; for the others the table and
  // condition reach the engine unchecked.
  if (engine->fieldSchemaCursor && !ValidateTableCondition(database, statement.table, statement.where.get(), &error)) {
    Report(database, error);
    return nullptr;
  }
  EngineConditionNode* condition = EngineCondition(statement.where.get());
  // The one-name list "*" asks for every column, so each assigned field can then be looked up by
  // name on the cursor.
  SqlNameList all{nullptr, StringFromCString("*")};
  RuntimeString* table = NewString(statement.table);
  // The table name, the column list and the condition tree are all released as soon as this call
  // returns.
  RuntimeObject* cursor = engine->tableCursor(AsDatabase(database)->handle, table, &all, condition);
  StringRelease(table);
  StringRelease(all.name);
  FreeConditionTree(condition);
  return cursor;
}

void Update(RuntimeObject* database, const Statement& statement) {
  RuntimeObject* cursor = ChangeCursor(database, statement);
  if (cursor == nullptr) return;
  std::vector<RuntimeObject*> fields;
  std::vector<RuntimeString*> values;
  for (const Assignment& assignment : statement.assignments) {
    RuntimeString* name = NewString(assignment.column);
    RuntimeObject* field = cursorGetFieldByName(cursor, name);
    StringRelease(name);
    // Stops at the first assigned column the cursor lacks; the size check below then reports a
    // mismatch and no row is changed.
    if (field == nullptr) break;
    fields.push_back(field);
    values.push_back(NewString(assignment.value));
  }
  if (fields.size() != statement.assignments.size()) {
    SetDatabaseError(database, kSqlMismatch, "Mismatched update fields");
  } else {
    // Each row is put in edit mode, given every assigned value as a string, and written back
    // before the cursor advances.
    for (; !CursorAtEnd(cursor); cursorMoveNext(cursor)) {
      cursorEdit(cursor);
      for (size_t index = 0; index < fields.size(); index++) databaseCursorFieldSetString(fields[index], values[index]);
      cursorUpdate(cursor);
    }
  }
  // Fields, value strings and the cursor are released on both branches, the mismatch path
  // included.
  for (RuntimeObject* field : fields) RuntimeUnlockObject(field);
  for (RuntimeString* value : values) StringRelease(value);
  RuntimeUnlockObject(cursor);
}

void Delete(RuntimeObject* database, const Statement& statement) {
  RuntimeObject* cursor = ChangeCursor(database, statement);
  if (cursor == nullptr) return;
  // Every row the cursor reaches is deleted, the cursor advancing after each deletion.
  for (; !CursorAtEnd(cursor); cursorMoveNext(cursor)) cursorDeleteRecord(cursor);
  RuntimeUnlockObject(cursor);
}

// Runs a statement; an operation the engine lacks makes it do nothing.
void Run(RuntimeObject* database, const Statement& statement) {
  const DatabaseEngineDefinition* engine = AsDatabase(database)->definition;
  void* handle = AsDatabase(database)->handle;
  // The table name is made once for every statement kind, including those that ignore it, and
  // released after the switch.
  RuntimeString* table = NewString(statement.table);
  switch (statement.kind) {
    case StatementKind::Commit:
      if (engine->commit) engine->commit(handle);
      break;
    case StatementKind::Rollback:
      if (engine->rollback) engine->rollback(handle);
      break;
    case StatementKind::CreateTable:
      if (engine->createTable) {
        SqlColumnDefinition* columns = ColumnList(statement.columns);
        // The primary key goes as byte positions of the listed columns together with their count.
        engine->createTable(handle, table, columns, statement.primaryKey.data(),
                            static_cast<int32_t>(statement.primaryKey.size()));
        FreeColumnDefinitions(columns);
      }
      break;
    case StatementKind::AlterTable:
      if (engine->addTableColumn) {
        SqlColumnDefinition* column = ColumnList(statement.columns);
        engine->addTableColumn(handle, table, column);
        FreeColumnDefinitions(column);
      }
      break;
    case StatementKind::Insert:
      if (engine->addTableRecord) {
        SqlAssignment* values = AssignmentList(statement.assignments);
        engine->addTableRecord(handle, table, values);
        FreeAssignments(values);
      }
      break;
    case StatementKind::Update:
      // UPDATE and DELETE both work through a table cursor, so an engine without tableCursor
      // leaves them undone.
      if (engine->tableCursor) Update(database, statement);
      break;
    case StatementKind::Delete:
      if (engine->tableCursor) Delete(database, statement);
      break;
    // Statements the parser accepted without setting a kind arrive here and change nothing.
    case StatementKind::None:
      break;
  }
  StringRelease(table);
}

// The cursors of a checked SELECT: the join, then the sort and the grouping it asks for.
std::unique_ptr<ResultCursor> SelectCursor(RuntimeObject* database, std::shared_ptr<SelectStatement> select) {
  std::unique_ptr<ResultCursor> cursor = NewJoinCursor(database, select);
  // Grouping applies with GROUP BY or with any aggregate; aggregates without GROUP BY get
  // groupColumn -1, one group over all rows.
  if (select->groupBy || select->HasAggregate()) {
    std::vector<int> aggregates;
    for (const SelectItem& item : select->items) aggregates.push_back(item.aggregate);
    // GROUP BY leaves its column as the only order entry, so order[0] identifies the grouping
    // column.
    int groupColumn = select->groupBy ? select->order[0].index : -1;
    // The groups have no row keys: the sort keeps none.
    auto sorted = [select, aggregates, groupColumn](std::unique_ptr<ResultCursor> rows) {
      if (select->groupBy) rows = NewSortCursor(std::move(rows), select->order, false);
      return NewGroupCursor(std::move(rows), aggregates, groupColumn);
    };
    // When GroupsWithoutSorting allows it, the unsorted group cursor gets the join directly plus a
    // factory that builds a fresh join and runs it through the sorted path; the captured
    // shared_ptr keeps the statement alive as long as that factory.
    if (GroupsWithoutSorting(*select)) {
      cursor = NewUnsortedGroupCursor(std::move(cursor), aggregates, groupColumn,
                                      [database, select, sorted] { return sorted(NewJoinCursor(database, select)); });
    } else {
      cursor = sorted(std::move(cursor));
    }
  } else if (!select->order.empty()) {
    cursor->SetShownColumns(select->visibleCount);  // the sort keeps no row keys of hidden columns
    cursor = NewSortCursor(std::move(cursor), select->order);
  }
  // Set again on the final cursor, which after sorting or grouping is a new wrapper rather than
  // the join.
  cursor->SetShownColumns(select->visibleCount);
  return cursor;
}

}  // namespace

extern "C" {

void databaseSQLExecute(RuntimeObject* database, RuntimeString* sql) {
  const DatabaseEngineDefinition* engine = Prepare(database);
  if (engine == nullptr) return;
  // An engine with its own entry point receives the raw text before any locking or parsing takes
  // place.
  if (engine->directExecute) {
    engine->directExecute(AsDatabase(database)->handle, sql);
    return;
  }
  // The database stays locked across parsing and running and is unlocked on both the success and
  // the error path.
  RuntimeLockObject(database);
  Statement statement;
  SqlError error;
  if (ParseStatement(StdString(sql), &statement, &error)) {
    Run(database, statement);
  } else {
    Report(database, error);
  }
  RuntimeUnlockObject(database);
}

RuntimeObject* databaseSQLSelect(RuntimeObject* database, RuntimeString* sql) {
  const DatabaseEngineDefinition* engine = Prepare(database);
  if (engine == nullptr) return nullptr;
  if (engine->directSelect) {
    RuntimeObject* cursor = engine->directSelect(AsDatabase(database)->handle, sql);
    // The cursor is tied back to the database only when the engine returned one.
    if (cursor) SetCursorDatabase(cursor, database);
    return cursor;
  }
  // Without tableCursor the built-in SELECT cannot read tables, so it returns null without setting
  // an error.
  if (engine->tableCursor == nullptr) return nullptr;
  RuntimeLockObject(database);
  auto select = std::make_shared<SelectStatement>();
  SqlError error;
  RuntimeObject* cursor = nullptr;
  // Validation runs only after a successful parse; either step's failure fills the same error,
  // which is then reported.
  if (ParseSelect(StdString(sql), select.get(), &error) && ValidateSelect(database, select.get(), &error)) {
    cursor = NewResultDatabaseCursor(SelectCursor(database, select));
    SetCursorDatabase(cursor, database);
  } else {
    Report(database, error);
  }
  RuntimeUnlockObject(database);
  return cursor;
}

}  // extern "C"
