/* A window whose stored binding records connect database queries to its controls: one query
 * fills a popup menu (listBinder), the popup's row tag fills an edit field (stringBinder on its
 * "RowTagProvider" part), the popup's row becomes another query's parameter (stringBinder), and
 * a push button reruns the first query (actionBinder). Two application objects in the window
 * are list destinations that join their query's list data receivers, like a list box, and trace
 * its rows on each reload through the interfaces; their finalisers trace when the closed window
 * lets them go. Picks and clicks come through the test interface. */
#include "image_services.h"

void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
void* RuntimeControlReference(void* window, RuntimeString* name);
RuntimeString* RuntimeAddString(RuntimeString* a, RuntimeString* b);
RuntimeString* stringGetter(void* object, int32_t offset);
_Bool controlEnabledGetter(void* control, int32_t parameter);
RuntimeString* editTextGetter(void* field, int32_t parameter);
int32_t RuntimePopupCountGetter(void* popup, int32_t parameter);
RuntimeString* RuntimePopupGetRow(void* popup, int32_t row);
void* RuntimeGetFolderItem(RuntimeString* path);
void* newTARNDatabase(void* folderItem);
void databaseSQLExecute(void* database, RuntimeString* sql);
void databaseCommit(void* database);

/* Byte offsets into engine objects: QueryTextField is passed to stringGetter to read a query's SQL
   text, and TracerDataField is added to a tracer's address to reach the slot where TracerBindList
   keeps its query. */
enum { QueryTextField = 28, TracerDataField = 24 };

KW_STRING(file_name, "fruit.kwdb");
/* The one table both window queries read; id is the primary key, so each insert below needs an id
   no other row has. */
KW_STRING(create, "CREATE TABLE fruit (id integer, name varchar(20), colour varchar(20), price double, "
                  "PRIMARY KEY (id))");
/* The first four inserts run in kw_main before the window opens. */
KW_STRING(insert1, "INSERT INTO fruit (id, name, colour, price) VALUES (1, 'plum', 'purple', 1.25)");
KW_STRING(insert2, "INSERT INTO fruit (id, name, colour, price) VALUES (2, 'cherry', 'red', 3)");
KW_STRING(insert3, "INSERT INTO fruit (id, name, colour, price) VALUES (3, 'apple', 'green', 0.5)");
KW_STRING(insert4, "INSERT INTO fruit (id, name, colour, price) VALUES (4, 'banana', 'yellow', 0.25)");
/* The fifth insert runs later, after the window is open, so that only a rerun of the first query
   can show it. */
KW_STRING(insert5, "INSERT INTO fruit (id, name, colour, price) VALUES (5, 'lime', 'green', 0.4)");
KW_STRING(window_name, "Window");
/* Resolved by name as an existing class; the hooks that Scene() fetches belong to it. */
KW_STRING(scene_name, "Sys$ControlsScene");
KW_STRING(query_name, "DatabaseQuery");
KW_STRING(popup_menu_name, "PopupMenu");
KW_STRING(edit_field_name, "EditField");
KW_STRING(push_button_name, "PushButton");
/* Binder classes sit at indices 6 to 8 of the project's class list, and the binding records in
   BOUND name them by those indices. */
KW_STRING(list_binder_name, "listBinder");
KW_STRING(string_binder_name, "stringBinder");
KW_STRING(action_binder_name, "actionBinder");
KW_STRING(provider_name, "listDataProvider");
KW_STRING(tuple_name, "tupleInterface");
KW_STRING(notifier_name, "listDataNotifier");
KW_STRING(list_interface_name, "ListInterface");
KW_STRING(receiver_name, "listDataNotificationReceiver");
KW_STRING(bind_list_name, "BindList");
/* Method names the tracer class pairs with its own functions in its KW_PAIRS. */
KW_STRING(inserted_name, "listDataInsertedRow");
KW_STRING(removed_name, "listDataRemovedRow");
KW_STRING(reload_name, "listDataReload");
KW_STRING(fill_label, "fill: ");
KW_STRING(reload_label, "reload: ");
KW_STRING(released_label, "released: ");
KW_STRING(row_separator, " / ");
KW_STRING(rows_separator, " -> ");
KW_STRING(field_separator, " ");
KW_STRING(popup_label, "popup rows: ");
KW_STRING(colour_label, "Colour: ");
KW_STRING(fruit_name, "Fruit");
KW_STRING(colour_name, "Colour");
KW_STRING(refresh_name, "Refresh");

/* Positions in the project's class list (provider 9, tuple 10, notifier 11), passed to
   FindInterfaceVTableCode together with a slot number that starts at 1. */
enum { ProviderInterface = 9, TupleInterface, NotifierInterface };
typedef int32_t (*CountMethod)(void* self);
typedef void* (*RowMethod)(void* self, int32_t index);
typedef RuntimeString* (*FieldMethod)(void* self, int32_t index);
typedef void (*ReceiverMethod)(void* self, void* receiver);

/* Consumes its left operand: the old left string is unlocked once the joined copy exists, so
   chains like line = Join(line, x) release each earlier line; the right operand stays the
   caller's. */
static RuntimeString* Join(RuntimeString* a, RuntimeString* b) {
  RuntimeString* joined = RuntimeAddString(a, b);
  RuntimeUnlockString(a);
  return joined;
}

/* Returns the address of the slot, not its value, so callers can both read and replace the stored
   query. */
static void** TracerData(void* tracer) { return (void**)((char*)tracer + TracerDataField); }

/* The label, the query's SQLQuery, then each row's fields, all read through the interfaces. */
static void TraceRows(RuntimeString* label, void* query) {
  /* Starts from a new string built from the label, so the first Join unlocks that string rather
     than the static label. */
  RuntimeString* line = RuntimeAddString(label, 0);
  RuntimeString* text = stringGetter(query, QueryTextField);
  line = Join(line, text);
  RuntimeUnlockString(text);
  /* Provider slot 1 gives the row count and rows run from 1 to count, so an empty result traces
     only the label and the SQL. */
  int32_t count = ((CountMethod)FindInterfaceVTableCode(query, 1, ProviderInterface))(query);
  for (int32_t index = 1; index <= count; index++) {
    /* Provider slot 2 returns a row object, which is unlocked below once its fields have been
       read. */
    void* row = ((RowMethod)FindInterfaceVTableCode(query, 2, ProviderInterface))(query, index);
    int32_t fields = ((CountMethod)FindInterfaceVTableCode(row, 1, TupleInterface))(row);
    /* " -> " comes before the first row and " / " before each later one, for example "fill: SELECT
       ... -> apple green / banana yellow". */
    line = Join(line, index == 1 ? &rows_separator : &row_separator);
    for (int32_t field = 1; field <= fields; field++) {
      RuntimeString* value = ((FieldMethod)FindInterfaceVTableCode(row, 2, TupleInterface))(row, field);
      /* Fields within a row are separated by a single space, with none before the first field. */
      if (field > 1) line = Join(line, &field_separator);
      line = Join(line, value);
      RuntimeUnlockString(value);
    }
    RuntimeUnlockObject(row);
  }
  lineTrace(line);
  RuntimeUnlockString(line);
}

/* The tracer as a list destination: it keeps the query and joins its receivers. */
static void TracerBindList(void* tracer, void* query) {
  /* The new query is locked before the old one is unlocked, so rebinding to the same query never
     drops its last lock in between. */
  RuntimeLockObject(query);
  if (*TracerData(tracer)) RuntimeUnlockObject(*TracerData(tracer));
  *TracerData(tracer) = query;
  ((ReceiverMethod)FindInterfaceVTableCode(query, 1, NotifierInterface))(query, tracer);
  /* A binding traces the rows straight away, with the "fill: " prefix. */
  TraceRows(&fill_label, query);
}

/* Shared by the inserted-row and removed-row methods; neither traces, so only reloads produce
   lines. */
static void TracerRowChanged(void* tracer, int32_t row) {
  (void)tracer;
  (void)row;
}

/* Reads the query stored by TracerBindList, so a reload can only follow a bind. */
static void TracerReload(void* tracer) { TraceRows(&reload_label, *TracerData(tracer)); }

static void TracerFinalise(void* tracer, void* classRecord) {
  (void)classRecord;
  /* The slot is cleared before the final trace; the lock taken in TracerBindList is the one given
     up at the end. */
  void* query = *TracerData(tracer);
  *TracerData(tracer) = 0;
  RuntimeString* text = stringGetter(query, QueryTextField);
  RuntimeString* line = RuntimeAddString(&released_label, text);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(text);
  RuntimeUnlockObject(query);
}

/* 0 Window, 1 the scene, 2 to 5 the participants, 6 to 8 the binders, 9 to 13 the interfaces,
 * 14 the tracer. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(query_class, KW_EXISTING_CLASS(&query_name));
KW_CLASS_RECORD(popup_menu_class, KW_EXISTING_CLASS(&popup_menu_name));
KW_CLASS_RECORD(edit_field_class, KW_EXISTING_CLASS(&edit_field_name));
KW_CLASS_RECORD(push_button_class, KW_EXISTING_CLASS(&push_button_name));
KW_CLASS_RECORD(list_binder_class, KW_EXISTING_CLASS(&list_binder_name));
KW_CLASS_RECORD(string_binder_class, KW_EXISTING_CLASS(&string_binder_name));
KW_CLASS_RECORD(action_binder_class, KW_EXISTING_CLASS(&action_binder_name));
KW_CLASS_RECORD(provider_class, KW_EXISTING_CLASS(&provider_name));
KW_CLASS_RECORD(tuple_class, KW_EXISTING_CLASS(&tuple_name));
KW_CLASS_RECORD(notifier_class, KW_EXISTING_CLASS(&notifier_name));
KW_CLASS_RECORD(list_interface_class, KW_EXISTING_CLASS(&list_interface_name));
KW_CLASS_RECORD(receiver_class, KW_EXISTING_CLASS(&receiver_name));
/* The interface list 12, 13 points at ListInterface and listDataNotificationReceiver in the class
   list; inserted and removed rows both map to TracerRowChanged. */
KW_CLASS_RECORD(tracer_class, KW_DEFINED_CLASS(28, 0, -1), KW_CONSTRUCTOR(0, TracerFinalise), KW_N(0),
                KW_LIST(KW_N(12), KW_N(13)),
                KW_PAIRS(&bind_list_name, TracerBindList, &inserted_name, TracerRowChanged, &removed_name,
                         TracerRowChanged, &reload_name, TracerReload),
                KW_TRIPLES(), KW_PAIRS(), KW_LIST());

/* Project item 1: the file beside the program, as a database of the built-in engine. */
static const char engine_kind[] = "tarndb";
static const char reference_data[] = "Z\001fruit.kwdb";
/* sizeof reference_data - 1 leaves out the terminating NUL, so the length counts only the bytes
   written in the literal. */
static const void* const database_item[] = {KW_N(10), KW_N(6), engine_kind, KW_N(sizeof reference_data - 1),
                                            reference_data};
/* This order fixes every class index used in the file: BOUND, the tracer's interface list, the
   interface enum and RuntimeNewObject(1). Reordering the list breaks all of them. */
KW_PROJECT(KW_LIST(window_class, scene_class, query_class, popup_menu_class, edit_field_class, push_button_class,
                   list_binder_class, string_binder_class, action_binder_class, provider_class, tuple_class,
                   notifier_class, list_interface_class, receiver_class, tracer_class),
           KW_LIST(database_item));

/* Expands to the five placement properties as alternating name and value strings. */
#define PLACE(S, name, left, top, width, height) \
  S("Name") S(name) S("Left") S(left) S("Top") S(top) S("Width") S(width) S("Height") S(height)
/* Controls 0 Fruits (query), 1 Fruit (popup), 2 Colour (edit field), 3 Prices (query with a
 * parameter), 4 Refresh (push button), 5 and 6 tracers. Bindings: Fruits fills Fruit, Fruit's
 * row tag fills Colour, Fruit's row is Prices' parameter, Prices and Fruits fill the tracers,
 * Refresh reruns Fruits. */
#define BOUND(I, S)                                                                                              \
  I(6) I(0) S("Title") S("Fruit") S("Frame") S("0") S("Left") S("0") S("Top") S("0") S("Width") S("300")         \
  S("Height") S("100")                                                                                            \
  I(7)                                                                                                            \
  I(2) I(2) S("Database") S("1") S("SQLQuery") S("SELECT name, colour FROM fruit ORDER BY name")                  \
  I(3) I(5) PLACE(S, "Fruit", "10", "10", "120", "20")                                                            \
  I(4) I(5) PLACE(S, "Colour", "150", "10", "120", "22")                                                          \
  I(2) I(2) S("Database") S("1") S("SQLQuery") S("SELECT name, price FROM fruit WHERE name = '%1'")               \
  I(5) I(6) PLACE(S, "Refresh", "10", "50", "80", "24") S("Caption") S("Refresh")                                 \
  I(14) I(0)                                                                                                      \
  I(14) I(0)                                                                                                      \
  I(6)                                                                                                            \
  I(0) S("Fruits") I(1) S("Fruit") I(6) S("") S("")                                                               \
  I(1) S("Fruit") I(2) S("Colour") I(7) S("RowTagProvider") S("")                                                 \
  I(1) S("Fruit") I(3) S("Prices") I(7) S("") S("")                                                               \
  I(3) S("Prices") I(5) S("Tracer") I(6) S("") S("")                                                              \
  I(0) S("Fruits") I(6) S("Tracer") I(6) S("") S("")                                                              \
  I(4) S("Refresh") I(0) S("Fruits") I(8) S("") S("")
/* In each binding record, I(6), I(7) and I(8) pick listBinder, stringBinder and actionBinder by
   class index, and the Colour binding names "RowTagProvider" as the part it reads. */
KW_WINDOW_BLOCK(bound_block, BOUND);

/* Hook numbers start at 1 in the order the scene class registered them, so this enum must follow
   that order. */
enum { Click = 1, Key, Pick, Checked, DefaultLook, Pixel, Save };
typedef int32_t (*Hook)(void* scene, ...);
static void* scene;

/* Looks the hook up by number on every call instead of caching it. */
static Hook Scene(int hook) { return (Hook)RuntimeFindHookCode(scene, hook); }

/* Popup rows are counted from 0 here, unlike interface rows, which start at 1. */
static void TraceControls(void* popup, void* colour) {
  RuntimeString* line = RuntimeAddString(&popup_label, 0);
  int32_t count = RuntimePopupCountGetter(popup, 0);
  for (int32_t row = 0; row < count; row++) {
    RuntimeString* text = RuntimePopupGetRow(popup, row);
    if (row > 0) line = Join(line, &field_separator);
    line = Join(line, text);
    RuntimeUnlockString(text);
  }
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeString* text = editTextGetter(colour, 0);
  line = RuntimeAddString(&colour_label, text);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(text);
  TraceNumber("Colour enabled: ", controlEnabledGetter(colour, 0));
}

static void Execute(void* database, RuntimeString* statement) { databaseSQLExecute(database, statement); }

void kw_main(void) {
  RuntimeInit(kw_project);
  /* Class index 1 is the scene class in the project list. */
  scene = RuntimeNewObject(1);

  /* The file the project's database item names, made and closed before the window opens. */
  void* item = RuntimeGetFolderItem(&file_name);
  void* database = newTARNDatabase(item);
  RuntimeUnlockObject(item);
  RuntimeString* statements[] = {&create, &insert1, &insert2, &insert3, &insert4};
  for (int index = 0; index < 5; index++) Execute(database, statements[index]);
  /* The rows are committed and the database released before the window's queries run against the
     same file. */
  databaseCommit(database);
  RuntimeUnlockObject(database);

  void* window = RuntimeCreateWindow(&bound_block, 0);
  RuntimeShowWindow(window);
  void* popup = RuntimeControlReference(window, &fruit_name);
  void* colour = RuntimeControlReference(window, &colour_name);
  void* refresh = RuntimeControlReference(window, &refresh_name);
  TraceControls(popup, colour);

  /* Row indices are 0-based, as in TraceControls. With ORDER BY name the rows are apple, banana,
     cherry and plum, so 1 picks banana, which drives Colour and the Prices parameter. */
  Scene(Pick)(scene, popup, 1);
  TraceControls(popup, colour);

  /* A row added behind the queries' backs shows once Refresh reruns the first one. */
  void* project = RuntimeProjectObject(1);
  Execute(project, &insert5);
  RuntimeUnlockObject(project);
  /* The point (20, 10) lies inside Refresh's 80 x 24 bounds. The action binder reruns Fruits,
     which now has five rows with lime between cherry and plum. */
  Scene(Click)(scene, refresh, 20, 10);
  TraceControls(popup, colour);

  /* Row 0 is apple, both before and after the refresh. */
  Scene(Pick)(scene, popup, 0);
  TraceControls(popup, colour);
  TraceNumber("screenshot saved: ", Scene(Save)(scene, window));

  /* The references from RuntimeControlReference are given up before the window closes. Closing
     lets the tracers go, and their finalisers write the "released:" lines. */
  RuntimeUnlockObject(popup);
  RuntimeUnlockObject(colour);
  RuntimeUnlockObject(refresh);
  RuntimeCloseWindow(window);
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(scene);
  /* The window is already closed when the main loop starts. */
  RuntimeRun();
}
