/* Input to a window with two controls: the mouse enters the window and crosses the controls,
 * Tab and Shift+Tab move the focus, a key reaches the window's KeyDown translated, a drag that
 * MouseDown answers true for is tracked to its release; the window paints through its Paint
 * event, and the application's MouseCursor is the one shown over it. */
#include "image_services.h"

void* RuntimeCreateWindow(const void* block, void** variable);
void* getAppObject(void);
void* getWatchCursor(void);
void appMouseCursorSetter(void* application, int32_t parameter, void* cursor);
RuntimeString* stringGetter(void* object, int32_t offset);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t color);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t width, int32_t height);

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$InputScene");
KW_STRING(focus_name, "Sys$FocusControl");
KW_STRING(traced_window_name, "TracedWindow");
KW_STRING(traced_control_name, "TracedControl");
KW_STRING(key_down_event, "KeyDown");
KW_STRING(mouse_down_event, "MouseDown");
KW_STRING(mouse_drag_event, "MouseDrag");
KW_STRING(mouse_up_event, "MouseUp");
KW_STRING(mouse_move_event, "MouseMove");
KW_STRING(mouse_enter_event, "MouseEnter");
KW_STRING(mouse_exit_event, "MouseExit");
KW_STRING(paint_event, "Paint");
KW_STRING(close_event, "Close");

/* Hook numbers for RuntimeFindHookCode, counted from 1 in the order the scene class registers
   Move, Drag, Key, Close, Cursor, Pixel and Save. */
enum { Move = 1, Drag, Key, Close, Cursor, Pixel, Save };
enum { VkTab = 9, VkLeft = 0x25 };
/* Each hook is called with the scene first, then the arguments of the scene function it names. */
typedef int32_t (*Hook)(void* scene, ...);
static void* scene;
static void* window;

/* Looks the hook up on the scene object at every call, so scene must already exist. */
static Hook HookOf(int hook) { return (Hook)RuntimeFindHookCode(scene, hook); }

/* Writes who, what and, when withPoint is set, " x,y" (0 <= x, y < 1000). */
static void TraceEvent(RuntimeString* who, const char* what, int withPoint, int32_t x, int32_t y) {
  /* Builds a length-prefixed string in place: slot 0 gets the count, so text starts at 1;
     "Window", "MouseDown" and 150,150 end with length 25 and a count byte of 24. */
  char buffer[100];
  int length = 1;
  /* A nil who writes only the space, and a longer name is cut at 39 characters. */
  for (int32_t index = 0; who && index < who->length && length < 40; index++) buffer[length++] = who->buffer[1 + index];
  buffer[length++] = ' ';
  while (*what && length < 80) buffer[length++] = *what++;
  if (withPoint) {
    buffer[length++] = ' ';
    length = AppendSmallNumber(buffer, length, x);
    buffer[length++] = ',';
    length = AppendSmallNumber(buffer, length, y);
  }
  buffer[length] = 0;
  buffer[0] = (char)(length - 1);
  /* Capacity counts the terminating zero and length leaves out the count byte; the string lives on
     this stack frame, so it must not outlive the call. */
  RuntimeString text = {2, buffer, length + 1, length - 1}; /* borrowed by lineTrace */
  lineTrace(&text);
}

KW_STRING(window_label, "Window");
/* Window events always carry the fixed label "Window", not the window's Name field. */
static void TraceWindow(const char* what) { TraceEvent(&window_label, what, 0, 0, 0); }
static void TraceWindowPoint(const char* what, int32_t x, int32_t y) { TraceEvent(&window_label, what, 1, x, y); }

static void TraceControl(void* control, const char* what, int withPoint, int32_t x, int32_t y) {
  RuntimeString* name = stringGetter(control, 24); /* the Name field */
  TraceEvent(name, what, withPoint, x, y);
  RuntimeUnlockString(name);
}

static int32_t WindowKeyDown(void* self, RuntimeString* key) {
  (void)self;
  /* A one-character key is traced as that character's code; a nil or longer key traces -1. */
  TraceNumber("Window KeyDown ", key && key->length == 1 ? (unsigned char)key->buffer[1] : -1);
  return 0;
}
static int32_t WindowMouseDown(void* self, int32_t x, int32_t y) {
  (void)self;
  TraceWindowPoint("MouseDown", x, y);
  return 1; /* track the drag */
}
static int32_t WindowMouseDrag(void* self, int32_t x, int32_t y) {
  (void)self;
  TraceWindowPoint("MouseDrag", x, y);
  return 0;
}
static int32_t WindowMouseUp(void* self, int32_t x, int32_t y) {
  (void)self;
  TraceWindowPoint("MouseUp", x, y);
  return 0;
}
static int32_t WindowMouseMove(void* self, int32_t x, int32_t y) {
  (void)self;
  TraceWindowPoint("MouseMove", x, y);
  return 0;
}
static int32_t WindowMouseEnter(void* self) {
  (void)self;
  TraceWindow("MouseEnter");
  /* Reads the cursor on screen as the mouse enters; kw_main made the watch cursor the
     application's MouseCursor before creating the window. */
  TraceNumber("cursor: ", HookOf(Cursor)(scene));
  return 0;
}
static int32_t WindowMouseExit(void* self) {
  (void)self;
  TraceWindow("MouseExit");
  return 0;
}

/* The first paint draws a red corner and queues the input; later paints draw the corner again. */
static int painted;
static int32_t WindowPaint(void* self, void* g) {
  /* The corner is filled on every paint, before the painted test, so repaints keep it for the
     pixel check in WindowClose. */
  graphicsForeColorSetter(g, 0, 0xFF0000);
  RuntimeGraphicsFillRect(g, 0, 0, 10, 10);
  /* With post-increment, only the first call, when painted is 0, goes on to queue the input. */
  if (painted++) return 0;
  TraceWindow("Paint");
  /* In client points, 5,5 lies outside both controls, 20,20 inside First (10 to 60 by 10 to 50)
     and 80,20 inside Second (70 to 120), so the mouse crosses First and then Second. */
  HookOf(Move)(scene, self, 5, 5);
  HookOf(Move)(scene, self, 20, 20);
  HookOf(Move)(scene, self, 80, 20);
  /* Tab, the Left arrow, then Tab with modifier 1, Shift, to move the focus back. */
  HookOf(Key)(scene, VkTab, 0);
  HookOf(Key)(scene, VkLeft, 0);
  HookOf(Key)(scene, VkTab, 1);
  /* The drag from 150,150 to 170,160 stays clear of both controls, so it reaches the window's
     MouseDown, and the true answer there keeps MouseDrag and MouseUp coming. */
  HookOf(Drag)(scene, self, 150, 150, 170, 160);
  /* Close is queued last, so the close message follows all the other queued input. */
  HookOf(Close)(scene, self);
  return 0;
}

static int32_t WindowClose(void* self) {
  TraceWindow("Close");
  /* Save pumps pending messages before writing the screenshot, so the controls are painted before
     the pixels below are read. */
  TraceNumber("screenshot saved: ", HookOf(Save)(scene));
  /* 5,5 lies in the red corner and 30,30 inside First, whose pane paints 0x808080; Pixel returns
     -1 on failure, which matches neither. */
  TraceNumber("red corner: ", HookOf(Pixel)(scene, self, 5, 5) == 0xFF0000);
  TraceNumber("grey control: ", HookOf(Pixel)(scene, self, 30, 30) == 0x808080);
  return 0;
}

static int32_t ControlMouseEnter(void* self) {
  TraceControl(self, "MouseEnter", 0, 0, 0);
  return 0;
}
static int32_t ControlMouseExit(void* self) {
  TraceControl(self, "MouseExit", 0, 0, 0);
  return 0;
}
static int32_t ControlMouseMove(void* self, int32_t x, int32_t y) {
  TraceControl(self, "MouseMove", 1, x, y);
  return 0;
}

/* 0 Window, 1 the scene, 2 the focus control, 3 the traced window, 4 the traced control. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(focus_class, KW_EXISTING_CLASS(&focus_name));
/* A derived window class whose nine event handlers all write the trace; the window block uses it
   as class 3. */
KW_CLASS_RECORD(traced_window_class, KW_DEFINED_CLASS(108, &traced_window_name, 0), KW_NO_CONSTRUCTOR, KW_N(0),
                KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&key_down_event, WindowKeyDown, KW_N(0), &mouse_down_event, WindowMouseDown, KW_N(0),
                           &mouse_drag_event, WindowMouseDrag, KW_N(0), &mouse_up_event, WindowMouseUp, KW_N(0),
                           &mouse_move_event, WindowMouseMove, KW_N(0), &mouse_enter_event, WindowMouseEnter, KW_N(0),
                           &mouse_exit_event, WindowMouseExit, KW_N(0), &paint_event, WindowPaint, KW_N(0),
                           &close_event, WindowClose, KW_N(0)),
                KW_PAIRS(), KW_LIST());
/* A control class whose enter, exit and move handlers write the trace; both controls in the block
   are class 4. */
KW_CLASS_RECORD(traced_control_class, KW_DEFINED_CLASS(88, &traced_control_name, 2), KW_NO_CONSTRUCTOR, KW_N(0),
                KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&mouse_enter_event, ControlMouseEnter, KW_N(0), &mouse_exit_event, ControlMouseExit,
                           KW_N(0), &mouse_move_event, ControlMouseMove, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_PROJECT(KW_LIST(window_class, scene_class, focus_class, traced_window_class, traced_control_class), KW_LIST());

/* A document window whose client area lies at (100, 100), 300 x 200, with two controls. */
#define INPUT_WINDOW(I, S)                                                                                    \
  I(6) I(3) S("Title") S("Input") S("Frame") S("0") S("Left") S("90") S("Top") S("50") S("Width") S("300")    \
  S("Height") S("200")                                                                                        \
  I(2)                                                                                                        \
  I(4) I(5) S("Name") S("First") S("Left") S("10") S("Top") S("10") S("Width") S("50") S("Height") S("40")    \
  I(4) I(5) S("Name") S("Second") S("Left") S("70") S("Top") S("10") S("Width") S("50") S("Height") S("40")   \
  I(0)

KW_WINDOW_BLOCK(input_block, INPUT_WINDOW);

void kw_main(void) {
  RuntimeInit(kw_project);
  /* The scene, class 1, is made before the window because the Paint and MouseEnter handlers call
     its hooks. */
  scene = RuntimeNewObject(1);
  void* application = getAppObject();
  void* watch = getWatchCursor();
  /* The watch cursor becomes the application's MouseCursor, and the local references to both are
     then released. */
  appMouseCursorSetter(application, 0, watch);
  RuntimeUnlockObject(watch);
  RuntimeUnlockObject(application);
  /* RuntimeCreateWindow also stores the window in the file's window variable; the returned
     reference is released at once. */
  void* made = RuntimeCreateWindow(&input_block, &window);
  RuntimeUnlockObject(made);
  /* The run loop delivers the Paint that queues the input, and the scene is released only after
     the loop returns. */
  RuntimeRun();
  RuntimeUnlockObject(scene);
}
