// The database fixture of the binding tests: a small database of fruit, DatabaseQuery objects
// over it (a subclass that finds the database by itself can be placed in a window), and an
// application list view that joins a query's list data receivers and logs every reload.
#pragma once

#include <cstddef>
#include <string>

#include "binding_test_support.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "database/builtin_engine.h"
#include "database/database_objects.h"
#include "database/database_services.h"
#include "tests/database/memory_storage.h"

namespace bindingtest {

// The application's list view: like a list box, it holds the provider it is bound to, joins its
// list data receivers and reads every row again on each reload, logging the first fields.
struct ListViewObject {
  RuntimeObject header;
  int32_t label;
  RuntimeObject* data;
};
inline ListViewObject* AsListView(RuntimeObject* object) { return reinterpret_cast<ListViewObject*>(object); }

// The first field of every row of a list data provider, read through the interfaces and joined
// by commas; a field 2, when a row has one, follows in brackets.
inline std::string RowsOf(RuntimeObject* provider) {
  std::string rows;
  auto* getCount = InterfaceEntry<int32_t(RuntimeObject*)>(provider, "listDataProvider", "GetCount");
  auto* getRow = InterfaceEntry<RuntimeObject*(RuntimeObject*, int32_t)>(provider, "listDataProvider", "GetRow");
  if (getCount == nullptr || getRow == nullptr) return "no provider";
  for (int32_t index = 1, count = getCount(provider); index <= count; index++) {
    RuntimeObject* row = getRow(provider, index);
    auto* fieldCount = InterfaceEntry<int32_t(RuntimeObject*)>(row, "tupleInterface", "FieldCount");
    auto* field = InterfaceEntry<RuntimeString*(RuntimeObject*, int32_t)>(row, "tupleInterface", "getIndString");
    if (!rows.empty()) rows += ",";
    rows += field ? Text(field(row, 1)) : "?";
    if (field && fieldCount && fieldCount(row) > 1) rows += "[" + Text(field(row, 2)) + "]";
    RuntimeUnlockObject(row);
  }
  return rows;
}

inline void ListViewBindList(RuntimeObject* view, RuntimeObject* data) {
  RuntimeLockObject(data);
  RuntimeUnlockObject(AsListView(view)->data);
  AsListView(view)->data = data;
  using Add = void(RuntimeObject*, RuntimeObject*);
  if (auto* add = InterfaceEntry<Add>(data, "listDataNotifier", "addListDataNotificationReceiver")) add(data, view);
  Log().push_back(Labelled(view) + " fill: " + RowsOf(data));
}

inline void ListViewReload(RuntimeObject* view) {
  Log().push_back(Labelled(view) + " reload: " + RowsOf(AsListView(view)->data));
}

inline void FinaliseListView(RuntimeObject* view, ClassRecord*) {
  RuntimeUnlockObject(AsListView(view)->data);
  AsListView(view)->data = nullptr;
}

// The database that queries of the QueryInWindow class start with.
inline RuntimeObject* theDatabase;

inline void PointAtTheDatabase(RuntimeObject* query, ClassRecord*) {
  objSetter(query, offsetof(DatabaseQueryObject, database), theDatabase);
}

class QueryBindingTest : public BindingTest {
 protected:
  // Project classes after those of every binding test.
  enum { Query = ClassCount, QueryInWindow, ListView, QueryClassCount };

  void SetUp() override {
    RegisterDatabaseClasses();
    BindingTest::SetUp();
    if (queryClasses[0] == nullptr) {
      for (int index = 0; index < ClassCount; index++) queryClasses[index] = classes[index];
      queryClasses[Query] = FindClassByName("DatabaseQuery");
      // An application subclass whose constructor gives it the database: a window's description
      // names a database by project object, which these tests have none of.
      queryClasses[QueryInWindow] = NewClassRecord(nullptr, sizeof(DatabaseQueryObject));
      queryClasses[QueryInWindow]->superclass = queryClasses[Query];
      queryClasses[QueryInWindow]->constructor = PointAtTheDatabase;
      queryClasses[ListView] =
          AppClass("AppListView", sizeof(ListViewObject), {"ListInterface", "listDataNotificationReceiver"},
                   {{"BindList", CodeAddress(ListViewBindList)},
                    {"listDataInsertedRow", nullptr},
                    {"listDataRemovedRow", nullptr},
                    {"listDataReload", CodeAddress(ListViewReload)}});
      queryClasses[ListView]->destructor = FinaliseListView;
    }
    SetProjectClasses(queryClasses, QueryClassCount);
    ASSERT_TRUE(BuildInterfaceTables());

    database_ = OpenBuiltinDatabase("C:\\data\\fruit.kwdb", true, storage_);
    theDatabase = database_;
    for (const char* statement :
         {"CREATE TABLE fruit (id integer, name varchar(20), colour varchar(20), price double, PRIMARY KEY (id))",
          "INSERT INTO fruit (id, name, colour, price) VALUES (1, 'plum', 'purple', 1.25)",
          "INSERT INTO fruit (id, name, colour, price) VALUES (2, 'cherry', 'red', 3)",
          "INSERT INTO fruit (id, name, colour, price) VALUES (3, 'apple', 'green', 0.5)",
          "INSERT INTO fruit (id, name, colour, price) VALUES (4, 'strawberry', 'red', 2.5)"})
      Execute(statement);
  }

  void TearDown() override {
    BindingTest::TearDown();
    theDatabase = nullptr;
    RuntimeUnlockObject(database_);
  }

  void Execute(const char* statement) {
    RuntimeString* text = StringFromCString(statement);
    databaseSQLExecute(database_, text);
    StringRelease(text);
    ASSERT_EQ(databaseErrorCodeGetter(database_, 0), 0) << statement;
  }

  // A new query of the database with that text, one reference for the caller.
  RuntimeObject* NewQuery(const char* sql) {
    RuntimeObject* query = RuntimeNewObject(QueryInWindow);
    RuntimeString* text = StringFromCString(sql);
    stringSetter(query, offsetof(DatabaseQueryObject, query), text);
    StringRelease(text);
    return query;
  }

  // Binds through a new binder of the class, which is released at once: only what the source
  // or the destination keeps survives.
  static void Bind(int32_t binderClass, RuntimeObject* source, RuntimeObject* destination) {
    RuntimeObject* binder = RuntimeNewObject(binderClass);
    auto* bind =
        InterfaceEntry<void(RuntimeObject*, RuntimeObject*, RuntimeObject*)>(binder, "bindingInterface", "bind");
    ASSERT_NE(bind, nullptr);
    bind(binder, source, destination);
    RuntimeUnlockObject(binder);
  }

  static void AddReceiver(RuntimeObject* query, RuntimeObject* receiver) {
    using Call = void(RuntimeObject*, RuntimeObject*);
    InterfaceEntry<Call>(query, "listDataNotifier", "addListDataNotificationReceiver")(query, receiver);
  }
  static void RemoveReceiver(RuntimeObject* query, RuntimeObject* receiver) {
    using Call = void(RuntimeObject*, RuntimeObject*);
    InterfaceEntry<Call>(query, "listDataNotifier", "removeListDataNotificationReceiver")(query, receiver);
  }

  // The popup's rows, each with its tag's text in brackets when it has one.
  static std::string PopupRows(RuntimeObject* popup) {
    std::string rows;
    for (int32_t row = 0; row < RuntimePopupCountGetter(popup, 0); row++) {
      if (!rows.empty()) rows += ",";
      rows += Text(RuntimePopupGetRow(popup, row));
      if (RuntimeObject* tag = getPopupRowTag(popup, row)) {
        rows += "[" + Text(variantToString(tag)) + "]";
        RuntimeUnlockObject(tag);
      }
    }
    return rows;
  }

  MemoryStorage storage_;
  RuntimeObject* database_ = nullptr;
  static inline ClassRecord* queryClasses[QueryClassCount] = {};
};

}  // namespace bindingtest
