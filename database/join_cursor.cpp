// The join cursor: nested loops over the tables of FROM, in their order. Each time a table's
// cursor is opened (the inner ones once per row of the tables outside them) its engine
// condition is built from the WHERE tree: the predicates on its own columns, with the columns of
// outer tables replaced by their current values, so that the engine filters early. A table's
// condition has the same shape every time: it is built once, and its constants taken anew.
//
// Predicates that cannot go to one table whole (a disjunction across tables, two columns of one
// table, LIKE against a column of an inner table) are weakened to true there; the whole
// condition is then evaluated again on each joined row, so that the result is exact.
#include <algorithm>
#include <unordered_map>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/builtin_engine.h"
#include "database/database_services.h"
#include "database/object_support.h"
#include "database/result_cursor.h"

namespace {

constexpr int kNoTable = -1;
// A predicate that no single table can test.
constexpr int kNowhere = -2;

const char* AggregateName(int aggregate) {
  switch (aggregate) {
    case kCount:
      return "COUNT";
    case kAverage:
      return "AVG";
    case kSum:
      return "SUM";
    case kMinimum:
      return "MIN";
    case kMaximum:
      return "MAX";
    default:
      return "";
  }
}

uint8_t Mirrored(uint8_t kind) {
  switch (kind) {
    case kConditionLess:
      return kConditionGreater;
    case kConditionGreater:
      return kConditionLess;
    case kConditionLessOrEqual:
      return kConditionGreaterOrEqual;
    case kConditionGreaterOrEqual:
      return kConditionLessOrEqual;
    default:
      return kind;
  }
}

bool IsLike(uint8_t kind) { return kind == kConditionLike || kind == kConditionNotLike; }

int RightTable(const ConditionNode& leaf) { return leaf.rightIsColumn ? leaf.rightTable : kNoTable; }

// The table whose cursor tests the predicate whole: its own table when the right side is a
// constant; the later of the two tables of a column comparison, once the earlier one has a row.
int PushTable(const ConditionNode& leaf) {
  int left = leaf.leftTable, right = RightTable(leaf);
  if (right == kNoTable) return left;
  if (right == left || (right > left && IsLike(leaf.kind))) return kNowhere;
  return std::max(left, right);
}

// The table that tests every predicate of the subtree, or kNowhere.
int SubtreeTable(const ConditionNode* node) {
  if (node->IsLeaf()) return PushTable(*node);
  int left = SubtreeTable(node->left.get()), right = SubtreeTable(node->right.get());
  return left == right ? left : kNowhere;
}

// Whether pushing the condition down loses nothing: each conjunct at the top goes to one table.
bool PushedExactly(const ConditionNode* node) {
  for (; node; node = node->right.get()) {
    if (node->kind != kConditionAnd) return SubtreeTable(node) != kNowhere;
    if (SubtreeTable(node->left.get()) == kNowhere) return false;
  }
  return true;
}

class JoinCursor : public ResultCursor {
 public:
  JoinCursor(RuntimeObject* database, std::shared_ptr<const SelectStatement> select)
      : database_(database), select_(std::move(select)), tables_(select_->tables.size()) {
    RuntimeLockObject(database_);
    for (const SelectItem& item : select_->items) {
      std::string name = item.aggregate == kNoAggregate
                             ? item.column
                             : std::string(AggregateName(item.aggregate)) + "(" + item.column + ")";
      columns_.push_back({item.aggregate == kCount ? kNoTable : item.table, -1, item.column, name});
    }
    CollectLeaves(select_->where.get());
    finalCheck_ = !PushedExactly(select_->where.get());
  }

  ~JoinCursor() override {
    for (Table& table : tables_) {
      RuntimeUnlockObject(table.cursor);
      FreeConditionTree(table.condition);
    }
    StringRelease(all_.name);
    RuntimeUnlockObject(database_);
  }

  int32_t ColumnCount() const override { return static_cast<int32_t>(columns_.size()); }

  RuntimeString* ColumnName(int32_t column) const override {
    return NewString(columns_[static_cast<size_t>(column)].name);
  }

  CursorValue Value(int32_t column) override {
    const Column& bound = columns_[static_cast<size_t>(column)];
    if (bound.table < 0 || bound.index < 0 || !onRow_) return CursorValue{};
    valueTable_ = bound.table;
    return CursorColumnValue(tables_[static_cast<size_t>(bound.table)].cursor, bound.index);
  }

  void ReleaseValue() override {
    if (valueTable_ >= 0) CursorReleaseValue(tables_[static_cast<size_t>(valueTable_)].cursor);
    valueTable_ = -1;
  }

  bool Next() override {
    row_++;
    while (!finished_ && Step()) {
      if (!finalCheck_ || Satisfied(select_->where.get())) return onRow_ = true;
    }
    finished_ = true;
    return onRow_ = false;
  }

  bool RowKey(int32_t column, std::string_view* key, std::string_view* condition) override {
    const Column& bound = columns_[static_cast<size_t>(column)];
    if (bound.table < 0 || bound.index < 0 || !onRow_) return false;
    RuntimeObject* cursor = tables_[static_cast<size_t>(bound.table)].cursor;
    const DatabaseCursorDefinition* definition = AsCursor(cursor)->definition;
    const char *keyText = nullptr, *conditionText = nullptr;
    int32_t keyLength = 0, conditionLength = 0;
    if (!AsCursor(cursor)->handle || definition == nullptr || definition->rowKey == nullptr ||
        !definition->rowKey(AsCursor(cursor)->handle, bound.index, &keyText, &keyLength, &conditionText,
                            &conditionLength))
      return false;
    *key = keyText ? std::string_view(keyText, static_cast<size_t>(keyLength)) : std::string_view();
    *condition =
        conditionText ? std::string_view(conditionText, static_cast<size_t>(conditionLength)) : std::string_view();
    return true;
  }

  // The key values of a built-in table's row are asked once per row, for all its columns; each
  // column's key text once per table cursor.
  bool RowKeyValues(int32_t column, std::string_view* key, const std::shared_ptr<const RowKeyForm>** form,
                    std::string_view* values) override {
    Column& bound = columns_[static_cast<size_t>(column)];
    if (bound.table < 0 || bound.index < 0 || !onRow_) return false;
    Table& table = tables_[static_cast<size_t>(bound.table)];
    if (table.keysRow == row_ && bound.keyTextOf == table.opened) {
      if (!table.keysGiven) return false;
      *key = bound.keyText;
      *form = table.keyForm;
      *values = table.keyValues;
      return true;
    }
    std::optional<bool> given = TableCursorRowKeyValues(table.cursor, bound.index, key, form, values);
    if (!given) return ResultCursor::RowKeyValues(column, key, form, values);
    table.keysRow = row_;
    table.keysGiven = *given;
    if (*given) {
      table.keyForm = *form;
      table.keyValues = *values;
      if (bound.keyTextOf != table.opened) {
        bound.keyText.assign(*key);
        bound.keyTextOf = table.opened;
      }
    }
    return *given;
  }

  // A built-in table's row key, where each of its primary key columns is a column of the result.
  bool PlanRowKey(int32_t column, RowKeyPlan* plan) override {
    const Column& bound = columns_[static_cast<size_t>(column)];
    if (bound.table < 0 || bound.index < 0 || !onRow_) return false;
    std::vector<int32_t> tableParts;
    std::optional<bool> planned = TableCursorRowKeyPlan(tables_[static_cast<size_t>(bound.table)].cursor, bound.index,
                                                        &plan->key, &plan->form, &tableParts);
    if (!planned || !*planned) return false;
    plan->parts.clear();
    for (int32_t part : tableParts) {
      auto holder = std::find_if(columns_.begin(), columns_.end(), [&](const Column& candidate) {
        return candidate.table == bound.table && candidate.index == part;
      });
      if (holder == columns_.end()) return false;
      plan->parts.push_back(static_cast<int32_t>(holder - columns_.begin()));
    }
    return true;
  }

  bool ChangesRows() const override { return tables_.size() == 1; }

  void DeleteRow() override {
    row_++;  // its key values are asked again
    if (onRow_) cursorDeleteRecord(tables_[0].cursor);
  }

  // The edits become the table cursor's own, on its columns, and it updates the row.
  void UpdateRow(CursorFieldEdit* edits) override {
    RuntimeObject* cursor = tables_[0].cursor;
    row_++;  // its key values are asked again
    if (!onRow_ || cursor == nullptr) return;
    FreeEdits(AsCursor(cursor)->edits);
    AsCursor(cursor)->edits = nullptr;
    for (CursorFieldEdit* edit = edits; edit; edit = edit->next) {
      if (edit->column < 0 || edit->column >= ColumnCount() || columns_[static_cast<size_t>(edit->column)].index < 0)
        continue;
      int32_t column = columns_[static_cast<size_t>(edit->column)].index;
      AsCursor(cursor)->edits = new CursorFieldEdit{AsCursor(cursor)->edits, column, StringRetain(edit->text)};
    }
    cursorEdit(cursor);
    cursorUpdate(cursor);
  }

 private:
  // How a leaf goes to a table's engine condition: as it stands, with an earlier table's value
  // on the right, swapped to put an earlier table's value on the right, or not at all.
  enum class Share { None, Constant, RightValue, LeftValue };
  // A leaf of a table's condition, with the WHERE tree's leaf it comes from.
  struct PushedLeaf {
    const ConditionNode* node;
    EngineConditionNode* pushed;
    Share share;
    size_t columns;  // in leaves_
  };
  struct Table {
    RuntimeObject* cursor = nullptr;
    bool resolved = false;  // the column indices of its items and predicates are known
    bool conditionMade = false;
    EngineConditionNode* condition = nullptr;  // its share of the WHERE tree, as last opened
    bool leavesListed = false;
    std::vector<PushedLeaf> leaves;  // of condition, left before right
    uint64_t opened = 0;             // new each time its cursor is opened or closed
    // The key values of its row, as last asked on the join's row keysRow.
    uint64_t keysRow = 0;
    bool keysGiven = false;
    const std::shared_ptr<const RowKeyForm>* keyForm = nullptr;
    std::string_view keyValues;
  };
  struct Column {
    int table;
    int index;  // in the table cursor
    std::string column, name;
    std::string keyText = {};  // its row key text, as the table's cursor numbered keyTextOf gave it
    uint64_t keyTextOf = 0;    // 0: none yet
  };
  struct LeafColumns {
    int left = -1, right = -1;  // indices in the table cursors
  };

  void CollectLeaves(const ConditionNode* node) {
    for (; node; node = node->right.get()) {
      if (node->IsLeaf()) {
        leafIndex_[node] = leaves_.size();
        leaves_.push_back({});
        return;
      }
      CollectLeaves(node->left.get());
    }
  }

  bool AtEnd(size_t table) const { return CursorAtEnd(tables_[table].cursor); }

  void Close(size_t table) {
    RuntimeUnlockObject(tables_[table].cursor);
    tables_[table].cursor = nullptr;
    tables_[table].opened = ++opens_;
  }

  // The next combination of rows, whatever the final check says.
  bool Step() {
    if (tables_.empty()) return false;
    const size_t last = tables_.size() - 1;
    size_t level;
    if (!started_) {
      started_ = true;
      level = 0;
      Open(0);
    } else {
      level = last;
      cursorMoveNext(tables_[level].cursor);
    }
    for (;;) {
      if (AtEnd(level)) {
        // An inner cursor stays, to be given the next outer row's condition.
        if (level == 0) {
          Close(level);
          return false;
        }
        cursorMoveNext(tables_[--level].cursor);
        continue;
      }
      if (level == last) return true;
      Open(++level);
    }
  }

  void Open(size_t table) {
    const DatabaseEngineDefinition* engine = AsDatabase(database_)->definition;
    Table& opened = tables_[table];
    RuntimeObject* cursor = opened.cursor;
    if (!opened.conditionMade) {
      opened.condition = Pushed(select_->where.get(), static_cast<int>(table));
      opened.conditionMade = true;
    } else if (cursor) {
      // The built-in engine's cursor takes the new condition without being made again, and the
      // integers of the earlier rows as they are; any other is made again from the texts.
      TakeValues(&opened, true);
      if (RebindTableCursor(cursor, opened.condition, &integers_)) return;
      Close(table);
      cursor = nullptr;
      TakeValues(&opened, false);
    } else {
      TakeValues(&opened, false);
    }
    if (all_.name == nullptr) all_.name = StringFromCString("*");
    RuntimeString* name = NewString(select_->tables[table].name);
    cursor = ConnectDatabase(database_) && engine->tableCursor
                 ? engine->tableCursor(AsDatabase(database_)->handle, name, &all_, opened.condition)
                 : nullptr;
    StringRelease(name);
    tables_[table].cursor = cursor;
    tables_[table].opened = ++opens_;
    if (cursor && !tables_[table].resolved) Resolve(static_cast<int>(table));
  }

  // The indices, in the table's cursor, of the columns its items and predicates name.
  void Resolve(int table) {
    RuntimeObject* cursor = tables_[static_cast<size_t>(table)].cursor;
    auto index = [&](const std::string& name) {
      RuntimeString* text = NewString(name);
      int32_t column = CursorColumnNamed(cursor, text);
      StringRelease(text);
      return column;
    };
    for (Column& column : columns_)
      if (column.table == table) column.index = index(column.column);
    for (const auto& [node, position] : leafIndex_) {
      if (node->leftTable == table) leaves_[position].left = index(node->column);
      if (RightTable(*node) == table) leaves_[position].right = index(node->rightSide);
    }
    tables_[static_cast<size_t>(table)].resolved = true;
  }

  RuntimeString* CurrentText(int table, int column) {
    return column < 0 ? nullptr : CursorColumnText(tables_[static_cast<size_t>(table)].cursor, column);
  }

  static Share ShareOf(const ConditionNode& leaf, int table) {
    int left = leaf.leftTable, right = RightTable(leaf);
    if (left == table && right == kNoTable) return Share::Constant;
    if (left == table && right >= 0 && right < table) return Share::RightValue;
    if (right == table && left >= 0 && left < table && !IsLike(leaf.kind)) return Share::LeftValue;
    return Share::None;
  }
  static bool SharesAny(const ConditionNode* node, int table) {
    if (node == nullptr) return false;
    if (node->IsLeaf()) return ShareOf(*node, table) != Share::None;
    return SharesAny(node->left.get(), table) || SharesAny(node->right.get(), table);
  }

  // The value of an earlier table's column that a leaf compares with, as text.
  RuntimeString* EarlierValue(const ConditionNode* leaf, Share share) {
    return EarlierValue(leaf, leaves_[leafIndex_.at(leaf)], share);
  }
  RuntimeString* EarlierValue(const ConditionNode* leaf, const LeafColumns& columns, Share share) {
    return share == Share::RightValue ? CurrentText(RightTable(*leaf), columns.right)
                                      : CurrentText(leaf->leftTable, columns.left);
  }

  // The engine condition for a table: its share of the WHERE tree.
  EngineConditionNode* Pushed(const ConditionNode* node, int table) {
    if (!SharesAny(node, table)) return nullptr;
    if (!node->IsLeaf())
      return new EngineConditionNode{Pushed(node->left.get(), table), Pushed(node->right.get(), table), node->kind,
                                     nullptr, nullptr};
    switch (ShareOf(*node, table)) {
      case Share::Constant:
        return new EngineConditionNode{nullptr, nullptr, node->kind, NewString(node->column),
                                       NewString(node->rightSide)};
      case Share::RightValue:
        return new EngineConditionNode{nullptr, nullptr, node->kind, NewString(node->column),
                                       EarlierValue(node, Share::RightValue)};
      default:
        return new EngineConditionNode{nullptr, nullptr, Mirrored(node->kind), NewString(node->rightSide),
                                       EarlierValue(node, Share::LeftValue)};
    }
  }

  // The current values of the earlier tables' columns into the condition Pushed made for the
  // table. With integers, an integer value goes to integers_ (one entry per leaf of the
  // condition, left before right) in place of its text. The leaves are listed on the first call
  // and then walked without the trees.
  void TakeValues(Table* table, bool integers) {
    if (!table->leavesListed) {
      ListLeaves(select_->where.get(), static_cast<int>(table - tables_.data()), table->condition, &table->leaves);
      table->leavesListed = true;
    }
    integers_.assign(integers ? table->leaves.size() : 0, std::nullopt);
    for (size_t position = 0; position < table->leaves.size(); position++) {
      const PushedLeaf& leaf = table->leaves[position];
      if (leaf.share != Share::RightValue && leaf.share != Share::LeftValue) continue;
      const LeafColumns& columns = leaves_[leaf.columns];
      if (integers && EarlierInteger(leaf.node, columns, leaf.share, &integers_[position])) continue;
      StringRelease(leaf.pushed->constant);
      leaf.pushed->constant = EarlierValue(leaf.node, columns, leaf.share);
    }
  }

  // The leaves of the table's condition with those of the WHERE tree they come from, in the
  // order Pushed made them.
  void ListLeaves(const ConditionNode* node, int table, EngineConditionNode* pushed, std::vector<PushedLeaf>* list) {
    if (pushed == nullptr) return;
    if (!node->IsLeaf()) {
      ListLeaves(node->left.get(), table, pushed->left, list);
      ListLeaves(node->right.get(), table, pushed->right, list);
      return;
    }
    list->push_back({node, pushed, ShareOf(*node, table), leafIndex_.at(node)});
  }

  // The value of an earlier table's column that a leaf compares with, when it is an integer.
  bool EarlierInteger(const ConditionNode* leaf, const LeafColumns& columns, Share share,
                      std::optional<int32_t>* integer) {
    int table = share == Share::RightValue ? RightTable(*leaf) : leaf->leftTable;
    int column = share == Share::RightValue ? columns.right : columns.left;
    if (column < 0) return false;
    RuntimeObject* cursor = tables_[static_cast<size_t>(table)].cursor;
    int32_t number;
    // A table cursor of this engine's reads it from the record; any other gives its value.
    std::optional<bool> read = TableCursorInteger(cursor, column, &number);
    bool found = read ? *read : IntegerOfValue(CursorColumnValue(cursor, column), &number);
    if (!read) CursorReleaseValue(cursor);
    if (found) *integer = number;
    return found;
  }

  // The whole condition on the joined row.
  bool Satisfied(const ConditionNode* node) {
    if (node == nullptr) return true;
    if (node->kind == kConditionAnd) return Satisfied(node->left.get()) && Satisfied(node->right.get());
    if (node->kind == kConditionOr) return Satisfied(node->left.get()) || Satisfied(node->right.get());
    const LeafColumns& columns = leaves_[leafIndex_.at(node)];
    int right = RightTable(*node);
    // The right side first: it may read the same cursor as the left value.
    RuntimeString* constant = right == kNoTable ? NewString(node->rightSide) : CurrentText(right, columns.right);
    RuntimeObject* cursor = tables_[static_cast<size_t>(node->leftTable)].cursor;
    CursorValue value = columns.left >= 0 ? CursorColumnValue(cursor, columns.left) : CursorValue{};
    bool satisfied = ValueSatisfies(value, node->kind, constant);
    CursorReleaseValue(cursor);
    StringRelease(constant);
    return satisfied;
  }

  RuntimeObject* database_;
  std::shared_ptr<const SelectStatement> select_;
  std::vector<Table> tables_;
  std::vector<Column> columns_;
  std::unordered_map<const ConditionNode*, size_t> leafIndex_;
  std::vector<LeafColumns> leaves_;
  bool finalCheck_ = false;
  bool started_ = false, finished_ = false, onRow_ = false;
  SqlNameList all_{nullptr, nullptr};  // "*": every column of a table
  LeafIntegers integers_;              // reused by each Open
  int valueTable_ = -1;
  uint64_t row_ = 0;    // moves on with every row and every change of one
  uint64_t opens_ = 0;  // table cursors opened or closed
};

}  // namespace

std::unique_ptr<ResultCursor> NewJoinCursor(RuntimeObject* database, std::shared_ptr<const SelectStatement> select) {
  return std::make_unique<JoinCursor>(database, std::move(select));
}
