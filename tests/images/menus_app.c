/* A menu bar from the image: items chosen by their path of names (with the keyboard, or clicked
 * as a person would, leaving runs/image_menus/menu.png of the open menus) go to the window's and
 * the application's menu handlers and to the items' Action; an array item's handler gets its index,
 * a clone takes the next free one; an invisible item leaves its menu and comes back when the
 * menu next opens; the Quit item, which has no handler, ends the application after asking
 * every window. */
#include "image_services.h"

void RuntimeShowWindow(void* window);
void* RuntimeMenuReference(RuntimeString* name);
void* RuntimeMenuArrayReference(RuntimeString* name, int32_t index);
void* RuntimeCloneMenu(RuntimeString* name);
void RuntimeCloseMenuItem(void* item);
void RuntimeEnableMenu(void* item);
void menuItemTextSetter(void* item, int32_t parameter, RuntimeString* text);

/* Fields of a MenuItem after the object header. */
enum { ItemName = 24, ItemIndex = 40, ItemChecked = 62, ItemVisible = 64 };

KW_STRING(menu_item_name, "MenuItem");
KW_STRING(quit_item_name, "QuitMenuItem");
KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$MenuScene");
KW_STRING(application_name, "Application");
KW_STRING(traced_name, "TracedItem");
KW_STRING(main_name, "MainWindow");
KW_STRING(app_name, "App");
KW_STRING(action_event, "Action");
KW_STRING(enable_menu_event, "EnableMenu");
KW_STRING(enable_items_event, "EnableMenuItems");
KW_STRING(cancel_event, "CancelClose");
KW_STRING(close_event, "Close");
KW_STRING(file_open, "FileOpen");
KW_STRING(file_recent, "FileRecent");
KW_STRING(file_extra, "FileExtra");
KW_STRING(recent_item, "RecentItem");
KW_STRING(third_text, "Third");
KW_STRING(action_suffix, " Action");
KW_STRING(enable_suffix, " EnableMenu");
KW_STRING(window_open, "window FileOpen");
KW_STRING(window_enable, "window EnableMenuItems");
KW_STRING(window_cancel, "Main CancelClose");
KW_STRING(window_close, "Main Close");
KW_STRING(app_open, "app FileOpen");
KW_STRING(app_enable, "app EnableMenuItems");
KW_STRING(app_close, "app Close");

static void TraceItem(void* item, RuntimeString* suffix) {
  RuntimeString* line = RuntimeAddString(*(RuntimeString**)((char*)item + ItemName), suffix);
  lineTrace(line);
  RuntimeUnlockString(line);
}

static int32_t ItemAction(void* item) {
  TraceItem(item, &action_suffix);
  return 1;
}

static int32_t ItemEnableMenu(void* item) {
  TraceItem(item, &enable_suffix);
  RuntimeEnableMenu(item);
  return 0;
}

static void Enable(void* item) {
  RuntimeEnableMenu(item);
  RuntimeUnlockObject(item);
}

/* The window enables the submenu's entry, every member of the Recent array and Extra. */
static int32_t WindowEnableMenuItems(void* window) {
  (void)window;
  lineTrace(&window_enable);
  Enable(RuntimeMenuReference(&file_recent));
  Enable(RuntimeMenuReference(&file_extra));
  for (int32_t index = 0;; index++) {
    void* member = RuntimeMenuArrayReference(&recent_item, index);
    if (member == 0) break;
    Enable(member);
  }
  return 0;
}

static int32_t WindowCancelClose(void* window) {
  (void)window;
  lineTrace(&window_cancel);
  return 0;
}

static int32_t WindowClose(void* window) {
  (void)window;
  lineTrace(&window_close);
  return 0;
}

/* Menu handlers: a plain item's gets the window only, an array item's its index too. */
static int32_t WindowFileOpen(void* window) {
  (void)window;
  lineTrace(&window_open);
  return 0;
}

static int32_t WindowRecentItem(void* window, int32_t index) {
  (void)window;
  TraceNumber("window RecentItem ", index);
  return 1;
}

static int32_t AppFileOpen(void* app) {
  (void)app;
  lineTrace(&app_open);
  return 0;
}

static int32_t AppEnableMenuItems(void* app) {
  (void)app;
  lineTrace(&app_enable);
  return 0;
}

static int32_t AppClose(void* app) {
  (void)app;
  lineTrace(&app_close);
  return 0;
}

/* 0 MenuItem, 1 QuitMenuItem, 2 Window, 3 the scene, 4 Application, 5 an item class whose
 * events write the trace, 6 the main window's class, 7 the application's class. */
KW_CLASS_RECORD(menu_item_class, KW_EXISTING_CLASS(&menu_item_name));
KW_CLASS_RECORD(quit_item_class, KW_EXISTING_CLASS(&quit_item_name));
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(application_class, KW_EXISTING_CLASS(&application_name));
KW_CLASS_RECORD(traced_class, KW_DEFINED_CLASS(72, &traced_name, 0), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(),
                KW_TRIPLES(&action_event, ItemAction, KW_N(0), &enable_menu_event, ItemEnableMenu, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(main_class, KW_DEFINED_CLASS(108, &main_name, 2), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&enable_items_event, WindowEnableMenuItems, KW_N(0), &cancel_event, WindowCancelClose,
                           KW_N(0), &close_event, WindowClose, KW_N(0)),
                KW_PAIRS(&file_open, WindowFileOpen, &recent_item, WindowRecentItem), KW_LIST());
KW_CLASS_RECORD(app_class, KW_DEFINED_CLASS(28, &app_name, 4), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&enable_items_event, AppEnableMenuItems, KW_N(0), &close_event, AppClose, KW_N(0)),
                KW_PAIRS(&file_open, AppFileOpen), KW_LIST());

/* File: Open, Recent (First and Second, the array RecentItem), a separator, Extra, Quit (a
 * QuitMenuItem without handlers); Edit: Copy, which nobody enables. */
#define BAR(I, S, B)                                                        \
  I(2) KW_MENU_ENTRY(I, S, B, 0, "&File", "", KW_NOT_IN_ARRAY, 0, 0) I(5)   \
  KW_MENU_ENTRY(I, S, B, 0, "Open", "FileOpen", KW_NOT_IN_ARRAY, 0, 5)      \
  KW_MENU_ENTRY(I, S, B, 0, "Recent", "FileRecent", KW_NOT_IN_ARRAY, 1, 0) I(2) \
  KW_MENU_ENTRY(I, S, B, 0, "First", "RecentItem", 0, 0, 0)                 \
  KW_MENU_ENTRY(I, S, B, 0, "Second", "RecentItem", 1, 0, 0)                \
  KW_MENU_ENTRY(I, S, B, 0, "-", "FileSeparator", KW_NOT_IN_ARRAY, 0, 0)    \
  KW_MENU_ENTRY(I, S, B, 0, "Extra", "FileExtra", KW_NOT_IN_ARRAY, 0, 0)    \
  KW_MENU_ENTRY(I, S, B, 0, "Quit", "FileQuit", KW_NOT_IN_ARRAY, 0, 1)      \
  KW_MENU_ENTRY(I, S, B, 0, "&Edit", "", KW_NOT_IN_ARRAY, 0, 0) I(1)        \
  KW_MENU_ENTRY(I, S, B, 0, "Copy", "EditCopy", KW_NOT_IN_ARRAY, 0, 0)
KW_MENU_BAR_ITEM(menu_bar, BAR);

KW_PROJECT(KW_LIST(menu_item_class, quit_item_class, window_class, scene_class, application_class, traced_class,
                   main_class, app_class),
           KW_LIST(&menu_bar));

#define MAIN(I, S) I(3) I(6) S("Title") S("Main") S("Width") S("300") S("Height") S("200") I(0) I(0)
KW_WINDOW_BLOCK(main_block, MAIN);

enum { Choose = 1, Open, List, Activate, ClickThrough };
typedef int32_t (*Hook)(void* scene, ...);
static void* scene;
static void* main_window;

static int32_t Call(int hook, const char* path, int32_t pump) {
  return ((Hook)RuntimeFindHookCode(scene, hook))(scene, path, pump);
}

void kw_main(void) {
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(3);
  void* made = RuntimeCreateWindow(&main_block, &main_window);
  RuntimeShowWindow(main_window);

  TraceNumber("chose File/Open: ", Call(Choose, "File/Open", 1));
  TraceNumber("chose File/Recent/Second: ", Call(Choose, "File/Recent/Second", 1));
  TraceNumber("chose Edit/Copy: ", Call(Choose, "Edit/Copy", 1));
  TraceNumber("clicked File/Recent/First: ", Call(ClickThrough, "File/Recent/First", 0));

  void* clone = RuntimeCloneMenu(&recent_item);
  TraceNumber("clone index: ", *(int32_t*)((char*)clone + ItemIndex));
  menuItemTextSetter(clone, 0, &third_text);
  TraceNumber("chose File/Recent/Third: ", Call(Choose, "File/Recent/Third", 1));
  RuntimeCloseMenuItem(clone);
  RuntimeUnlockObject(clone);
  Call(List, "File/Recent", 0);

  /* Extra leaves the menu when it next opens; back again, checked, at its own place. */
  void* extra = RuntimeMenuReference(&file_extra);
  ((unsigned char*)extra)[ItemVisible] = 0;
  Call(List, "File", 0);
  Call(Open, 0, 0);
  Call(List, "File", 0);
  ((unsigned char*)extra)[ItemVisible] = 1;
  ((unsigned char*)extra)[ItemChecked] = 1;
  Call(List, "File", 0);
  Call(Open, 0, 0);
  Call(List, "File", 0);
  RuntimeUnlockObject(extra);

  /* Quit is handled by the main loop: the close sequence, then the end. */
  TraceNumber("chose File/Quit: ", Call(Choose, "File/Quit", 0));
  RuntimeUnlockObject(made);
  RuntimeUnlockObject(scene);
  RuntimeRun();
}
