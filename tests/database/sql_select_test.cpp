// SELECT over the built-in engine: conditions, ordering, grouping and joins on small tables.
#include <algorithm>
#include <cstring>

#include "database/result_cursor.h"
#include "tests/database/database_test_support.h"

using namespace database_test;

namespace {

class SelectTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Declared out of name order: "*" lists the columns by name.
    Execute(
        "CREATE TABLE items (name varchar(20), price integer NOT NULL, id integer, weight double, "
        "PRIMARY KEY (id))");
    Execute("INSERT INTO items (id, name, price, weight) VALUES (1, 'apple', 5, 1.5)");
    Execute("INSERT INTO items (id, name, price, weight) VALUES (2, 'banana', 12, 0.25)");
    Execute("INSERT INTO items (id, name, price) VALUES (3, 'cherry', 10)");
    Execute("INSERT INTO items (id, name, price, weight) VALUES (4, 'Melon', 30, 2)");
    Execute("INSERT INTO items (id, name, price, weight) VALUES (5, 'abc', 7, 3)");
    Execute("CREATE TABLE orders (number integer, item integer, quantity integer, PRIMARY KEY (number))");
    Execute("INSERT INTO orders (number, item, quantity) VALUES (100, 2, 3)");
    Execute("INSERT INTO orders (number, item, quantity) VALUES (101, 4, 1)");
    Execute("INSERT INTO orders (number, item, quantity) VALUES (102, 2, 8)");
    Execute("INSERT INTO orders (number, item, quantity) VALUES (103, 9, 2)");
  }

  // The first column of each row.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    for (const std::vector<std::string>& row : Select(sql)) values.push_back(row.empty() ? "" : row[0]);
    return values;
  }
};

using Strings = std::vector<std::string>;

// "%" before a plain byte jumps to that byte's next occurrence: matches that need a later one,
// or none, or a retry of the last "%" after a partial match.
TEST(LikeMatchesTest, PatternsMatchTheWholeText) {
  const struct {
    const char *text, *pattern;
    bool matches;
  } cases[] = {
      {"abcdef", "%c%", true},
      {"abcdef", "%cd", false},
      {"abcdcd", "%cd", true},
      {"aXbXc", "%X_c", false},
      {"aXbXcc", "%X_c", true},
      {"hello", "%", true},
      {"", "%", true},
      {"", "_", false},
      {"abc", "a%c", true},
      {"abc", "%z%", false},
      {"aab", "%ab", true},
      {"abc", "%%c", true},
      {"abcabd", "%ab_", true},
      {"ABC", "a%", false},
      {"abc", "abc", true},
      {"abc", "ab", false},
      {"xyz", "%y", false},
      {"a%b", "a%b", true},
      {"banana", "%an%na", true},
      {"banana", "%nab%", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LikeMatches(reinterpret_cast<const uint8_t*>(c.text), static_cast<int32_t>(strlen(c.text)),
                          reinterpret_cast<const uint8_t*>(c.pattern), static_cast<int32_t>(strlen(c.pattern))),
              c.matches)
        << c.text << " LIKE " << c.pattern;
  }
}

TEST_F(SelectTest, StarListsEveryColumnInNameOrder) {
  RuntimeObject* cursor = SelectCursor("SELECT * FROM items WHERE id = 1");
  EXPECT_EQ(ColumnNames(cursor), (Strings{"id", "name", "price", "weight"}));
  EXPECT_EQ(ReadRows(cursor), (Rows{{"1", "apple", "5", "1.5"}}));
  cursor = SelectCursor("SELECT o.*, i.name FROM orders o, items i WHERE o.number = 100 AND o.item = i.id");
  EXPECT_EQ(ColumnNames(cursor), (Strings{"item", "number", "quantity", "name"}));
  EXPECT_EQ(ReadRows(cursor), (Rows{{"2", "100", "3", "banana"}}));
}

TEST_F(SelectTest, ConditionsSelectTheRowsTheyDescribe) {
  const struct {
    const char* condition;
    Strings ids;
  } cases[] = {
      {"price >= 10", {"2", "3", "4"}},
      {"name >= 'M'", {"4"}},
      {"name = 'APPLE'", {"1"}},
      {"name <> 'apple'", {"2", "3", "4", "5"}},
      {"name LIKE 'a%'", {"1", "5"}},
      {"name LIKE 'a_c%'", {"5"}},
      {"name NOT LIKE '%a%'", {"3", "4"}},
      {"weight IS NULL", {"3"}},
      {"weight IS NOT NULL AND weight > 1", {"1", "4", "5"}},
      {"weight <= 0.25", {"2"}},
      // Connectives group from the right: price = 5 AND (name = 'x' OR id = 4).
      {"price = 5 AND name = 'x' OR id = 4", {}},
      {"id = 4 OR price = 5 AND name = 'apple'", {"1", "4"}},
      // Ranges on the first key column.
      {"id < 3", {"1", "2"}},
      {"id > 2 AND id <= 4", {"3", "4"}},
      {"id = 3", {"3"}},
      {"id >= 5 AND id < 5", {}},
      {"id > -2147483648 AND id < 2", {"1"}},
      {"id = 3 OR id = 5", {"3", "5"}},
  };
  for (const auto& test : cases)
    EXPECT_EQ(Column(std::string("SELECT id FROM items WHERE ") + test.condition), test.ids) << test.condition;
}

TEST_F(SelectTest, OrderByPositionNameAndDirection) {
  EXPECT_EQ(Column("SELECT name, price FROM items ORDER BY 1"), (Strings{"abc", "apple", "banana", "cherry", "Melon"}));
  EXPECT_EQ(Column("SELECT id, name FROM items ORDER BY 2"), (Strings{"5", "1", "2", "3", "4"}));
  EXPECT_EQ(Column("SELECT id FROM items ORDER BY price DESC"), (Strings{"4", "2", "3", "5", "1"}));
  // A double column sorts by value, NULL first.
  EXPECT_EQ(Column("SELECT id FROM items ORDER BY weight"), (Strings{"3", "2", "1", "4", "5"}));
  // A column named only in ORDER BY sorts and stays hidden.
  RuntimeObject* cursor = SelectCursor("SELECT name FROM items ORDER BY price");
  EXPECT_EQ(cursorFieldCount(cursor, 0), 1);
  EXPECT_EQ(ReadRows(cursor), (Rows{{"apple"}, {"abc"}, {"cherry"}, {"banana"}, {"Melon"}}));
  EXPECT_EQ(Column("SELECT quantity FROM orders ORDER BY item DESC, quantity"), (Strings{"2", "1", "3", "8"}));
}

// A named ORDER BY column that is also a select item sorts as that item does; one of another
// table, even of the same name, stays a hidden column of its own.
TEST_F(SelectTest, OrderByNamedColumnsThatAreSelectItems) {
  const struct {
    const char* sql;
    Rows rows;
  } cases[] = {
      {"SELECT quantity, item FROM orders ORDER BY item DESC, quantity",
       {{"2", "9"}, {"1", "4"}, {"3", "2"}, {"8", "2"}}},
      {"SELECT quantity, item FROM orders ORDER BY 2 DESC, 1", {{"2", "9"}, {"1", "4"}, {"3", "2"}, {"8", "2"}}},
      // A hidden column before a shown one, names in another case.
      {"SELECT Name, id FROM items ORDER BY PRICE, name",
       {{"apple", "1"}, {"abc", "5"}, {"cherry", "3"}, {"banana", "2"}, {"Melon", "4"}}},
      {"SELECT i.name FROM items i ORDER BY i.name DESC", {{"Melon"}, {"cherry"}, {"banana"}, {"apple"}, {"abc"}}},
      {"SELECT a.quantity, b.number FROM orders a, orders b WHERE a.item = b.item ORDER BY b.quantity DESC, a.quantity",
       {{"3", "102"}, {"8", "102"}, {"3", "100"}, {"8", "100"}, {"2", "103"}, {"1", "101"}}},
  };
  for (const auto& test : cases) {
    RuntimeObject* cursor = SelectCursor(test.sql);
    ASSERT_NE(cursor, nullptr) << test.sql << ": " << ErrorMessage();
    EXPECT_EQ(cursorFieldCount(cursor, 0), static_cast<int32_t>(test.rows[0].size())) << test.sql;
    EXPECT_EQ(ReadRows(cursor), test.rows) << test.sql;
  }
}

// The sort orders by kind (NULL, numbers, text, dates), numbers by value whether integer or
// not, text by the sort weights with a prefix first, dates field by field; rows equal under the
// order items follow the other columns.
TEST_F(SelectTest, OrderByKeepsTheOrderOfEveryKindOfValue) {
  Execute("CREATE TABLE kinds (id integer, n double, s varchar(20), d date, PRIMARY KEY (id))");
  const char* rows[] = {
      "(1, '-2.5', 'b', '2001-2-3')",   "(2, '0', 'ab', '1999-12-31')",   "(3, '-0', 'B', '2001-10-1')",
      "(4, '1e10', 'a', '5-1-1')",      "(5, '3', '', '2001-2-3')",       "(6, '-1e10', 'Ab', '2001-2-30')",
      "(7, '2.75', 'abc', '2000-1-1')", "(8, '-2.5', 'a b', '2000-1-1')",
  };
  for (const char* values : rows) Execute(std::string("INSERT INTO kinds (id, n, s, d) VALUES ") + values);
  Execute("INSERT INTO kinds (id) VALUES (9)");
  EXPECT_EQ(Column("SELECT id FROM kinds ORDER BY n"), (Strings{"9", "6", "1", "8", "2", "3", "7", "5", "4"}));
  EXPECT_EQ(Column("SELECT id FROM kinds ORDER BY n DESC"), (Strings{"4", "5", "7", "2", "3", "1", "8", "6", "9"}));
  EXPECT_EQ(Column("SELECT id FROM kinds ORDER BY s"), (Strings{"9", "5", "6", "4", "8", "2", "7", "3", "1"}));
  EXPECT_EQ(Column("SELECT id FROM kinds ORDER BY d, id DESC"), (Strings{"9", "4", "2", "8", "7", "5", "1", "6", "3"}));
  // An integer column against numbers of its own kind, negative ones first.
  EXPECT_EQ(Column("SELECT number FROM orders ORDER BY quantity DESC"), (Strings{"102", "100", "103", "101"}));
}

TEST_F(SelectTest, AggregatesOverAllRowsAndGroups) {
  EXPECT_EQ(Select("SELECT MIN(price), MAX(price), SUM(price), AVG(price), COUNT(*) FROM items"),
            (Rows{{"5", "30", "64", "12.8", "5"}}));
  RuntimeObject* cursor = SelectCursor("SELECT COUNT(*), SUM(weight) FROM items");
  EXPECT_EQ(ColumnNames(cursor), (Strings{"COUNT(*)", "SUM(weight)"}));
  EXPECT_EQ(ReadRows(cursor), (Rows{{"5", "6.75"}}));
  EXPECT_EQ(Select("SELECT item, COUNT(*), SUM(quantity), MAX(quantity) FROM orders GROUP BY item"),
            (Rows{{"2", "2", "11", "8"}, {"4", "1", "1", "1"}, {"9", "1", "2", "2"}}));
  // Nothing to count gives no row, and an aggregate over no number gives NULL.
  EXPECT_EQ(Select("SELECT COUNT(*) FROM orders WHERE quantity > 100"), Rows{});
  EXPECT_EQ(Select("SELECT MIN(name), COUNT(*) FROM items WHERE id = 1"), (Rows{{"", "1"}}));
}

// Groups whose result no order of their rows changes are gathered without sorting the rows:
// the same groups, in the same order, as the sorted path gives (which SUM asks for), NULL first
// and text by the sort weights.
TEST_F(SelectTest, GroupsGatheredWithoutSortingMatchTheSortedGroups) {
  Execute("CREATE TABLE many (id integer, g integer, s varchar(10), v double, PRIMARY KEY (id))");
  const char* texts[] = {"b", "B", "a", "ab", ""};
  for (int n = 0; n < 200; n++) {
    // Every 17th row without g.
    bool withG = n % 17 != 0;
    Execute(std::string("INSERT INTO many (id, ") + (withG ? "g, " : "") + "s, v) VALUES (" + std::to_string(n) + ", " +
            (withG ? std::to_string(n * 7 % 13 - 6) + ", '" : "'") + texts[n * 3 % 5] + "', " +
            std::to_string(n * 37 % 101) + ")");
  }
  const struct {
    const char *unsorted, *sorted;
    size_t groups;
  } cases[] = {
      {"SELECT g, COUNT(*), MIN(v), MAX(v) FROM many GROUP BY g",
       "SELECT g, COUNT(*), MIN(v), MAX(v), SUM(v) FROM many GROUP BY g", 14},
      {"SELECT s, COUNT(*) FROM many WHERE id > 20 GROUP BY s",
       "SELECT s, COUNT(*), SUM(v) FROM many WHERE id > 20 GROUP BY s", 5},
      {"SELECT MAX(id) FROM many GROUP BY g", "SELECT MAX(id), SUM(v) FROM many GROUP BY g", 14},
  };
  // Also past a limit of 5 groups in memory, where the rows are read again through the sort.
  for (size_t limit : {0, 5}) {
    size_t previous = SetGroupLimit(limit);
    for (const auto& test : cases) {
      Rows unsorted = Select(test.unsorted), sorted = Select(test.sorted);
      for (std::vector<std::string>& row : sorted) row.pop_back();
      EXPECT_EQ(unsorted, sorted) << test.unsorted << " with a limit of " << limit;
      EXPECT_EQ(unsorted.size(), test.groups) << test.unsorted;
    }
    SetGroupLimit(previous);
  }
  EXPECT_EQ(Select("SELECT g, COUNT(*) FROM many WHERE g >= 5 OR g IS NULL GROUP BY g"),
            (Rows{{"", "12"}, {"5", "15"}, {"6", "14"}}));
  EXPECT_EQ(Select("SELECT item, COUNT(*), MIN(quantity), MAX(number) FROM orders GROUP BY item"),
            (Rows{{"2", "2", "3", "102"}, {"4", "1", "1", "101"}, {"9", "1", "2", "103"}}));
}

TEST_F(SelectTest, JoinsMatchRowsAcrossTables) {
  Rows expected{{"100", "banana"}, {"101", "Melon"}, {"102", "banana"}};
  EXPECT_EQ(Select("SELECT orders.number, items.name FROM orders, items WHERE orders.item = items.id"), expected);
  EXPECT_EQ(Select("SELECT o.number, i.name FROM orders o, items i WHERE o.item = i.id"), expected);
  // The inner table's column on the left: the condition is turned round for the inner cursor.
  EXPECT_EQ(Select("SELECT o.number, i.name FROM items i, orders o WHERE i.id = o.item ORDER BY 1"), expected);
  EXPECT_EQ(Select("SELECT number, name FROM orders, items WHERE item = id AND price > 20"), (Rows{{"101", "Melon"}}));
  // A disjunction across the tables holds on the joined rows.
  EXPECT_EQ(Select("SELECT number, name FROM orders, items WHERE item = id AND quantity > 5 OR number = 101"),
            (Rows{{"101", "Melon"}, {"102", "banana"}}));
  EXPECT_EQ(Select("SELECT name FROM items WHERE price < id"), Rows{});
  EXPECT_EQ(Select("SELECT i.name, COUNT(*) FROM orders o, items i WHERE o.item = i.id GROUP BY i.name"),
            (Rows{{"banana", "2"}, {"Melon", "1"}}));
  // An outer integer compares with an inner column of another type as its decimal text would.
  EXPECT_EQ(Select("SELECT o.number, i.name FROM orders o, items i WHERE o.quantity = i.weight"),
            (Rows{{"100", "abc"}, {"103", "Melon"}}));
  Execute("CREATE TABLE codes (c varchar(5), PRIMARY KEY (c))");
  for (const char* code : {"2", "9", "02"}) Execute(std::string("INSERT INTO codes (c) VALUES ('") + code + "')");
  EXPECT_EQ(Select("SELECT o.number, c.c FROM orders o, codes c WHERE c.c = o.item"),
            (Rows{{"100", "2"}, {"102", "2"}, {"103", "9"}}));
}

// The inner tables' cursors take each outer row's values in turn: three tables, many rows.
TEST_F(SelectTest, JoinsOfManyOuterRowsMatchEveryRow) {
  Execute("CREATE TABLE a (x integer, y integer, PRIMARY KEY (x))");
  Execute("CREATE TABLE b (y integer, z integer, PRIMARY KEY (y))");
  Execute("CREATE TABLE c (z integer, w integer, PRIMARY KEY (z))");
  for (int n = 0; n < 300; n++) {
    Execute("INSERT INTO a (x, y) VALUES (" + std::to_string(n) + ", " + std::to_string(n * 7 % 200) + ")");
    if (n < 150) Execute("INSERT INTO b (y, z) VALUES (" + std::to_string(n) + ", " + std::to_string(n % 40) + ")");
    if (n < 40 && n % 3) Execute("INSERT INTO c (z, w) VALUES (" + std::to_string(n) + ", " + std::to_string(n) + ")");
  }
  Strings expected;
  for (int x = 0; x < 300; x++) {
    int y = x * 7 % 200, z = y % 40;
    if (y < 150 && z % 3 && z > 5) expected.push_back(std::to_string(x) + "-" + std::to_string(z));
  }
  Strings found;
  for (const std::vector<std::string>& row :
       Select("SELECT a.x, c.w FROM a, b, c WHERE a.y = b.y AND b.z = c.z AND c.w > 5"))
    found.push_back(row[0] + "-" + row[1]);
  EXPECT_EQ(found, expected);
}

// Searches of committed pages compare key prefixes, which hold short keys whole: every key is
// found, the first of equal keys included, whatever its kind, and none is found that is absent.
TEST_F(SelectTest, SearchesOfCommittedPagesFindEveryKey) {
  const struct {
    const char* type;
    const char* format;  // of a key's literal
    int offset;          // added to every key: negative numbers as well
  } kinds[] = {
      {"integer", "%d", -450}, {"smallint", "%d", -450}, {"varchar(3)", "'%03d'", 0}, {"varchar(12)", "'%010d'", 0}};
  int table = 0;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.type);
    std::string keyed = "keyed" + std::to_string(table), probes = "probes" + std::to_string(table++);
    Execute("CREATE TABLE " + keyed + " (k " + kind.type + ", n integer, PRIMARY KEY (k))");
    Execute("CREATE TABLE " + probes + " (id integer, k " + kind.type + ", PRIMARY KEY (id))");
    auto literal = [&](int key) {
      char text[24];
      snprintf(text, sizeof text, kind.format, key + kind.offset);
      return std::string(text);
    };
    // Keys 0, 3, 6, ... past the offset, each twice (a key is no constraint here).
    for (int n = 0; n < 600; n++)
      Execute("INSERT INTO " + keyed + " (k, n) VALUES (" + literal(n / 2 * 3) + ", " + std::to_string(n) + ")");
    for (int id = 0; id < 400; id++)
      Execute("INSERT INTO " + probes + " (id, k) VALUES (" + std::to_string(id) + ", " + literal(id * 7 % 950) + ")");
    databaseCommit(database);
    Strings expected;
    for (int id = 0; id < 400; id++) {
      int key = id * 7 % 950;
      if (key % 3 == 0 && key / 3 < 300)
        for (int n : {key / 3 * 2, key / 3 * 2 + 1}) expected.push_back(std::to_string(id) + "-" + std::to_string(n));
    }
    Strings found;
    for (const std::vector<std::string>& row :
         Select("SELECT p.id, q.n FROM " + probes + " p, " + keyed + " q WHERE p.k = q.k ORDER BY p.id, q.n"))
      found.push_back(row[0] + "-" + row[1]);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(Column("SELECT n FROM " + keyed + " WHERE k = " + literal(297) + " ORDER BY n"), (Strings{"198", "199"}));
    EXPECT_EQ(Column("SELECT n FROM " + keyed + " WHERE k = " + literal(298)), Strings{});
  }
}

TEST_F(SelectTest, FailuresReportTheirCodes) {
  const struct {
    const char* sql;
    const char* failure;
  } cases[] = {
      {"SELECT number FROM orders, nothing", "202 Invalid table nothing"},
      {"SELECT item FROM orders, orders", "205 Ambiguous column reference: item"},
      {"SELECT number FROM orders WHERE missing = 1", "206 Unknown column: missing"},
      {"SELECT missing FROM orders", "206 Unknown column: missing"},
      {"SELECT number FROM orders o WHERE p.number = 1", "206 Unknown column: number"},
      {"SELECT number FROM orders ORDER BY 3", "201 Invalid column index"},
      {"SELECT item FROM orders GROUP BY item ORDER BY item",
       "201 ORDER BY can't be used in conjunction with GROUP BY"},
      {"SELECT item, COUNT(quantity) FROM orders", "201 Only COUNT(*) supported"},
      {"DELETE FROM orders WHERE missing = 1", "206 Unknown column: missing"},
      {"UPDATE nothing SET a = 1", "202 Invalid table nothing"},
      {"UPDATE orders SET missing = 1", "208 Mismatched update fields"},
  };
  for (const auto& test : cases) {
    std::string sql = test.sql;
    std::string failure = sql.rfind("SELECT", 0) == 0 ? SelectFailure(sql) : Failure(sql);
    EXPECT_EQ(failure, test.failure) << sql;
  }
  // A failed SELECT leaves the tables as they were, and the next statement clears the error.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM orders"), (Strings{"4"}));
  EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SelectTest, UpdateAndDeleteChangeTheRowsOfTheirCondition) {
  Execute("UPDATE items SET price = 11, name = 'Apple' WHERE id = 1");
  Execute("DELETE FROM orders WHERE quantity < 3");
  EXPECT_EQ(Select("SELECT name, price FROM items WHERE id = 1"), (Rows{{"Apple", "11"}}));
  EXPECT_EQ(Column("SELECT number FROM orders"), (Strings{"100", "102"}));
  // A key changed by UPDATE moves the row; the scan in progress does not change it twice.
  Execute("UPDATE orders SET number = 200");
  EXPECT_EQ(Column("SELECT number FROM orders"), (Strings{"200", "200"}));
  Execute("DELETE FROM items WHERE name LIKE 'a%'");
  EXPECT_EQ(Column("SELECT name FROM items"), (Strings{"Apple", "banana", "cherry", "Melon"}));
}

// Thousands of rows read out of their sort order: negative and repeated numbers, texts that
// share their first bytes and differ later, repeated texts ordered by the other columns.
TEST_F(SelectTest, SortsOfManyRowsOrderByEveryColumn) {
  Execute("CREATE TABLE many (id integer, n integer, s varchar(40), PRIMARY KEY (id))");
  const int rows = 3000;
  struct Row {
    int id, n;
    std::string s;
  };
  std::vector<Row> expected;
  for (int id = 0; id < rows; id++) {
    int scrambled = (id * 7919) % 1000;  // each text three times
    std::string s = "samestart" + std::string(1, static_cast<char>('a' + scrambled % 26)) + std::to_string(scrambled);
    int n = (id * 37) % 51 - 25;
    expected.push_back({id, n, s});
    Execute("INSERT INTO many (id, n, s) VALUES (" + std::to_string(id) + ", " + std::to_string(n) + ", '" + s + "')");
  }
  auto ids = [](const std::vector<Row>& sorted) {
    Strings texts;
    for (const Row& row : sorted) texts.push_back(std::to_string(row.id));
    return texts;
  };
  std::sort(expected.begin(), expected.end(),
            [](const Row& a, const Row& b) { return std::tie(a.s, a.id) < std::tie(b.s, b.id); });
  EXPECT_EQ(Column("SELECT id FROM many ORDER BY s"), ids(expected));
  std::sort(expected.begin(), expected.end(), [](const Row& a, const Row& b) {
    return a.n != b.n ? a.n > b.n : std::tie(a.s, a.id) < std::tie(b.s, b.id);
  });
  Strings byNumber;
  for (const Strings& row : Select("SELECT id, n, s FROM many ORDER BY n DESC, s")) byNumber.push_back(row[0]);
  EXPECT_EQ(byNumber, ids(expected));
}

// Sorted rows keep the row keys of the rows they came from, in memory and through runs: each
// row's values and keys are those of the unsorted result.
TEST_F(SelectTest, SortedRowsKeepTheRowKeysOfTheirRows) {
  Execute(
      "CREATE TABLE keyed (s varchar(10), d date, t time, f double, r float, m smallint, note varchar(10), "
      "PRIMARY KEY (s, d, t, f, r, m))");
  Execute("INSERT INTO keyed (s, d, t, f, r, m, note) VALUES ('it''s', '2001-02-03', '04:05:06', 1.25, 2.5, -3, 'b')");
  Execute("INSERT INTO keyed (s, d, t, f, r, m, note) VALUES ('', '1999-12-31', '23:59:00', -2, 8, 7, 'a')");
  Execute("INSERT INTO keyed (s, d, f, r, m, note) VALUES ('x', '2020-01-01', 3, 4, 5, 'c')");
  Execute("CREATE TABLE flags (b boolean, PRIMARY KEY (b))");
  Execute("INSERT INTO flags (b) VALUES ('true')");
  Execute("CREATE TABLE loose (a integer)");
  Execute("INSERT INTO loose (a) VALUES (2)");
  Execute("INSERT INTO loose (a) VALUES (1)");
  // Each row: its values, each with the key and condition of its column or "none".
  auto rowsWithKeys = [&](const std::string& sql) {
    RuntimeObject* cursor = SelectCursor(sql);
    EXPECT_NE(cursor, nullptr) << sql << ": " << ErrorMessage();
    const DatabaseCursorDefinition* definition = AsCursor(cursor)->definition;
    Strings rows;
    for (; !cursorEOFGetter(cursor, 0); cursorMoveNext(cursor)) {
      std::string row;
      for (int32_t column = 0; column < cursorFieldCount(cursor, 0); column++) {
        const char *key = nullptr, *condition = nullptr;
        int32_t keyLength = 0, conditionLength = 0;
        row += Owned(CursorColumnText(cursor, column)) + " ";
        row += definition->rowKey(AsCursor(cursor)->handle, column, &key, &keyLength, &condition, &conditionLength)
                   ? std::string(key, static_cast<size_t>(keyLength)) + " | " +
                         std::string(condition, static_cast<size_t>(conditionLength))
                   : "none";
        row += "; ";
      }
      rows.push_back(row);
    }
    RuntimeUnlockObject(cursor);
    return rows;
  };
  // Rows whose key columns are all selected make their keys from their own values; the others
  // keep their key values.
  const struct {
    const char *from, *order;
  } cases[] = {
      {"SELECT note, s, m FROM keyed", " ORDER BY note DESC"},
      {"SELECT m, note, r, f, t, d, s FROM keyed", " ORDER BY note DESC"},
      {"SELECT item, quantity FROM orders", " ORDER BY number DESC"},  // the key a hidden column
      {"SELECT i.name, o.quantity, o.number, i.weight FROM items i, orders o WHERE i.id = o.item",
       " ORDER BY o.quantity"},
      {"SELECT b FROM flags", " ORDER BY b"},
      {"SELECT a FROM loose", " ORDER BY a"},
  };
  for (const char* sql :
       {"SELECT note FROM keyed ORDER BY note", "SELECT note, s, d, t, f, r, m FROM keyed ORDER BY note"}) {
    EXPECT_EQ(rowsWithKeys(sql)[0].substr(0, 93),
              "a keyed!note | [s]='' and [d]='1999-12-31' and [t]='23:59:0' and [f]=-2 and [r]=8 and [m]=7; ")
        << sql;
    EXPECT_EQ(rowsWithKeys(sql)[2].substr(0, 89),
              "c keyed!note | [s]='x' and [d]='2020-1-1' and [t] is null and [f]=3 and [r]=4 and [m]=5; ")
        << sql;
  }
  for (size_t budget : {0, 1}) {
    size_t previous = SetSortBudget(budget);  // 1: every row a run of its own
    for (const auto& c : cases) {
      Strings sorted = rowsWithKeys(std::string(c.from) + c.order), unsorted = rowsWithKeys(c.from);
      EXPECT_EQ(sorted.size(), unsorted.size()) << c.from;
      std::sort(sorted.begin(), sorted.end());
      std::sort(unsorted.begin(), unsorted.end());
      EXPECT_EQ(sorted, unsorted) << c.from << " with a budget of " << budget;
    }
    SetSortBudget(previous);
  }
}

TEST_F(SelectTest, LargeSortsSpillToRunsAndMergeInOrder) {
  Execute("CREATE TABLE big (n integer, text varchar(200))");
  const int rows = 12000;  // some 1.4 MB of values: more runs of 64000 bytes than one merge takes
  size_t budget = SetSortBudget(64000);
  RuntimeObject* record = nullptr;
  for (int n = 0; n < rows; n++) {
    int key = (n * 7919) % rows;
    record = NewDatabaseRecord();
    setDatabaseRecordColumn(record, Str("n"), Str(std::to_string(key)));
    setDatabaseRecordColumn(record, Str("text"), Str(std::string(100, static_cast<char>('a' + key % 26))));
    databaseInsertRecord(database, Str("big"), record);
    RuntimeUnlockObject(record);
  }
  RuntimeObject* cursor = SelectCursor("SELECT n, text FROM big ORDER BY n DESC");
  ASSERT_NE(cursor, nullptr);
  RuntimeObject* field = cursorGetFieldByIndex(cursor, 1);
  int expected = rows - 1;
  for (; !cursorEOFGetter(cursor, 0); cursorMoveNext(cursor), expected--)
    if (Owned(cursorFieldStringValueGetter(field, 0)) != std::to_string(expected)) break;
  EXPECT_EQ(expected, -1);
  RuntimeUnlockObject(field);
  RuntimeUnlockObject(cursor);
  SetSortBudget(budget);
}

}  // namespace
