/* A database of the built-in engine through the services compiled code calls: a new file, a
 * table, rows inserted by SQL and as a record, a SELECT with a condition and an order, an edit
 * through the cursor, a rollback, the error properties, and the same file opened again through
 * a database reference of the project. */
#include "image_services.h"

/* Runtime services declared by hand; each getter takes a trailing int32_t that every call here
   passes as 0. */
void* RuntimeGetFolderItem(RuntimeString* path);
void* newTARNDatabase(void* folderItem);
void databaseSQLExecute(void* database, RuntimeString* sql);
void* databaseSQLSelect(void* database, RuntimeString* sql);
void databaseCommit(void* database);
void databaseRollback(void* database);
void databaseInsertRecord(void* database, RuntimeString* table, void* record);
int32_t databaseErrorCodeGetter(void* database, int32_t parameter);
RuntimeString* databaseErrorStringGetter(void* database, int32_t parameter);
_Bool cursorEOFGetter(void* cursor, int32_t parameter);
int32_t cursorFieldCount(void* cursor, int32_t parameter);
void cursorMoveNext(void* cursor);
void cursorEdit(void* cursor);
void cursorUpdate(void* cursor);
void* cursorGetFieldByName(void* cursor, RuntimeString* name);
void* cursorGetFieldByIndex(void* cursor, int32_t index);
RuntimeString* cursorFieldStringValueGetter(void* field, int32_t parameter);
void cursorFieldStringValueSetter(void* field, int32_t parameter, RuntimeString* text);
void setDatabaseRecordColumn(void* record, RuntimeString* name, RuntimeString* value);
RuntimeString* RuntimeAddString(RuntimeString* a, RuntimeString* b);

KW_STRING(file_name, "image.kwdb");
/* id is the primary key; the later record insert uses id 5, past the four rows added here. */
KW_STRING(create, "CREATE TABLE fruit (id integer, name varchar(20), price double, picked date, PRIMARY KEY (id))");
KW_STRING(insert1, "INSERT INTO fruit (id, name, price, picked) VALUES (1, 'apple', 0.5, '2023-09-01')");
KW_STRING(insert2, "INSERT INTO fruit (id, name, price, picked) VALUES (2, 'pear', 0.75, '2023-08-15')");
/* Fig and grape omit picked, so that column stays empty for them. */
KW_STRING(insert3, "INSERT INTO fruit (id, name, price) VALUES (3, 'fig', 2.25)");
KW_STRING(insert4, "INSERT INTO fruit (id, name, price) VALUES (4, 'grape', 3)");
/* price < 2.5 keeps apple 0.5, pear 0.75 and fig 2.25 and drops grape 3; descending by name that
   is pear, fig, apple, so the cursor's first row is pear. */
KW_STRING(select_cheap, "SELECT name, price, picked FROM fruit WHERE price < 2.5 ORDER BY name DESC");
KW_STRING(select_all, "SELECT id, name, price FROM fruit ORDER BY 1");
/* Four rows summing 0.5 + 0.75 + 2.25 + 3 = 6.5; after the pear's edit to 0.6 the sum is 6.35. */
KW_STRING(select_count, "SELECT COUNT(*), SUM(price) FROM fruit");
/* Names two columns but supplies one value; it runs after the rollback, so TraceError reports this
   statement. */
KW_STRING(bad_statement, "INSERT INTO fruit (id, name) VALUES (5)");
KW_STRING(fruit, "fruit");
KW_STRING(id_name, "id");
KW_STRING(name_name, "name");
KW_STRING(five, "5");
KW_STRING(kiwi, "kiwi");
KW_STRING(price_name, "price");
KW_STRING(new_price, "0.6");
KW_STRING(separator, " | ");
KW_STRING(rows_heading, "rows:");
KW_STRING(after_edit, "after the edit:");
KW_STRING(after_rollback, "after the rollback:");
KW_STRING(reopened, "through the project reference:");

/* Project item 1: the file, beside the program, as a database of the built-in engine. */
static const char engine_kind[] = "tarndb";
static const char reference_data[] = "Z\001image.kwdb";
/* KW_N(6) is the length of "tarndb"; sizeof minus one leaves the terminating zero out of the
   reference's length. */
static const void* const database_item[] = {KW_N(10), KW_N(6), engine_kind, KW_N(sizeof reference_data - 1),
                                            reference_data};
KW_STRING(record_class_name, "DatabaseRecord");
KW_CLASS_RECORD(record_class, KW_EXISTING_CLASS(&record_class_name));
KW_PROJECT(KW_LIST(record_class), KW_LIST(database_item));

/* Consumes its left string and leaves the right with the caller, so in TraceRows line is always
   owned there while the separator and field values are not. */
static RuntimeString* Join(RuntimeString* a, RuntimeString* b) {
  RuntimeString* joined = RuntimeAddString(a, b);
  RuntimeUnlockString(a);
  return joined;
}

/* Each row as its fields' texts between bars; the cursor is released. */
static void TraceRows(RuntimeString* heading, void* cursor) {
  lineTrace(heading);
  /* Read once; fields are numbered from 1 to count. */
  int32_t count = cursorFieldCount(cursor, 0);
  /* A cursor with no rows traces the heading alone. */
  for (; !cursorEOFGetter(cursor, 0); cursorMoveNext(cursor)) {
    RuntimeString* line = 0;
    for (int32_t index = 1; index <= count; index++) {
      void* field = cursorGetFieldByIndex(cursor, index);
      RuntimeString* value = cursorFieldStringValueGetter(field, 0);
      /* The separator goes only between fields, from the second on. */
      if (index > 1) line = Join(line, &separator);
      line = Join(line, value);
      RuntimeUnlockString(value);
      RuntimeUnlockObject(field);
    }
    lineTrace(line);
    RuntimeUnlockString(line);
  }
  /* TraceRows owns the cursor, so callers pass a select's result straight in. */
  RuntimeUnlockObject(cursor);
}

static void TraceError(void* database) {
  TraceNumber("error code ", databaseErrorCodeGetter(database, 0));
  RuntimeString* message = databaseErrorStringGetter(database, 0);
  lineTrace(message);
  RuntimeUnlockString(message);
}

void kw_main(void) {
  RuntimeInit(kw_project);
  void* item = RuntimeGetFolderItem(&file_name);
  void* database = newTARNDatabase(item);
  RuntimeUnlockObject(item);
  databaseSQLExecute(database, &create);
  databaseSQLExecute(database, &insert1);
  databaseSQLExecute(database, &insert2);
  databaseSQLExecute(database, &insert3);
  databaseSQLExecute(database, &insert4);
  /* One error code covering all four inserts, read before the commit. */
  TraceNumber("error code ", databaseErrorCodeGetter(database, 0));
  databaseCommit(database);
  TraceRows(&rows_heading, databaseSQLSelect(database, &select_cheap));

  /* Through the cursor: the pear's price. */
  void* cursor = databaseSQLSelect(database, &select_cheap);
  /* The field is fetched before Edit; Edit precedes the setter and Update follows it. */
  void* price = cursorGetFieldByName(cursor, &price_name);
  cursorEdit(cursor);
  cursorFieldStringValueSetter(price, 0, &new_price);
  cursorUpdate(cursor);
  RuntimeUnlockObject(price);
  RuntimeUnlockObject(cursor);
  /* Read after Update but before the commit that follows. */
  TraceRows(&after_edit, databaseSQLSelect(database, &select_all));
  databaseCommit(database);

  /* A record inserted and rolled back, then a statement that fails. */
  void* record = RuntimeNewObject(0);
  /* Only id and name are set; price and picked are left out of the record. */
  setDatabaseRecordColumn(record, &id_name, &five);
  setDatabaseRecordColumn(record, &name_name, &kiwi);
  databaseInsertRecord(database, &fruit, record);
  RuntimeUnlockObject(record);
  /* Counted inside the open transaction; the second COUNT, after the rollback, shows whether the
     kiwi row remained. */
  TraceRows(&rows_heading, databaseSQLSelect(database, &select_count));
  databaseRollback(database);
  databaseSQLExecute(database, &bad_statement);
  TraceError(database);
  TraceRows(&after_rollback, databaseSQLSelect(database, &select_count));
  RuntimeUnlockObject(database);

  /* Project item 1, database_item, reaching the same file again; its error properties are traced
     as well. */
  void* project = RuntimeProjectObject(1);
  TraceRows(&reopened, databaseSQLSelect(project, &select_all));
  TraceError(project);
  RuntimeUnlockObject(project);
  RuntimeRun();
}
