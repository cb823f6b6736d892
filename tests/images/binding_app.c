/* A window whose stored binding records connect its controls without code of the application:
 * a check box enables a push button (enablingBinder) and a popup menu's selected row fills an
 * edit field (stringBinder). Clicks and picks reach them through the test interface; the
 * controls' state after each goes to the trace. */
#include "image_services.h"

/* Runtime entry points this program calls beyond those image_services.h declares. */
void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
void* RuntimeControlReference(void* window, RuntimeString* name);
RuntimeString* stringGetter(void* object, int32_t offset);
_Bool checkBoxValueGetter(void* box, int32_t parameter);
_Bool controlEnabledGetter(void* control, int32_t parameter);
RuntimeString* editTextGetter(void* field, int32_t parameter);

/* Offset passed to stringGetter to read a control's name for the trace. */
enum { NameField = 24 };

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$ControlsScene");
KW_STRING(push_button_name, "PushButton");
KW_STRING(check_box_name, "CheckBox");
KW_STRING(popup_menu_name, "PopupMenu");
KW_STRING(edit_field_name, "EditField");
KW_STRING(enabling_binder_name, "enablingBinder");
KW_STRING(string_binder_name, "stringBinder");
KW_STRING(action_event, "Action");
KW_STRING(action_suffix, " Action");
KW_STRING(on_suffix, " Action, checked");
KW_STRING(off_suffix, " Action, unchecked");
KW_STRING(field_label, "Field: ");
KW_STRING(box_name, "Box");
KW_STRING(go_name, "Go");
KW_STRING(colours_name, "Colours");
KW_STRING(field_name, "Field");

/* Traces the control's name joined with a suffix. Both the fetched name and the joined line are
   unlocked after tracing. */
static void TraceControl(void* control, RuntimeString* suffix) {
  RuntimeString* name = stringGetter(control, NameField);
  RuntimeString* line = RuntimeAddString(name, suffix);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(name);
}

/* Action handler of the traced push button: traces "<name> Action" and returns 0. */
static int32_t Pushed(void* control) {
  TraceControl(control, &action_suffix);
  return 0;
}

/* Action handler of the traced check box: the box's value at the time of the event chooses between
   the checked and unchecked suffix. */
static int32_t Toggled(void* control) {
  TraceControl(control, checkBoxValueGetter(control, 0) ? &on_suffix : &off_suffix);
  return 0;
}

/* 0 Window, 1 the scene, 2 to 5 the built-in controls, 6 and 7 the binders, 8 and 9 controls
 * whose Action traces. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(push_button_class, KW_EXISTING_CLASS(&push_button_name));
KW_CLASS_RECORD(check_box_class, KW_EXISTING_CLASS(&check_box_name));
KW_CLASS_RECORD(popup_menu_class, KW_EXISTING_CLASS(&popup_menu_name));
KW_CLASS_RECORD(edit_field_class, KW_EXISTING_CLASS(&edit_field_name));
KW_CLASS_RECORD(enabling_binder_class, KW_EXISTING_CLASS(&enabling_binder_name));
KW_CLASS_RECORD(string_binder_class, KW_EXISTING_CLASS(&string_binder_name));
/* Defines a class of the given instance size over the superclass record at the given index, with
   one event handler bound to the given event name and no constructor. */
#define TRACED_CLASS(record, size, superclass, event, handler)                                              \
  KW_CLASS_RECORD(record, KW_DEFINED_CLASS(size, 0, superclass), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),     \
                  KW_PAIRS(), KW_TRIPLES(event, handler, KW_N(0)), KW_PAIRS(), KW_LIST())
/* Index 8, a push button (record 2) whose Action traces. */
TRACED_CLASS(traced_button_class, 116, 2, &action_event, Pushed);
/* Index 9, a check box (record 3) whose Action traces. */
TRACED_CLASS(traced_box_class, 128, 3, &action_event, Toggled);
/* The order of this list gives the class indices that the superclass numbers above and the window
   block below refer to; reordering it changes which class each index means. */
KW_PROJECT(KW_LIST(window_class, scene_class, push_button_class, check_box_class, popup_menu_class, edit_field_class,
                   enabling_binder_class, string_binder_class, traced_button_class, traced_box_class),
           KW_LIST());

/* Expands to the Name, Left, Top, Width and Height property pairs shared by each control. */
#define PLACE(S, name, left, top, width, height) \
  S("Name") S(name) S("Left") S(left) S("Top") S(top) S("Width") S(width) S("Height") S(height)
/* Controls 0 Box, 1 Go, 2 Colours, 3 Field; binding records: Box enables Go, Colours fills
 * Field. */
#define BOUND(I, S)                                                                                             \
  I(6) I(0) S("Title") S("Binding") S("Frame") S("0") S("Left") S("0") S("Top") S("0") S("Width") S("300")     \
  S("Height") S("130")                                                                                           \
  I(4)                                                                                                           \
  I(9) I(6) PLACE(S, "Box", "10", "10", "140", "20") S("Caption") S("Allow")                                    \
  I(8) I(6) PLACE(S, "Go", "170", "8", "80", "24") S("Caption") S("Go")                                         \
  I(4) I(6) PLACE(S, "Colours", "10", "50", "120", "20") S("InitialValue") S("Red\rGreen\rBlue")                \
  I(5) I(6) PLACE(S, "Field", "150", "50", "120", "22") S("Text") S("before binding")                           \
  I(2)                                                                                                           \
  I(0) S("Box") I(1) S("Go") I(6) S("") S("")                                                                    \
  I(2) S("Colours") I(3) S("Field") I(7) S("") S("")
/* The window's properties, then four controls: a traced box (class 9), a traced button (8), a
   popup menu (4) and an edit field (5). Two binding records follow, each naming a source control
   and a target control by index and name, and giving the binder class: 6, enabling, for Box to Go;
   7, string, for Colours to Field. */
KW_WINDOW_BLOCK(bound_block, BOUND);

/* Hook numbers looked up on the scene, counted from 1 in this order; only Click, Pick and Save are
   used here. */
enum { Click = 1, Key, Pick, Checked, DefaultLook, Pixel, Save };
typedef int32_t (*Hook)(void* scene, ...);
/* The scene object; set in kw_main before any hook is called through Scene. */
static void* scene;

/* Finds the code of a scene hook by number; scene must already exist. */
static Hook Scene(int hook) { return (Hook)RuntimeFindHookCode(scene, hook); }

/* Traces whether Go is enabled, the edit field's text and whether the field is enabled. */
static void TraceState(void* go, void* field) {
  TraceNumber("Go enabled: ", controlEnabledGetter(go, 0));
  RuntimeString* text = editTextGetter(field, 0);
  RuntimeString* line = RuntimeAddString(&field_label, text);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(text);
  TraceNumber("Field enabled: ", controlEnabledGetter(field, 0));
}

void kw_main(void) {
  /* Must run first: the class records in kw_project have to be known before any object or window
     is made. */
  RuntimeInit(kw_project);
  /* An instance of class record 1, the controls scene whose hooks drive clicks and picks. */
  scene = RuntimeNewObject(1);
  void* window = RuntimeCreateWindow(&bound_block, 0);
  RuntimeShowWindow(window);
  void* box = RuntimeControlReference(window, &box_name);
  void* go = RuntimeControlReference(window, &go_name);
  void* colours = RuntimeControlReference(window, &colours_name);
  void* field = RuntimeControlReference(window, &field_name);

  TraceState(go, field);
  Scene(Click)(scene, go, 20, 10); /* disabled: no Action */
  /* Checking the box traces "Box Action, checked", and through the enabling binder it enables Go. */
  Scene(Click)(scene, box, 5, 10);
  TraceState(go, field);
  Scene(Click)(scene, go, 20, 10);
  /* Picking a popup row makes the string binder copy that row's text into the field. */
  Scene(Pick)(scene, colours, 2);
  TraceState(go, field);
  Scene(Pick)(scene, colours, 0);
  /* Unchecking the box disables Go again, so the click that follows traces nothing. */
  Scene(Click)(scene, box, 5, 10);
  TraceState(go, field);
  Scene(Click)(scene, go, 20, 10); /* disabled again */
  TraceNumber("screenshot saved: ", Scene(Save)(scene, window));

  /* Releases the control references before closing and unlocking the window and the scene;
     RuntimeRun comes last. */
  void* held[] = {box, go, colours, field};
  for (int index = 0; index < 4; index++) RuntimeUnlockObject(held[index]);
  RuntimeCloseWindow(window);
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(scene);
  RuntimeRun();
}
