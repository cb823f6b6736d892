// The recursive-descent parser of the SQL dialect: CREATE TABLE, ALTER TABLE ADD, INSERT,
// UPDATE, DELETE, COMMIT, ROLLBACK and SELECT. Every failure names what was expected, with the
// dialect's error code.
#include <cstdlib>

#include "database/sql_syntax.h"
#include "database/sql_tokenizer.h"

namespace {

// A WHERE joins at most this many predicates: the trees stay shallow enough to walk.
constexpr int kMaximumPredicates = 1000;
// Primary key columns and their positions are bytes.
constexpr size_t kMaximumKeyColumns = 255;

// Holds one tokenizer over the text and one error slot; each grammar method consumes tokens, puts
// back any token it read ahead but does not own, and returns false only after Fail has filled the
// error.
class Parser {
 public:
  Parser(const std::string& text, SqlError* error) : tokens_(text), error_(error) {}

  // Always returns false, so callers can write return Fail(...) or combine it as check ||
  // Fail(...).
  bool Fail(int32_t code, const char* message) {
    error_->code = code;
    error_->message = message;
    return false;
  }

  std::string Next() { return tokens_.Next(); }
  // Lets a method return a lookahead token so the next rule reads it again.
  void PushBack(std::string token) { tokens_.PushBack(std::move(token)); }
  // Reads a token that must be the word or sign; else fails with the code and message.
  bool Expect(const char* word, int32_t code, const char* message) {
    // The token is consumed even when it does not match.
    return TokenIs(Next(), word) || Fail(code, message);
  }

  bool Statement(::Statement* statement);
  bool Select(SelectStatement* select);

 private:
  bool CreateTable(::Statement* statement);
  bool AlterTable(::Statement* statement);
  bool Insert(::Statement* statement);
  bool Update(::Statement* statement);
  bool Delete(::Statement* statement);
  bool TypeWord(bool inAlter, ColumnDefinition* column);
  bool NotNull(ColumnDefinition* column);
  bool Condition(std::unique_ptr<ConditionNode>* condition);
  bool Predicate(std::unique_ptr<ConditionNode>* predicate);
  bool SelectList(SelectStatement* select);
  bool SelectColumn(const std::string& first, SelectItem* item, bool allowStar);
  bool TableList(SelectStatement* select);
  bool OrderBy(SelectStatement* select);
  bool GroupBy(SelectStatement* select);
  bool QualifiedColumn(const std::string& first, SelectItem* item, const char* firstError, const char* secondError,
                       bool allowStar);

  SqlTokenizer tokens_;
  SqlError* error_;
};

// An empty token ends a table list just as WHERE, ORDER and GROUP do.
bool IsEndWord(const std::string& token) {
  return token.empty() || TokenIs(token, "where") || TokenIs(token, "order") || TokenIs(token, "group");
}

// Statements.

bool Parser::Statement(::Statement* statement) {
  // Tokens after COMMIT or ROLLBACK are never read, so trailing text there is ignored.
  std::string first = Next();
  if (TokenIs(first, "commit")) {
    statement->kind = StatementKind::Commit;
    return true;
  }
  if (TokenIs(first, "rollback")) {
    statement->kind = StatementKind::Rollback;
    return true;
  }
  if (TokenIs(first, "create")) return CreateTable(statement);
  if (TokenIs(first, "alter")) return AlterTable(statement);
  if (TokenIs(first, "insert")) return Insert(statement);
  if (TokenIs(first, "update")) return Update(statement);
  if (TokenIs(first, "delete")) return Delete(statement);
  return true;  // any other statement does nothing
}

// inAlter rules out the types ALTER TABLE ADD does not accept here: BOOLEAN and the two LONG
// forms.
bool Parser::TypeWord(bool inAlter, ColumnDefinition* column) {
  std::string word = Next();
  if (TokenIs(word, "char") || TokenIs(word, "character") || TokenIs(word, "varchar")) {
    column->typeCode = 5;
    // An optional size, checked and not used.
    std::string open = Next();
    // Without '(' the lookahead is put back so NotNull or the separator check can read it.
    if (open != "(") {
      PushBack(open);
      return true;
    }
    if (!IsNumber(Next())) return Fail(kSqlInvalid, "Invalid field constraint");
    return Expect(")", kSqlMissing, "Expecting ')'");
  }
  static const struct {
    const char* word;
    int32_t typeCode;
    bool inAlter;
  } simple[] = {{"smallint", 2, true}, {"integer", 3, true}, {"float", 6, true},      {"double", 7, true},
                {"date", 8, true},     {"time", 9, true},    {"timestamp", 10, true}, {"boolean", 12, false}};
  for (const auto& type : simple) {
    // A word match alone is not enough: an entry marked not for ALTER is skipped when inAlter is
    // set.
    if (TokenIs(word, type.word) && (type.inAlter || !inAlter)) {
      column->typeCode = type.typeCode;
      return true;
    }
  }
  // LONG must be followed by VARCHAR or VARBINARY to name a type.
  if (TokenIs(word, "long") && !inAlter) {
    std::string kind = Next();
    if (TokenIs(kind, "varchar")) column->typeCode = 15;
    if (TokenIs(kind, "varbinary")) column->typeCode = 16;
    if (column->typeCode) return true;
  }
  return Fail(kSqlMissing, "Expecting field type");
}

// Only NOT NULL is recognised; any other token is put back and allowNull keeps its value.
bool Parser::NotNull(ColumnDefinition* column) {
  std::string word = Next();
  if (!TokenIs(word, "not")) {
    PushBack(word);
    return true;
  }
  column->allowNull = false;
  return Expect("null", kSqlMissing, "Expecting 'NULL'");
}

bool Parser::CreateTable(::Statement* statement) {
  // CREATE followed by anything but TABLE succeeds without setting a kind, so the statement does
  // nothing.
  if (!TokenIs(Next(), "table")) return true;
  // The table name is taken as read, without the identifier check INSERT applies.
  statement->table = Next();
  if (!Expect("(", kSqlMissing, "Expecting '('")) return false;
  for (;;) {
    std::string first = Next();
    // PRIMARY KEY ends the column loop, so it must come after every column definition.
    if (TokenIs(first, "primary")) {
      if (!Expect("key", kSqlMissing, "Expecting 'KEY'") || !Expect("(", kSqlMissing, "Expecting '('")) return false;
      for (;;) {
        std::string name = Next();
        if (!IsIdentifier(name)) return Fail(kSqlInvalid, "Invalid column name");
        size_t position = 0;
        // A key name is matched against the columns defined so far and stored as its index: for
        // columns a, b and PRIMARY KEY (b), primaryKey becomes [1].
        while (position < statement->columns.size() && !TokenIs(name, statement->columns[position].name.c_str()))
          position++;
        if (position == statement->columns.size()) return Fail(kSqlInvalid, "Invalid column");
        // Both the column index and the number of key columns must fit the byte limit.
        if (position > kMaximumKeyColumns || statement->primaryKey.size() >= kMaximumKeyColumns)
          return Fail(kSqlInvalid, "Too many columns");
        statement->primaryKey.push_back(static_cast<uint8_t>(position));
        std::string separator = Next();
        if (separator == ")") break;
        if (separator != ",") return Fail(kSqlInvalid, "Expecting ',' or ')'");
      }
      Next();  // the statement's closing parenthesis
      break;
    }
    ColumnDefinition column;
    column.name = first;
    if (!TypeWord(false, &column) || !NotNull(&column)) return false;
    statement->columns.push_back(std::move(column));
    std::string separator = Next();
    if (separator == ")") break;
    if (separator != ",") return Fail(kSqlMissing, "Expecting ',' or ')'");
  }
  if (statement->columns.empty()) return Fail(kSqlUnknownColumn, "CREATE TABLE requires at least one column defined");
  statement->kind = StatementKind::CreateTable;
  return true;
}

// Only ALTER TABLE name ADD column type is recognised; any other form succeeds without a kind and
// does nothing.
bool Parser::AlterTable(::Statement* statement) {
  if (!TokenIs(Next(), "table")) return true;
  statement->table = Next();
  if (!TokenIs(Next(), "add")) return true;
  ColumnDefinition column;
  column.name = Next();
  if (!TypeWord(true, &column) || !NotNull(&column)) return false;
  statement->columns.push_back(std::move(column));
  statement->kind = StatementKind::AlterTable;
  return true;
}

bool Parser::Insert(::Statement* statement) {
  if (!Expect("into", kSqlMissing, "Expecting 'INTO'")) return false;
  statement->table = Next();
  if (!IsIdentifier(statement->table)) return Fail(kSqlInvalid, "Invalid table name");
  if (!Expect("(", kSqlMissing, "Expecting '('")) return false;
  for (;;) {
    std::string column = Next();
    if (!IsIdentifier(column)) return Fail(kSqlInvalid, "Invalid column name");
    // Column names are collected first with empty values, which the VALUES list then fills in
    // order.
    statement->assignments.push_back({column, std::string()});
    std::string separator = Next();
    if (separator == ")") break;
    if (separator != ",") return Fail(kSqlMissing, "Expecting ')'");
  }
  if (!Expect("values", kSqlMissing, "Expecting 'VALUES'") || !Expect("(", kSqlMissing, "Expecting '('")) return false;
  size_t count = 0;
  // An empty VALUES () skips the loop with count 0, so the check below reports a mismatch; after
  // the first value a ')' no longer ends the loop here, because the separator check does that.
  for (std::string value = Next(); value != ")" || count > 0; value = Next()) {
    // A value beyond the column count fails before it is stored.
    if (count == statement->assignments.size()) return Fail(kSqlMismatch, "Mismatched INSERT columns");
    statement->assignments[count++].value = ValueText(value);
    std::string separator = Next();
    if (separator == ")") break;
    if (separator != ",") return Fail(kSqlMissing, "Expecting ')'");
  }
  if (count != statement->assignments.size()) return Fail(kSqlMismatch, "Mismatched INSERT columns");
  statement->kind = StatementKind::Insert;
  return true;
}

bool Parser::Update(::Statement* statement) {
  statement->table = Next();
  if (!Expect("set", kSqlMissing, "Expecting 'SET'")) return false;
  for (;;) {
    std::string column = Next();
    if (!IsIdentifier(column)) return Fail(kSqlInvalid, "Invalid column name");
    if (!Expect("=", kSqlMissing, "Expecting '='")) return false;
    // Each value is a single token, converted by ValueText.
    statement->assignments.push_back({column, ValueText(Next())});
    std::string after = Next();
    if (after == ",") continue;
    // Any token other than ',' or WHERE ends the statement without further checks.
    if (TokenIs(after, "where") && !Condition(&statement->where)) return false;
    break;
  }
  statement->kind = StatementKind::Update;
  return true;
}

bool Parser::Delete(::Statement* statement) {
  if (!Expect("from", kSqlMissing, "Expecting 'FROM'")) return false;
  statement->table = Next();
  // DELETE FROM name with no WHERE leaves the condition empty.
  if (TokenIs(Next(), "where") && !Condition(&statement->where)) return false;
  statement->kind = StatementKind::Delete;
  return true;
}

// Conditions: predicates joined by AND and OR with equal precedence, grouped from the right.

bool Parser::Condition(std::unique_ptr<ConditionNode>* condition) {
  std::vector<std::unique_ptr<ConditionNode>> predicates;
  std::vector<uint8_t> connectives;
  for (;;) {
    std::unique_ptr<ConditionNode> predicate;
    if (!Predicate(&predicate)) return false;
    predicates.push_back(std::move(predicate));
    std::string after = Next();
    // A token that is neither AND nor OR ends the condition and is put back, so SELECT can still
    // read ORDER or GROUP.
    uint8_t connective = TokenIs(after, "and") ? kConditionAnd : TokenIs(after, "or") ? kConditionOr : 0;
    if (connective == 0) {
      PushBack(after);
      break;
    }
    // Checked when a connective promises one more predicate, so at most kMaximumPredicates
    // predicates are parsed.
    if (static_cast<int>(predicates.size()) >= kMaximumPredicates) return Fail(kSqlInvalid, "Condition too complex");
    connectives.push_back(connective);
  }
  // Folds from the right: for a AND b OR c, the last predicate c starts the tree, b OR c is built
  // next, then a AND (b OR c), each earlier predicate joining with the connective that followed
  // it.
  std::unique_ptr<ConditionNode> tree = std::move(predicates.back());
  for (size_t index = connectives.size(); index-- > 0;) {
    auto node = std::make_unique<ConditionNode>();
    node->kind = connectives[index];
    node->left = std::move(predicates[index]);
    node->right = std::move(tree);
    tree = std::move(node);
  }
  *condition = std::move(tree);
  return true;
}

bool Parser::Predicate(std::unique_ptr<ConditionNode>* predicate) {
  auto node = std::make_unique<ConditionNode>();
  const char* identifierError = "Invalid column/table identifier";
  node->column = Next();
  if (!IsIdentifier(node->column)) return Fail(kSqlInvalid, identifierError);
  std::string dot = Next();
  if (dot == ".") {
    // A dotted name moves its first part into the qualifier and reads the column after the dot.
    node->qualifier = std::move(node->column);
    node->column = Next();
    if (!IsIdentifier(node->column)) return Fail(kSqlInvalid, identifierError);
  } else {
    PushBack(dot);
  }
  static const struct {
    const char* sign;
    uint8_t kind;
  } signs[] = {{"=", kConditionEqual},           {"<", kConditionLess},
               {">", kConditionGreater},         {"<=", kConditionLessOrEqual},
               {">=", kConditionGreaterOrEqual}, {"<>", kConditionNotEqual},
               {"like", kConditionLike}};
  std::string operation = Next();
  bool known = false;
  // The loop does not stop at a match; the signs differ, so at most one can set the kind.
  for (const auto& sign : signs) {
    if (TokenIs(operation, sign.sign)) {
      node->kind = sign.kind;
      known = true;
    }
  }
  if (!known && TokenIs(operation, "not")) {
    if (!TokenIs(Next(), "like")) return Fail(kSqlInvalid, "Invalid operator");
    node->kind = kConditionNotLike;
    known = true;
  }
  if (!known && TokenIs(operation, "is")) {
    std::string word = Next();
    node->kind = kConditionIsNull;
    if (TokenIs(word, "not")) {
      node->kind = kConditionIsNotNull;
      word = Next();
    }
    if (!TokenIs(word, "null")) return Fail(kSqlInvalid, "Invalid operator");
    known = true;
  }
  if (!known) return Fail(kSqlInvalid, "Invalid operator");
  // Only kinds ordered at or before kConditionNotLike read a right side; IS NULL and IS NOT NULL
  // end after their keywords.
  if (node->kind <= kConditionNotLike) {
    std::string right = Next();
    // A quoted literal keeps its text, an identifier becomes a column reference that may be
    // qualified, and any other token, such as a number, is stored as read.
    if (IsStringLiteral(right)) {
      node->rightSide = LiteralText(right);
    } else if (IsIdentifier(right)) {
      node->rightIsColumn = true;
      node->rightSide = right;
      std::string after = Next();
      if (after == ".") {
        node->rightQualifier = std::move(node->rightSide);
        node->rightSide = Next();
        if (!IsIdentifier(node->rightSide)) return Fail(kSqlInvalid, identifierError);
      } else {
        PushBack(after);
      }
    } else {
      node->rightSide = right;
    }
  }
  *predicate = std::move(node);
  return true;
}

// SELECT.

// A column: name or table.name, or table.* where allowed; the errors for a first and a second
// name that is not an identifier.
bool Parser::QualifiedColumn(const std::string& first, SelectItem* item, const char* firstError,
                             const char* secondError, bool allowStar) {
  if (!IsIdentifier(first)) return Fail(kSqlInvalid, firstError);
  std::string dot = Next();
  if (dot != ".") {
    PushBack(dot);
    item->column = first;
    return true;
  }
  item->qualifier = first;
  // written records that the query gave the qualifier itself.
  item->written = true;
  item->column = Next();
  // table.* is accepted only when the caller allows it, and only after a qualifier.
  if (item->column == "*" && allowStar) return true;
  return IsIdentifier(item->column) || Fail(kSqlInvalid, secondError);
}

bool Parser::SelectColumn(const std::string& first, SelectItem* item, bool allowStar) {
  return QualifiedColumn(first, item, "Invalid column/table name", "Invalid column name", allowStar);
}

bool Parser::SelectList(SelectStatement* select) {
  static const struct {
    const char* name;
    int aggregate;
  } functions[] = {{"count", kCount}, {"avg", kAverage}, {"sum", kSum}, {"min", kMinimum}, {"max", kMaximum}};
  for (;;) {
    SelectItem item;
    std::string first = Next();
    // A second token is read only after an identifier, to tell a function call from a column; '*'
    // and other tokens need no lookahead.
    std::string after = first == "*" || !IsIdentifier(first) ? std::string() : Next();
    if (after == "(") {
      for (const auto& function : functions)
        if (TokenIs(first, function.name)) item.aggregate = function.aggregate;
      // A name followed by '(' that matches no listed function fails here.
      if (item.aggregate == kNoAggregate) return Fail(kSqlInvalid, "Unsupported SELECT function");
      std::string argument = Next();
      if (item.aggregate == kCount) {
        if (argument != "*") return Fail(kSqlInvalid, "Only COUNT(*) supported");
        item.column = "*";
        item.resolved = true;  // counts rows, of no table
      } else if (!SelectColumn(argument, &item, false)) {
        return false;
      }
      if (!Expect(")", kSqlMissing, "Expected ')'")) return false;
    } else if (first == "*") {
      item.column = "*";
    } else {
      // The lookahead is put back when it is not '(' so QualifiedColumn can find a dot after the
      // name.
      if (!after.empty()) PushBack(after);
      if (!SelectColumn(first, &item, true)) return false;
    }
    select->items.push_back(std::move(item));
    std::string separator = Next();
    // The list ends only at FROM; any token other than ',' or FROM fails.
    if (TokenIs(separator, "from")) return true;
    if (separator != ",") return Fail(kSqlMissing, "Expecting ','");
  }
}

bool Parser::TableList(SelectStatement* select) {
  for (;;) {
    TableReference table;
    table.name = Next();
    if (IsEndWord(table.name) || table.name == ",") return Fail(kSqlInvalid, "Invalid table name");
    // Without an alias the table is known by its own name.
    table.alias = table.name;
    std::string after = Next();
    // An identifier that is not an end word becomes the alias: FROM orders o, items gives aliases
    // o and items.
    if (IsIdentifier(after) && !IsEndWord(after)) {
      table.alias = after;
      after = Next();
      if (after != "," && !IsEndWord(after)) return Fail(kSqlMissing, "Expecting ','");
    } else if (after != "," && !IsEndWord(after)) {
      return Fail(kSqlInvalid, "Invalid table name");
    }
    select->tables.push_back(std::move(table));
    if (after != ",") {
      // The end word is put back for Select to read.
      PushBack(after);
      return true;
    }
  }
}

bool Parser::OrderBy(SelectStatement* select) {
  if (!Expect("by", kSqlMissing, "Expecting 'BY'")) return false;
  int hidden = 0;
  for (bool first = true;; first = false) {
    OrderItem order;
    std::string token = Next();
    // The first entry and later ones report different messages for a bad column.
    const char* error = first ? "Invalid ORDER BY column" : "Invalid column index";
    if (IsNumber(token)) {
      // Positions beyond any select list stay out of range, whatever their digits.
      order.index = token.size() > 6 ? 1000000 : atoi(token.c_str()) - 1;
    } else {
      // A named column becomes a hidden select item, and the order entry refers to it by its rank
      // among hidden items, 0 for the first.
      SelectItem item;
      if (!QualifiedColumn(token, &item, error, error, false)) return false;
      item.hidden = true;
      select->items.push_back(std::move(item));
      order.hiddenOrdinal = hidden++;
    }
    std::string direction = Next();
    if (TokenIs(direction, "desc")) {
      order.descending = true;
    } else if (!TokenIs(direction, "asc")) {
      PushBack(direction);
    }
    select->order.push_back(order);
    std::string separator = Next();
    // Anything but ',' ends ORDER BY and the statement; GROUP BY here fails.
    if (separator != ",") {
      if (TokenIs(separator, "group")) return Fail(kSqlInvalid, "ORDER BY can't be used in conjunction with GROUP BY");
      return true;
    }
  }
}

bool Parser::GroupBy(SelectStatement* select) {
  if (!Expect("by", kSqlMissing, "Expecting 'BY'")) return false;
  // The single grouping column becomes a hidden item and the only order entry, with hiddenOrdinal
  // 0 since no other hidden item exists.
  SelectItem item;
  const char* error = "Invalid GROUP BY column";
  if (!QualifiedColumn(Next(), &item, error, error, false)) return false;
  item.hidden = true;
  select->items.push_back(std::move(item));
  OrderItem order;
  order.hiddenOrdinal = 0;
  select->order.push_back(order);
  select->groupBy = true;
  std::string after = Next();
  if (after == ",") return Fail(kSqlInvalid, "Only single GROUP BY columns currently supported");
  if (TokenIs(after, "order")) return Fail(kSqlInvalid, "ORDER BY can't be used in conjunction with GROUP BY");
  return true;
}

bool Parser::Select(SelectStatement* select) {
  // SELECT list first, which consumes FROM, then the table list, which leaves its end word unread.
  if (!Expect("select", kSqlMissing, "Expected 'SELECT'") || !SelectList(select) || !TableList(select)) return false;
  std::string next = Next();
  if (TokenIs(next, "where")) {
    if (!Condition(&select->where)) return false;
    next = Next();
  }
  // At most one of ORDER BY and GROUP BY follows; any other token ends the parse with success.
  if (TokenIs(next, "order")) return OrderBy(select);
  if (TokenIs(next, "group")) return GroupBy(select);
  return true;
}

}  // namespace

bool ParseStatement(const std::string& text, Statement* statement, SqlError* error) {
  // Each call uses a fresh parser; after a failure the error is filled and the statement may be
  // partly set.
  return Parser(text, error).Statement(statement);
}

bool ParseSelect(const std::string& text, SelectStatement* select, SqlError* error) {
  return Parser(text, error).Select(select);
}
