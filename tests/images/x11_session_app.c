/* A window with a menu bar, a push button, a list of 40 rows and an edit field, for a person at
 * an X display (the test drives it with xdotool) and headless alike: its controls' and the
 * window's events write the trace. A single-shot timer tells the scene, once the window is up,
 * to save the window and the screen as the engine drew them (window.png, screen.png) and
 * writes "ready". The window refuses its first close. */
#include "image_services.h"

/* Engine routines called directly. The string getters hand back strings that the caller unlocks. */
void* RuntimeCreateWindow(const void* block, void** variable);
void* RuntimeControlReference(void* window, RuntimeString* name);
RuntimeString* editTextGetter(void* field, int32_t parameter);
int32_t listSelectionGetter(void* list, int32_t parameter);
void RuntimeListAddRow(void* list, RuntimeString* text);
RuntimeString* fileNameGetter(void* item, int32_t parameter);

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$SessionScene");
KW_STRING(push_button_name, "PushButton");
KW_STRING(edit_field_name, "EditField");
KW_STRING(listbox_name, "Listbox");
KW_STRING(timer_name, "Timer");
KW_STRING(menu_item_name, "MenuItem");
KW_STRING(quit_item_name, "QuitMenuItem");
KW_STRING(action_event, "Action");
KW_STRING(text_event, "TextChange");
KW_STRING(change_event, "Change");
KW_STRING(drop_event, "DropObject");
KW_STRING(cancel_event, "CancelClose");
KW_STRING(close_event, "Close");
KW_STRING(list_name, "List");
KW_STRING(row_prefix, "Row ");
KW_STRING(action_suffix, " Action");
KW_STRING(text_suffix, " TextChange: ");
KW_STRING(list_drop, "List DropObject ");
KW_STRING(window_drop, "Window DropObject ");
KW_STRING(refused, "Window CancelClose, refused");
KW_STRING(accepted, "Window CancelClose");
KW_STRING(closed, "Window Close");

/* Identifier of the scene's Ready hook. */
enum { Ready = 1 };
typedef int32_t (*Hook)(void* scene, ...);
static void* scene;
static void* window;
static void* ready;
/* The first close is refused, and every later one is accepted. */
static int refusals = 1;


/* Writes the prefix followed by the dropped item's file name. Both the name and the joined line
   are unlocked afterwards. */
static void TraceDrop(RuntimeString* prefix, void* item) {
  RuntimeString* name = fileNameGetter(item, 0);
  RuntimeString* line = RuntimeAddString(prefix, name);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(name);
}

static int32_t PushAction(void* button) {
  TraceControlEvent(button, &action_suffix, 0);
  return 0;
}

/* Traces the field's current text after the suffix. */
static int32_t FieldTextChange(void* field) {
  RuntimeString* text = editTextGetter(field, 0);
  TraceControlEvent(field, &text_suffix, text);
  RuntimeUnlockString(text);
  return 0;
}

static int32_t ListChange(void* list) {
  /* Traces the list's selection index after each change. */
  TraceNumber("List Change ", listSelectionGetter(list, 0));
  return 0;
}

static int32_t ListDropObject(void* list, void* item) {
  (void)list;
  TraceDrop(&list_drop, item);
  return 0;
}

static int32_t WindowDropObject(void* self, void* item) {
  (void)self;
  TraceDrop(&window_drop, item);
  return 0;
}

static int32_t WindowCancelClose(void* self) {
  (void)self;
  /* The count drops only when a close is refused, so exactly one refusal is traced before closes
     are accepted. */
  if (refusals > 0) {
    refusals--;
    lineTrace(&refused);
    return 1;
  }
  lineTrace(&accepted);
  return 0;
}

static int32_t WindowClose(void* self) {
  (void)self;
  lineTrace(&closed);
  return 0;
}

/* The timer's Action. The Ready hook returns 1 only if the window has a handle, client.txt was
   written and both images were saved; otherwise it returns 0. */
static void ReadyAction(void* timer) {
  (void)timer;
  TraceNumber("ready: ", ((Hook)RuntimeFindHookCode(scene, Ready))(scene, window));
}

/* 0 Window, 1 the scene, 2 PushButton, 3 EditField, 4 Listbox, 5 Timer, 6 MenuItem,
 * 7 QuitMenuItem, then the application's classes whose events write the trace: 8 the window,
 * 9 the button, 10 the field, 11 the list, 12 the timer. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(push_button_class, KW_EXISTING_CLASS(&push_button_name));
KW_CLASS_RECORD(edit_field_class, KW_EXISTING_CLASS(&edit_field_name));
KW_CLASS_RECORD(listbox_class, KW_EXISTING_CLASS(&listbox_name));
KW_CLASS_RECORD(timer_class, KW_EXISTING_CLASS(&timer_name));
KW_CLASS_RECORD(menu_item_class, KW_EXISTING_CLASS(&menu_item_name));
KW_CLASS_RECORD(quit_item_class, KW_EXISTING_CLASS(&quit_item_name));
/* Classes 8 to 12 are built on the engine classes 0, 2, 3, 4 and 5 in turn (Window, PushButton,
   EditField, Listbox, Timer). Each handles only the events it lists. */
KW_CLASS_RECORD(session_window_class, KW_DEFINED_CLASS(108, 0, 0), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&cancel_event, WindowCancelClose, KW_N(0), &close_event, WindowClose, KW_N(0), &drop_event,
                           WindowDropObject, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(push_class, KW_DEFINED_CLASS(116, 0, 2), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&action_event, PushAction, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(field_class, KW_DEFINED_CLASS(136, 0, 3), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&text_event, FieldTextChange, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(list_class, KW_DEFINED_CLASS(332, 0, 4), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&change_event, ListChange, KW_N(0), &drop_event, ListDropObject, KW_N(0)), KW_PAIRS(),
                KW_LIST());
KW_CLASS_RECORD(ready_class, KW_DEFINED_CLASS(40, 0, 5), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&action_event, ReadyAction, KW_N(0)), KW_PAIRS(), KW_LIST());

/* File: Quit; Edit: Copy. */
#define BAR(I, S, B)                                                        \
  I(2) KW_MENU_ENTRY(I, S, B, 0, "&File", "", KW_NOT_IN_ARRAY, 0, 0) I(1)   \
  KW_MENU_ENTRY(I, S, B, 0, "Quit", "FileQuit", KW_NOT_IN_ARRAY, 0, 7)      \
  KW_MENU_ENTRY(I, S, B, 0, "&Edit", "", KW_NOT_IN_ARRAY, 0, 0) I(1)        \
  KW_MENU_ENTRY(I, S, B, 0, "Copy", "EditCopy", KW_NOT_IN_ARRAY, 0, 6)
/* Two top-level menus with one item each. The last number of an entry is its class: 7 for
   QuitMenuItem and 6 for MenuItem. */
KW_MENU_BAR_ITEM(menu_bar, BAR);

/* The order of this list gives the class indices used in the window block, the menu entries and
   RuntimeNewObject. */
KW_PROJECT(KW_LIST(window_class, scene_class, push_button_class, edit_field_class, listbox_class, timer_class,
                   menu_item_class, quit_item_class, session_window_class, push_class, field_class, list_class,
                   ready_class),
           KW_LIST(&menu_bar));

/* A document window whose client area lies at (100, 120), 400 x 300; the button comes first in
 * the tab order, so it holds the focus when the window opens. */
#define PLACE(S, name, left, top, width, height) \
  S("Name") S(name) S("Left") S(left) S("Top") S(top) S("Width") S(width) S("Height") S(height)
/* Six pairs for the window, of class 8. Then three controls, each given as class, pair count and
   pairs: the button (9), the list (11) and the field (10). */
#define SESSION(I, S)                                                                                          \
  I(6) I(8) S("Title") S("Session") S("Frame") S("0") S("Left") S("100") S("Top") S("120") S("Width") S("400") \
  S("Height") S("300")                                                                                         \
  I(3)                                                                                                         \
  I(9) I(6) PLACE(S, "Push", "20", "20", "100", "24") S("Caption") S("Push")                                   \
  I(11) I(5) PLACE(S, "List", "240", "20", "140", "200")                                                       \
  I(10) I(6) PLACE(S, "Field", "20", "60", "200", "24") S("Border") S("True")                                  \
  I(0)
KW_WINDOW_BLOCK(session_block, SESSION);

void kw_main(void) {
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(1);
  /* Only the returned reference is released; the window variable keeps the window. */
  void* made = RuntimeCreateWindow(&session_block, &window);
  RuntimeUnlockObject(made);
  /* Looks the control up by its Name, "List". The reference is released once the rows are added. */
  void* list = RuntimeControlReference(window, &list_name);
  /* Adds rows "Row 0" to "Row 39". Both the number string and the joined text are unlocked each
     time round. */
  for (int32_t row = 0; row < 40; row++) {
    RuntimeString* number = StringStr(row);
    RuntimeString* text = RuntimeAddString(&row_prefix, number);
    RuntimeListAddRow(list, text);
    RuntimeUnlockString(text);
    RuntimeUnlockString(number);
  }
  RuntimeUnlockObject(list);
  /* Class 12, the timer whose Action calls the Ready hook. */
  ready = RuntimeNewObject(12);
  timerPeriodSetter(ready, 0, 200);
  /* Mode 1 makes the timer fire once, 200 after the loop starts. */
  timerModeSetter(ready, 0, 1);
  RuntimeRun();
  /* When the event loop returns, the timer and the scene are released. */
  RuntimeUnlockObject(ready);
  RuntimeUnlockObject(scene);
}
