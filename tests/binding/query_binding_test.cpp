// The database participants of data binding: a DatabaseQuery as a list provider whose receivers
// reload after each run, as an action receiver and as a text destination that sets its
// parameter; a ScrollableCursor as a list provider, a DatabaseRecord as a tuple and a
// DatabaseCursorField as a text provider; and a query placed in a window by its description.
#include <algorithm>

#include "query_binding_support.h"

namespace {

using namespace bindingtest;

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
  Open({{PopupMenu, Place("Fruit", 10, 10, 160, 20)}});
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
  Open({{PopupMenu, Place("Colour", 10, 10, 120, 20, {{"InitialValue", "green\rred\rpurple"}})}});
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
  Open({{PushButton, Place("Go", 10, 10, 80, 24)}});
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
  Open({{PopupMenu, Place("Names", 10, 10, 160, 20)}});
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
  Open({{EditField, Place("Name", 10, 10, 120, 22)}});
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
  Open({{PopupMenu, Place("Colour", 10, 10, 120, 20, {{"InitialValue", "green\rred\rpurple"}})},
        {QueryInWindow, {{"SQLQuery", "SELECT name FROM fruit WHERE colour = '%1'"}}},
        {ListView, {}},
        {PushButton, Place("Go", 10, 40, 80, 24)}},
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
  CloseTheWindow();
  EXPECT_EQ(LiveObjectCount(), before);
}

}  // namespace
