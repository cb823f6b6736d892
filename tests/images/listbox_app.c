/* A window with a hierarchical list box of three columns under headings: folders that fill
 * themselves when they expand, an editable column and a column of check boxes. Clicks, a double
 * click, keys and typing reach it through the test interface; its events write the trace, and
 * the window is left as a screenshot (runs/image_listbox/listbox.png). */
#include "image_services.h"

void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
void* RuntimeControlReference(void* window, RuntimeString* name);
void RuntimeListAddRow(void* list, RuntimeString* text);
void RuntimeListAddParent(void* list, RuntimeString* text);
RuntimeString* RuntimeGetRow(void* list, int32_t row);
int32_t listCountGetter(void* list, int32_t parameter);
int32_t listLastIndexGetter(void* list, int32_t parameter);
int32_t listSelectionGetter(void* list, int32_t parameter);
int32_t listSelCountGetter(void* list, int32_t parameter);
RuntimeString* listTextGetter(void* list, int32_t parameter);
RuntimeString* listGetCell(void* list, int32_t row, int32_t column);
void listSetCell(void* list, int32_t row, int32_t column, RuntimeString* text);
_Bool listCellCheckGetter(void* list, int32_t row, int32_t column);
_Bool listGetExpanded(void* list, int32_t row);
void listColumnTypeSetter(void* list, int32_t column, int32_t type);
int32_t listHeadingIndexGetter(void* list, int32_t parameter);

/* Virtual-key codes for the arrows and Return, passed to the Key hook. */
enum { DownKey = 0x28, UpKey = 0x26, LeftKey = 0x25, RightKey = 0x27, ReturnKey = 0x0D };
enum { EditableCell = 3, CheckBoxCell = 2 };

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$ListboxScene");
KW_STRING(listbox_name, "Listbox");
KW_STRING(change_event, "Change");
KW_STRING(double_click_event, "DoubleClick");
KW_STRING(expand_event, "ExpandRow");
KW_STRING(collapse_event, "CollapseRow");
KW_STRING(sort_event, "SortColumn");
KW_STRING(cell_action_event, "CellAction");
KW_STRING(key_down_event, "KeyDown");
KW_STRING(files_name, "Files");
KW_STRING(pictures_text, "Pictures");
KW_STRING(notes_text, "notes.txt");
KW_STRING(documents_text, "Documents");
KW_STRING(letter_text, "letter.doc");
KW_STRING(report_text, "report.doc");
KW_STRING(size_2k, "2 KB");
KW_STRING(size_12k, "12 KB");
KW_STRING(size_3k, "3 KB");

/* Writes label, a number and, when given, a space and a text. */
static void TraceLine(const char* label, int32_t number, RuntimeString* text) {
  /* Uses the same length-prefixed layout as the other trace helpers: the count goes into slot 0
     once the line is built. */
  char line[160];
  int length = 1;
  while (*label && length < 80) line[length++] = *label++;
  /* The sign is written first and the number made positive, so -12 gives '-' and then the digits 2
     and 1, stored backwards and copied out as "12". */
  if (number < 0) {
    line[length++] = '-';
    number = -number;
  }
  char digits[12];
  int count = 0;
  /* A do-while loop, so that 0 still writes one digit. */
  do digits[count++] = (char)('0' + number % 10);
  while ((number /= 10) > 0);
  while (count) line[length++] = digits[--count];
  if (text) {
    line[length++] = ' ';
    /* The text is copied from buffer[1], after its length byte, and the copy stops at index 150. */
    for (int32_t index = 0; index < text->length && length < 150; index++) line[length++] = text->buffer[1 + index];
  }
  line[0] = (char)(length - 1);
  line[length] = 0;
  RuntimeString string = {2, line, length + 1, length - 1}; /* borrowed by lineTrace */
  lineTrace(&string);
}

static int32_t Changed(void* list) {
  RuntimeString* text = listTextGetter(list, 0);
  /* Traces the selected row index, followed by the list's text. */
  TraceLine("Change ", listSelectionGetter(list, 0), text);
  RuntimeUnlockString(text);
  return 0;
}

static int32_t DoubleClicked(void* list) {
  TraceLine("DoubleClick ", listSelectionGetter(list, 0), 0);
  return 0;
}

/* A folder fills itself as it opens: its rows become its children. */
static int32_t Expanding(void* list, int32_t row) {
  /* Every expanding folder gets the same two children, whatever its row: letter.doc, with 12 KB
     put in column 1 of the last index, and report.doc with no size. */
  TraceLine("ExpandRow ", row, 0);
  RuntimeListAddRow(list, &letter_text);
  listSetCell(list, listLastIndexGetter(list, 0), 1, &size_12k);
  RuntimeListAddRow(list, &report_text);
  return 0;
}

static int32_t Collapsing(void* list, int32_t row) {
  TraceLine("CollapseRow ", row, 0);
  return 0;
}

static int32_t Sorting(void* list, int32_t column) {
  TraceLine("SortColumn ", column, 0);
  return 0;
}

static int32_t CellActed(void* list, int32_t row, int32_t column) {
  /* The cell text is fetched first and released after the three lines; the second of them appends
     it after the column number. */
  RuntimeString* text = listGetCell(list, row, column);
  TraceLine("CellAction row ", row, 0);
  TraceLine("  column ", column, text);
  /* The _Bool check state traces as 0 or 1. */
  TraceLine("  check ", listCellCheckGetter(list, row, column), 0);
  RuntimeUnlockString(text);
  return 0;
}

static int32_t KeyPressed(void* list, RuntimeString* key) {
  /* Traces the code of the key's first character, read after the length byte. */
  TraceLine("KeyDown ", (unsigned char)key->buffer[1], 0);
  return 0;
}

/* 0 Window, 1 the scene, 2 Listbox, 3 a Listbox whose events trace. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(listbox_class, KW_EXISTING_CLASS(&listbox_name));
/* A Listbox subclass with no name of its own whose seven event handlers all trace; the block below
   uses it as class 3. */
KW_CLASS_RECORD(traced_list_class, KW_DEFINED_CLASS(332, 0, 2), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&change_event, Changed, KW_N(0), &double_click_event, DoubleClicked, KW_N(0), &expand_event,
                           Expanding, KW_N(0), &collapse_event, Collapsing, KW_N(0), &sort_event, Sorting, KW_N(0),
                           &cell_action_event, CellActed, KW_N(0), &key_down_event, KeyPressed, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_PROJECT(KW_LIST(window_class, scene_class, listbox_class, traced_list_class), KW_LIST());

/* The window gives six pairs and class 0, then one control: the list as class 3 with 14 pairs,
   three columns, widths for the first two and headings taken from the tab-separated InitialValue. */
#define FILES_WINDOW(I, S)                                                                                         \
  I(6) I(0) S("Title") S("Files") S("Frame") S("0") S("Left") S("0") S("Top") S("0") S("Width") S("420")          \
  S("Height") S("230")                                                                                             \
  I(1)                                                                                                             \
  I(3) I(14) S("Name") S("Files") S("Left") S("10") S("Top") S("10") S("Width") S("400") S("Height") S("210")     \
  S("Hierarchical") S("True") S("HasHeading") S("True") S("ColumnCount") S("3") S("ColumnWidths") S("60%,25%")    \
  S("InitialValue") S("Name\tSize\tDone") S("TextFont") S("Arial") S("TextSize") S("12") S("UseFocusRing")        \
  S("True") S("SelectionType") S("0")                                                                              \
  I(0)
KW_WINDOW_BLOCK(files_block, FILES_WINDOW);

/* Hook numbers passed to RuntimeFindHookCode, counted from 1. */
enum { ClickCell = 1, DoubleClickCell, ClickHeading, Key, Type, RowPixel, Save };
typedef int32_t (*Hook)(void* scene, ...);
static void* scene;

static Hook Scene(int hook) { return (Hook)RuntimeFindHookCode(scene, hook); }

static void TraceRows(void* list) {
  /* listCountGetter is called on every pass, so the loop follows the rows as they stand when it
     runs. */
  for (int32_t row = 0; row < listCountGetter(list, 0); row++) {
    RuntimeString* text = RuntimeGetRow(list, row);
    TraceLine("  row ", row, text);
    RuntimeUnlockString(text);
  }
}

void kw_main(void) {
  RuntimeInit(kw_project);
  /* The scene, class 1, must exist before any Scene call below looks up its hooks. */
  scene = RuntimeNewObject(1);
  void* window = RuntimeCreateWindow(&files_block, 0);
  RuntimeShowWindow(window);
  /* Fetches the Files list by name; this reference is released before the window closes. */
  void* list = RuntimeControlReference(window, &files_name);
  /* Column 0 is left as it is; column 1 becomes editable and column 2 a check box. */
  listColumnTypeSetter(list, 1, EditableCell);
  listColumnTypeSetter(list, 2, CheckBoxCell);
  /* Three top-level rows: the folders Pictures and Documents around notes.txt, whose size goes
     into row 1, column 1. */
  RuntimeListAddParent(list, &pictures_text);
  RuntimeListAddRow(list, &notes_text);
  listSetCell(list, 1, 1, &size_2k);
  RuntimeListAddParent(list, &documents_text);

  /* Clicking heading 0 raises SortColumn; the rows traced after it show the order that the clicks
     below rely on, with Documents at row 0. */
  Scene(ClickHeading)(scene, list, 0);
  TraceNumber("sorted by column ", listHeadingIndexGetter(list, 0));
  TraceRows(list);
  /* Opening Documents runs Expanding, which adds letter.doc and report.doc beneath it, as the next
     trace shows. */
  Scene(ClickCell)(scene, list, 0, 0, 10); /* the disclosure box of Documents */
  TraceRows(list);
  Scene(ClickCell)(scene, list, 1, 0, -1);
  /* A click and then a double click on row 1 should trace Change and then DoubleClick. */
  Scene(DoubleClickCell)(scene, list, 1, 0);
  Scene(Key)(scene, DownKey);
  Scene(Key)(scene, UpKey);
  Scene(Key)(scene, UpKey);
  Scene(Key)(scene, LeftKey);
  TraceRows(list);
  Scene(Key)(scene, DownKey);
  Scene(ClickCell)(scene, list, 1, 2, 14); /* the check box of notes.txt */
  /* Clicking the editable size opens it in place, and Return commits the typed "3 KB". */
  Scene(ClickCell)(scene, list, 1, 1, -1); /* its size, edited in place */
  Scene(Type)(scene, &size_3k);
  Scene(Key)(scene, ReturnKey);
  /* Selects row 2 and opens it with Right; because Expanding ignores the row, this folder gets the
     same two children. */
  Scene(ClickCell)(scene, list, 2, 0, -1);
  Scene(Key)(scene, RightKey);
  TraceRows(list);
  TraceNumber("ListCount: ", listCountGetter(list, 0));
  TraceNumber("SelCount: ", listSelCountGetter(list, 0));
  /* listGetExpanded returns a _Bool, traced as 0 or 1. */
  TraceNumber("Pictures expanded: ", listGetExpanded(list, 2));
  /* TraceColour splits each row's 0x00RRGGBB pixel into red, green and blue, so the selected and
     unselected rows can be compared. */
  TraceColour("selected row: ", Scene(RowPixel)(scene, list, 2));
  TraceColour("other row: ", Scene(RowPixel)(scene, list, 1));
  TraceNumber("screenshot saved: ", Scene(Save)(scene, window));

  /* The list reference goes first, then the window is closed and its reference dropped, and the
     scene last, all before the run loop starts. */
  RuntimeUnlockObject(list);
  RuntimeCloseWindow(window);
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(scene);
  RuntimeRun();
}
