/* An application in an MDI frame: its document windows become the frame's children, a modal
 * dialog stays a top-level window owned by the frame, and the frame's close box asks every
 * window and ends the application. */
#include "image_services.h"

void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
int32_t getWindowCount(void);
RuntimeString* windowTitleGetter(void* window, int32_t parameter);

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$WindowScene");
KW_STRING(traced_name, "TracedWindow");
KW_STRING(open_event, "Open");
KW_STRING(close_event, "Close");
KW_STRING(cancel_event, "CancelClose");
KW_STRING(close_suffix, " Close");
KW_STRING(cancel_suffix, " CancelClose");

static void TraceEvent(void* window, RuntimeString* suffix) {
  RuntimeString* title = windowTitleGetter(window, 0);
  RuntimeString* line = RuntimeAddString(title, suffix);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(title);
}

static int32_t WindowOpen(void* window) { (void)window; return 0; }
static int32_t WindowClose(void* window) { TraceEvent(window, &close_suffix); return 0; }
static int32_t WindowCancelClose(void* window) { TraceEvent(window, &cancel_suffix); return 0; }

KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(traced_class, KW_DEFINED_CLASS(108, &traced_name, 0), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(),
                KW_TRIPLES(&open_event, WindowOpen, KW_N(0), &close_event, WindowClose, KW_N(0), &cancel_event,
                           WindowCancelClose, KW_N(0)),
                KW_PAIRS(), KW_LIST());

/* The settings stream: pane layout, two reserved and script words, no file types, no reserved
 * strings, MDI on, the frame's caption. */
static const struct {
  uint32_t kind;
  uint32_t unused;
  uint32_t length;
  unsigned char bytes[21];
} settings = {4, 0, 21, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 'W', 'o', 'r', 'k', 'r', 'o', 'o', 'm'}};

KW_PROJECT(KW_LIST(window_class, scene_class, traced_class), KW_LIST(&settings));

#define FIRST(I, S)                                                                                           \
  I(6) I(2) S("Title") S("First") S("Left") S("10") S("Top") S("10") S("Width") S("200") S("Height") S("120") \
  S("Placement") S("4") I(0) I(0)
#define SECOND(I, S)                                                                                          \
  I(5) I(2) S("Title") S("Second") S("Left") S("40") S("Top") S("40") S("Width") S("200") S("Height") S("120") \
  I(0) I(0)
#define DIALOG(I, S) I(4) I(2) S("Title") S("Dialog") S("Frame") S("1") S("Width") S("160") S("Height") S("80") I(0) I(0)

KW_WINDOW_BLOCK(first_block, FIRST);
KW_WINDOW_BLOCK(second_block, SECOND);
KW_WINDOW_BLOCK(dialog_block, DIALOG);

static void* first;
static void* second;
static void* dialog;

enum { Tree = 1, Save, Pixel, Click, PostClose, Beeps, Frame };
typedef int32_t (*Hook)(void* scene, ...);

void kw_main(void) {
  RuntimeInit(kw_project);
  void* scene = RuntimeNewObject(1);
  void* made[3];
  made[0] = RuntimeCreateWindow(&first_block, &first);
  made[1] = RuntimeCreateWindow(&second_block, &second);
  made[2] = RuntimeCreateWindow(&dialog_block, &dialog);
  RuntimeShowWindow(first);
  RuntimeShowWindow(second);
  RuntimeShowWindow(dialog);
  TraceNumber("windows: ", getWindowCount());
  ((Hook)RuntimeFindHookCode(scene, Tree))(scene);
  RuntimeCloseWindow(dialog);
  /* Closing the frame asks the two documents, then closes them. */
  ((Hook)RuntimeFindHookCode(scene, Frame))(scene);
  for (int index = 0; index < 3; index++) RuntimeUnlockObject(made[index]);
  RuntimeUnlockObject(scene);
  RuntimeRun();
}
