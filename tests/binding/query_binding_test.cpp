// The database participants of data binding: a DatabaseQuery as a list provider whose receivers
// reload after each run, as an action receiver and as a text destination that sets its
// parameter; a ScrollableCursor as a list provider, a DatabaseRecord as a tuple and a
// DatabaseCursorField as a text provider; and a query placed in a window by its description.
#include <algorithm>
#include <cstddef>

#include "binding_test_support.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "database/builtin_engine.h"
#include "database/database_objects.h"
#include "database/database_services.h"
#include "tests/database/memory_storage.h"

namespace {

using namespace bindingtest;

// The application's list view: like a list box, it holds the provider it is bound to, joins its
// list data receivers and reads every row again on each reload, logging the first fields.
struct ListViewObject {
  RuntimeObject header;
  int32_t label;
  RuntimeObject* data;
};
ListViewObject* AsListView(RuntimeObject* object) { return reinterpret_cast<ListViewObject*>(object); }

// The first field of every row of a list data provider, read through the interfaces and joined
// by commas; a field 2, when a row has one, follows in brackets.
std::string RowsOf(RuntimeObject* provider) {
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

void ListViewBindList(RuntimeObject* view, RuntimeObject* data) {
  RuntimeLockObject(data);
  RuntimeUnlockObject(AsListView(view)->data);
  AsListView(view)->data = data;
  using Add = void(RuntimeObject*, RuntimeObject*);
  if (auto* add = InterfaceEntry<Add>(data, "listDataNotifier", "addListDataNotificationReceiver")) add(data, view);
  Log().push_back(Labelled(view) + " fill: " + RowsOf(data));
}

void ListViewReload(RuntimeObject* view) {
  Log().push_back(Labelled(view) + " reload: " + RowsOf(AsListView(view)->data));
}

void FinaliseListView(RuntimeObject* view, ClassRecord*) {
  RuntimeUnlockObject(AsListView(view)->data);
  AsListView(view)->data = nullptr;
}

// The database that queries of the QueryInWindow class start with.
RuntimeObject* theDatabase;

void PointAtTheDatabase(RuntimeObject* query, ClassRecord*) {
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

// Every database participant lists its interfaces, and each interface method's entry is the
// class's own member of that name.
TEST_F(QueryBindingTest, DatabaseClassesImplementTheirInterfacesWithEveryMethod) {
  const struct {
    const char* className;
    const char* interfaceName;
    const char* method;
    void* entry;
  } rows[] = {
      {"DatabaseQuery", "listDataProvider", "GetCount", CodeAddress(DatabaseQueryGetCount)},
      {"DatabaseQuery", "listDataProvider", "GetRow", CodeAddress(DatabaseQueryGetRow)},
      {"DatabaseQuery", "listDataNotifier", "addListDataNotificationReceiver",
       CodeAddress(DatabaseQueryAddListDataReceiver)},
      {"DatabaseQuery", "listDataNotifier", "removeListDataNotificationReceiver",
       CodeAddress(DatabaseQueryRemoveListDataReceiver)},
      {"DatabaseQuery", "actionNotificationReceiver", "PerformAction", CodeAddress(databaseQueryRunQuery)},
      {"DatabaseQuery", "StringInterface", "setString", CodeAddress(databaseQuerySetParameter)},
      {"ScrollableCursor", "listDataProvider", "GetCount", CodeAddress(ScrollableCursorGetCount)},
      {"ScrollableCursor", "listDataProvider", "GetRow", CodeAddress(ScrollableCursorGetRow)},
      {"DatabaseRecord", "tupleInterface", "FieldCount", CodeAddress(DatabaseRecordFieldCount)},
      {"DatabaseRecord", "tupleInterface", "getIndString", CodeAddress(DatabaseRecordGetIndString)},
      {"DatabaseCursorField", "StringProvider", "getString", CodeAddress(databaseCursorFieldGetString)},
      // Ordinary members that no interface of the class asks for.
      {"DatabaseCursorField", "StringInterface", "setString", nullptr},
      {"DatabaseQuery", "dataNotifier", "addDataNotificationReceiver", nullptr},
      {"DatabaseCursor", "listDataProvider", "GetCount", nullptr},
      {"Database", "StringProvider", "getString", nullptr},
  };
  for (const auto& row : rows) {
    RuntimeObject* object = NewInstance(FindClassByName(row.className));
    EXPECT_EQ(FindInterfaceMethod(object, row.interfaceName, row.method), row.entry)
        << row.className << " " << row.interfaceName << "." << row.method;
    EXPECT_EQ(ObjectImplements(object, row.interfaceName), row.entry != nullptr) << row.className;
    RuntimeUnlockObject(object);
  }
}

// A listBinder fills a popup from a query: field 1 as the text, field 2 as the tag. Running the
// query for that first count tells no receiver; every later run, by RunQuery or PerformAction,
// tells each to reload. The popup itself keeps its rows until it is bound again.
TEST_F(QueryBindingTest, AListBinderFillsAPopupFromAQueryWhoseRerunsAskForReload) {
  Open({{PopupMenu, Placed("Fruit", 10, 10, 160, 20)}});
  RuntimeObject* popup = Control("Fruit");
  RuntimeObject* query = NewQuery("SELECT name, colour FROM fruit ORDER BY name");
  RuntimeObject* watcher = NewApp(AppReceiver, 1);
  AddReceiver(query, watcher);
  Bind(ListBinder, query, popup);
  EXPECT_EQ(PopupRows(popup), "apple[green],cherry[red],plum[purple],strawberry[red]");
  EXPECT_TRUE(Log().empty()) << "the count ran the query without a reload";
  EXPECT_EQ(query->count, 2) << "held by the popup it filled";

  Execute("INSERT INTO fruit (id, name, colour, price) VALUES (5, 'banana', 'yellow', 0.25)");
  InterfaceEntry<void(RuntimeObject*)>(query, "actionNotificationReceiver", "PerformAction")(query);
  databaseQueryRunQuery(query);
  EXPECT_EQ(Log(), (std::vector<std::string>{"app1 listDataReload", "app1 listDataReload"}));
  EXPECT_EQ(RowsOf(query), "apple[green],banana[yellow],cherry[red],plum[purple],strawberry[red]");
  EXPECT_EQ(RuntimePopupCountGetter(popup, 0), 4) << "a popup does not follow reloads";
  Bind(ListBinder, query, popup);
  EXPECT_EQ(RuntimePopupCountGetter(popup, 0), 5);

  RemoveReceiver(query, watcher);
  EXPECT_EQ(watcher->count, 1);
  Log().clear();
  databaseQueryRunQuery(query);
  EXPECT_TRUE(Log().empty());
  RuntimeUnlockObject(watcher);
  RuntimeUnlockObject(query);
}

// A stringBinder from a popup makes the selected row the query's parameter: the query runs at
// bind time with no parameter, and again with each pick.
TEST_F(QueryBindingTest, AStringBinderFromAPopupSetsTheQueryParameterAndRerunsIt) {
  Open({{PopupMenu, Placed("Colour", 10, 10, 120, 20, {{"InitialValue", "green\rred\rpurple"}})}});
  RuntimeObject* popup = Control("Colour");
  RuntimeObject* query = NewQuery("SELECT name, price FROM fruit WHERE colour = '%1' ORDER BY name");
  RuntimeObject* watcher = NewApp(AppReceiver, 1);
  AddReceiver(query, watcher);
  Bind(StringBinder, popup, query);
  EXPECT_EQ(Log(), std::vector<std::string>{"app1 listDataReload"});
  EXPECT_EQ(RowsOf(query), "");

  const struct {
    int32_t row;
    const char* rows;
  } picks[] = {{1, "cherry[3],strawberry[2.5]"}, {0, "apple[0.5]"}, {2, "plum[1.25]"}};
  for (const auto& pick : picks) {
    Log().clear();
    Pick(popup, pick.row);
    EXPECT_EQ(RowsOf(query), pick.rows);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "app1 listDataReload"), 1) << pick.rows;
  }
  RuntimeUnlockObject(watcher);
  RuntimeUnlockObject(query);
}

// An actionBinder makes the query one of a push button's action receivers: each click runs it,
// and its receivers reload before the button's Action event.
TEST_F(QueryBindingTest, AnActionBinderFromAPushButtonRunsTheQuery) {
  Open({{PushButton, Placed("Go", 10, 10, 80, 24)}});
  RuntimeObject* go = Control("Go");
  RuntimeObject* query = NewQuery("SELECT name FROM fruit WHERE price < 1 ORDER BY name");
  RuntimeObject* watcher = NewApp(AppReceiver, 1);
  AddReceiver(query, watcher);
  Bind(ActionBinder, go, query);
  EXPECT_EQ(RowsOf(query), "apple");
  Execute("UPDATE fruit SET price = 0.75 WHERE name = 'plum'");
  EXPECT_EQ(RowsOf(query), "apple") << "not run again yet";
  Log().clear();
  Click(go, 20, 10);
  EXPECT_EQ(Log(), (std::vector<std::string>{"app1 listDataReload", "Go Action"}));
  EXPECT_EQ(RowsOf(query), "apple,plum");
  RuntimeUnlockObject(watcher);
  RuntimeUnlockObject(query);
}

// A ScrollableCursor is a list provider of its own: rows of one field become rows without tags.
TEST_F(QueryBindingTest, AScrollableCursorFillsAPopup) {
  Open({{PopupMenu, Placed("Names", 10, 10, 160, 20)}});
  RuntimeObject* scrollable = NewInstance(ScrollableCursorClass());
  RuntimeString* sql = StringFromCString("SELECT name FROM fruit WHERE colour <> 'red' ORDER BY name DESC");
  RuntimeObject* cursor = databaseSQLSelect(database_, sql);
  StringRelease(sql);
  ScrollableCursorConstructor(scrollable, cursor);
  RuntimeUnlockObject(cursor);
  Bind(ListBinder, scrollable, Control("Names"));
  EXPECT_EQ(PopupRows(Control("Names")), "plum,apple");
  using GetRow = RuntimeObject*(RuntimeObject*, int32_t);
  auto* getRow = InterfaceEntry<GetRow>(scrollable, "listDataProvider", "GetRow");
  EXPECT_EQ(getRow(scrollable, 0), nullptr);
  EXPECT_EQ(getRow(scrollable, 3), nullptr);
  RuntimeUnlockObject(scrollable);
}

// A cursor field is a text provider but no notifier: a stringBinder sets the destination once,
// when it binds, and later rows of the cursor do not reach it.
TEST_F(QueryBindingTest, ACursorFieldSetsAStringBinderDestinationOnce) {
  Open({{EditField, Placed("Name", 10, 10, 120, 22)}});
  RuntimeString* sql = StringFromCString("SELECT name FROM fruit ORDER BY name");
  RuntimeObject* cursor = databaseSQLSelect(database_, sql);
  StringRelease(sql);
  RuntimeObject* field = cursorGetFieldByIndex(cursor, 1);
  Bind(StringBinder, field, Control("Name"));
  EXPECT_EQ(EditText(Control("Name")), "apple");
  EXPECT_TRUE(controlEnabledGetter(Control("Name"), 0));
  cursorMoveNext(cursor);
  EXPECT_EQ(EditText(Control("Name")), "apple");
  EXPECT_EQ(field->count, 1) << "no notifier keeps the binder, which held the field";
  RuntimeUnlockObject(field);
  RuntimeUnlockObject(cursor);
}

// A query whose Database property holds an object of another class (a window description may
// name any project object) runs to no rows, and its receivers still reload.
TEST_F(QueryBindingTest, AQueryOverAnObjectThatIsNoDatabaseHasNoRows) {
  RuntimeObject* query = NewQuery("SELECT name FROM fruit");
  RuntimeObject* watcher = NewApp(AppReceiver, 1);
  objSetter(query, offsetof(DatabaseQueryObject, database), watcher);
  AddReceiver(query, watcher);
  databaseQueryRunQuery(query);
  EXPECT_EQ(Log(), std::vector<std::string>{"app1 listDataReload"});
  EXPECT_EQ(RowsOf(query), "");
  RuntimeUnlockObject(query);
  RuntimeUnlockObject(watcher);
}

// A window's binding records connect a query placed in it: a popup's pick sets its parameter, a
// push button reruns it, and a list destination that joined its receivers reloads each time.
// That list and the query hold each other; closing the window lets both go, with everything
// they held.
TEST_F(QueryBindingTest, AQueryInAWindowFollowsItsBindingsAndGoesWithTheWindow) {
  int32_t before = LiveObjectCount();
  enum { Colour, FruitQuery, Fruit, Go };
  Open({{PopupMenu, Placed("Colour", 10, 10, 120, 20, {{"InitialValue", "green\rred\rpurple"}})},
        {QueryInWindow, {{"SQLQuery", "SELECT name FROM fruit WHERE colour = '%1'"}}},
        {ListView, {}},
        {PushButton, Placed("Go", 10, 40, 80, 24)}},
       {{Colour, FruitQuery, StringBinder, "", ""},
        {FruitQuery, Fruit, ListBinder, "", ""},
        {Go, FruitQuery, ActionBinder, "", ""}});
  EXPECT_EQ(Log().front(), "app0 fill: ");
  Log().clear();
  Pick(Control("Colour"), 0);
  Execute("INSERT INTO fruit (id, name, colour, price) VALUES (5, 'lime', 'green', 0.4)");
  Click(Control("Go"), 20, 10);
  EXPECT_EQ(Log(),
            (std::vector<std::string>{"Colour Change", "app0 reload: apple", "app0 reload: apple,lime", "Go Action"}));

  EXPECT_GT(LiveObjectCount(), before);
  RuntimeUnlockObject(window_);
  window_ = nullptr;
  CloseAllWindows();
  kwtesting::PumpMessages();
  EXPECT_EQ(LiveObjectCount(), before);
}

}  // namespace
