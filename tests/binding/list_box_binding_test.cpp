// The list box in data binding: its selection receivers and the order they hear in, its parts
// (focus action sources, the selection provider, column value providers), its rows bound to a
// list data provider that reload, insert and remove, and the release of everything it holds
// when its window closes.
#include <cstddef>

#include "binding/list_box_participant.h"
#include "binding/list_box_parts.h"
#include "binding/receiver_array.h"
#include "binding/window_bindings.h"
#include "controls/list_box_pane.h"
#include "loader/main_loop.h"
#include "query_binding_support.h"

namespace {

using namespace bindingtest;

// The provider that lists of the BoundAtCreation class bind in their constructor.
RuntimeObject* theListData;

void BindToTheListData(RuntimeObject* list, ClassRecord*) { listBindList(list, theListData); }

class ListBoxBindingTest : public QueryBindingTest {
 protected:
  // Project classes after those of the query tests: a list bound before it has a pane.
  enum { BoundAtCreation = QueryClassCount, ListClassCount };

  void SetUp() override {
    QueryBindingTest::SetUp();
    if (listClasses[0] == nullptr) {
      for (int index = 0; index < QueryClassCount; index++) listClasses[index] = queryClasses[index];
      listClasses[BoundAtCreation] = NewClassRecord(nullptr, sizeof(ListboxObject));
      listClasses[BoundAtCreation]->superclass = classes[ListBox];
      listClasses[BoundAtCreation]->constructor = BindToTheListData;
    }
    SetProjectClasses(listClasses, ListClassCount);
    ASSERT_TRUE(BuildInterfaceTables());
  }

  void TearDown() override {
    kwtesting::ReleaseTickCount();
    QueryBindingTest::TearDown();
  }

  // The engine's loop over everything waiting: keys pass its keyboard pass, and the list draws
  // the rows it changed at the next turn.
  static void RunEngineLoop() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) RunLoopIteration();
    if (HWND active = GetActiveWindow()) {
      PostMessageA(active, WM_NULL, 0, 0);
      while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) RunLoopIteration();
    }
  }

  // A click in the middle of a row's first column. Each click happens a second after the last,
  // so that two never make a double click.
  void ClickRow(RuntimeObject* list, int32_t row) {
    ListBoxPane* pane = ListBoxPaneOf(list);
    ASSERT_NE(pane, nullptr);
    PortRect rect = pane->RowRect(row);
    kwtesting::FreezeTickCount(clock_ += 1000);
    POINT point = kwtesting::ScreenPoint(WindowHandle(), rect.left + 10, (rect.top + rect.bottom) / 2);
    kwtesting::Click(point.x, point.y);
    RunEngineLoop();
  }
  void ClickControl(RuntimeObject* control) {
    kwtesting::FreezeTickCount(clock_ += 1000);
    Click(control, 10, 10);
    RunEngineLoop();
  }
  HWND WindowHandle() const { return AsWindow(window_)->view->handle; }
  static void Key(int virtualKey) {
    kwtesting::PressKey(virtualKey);
    RunEngineLoop();
  }

  static RuntimeObject* Part(RuntimeObject* control, const char* name) {
    RuntimeString* text = StringFromCString(name);
    RuntimeObject* part = BoundPartOf(control, text);
    StringRelease(text);
    return part;
  }

  // Every row, its cells joined by "|".
  static std::vector<std::string> RowsOfList(RuntimeObject* list, int32_t columns) {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < listCountGetter(list, 0); row++) {
      std::string line = Text(RuntimeGetRow(list, row));
      for (int32_t column = 1; column < columns; column++) line += "|" + Text(listGetCell(list, row, column));
      rows.push_back(line);
    }
    return rows;
  }

  static int32_t SelectionReceiverCount(RuntimeObject* list) {
    return ReceiverArrayCount(&AsListbox(list)->selectionReceivers);
  }
  static bool Enabled(RuntimeObject* control) { return controlEnabledGetter(control, 0); }

  static Pairs ListPlaced(const char* name, int left, int top, const char* initialValue, const char* columns = "1") {
    return Place(name, left, top, 180, 120,
                 {{"InitialValue", initialValue}, {"ColumnCount", columns}, {"TextFont", "Arial"}, {"TextSize", "12"}});
  }

  uint32_t clock_ = 100000;
  static inline ClassRecord* listClasses[ListClassCount] = {};
};

using Lines = std::vector<std::string>;

// The list and its parts list their interfaces, and each interface method's entry is the class's
// own member of that name.
TEST_F(ListBoxBindingTest, TheListAndItsPartsImplementEveryInterfaceMethod) {
  const struct {
    const char* className;
    const char* interfaceName;
    const char* method;
    void* entry;
  } rows[] = {
      {"Listbox", "listSelectionNotifier", "addListSelectionNotificationReceiver", CodeAddress(listAddLSNR)},
      {"Listbox", "listSelectionNotifier", "removeListSelectionNotificationReceiver", CodeAddress(listRemoveLSNR)},
      {"Listbox", "listDataNotificationReceiver", "listDataInsertedRow", CodeAddress(listDataInsertedRow)},
      {"Listbox", "listDataNotificationReceiver", "listDataRemovedRow", CodeAddress(listDataRemovedRow)},
      {"Listbox", "listDataNotificationReceiver", "listDataReload", CodeAddress(listDataReload)},
      {"Listbox", "bindingPartInterface", "getBoundPart", CodeAddress(listGetBoundPart)},
      {"Listbox", "ListInterface", "BindList", CodeAddress(listBindList)},
      {"listSelectionProvider", "BooleanProvider", "getBoolean", CodeAddress(listSelectionProviderGetBoolean)},
      {"listSelectionProvider", "dataNotifier", "addDataNotificationReceiver",
       CodeAddress(listSelectionProviderAddDataNotificationReceiver)},
      {"listSelectionProvider", "dataNotifier", "removeDataNotificationReceiver",
       CodeAddress(listSelectionProviderRemoveDataNotificationReceiver)},
      {"listSelectionProvider", "listSelectionNotificationReceiver", "selectionChanged",
       CodeAddress(listSelectionProviderSelectionChanged)},
      {"listColumnValueProvider", "StringProvider", "getString", CodeAddress(listColumnValueGetString)},
      {"listColumnValueProvider", "StringInterface", "setString", CodeAddress(listColumnValueSetString)},
      {"listColumnValueProvider", "DataAvailableProvider", "dataAvailable", CodeAddress(listColumnValueDataAvailable)},
      {"listColumnValueProvider", "dataNotifier", "removeDataNotificationReceiver",
       CodeAddress(listColumnValueRemoveDataNotificationReceiver)},
      {"listColumnValueProvider", "listSelectionNotificationReceiver", "selectionChanged",
       CodeAddress(listColumnValueSelectionChanged)},
      // What the list is not.
      {"Listbox", "StringProvider", "getString", nullptr},
      {"Listbox", "dataNotifier", "addDataNotificationReceiver", nullptr},
      {"listSelectionProvider", "StringProvider", "getString", nullptr},
  };
  for (const auto& row : rows) {
    RuntimeObject* object = NewInstance(FindClassByName(row.className));
    EXPECT_EQ(FindInterfaceMethod(object, row.interfaceName, row.method), row.entry)
        << row.className << " " << row.interfaceName << "." << row.method;
    RuntimeUnlockObject(object);
  }
}

// Parts by name, letter case aside. The providers are selection receivers of the list from the
// start (held by it, besides the caller's reference); any other name gives nil.
TEST_F(ListBoxBindingTest, PartsAreFoundByNameAndProvidersJoinTheSelectionReceivers) {
  Open({{ListBox, ListPlaced("List", 10, 10, "a\rb")}});
  RuntimeObject* list = Control("List");
  const struct {
    const char* name;
    const char* partClass;  // null: no part
    int32_t which;          // the event or the column; -1 for the selection provider, which has neither
    bool receiver;          // a selection receiver of the list
  } cases[] = {
      {"gotFocusAction", "Sys$ListboxAction", GotFocusEvent, false},
      {"LOSTFOCUSACTION", "Sys$ListboxAction", LostFocusEvent, false},
      {"getSelectionProvider", "listSelectionProvider", -1, true},
      {"columnValueProvider_0", "listColumnValueProvider", 0, true},
      {"ColumnValueProvider_12", "listColumnValueProvider", 12, true},
      {"columnvalueprovider_063", "listColumnValueProvider", 63, true},
      {"columnValueProvider_64", nullptr, 0, false},
      {"columnValueProvider_", nullptr, 0, false},
      {"columnValueProvider_-1", nullptr, 0, false},
      {"columnValueProvider_1x", nullptr, 0, false},
      {"columnValueProvider", nullptr, 0, false},
      {"getCheckedAction", nullptr, 0, false},
  };
  for (const auto& c : cases) {
    int32_t before = list->count;
    RuntimeObject* part = Part(list, c.name);
    if (c.partClass == nullptr) {
      EXPECT_EQ(part, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(part, nullptr) << c.name;
    EXPECT_STREQ(StringCText(part->classRecord->name), c.partClass);
    EXPECT_EQ(AsBindingPart(part)->control, list);
    if (c.which >= 0) {
      EXPECT_EQ(AsBindingPart(part)->which, c.which) << c.name;
    }
    EXPECT_EQ(part->count, c.receiver ? 2 : 1) << c.name;
    EXPECT_EQ(ReceiverArrayContains(&AsListbox(list)->selectionReceivers, part), c.receiver) << c.name;
    listRemoveLSNR(list, part);
    RuntimeUnlockObject(part);
    EXPECT_EQ(list->count, before) << c.name << ": the finalised part lets its list go";
  }
  EXPECT_EQ(SelectionReceiverCount(list), 0);
  EXPECT_EQ(listGetBoundPart(nullptr, nullptr), nullptr);
}

// Before a change of the selection by the user or a selection service, each selection receiver
// hears selectionChanging, oldest first; after it, the list's Change, then each receiver's
// selectionChanged. A change that follows from removed rows is told only once made; a click
// that changes nothing tells no one; a receiver removed hears no more.
TEST_F(ListBoxBindingTest, SelectionReceiversHearAroundEachChangeOldestFirst) {
  Open({{ListBox, ListPlaced("List", 10, 10, "apple\rcherry\rplum")}});
  RuntimeObject* list = Control("List");
  RuntimeObject* first = NewApp(AppReceiver, 1);
  RuntimeObject* second = NewApp(AppReceiver, 2);
  listAddLSNR(list, first);
  listAddLSNR(list, second);
  EXPECT_EQ(first->count, 2) << "held by the list";
  Reactions().watchedList = list;

  const struct {
    const char* what;
    std::function<void()> act;
    Lines log;
  } steps[] = {
      {"a click",
       [&] { ClickRow(list, 1); },
       {"app1 selectionChanging -1", "app2 selectionChanging -1", "List Change 1", "app1 selectionChanged 1",
        "app2 selectionChanged 1"}},
      {"a click on the selected row", [&] { ClickRow(list, 1); }, {}},
      {"the Down key",
       [&] { Key(VK_DOWN); },
       {"app1 selectionChanging 1", "app2 selectionChanging 1", "List Change 2", "app1 selectionChanged 2",
        "app2 selectionChanged 2"}},
      {"ListIndex",
       [&] { listSelectionSetter(list, 0, 0); },
       {"app1 selectionChanging 2", "app2 selectionChanging 2", "List Change 0", "app1 selectionChanged 0",
        "app2 selectionChanged 0"}},
      {"the selected row removed",
       [&] { RuntimeRemoveRow(list, 0); },
       {"List Change -1", "app1 selectionChanged -1", "app2 selectionChanged -1"}},
      {"the first receiver removed",
       [&] {
         listRemoveLSNR(list, first);
         listSetSelected(list, 1, true);
       },
       {"app2 selectionChanging -1", "List Change 1", "app2 selectionChanged 1"}},
  };
  for (const auto& step : steps) {
    Log().clear();
    step.act();
    EXPECT_EQ(Log(), step.log) << step.what;
  }
  EXPECT_EQ(first->count, 1);
  EXPECT_EQ(SelectionReceiverCount(list), 1);
  listRemoveLSNR(list, first);  // no longer listed: nothing happens
  EXPECT_EQ(first->count, 1);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
}

// A Change handler that moves the selection raises no second Change: the receivers, told after
// it, read the selection as it ends up.
TEST_F(ListBoxBindingTest, ReceiversReadTheSelectionAChangeHandlerLeft) {
  Open({{ListBox, ListPlaced("List", 10, 10, "apple\rcherry\rplum")}});
  RuntimeObject* list = Control("List");
  RuntimeObject* receiver = NewApp(AppReceiver, 1);
  listAddLSNR(list, receiver);
  Reactions().watchedList = list;
  Reactions().selectInChange = 2;
  Log().clear();
  ClickRow(list, 0);
  EXPECT_EQ(Log(), (Lines{"app1 selectionChanging -1", "List Change 0", "app1 selectionChanged 2"}));
  EXPECT_EQ(listSelectionGetter(list, 0), 2);
  RuntimeUnlockObject(receiver);
}

// The focus parts are action sources: their receivers hear after the list's GotFocus or
// LostFocus event. The first list has the focus once its window opens.
TEST_F(ListBoxBindingTest, FocusPartsNotifyTheirReceiversAfterTheEvents) {
  Open({{ListBox, ListPlaced("List", 10, 10, "apple\rcherry")}, {ListBox, ListPlaced("Other", 200, 10, "plum")}});
  RuntimeObject* list = Control("List");
  RuntimeObject* gained = NewApp(AppReceiver, 1);
  RuntimeObject* lost = NewApp(AppReceiver, 2);
  const std::pair<const char*, RuntimeObject*> bindings[] = {{"gotFocusAction", gained}, {"lostFocusAction", lost}};
  for (const auto& [name, receiver] : bindings) {
    RuntimeObject* part = Part(list, name);
    RuntimeObject* binder = RuntimeNewObject(ActionBinder);
    actionBinderBind(binder, part, receiver);
    RuntimeUnlockObject(binder);
    RuntimeUnlockObject(part);
    EXPECT_EQ(receiver->count, 2) << name << ": held by the list's focus receivers";
  }
  Log().clear();
  ClickRow(Control("Other"), 0);
  ClickRow(list, 1);
  EXPECT_EQ(Log(), (Lines{"List LostFocus", "app2 PerformAction", "Other GotFocus", "Other Change 0", "Other LostFocus",
                          "List GotFocus", "app1 PerformAction", "List Change 1"}));
  RuntimeUnlockObject(gained);
  RuntimeUnlockObject(lost);
}

// A window's binding record makes the selection provider enable a push button: disabled before
// its Open while no row is selected, and in step with every selection from then on.
TEST_F(ListBoxBindingTest, TheSelectionProviderDrivesAnEnablingBinder) {
  enum { Fruit, Remove };
  Open({{ListBox, ListPlaced("Fruit", 10, 10, "apple\rcherry\rplum")},
        {PushButton, Place("Remove", 10, 150, 80, 24, {{"Caption", "Remove"}})}},
       {{Fruit, Remove, EnablingBinder, "getSelectionProvider", ""}});
  EXPECT_EQ(Log(), (Lines{"Remove Open, enabled 0", "Fruit GotFocus"}));
  RuntimeObject* list = Control("Fruit");
  RuntimeObject* remove = Control("Remove");
  const struct {
    const char* what;
    std::function<void()> act;
    bool enabled;
  } steps[] = {
      {"a click", [&] { ClickRow(list, 2); }, true},
      {"ListIndex -1", [&] { listSelectionSetter(list, 0, -1); }, false},
      {"the Down key", [&] { Key(VK_DOWN); }, true},
      {"every row removed", [&] { RuntimeListEmpty(list); }, false},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(Enabled(remove), step.enabled) << step.what;
  }
}

// A column of the selected row goes, through stringBinders on a column value part, into an edit
// field and into a query's parameter; the query fills a second list, which reloads on each run.
// Without a selected row the field is empty and disabled, and the query runs with no parameter.
TEST_F(ListBoxBindingTest, AColumnOfTheSelectedRowFillsAnEditFieldAndAQueryParameter) {
  enum { Colours, Colour, Matches, Names };
  Open({{ListBox, ListPlaced("Colours", 10, 10, "plum\tpurple\rcherry\tred\rapple\tgreen", "2")},
        {EditField, Place("Colour", 200, 10, 120, 22)},
        {QueryInWindow, {{"SQLQuery", "SELECT name FROM fruit WHERE colour = '%1' ORDER BY name"}}},
        {ListBox, ListPlaced("Names", 200, 50, "")}},
       {{Colours, Colour, StringBinder, "columnValueProvider_1", ""},
        {Colours, Matches, StringBinder, "ColumnValueProvider_1", ""},
        {Matches, Names, ListBinder, "", ""}});
  RuntimeObject* colours = Control("Colours");
  RuntimeObject* colour = Control("Colour");
  RuntimeObject* names = Control("Names");
  EXPECT_EQ(SelectionReceiverCount(colours), 2);

  const struct {
    int32_t row;  // -1: ListIndex set to -1
    const char* text;
    Lines names;
  } steps[] = {
      {-1, "", {}}, {1, "red", {"cherry", "strawberry"}}, {2, "green", {"apple"}}, {0, "purple", {"plum"}},
      {-1, "", {}},
  };
  bool first = true;
  for (const auto& step : steps) {
    if (!first) {
      if (step.row >= 0)
        ClickRow(colours, step.row);
      else
        listSelectionSetter(colours, 0, -1);
    }
    first = false;
    EXPECT_EQ(EditText(colour), step.text) << step.row;
    EXPECT_EQ(Enabled(colour), step.row >= 0) << step.row;
    EXPECT_EQ(RowsOfList(names, 1), step.names) << step.row;
  }

  // The part as a destination sets its cell of the selected row; without one it does nothing.
  RuntimeObject* part = Part(colours, "columnValueProvider_1");
  RuntimeString* crimson = StringFromCString("crimson");
  listColumnValueSetString(part, crimson);
  EXPECT_EQ(Text(listGetCell(colours, 1, 1)), "red");
  listSelectionSetter(colours, 0, 1);
  listColumnValueSetString(part, crimson);
  EXPECT_EQ(Text(listGetCell(colours, 1, 1)), "crimson");
  EXPECT_EQ(Text(listColumnValueGetString(part)), "crimson");
  StringRelease(crimson);
  listRemoveLSNR(colours, part);
  RuntimeUnlockObject(part);
}

// A listBinder fills a list from a query: the list joins its receivers, its rows read their
// cells from the query's rows, and each rerun reloads them (the selection goes with the old
// rows). Binding another provider leaves the query's receivers.
TEST_F(ListBoxBindingTest, AListBinderFillsAListFromAQueryThatReloadsOnEachRun) {
  enum { Fruit, Fruits };
  Open({{ListBox, ListPlaced("Fruit", 10, 10, "stale", "3")},
        {QueryInWindow, {{"SQLQuery", "SELECT name, colour, price FROM fruit ORDER BY name"}}}},
       {{Fruits, Fruit, ListBinder, "", ""}});
  RuntimeObject* list = Control("Fruit");
  RuntimeObject* query = AsListbox(list)->listProvider;
  ASSERT_NE(query, nullptr);
  EXPECT_TRUE(ReceiverListContains(&AsQuery(query)->listReceivers, list));
  EXPECT_EQ(RowsOfList(list, 3), (Lines{"apple|green|0.5", "cherry|red|3", "plum|purple|1.25", "strawberry|red|2.5"}));
  EXPECT_EQ(Text(listGetCell(list, 0, 3)), "") << "beyond the query's fields";

  ClickRow(list, 1);
  EXPECT_EQ(Text(listTextGetter(list, 0)), "cherry");
  Log().clear();
  Execute("INSERT INTO fruit (id, name, colour, price) VALUES (5, 'banana', 'yellow', 0.25)");
  databaseQueryRunQuery(query);
  EXPECT_EQ(Log(), Lines{"Fruit Change -1"});
  EXPECT_EQ(RowsOfList(list, 1), (Lines{"apple", "banana", "cherry", "plum", "strawberry"}));

  // A Change handler of the reload that runs the query again reloads the list inside the reload:
  // the list still has the query's rows once.
  ClickRow(list, 0);
  Reactions().onListChange = [query] { databaseQueryRunQuery(query); };
  Log().clear();
  databaseQueryRunQuery(query);
  EXPECT_EQ(Log(), Lines{"Fruit Change -1"});
  EXPECT_EQ(listCountGetter(list, 0), 5);

  // Another provider: the query no longer reaches the list.
  RuntimeObject* other = NewApp(AppList, 1);
  bindingtest::ListRows() = {{"one"}, {"two"}};
  listBindList(list, other);
  EXPECT_FALSE(ReceiverListContains(&AsQuery(query)->listReceivers, list));
  EXPECT_EQ(RowsOfList(list, 1), (Lines{"one", "two"}));
  databaseQueryRunQuery(query);
  EXPECT_EQ(RowsOfList(list, 1), (Lines{"one", "two"}));
  EXPECT_EQ(other->count, 2);
  listBindList(list, nullptr);
  EXPECT_EQ(other->count, 1);
  EXPECT_EQ(listCountGetter(list, 0), 0);
  RuntimeUnlockObject(other);
}

// The provider's notifications insert and remove the list's rows, which keep the selection on
// its row; the services that change rows or cells leave a bound list alone, DeleteAllRows
// empties it until the next reload, and its rows are drawn with the provider's text.
TEST_F(ListBoxBindingTest, ABoundListFollowsItsProvidersRowsAndIgnoresRowServices) {
  Open({{ListBox, ListPlaced("List", 10, 10, "", "2")}});
  RuntimeObject* list = Control("List");
  RuntimeObject* provider = NewApp(AppList, 1);
  bindingtest::ListRows() = {{"b", "2"}, {"c", "3"}};
  listBindList(list, provider);
  listSelectionSetter(list, 0, 1);
  Log().clear();

  bindingtest::ListRows().insert(bindingtest::ListRows().begin(), {"a", "1"});
  listDataInsertedRow(list, 0);
  EXPECT_EQ(RowsOfList(list, 2), (Lines{"a|1", "b|2", "c|3"}));
  EXPECT_EQ(listSelectionGetter(list, 0), 2) << "the selection stays on its row";
  bindingtest::ListRows().erase(bindingtest::ListRows().begin() + 2);
  listDataRemovedRow(list, 2);
  EXPECT_EQ(RowsOfList(list, 2), (Lines{"a|1", "b|2"}));
  EXPECT_EQ(Log(), Lines{"List Change -1"});
  listDataRemovedRow(list, 7);  // no such row
  EXPECT_EQ(listCountGetter(list, 0), 2);

  RuntimeString* text = StringFromCString("x");
  RuntimeListAddRow(list, text);
  RuntimeListAddParent(list, text);
  RuntimeListInsertRow(list, 0, text);
  RuntimeRemoveRow(list, 0);
  RuntimeSetRow(list, 0, text);
  listSetCell(list, 1, 1, text);
  listSelectionSetter(list, 0, 0);
  listTextSetter(list, 0, text);
  listCellTypeSetter(list, 0, 0, EditableCellType);
  StringRelease(text);
  EXPECT_EQ(RowsOfList(list, 2), (Lines{"a|1", "b|2"}));
  EXPECT_EQ(Text(listTextGetter(list, 0)), "a");
  EXPECT_EQ(listCellTypeGetter(list, 0, 0), 0);

  // Drawn: dark pixels of text in the first row's cell.
  RunEngineLoop();
  ListBoxPane* pane = ListBoxPaneOf(list);
  PortRect rect = pane->RowRect(1);
  HWND window = WindowHandle();
  auto textPixels = [&] {
    int dark = 0;
    for (int x = rect.left + 2; x < rect.left + 40; x++)
      for (int y = rect.top; y < rect.bottom; y++) {
        uint32_t pixel = 0;
        EXPECT_TRUE(kwtesting::ReadWindowPixel(window, x, y, &pixel));
        if ((pixel & 0xFF) < 0x80) dark++;
      }
    return dark;
  };
  EXPECT_GT(textPixels(), 0) << "row 1 shows the provider's \"b\"";

  RuntimeListEmpty(list);
  EXPECT_EQ(listCountGetter(list, 0), 0);
  RunEngineLoop();
  EXPECT_EQ(textPixels(), 0);
  listDataReload(list);
  EXPECT_EQ(RowsOfList(list, 2), (Lines{"a|1", "b|2"}));

  // Unbound, the notifications do nothing and the services work again.
  listBindList(list, nullptr);
  listDataReload(list);
  listDataInsertedRow(list, 0);
  EXPECT_EQ(listCountGetter(list, 0), 0);
  RuntimeString* row = StringFromCString("own");
  RuntimeListAddRow(list, row);
  StringRelease(row);
  EXPECT_EQ(RowsOfList(list, 1), Lines{"own"});
  RuntimeUnlockObject(provider);
}

// A list bound before its pane exists (by its constructor) shows its provider's rows, not its
// initial ones.
TEST_F(ListBoxBindingTest, AListBoundBeforeItHasAPaneShowsItsProvidersRows) {
  theListData = NewApp(AppList, 1);
  bindingtest::ListRows() = {{"x"}, {"y"}};
  Open({{BoundAtCreation, ListPlaced("List", 10, 10, "initial\rrows\rhere")}});
  EXPECT_EQ(RowsOfList(Control("List"), 1), (Lines{"x", "y"}));
  EXPECT_EQ(theListData->count, 2);
  CloseTheWindow();
  EXPECT_EQ(theListData->count, 1) << "the closed window's list let it go";
  RuntimeUnlockObject(theListData);
  theListData = nullptr;
}

// A window of a list bound to a query, its parts bound to an edit field, a push button and the
// query, and a receiver of the application: its bindings work, and closing the window lets
// every one of its objects go, however they held each other.
TEST_F(ListBoxBindingTest, ClosingTheWindowReleasesEveryReceiverAndPart) {
  int32_t before = LiveObjectCount();
  enum { Fruit, Fruits, Name, Go, Prices, Priced };
  Open({{ListBox, ListPlaced("Fruit", 10, 10, "", "2")},
        {QueryInWindow, {{"SQLQuery", "SELECT name, colour FROM fruit ORDER BY name"}}},
        {EditField, Place("Name", 200, 10, 120, 22)},
        {PushButton, Place("Go", 200, 40, 80, 24)},
        {QueryInWindow, {{"SQLQuery", "SELECT price FROM fruit WHERE name = '%1'"}}},
        {ListBox, ListPlaced("Priced", 200, 80, "")}},
       {{Fruits, Fruit, ListBinder, "", ""},
        {Fruit, Name, StringBinder, "columnValueProvider_0", ""},
        {Fruit, Go, EnablingBinder, "getSelectionProvider", ""},
        {Fruit, Fruits, ActionBinder, "lostFocusAction", ""},
        {Fruit, Prices, StringBinder, "columnValueProvider_0", ""},
        {Prices, Priced, ListBinder, "", ""}});
  RuntimeObject* receiver = NewApp(AppReceiver, 1);
  listAddLSNR(Control("Fruit"), receiver);
  ClickRow(Control("Fruit"), 2);
  EXPECT_EQ(EditText(Control("Name")), "plum");
  EXPECT_TRUE(Enabled(Control("Go")));
  EXPECT_EQ(RowsOfList(Control("Priced"), 1), Lines{"1.25"});
  ClickRow(Control("Priced"), 0);  // the first list loses the focus: its query reruns
  EXPECT_EQ(listSelectionGetter(Control("Fruit"), 0), -1);
  EXPECT_EQ(EditText(Control("Name")), "");
  EXPECT_EQ(listCountGetter(Control("Priced"), 0), 0) << "its query ran with no parameter";

  EXPECT_GT(LiveObjectCount(), before + 1);
  CloseTheWindow();
  EXPECT_EQ(receiver->count, 1) << "the list let it go";
  RuntimeUnlockObject(receiver);
  EXPECT_EQ(LiveObjectCount(), before);
}

}  // namespace
