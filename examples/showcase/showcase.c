/* Catalogue: a small stock catalogue, and an example of an application written in C for this
 * engine and linked with kwlink. It shows the parts a desktop program is made of:
 *
 *   - a menu bar (File, Edit, Help) described in the image, whose items reach the window's menu
 *     handlers by name; Edit's Cut, Copy and Paste are served by the text fields themselves;
 *   - a window built from a description block: a list box with headings, text fields, labels,
 *     push buttons, a canvas, a line and a timer, each placed by its properties;
 *   - classes derived from the engine's controls whose event handlers (Change, Action, Paint)
 *     are plain C functions;
 *   - a database file of the built-in engine, created with sample rows on the first run next to
 *     the application, read and written with SQL;
 *   - a chart drawn on the canvas through its Graphics object;
 *   - a status line that a timer brings up to date every second;
 *   - printing the list, page after page, through the print dialog and the printer's Graphics;
 *   - open and save dialogs, and message boxes (About, confirmations, errors).
 *
 * Engine services are declared below as C functions and linked by name at load time; results
 * that are objects or strings carry one reference for the caller, released with
 * RuntimeUnlockObject / RuntimeUnlockString. Arguments are only borrowed. */
#include "kwapp.h"

/* ---- Engine services this application calls ------------------------------------------------ */

/* The trace log: lines appended to trace.log in the current folder (what the program did, for
 * tests and for finding faults). */
void lineTrace(RuntimeString* text);

/* Objects and strings. */
void* RuntimeNewObject(int32_t classIndex);
void RuntimeLockObject(void* object);
void RuntimeUnlockObject(void* object);
RuntimeString* StringStr(double value);
RuntimeString* StringFormat(double value, RuntimeString* pattern);
RuntimeString* StringReplaceAll(RuntimeString* text, RuntimeString* find, RuntimeString* replacement);
double StringVal(RuntimeString* text);
int32_t StringLen(RuntimeString* text);
RuntimeString* dateStringGetter(void* date, int32_t selector);

/* Windows, controls and menus. */
void RuntimeShowWindow(void* window);
void* RuntimeControlReference(void* window, RuntimeString* name);
void RuntimeControlRefresh(void* control);
void RuntimeSetFocus(void* control);
void windowTitleSetter(void* window, int32_t parameter, RuntimeString* title);
void controlEnabledSetter(void* control, int32_t parameter, _Bool enabled);
void* RuntimeMenuReference(RuntimeString* name);
void RuntimeEnableMenu(void* item);
RuntimeString* editTextGetter(void* field, int32_t parameter);
void editTextSetter(void* field, int32_t parameter, RuntimeString* text);
void staticCaptionSetter(void* label, int32_t offset, RuntimeString* text);
void RuntimeListEmpty(void* list);
void RuntimeListAddRow(void* list, RuntimeString* text);
void listSetCell(void* list, int32_t row, int32_t column, RuntimeString* text);
RuntimeString* listGetCell(void* list, int32_t row, int32_t column);
int32_t listCountGetter(void* list, int32_t parameter);
int32_t listLastIndexGetter(void* list, int32_t parameter);
int32_t listSelectionGetter(void* list, int32_t parameter);
void listSelectionSetter(void* list, int32_t parameter, int32_t row);

/* Drawing and printing, in points on paper and pixels on the screen. */
void* RuntimeOpenPrinterDialog(void* setup);
void RuntimeGraphicsNextPage(void* g);
void RuntimeGraphicsDrawString(void* g, RuntimeString* text, int32_t x, int32_t y, int32_t wrapWidth);
void RuntimeGraphicsDrawLine(void* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawRect(void* g, int32_t x, int32_t y, int32_t width, int32_t height);
int32_t RuntimeGraphicsStringWidth(void* g, RuntimeString* text);
int32_t graphicsWidthGetter(void* g, int32_t parameter);
int32_t graphicsHeightGetter(void* g, int32_t parameter);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
void graphicsTextSizeSetter(void* g, int32_t parameter, int32_t size);
void graphicsTextFontSetter(void* g, int32_t parameter, RuntimeString* font);
void graphicsBoldSetter(void* g, int32_t parameter, _Bool bold);
int32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue);

/* Files and the database. */
void* RuntimeGetFolderItem(RuntimeString* path);
void* RuntimeGetOpenFolderItem(RuntimeString* typeNames);
void* RuntimeGetSaveFolderItem(RuntimeString* typeNames);
_Bool fileExistsGetter(void* item, int32_t parameter);
RuntimeString* fileNameGetter(void* item, int32_t parameter);
void FolderItemCopyFileTo(void* item, void* destination);
void FolderItemDelete(void* item);
void* newTARNDatabase(void* folderItem);
void* openTARNDatabase(void* folderItem);
void databaseSQLExecute(void* database, RuntimeString* sql);
void* databaseSQLSelect(void* database, RuntimeString* sql);
void databaseCommit(void* database);
_Bool databaseErrorGetter(void* database, int32_t parameter);
RuntimeString* databaseErrorStringGetter(void* database, int32_t parameter);
_Bool cursorEOFGetter(void* cursor, int32_t parameter);
void cursorMoveNext(void* cursor);
void* cursorGetFieldByIndex(void* cursor, int32_t index);
RuntimeString* cursorFieldStringValueGetter(void* field, int32_t parameter);

/* A routine of a system library, declared as the language declares one: message boxes with a
 * caption and buttons of the application's choosing. */
KW_LIBRARY_ROUTINE(int, MessageBoxA, "user32", "MessageBoxA",
                   (void* window, const char* text, const char* caption, unsigned type));
enum { MB_OK = 0, MB_YESNO = 4, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40, IDYES = 6 };

/* ---- Strings --------------------------------------------------------------------------------- */

KW_STRING(window_class_name, "Window");
KW_STRING(application_class_name, "Application");
KW_STRING(push_button_class_name, "PushButton");
KW_STRING(listbox_class_name, "Listbox");
KW_STRING(edit_field_class_name, "EditField");
KW_STRING(static_text_class_name, "StaticText");
KW_STRING(canvas_class_name, "Canvas");
KW_STRING(timer_class_name, "Timer");
KW_STRING(menu_item_class_name, "MenuItem");
KW_STRING(quit_item_class_name, "QuitMenuItem");
KW_STRING(line_class_name, "Line");
KW_STRING(date_class_name, "Date");

KW_STRING(open_event, "Open");
KW_STRING(close_event, "Close");
KW_STRING(change_event, "Change");
KW_STRING(action_event, "Action");
KW_STRING(paint_event, "Paint");
KW_STRING(enable_items_event, "EnableMenuItems");

KW_STRING(file_new, "FileNew");
KW_STRING(file_open, "FileOpen");
KW_STRING(file_save_as, "FileSaveAs");
KW_STRING(file_print, "FilePrint");
KW_STRING(help_about, "HelpAbout");

KW_STRING(item_list_name, "ItemList");
KW_STRING(name_field_name, "NameField");
KW_STRING(category_field_name, "CategoryField");
KW_STRING(quantity_field_name, "QuantityField");
KW_STRING(price_field_name, "PriceField");
KW_STRING(delete_button_name, "DeleteButton");
KW_STRING(chart_name, "Chart");
KW_STRING(status_name, "StatusLine");

KW_STRING(database_file_name, "catalogue.kwdb");
KW_STRING(file_type, "Catalogue");
KW_STRING(title_suffix, " - Catalogue");
KW_STRING(create_table, "CREATE TABLE items (id integer, name varchar(40), category varchar(20), "
                        "quantity integer, price double, PRIMARY KEY (id))");
KW_STRING(select_items, "SELECT id, name, category, quantity, price FROM items ORDER BY name");
KW_STRING(select_next_id, "SELECT MAX(id) FROM items");
KW_STRING(insert_head, "INSERT INTO items (id, name, category, quantity, price) VALUES (");
KW_STRING(delete_head, "DELETE FROM items WHERE id = ");
KW_STRING(comma, ", ");
KW_STRING(quote, "'");
KW_STRING(quote_comma_quote, "', '");
KW_STRING(quote_comma, "', ");
KW_STRING(close_parenthesis, ")");
KW_STRING(two_quotes, "''");
KW_STRING(money, "#,##0.00");
KW_STRING(whole, "#,##0");
KW_STRING(items_label, " items");
KW_STRING(one_item_label, "1 item");
KW_STRING(value_label, "   Stock value: ");
KW_STRING(separator, "   ");
KW_STRING(chart_title, "Stock value by category");
KW_STRING(no_items, "No items yet: fill in the fields and press Add.");
KW_STRING(printed_title, "Catalogue");
KW_STRING(page_label, "Page ");
KW_STRING(total_label, "Total stock value: ");
KW_STRING(heading_name, "Name");
KW_STRING(heading_category, "Category");
KW_STRING(heading_quantity, "Quantity");
KW_STRING(heading_price, "Price");
KW_STRING(font_arial, "Arial");
KW_STRING(log_opened, "catalogue opened: ");
KW_STRING(log_items, "items listed: ");
KW_STRING(log_added, "added: ");
KW_STRING(log_deleted, "deleted item ");
KW_STRING(log_printed, "pages printed: ");
KW_STRING(log_about, "about box shown");
KW_STRING(font_sans_serif, "MS Sans Serif");

static const char about_text[] =
    "Catalogue 1.0\n\n"
    "A small stock catalogue: an example application\n"
    "written in C and linked with kwlink.\n\n"
    "Its items are kept in a database file next to the program.";

/* ---- Class records --------------------------------------------------------------------------- */

/* The project's classes, by index. The engine's classes come first (existing classes named by
 * their language names); then the application's own classes, derived from them, whose event
 * handlers and menu handlers are the functions below. */
enum {
  WindowClass,
  ApplicationClass,
  PushButtonClass,
  ListboxClass,
  EditFieldClass,
  StaticTextClass,
  CanvasClass,
  TimerClass,
  MenuItemClass,
  QuitItemClass,
  LineClass,
  DateClass,
  CatalogueWindowClass,
  ItemListClass,
  AddButtonClass,
  DeleteButtonClass,
  ChartClass,
  ClockClass,
  CatalogueApplicationClass,
};

/* The sizes of the engine's objects that the derived classes extend (they add no fields). */
enum { WindowSize = 108, ApplicationSize = 28, PushButtonSize = 116, ListboxSize = 332, CanvasSize = 100, TimerSize = 40 };
enum { StaticTextCaption = 88 }; /* the parameter word of StaticText's Text property */

static int32_t CatalogueWindowOpen(void* window);
static int32_t CatalogueWindowClose(void* window);
static int32_t CatalogueWindowEnableMenuItems(void* window);
static int32_t CatalogueWindowFileNew(void* window);
static int32_t CatalogueWindowFileOpen(void* window);
static int32_t CatalogueWindowFileSaveAs(void* window);
static int32_t CatalogueWindowFilePrint(void* window);
static int32_t CatalogueWindowHelpAbout(void* window);
static int32_t ItemListChange(void* list);
static int32_t AddButtonAction(void* button);
static int32_t DeleteButtonAction(void* button);
static int32_t ChartPaint(void* canvas, void* g);
static int32_t ClockAction(void* timer);
static int32_t CatalogueApplicationOpen(void* application);

KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_class_name));
KW_CLASS_RECORD(application_class, KW_EXISTING_CLASS(&application_class_name));
KW_CLASS_RECORD(push_button_class, KW_EXISTING_CLASS(&push_button_class_name));
KW_CLASS_RECORD(listbox_class, KW_EXISTING_CLASS(&listbox_class_name));
KW_CLASS_RECORD(edit_field_class, KW_EXISTING_CLASS(&edit_field_class_name));
KW_CLASS_RECORD(static_text_class, KW_EXISTING_CLASS(&static_text_class_name));
KW_CLASS_RECORD(canvas_class, KW_EXISTING_CLASS(&canvas_class_name));
KW_CLASS_RECORD(timer_class, KW_EXISTING_CLASS(&timer_class_name));
KW_CLASS_RECORD(menu_item_class, KW_EXISTING_CLASS(&menu_item_class_name));
KW_CLASS_RECORD(quit_item_class, KW_EXISTING_CLASS(&quit_item_class_name));
KW_CLASS_RECORD(line_class, KW_EXISTING_CLASS(&line_class_name));
KW_CLASS_RECORD(date_class, KW_EXISTING_CLASS(&date_class_name));

/* A derived class: size, name (none needed here) and superclass; no constructor; no interfaces;
 * no methods; its event handlers (name, function, hook); its menu handlers (item name,
 * function); no dispatch table. */
#define DERIVED_CLASS(record, size, superclass, events, menu_handlers)                                   \
  KW_CLASS_RECORD(record, KW_DEFINED_CLASS(size, 0, superclass), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), \
                  KW_PAIRS(), events, menu_handlers, KW_LIST())

DERIVED_CLASS(catalogue_window_class, WindowSize, WindowClass,
              KW_TRIPLES(&open_event, CatalogueWindowOpen, KW_N(0), &close_event, CatalogueWindowClose, KW_N(0),
                         &enable_items_event, CatalogueWindowEnableMenuItems, KW_N(0)),
              KW_PAIRS(&file_new, CatalogueWindowFileNew, &file_open, CatalogueWindowFileOpen, &file_save_as,
                       CatalogueWindowFileSaveAs, &file_print, CatalogueWindowFilePrint, &help_about,
                       CatalogueWindowHelpAbout));
DERIVED_CLASS(item_list_class, ListboxSize, ListboxClass, KW_TRIPLES(&change_event, ItemListChange, KW_N(0)),
              KW_PAIRS());
DERIVED_CLASS(add_button_class, PushButtonSize, PushButtonClass, KW_TRIPLES(&action_event, AddButtonAction, KW_N(0)),
              KW_PAIRS());
DERIVED_CLASS(delete_button_class, PushButtonSize, PushButtonClass,
              KW_TRIPLES(&action_event, DeleteButtonAction, KW_N(0)), KW_PAIRS());
DERIVED_CLASS(chart_class, CanvasSize, CanvasClass, KW_TRIPLES(&paint_event, ChartPaint, KW_N(0)), KW_PAIRS());
DERIVED_CLASS(clock_class, TimerSize, TimerClass, KW_TRIPLES(&action_event, ClockAction, KW_N(0)), KW_PAIRS());
DERIVED_CLASS(catalogue_application_class, ApplicationSize, ApplicationClass,
              KW_TRIPLES(&open_event, CatalogueApplicationOpen, KW_N(0)), KW_PAIRS());

/* ---- Project items --------------------------------------------------------------------------- */

/* The menu bar: File, Edit and Help. Each item has a text, a name by which handlers find it, and
 * the class of its object (a QuitMenuItem quits after asking the windows). Cut, Copy and Paste
 * carry the names the text fields serve. */
#define ITEM(I, S, B, text, name) KW_MENU_ENTRY(I, S, B, 0, text, name, KW_NOT_IN_ARRAY, 0, MenuItemClass)
#define MENU_BAR(I, S, B)                                                              \
  I(3) KW_MENU_ENTRY(I, S, B, 0, "&File", "", KW_NOT_IN_ARRAY, 0, 0) I(7)              \
  ITEM(I, S, B, "&New...", "FileNew")                                                 \
  ITEM(I, S, B, "&Open...", "FileOpen")                                               \
  ITEM(I, S, B, "Save &As...", "FileSaveAs")                                          \
  ITEM(I, S, B, "-", "FileSeparator1")                                                \
  ITEM(I, S, B, "&Print...", "FilePrint")                                             \
  ITEM(I, S, B, "-", "FileSeparator2")                                                \
  KW_MENU_ENTRY(I, S, B, 0, "&Quit", "FileQuit", KW_NOT_IN_ARRAY, 0, QuitItemClass)    \
  KW_MENU_ENTRY(I, S, B, 0, "&Edit", "", KW_NOT_IN_ARRAY, 0, 0) I(3)                  \
  ITEM(I, S, B, "Cu&t\tCtrl+X", "EditCut")                                            \
  ITEM(I, S, B, "&Copy\tCtrl+C", "EditCopy")                                          \
  ITEM(I, S, B, "&Paste\tCtrl+V", "EditPaste")                                        \
  KW_MENU_ENTRY(I, S, B, 0, "&Help", "", KW_NOT_IN_ARRAY, 0, 0) I(1)                  \
  ITEM(I, S, B, "&About Catalogue...", "HelpAbout")
KW_MENU_BAR_ITEM(menu_bar, MENU_BAR);

/* The settings: one document type, "Catalogue", files ending in .kwdb, which the open and save
 * dialogs offer. Layout flag, reserved word, script code, the file types (name, two unused
 * codes, extensions), no reserved strings, no MDI frame, no MDI caption. */
static const struct {
  uint32_t kind, unused, length;
  unsigned char bytes[31];
} settings_item = {4, 0, 31, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9, 'C', 'a', 't', 'a', 'l', 'o', 'g', 'u', 'e', 0, 0, 5, '.',
                              'k', 'w', 'd', 'b', 0, 0, 0}};

KW_PROJECT(KW_LIST(window_class, application_class, push_button_class, listbox_class, edit_field_class,
                   static_text_class, canvas_class, timer_class, menu_item_class, quit_item_class, line_class,
                   date_class, catalogue_window_class, item_list_class, add_button_class, delete_button_class,
                   chart_class, clock_class, catalogue_application_class),
           KW_LIST(&menu_bar, &settings_item));

/* ---- The main window ------------------------------------------------------------------------- */

/* The window's description block: its properties, then its controls, each a class and its
 * properties (all values are text, converted by the property's type). */
#define PLACE(S, name, left, top, width, height) \
  S("Name") S(name) S("Left") S(left) S("Top") S(top) S("Width") S(width) S("Height") S(height)
#define FONT(S) S("TextFont") S("MS Sans Serif") S("TextSize") S("10")
#define LABEL(I, S, name, top, text) I(StaticTextClass) I(8) PLACE(S, name, "396", top, "70", "20") S("Text") S(text) FONT(S)
#define FIELD(I, S, name, top) I(EditFieldClass) I(7) PLACE(S, name, "470", top, "150", "24") FONT(S)
#define MAIN_WINDOW(I, S)                                                                                      \
  I(7) I(CatalogueWindowClass) S("Title") S("Catalogue") S("Frame") S("0") S("Left") S("40") S("Top") S("20")  \
  S("Width") S("630") S("Height") S("430") S("CloseBox") S("True")                                             \
  I(15)                                                                                                        \
  I(ItemListClass) I(11) PLACE(S, "ItemList", "10", "10", "376", "206") S("ColumnCount") S("4")                \
  S("ColumnWidths") S("40%,24%,15%,21%") S("HasHeading") S("True")                                             \
  S("InitialValue") S("Name\tCategory\tQuantity\tPrice") FONT(S)                                               \
  LABEL(I, S, "NameLabel", "14", "Name:")                                                                      \
  FIELD(I, S, "NameField", "10")                                                                               \
  LABEL(I, S, "CategoryLabel", "48", "Category:")                                                              \
  FIELD(I, S, "CategoryField", "44")                                                                           \
  LABEL(I, S, "QuantityLabel", "82", "Quantity:")                                                              \
  FIELD(I, S, "QuantityField", "78")                                                                           \
  LABEL(I, S, "PriceLabel", "116", "Price:")                                                                   \
  FIELD(I, S, "PriceField", "112")                                                                             \
  I(AddButtonClass) I(8) PLACE(S, "AddButton", "470", "150", "72", "26") S("Caption") S("Add") FONT(S)          \
  I(DeleteButtonClass) I(8) PLACE(S, "DeleteButton", "548", "150", "72", "26") S("Caption") S("Delete") FONT(S) \
  I(StaticTextClass) I(9) PLACE(S, "Hint", "396", "184", "224", "32") S("Text")                               \
  S("Select an item to show it here. Type a new one and press Add.") S("MultiLine") S("True")                  \
  S("TextFont") S("MS Sans Serif") S("TextSize") S("10")                                                              \
  I(ChartClass) I(5) PLACE(S, "Chart", "10", "226", "610", "160")                                             \
  I(LineClass) I(5) S("Name") S("StatusRule") S("X1") S("0") S("Y1") S("394") S("X2") S("630") S("Y2")        \
  S("394")                                                                                                     \
  I(StaticTextClass) I(7) PLACE(S, "StatusLine", "10", "400", "610", "20") FONT(S)                             \
  I(ClockClass) I(3) S("Name") S("Clock") S("Mode") S("2") S("Period") S("1000")                              \
  I(0)
KW_WINDOW_BLOCK(main_window_block, MAIN_WINDOW);

/* ---- State ----------------------------------------------------------------------------------- */

enum { MaximumRows = 500, MaximumCategories = 8 };

static void* main_window;     /* the instance variable of the main window */
static void* database;        /* the open catalogue */
static void* database_file;   /* its FolderItem */
static int32_t row_ids[MaximumRows]; /* the id of each row of the list, in list order */
static int32_t row_count;
static double stock_value;

/* ---- Small helpers --------------------------------------------------------------------------- */

/* a + b as a new string; a is released (so that texts can be built in a chain), b only read. */
static RuntimeString* Join(RuntimeString* a, RuntimeString* b) {
  RuntimeString* joined = RuntimeAddString(a, b);
  RuntimeUnlockString(a);
  return joined;
}

static RuntimeString* Copy(RuntimeString* text) {
  RuntimeLockString(text);
  return text;
}

/* A text as SQL writes it between quotes: each quote doubled. */
static RuntimeString* SqlText(RuntimeString* text) { return StringReplaceAll(text, &quote, &two_quotes); }

static void* Control(RuntimeString* name) { return RuntimeControlReference(main_window, name); }

static RuntimeString* FieldText(RuntimeString* name) {
  void* field = Control(name);
  RuntimeString* text = editTextGetter(field, 0);
  RuntimeUnlockObject(field);
  return text;
}

static void SetFieldText(RuntimeString* name, RuntimeString* text) {
  void* field = Control(name);
  editTextSetter(field, 0, text);
  RuntimeUnlockObject(field);
}

static void Refresh(RuntimeString* name) {
  void* control = Control(name);
  RuntimeControlRefresh(control);
  RuntimeUnlockObject(control);
}

/* The C text of an engine string (they end with a zero byte). */
static const char* CText(RuntimeString* text) { return text ? text->buffer + 1 : ""; }

/* A line of the trace log: a label and a text. */
static void Log(RuntimeString* label, RuntimeString* text) {
  RuntimeString* line = RuntimeAddString(label, text);
  lineTrace(line);
  RuntimeUnlockString(line);
}

static void LogNumber(RuntimeString* label, double number) {
  RuntimeString* text = StringStr(number);
  Log(label, text);
  RuntimeUnlockString(text);
}

static void Tell(const char* text, unsigned icon) { MessageBoxA(0, text, "Catalogue", MB_OK | icon); }

/* Shows the database's error, if the last statement failed; true when it did. */
static _Bool DatabaseFailed(void) {
  if (!databaseErrorGetter(database, 0)) return 0;
  RuntimeString* message = databaseErrorStringGetter(database, 0);
  Tell(CText(message), MB_ICONWARNING);
  RuntimeUnlockString(message);
  return 1;
}

/* The text of a column of the cursor's current row. */
static RuntimeString* Column(void* cursor, int32_t index) {
  void* field = cursorGetFieldByIndex(cursor, index);
  RuntimeString* text = cursorFieldStringValueGetter(field, 0);
  RuntimeUnlockObject(field);
  return text;
}

/* ---- The catalogue file ---------------------------------------------------------------------- */

static const char* const sample_rows[] = {
    "INSERT INTO items (id, name, category, quantity, price) VALUES (1, 'Fountain pen', 'Writing', 12, 24.5)",
    "INSERT INTO items (id, name, category, quantity, price) VALUES (2, 'Notebook A5', 'Paper', 40, 3.2)",
    "INSERT INTO items (id, name, category, quantity, price) VALUES (3, 'Pencil HB', 'Writing', 150, 0.45)",
    "INSERT INTO items (id, name, category, quantity, price) VALUES (4, 'Stapler', 'Office', 8, 11.9)",
    "INSERT INTO items (id, name, category, quantity, price) VALUES (5, 'Sticky notes', 'Paper', 60, 1.75)",
    "INSERT INTO items (id, name, category, quantity, price) VALUES (6, 'Desk lamp', 'Office', 3, 39)",
};

/* Runs a statement given as C text. */
static void Execute(void* db, const char* statement) {
  int32_t length = 0;
  while (statement[length]) length++;
  char buffer[256];
  buffer[0] = (char)(length > 255 ? 255 : length);
  for (int32_t index = 0; index <= length && index < 254; index++) buffer[1 + index] = statement[index];
  RuntimeString text = {2, buffer, length + 2, length}; /* a temporary the engine only borrows */
  databaseSQLExecute(db, &text);
}

/* A new catalogue file with its table, and the sample rows when asked. */
static void* CreateCatalogue(void* file, _Bool samples) {
  void* db = newTARNDatabase(file);
  if (db == 0) return 0;
  databaseSQLExecute(db, &create_table);
  for (int index = 0; samples && index < (int)(sizeof sample_rows / sizeof sample_rows[0]); index++)
    Execute(db, sample_rows[index]);
  databaseCommit(db);
  return db;
}

/* Makes the catalogue of file the open one: the list, the chart, the status line and the
 * title follow it. The file is kept (one reference is taken). */
static void UseCatalogue(void* db, void* file) {
  if (database) RuntimeUnlockObject(database);
  if (database_file) RuntimeUnlockObject(database_file);
  database = db;
  database_file = file;
  RuntimeLockObject(file);
  RuntimeString* name = fileNameGetter(file, 0);
  Log(&log_opened, name);
  RuntimeString* title = Join(Copy(name), &title_suffix);
  windowTitleSetter(main_window, 0, title);
  RuntimeUnlockString(title);
  RuntimeUnlockString(name);
}

/* ---- The list, the fields, the chart and the status line ------------------------------------ */

static void UpdateStatus(void);

/* Fills the list from the database, keeping each row's id, and selects the row of select_id
 * (none for 0). */
static void FillList(int32_t select_id) {
  void* list = Control(&item_list_name);
  RuntimeListEmpty(list);
  row_count = 0;
  stock_value = 0;
  int32_t selected = -1;
  void* cursor = databaseSQLSelect(database, &select_items);
  for (; cursor && !cursorEOFGetter(cursor, 0) && row_count < MaximumRows; cursorMoveNext(cursor)) {
    RuntimeString* id = Column(cursor, 1);
    RuntimeString* name = Column(cursor, 2);
    RuntimeString* category = Column(cursor, 3);
    RuntimeString* quantity = Column(cursor, 4);
    RuntimeString* price = Column(cursor, 5);
    double value = StringVal(quantity) * StringVal(price);
    RuntimeString* shown_price = StringFormat(StringVal(price), &money);
    RuntimeListAddRow(list, name);
    int32_t row = listLastIndexGetter(list, 0);
    listSetCell(list, row, 1, category);
    listSetCell(list, row, 2, quantity);
    listSetCell(list, row, 3, shown_price);
    row_ids[row_count] = (int32_t)StringVal(id);
    if (row_ids[row_count] == select_id) selected = row;
    row_count++;
    stock_value += value;
    RuntimeString* texts[] = {id, name, category, quantity, price, shown_price};
    for (int index = 0; index < 6; index++) RuntimeUnlockString(texts[index]);
  }
  if (cursor) RuntimeUnlockObject(cursor);
  if (selected >= 0) listSelectionSetter(list, 0, selected);
  RuntimeUnlockObject(list);
  LogNumber(&log_items, row_count);
  Refresh(&chart_name);
  UpdateStatus();
}

/* The status line: how many items, their value, and the time of day (the timer calls it every
 * second). */
static void UpdateStatus(void) {
  RuntimeString* count = StringStr(row_count);
  RuntimeString* text = row_count == 1 ? Copy(&one_item_label) : Join(count, &items_label);
  if (row_count == 1) RuntimeUnlockString(count);
  text = Join(text, &value_label);
  RuntimeString* value = StringFormat(stock_value, &money);
  text = Join(text, value);
  RuntimeUnlockString(value);
  void* now = RuntimeNewObject(DateClass); /* a new Date is the current date and time */
  RuntimeString* time = dateStringGetter(now, 4);
  text = Join(text, &separator);
  text = Join(text, time);
  RuntimeUnlockString(time);
  RuntimeUnlockObject(now);
  void* status = Control(&status_name);
  staticCaptionSetter(status, StaticTextCaption, text);
  RuntimeUnlockObject(status);
  RuntimeUnlockString(text);
}

static void ClearFields(void) {
  RuntimeString* fields[] = {&name_field_name, &category_field_name, &quantity_field_name, &price_field_name};
  for (int index = 0; index < 4; index++) SetFieldText(fields[index], 0);
}

/* Change: the selected row's cells go to the fields; Delete is enabled while a row is. */
static int32_t ItemListChange(void* list) {
  int32_t row = listSelectionGetter(list, 0);
  RuntimeString* fields[] = {&name_field_name, &category_field_name, &quantity_field_name, &price_field_name};
  for (int column = 0; column < 4 && row >= 0; column++) {
    RuntimeString* cell = listGetCell(list, row, column);
    SetFieldText(fields[column], cell);
    RuntimeUnlockString(cell);
  }
  void* delete_button = Control(&delete_button_name);
  controlEnabledSetter(delete_button, 0, row >= 0);
  RuntimeUnlockObject(delete_button);
  return 0;
}

/* Add: a new row from the fields (a name is needed; numbers are read as far as they go). */
static int32_t AddButtonAction(void* button) {
  (void)button;
  RuntimeString* name = FieldText(&name_field_name);
  if (StringLen(name) == 0) {
    RuntimeUnlockString(name);
    Tell("Please type the item's name first.", MB_ICONINFORMATION);
    return 0;
  }
  RuntimeString* category = FieldText(&category_field_name);
  RuntimeString* quantity = FieldText(&quantity_field_name);
  RuntimeString* price = FieldText(&price_field_name);

  int32_t id = 1;
  void* cursor = databaseSQLSelect(database, &select_next_id);
  if (cursor && !cursorEOFGetter(cursor, 0)) {
    RuntimeString* largest = Column(cursor, 1);
    id = (int32_t)StringVal(largest) + 1;
    RuntimeUnlockString(largest);
  }
  if (cursor) RuntimeUnlockObject(cursor);

  /* INSERT INTO items (...) VALUES (id, 'name', 'category', quantity, price) */
  RuntimeString* sql = Join(Copy(&insert_head), 0);
  RuntimeString* number = StringStr(id);
  sql = Join(Join(Join(sql, number), &comma), &quote);
  RuntimeUnlockString(number);
  RuntimeString* quoted = SqlText(name);
  sql = Join(Join(sql, quoted), &quote_comma_quote);
  RuntimeUnlockString(quoted);
  quoted = SqlText(category);
  sql = Join(Join(sql, quoted), &quote_comma);
  RuntimeUnlockString(quoted);
  number = StringStr((int32_t)StringVal(quantity));
  sql = Join(Join(sql, number), &comma);
  RuntimeUnlockString(number);
  number = StringStr(StringVal(price));
  sql = Join(Join(sql, number), &close_parenthesis);
  RuntimeUnlockString(number);

  databaseSQLExecute(database, sql);
  RuntimeUnlockString(sql);
  if (!DatabaseFailed()) {
    databaseCommit(database);
    Log(&log_added, name);
    FillList(id);
  }
  RuntimeString* texts[] = {name, category, quantity, price};
  for (int index = 0; index < 4; index++) RuntimeUnlockString(texts[index]);
  return 0;
}

/* Delete: the selected row, after asking. */
static int32_t DeleteButtonAction(void* button) {
  (void)button;
  void* list = Control(&item_list_name);
  int32_t row = listSelectionGetter(list, 0);
  RuntimeUnlockObject(list);
  if (row < 0 || row >= row_count) return 0;
  if (MessageBoxA(0, "Delete the selected item?", "Catalogue", MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  RuntimeString* number = StringStr(row_ids[row]);
  RuntimeString* sql = Join(Copy(&delete_head), number);
  RuntimeUnlockString(number);
  databaseSQLExecute(database, sql);
  RuntimeUnlockString(sql);
  if (!DatabaseFailed()) databaseCommit(database);
  LogNumber(&log_deleted, row_ids[row]);
  FillList(0);
  ClearFields();
  return 0;
}

/* Paint: a bar for each category, as tall as the value of its stock, with its name below and
 * its value above. The canvas's Graphics draws in its pixels. */
static int32_t ChartPaint(void* canvas, void* g) {
  (void)canvas;
  int32_t width = graphicsWidthGetter(g, 0);
  int32_t height = graphicsHeightGetter(g, 0);
  graphicsForeColorSetter(g, 0, RuntimeRGB(255, 255, 255));
  RuntimeGraphicsFillRect(g, 0, 0, width, height);
  graphicsForeColorSetter(g, 0, RuntimeRGB(128, 128, 128));
  RuntimeGraphicsDrawRect(g, 0, 0, width, height);
  graphicsTextFontSetter(g, 0, &font_sans_serif);
  graphicsTextSizeSetter(g, 0, 10);
  graphicsBoldSetter(g, 0, 1);
  graphicsForeColorSetter(g, 0, 0);
  RuntimeGraphicsDrawString(g, &chart_title, 10, 18, 0);
  graphicsBoldSetter(g, 0, 0);

  /* The categories and their values, from the list's rows. */
  RuntimeString* names[MaximumCategories];
  double values[MaximumCategories];
  int32_t categories = 0;
  double largest = 0;
  void* list = Control(&item_list_name);
  for (int32_t row = 0; row < listCountGetter(list, 0); row++) {
    RuntimeString* category = listGetCell(list, row, 1);
    RuntimeString* quantity = listGetCell(list, row, 2);
    RuntimeString* price = listGetCell(list, row, 3);
    double value = StringVal(quantity) * StringVal(price);
    int32_t index = 0;
    while (index < categories && RuntimeStringCompare(names[index], category) != 0) index++;
    if (index == categories && categories < MaximumCategories) {
      names[categories] = Copy(category);
      values[categories++] = 0;
    }
    if (index < categories) values[index] += value;
    RuntimeUnlockString(category);
    RuntimeUnlockString(quantity);
    RuntimeUnlockString(price);
  }
  RuntimeUnlockObject(list);
  for (int32_t index = 0; index < categories; index++)
    if (values[index] > largest) largest = values[index];

  if (categories == 0) {
    graphicsForeColorSetter(g, 0, RuntimeRGB(96, 96, 96));
    RuntimeGraphicsDrawString(g, &no_items, 10, height / 2 + 6, 0);
    return 0;
  }
  const int32_t colours[] = {RuntimeRGB(51, 102, 204), RuntimeRGB(220, 120, 40), RuntimeRGB(60, 160, 90),
                             RuntimeRGB(170, 70, 160), RuntimeRGB(200, 60, 60), RuntimeRGB(90, 160, 200),
                             RuntimeRGB(150, 130, 60), RuntimeRGB(110, 110, 110)};
  int32_t base = height - 24; /* the baseline of the bars; the names go under it */
  int32_t top = 44;            /* room for the title and the values above the bars */
  int32_t slot = (width - 20) / categories;
  int32_t bar = slot > 90 ? 60 : slot * 2 / 3;
  graphicsForeColorSetter(g, 0, RuntimeRGB(160, 160, 160));
  RuntimeGraphicsDrawLine(g, 10, base, width - 10, base);
  for (int32_t index = 0; index < categories; index++) {
    int32_t left = 10 + index * slot + (slot - bar) / 2;
    int32_t tall = largest > 0 ? (int32_t)(values[index] / largest * (base - top)) : 0;
    if (tall < 1) tall = 1;
    graphicsForeColorSetter(g, 0, colours[index % 8]);
    RuntimeGraphicsFillRect(g, left, base - tall, bar, tall);
    graphicsForeColorSetter(g, 0, 0);
    RuntimeString* value = StringFormat(values[index], &whole);
    int32_t text_width = RuntimeGraphicsStringWidth(g, value);
    RuntimeGraphicsDrawString(g, value, left + (bar - text_width) / 2, base - tall - 4, 0);
    RuntimeUnlockString(value);
    text_width = RuntimeGraphicsStringWidth(g, names[index]);
    RuntimeGraphicsDrawString(g, names[index], left + (bar - text_width) / 2, base + 16, 0);
    RuntimeUnlockString(names[index]);
  }
  return 0;
}

/* The timer's Action: every second. */
static int32_t ClockAction(void* timer) {
  (void)timer;
  UpdateStatus();
  return 0;
}

/* ---- Printing -------------------------------------------------------------------------------- */

/* One line of the printed table: four cells at the columns' positions. */
static void PrintRow(void* g, int32_t y, RuntimeString* cells[4]) {
  const int32_t columns[] = {36, 250, 390, 480};
  for (int column = 0; column < 4; column++) RuntimeGraphicsDrawString(g, cells[column], columns[column], y, 0);
}

/* Prints the list: a title, the headings, a line for each row, the total, and the page number
 * at the foot of each page; a new page when one is full. The printer's Graphics draws in
 * points (72 to the inch). */
static void PrintCatalogue(void* g) {
  int32_t height = graphicsHeightGetter(g, 0);
  int32_t width = graphicsWidthGetter(g, 0);
  int32_t page = 1;
  int32_t y = 0;
  void* list = Control(&item_list_name);
  int32_t rows = listCountGetter(list, 0);
  for (int32_t row = 0; row <= rows; row++) {
    if (y == 0 || y > height - 72) {
      if (y != 0) {
        RuntimeGraphicsNextPage(g);
        page++;
      }
      graphicsTextFontSetter(g, 0, &font_arial);
      graphicsTextSizeSetter(g, 0, 20);
      graphicsBoldSetter(g, 0, 1);
      RuntimeGraphicsDrawString(g, &printed_title, 36, 60, 0);
      graphicsTextSizeSetter(g, 0, 11);
      RuntimeString* headings[4] = {&heading_name, &heading_category, &heading_quantity, &heading_price};
      PrintRow(g, 96, headings);
      graphicsBoldSetter(g, 0, 0);
      RuntimeGraphicsDrawLine(g, 36, 102, width - 36, 102);
      RuntimeString* number = StringStr(page);
      RuntimeString* footer = Join(Copy(&page_label), number);
      RuntimeGraphicsDrawString(g, footer, width - 36 - RuntimeGraphicsStringWidth(g, footer), height - 30, 0);
      RuntimeUnlockString(footer);
      RuntimeUnlockString(number);
      y = 120;
    }
    if (row == rows) break;
    RuntimeString* cells[4];
    for (int column = 0; column < 4; column++) cells[column] = listGetCell(list, row, column);
    PrintRow(g, y, cells);
    for (int column = 0; column < 4; column++) RuntimeUnlockString(cells[column]);
    y += 18;
  }
  RuntimeUnlockObject(list);
  RuntimeGraphicsDrawLine(g, 36, y - 12, width - 36, y - 12);
  RuntimeString* value = StringFormat(stock_value, &money);
  RuntimeString* total = Join(Copy(&total_label), value);
  graphicsBoldSetter(g, 0, 1);
  RuntimeGraphicsDrawString(g, total, 36, y + 6, 0);
  RuntimeUnlockString(total);
  RuntimeUnlockString(value);
  LogNumber(&log_printed, page);
}

/* ---- Menu handlers --------------------------------------------------------------------------- */

/* Before a menu opens every item is disabled; the window enables the ones it serves. (The text
 * fields enable Cut, Copy and Paste when they can; Quit enables itself.) */
static int32_t CatalogueWindowEnableMenuItems(void* window) {
  (void)window;
  RuntimeString* names[] = {&file_new, &file_open, &file_save_as, &file_print, &help_about};
  for (int index = 0; index < 5; index++) {
    void* item = RuntimeMenuReference(names[index]);
    RuntimeEnableMenu(item);
    RuntimeUnlockObject(item);
  }
  return 0;
}

/* Makes db (of file) the open catalogue, or says what went wrong when there is none. */
static void SwitchTo(void* db, void* file, const char* failure) {
  if (db == 0) {
    Tell(failure, MB_ICONWARNING);
    return;
  }
  UseCatalogue(db, file);
  FillList(0);
  ClearFields();
}

/* New: an empty catalogue in a file the save dialog names. */
static int32_t CatalogueWindowFileNew(void* window) {
  (void)window;
  void* file = RuntimeGetSaveFolderItem(&file_type);
  if (file == 0) return 1; /* cancelled */
  if (fileExistsGetter(file, 0)) FolderItemDelete(file); /* the dialog asked before replacing it */
  SwitchTo(CreateCatalogue(file, 0), file, "The new catalogue could not be created.");
  RuntimeUnlockObject(file);
  return 1;
}

/* Open: a catalogue file the open dialog names. */
static int32_t CatalogueWindowFileOpen(void* window) {
  (void)window;
  void* file = RuntimeGetOpenFolderItem(&file_type);
  if (file == 0) return 1;
  SwitchTo(openTARNDatabase(file), file, "That file is not a catalogue.");
  RuntimeUnlockObject(file);
  return 1;
}

/* Save As: a copy of the catalogue in another file, which becomes the open one. */
static int32_t CatalogueWindowFileSaveAs(void* window) {
  (void)window;
  void* file = RuntimeGetSaveFolderItem(&file_type);
  if (file == 0) return 1;
  if (fileExistsGetter(file, 0)) FolderItemDelete(file);
  databaseCommit(database);
  FolderItemCopyFileTo(database_file, file);
  SwitchTo(openTARNDatabase(file), file, "The catalogue could not be saved there.");
  RuntimeUnlockObject(file);
  return 1;
}

/* Print: the print dialog, then the pages; nothing when it is cancelled. */
static int32_t CatalogueWindowFilePrint(void* window) {
  (void)window;
  void* g = RuntimeOpenPrinterDialog(0);
  if (g == 0) return 1;
  PrintCatalogue(g);
  RuntimeUnlockObject(g); /* releasing the printer's Graphics ends the job */
  return 1;
}

static int32_t CatalogueWindowHelpAbout(void* window) {
  (void)window;
  MessageBoxA(0, about_text, "About Catalogue", MB_OK | MB_ICONINFORMATION);
  Log(&log_about, 0);
  return 1;
}

/* ---- Opening --------------------------------------------------------------------------------- */

/* The window's Open: the catalogue next to the application, made with sample rows on the first
 * run, fills the list. */
static int32_t CatalogueWindowOpen(void* window) {
  (void)window;
  void* file = RuntimeGetFolderItem(&database_file_name);
  void* db = fileExistsGetter(file, 0) ? openTARNDatabase(file) : CreateCatalogue(file, 1);
  if (db) {
    UseCatalogue(db, file);
    FillList(0);
  } else {
    Tell("The catalogue next to the program could not be opened.", MB_ICONWARNING);
  }
  RuntimeUnlockObject(file);
  void* delete_button = Control(&delete_button_name);
  controlEnabledSetter(delete_button, 0, 0);
  RuntimeUnlockObject(delete_button);
  void* name_field = Control(&name_field_name);
  RuntimeSetFocus(name_field);
  RuntimeUnlockObject(name_field);
  return 0;
}

/* The window's Close: the catalogue is closed with it (its journal goes). */
static int32_t CatalogueWindowClose(void* window) {
  (void)window;
  if (database) RuntimeUnlockObject(database);
  if (database_file) RuntimeUnlockObject(database_file);
  database = 0;
  database_file = 0;
  return 0;
}

/* The application's Open: the main window. The application ends when its last window closes. */
static int32_t CatalogueApplicationOpen(void* application) {
  (void)application;
  void* window = RuntimeCreateWindow(&main_window_block, &main_window);
  RuntimeShowWindow(window);
  RuntimeUnlockObject(window);
  return 0;
}

void kw_main(void) {
  RuntimeInit(kw_project);
  RuntimeRun();
}
