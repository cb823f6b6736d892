// The SQL tokenizer and parser: tokens, the statements they make, and every syntax error.
#include <gtest/gtest.h>

#include "database/sql_syntax.h"
#include "database/sql_tokenizer.h"

namespace {

using Strings = std::vector<std::string>;

// Reads tokens until Next returns an empty string, which marks the end of the text.
Strings Tokens(const std::string& text) {
  SqlTokenizer tokenizer(text);
  Strings tokens;
  for (std::string token = tokenizer.Next(); !token.empty(); token = tokenizer.Next()) tokens.push_back(token);
  return tokens;
}

// Quotes stay around a literal, but a doubled quote becomes one, and an unterminated literal is
// closed. Brackets are dropped from a name, which may contain spaces, and an unclosed bracket runs
// to the end. A minus joins a following number, but "e3" is a token of its own. Blanks and control
// bytes give no token, and ';' or a quote inside a word does not split it.
TEST(SqlTokenizerTest, SplitsTextIntoTokens) {
  const struct {
    const char* text;
    Strings tokens;
  } cases[] = {
      {"SELECT a,b FROM t", {"SELECT", "a", ",", "b", "FROM", "t"}},
      {"x<=1 and y<>2 or z>=3", {"x", "<=", "1", "and", "y", "<>", "2", "or", "z", ">=", "3"}},
      {"a<b>c=d", {"a", "<", "b", ">", "c", "=", "d"}},
      {"'it''s' 'a b'", {"'it's'", "'a b'"}},
      {"'unterminated", {"'unterminated'"}},
      {"[first name]=1", {"first name", "=", "1"}},
      {"[open", {"open"}},
      {"-12.5e3 -x", {"-12.5", "e3", "-", "x"}},
      {"count(*)", {"count", "(", "*", ")"}},
      {"t.col", {"t", ".", "col"}},
      {" \t\r\n\x01", {}},
      {"a;b'c", {"a;b'c"}},
  };
  for (const auto& test : cases) EXPECT_EQ(Tokens(test.text), test.tokens) << test.text;
}

// A pushed-back token comes back exactly as Next gave it, with its doubled quote already
// collapsed, and is not read again.
TEST(SqlTokenizerTest, PushedBackTokensReturnAsTheyWere) {
  SqlTokenizer tokenizer("'it''s' next");
  std::string literal = tokenizer.Next();
  tokenizer.PushBack(literal);
  EXPECT_EQ(tokenizer.Next(), "'it's'");
  EXPECT_EQ(tokenizer.Next(), "next");
  EXPECT_EQ(tokenizer.Next(), "");
}

// An identifier starts with a letter, and the byte 0xE9 counts as one while 0x80 does not. It may
// go on with digits, '_', '#' or spaces. A number is digits only, leading zeros allowed, with no
// sign or point.
TEST(SqlTokenizerTest, IdentifiersAndNumbers) {
  for (const char* name : {"a", "Name_2", "first name", "x#", "\xE9t\xE9"}) EXPECT_TRUE(IsIdentifier(name)) << name;
  for (const char* name : {"", "2a", "_a", "a-b", "a.b", "*", "'a'", "\x80"}) EXPECT_FALSE(IsIdentifier(name)) << name;
  EXPECT_TRUE(IsNumber("0123"));
  EXPECT_FALSE(IsNumber("1.5"));
  EXPECT_FALSE(IsNumber("-1"));
  EXPECT_FALSE(IsNumber(""));
}

// Turns the outcome into one comparable string: "parsed", or the code and message, such as "200
// Expecting '('".
std::string StatementFailure(const std::string& sql) {
  Statement statement;
  SqlError error;
  if (ParseStatement(sql, &statement, &error)) return "parsed";
  return std::to_string(error.code) + " " + error.message;
}

// The same for ParseSelect, which fills a SelectStatement.
std::string SelectFailure(const std::string& sql) {
  SelectStatement select;
  SqlError error;
  if (ParseSelect(sql, &select, &error)) return "parsed";
  return std::to_string(error.code) + " " + error.message;
}

// Code 200 means an expected word or sign is missing, 201 an invalid name, constraint, column or
// operator, and 208 a column list and value list of different lengths. A key must name a column
// declared earlier in the statement, and a gap between key columns gives 201 where the same gap in
// an INSERT column list gives 200.
TEST(SqlParserTest, StatementSyntaxErrors) {
  const struct {
    const char* sql;
    const char* failure;
  } cases[] = {
      {"CREATE TABLE t a integer)", "200 Expecting '('"},
      {"CREATE TABLE t (a blob)", "200 Expecting field type"},
      {"CREATE TABLE t (a long text)", "200 Expecting field type"},
      {"CREATE TABLE t (a char(x))", "201 Invalid field constraint"},
      {"CREATE TABLE t (a char(10 b integer)", "200 Expecting ')'"},
      {"CREATE TABLE t (a integer NOT b)", "200 Expecting 'NULL'"},
      {"CREATE TABLE t (a integer b integer)", "200 Expecting ',' or ')'"},
      {"CREATE TABLE t (a integer, PRIMARY (a))", "200 Expecting 'KEY'"},
      {"CREATE TABLE t (a integer, PRIMARY KEY a)", "200 Expecting '('"},
      {"CREATE TABLE t (a integer, PRIMARY KEY (1a))", "201 Invalid column name"},
      {"CREATE TABLE t (a integer, PRIMARY KEY (b))", "201 Invalid column"},
      {"CREATE TABLE t (a integer, PRIMARY KEY (a b))", "201 Expecting ',' or ')'"},
      {"CREATE TABLE t (PRIMARY KEY (a))", "201 Invalid column"},
      {"CREATE TABLE t ()", "200 Expecting field type"},
      {"ALTER TABLE t ADD c boolean", "200 Expecting field type"},
      {"ALTER TABLE t ADD c long varchar", "200 Expecting field type"},
      {"INSERT t (a) VALUES (1)", "200 Expecting 'INTO'"},
      {"INSERT INTO 1t (a) VALUES (1)", "201 Invalid table name"},
      {"INSERT INTO t a VALUES (1)", "200 Expecting '('"},
      {"INSERT INTO t (a, 2) VALUES (1)", "201 Invalid column name"},
      {"INSERT INTO t (a b) VALUES (1)", "200 Expecting ')'"},
      {"INSERT INTO t (a) (1)", "200 Expecting 'VALUES'"},
      {"INSERT INTO t (a) VALUES 1", "200 Expecting '('"},
      {"INSERT INTO t (a, b) VALUES (1)", "208 Mismatched INSERT columns"},
      {"INSERT INTO t (a) VALUES (1, 2)", "208 Mismatched INSERT columns"},
      {"INSERT INTO t (a) VALUES ()", "208 Mismatched INSERT columns"},
      {"INSERT INTO t (a, b) VALUES (1 2)", "200 Expecting ')'"},
      {"UPDATE t a = 1", "200 Expecting 'SET'"},
      {"UPDATE t SET 1 = 1", "201 Invalid column name"},
      {"UPDATE t SET a 1", "200 Expecting '='"},
      {"UPDATE t SET a = 1 WHERE 2 = a", "201 Invalid column/table identifier"},
      {"UPDATE t SET a = 1 WHERE t. = 1", "201 Invalid column/table identifier"},
      {"UPDATE t SET a = 1 WHERE a ! 1", "201 Invalid operator"},
      {"UPDATE t SET a = 1 WHERE a NOT 1", "201 Invalid operator"},
      {"UPDATE t SET a = 1 WHERE a IS 1", "201 Invalid operator"},
      {"UPDATE t SET a = 1 WHERE a = b.", "201 Invalid column/table identifier"},
      {"DELETE t", "200 Expecting 'FROM'"},
      {"DELETE FROM t WHERE", "201 Invalid column/table identifier"},
  };
  for (const auto& test : cases) EXPECT_EQ(StatementFailure(test.sql), test.failure) << test.sql;
  // A key without a column list asks for '(', and an empty list asks for a column name.
  EXPECT_EQ(StatementFailure("CREATE TABLE t (PRIMARY KEY)"), "200 Expecting '('");
  EXPECT_EQ(StatementFailure("CREATE TABLE t (a integer, PRIMARY KEY ())"), "201 Invalid column name");
}

// A SELECT reports "Expected" where statements report "Expecting". COUNT takes only '*' and the
// other aggregates refuse it. ORDER BY and GROUP BY are refused together in either order, and
// GROUP BY takes a single column.
TEST(SqlParserTest, SelectSyntaxErrors) {
  const struct {
    const char* sql;
    const char* failure;
  } cases[] = {
      {"SELEC a FROM t", "200 Expected 'SELECT'"},
      {"SELECT a b FROM t", "200 Expecting ','"},
      {"SELECT a FROM", "201 Invalid table name"},
      {"SELECT 1 FROM t", "201 Invalid column/table name"},
      {"SELECT t.1 FROM t", "201 Invalid column name"},
      {"SELECT COUNT(a) FROM t", "201 Only COUNT(*) supported"},
      {"SELECT TOTAL(a) FROM t", "201 Unsupported SELECT function"},
      {"SELECT MIN(a FROM t", "200 Expected ')'"},
      {"SELECT MIN(*) FROM t", "201 Invalid column/table name"},
      {"SELECT a FROM t 1", "201 Invalid table name"},
      {"SELECT a FROM t x y", "200 Expecting ','"},
      {"SELECT a FROM t ORDER a", "200 Expecting 'BY'"},
      {"SELECT a FROM t ORDER BY 'x'", "201 Invalid ORDER BY column"},
      {"SELECT a FROM t ORDER BY a, 'x'", "201 Invalid column index"},
      {"SELECT a FROM t GROUP a", "200 Expecting 'BY'"},
      {"SELECT a FROM t GROUP BY 1", "201 Invalid GROUP BY column"},
      {"SELECT a FROM t GROUP BY a, b", "201 Only single GROUP BY columns currently supported"},
      {"SELECT a FROM t GROUP BY a ORDER BY a", "201 ORDER BY can't be used in conjunction with GROUP BY"},
      {"SELECT a FROM t ORDER BY a GROUP BY a", "201 ORDER BY can't be used in conjunction with GROUP BY"},
      {"SELECT a FROM t WHERE a", "201 Invalid operator"},
  };
  for (const auto& test : cases) EXPECT_EQ(SelectFailure(test.sql), test.failure) << test.sql;
}

// Keywords are read in any case, and the bracketed table name loses its brackets. Type codes: char
// and varchar 5, smallint 2, integer 3, float 6, double 7, date 8, time 9, timestamp 10, boolean
// 12, long varchar 15, long varbinary 16. A column allows NULL unless marked NOT NULL.
TEST(SqlParserTest, CreateTableReadsTypesNullsAndKey) {
  Statement statement;
  SqlError error;
  ASSERT_TRUE(
      ParseStatement("create table [my table] (c char, v varchar(40), s smallint not null, i integer, "
                     "f float, d double, dt date, tm time, ts timestamp, b boolean, lv long varchar, "
                     "lb long varbinary, primary key (i, S))",
                     &statement, &error))
      << error.message;
  EXPECT_EQ(statement.kind, StatementKind::CreateTable);
  EXPECT_EQ(statement.table, "my table");
  std::vector<int32_t> types;
  for (const ColumnDefinition& column : statement.columns) types.push_back(column.typeCode);
  EXPECT_EQ(types, (std::vector<int32_t>{5, 5, 2, 3, 6, 7, 8, 9, 10, 12, 15, 16}));
  EXPECT_FALSE(statement.columns[2].allowNull);
  EXPECT_TRUE(statement.columns[3].allowNull);
  // The key holds zero-based column positions in key order: i is column 3, and S matches s at
  // column 2 whatever its case, which gives {3, 2}.
  EXPECT_EQ(statement.primaryKey, (std::vector<uint8_t>{3, 2}));
}

// Each connective takes one condition on its left and everything after it on its right, so this
// reads as x = 1 AND (t.y <> 'it's' OR z IS NOT NULL).
TEST(SqlParserTest, ConditionsGroupFromTheRight) {
  Statement statement;
  SqlError error;
  ASSERT_TRUE(ParseStatement("DELETE FROM t WHERE x = 1 AND t.y <> 'it''s' OR z IS NOT NULL", &statement, &error));
  const ConditionNode* root = statement.where.get();
  ASSERT_EQ(root->kind, kConditionAnd);
  EXPECT_EQ(root->left->column, "x");
  EXPECT_EQ(root->left->rightSide, "1");
  EXPECT_FALSE(root->left->rightIsColumn);
  const ConditionNode* rest = root->right.get();
  ASSERT_EQ(rest->kind, kConditionOr);
  EXPECT_EQ(rest->left->qualifier, "t");
  EXPECT_EQ(rest->left->kind, kConditionNotEqual);
  // A quoted right side is stored without its quotes and with '' collapsed, and rightIsColumn
  // stays false for it.
  EXPECT_EQ(rest->left->rightSide, "it's");
  EXPECT_EQ(rest->right->kind, kConditionIsNotNull);
  // A qualified right side such as b.c is a column: it splits into rightQualifier and rightSide.
  ASSERT_TRUE(ParseStatement("DELETE FROM t WHERE a NOT LIKE b.c", &statement, &error));
  EXPECT_EQ(statement.where->kind, kConditionNotLike);
  EXPECT_TRUE(statement.where->rightIsColumn);
  EXPECT_EQ(statement.where->rightQualifier, "b");
  EXPECT_EQ(statement.where->rightSide, "c");
}

// Quotes are removed and '' collapses, a number keeps its sign, and a bare word stays as plain
// text.
TEST(SqlParserTest, InsertValuesLoseTheirQuotes) {
  Statement statement;
  SqlError error;
  ASSERT_TRUE(ParseStatement("insert into t (a, b, c) values ('it''s', -2.5, x)", &statement, &error));
  ASSERT_EQ(statement.assignments.size(), 3u);
  EXPECT_EQ(statement.assignments[0].value, "it's");
  EXPECT_EQ(statement.assignments[1].value, "-2.5");
  EXPECT_EQ(statement.assignments[2].value, "x");
}

// Each of these is accepted and leaves a statement of kind None.
TEST(SqlParserTest, OtherStatementsDoNothing) {
  for (const char* sql : {"", "SELECT a FROM t", "create index i on t", "alter table t drop c", "drop table t"}) {
    Statement statement;
    SqlError error;
    EXPECT_TRUE(ParseStatement(sql, &statement, &error)) << sql;
    EXPECT_EQ(statement.kind, StatementKind::None) << sql;
  }
}

// "a.*" becomes column "*" with qualifier a, and max(b.v) becomes kMaximum with qualifier b. Four
// items are listed but five are stored, because z, named only in ORDER BY, is added as a hidden
// fifth item.
TEST(SqlParserTest, SelectListTablesAndOrder) {
  SelectStatement select;
  SqlError error;
  ASSERT_TRUE(ParseSelect("select a.*, count(*), max(b.v), w from x a, y b where a.k = b.k order by 2 desc, z", &select,
                          &error))
      << error.message;
  ASSERT_EQ(select.items.size(), 5u);
  EXPECT_EQ(select.items[0].column, "*");
  EXPECT_EQ(select.items[0].qualifier, "a");
  EXPECT_EQ(select.items[1].aggregate, kCount);
  EXPECT_EQ(select.items[2].aggregate, kMaximum);
  EXPECT_EQ(select.items[2].qualifier, "b");
  EXPECT_TRUE(select.items[4].hidden);
  EXPECT_EQ(select.tables[1].name, "y");
  EXPECT_EQ(select.tables[1].alias, "b");
  ASSERT_EQ(select.order.size(), 2u);
  // ORDER BY 2 is kept as the zero-based index 1, and z's entry points to hidden item 0, the first
  // hidden one.
  EXPECT_EQ(select.order[0].index, 1);
  EXPECT_TRUE(select.order[0].descending);
  EXPECT_EQ(select.order[1].hiddenOrdinal, 0);
}

}  // namespace
