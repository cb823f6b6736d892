// Validation of a SELECT (and of the table and condition of UPDATE and DELETE) against the
// tables' columns, read through the engine's field schema cursors: every column is bound to one
// table of FROM, "*" becomes the tables' columns, and ORDER BY and GROUP BY columns get their
// places in the result.
#include <algorithm>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/builtin_engine.h"
#include "database/database_services.h"
#include "database/object_support.h"
#include "database/result_cursor.h"

namespace {

bool NamesEqual(const std::string& a, const std::string& b) {
  return BytesCompareFolded(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size())) == 0;
}

bool Fail(SqlError* error, int32_t code, const std::string& message) {
  error->code = code;
  error->message = message;
  return false;
}

// The names of a table's columns, in the order of its field schema cursor.
bool TableColumns(RuntimeObject* database, const std::string& table, std::vector<std::string>* columns,
                  SqlError* error) {
  // The built-in engine answers from the schema it keeps, without a cursor.
  if (BuiltinColumnNames(database, table, columns)) return true;
  const DatabaseEngineDefinition* engine = AsDatabase(database)->definition;
  RuntimeString* name = StringFromBytes(table.data(), static_cast<int32_t>(table.size()));
  RuntimeObject* cursor =
      engine && engine->fieldSchemaCursor ? engine->fieldSchemaCursor(AsDatabase(database)->handle, name) : nullptr;
  StringRelease(name);
  if (cursor == nullptr) return Fail(error, kSqlUnknownTable, "Invalid table " + table);
  RuntimeString* nameColumn = StringFromCString("ColumnName");
  int32_t column = CursorColumnNamed(cursor, nameColumn);
  StringRelease(nameColumn);
  bool readable = column >= 0;
  for (; readable && !CursorAtEnd(cursor); cursorMoveNext(cursor)) {
    RuntimeString* text = CursorColumnText(cursor, column);
    columns->emplace_back(StringCText(text), static_cast<size_t>(StringLength(text)));
    StringRelease(text);
  }
  RuntimeUnlockObject(cursor);
  return readable || Fail(error, kSqlSchema, "Internal validation error");
}

// The table's spelling of the column, or null.
const std::string* FindColumn(const std::vector<std::string>& columns, const std::string& name) {
  for (const std::string& column : columns)
    if (NamesEqual(column, name)) return &column;
  return nullptr;
}

std::vector<ConditionNode*> Leaves(ConditionNode* node) {
  std::vector<ConditionNode*> leaves;
  for (; node; node = node->right.get()) {
    if (node->IsLeaf()) {
      leaves.push_back(node);
      break;
    }
    std::vector<ConditionNode*> left = Leaves(node->left.get());
    leaves.insert(leaves.end(), left.begin(), left.end());
  }
  return leaves;
}

bool IsStar(const SelectItem& item) { return item.column == "*" && item.aggregate == kNoAggregate; }

// Binds the select items to one table of FROM; "*" items matching it gain its columns before
// them and stay for the later tables.
bool BindItems(SelectStatement* select, int table, const std::vector<std::string>& columns, SqlError* error) {
  const std::string& alias = select->tables[static_cast<size_t>(table)].alias;
  std::vector<SelectItem> bound;
  for (SelectItem& item : select->items) {
    if (IsStar(item)) {
      if (!item.written || NamesEqual(item.qualifier, alias)) {
        for (const std::string& column : columns) {
          SelectItem expanded;
          expanded.qualifier = alias;
          expanded.column = column;
          expanded.written = item.written;
          expanded.resolved = true;
          expanded.table = table;
          bound.push_back(std::move(expanded));
        }
      }
    } else if (item.aggregate != kCount) {
      const std::string* found = FindColumn(columns, item.column);
      if (found && item.written && !item.resolved && NamesEqual(item.qualifier, alias)) {
        item.resolved = true;
      } else if (found && !item.written) {
        if (item.resolved) return Fail(error, kSqlAmbiguous, "Ambiguous column reference: " + item.column);
        item.resolved = true;
        item.qualifier = alias;
      } else {
        found = nullptr;
      }
      if (found) {
        item.table = table;
        item.column = *found;
      }
    }
    bound.push_back(std::move(item));
  }
  select->items = std::move(bound);
  return true;
}

// Binds the predicates whose columns belong to the table. A right side that names a column of
// no table stands as its text.
bool BindPredicates(const std::vector<ConditionNode*>& leaves, int table, const std::string& alias,
                    const std::vector<std::string>& columns, SqlError* error) {
  for (ConditionNode* leaf : leaves) {
    if (FindColumn(columns, leaf->column)) {
      if (leaf->qualifier.empty()) {
        if (leaf->resolved) return Fail(error, kSqlAmbiguous, "Ambiguous column reference: " + leaf->column);
        leaf->leftTable = table;
        leaf->resolved = true;
      } else if (!leaf->resolved && NamesEqual(leaf->qualifier, alias)) {
        leaf->leftTable = table;
        leaf->resolved = true;
      }
    }
    if (leaf->rightIsColumn && leaf->rightTable < 0 && FindColumn(columns, leaf->rightSide) &&
        (leaf->rightQualifier.empty() || NamesEqual(leaf->rightQualifier, alias)))
      leaf->rightTable = table;
  }
  return true;
}

bool CheckResolved(const std::vector<ConditionNode*>& leaves, SqlError* error) {
  for (const ConditionNode* leaf : leaves)
    if (!leaf->resolved) return Fail(error, kSqlUnknownColumn, "Unknown column: " + leaf->column);
  return true;
}

// ORDER BY columns that are also select items order by those items, and their hidden copies
// are dropped: a sort then reads and compares each such value once. The order stays the same,
// since a sort orders rows of equal order items by all their columns.
void OrderByShownColumns(SelectStatement* select) {
  if (select->groupBy || select->HasAggregate()) return;
  std::vector<SelectItem>& items = select->items;
  const size_t visible = static_cast<size_t>(select->visibleCount);
  for (size_t item = 0; item < items.size(); item++)
    if (items[item].hidden != (item >= visible)) return;  // hidden items are expected after the shown ones
  std::vector<int> shownAs(items.size(), -1);
  for (size_t hidden = visible; hidden < items.size(); hidden++)
    for (size_t shown = 0; shown < visible && shownAs[hidden] < 0; shown++)
      if (SameColumn(items[shown], items[hidden])) shownAs[hidden] = static_cast<int>(shown);
  // The hidden items that stay, renumbered after the shown ones.
  std::vector<int> index(items.size());
  int next = select->visibleCount;
  for (size_t item = visible; item < items.size(); item++) index[item] = shownAs[item] >= 0 ? shownAs[item] : next++;
  for (OrderItem& order : select->order)
    if (order.index >= select->visibleCount) order.index = index[static_cast<size_t>(order.index)];
  size_t kept = visible;
  for (size_t item = visible; item < items.size(); item++)
    if (shownAs[item] < 0) {
      if (kept != item) items[kept] = std::move(items[item]);
      kept++;
    }
  items.resize(kept);
}

}  // namespace

bool SameColumn(const SelectItem& a, const SelectItem& b) {
  return a.table == b.table && NamesEqual(a.column, b.column);
}

bool ValidateSelect(RuntimeObject* database, SelectStatement* select, SqlError* error) {
  std::vector<ConditionNode*> leaves = Leaves(select->where.get());
  for (size_t table = 0; table < select->tables.size(); table++) {
    std::vector<std::string> columns;
    if (!TableColumns(database, select->tables[table].name, &columns, error) ||
        !BindItems(select, static_cast<int>(table), columns, error) ||
        !BindPredicates(leaves, static_cast<int>(table), select->tables[table].alias, columns, error))
      return false;
  }
  std::vector<SelectItem>& items = select->items;
  items.erase(std::remove_if(items.begin(), items.end(), IsStar), items.end());
  // A column of no table is reported as a WHERE column would be.
  for (const SelectItem& item : items)
    if (!item.resolved) return Fail(error, kSqlUnknownColumn, "Unknown column: " + item.column);
  if (!CheckResolved(leaves, error)) return false;
  select->visibleCount =
      static_cast<int>(std::count_if(items.begin(), items.end(), [](const SelectItem& item) { return !item.hidden; }));
  for (OrderItem& order : select->order) {
    if (order.hiddenOrdinal >= 0) {
      order.index = select->visibleCount + order.hiddenOrdinal;
    } else if (order.index < 0 || order.index >= select->visibleCount) {
      return Fail(error, kSqlInvalid, "Invalid column index");
    }
  }
  OrderByShownColumns(select);
  return true;
}

bool ValidateTableCondition(RuntimeObject* database, const std::string& table, ConditionNode* where, SqlError* error) {
  std::vector<std::string> columns;
  if (!TableColumns(database, table, &columns, error)) return false;
  std::vector<ConditionNode*> leaves = Leaves(where);
  for (ConditionNode* leaf : leaves) leaf->resolved = FindColumn(columns, leaf->column) != nullptr;
  return CheckResolved(leaves, error);
}
