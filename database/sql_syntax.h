// Parsed SQL statements: what the parser makes, the validator resolves and the executor runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/engine_records.h"

// Error codes of the SQL front end.
enum SqlErrorCode : int32_t {
  kSqlMissing = 200,  // a required word or sign is missing
  kSqlInvalid = 201,  // an invalid name, constraint, operator or unsupported form
  kSqlUnknownTable = 202,
  kSqlSchema = 203,  // a schema that cannot be read
  kSqlAmbiguous = 205,
  kSqlUnknownColumn = 206,  // also CREATE TABLE without columns
  kSqlMismatch = 208,       // a count or name mismatch in INSERT or UPDATE
};

struct SqlError {
  int32_t code = 0;
  std::string message;
};

// A parsed WHERE: a comparison leaf or a connective (kinds of ConditionKind).
struct ConditionNode {
  uint8_t kind = kConditionAnd;
  std::unique_ptr<ConditionNode> left, right;
  // Leaves: [qualifier.]column, the operator, and the right side: a constant, or a column when
  // the right side was an identifier.
  std::string qualifier, column;
  bool rightIsColumn = false;
  std::string rightSide, rightQualifier;
  // Filled in by validation: the table (FROM position) of each side; -1 for a right side that
  // names no column of the tables and so stands as its text.
  int leftTable = -1;
  int rightTable = -1;
  bool resolved = false;

  bool IsLeaf() const { return kind <= kConditionIsNotNull; }
};

enum Aggregate : int { kNoAggregate = 0, kCount = 1, kAverage = 2, kSum = 3, kMinimum = 4, kMaximum = 5 };

struct SelectItem {
  std::string qualifier;  // as written, or the alias of the table that resolved it
  std::string column;     // "*" before expansion
  int aggregate = kNoAggregate;
  bool hidden = false;   // an ORDER BY or GROUP BY column not in the select list
  bool written = false;  // the qualifier was written, not filled in
  bool resolved = false;
  int table = -1;  // FROM position; -1 for COUNT(*)
};

struct TableReference {
  std::string name, alias;
};

struct OrderItem {
  int index = -1;          // 0-based column of the result; for a number, until validation, n - 1
  int hiddenOrdinal = -1;  // for a named column: which hidden item, in the order they were added
  bool descending = false;
};

struct SelectStatement {
  std::vector<SelectItem> items;
  std::vector<TableReference> tables;
  std::unique_ptr<ConditionNode> where;
  std::vector<OrderItem> order;
  bool groupBy = false;  // the first order item is the group column
  int visibleCount = 0;  // after validation
  bool HasAggregate() const {
    for (const SelectItem& item : items)
      if (item.aggregate != kNoAggregate) return true;
    return false;
  }
};

// The statements databaseSQLExecute runs.
enum class StatementKind { None, Commit, Rollback, CreateTable, AlterTable, Insert, Update, Delete };

struct ColumnDefinition {
  std::string name;
  int32_t typeCode = 0;
  bool allowNull = true;
};

struct Assignment {
  std::string column, value;
};

struct Statement {
  StatementKind kind = StatementKind::None;
  std::string table;
  std::vector<ColumnDefinition> columns;  // CREATE TABLE; the one column of ALTER TABLE ADD
  std::vector<uint8_t> primaryKey;        // positions in columns, in PRIMARY KEY order
  std::vector<Assignment> assignments;    // INSERT in column order; UPDATE in SET order
  std::unique_ptr<ConditionNode> where;   // UPDATE, DELETE
};

// Parsing: false with the error set.
bool ParseStatement(const std::string& text, Statement* statement, SqlError* error);
bool ParseSelect(const std::string& text, SelectStatement* select, SqlError* error);
