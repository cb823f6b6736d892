/* A window of built-in controls from its description block: push buttons with the default and
 * cancel roles, a check box, radio buttons in a group box, a popup menu, static text and shapes.
 * Clicks and keys reach them through the test interface; their Action and Change events write
 * the trace, and the window is left as a screenshot (runs/image_controls/controls.png). */
#include "image_services.h"

/* Runtime services declared by hand; C links them by name alone, so these signatures must agree
   with the runtime's. Every trailing int32_t parameter here is passed 0. */
void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
void* RuntimeControlReference(void* window, RuntimeString* name);
_Bool checkBoxValueGetter(void* box, int32_t parameter);
RuntimeString* popupTextGetter(void* popup, int32_t parameter);
void RuntimePopupSelectionSetter(void* popup, int32_t parameter, int32_t row);
int32_t RuntimePopupSelectionGetter(void* popup, int32_t parameter);

/* Windows virtual-key codes for the space bar and the up arrow, handed unchanged to the scene's
   Key hook, which passes them to kwtesting::PressKey. */
enum { SpaceKey = 0x20, UpKey = 0x26 };

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$ControlsScene");
KW_STRING(push_button_name, "PushButton");
KW_STRING(check_box_name, "CheckBox");
KW_STRING(radio_button_name, "RadioButton");
KW_STRING(group_box_name, "GroupBox");
KW_STRING(popup_menu_name, "PopupMenu");
KW_STRING(static_text_name, "StaticText");
KW_STRING(rectangle_name, "Rectangle");
KW_STRING(oval_name, "Oval");
KW_STRING(line_name, "Line");
KW_STRING(round_rectangle_name, "RoundRectangle");
KW_STRING(action_event, "Action");
KW_STRING(change_event, "Change");
/* Suffixes handed to TraceControlEvent; the Change one ends in ": " ahead of the row text that
   Picked passes with it. */
KW_STRING(action_suffix, " Action");
KW_STRING(change_suffix, " Change: ");
KW_STRING(on_suffix, " Action, checked");
KW_STRING(off_suffix, " Action, unchecked");
/* Names for RuntimeControlReference; "ok" and "BOX" differ in case from the Name properties "OK"
   and "Box" in the window block. */
KW_STRING(ok_name, "ok");
KW_STRING(cancel_name, "Cancel");
KW_STRING(box_name, "BOX");
KW_STRING(first_name, "First");
KW_STRING(second_name, "Second");
KW_STRING(colours_name, "Colours");


/* Action handler of the traced button and radio classes: the Action suffix with no extra text. */
static int32_t Pushed(void* control) {
  TraceControlEvent(control, &action_suffix, 0);
  return 0;
}

/* Reads the box's value at the moment Action fires and chooses the checked or unchecked suffix
   from it. */
static int32_t Toggled(void* control) {
  TraceControlEvent(control, checkBoxValueGetter(control, 0) ? &on_suffix : &off_suffix, 0);
  return 0;
}

/* Change handler of the traced popup: the getter's string for the selected row is traced, then
   released. */
static int32_t Picked(void* control) {
  RuntimeString* text = popupTextGetter(control, 0);
  TraceControlEvent(control, &change_suffix, text);
  RuntimeUnlockString(text);
  return 0;
}

/* 0 Window, 1 the scene, 2 to 11 the built-in controls, 12 to 15 controls whose events trace. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(push_button_class, KW_EXISTING_CLASS(&push_button_name));
KW_CLASS_RECORD(check_box_class, KW_EXISTING_CLASS(&check_box_name));
KW_CLASS_RECORD(radio_button_class, KW_EXISTING_CLASS(&radio_button_name));
KW_CLASS_RECORD(group_box_class, KW_EXISTING_CLASS(&group_box_name));
KW_CLASS_RECORD(popup_menu_class, KW_EXISTING_CLASS(&popup_menu_name));
KW_CLASS_RECORD(static_text_class, KW_EXISTING_CLASS(&static_text_name));
KW_CLASS_RECORD(rectangle_class, KW_EXISTING_CLASS(&rectangle_name));
KW_CLASS_RECORD(oval_class, KW_EXISTING_CLASS(&oval_name));
KW_CLASS_RECORD(line_class, KW_EXISTING_CLASS(&line_name));
KW_CLASS_RECORD(round_rectangle_class, KW_EXISTING_CLASS(&round_rectangle_name));
/* A class extending the project class at index superclass and answering one event with handler;
   the uses differ only in size, superclass and event. */
#define TRACED_CLASS(record, size, superclass, event, handler)                                              \
  KW_CLASS_RECORD(record, KW_DEFINED_CLASS(size, 0, superclass), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),     \
                  KW_PAIRS(), KW_TRIPLES(event, handler, KW_N(0)), KW_PAIRS(), KW_LIST())
/* Superclass indices follow the KW_PROJECT list: 2 is PushButton, 3 CheckBox, 4 RadioButton, 6
   PopupMenu; these four classes land at indices 12 to 15. */
TRACED_CLASS(traced_button_class, 116, 2, &action_event, Pushed);
TRACED_CLASS(traced_box_class, 128, 3, &action_event, Toggled);
TRACED_CLASS(traced_radio_class, 120, 4, &action_event, Pushed);
TRACED_CLASS(traced_popup_class, 116, 6, &change_event, Picked);
/* Order matters: RuntimeNewObject, TRACED_CLASS and the window block all count positions in this
   list. No project items follow. */
KW_PROJECT(KW_LIST(window_class, scene_class, push_button_class, check_box_class, radio_button_class, group_box_class,
                   popup_menu_class, static_text_class, rectangle_class, oval_class, line_class, round_rectangle_class,
                   traced_button_class, traced_box_class, traced_radio_class, traced_popup_class),
           KW_LIST());

#define PLACE(S, name, left, top, width, height) \
  S("Name") S(name) S("Left") S(left) S("Top") S(top) S("Width") S(width) S("Height") S(height)
/* Each control is its class index, its number of property pairs, then the pairs: OK is I(12) I(7),
   the traced button with Name, Left, Top, Width, Height, Caption and Default. The I(12) before it
   counts the twelve controls. */
#define CONTROLS(I, S)                                                                                              \
  I(6) I(0) S("Title") S("Controls") S("Frame") S("0") S("Left") S("0") S("Top") S("0") S("Width") S("360")       \
  S("Height") S("250")                                                                                             \
  I(12)                                                                                                            \
  I(12) I(7) PLACE(S, "OK", "260", "10", "80", "24") S("Caption") S("OK") S("Default") S("True")                  \
  I(12) I(7) PLACE(S, "Cancel", "260", "44", "80", "24") S("Caption") S("Cancel") S("Cancel") S("True")           \
  I(13) I(6) PLACE(S, "Box", "10", "10", "140", "20") S("Caption") S("Check me")                                  \
  I(5) I(6) PLACE(S, "Group", "10", "40", "150", "80") S("Caption") S("Choices")                                  \
  I(14) I(7) PLACE(S, "First", "20", "60", "120", "20") S("Caption") S("First") S("Value") S("True")              \
  I(14) I(6) PLACE(S, "Second", "20", "84", "120", "20") S("Caption") S("Second")                                 \
  I(15) I(6) PLACE(S, "Colours", "170", "10", "80", "20") S("InitialValue") S("Red\rGreen\rBlue")                 \
  I(7) I(8) PLACE(S, "Label", "10", "130", "200", "20") S("Text") S("Static text, blue") S("TextColor") S("255")   \
  S("TextSize") S("12")                                                                                            \
  I(8) I(9) PLACE(S, "Rect", "180", "60", "70", "50") S("FillColor") S("16776960") S("BorderWidth") S("2")        \
  S("TopLeftColor") S("16777215") S("BottomRightColor") S("8421504")                                              \
  I(9) I(8) PLACE(S, "Oval", "260", "80", "80", "50") S("FillColor") S("65280") S("BorderWidth") S("2")           \
  S("BorderColor") I(0)                                                                                            \
  I(10) I(7) S("Name") S("Line") S("X1") S("10") S("Y1") S("170") S("X2") S("340") S("Y2") S("170")               \
  S("BorderWidth") S("3") S("LineColor") S("16711680")                                                           \
  I(11) I(10) PLACE(S, "Round", "10", "185", "150", "50") S("FillColor") S("16744448") S("BorderWidth") S("1")    \
  S("BorderColor") I(0) S("OvalWidth") S("20") S("OvalHeight") S("20")                                            \
  I(0)
KW_WINDOW_BLOCK(controls_block, CONTROLS);

/* Hook numbers from 1 in the order controls_scene.cpp registers them: Click, Key, Pick, Checked,
   DefaultLook, Pixel, Save. */
enum { Click = 1, Key, Pick, Checked, DefaultLook, Pixel, Save };
typedef int32_t (*Hook)(void* scene, ...);
static void* scene;

static Hook Scene(int hook) { return (Hook)RuntimeFindHookCode(scene, hook); }

void kw_main(void) {
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(1);
  void* window = RuntimeCreateWindow(&controls_block, 0);
  RuntimeShowWindow(window);
  void* ok = RuntimeControlReference(window, &ok_name);
  void* cancel = RuntimeControlReference(window, &cancel_name);
  void* box = RuntimeControlReference(window, &box_name);
  void* first = RuntimeControlReference(window, &first_name);
  void* second = RuntimeControlReference(window, &second_name);
  void* colours = RuntimeControlReference(window, &colours_name);

  /* DefaultLook answers 1 when the native button's style type is BS_DEFPUSHBUTTON; OK starts with
     Default True. */
  TraceNumber("OK has the default look: ", Scene(DefaultLook)(scene, ok));
  /* (20, 10) is inside both 80 by 24 buttons; each click is handled before the hook returns, so
     Pushed has traced by the next line. */
  Scene(Click)(scene, ok, 20, 10);
  Scene(Click)(scene, cancel, 20, 10);
  TraceNumber("with Cancel focused, OK has the default look: ", Scene(DefaultLook)(scene, ok));
  TraceNumber("with Cancel focused, Cancel has the default look: ", Scene(DefaultLook)(scene, cancel));
  /* (5, 10) lies in the 140 by 20 box: the click fires Toggled and leaves Box focused for the next
     check. */
  Scene(Click)(scene, box, 5, 10);
  TraceNumber("with Box focused, OK has the default look: ", Scene(DefaultLook)(scene, ok));
  /* Pressed with Box focused, so the trace shows whether space toggles it a second time. */
  Scene(Key)(scene, SpaceKey);
  /* First starts with Value True; clicking Second in the same group box lets the two Checked reads
     show whether the check moved. */
  Scene(Click)(scene, second, 5, 10);
  TraceNumber("First checked: ", Scene(Checked)(scene, first));
  TraceNumber("Second checked: ", Scene(Checked)(scene, second));
  /* Two clicks: one drops the list and one picks row 2, so Change fires through the test interface
     and Picked traces the row. */
  Scene(Pick)(scene, colours, 2);
  Scene(Key)(scene, UpKey);
  RuntimePopupSelectionSetter(colours, 0, 0);
  TraceNumber("Colours ListIndex, set from code without a Change: ", RuntimePopupSelectionGetter(colours, 0));
  /* Rect is at 180, 60 and 70 by 50: 215, 85 is its middle and 249, 109 (180 + 70 - 1, 60 + 50 -
     1) its last pixel. Pixel answers 0x00RRGGBB, or -1 when unreadable. */
  TraceColour("rectangle fill: ", Scene(Pixel)(scene, window, 215, 85));
  TraceColour("rectangle top left: ", Scene(Pixel)(scene, window, 180, 60));
  TraceColour("rectangle bottom right: ", Scene(Pixel)(scene, window, 249, 109));
  /* Oval at 260, 80 and 80 by 50 centres on 300, 105; the line runs along y 170; Round at 10, 185
     and 150 by 50 centres on 85, 210. */
  TraceColour("oval: ", Scene(Pixel)(scene, window, 300, 105));
  TraceColour("line: ", Scene(Pixel)(scene, window, 100, 170));
  TraceColour("round rectangle: ", Scene(Pixel)(scene, window, 85, 210));
  TraceNumber("screenshot saved: ", Scene(Save)(scene, window));

  void* held[] = {ok, cancel, box, first, second, colours};
  for (int index = 0; index < 6; index++) RuntimeUnlockObject(held[index]);
  RuntimeCloseWindow(window);
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(scene);
  /* Runs last, after the window is closed and every object here is unlocked. */
  RuntimeRun();
}
