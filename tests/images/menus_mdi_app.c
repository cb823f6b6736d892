/* A menu bar on the MDI frame: its commands and its enabling pass go to the active document,
 * and the Quit item, which has no handler, asks every document and ends the loop, which in an
 * MDI frame nothing else would end. */
#include "image_services.h"

/* Builds one trace line from the window's title and a suffix, traces it, then unlocks both the
   title from the getter and the joined string. For example, a document titled First with
   open_suffix traces "First FileOpen". */
void RuntimeShowWindow(void* window);
void RuntimeEnableMenu(void* item);
void* RuntimeMenuReference(RuntimeString* name);
RuntimeString* windowTitleGetter(void* window, int32_t parameter);

KW_STRING(menu_item_name, "MenuItem");
KW_STRING(quit_item_name, "QuitMenuItem");
KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$MenuScene");
KW_STRING(document_name, "Document");
KW_STRING(enable_items_event, "EnableMenuItems");
KW_STRING(cancel_event, "CancelClose");
KW_STRING(close_event, "Close");
KW_STRING(file_open, "FileOpen");
/* Each suffix starts with a space, so the traced line reads as the title, a space and the event's
   name. */
KW_STRING(open_suffix, " FileOpen");
KW_STRING(enable_suffix, " EnableMenuItems");
KW_STRING(cancel_suffix, " CancelClose");
KW_STRING(close_suffix, " Close");

static void TraceWindow(void* window, RuntimeString* suffix) {
  RuntimeString* title = windowTitleGetter(window, 0);
  RuntimeString* line = RuntimeAddString(title, suffix);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(title);
}

/* Handles the enabling pass: it looks the Open item up by the name FileOpen, enables it, and
   unlocks the reference the lookup returned. */
static int32_t DocumentEnableMenuItems(void* window) {
  TraceWindow(window, &enable_suffix);
  void* open = RuntimeMenuReference(&file_open);
  RuntimeEnableMenu(open);
  RuntimeUnlockObject(open);
  return 0;
}

/* Menu handler for FileOpen, paired with file_open in document_class; it returns 1 where the three
   event handlers return 0. */
static int32_t DocumentFileOpen(void* window) {
  TraceWindow(window, &open_suffix);
  return 1;
}

static int32_t DocumentCancelClose(void* window) {
  TraceWindow(window, &cancel_suffix);
  return 0;
}

static int32_t DocumentClose(void* window) {
  TraceWindow(window, &close_suffix);
  return 0;
}

/* 0 MenuItem, 1 QuitMenuItem, 2 Window, 3 the scene, 4 the documents' class. */
KW_CLASS_RECORD(menu_item_class, KW_EXISTING_CLASS(&menu_item_name));
KW_CLASS_RECORD(quit_item_class, KW_EXISTING_CLASS(&quit_item_name));
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
/* The last argument of KW_DEFINED_CLASS is the index 2 of Window in the project's class list, so
   documents are windows. The triples bind event names to handlers, and the second pairs list binds
   the menu command FileOpen. */
KW_CLASS_RECORD(document_class, KW_DEFINED_CLASS(108, &document_name, 2), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(),
                KW_TRIPLES(&enable_items_event, DocumentEnableMenuItems, KW_N(0), &cancel_event,
                           DocumentCancelClose, KW_N(0), &close_event, DocumentClose, KW_N(0)),
                KW_PAIRS(&file_open, DocumentFileOpen), KW_LIST());

/* The Open entry's second name, FileOpen, is the same string that document_class pairs with
   DocumentFileOpen and that DocumentEnableMenuItems looks up. */
#define BAR(I, S, B)                                                      \
  I(1) KW_MENU_ENTRY(I, S, B, 0, "&File", "", KW_NOT_IN_ARRAY, 0, 0) I(2) \
  KW_MENU_ENTRY(I, S, B, 0, "Open", "FileOpen", KW_NOT_IN_ARRAY, 0, 0)    \
  KW_MENU_ENTRY(I, S, B, 0, "Quit", "FileQuit", KW_NOT_IN_ARRAY, 0, 1)
KW_MENU_BAR_ITEM(menu_bar, BAR);

/* The settings stream: pane layout, two reserved and script words, no file types, no reserved
 * strings, MDI on, the frame's caption. */
static const struct {
  uint32_t kind;
  uint32_t unused;
  uint32_t length;
  /* length must equal the size of bytes, 21. */
  unsigned char bytes[21];
} settings = {4, 0, 21, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 'W', 'o', 'r', 'k', 'r', 'o', 'o', 'm'}};

/* The order of this list fixes the class indexes: RuntimeNewObject(3) makes the scene. */
KW_PROJECT(KW_LIST(menu_item_class, quit_item_class, window_class, scene_class, document_class),
           KW_LIST(&menu_bar, &settings));

/* The two blocks differ only in their Title, so each trace line shows which document handled the
   command. */
#define FIRST(I, S) I(3) I(4) S("Title") S("First") S("Width") S("200") S("Height") S("120") I(0) I(0)
#define SECOND(I, S) I(3) I(4) S("Title") S("Second") S("Width") S("200") S("Height") S("120") I(0) I(0)
KW_WINDOW_BLOCK(first_block, FIRST);
KW_WINDOW_BLOCK(second_block, SECOND);

/* Hook numbers of the scene class, counted from 1; Open and List are not called here. */
enum { Choose = 1, Open, List, Activate };
typedef int32_t (*Hook)(void* scene, ...);

static void* first;
static void* second;

void kw_main(void) {
  RuntimeInit(kw_project);
  void* scene = RuntimeNewObject(3);
  Hook choose = (Hook)RuntimeFindHookCode(scene, Choose);
  void* made[2];
  /* RuntimeCreateWindow stores the window in first or second and returns a reference that is
     unlocked at the end of kw_main. */
  made[0] = RuntimeCreateWindow(&first_block, &first);
  made[1] = RuntimeCreateWindow(&second_block, &second);
  RuntimeShowWindow(first);
  RuntimeShowWindow(second);
  TraceNumber("chose File/Open: ", choose(scene, "File/Open", 1));
  ((Hook)RuntimeFindHookCode(scene, Activate))(scene, first);
  TraceNumber("chose File/Open: ", choose(scene, "File/Open", 1));
  /* FileQuit has no handler in document_class. DocumentCancelClose and DocumentClose trace each
     window's title, so the trace shows each document being asked. */
  TraceNumber("chose File/Quit: ", choose(scene, "File/Quit", 0));
  /* Drops only the references returned by RuntimeCreateWindow; first and second still name the
     windows. */
  for (int index = 0; index < 2; index++) RuntimeUnlockObject(made[index]);
  RuntimeUnlockObject(scene);
  RuntimeRun();
}
