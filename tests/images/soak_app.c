/* A long run of what applications do, driven by a repeating timer. Each cycle opens and closes a
 * window with controls (rows added to its list, text set in its field), runs SQL statements and
 * reads their cursors (in a transaction it rolls back), writes and reads a text and a binary file
 * through streams, draws into a picture, and builds and drops strings, arrays and collections.
 * After a warm-up, the engine's bytes in use and live objects, as debugDumpObjects reports them,
 * must come back to the same values after every cycle.
 *
 * KW_SOAK_CYCLES sets the number of cycles (default 300). The figures (cycles, bytes in use and
 * objects at the start, after the warm-up and at the end, milliseconds) go to soak.txt. */
#include "image_services.h"

/* Runs the same mixed workload on every firing of a timer and checks that the engine's memory
   returns to a fixed level. kw_main reads the cycle count, creates the database with two committed
   rows, shows a main window, takes a first measurement and starts a SoakTimer whose Action event
   calls Cycle. Each Cycle runs five steps, each returning 1 on success, then Measure writes an
   object dump and reads its first two numbers. Cycle 20 fixes the steady figures. A later cycle
   that differs from them, a failed step, or reaching total_cycles makes Finish write the figures
   and post the quit, after which cycles is -1 and further firings do nothing. */
KW_LIBRARY_ROUTINE(void, PostQuitMessage, "user32", "PostQuitMessage", (int code));
KW_LIBRARY_ROUTINE(uint32_t, GetEnvironmentVariableA, "kernel32", "GetEnvironmentVariableA",
                   (const char* name, char* buffer, uint32_t size));
/* Milliseconds as a wrapping 32-bit count; Finish subtracts two readings as unsigned values, so
   the elapsed time stays right across one wrap. */
KW_LIBRARY_ROUTINE(uint32_t, GetTickCount, "kernel32", "GetTickCount", (void));

void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
void* RuntimeControlReference(void* window, RuntimeString* name);
void RuntimeListAddRow(void* list, RuntimeString* text);
void editTextSetter(void* field, int32_t parameter, RuntimeString* text);
RuntimeString* editTextGetter(void* field, int32_t parameter);
void debugDumpObjects(RuntimeString* path);

void* RuntimeGetFolderItem(RuntimeString* path);
RuntimeString* fileAbsolutePathGetter(void* item, int32_t parameter);
void FolderItemDelete(void* item);
void* FolderItemCreateTextFile(void* item);
void* FolderItemOpenTextFile(void* item);
void* FolderItemCreateBinaryFile(void* item, RuntimeString* type);
void* FolderItemOpenBinaryFile(void* item, _Bool readWrite);
void TextOutputStreamWriteLine(void* stream, RuntimeString* text);
void TextOutputStreamClose(void* stream);
RuntimeString* TextInputStreamReadLine(void* stream);
_Bool TextInputStreamEOF(void* stream, int32_t parameter);
void TextInputStreamClose(void* stream);
void BinaryStreamWriteLong(void* stream, int32_t value);
void BinaryStreamWritePString(void* stream, RuntimeString* text);
int32_t BinaryStreamReadLong(void* stream);
RuntimeString* BinaryStreamReadPString(void* stream);
void BinaryStreamClose(void* stream);

void* newTARNDatabase(void* folderItem);
void databaseSQLExecute(void* database, RuntimeString* sql);
void* databaseSQLSelect(void* database, RuntimeString* sql);
void databaseCommit(void* database);
void databaseRollback(void* database);
int32_t databaseErrorCodeGetter(void* database, int32_t parameter);
_Bool cursorEOFGetter(void* cursor, int32_t parameter);
int32_t cursorFieldCount(void* cursor, int32_t parameter);
void cursorMoveNext(void* cursor);
void* cursorGetFieldByIndex(void* cursor, int32_t index);
RuntimeString* cursorFieldStringValueGetter(void* field, int32_t parameter);

void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void RuntimeGraphicsFillRect(void* graphics, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawLine(void* graphics, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsDrawString(void* graphics, RuntimeString* text, int32_t x, int32_t y, int32_t wrapWidth);

RuntimeString* StringMid3(RuntimeString* s, int32_t start, int32_t count);
RuntimeString* StringReplaceAll(RuntimeString* source, RuntimeString* find, RuntimeString* replacement);
void* RuntimeCreateArray(void);
void RuntimeArrayCreateAddIndex(void* array, int32_t low, int32_t high);
void RuntimeStringArrayAppend(void* array, RuntimeString* value);
void RuntimeStringArraySort(void* array);
void RuntimeIntArrayAppend(void* array, int32_t value);
void RuntimeIntArraySort(void* array);
void RuntimeDisposeStringArray(void* array);
void RuntimeDisposeIntArray(void* array);
int32_t collectionCount(void* collection);
void collectionAdd(void* collection, void* value, RuntimeString* key);
void* collectionItem(void* collection, RuntimeString* key);
void collectionIdxRemove(void* collection, int32_t index);

/* Cycles 1 to 20 are not compared. Cycle 20's measurement becomes the steady figures, and each
   later cycle must match it exactly. DefaultCycles applies whenever KW_SOAK_CYCLES is absent or
   does not exceed WarmUpCycles. */
enum { WarmUpCycles = 20, DefaultCycles = 300 };

KW_STRING(window_name, "Window");
KW_STRING(timer_name, "Timer");
KW_STRING(soak_timer_name, "SoakTimer");
KW_STRING(push_button_name, "PushButton");
KW_STRING(check_box_name, "CheckBox");
KW_STRING(edit_field_name, "EditField");
KW_STRING(listbox_name, "Listbox");
KW_STRING(static_text_name, "StaticText");
KW_STRING(collection_name, "Collection");
KW_STRING(action_event, "Action");

KW_STRING(list_name, "Rows");
KW_STRING(field_name, "Notes");
KW_STRING(row_text, "a row of the list");
KW_STRING(note_text, "typed into the field");
/* Name of the file debugDumpObjects writes. Measure expects its first line to start with the bytes
   in use and its second with the live objects. */
KW_STRING(report_name, "soak_objects.txt");
KW_STRING(database_name, "soak.kwdb");
/* The text and binary files are deleted at the end of the step that made them, so each cycle
   starts without them. */
KW_STRING(text_name, "soak_text.txt");
KW_STRING(binary_name, "soak_binary.bin");
KW_STRING(figures_name, "soak.txt");
KW_STRING(create_table, "CREATE TABLE notes (id integer, body varchar(40), weight double, PRIMARY KEY (id))");
KW_STRING(insert_kept, "INSERT INTO notes (id, body, weight) VALUES (10, 'kept for the run', 1.5)");
KW_STRING(insert_kept_too, "INSERT INTO notes (id, body, weight) VALUES (11, 'kept as well', 4)");
/* Ids 1 and 2 are inserted again on every cycle under a primary key, which works only because each
   cycle rolls back its own inserts. */
KW_STRING(insert_a, "INSERT INTO notes (id, body, weight) VALUES (1, 'for one cycle', 2.5)");
KW_STRING(insert_b, "INSERT INTO notes (id, body, weight) VALUES (2, 'and another', 0.25)");
/* With the two kept rows and the two per-cycle rows all above weight 0, this returns 4 rows.
   count_notes returns 1, giving the 5 that RunQueries expects. */
KW_STRING(select_notes, "SELECT id, body, weight FROM notes WHERE weight > 0 ORDER BY body");
KW_STRING(count_notes, "SELECT COUNT(*), SUM(weight) FROM notes");
KW_STRING(delete_notes, "DELETE FROM notes");
KW_STRING(line_text, "a line of the text file");
KW_STRING(pascal_text, "pascal");
KW_STRING(drawn_text, "drawn");
KW_STRING(sentence, "the quick brown fox jumps over the lazy dog");
KW_STRING(the_word, "the");
KW_STRING(a_word, "a");
KW_STRING(key_name, "key");
KW_STRING(leak_line, "the engine grew in a cycle:");
KW_STRING(steady_line, "bytes in use and live objects came back after every cycle");
KW_STRING(failure_line, "a step of the cycle failed");
KW_STRING(cycles_label, "cycles ");
KW_STRING(start_bytes_label, "bytes in use at the start ");
KW_STRING(start_objects_label, "objects at the start ");
KW_STRING(steady_bytes_label, "bytes in use after the warm-up ");
KW_STRING(steady_objects_label, "objects after the warm-up ");
KW_STRING(end_bytes_label, "bytes in use at the end ");
KW_STRING(end_objects_label, "objects at the end ");
KW_STRING(time_label, "milliseconds ");

/* 0 Window, 1 Timer, 2 the cycle's timer, 3 to 7 controls, 8 Collection. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(timer_class, KW_EXISTING_CLASS(&timer_name));
/* Declared ahead because the class record below names it as the Action handler. */
static void Cycle(void* timer);
/* Derived from the class at index 1, Timer, with Cycle bound to its Action event; kw_main creates
   it as class index 2. */
KW_CLASS_RECORD(soak_timer_class, KW_DEFINED_CLASS(40, &soak_timer_name, 1), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&action_event, Cycle, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(push_button_class, KW_EXISTING_CLASS(&push_button_name));
KW_CLASS_RECORD(check_box_class, KW_EXISTING_CLASS(&check_box_name));
KW_CLASS_RECORD(edit_field_class, KW_EXISTING_CLASS(&edit_field_name));
KW_CLASS_RECORD(listbox_class, KW_EXISTING_CLASS(&listbox_name));
KW_CLASS_RECORD(static_text_class, KW_EXISTING_CLASS(&static_text_name));
KW_CLASS_RECORD(collection_class, KW_EXISTING_CLASS(&collection_name));
KW_PROJECT(KW_LIST(window_class, timer_class, soak_timer_class, push_button_class, check_box_class, edit_field_class,
                   listbox_class, static_text_class, collection_class),
           KW_LIST());

/* Expands to the Name, Left, Top, Width and Height property pairs of a control, each value given
   as a string. */
#define PLACE(S, name, left, top, width, height) \
  S("Name") S(name) S("Left") S(left) S("Top") S(top) S("Width") S(width) S("Height") S(height)
#define MAIN_WINDOW(I, S) \
  I(5) I(0) S("Title") S("Soak") S("Left") S("10") S("Top") S("10") S("Width") S("200") S("Height") S("100") I(0) I(0)
/* The controls named Rows and Notes are the ones OpenAndCloseWindow finds through list_name and
   field_name, so renaming either here breaks those lookups. Rows starts with three rows, and each
   cycle adds five. */
#define CYCLE_WINDOW(I, S)                                                                                    \
  I(6) I(0) S("Title") S("Cycle") S("Left") S("240") S("Top") S("40") S("Width") S("320") S("Height")          \
  S("240") S("CloseBox") S("True")                                                                             \
  I(5)                                                                                                         \
  I(3) I(6) PLACE(S, "Go", "220", "10", "80", "24") S("Caption") S("Go")                                       \
  I(4) I(6) PLACE(S, "Agree", "10", "10", "180", "20") S("Caption") S("Agree")                                 \
  I(5) I(6) PLACE(S, "Notes", "10", "40", "180", "24") S("Text") S("first text")                               \
  I(6) I(6) PLACE(S, "Rows", "10", "70", "180", "120") S("InitialValue") S("one\rtwo\rthree")                  \
  I(7) I(6) PLACE(S, "Label", "10", "200", "200", "20") S("Text") S("A label")                                 \
  I(0)
KW_WINDOW_BLOCK(main_block, MAIN_WINDOW);
KW_WINDOW_BLOCK(cycle_block, CYCLE_WINDOW);

/* Opened once in kw_main and shared by every cycle. */
static void* database;
/* Its address is handed to RuntimeCreateWindow. OpenAndCloseWindow fails the cycle unless it reads
   zero after the window is closed. */
static void* cycle_window;
/* cycles counts finished cycles and is set to -1 once the figures are written, which Cycle checks
   first. After kw_main's parsing, total_cycles is always above WarmUpCycles. */
static int32_t cycles, total_cycles;
/* The start figures come from kw_main and the steady ones from cycle 20. */
static int32_t start_bytes, start_objects, steady_bytes, steady_objects;
static uint32_t started_at;

static void Release(void* object) { RuntimeUnlockObject(object); }
static void Drop(RuntimeString* text) { RuntimeUnlockString(text); }

/* The leading decimal number of a line the engine returned, released. */
static int32_t LeadingNumber(RuntimeString* line) {
  int32_t value = 0;
  /* Characters start at buffer[1], and digits are read until the first other character. A line
     "4096 bytes" gives 4096, while a null line or one starting with a non-digit gives 0. */
  for (int32_t index = 0; line && index < line->length; index++) {
    char digit = line->buffer[1 + index];
    if (digit < '0' || digit > '9') break;
    value = value * 10 + (digit - '0');
  }
  /* The line is released here, so callers pass the engine's result straight in. */
  Drop(line);
  return value;
}

/* The bytes in use and the live objects, from the report of debugDumpObjects, written beside
 * the application like the other files; -1 when it cannot be read. */
static void Measure(int32_t* bytes, int32_t* objects) {
  void* item = RuntimeGetFolderItem(&report_name);
  RuntimeString* path = fileAbsolutePathGetter(item, 0);
  /* The dump is taken while item and path are held. Every call holds the same two, so they weigh
     on each figure alike and do not disturb the comparison. */
  debugDumpObjects(path);
  Drop(path);
  /* If the report cannot be opened, both figures are -1. Cycle then counts the cycle as failed,
     because it needs both figures above zero. */
  void* report = FolderItemOpenTextFile(item);
  *bytes = report ? LeadingNumber(TextInputStreamReadLine(report)) : -1;
  *objects = report ? LeadingNumber(TextInputStreamReadLine(report)) : -1;
  if (report) TextInputStreamClose(report);
  Release(report);
  Release(item);
}

/* Returns 1 only if the window was created, both controls were found, the field gave back text of
   the length that was set, and cycle_window is zero again after the close. */
static int OpenAndCloseWindow(void) {
  void* window = RuntimeCreateWindow(&cycle_block, &cycle_window);
  /* A window that cannot be created fails the cycle before any control is touched. */
  if (window == 0) return 0;
  RuntimeShowWindow(window);
  void* list = RuntimeControlReference(window, &list_name);
  void* field = RuntimeControlReference(window, &field_name);
  for (int row = 0; row < 5; row++) RuntimeListAddRow(list, &row_text);
  editTextSetter(field, 0, &note_text);
  RuntimeString* typed = editTextGetter(field, 0);
  /* Only the lengths are compared, not the characters. */
  int same = typed && typed->length == note_text.length;
  Drop(typed);
  Release(list);
  Release(field);
  RuntimeCloseWindow(window);
  Release(window);
  return same && list && field && cycle_window == 0;
}

/* Rows inserted, read back with the kept ones, deleted, and the whole transaction rolled back:
 * the file's pages are never freed, so a cycle that committed would grow the file without end. */
static int RunQueries(void) {
  /* No transaction is opened here. The rollback at the end undoes these inserts and the delete,
     which leaves only the two committed rows for the next cycle. */
  databaseSQLExecute(database, &insert_a);
  databaseSQLExecute(database, &insert_b);
  int rows = 0;
  for (int query = 0; query < 2; query++) {
    /* Query 0 is select_notes and query 1 is count_notes. A null cursor adds no rows, so the total
       falls short of 5. */
    void* cursor = databaseSQLSelect(database, query ? &count_notes : &select_notes);
    int32_t count = cursor ? cursorFieldCount(cursor, 0) : 0;
    for (; cursor && !cursorEOFGetter(cursor, 0); cursorMoveNext(cursor)) {
      /* Field indices run from 1 to count, and each value is fetched as a string and released with
         its field, so every column of every row is read. */
      for (int32_t index = 1; index <= count; index++) {
        void* field = cursorGetFieldByIndex(cursor, index);
        Drop(cursorFieldStringValueGetter(field, 0));
        Release(field);
      }
      rows++;
    }
    Release(cursor);
  }
  /* Deleting every row, kept ones included, leaves nothing lost because the rollback below
     restores them. */
  databaseSQLExecute(database, &delete_notes);
  databaseRollback(database);
  /* The 5 is 4 rows from select_notes plus 1 from count_notes; the error code is read after the
     rollback. */
  return rows == 5 && databaseErrorCodeGetter(database, 0) == 0;
}

/* Returns 1 only when 20 lines were read before EOF, the long came back as 123456, and the string
   read back has the length of pascal_text. */
static int WriteAndReadFiles(void) {
  void* item = RuntimeGetFolderItem(&text_name);
  void* out = FolderItemCreateTextFile(item);
  for (int line = 0; line < 20; line++) TextOutputStreamWriteLine(out, &line_text);
  TextOutputStreamClose(out);
  Release(out);
  void* in = FolderItemOpenTextFile(item);
  int lines = 0;
  /* Counts reads until EOF; a null stream counts zero lines and fails the check. */
  for (; in && !TextInputStreamEOF(in, 0); lines++) Drop(TextInputStreamReadLine(in));
  if (in) TextInputStreamClose(in);
  Release(in);
  FolderItemDelete(item);
  Release(item);

  item = RuntimeGetFolderItem(&binary_name);
  /* Created with a null type and reopened with readWrite false. The reads follow the order of the
     writes, the long before the string. */
  void* binary = FolderItemCreateBinaryFile(item, 0);
  BinaryStreamWriteLong(binary, 123456);
  BinaryStreamWritePString(binary, &pascal_text);
  BinaryStreamClose(binary);
  Release(binary);
  binary = FolderItemOpenBinaryFile(item, 0);
  int32_t number = BinaryStreamReadLong(binary);
  RuntimeString* word = BinaryStreamReadPString(binary);
  int same = word && word->length == pascal_text.length;
  Drop(word);
  BinaryStreamClose(binary);
  Release(binary);
  FolderItemDelete(item);
  Release(item);
  return lines == 20 && number == 123456 && same;
}

static int DrawPicture(void) {
  /* A 64 by 48 picture at depth 32; the line from 0,0 to 63,47 runs corner to corner within it. */
  void* picture = newPicture(64, 48, 32);
  void* graphics = pictureGraphicsGetter(picture, 0);
  RuntimeGraphicsFillRect(graphics, 4, 4, 40, 20);
  RuntimeGraphicsDrawLine(graphics, 0, 0, 63, 47);
  RuntimeGraphicsDrawString(graphics, &drawn_text, 2, 30, 0);
  /* Success only means the picture and its graphics exist; no pixel is checked. */
  int drawn = picture && graphics;
  Release(graphics);
  Release(picture);
  return drawn;
}

static int BuildAndDropValues(void) {
  /* The sentence twice over is 86 characters. middle must be 20 of them from position 5, and
     replacing "the" by "a" must make the text shorter. */
  RuntimeString* text = RuntimeAddString(&sentence, &sentence);
  RuntimeString* middle = StringMid3(text, 5, 20);
  RuntimeString* replaced = StringReplaceAll(text, &the_word, &a_word);
  int built = middle && middle->length == 20 && replaced && replaced->length < text->length;
  Drop(middle);
  Drop(replaced);

  void* words = RuntimeCreateArray();
  void* numbers = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(words, 0, -1); /* one dimension, empty */
  RuntimeArrayCreateAddIndex(numbers, 0, -1);
  for (int32_t index = 0; index < 50; index++) {
    /* Odd indices append the built text and even ones the static sentence, 25 of each. The numbers
       go in from 50 down to 1, so the integer sort must reorder them all. */
    RuntimeStringArrayAppend(words, index % 2 ? text : &sentence);
    RuntimeIntArrayAppend(numbers, 50 - index);
  }
  RuntimeStringArraySort(words);
  RuntimeIntArraySort(numbers);
  RuntimeDisposeStringArray(words);
  RuntimeDisposeIntArray(numbers);
  /* text is dropped only after middle and replaced were made from it and after the arrays holding
     it are disposed. */
  Drop(text);

  /* Class index 8 is Collection, and each value added below is a bare Collection object too. */
  void* collection = RuntimeNewObject(8);
  for (int entry = 0; entry < 10; entry++) {
    void* value = RuntimeNewObject(8);
    /* Only entry 3 gets key_name, and the other nine are added with a null key. collectionItem
       then looks up that one key. */
    collectionAdd(collection, value, entry == 3 ? &key_name : 0);
    Release(value);
  }
  void* found = collectionItem(collection, &key_name);
  /* The count must still be 10 even though each value's own reference was released right after its
     add. */
  built = built && found && collectionCount(collection) == 10;
  Release(found);
  collectionIdxRemove(collection, 1);
  Release(collection);
  return built;
}

/* A line of the figures file: a label and a number. */
static void WriteFigure(void* out, RuntimeString* label, int32_t value) {
  /* Both strings made here are released after the line is written; the label is only borrowed. */
  RuntimeString* number = StringStr(value);
  RuntimeString* line = RuntimeAddString(label, number);
  TextOutputStreamWriteLine(out, line);
  Drop(line);
  Drop(number);
}

static void Finish(int32_t bytes, int32_t objects) {
  void* item = RuntimeGetFolderItem(&figures_name);
  void* out = FolderItemCreateTextFile(item);
  WriteFigure(out, &cycles_label, cycles);
  WriteFigure(out, &start_bytes_label, start_bytes);
  WriteFigure(out, &start_objects_label, start_objects);
  WriteFigure(out, &steady_bytes_label, steady_bytes);
  WriteFigure(out, &steady_objects_label, steady_objects);
  WriteFigure(out, &end_bytes_label, bytes);
  WriteFigure(out, &end_objects_label, objects);
  /* Unsigned subtraction gives the elapsed milliseconds even if the tick count wrapped once during
     the run. */
  WriteFigure(out, &time_label, (int32_t)(GetTickCount() - started_at));
  TextOutputStreamClose(out);
  Release(out);
  Release(item);
  /* The timer can still fire after this, which is why both callers set cycles to -1 right after
     Finish. */
  PostQuitMessage(0);
}

static void Cycle(void* timer) {
  if (cycles < 0) return; /* finished: a last firing before the quit */
  /* Bitwise & runs all five steps in every cycle even after one fails, so each cycle does the same
     work before it is measured. */
  int done = OpenAndCloseWindow() & RunQueries() & WriteAndReadFiles() & DrawPicture() & BuildAndDropValues();
  cycles++;
  int32_t bytes, objects;
  Measure(&bytes, &objects);
  /* A -1 or zero figure from Measure fails the cycle. */
  done = done && bytes > 0 && objects > 0;
  if (!done) {
    lineTrace(&failure_line);
    TraceNumber("at cycle ", cycles);
  }
  /* With the default of 300, cycle 20 records the steady figures, cycles 21 to 300 must each match
     them, and cycle 300 ends the run with the steady line. */
  if (cycles == WarmUpCycles) {
    steady_bytes = bytes;
    steady_objects = objects;
  } else if (cycles > WarmUpCycles && (bytes != steady_bytes || objects != steady_objects)) {
    lineTrace(&leak_line);
    TraceNumber("cycle ", cycles);
    TraceNumber("bytes in use ", bytes - steady_bytes);
    TraceNumber("objects ", objects - steady_objects);
    Finish(bytes, objects);
    cycles = -1;
    return;
  }
  /* A failed cycle also ends the run. If it fails during the warm-up, the steady figures in
     soak.txt are still zero. */
  if (!done || cycles == total_cycles) {
    if (done) lineTrace(&steady_line);
    Finish(bytes, objects);
    cycles = -1;
  }
  (void)timer;
}

void kw_main(void) {
  RuntimeInit(kw_project);
  char value[16];
  /* GetEnvironmentVariableA returns 0 when the variable is absent and at least the buffer size
     when the value does not fit. Either way total_cycles stays 0. */
  uint32_t length = GetEnvironmentVariableA("KW_SOAK_CYCLES", value, sizeof value);
  total_cycles = 0;
  for (uint32_t index = 0; length < sizeof value && index < length && value[index] >= '0' && value[index] <= '9'; index++)
    total_cycles = total_cycles * 10 + (value[index] - '0');
  /* Digits are read up to the first non-digit, so "25x" gives 25. Any result of 20 or less, such
     as "15", becomes 300. */
  if (total_cycles <= WarmUpCycles) total_cycles = DefaultCycles;

  /* The database is set up before the start measurement, so its objects appear in every figure. */
  void* item = RuntimeGetFolderItem(&database_name);
  database = newTARNDatabase(item);
  Release(item);
  databaseSQLExecute(database, &create_table);
  databaseSQLExecute(database, &insert_kept);
  databaseSQLExecute(database, &insert_kept_too);
  /* Only these two rows are ever committed; every cycle rolls back its own changes. */
  databaseCommit(database);

  void* main_window = RuntimeCreateWindow(&main_block, 0);
  RuntimeShowWindow(main_window);
  /* The start figures are taken after the main window is shown and before the timer exists. */
  Measure(&start_bytes, &start_objects);
  started_at = GetTickCount();
  /* Class index 2 is SoakTimer, whose Action runs Cycle; period and mode are set before RuntimeRun
     starts the loop. */
  void* timer = RuntimeNewObject(2);
  timerPeriodSetter(timer, 0, 1);
  timerModeSetter(timer, 0, 2);
  RuntimeRun();
  /* Reached once RuntimeRun returns after the quit that Finish posts. */
  Release(timer);
  Release(main_window);
  Release(database);
}
