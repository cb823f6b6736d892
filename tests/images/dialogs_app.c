/* A small notes application that a person uses: File > Open... asks for a text document with
 * the open dialog and writes what was chosen (or that nothing was), Help > About shows a
 * message box, File > Quit ends it. The scene engine plays the person: it chooses the menu
 * items and answers the dialogs with clicks and keys. */
#include "image_services.h"

void RuntimeShowWindow(void* window);
void* RuntimeMenuReference(RuntimeString* name);
void RuntimeEnableMenu(void* item);
void* RuntimeGetOpenFolderItem(RuntimeString* typeNames);
RuntimeString* fileAbsolutePathGetter(void* item, int32_t parameter);
void RuntimeMsgBox(RuntimeString* text);

KW_STRING(menu_item_name, "MenuItem");
KW_STRING(quit_item_name, "QuitMenuItem");
KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$DialogScene");
KW_STRING(main_name, "NotesWindow");
KW_STRING(enable_items_event, "EnableMenuItems");
KW_STRING(file_open, "FileOpen");
KW_STRING(help_about, "HelpAbout");
KW_STRING(text_type, "Text");
KW_STRING(opened_prefix, "opened ");
KW_STRING(open_cancelled, "open cancelled");
KW_STRING(about_text, "Notes 1.0\rA small application that opens text documents.");
KW_STRING(about_closed, "about box closed");

static void Enable(RuntimeString* name) {
  void* item = RuntimeMenuReference(name);
  RuntimeEnableMenu(item);
  RuntimeUnlockObject(item);
}

static int32_t WindowEnableMenuItems(void* window) {
  (void)window;
  Enable(&file_open);
  Enable(&help_about);
  return 0;
}

static int32_t WindowFileOpen(void* window) {
  (void)window;
  void* item = RuntimeGetOpenFolderItem(&text_type);
  if (item == 0) {
    lineTrace(&open_cancelled);
    return 1;
  }
  RuntimeString* path = fileAbsolutePathGetter(item, 0);
  RuntimeString* line = RuntimeAddString(&opened_prefix, path);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(path);
  RuntimeUnlockObject(item);
  return 1;
}

static int32_t WindowHelpAbout(void* window) {
  (void)window;
  RuntimeMsgBox(&about_text);
  lineTrace(&about_closed);
  return 1;
}

/* 0 MenuItem, 1 QuitMenuItem, 2 Window, 3 the scene, 4 the notes window's class. */
KW_CLASS_RECORD(menu_item_class, KW_EXISTING_CLASS(&menu_item_name));
KW_CLASS_RECORD(quit_item_class, KW_EXISTING_CLASS(&quit_item_name));
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(main_class, KW_DEFINED_CLASS(108, &main_name, 2), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&enable_items_event, WindowEnableMenuItems, KW_N(0)),
                KW_PAIRS(&file_open, WindowFileOpen, &help_about, WindowHelpAbout), KW_LIST());

/* File: Open..., a separator, Quit; Help: About. */
#define BAR(I, S, B)                                                         \
  I(2) KW_MENU_ENTRY(I, S, B, 0, "&File", "", KW_NOT_IN_ARRAY, 0, 0) I(3)    \
  KW_MENU_ENTRY(I, S, B, 0, "&Open...", "FileOpen", KW_NOT_IN_ARRAY, 0, 0)   \
  KW_MENU_ENTRY(I, S, B, 0, "-", "FileSeparator", KW_NOT_IN_ARRAY, 0, 0)     \
  KW_MENU_ENTRY(I, S, B, 0, "&Quit", "FileQuit", KW_NOT_IN_ARRAY, 0, 1)      \
  KW_MENU_ENTRY(I, S, B, 0, "&Help", "", KW_NOT_IN_ARRAY, 0, 0) I(1)         \
  KW_MENU_ENTRY(I, S, B, 0, "&About Notes", "HelpAbout", KW_NOT_IN_ARRAY, 0, 0)
KW_MENU_BAR_ITEM(menu_bar, BAR);

/* The settings stream: pane layout, two reserved and script words, one document type ("Text",
 * no creator or type, the extension ".txt"), no reserved strings, no MDI, no caption. */
static const struct {
  uint32_t kind;
  uint32_t unused;
  uint32_t length;
  unsigned char bytes[25];
} settings = {4, 0, 25, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 'T', 'e', 'x', 't', 0, 0, 4, '.', 't', 'x', 't', 0, 0, 0}};

KW_PROJECT(KW_LIST(menu_item_class, quit_item_class, window_class, scene_class, main_class),
           KW_LIST(&menu_bar, &settings));

#define MAIN(I, S)                                                                                  \
  I(5) I(4) S("Title") S("Notes") S("Left") S("140") S("Top") S("100") S("Width") S("560") S("Height") S("380") \
  I(0) I(0)
KW_WINDOW_BLOCK(main_block, MAIN);

enum { Prepare = 1, Play };
typedef int32_t (*Hook)(void* scene, ...);

void kw_main(void) {
  RuntimeInit(kw_project);
  void* scene = RuntimeNewObject(3);
  void* main_window = 0;
  void* made = RuntimeCreateWindow(&main_block, &main_window);
  RuntimeShowWindow(main_window);
  ((Hook)RuntimeFindHookCode(scene, Prepare))(scene);
  /* From here the person acts, whenever the application waits for input. */
  ((Hook)RuntimeFindHookCode(scene, Play))(scene);
  RuntimeUnlockObject(made);
  RuntimeUnlockObject(scene);
  RuntimeRun();
}
