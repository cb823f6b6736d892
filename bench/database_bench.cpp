// The storage engine against SQLite on the same machine in the same run, with the same
// durability: SQLite with a rollback journal and synchronous=FULL, the engine with its journal
// and flushes. Rows of (integer key, 100-byte text): inserted in one transaction and in
// transactions of 1,000 rows, looked up by key, scanned whole and by key range. Each benchmark
// times the engine and reports SQLite's time beside it and the ratio (below 1: the engine is
// faster), both the medians of the iterations; the two take turns, statement by statement or a
// few transactions each, so that both meet the same load of the machine. KW_BENCH_CPU=1 times
// the processor time of the thread instead of the elapsed time (steadier on a busy machine, but
// blind to waiting for the disk). Lookups and range scans reuse one cursor, as SQLite reuses its prepared statement.
// Both keep up to 64 MB of pages in memory; SQLite reads inside one read transaction, so that it does not lock and
// check the file for every statement. KW_BENCH_ROWS sets the row count (default 1,000,000).
//
// The SQL benchmarks compare the same statements as text through databaseSQLExecute and
// databaseSQLSelect with SQLite's prepare, step and finalize: inserts in one transaction, a
// SELECT whose condition no key serves, a SELECT of a key range, and a join whose inner table
// is found by its key; then the other workloads of SQLite's own speed test that the dialect can
// say: inserts in random key order, updates of 10% of the rows by a condition and of single rows
// by key, deletes of key ranges, ORDER BY a column that is no key, GROUP BY with COUNT(*) and
// LIKE scans. Every value of the result is read as text; SQLite's LIKE is made case-sensitive
// like the engine's. KW_BENCH_SQL_ROWS sets the row count (default 100,000).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/builtin_engine.h"
#include "database/database_objects.h"
#include "database/database_services.h"
#include "database/storage_file.h"
#include "platform/kernel/paths.h"

namespace {

using namespace storage_format;

constexpr int32_t kTextLength = 100;
constexpr int32_t kCachePages = 64 * 1024 * 1024 / kPageSize;
constexpr int32_t kLookups = 100000;
constexpr int32_t kRangeRows = 1000;
constexpr int32_t kRanges = 200;

int32_t Rows() {
  const char* rows = getenv("KW_BENCH_ROWS");
  return rows ? atoi(rows) : 1000000;
}

struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/kwdbbenchXXXXXX";
    host = mkdtemp(pattern);
    windows = kwplatform::WindowsPathFromHostPath(host);
  }
  ~Scratch() { std::filesystem::remove_all(host); }
  std::string host;
  std::string windows;
};

Scratch& Folder() {
  static Scratch scratch;
  return scratch;
}

double Seconds(const std::function<void()>& work) {
  if (getenv("KW_BENCH_CPU")) {
    timespec a, b;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return (b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) * 1e-9;
  }
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string TextFor(int32_t key) {
  std::string text(kTextLength, 'a');
  for (int32_t index = 0; index < 8; index++)
    text[static_cast<size_t>(index)] = static_cast<char>('a' + (key >> (3 * index) & 7));
  return text;
}

// The engine: the table "t" keyed by field 0.

const KeyFieldList kKey{0};

std::unique_ptr<StorageFile> NewEngineFile(const std::string& name) {
  std::string path = Folder().windows + "\\" + name;
  std::unique_ptr<StorageFile> file = createStorageFile(path);
  file->SetCacheLimit(kCachePages);
  CreateCatalogTrees(*file);
  file->createTree("t");
  file->commit();
  return file;
}

// Rows as an application's insert makes them: a value block encoded into a record. Keys from
// first to last - 1, committed every perTransaction rows and at the end.
void EngineInsert(StorageFile& file, int32_t first, int32_t last, int32_t perTransaction) {
  FieldFormat formats[] = {{0, kInteger, 0}, {1, kVarChar, 8}};
  alignas(8) uint8_t block[16] = {};
  ByteString record;
  for (int32_t key = first; key < last; key++) {
    std::string text = TextFor(key);
    RuntimeString* string = StringFromBytes(text.data(), kTextLength);
    memcpy(block, &key, 4);
    memcpy(block + 8, &string, sizeof string);
    encodeRecord(block, formats, 2, &record);
    file.insertRecord("t", record, kKey);
    StringRelease(string);
    if ((key + 1) % perTransaction == 0) file.commit();
  }
  file.commit();
}

ByteString EngineKey(int32_t key) {
  ByteString bytes{0x01, 0, 0, 0, 0};
  StoreBig32(bytes.data() + 1, static_cast<uint32_t>(key) ^ 0x80000000u);
  return bytes;
}

// SQLite: the same rows in a rowid table.

// A new, empty SQLite file: one left by an earlier run of the benchmark (its table there
// already) would make every insert fail at once.
sqlite3* OpenNewSqlite(const std::string& name) {
  std::string path = Folder().host + "/" + name;
  std::filesystem::remove(path);
  std::filesystem::remove(path + "-journal");
  sqlite3* db;
  sqlite3_open(path.c_str(), &db);
  return db;
}

int64_t SqliteRowCount(sqlite3* db, const char* table) {
  sqlite3_stmt* count;
  sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &count, nullptr);
  int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
  sqlite3_finalize(count);
  return rows;
}

sqlite3* NewSqliteFile(const std::string& name) {
  sqlite3* db = OpenNewSqlite(name);
  sqlite3_exec(db,
               "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536;"
               "CREATE TABLE t(k INTEGER PRIMARY KEY, v TEXT);",
               nullptr, nullptr, nullptr);
  return db;
}

void SqliteInsert(sqlite3* db, int32_t first, int32_t last, int32_t perTransaction) {
  sqlite3_stmt* insert;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?)", -1, &insert, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int32_t key = first; key < last; key++) {
    std::string text = TextFor(key);
    sqlite3_bind_int(insert, 1, key);
    sqlite3_bind_text(insert, 2, text.data(), kTextLength, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    if ((key + 1) % perTransaction == 0 && key + 1 < last) sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
}

// Filled once and shared by the reading benchmarks.
StorageFile& FilledEngine() {
  static std::unique_ptr<StorageFile> file = [] {
    std::unique_ptr<StorageFile> made = NewEngineFile("read.kwdb");
    EngineInsert(*made, 0, Rows(), Rows());
    return made;
  }();
  return *file;
}

sqlite3* FilledSqlite() {
  static sqlite3* db = [] {
    sqlite3* made = NewSqliteFile("read.sqlite");
    SqliteInsert(made, 0, Rows(), Rows());
    return made;
  }();
  return db;
}

// The times of each iteration; the counters give the medians of both and their ratio.
class Timings {
 public:
  void Add(benchmark::State& state, double engine, double sqlite) {
    state.SetIterationTime(engine);
    engine_.push_back(engine);
    sqlite_.push_back(sqlite);
  }
  void Report(benchmark::State& state) {
    if (engine_.empty()) return;
    state.counters["sqlite_ms"] = Median(sqlite_) * 1000;
    state.counters["ratio_to_sqlite"] = Median(engine_) / Median(sqlite_);
  }

 private:
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }
  std::vector<double> engine_, sqlite_;
};

// Small transactions wait mostly for the disk, whose speed changes with the machine's other
// work: the two engines take turns, a few transactions each, so that both meet the same disk.
void Insert(benchmark::State& state) {
  int32_t perTransaction = state.range(0) ? static_cast<int32_t>(state.range(0)) : Rows();
  const int32_t turn = std::max(perTransaction, Rows() / 20);
  Timings timings;
  for (auto _ : state) {
    std::string name = "insert" + std::to_string(perTransaction);
    std::unique_ptr<StorageFile> file = NewEngineFile(name + ".kwdb");
    sqlite3* db = NewSqliteFile(name + ".sqlite");
    double engine = 0, sqlite = 0;
    for (int32_t first = 0; first < Rows(); first += turn) {
      int32_t last = std::min(Rows(), first + turn);
      engine += Seconds([&] { EngineInsert(*file, first, last, perTransaction); });
      sqlite += Seconds([&] { SqliteInsert(db, first, last, perTransaction); });
    }
    closeStorageFile(std::move(file));
    if (SqliteRowCount(db, "t") != Rows()) state.SkipWithError("SQLite did not insert every row");
    sqlite3_close(db);
    timings.Add(state, engine, sqlite);
  }
  timings.Report(state);
  state.SetItemsProcessed(static_cast<int64_t>(Rows()) * state.iterations());
}
BENCHMARK(Insert)->Arg(0)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PointLookup(benchmark::State& state) {
  StorageFile& file = FilledEngine();
  sqlite3* db = FilledSqlite();
  std::vector<int32_t> keys(kLookups);
  std::mt19937 random(3);
  for (int32_t& key : keys) key = static_cast<int32_t>(random() % static_cast<uint32_t>(Rows()));
  Timings timings;
  for (auto _ : state) {
    int64_t found = 0;
    double engine = Seconds([&] {
      std::unique_ptr<TreeCursor> cursor = file.openTree("t", kKey);
      ByteString sought;
      for (int32_t key : keys) {
        sought = EngineKey(key);
        if (cursor->seek(sought) && cursor->nextMatching()) found += cursor->field(1).length;
      }
    });
    sqlite3_stmt* select;
    sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = ?", -1, &select, nullptr);
    double sqlite = Seconds([&] {
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      for (int32_t key : keys) {
        sqlite3_bind_int(select, 1, key);
        if (sqlite3_step(select) == SQLITE_ROW) found -= sqlite3_column_bytes(select, 0);
        sqlite3_reset(select);
      }
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(select);
    if (found != 0) state.SkipWithError("the engines found different rows");
    timings.Add(state, engine, sqlite);
  }
  timings.Report(state);
  state.SetItemsProcessed(static_cast<int64_t>(kLookups) * state.iterations());
}
BENCHMARK(PointLookup)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void FullScan(benchmark::State& state) {
  StorageFile& file = FilledEngine();
  sqlite3* db = FilledSqlite();
  Timings timings;
  for (auto _ : state) {
    int64_t sum = 0;
    double engine = Seconds([&] {
      std::unique_ptr<TreeCursor> cursor = file.openTree("t", kKey);
      while (cursor->nextMatching()) {
        int32_t key;
        memcpy(&key, cursor->field(0).value, 4);
        sum += key + cursor->field(1).length;
      }
    });
    sqlite3_stmt* select;
    sqlite3_prepare_v2(db, "SELECT k, v FROM t", -1, &select, nullptr);
    double sqlite = Seconds([&] {
      while (sqlite3_step(select) == SQLITE_ROW) sum -= sqlite3_column_int(select, 0) + sqlite3_column_bytes(select, 1);
    });
    sqlite3_finalize(select);
    if (sum != 0) state.SkipWithError("the engines scanned different rows");
    timings.Add(state, engine, sqlite);
  }
  timings.Report(state);
  state.SetItemsProcessed(static_cast<int64_t>(Rows()) * state.iterations());
}
BENCHMARK(FullScan)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void RangeScan(benchmark::State& state) {
  StorageFile& file = FilledEngine();
  sqlite3* db = FilledSqlite();
  std::vector<int32_t> starts(kRanges);
  std::mt19937 random(5);
  for (int32_t& start : starts) start = static_cast<int32_t>(random() % static_cast<uint32_t>(Rows() - kRangeRows));
  Timings timings;
  for (auto _ : state) {
    int64_t sum = 0;
    double engine = Seconds([&] {
      std::unique_ptr<TreeCursor> cursor = file.openTree("t", kKey);
      for (int32_t start : starts) {
        ByteString last = EngineKey(start + kRangeRows - 1);
        cursor->seek(EngineKey(start));
        while (cursor->nextMatching() && cursor->CompareCurrentKey(last) <= 0) sum += cursor->field(1).length;
      }
    });
    sqlite3_stmt* select;
    sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k BETWEEN ? AND ?", -1, &select, nullptr);
    double sqlite = Seconds([&] {
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      for (int32_t start : starts) {
        sqlite3_bind_int(select, 1, start);
        sqlite3_bind_int(select, 2, start + kRangeRows - 1);
        while (sqlite3_step(select) == SQLITE_ROW) sum -= sqlite3_column_bytes(select, 0);
        sqlite3_reset(select);
      }
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(select);
    if (sum != 0) state.SkipWithError("the engines scanned different rows");
    timings.Add(state, engine, sqlite);
  }
  timings.Report(state);
  state.SetItemsProcessed(static_cast<int64_t>(kRanges) * kRangeRows * state.iterations());
}
BENCHMARK(RangeScan)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// SQL: the table t (k key, v text, g = k % 100) and u (id key, k referring to t, w = id % 10).

int32_t SqlRows() {
  const char* rows = getenv("KW_BENCH_SQL_ROWS");
  return rows ? atoi(rows) : 100000;
}

constexpr int32_t kJoinRows = 20000;
constexpr int32_t kRangeSelects = 100;

std::string InsertT(int32_t key) {
  return "INSERT INTO t (k, v, g) VALUES (" + std::to_string(key) + ", '" + TextFor(key) + "', " +
         std::to_string(key % 100) + ")";
}

std::string InsertU(int32_t id, int32_t key) {
  return "INSERT INTO u (id, k, w) VALUES (" + std::to_string(id) + ", " + std::to_string(key) + ", " +
         std::to_string(id % 10) + ")";
}

void EngineSql(RuntimeObject* database, const std::string& sql) {
  RuntimeString* text = StringFromBytes(sql.data(), static_cast<int32_t>(sql.size()));
  databaseSQLExecute(database, text);
  StringRelease(text);
}

// Every value of every row, as text; the total length of the texts.
int64_t EngineRead(RuntimeObject* database, const std::string& sql) {
  RuntimeString* text = StringFromBytes(sql.data(), static_cast<int32_t>(sql.size()));
  RuntimeObject* cursor = databaseSQLSelect(database, text);
  StringRelease(text);
  int64_t total = 0;
  std::vector<RuntimeObject*> fields;
  for (int32_t index = 1; index <= cursorFieldCount(cursor, 0); index++)
    fields.push_back(cursorGetFieldByIndex(cursor, index));
  for (; cursor && !cursorEOFGetter(cursor, 0); cursorMoveNext(cursor)) {
    for (RuntimeObject* field : fields) {
      RuntimeString* value = cursorFieldStringValueGetter(field, 0);
      total += StringLength(value);
      StringRelease(value);
    }
  }
  for (RuntimeObject* field : fields) RuntimeUnlockObject(field);
  RuntimeUnlockObject(cursor);
  return total;
}

void SqliteSql(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement;
  sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
}

int64_t SqliteRead(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement;
  sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  int64_t total = 0;
  while (sqlite3_step(statement) == SQLITE_ROW)
    for (int column = 0; column < sqlite3_column_count(statement); column++) {
      sqlite3_column_text(statement, column);
      total += sqlite3_column_bytes(statement, column);
    }
  sqlite3_finalize(statement);
  return total;
}

// The statements that fill both tables, in one transaction; t in key order or in a random one.
std::vector<std::string> FillStatements(bool shuffled = false) {
  std::vector<int32_t> keys(static_cast<size_t>(SqlRows()));
  for (int32_t key = 0; key < SqlRows(); key++) keys[static_cast<size_t>(key)] = key;
  if (shuffled) std::shuffle(keys.begin(), keys.end(), std::mt19937(17));
  std::vector<std::string> statements;
  for (int32_t key : keys) statements.push_back(InsertT(key));
  std::mt19937 random(11);
  for (int32_t id = 0; id < kJoinRows; id++)
    statements.push_back(InsertU(id, static_cast<int32_t>(random() % static_cast<uint32_t>(SqlRows()))));
  return statements;
}

const char* const kCreateT = "CREATE TABLE t (k integer, v varchar(100), g integer, PRIMARY KEY (k))";
const char* const kCreateU = "CREATE TABLE u (id integer, k integer, w integer, PRIMARY KEY (id))";

RuntimeObject* NewSqlEngine(const std::string& name) {
  RegisterDatabaseClasses();
  RuntimeObject* database = OpenBuiltinDatabase(Folder().windows + "\\" + name, true);
  static_cast<BuiltinDatabase*>(AsDatabase(database)->handle)->file->SetCacheLimit(kCachePages);
  EngineSql(database, kCreateT);
  EngineSql(database, kCreateU);
  databaseCommit(database);
  return database;
}

sqlite3* NewSqlSqlite(const std::string& name) {
  sqlite3* db = OpenNewSqlite(name);
  sqlite3_exec(db,
               "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536;"
               "PRAGMA case_sensitive_like=ON;",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "CREATE TABLE t(k INTEGER PRIMARY KEY, v VARCHAR(100), g INTEGER);"
               "CREATE TABLE u(id INTEGER PRIMARY KEY, k INTEGER, w INTEGER);",
               nullptr, nullptr, nullptr);
  return db;
}

struct SqlPair {
  RuntimeObject* engine;
  sqlite3* sqlite;
};

SqlPair NewFilledSql(const std::string& name) {
  SqlPair made{NewSqlEngine(name + ".kwdb"), NewSqlSqlite(name + ".sqlite")};
  for (const std::string& statement : FillStatements()) EngineSql(made.engine, statement);
  databaseCommit(made.engine);
  sqlite3_exec(made.sqlite, "BEGIN", nullptr, nullptr, nullptr);
  for (const std::string& statement : FillStatements()) SqliteSql(made.sqlite, statement);
  sqlite3_exec(made.sqlite, "COMMIT", nullptr, nullptr, nullptr);
  return made;
}

// Both filled once, for the reading benchmarks.
SqlPair& FilledSql() {
  static SqlPair pair = NewFilledSql("sql_read");
  return pair;
}

// Both fill a new pair of tables with the statements, in one transaction.
void CompareInserts(benchmark::State& state, const std::string& name, const std::vector<std::string>& statements) {
  Timings timings;
  for (auto _ : state) {
    RuntimeObject* database = NewSqlEngine(name + ".kwdb");
    double engine = Seconds([&] {
      for (const std::string& statement : statements) EngineSql(database, statement);
      databaseCommit(database);
    });
    RuntimeUnlockObject(database);
    sqlite3* db = NewSqlSqlite(name + ".sqlite");
    double sqlite = Seconds([&] {
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      for (const std::string& statement : statements) SqliteSql(db, statement);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    if (SqliteRowCount(db, "t") != SqlRows()) state.SkipWithError("SQLite did not insert every row");
    sqlite3_close(db);
    timings.Add(state, engine, sqlite);
  }
  timings.Report(state);
  state.SetItemsProcessed(static_cast<int64_t>(statements.size()) * state.iterations());
}

void SqlInsert(benchmark::State& state) { CompareInserts(state, "sql_insert", FillStatements()); }
BENCHMARK(SqlInsert)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void SqlInsertUnordered(benchmark::State& state) { CompareInserts(state, "sql_unordered", FillStatements(true)); }
BENCHMARK(SqlInsertUnordered)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Compares the engine and SQLite on the same statements, which must read the same text.
void CompareReads(benchmark::State& state, const std::vector<std::string>& statements) {
  SqlPair& pair = FilledSql();
  Timings timings;
  for (auto _ : state) {
    int64_t total = 0;
    double engine = 0, sqlite = 0;
    for (const std::string& statement : statements) {
      engine += Seconds([&] { total += EngineRead(pair.engine, statement); });
      sqlite += Seconds([&] { total -= SqliteRead(pair.sqlite, statement); });
    }
    if (total != 0) state.SkipWithError("the engines read different results");
    timings.Add(state, engine, sqlite);
  }
  timings.Report(state);
}

void SqlSelectWhere(benchmark::State& state) {
  CompareReads(state, {"SELECT k, v FROM t WHERE g = 7 AND v LIKE 'h%'", "SELECT k FROM t WHERE g >= 98"});
  state.SetItemsProcessed(2 * static_cast<int64_t>(SqlRows()) * state.iterations());
}
BENCHMARK(SqlSelectWhere)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void SqlSelectKeyRange(benchmark::State& state) {
  std::vector<std::string> statements;
  std::mt19937 random(13);
  for (int32_t index = 0; index < kRangeSelects; index++) {
    int32_t start = static_cast<int32_t>(random() % static_cast<uint32_t>(SqlRows() - 1000));
    statements.push_back("SELECT k, v FROM t WHERE k >= " + std::to_string(start) + " AND k < " +
                         std::to_string(start + 1000));
  }
  CompareReads(state, statements);
  state.SetItemsProcessed(kRangeSelects * 1000 * state.iterations());
}
BENCHMARK(SqlSelectKeyRange)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void SqlJoin(benchmark::State& state) {
  CompareReads(state, {"SELECT u.id, t.v FROM u, t WHERE u.k = t.k AND u.w < 5"});
  state.SetItemsProcessed(kJoinRows / 2 * state.iterations());
}
BENCHMARK(SqlJoin)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both change a freshly filled pair of tables with the statements, in one transaction, and
// must then hold the same rows.
void CompareChanges(benchmark::State& state, const std::string& name, const std::vector<std::string>& statements) {
  Timings timings;
  for (auto _ : state) {
    SqlPair pair = NewFilledSql(name);
    double engine = Seconds([&] {
      for (const std::string& statement : statements) EngineSql(pair.engine, statement);
      databaseCommit(pair.engine);
    });
    double sqlite = Seconds([&] {
      sqlite3_exec(pair.sqlite, "BEGIN", nullptr, nullptr, nullptr);
      for (const std::string& statement : statements) SqliteSql(pair.sqlite, statement);
      sqlite3_exec(pair.sqlite, "COMMIT", nullptr, nullptr, nullptr);
    });
    const std::string check = "SELECT k, v, g FROM t";
    if (EngineRead(pair.engine, check) != SqliteRead(pair.sqlite, check))
      state.SkipWithError("the engines changed different rows");
    RuntimeUnlockObject(pair.engine);
    sqlite3_close(pair.sqlite);
    timings.Add(state, engine, sqlite);
  }
  timings.Report(state);
  state.SetItemsProcessed(static_cast<int64_t>(statements.size()) * state.iterations());
}

// 10% of the rows by a condition that no key serves.
void SqlUpdate(benchmark::State& state) {
  CompareChanges(state, "sql_update", {"UPDATE t SET v = 'changed', g = 500 WHERE g < 10"});
}
BENCHMARK(SqlUpdate)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void SqlUpdateByKey(benchmark::State& state) {
  std::vector<std::string> statements;
  std::mt19937 random(19);
  for (int32_t index = 0; index < SqlRows() / 10; index++)
    statements.push_back("UPDATE t SET g = " + std::to_string(index % 1000) +
                         " WHERE k = " + std::to_string(random() % static_cast<uint32_t>(SqlRows())));
  CompareChanges(state, "sql_update_key", statements);
}
BENCHMARK(SqlUpdateByKey)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 10% of the rows, in ranges of 100 keys.
void SqlDelete(benchmark::State& state) {
  std::vector<std::string> statements;
  for (int32_t start = 0; start + 1000 <= SqlRows(); start += 1000)
    statements.push_back("DELETE FROM t WHERE k >= " + std::to_string(start + 500) + " AND k < " +
                         std::to_string(start + 600));
  CompareChanges(state, "sql_delete", statements);
}
BENCHMARK(SqlDelete)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void SqlOrderBy(benchmark::State& state) {
  CompareReads(state, {"SELECT k, g FROM t ORDER BY g", "SELECT k, v FROM t WHERE g < 10 ORDER BY v"});
  state.SetItemsProcessed(SqlRows() * 11 / 10 * state.iterations());
}
BENCHMARK(SqlOrderBy)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void SqlGroupBy(benchmark::State& state) {
  CompareReads(state, {"SELECT g, COUNT(*) FROM t GROUP BY g"});
  state.SetItemsProcessed(SqlRows() * state.iterations());
}
BENCHMARK(SqlGroupBy)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void SqlLike(benchmark::State& state) {
  CompareReads(state, {"SELECT COUNT(*) FROM t WHERE v LIKE '%hg%'", "SELECT k, v FROM t WHERE v LIKE 'c_e%'"});
  state.SetItemsProcessed(2 * SqlRows() * state.iterations());
}
BENCHMARK(SqlLike)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
