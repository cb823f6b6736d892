/* A window whose stored binding records connect a database query to a list box (listBinder), the
 * colour column of the list's selected row to an edit field and to a second query's parameter
 * (stringBinder on its "columnValueProvider_1" part), that query to a second list box, the
 * list's "getSelectionProvider" part to that second list's Enabled (enablingBinder), and a push
 * button to the first query (actionBinder). An application object joins the list's selection
 * receivers through the list's interface and traces what it hears; its finaliser traces when the
 * closed window lets it go. Clicks and keys come through the test interface, and the window is
 * left as a screenshot (runs/image_listbox_binding/listbox.png). */
#include "image_services.h"

void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
void* RuntimeControlReference(void* window, RuntimeString* name);
_Bool controlEnabledGetter(void* control, int32_t parameter);
RuntimeString* editTextGetter(void* field, int32_t parameter);
int32_t listCountGetter(void* list, int32_t parameter);
int32_t listSelectionGetter(void* list, int32_t parameter);
RuntimeString* listTextGetter(void* list, int32_t parameter);
RuntimeString* RuntimeGetRow(void* list, int32_t row);
RuntimeString* listGetCell(void* list, int32_t row, int32_t column);
void* RuntimeGetFolderItem(RuntimeString* path);
void* newTARNDatabase(void* folderItem);
void databaseSQLExecute(void* database, RuntimeString* sql);
void databaseCommit(void* database);

enum { DownKey = 0x28 };

KW_STRING(file_name, "fruit_list.kwdb"); /* not the query binding test's file: the two run at once */
KW_STRING(create, "CREATE TABLE fruit (id integer, name varchar(20), colour varchar(20), price double, "
                  "PRIMARY KEY (id))");
KW_STRING(insert1, "INSERT INTO fruit (id, name, colour, price) VALUES (1, 'plum', 'purple', 1.25)");
KW_STRING(insert2, "INSERT INTO fruit (id, name, colour, price) VALUES (2, 'cherry', 'red', 3)");
KW_STRING(insert3, "INSERT INTO fruit (id, name, colour, price) VALUES (3, 'apple', 'green', 0.5)");
KW_STRING(insert4, "INSERT INTO fruit (id, name, colour, price) VALUES (4, 'strawberry', 'red', 2.5)");
KW_STRING(insert5, "INSERT INTO fruit (id, name, colour, price) VALUES (5, 'banana', 'yellow', 0.25)");
KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$ListboxScene");
KW_STRING(query_name, "DatabaseQuery");
KW_STRING(listbox_name, "Listbox");
KW_STRING(edit_field_name, "EditField");
KW_STRING(push_button_name, "PushButton");
KW_STRING(list_binder_name, "listBinder");
KW_STRING(string_binder_name, "stringBinder");
KW_STRING(action_binder_name, "actionBinder");
KW_STRING(enabling_binder_name, "enablingBinder");
KW_STRING(notifier_name, "listSelectionNotifier");
KW_STRING(selection_receiver_name, "listSelectionNotificationReceiver");
KW_STRING(change_event, "Change");
KW_STRING(changing_name, "selectionChanging");
KW_STRING(changed_name, "selectionChanged");
KW_STRING(fruit_name, "Fruit");
KW_STRING(colour_name, "Colour");
KW_STRING(matches_name, "Matches");
KW_STRING(refresh_name, "Refresh");
KW_STRING(cell_separator, " | ");
KW_STRING(text_label, "  Text: ");
KW_STRING(row_label, "  row: ");
KW_STRING(colour_label, "Colour: ");
KW_STRING(refresh_label, "Refresh clicked");
KW_STRING(closed_label, "window closed");
KW_STRING(released_label, "receiver released");

/* Writes the label and the text, which may be nil. */
static void TraceText(RuntimeString* label, RuntimeString* text) {
  RuntimeString* line = RuntimeAddString(label, text);
  lineTrace(line);
  RuntimeUnlockString(line);
}

static RuntimeString* Join(RuntimeString* a, RuntimeString* b) {
  RuntimeString* joined = RuntimeAddString(a, b);
  RuntimeUnlockString(a);
  return joined;
}

static int32_t Changed(void* list) {
  TraceNumber("Change, ListIndex ", listSelectionGetter(list, 0));
  RuntimeString* text = listTextGetter(list, 0);
  TraceText(&text_label, text);
  RuntimeUnlockString(text);
  return 0;
}

/* The selection receiver of the application: it traces what it hears with the list's ListIndex,
 * which it reads through the list it was given to watch. */
enum { WatcherListField = 24 };
static void* WatchedList(void* watcher) { return *(void**)((char*)watcher + WatcherListField); }

static void WatcherChanging(void* watcher) {
  TraceNumber("  receiver: selectionChanging, ListIndex ", listSelectionGetter(WatchedList(watcher), 0));
}

static void WatcherChanged(void* watcher) {
  TraceNumber("  receiver: selectionChanged, ListIndex ", listSelectionGetter(WatchedList(watcher), 0));
}

/* It holds no reference to the list: the list holds it, and lets it go as its window closes. */
static void WatcherFinalise(void* watcher, void* classRecord) {
  (void)watcher;
  (void)classRecord;
  TraceText(&released_label, 0);
}

/* 0 Window, 1 the scene, 2 to 5 the participants, 6 to 9 the binders, 10 and 11 the
 * interfaces, 12 the traced list, 13 the receiver. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(query_class, KW_EXISTING_CLASS(&query_name));
KW_CLASS_RECORD(listbox_class, KW_EXISTING_CLASS(&listbox_name));
KW_CLASS_RECORD(edit_field_class, KW_EXISTING_CLASS(&edit_field_name));
KW_CLASS_RECORD(push_button_class, KW_EXISTING_CLASS(&push_button_name));
KW_CLASS_RECORD(list_binder_class, KW_EXISTING_CLASS(&list_binder_name));
KW_CLASS_RECORD(string_binder_class, KW_EXISTING_CLASS(&string_binder_name));
KW_CLASS_RECORD(action_binder_class, KW_EXISTING_CLASS(&action_binder_name));
KW_CLASS_RECORD(enabling_binder_class, KW_EXISTING_CLASS(&enabling_binder_name));
KW_CLASS_RECORD(notifier_class, KW_EXISTING_CLASS(&notifier_name));
KW_CLASS_RECORD(selection_receiver_class, KW_EXISTING_CLASS(&selection_receiver_name));
KW_CLASS_RECORD(traced_list_class, KW_DEFINED_CLASS(332, 0, 3), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&change_event, Changed, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(watcher_class, KW_DEFINED_CLASS(28, 0, -1), KW_CONSTRUCTOR(0, WatcherFinalise), KW_N(0),
                KW_LIST(KW_N(11)), KW_PAIRS(&changing_name, WatcherChanging, &changed_name, WatcherChanged),
                KW_TRIPLES(), KW_PAIRS(), KW_LIST());

/* Project item 1: the file beside the program, as a database of the built-in engine. */
static const char engine_kind[] = "tarndb";
static const char reference_data[] = "Z\001fruit_list.kwdb";
static const void* const database_item[] = {KW_N(10), KW_N(6), engine_kind, KW_N(sizeof reference_data - 1),
                                            reference_data};
KW_PROJECT(KW_LIST(window_class, scene_class, query_class, listbox_class, edit_field_class, push_button_class,
                   list_binder_class, string_binder_class, action_binder_class, enabling_binder_class, notifier_class,
                   selection_receiver_class, traced_list_class, watcher_class),
           KW_LIST(database_item));

#define PLACE(S, name, left, top, width, height) \
  S("Name") S(name) S("Left") S(left) S("Top") S(top) S("Width") S(width) S("Height") S(height)
/* Controls 0 Fruits (query), 1 Fruit (traced list of three columns under headings), 2 Colour
 * (edit field), 3 Same (query with a parameter), 4 Matches (list), 5 Refresh (push button).
 * Bindings: Fruits fills Fruit, Fruit's colour column fills Colour and is Same's parameter,
 * Same fills Matches, Fruit's selection enables Matches, Refresh reruns Fruits. */
#define BOUND(I, S)                                                                                              \
  I(6) I(0) S("Title") S("Fruit") S("Frame") S("0") S("Left") S("0") S("Top") S("0") S("Width") S("420")         \
  S("Height") S("180")                                                                                            \
  I(6)                                                                                                            \
  I(2) I(2) S("Database") S("1") S("SQLQuery") S("SELECT name, colour, price FROM fruit ORDER BY name")           \
  I(12) I(11) PLACE(S, "Fruit", "10", "10", "240", "120") S("ColumnCount") S("3") S("ColumnWidths") S("45%,35%")  \
  S("HasHeading") S("True") S("InitialValue") S("Name\tColour\tPrice") S("TextFont") S("Arial") S("TextSize")     \
  S("12")                                                                                                         \
  I(4) I(5) PLACE(S, "Colour", "260", "10", "150", "22")                                                          \
  I(2) I(2) S("Database") S("1") S("SQLQuery") S("SELECT name FROM fruit WHERE colour = '%1' ORDER BY name")      \
  I(3) I(6) PLACE(S, "Matches", "260", "40", "150", "90") S("TextFont") S("Arial")                                \
  I(5) I(6) PLACE(S, "Refresh", "10", "140", "80", "24") S("Caption") S("Refresh")                                \
  I(6)                                                                                                            \
  I(0) S("Fruits") I(1) S("Fruit") I(6) S("") S("")                                                               \
  I(1) S("Fruit") I(2) S("Colour") I(7) S("columnValueProvider_1") S("")                                          \
  I(1) S("Fruit") I(3) S("Same") I(7) S("columnValueProvider_1") S("")                                            \
  I(3) S("Same") I(4) S("Matches") I(6) S("") S("")                                                               \
  I(1) S("Fruit") I(4) S("Matches") I(9) S("getSelectionProvider") S("")                                          \
  I(5) S("Refresh") I(0) S("Fruits") I(8) S("") S("")
KW_WINDOW_BLOCK(bound_block, BOUND);

enum { ClickCell = 1, DoubleClickCell, ClickHeading, Key, Type, RowPixel, Save, ClickControl };
typedef int32_t (*Hook)(void* scene, ...);
typedef void (*ReceiverMethod)(void* self, void* receiver);
static void* scene;

static Hook Scene(int hook) { return (Hook)RuntimeFindHookCode(scene, hook); }

/* Each row of a list, its cells joined by bars. */
static void TraceRows(void* list, int32_t columns) {
  for (int32_t row = 0; row < listCountGetter(list, 0); row++) {
    RuntimeString* line = RuntimeGetRow(list, row);
    for (int32_t column = 1; column < columns; column++) {
      RuntimeString* cell = listGetCell(list, row, column);
      line = Join(line, &cell_separator);
      line = Join(line, cell);
      RuntimeUnlockString(cell);
    }
    TraceText(&row_label, line);
    RuntimeUnlockString(line);
  }
}

static void TraceWindow(void* fruit, void* colour, void* matches) {
  TraceNumber("Fruit rows: ", listCountGetter(fruit, 0));
  TraceRows(fruit, 3);
  RuntimeString* text = editTextGetter(colour, 0);
  TraceText(&colour_label, text);
  RuntimeUnlockString(text);
  TraceNumber("Colour enabled: ", controlEnabledGetter(colour, 0));
  TraceNumber("Matches enabled: ", controlEnabledGetter(matches, 0));
  TraceRows(matches, 1);
}

static void Execute(void* database, RuntimeString* statement) { databaseSQLExecute(database, statement); }

void kw_main(void) {
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(1);

  /* The file the project's database item names, made and closed before the window opens. */
  void* item = RuntimeGetFolderItem(&file_name);
  void* database = newTARNDatabase(item);
  RuntimeUnlockObject(item);
  RuntimeString* statements[] = {&create, &insert1, &insert2, &insert3, &insert4};
  for (int index = 0; index < 5; index++) Execute(database, statements[index]);
  databaseCommit(database);
  RuntimeUnlockObject(database);

  void* window = RuntimeCreateWindow(&bound_block, 0);
  RuntimeShowWindow(window);
  void* fruit = RuntimeControlReference(window, &fruit_name);
  void* colour = RuntimeControlReference(window, &colour_name);
  void* matches = RuntimeControlReference(window, &matches_name);
  void* refresh = RuntimeControlReference(window, &refresh_name);
  TraceWindow(fruit, colour, matches);

  /* The receiver joins through the list's listSelectionNotifier interface (class 10). */
  void* watcher = RuntimeNewObject(13);
  *(void**)((char*)watcher + WatcherListField) = fruit;
  ((ReceiverMethod)FindInterfaceVTableCode(fruit, 1, 10))(fruit, watcher);
  RuntimeUnlockObject(watcher);

  Scene(ClickCell)(scene, fruit, 1, 0, -1);
  TraceWindow(fruit, colour, matches);
  Scene(Key)(scene, DownKey);
  TraceWindow(fruit, colour, matches);

  /* A row added behind the query's back shows once Refresh reruns it; the selection goes with
   * the old rows. */
  void* project = RuntimeProjectObject(1);
  Execute(project, &insert5);
  RuntimeUnlockObject(project);
  TraceText(&refresh_label, 0);
  Scene(ClickControl)(scene, refresh, 20, 10);
  TraceWindow(fruit, colour, matches);

  Scene(ClickCell)(scene, fruit, 1, 1, -1);
  TraceWindow(fruit, colour, matches);
  TraceNumber("screenshot saved: ", Scene(Save)(scene, window));

  RuntimeUnlockObject(fruit);
  RuntimeUnlockObject(colour);
  RuntimeUnlockObject(matches);
  RuntimeUnlockObject(refresh);
  RuntimeCloseWindow(window);
  TraceText(&closed_label, 0);
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(scene);
  RuntimeRun();
}
