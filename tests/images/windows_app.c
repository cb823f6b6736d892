/* Windows of several frame kinds from description blocks: a document window with two controls,
 * a floating palette and a tool window that it owns, and a movable modal dialog run modally
 * while a click on the document is refused. Closing the document closes what it owns first. */
#include "image_services.h"

/* Engine routines called directly. windowTitleGetter hands back a string that the caller unlocks,
   as TraceEvent and WindowCancelClose do. */
void RuntimeShowWindow(void* window);
void RuntimeShowModal(void* window);
int32_t getWindowCount(void);
int32_t windowControlCountGetter(void* window, int32_t parameter);
RuntimeString* windowTitleGetter(void* window, int32_t parameter);

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$WindowScene");
KW_STRING(colour_name, "Sys$ColourControl");
KW_STRING(traced_name, "TracedWindow");
KW_STRING(open_event, "Open");
KW_STRING(close_event, "Close");
KW_STRING(cancel_event, "CancelClose");
KW_STRING(open_suffix, " Open");
KW_STRING(close_suffix, " Close");
KW_STRING(cancel_suffix, " CancelClose");

/* Used only by WindowCancelClose, and only for the dialog. The first close asked of the dialog
   takes it from 1 to 0 and is refused; later ones are accepted. */
static int refusals = 1; /* the dialog refuses its first close */

/* Joins the window's title and the suffix into one trace line, for example "Document" and " Open"
   give "Document Open". Both the title and the joined string are unlocked after tracing. */
static void TraceEvent(void* window, RuntimeString* suffix) {
  RuntimeString* title = windowTitleGetter(window, 0);
  RuntimeString* line = RuntimeAddString(title, suffix);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(title);
}

static int32_t WindowOpen(void* window) {
  TraceEvent(window, &open_suffix);
  return 0;
}

static int32_t WindowClose(void* window) {
  TraceEvent(window, &close_suffix);
  return 0;
}

/* Traces " CancelClose" for every window. A non-zero return refuses the close. */
static int32_t WindowCancelClose(void* window) {
  TraceEvent(window, &cancel_suffix);
  RuntimeString* title = windowTitleGetter(window, 0);
  /* The title's characters start at buffer[1], after its length byte, so this matches titles that
     begin "Di". Of these four windows only "Dialog" does, since "Document" has 'o' second. Because
     of the short-circuit, refusals drops only for the dialog: 1 > 0 refuses and leaves 0, then 0 >
     0 accepts. */
  int refuse = title && title->buffer[1] == 'D' && title->buffer[2] == 'i' && refusals-- > 0;
  RuntimeUnlockString(title);
  return refuse;
}

/* 0 Window, 1 the scene, 2 the colour control, 3 a window class whose events write the trace. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(colour_class, KW_EXISTING_CLASS(&colour_name));
/* Built on class 0 (Window). Its Open, Close and CancelClose events run the three handlers above,
   so each window of this class writes its events to the trace. */
KW_CLASS_RECORD(traced_class, KW_DEFINED_CLASS(108, &traced_name, 0), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(),
                KW_TRIPLES(&open_event, WindowOpen, KW_N(0), &close_event, WindowClose, KW_N(0), &cancel_event,
                           WindowCancelClose, KW_N(0)),
                KW_PAIRS(), KW_LIST());
/* A class's place in this list is its index. RuntimeNewObject(1) and the class numbers in the
   window blocks refer to it. */
KW_PROJECT(KW_LIST(window_class, scene_class, colour_class, traced_class), KW_LIST());

/* A window block starts with the count of its Name/value pairs (8), then its class (3, the traced
   window), then the pairs. Next come the control count (2) and, for each control, its class (2,
   the colour control), its pair count (6) and its pairs. TabPanelIndex 0 paints red and 2 paints
   blue. */
#define DOCUMENT(I, S)                                                                                        \
  I(8) I(3) S("Title") S("Document") S("Frame") S("0") S("Left") S("0") S("Top") S("0") S("Width") S("320")  \
  S("Height") S("200") S("CloseBox") S("True") S("GrowIcon") S("True")                                        \
  I(2)                                                                                                        \
  I(2) I(6) S("Name") S("Red") S("Left") S("10") S("Top") S("10") S("Width") S("100") S("Height") S("60")     \
  S("TabPanelIndex") S("0")                                                                                   \
  I(2) I(6) S("Name") S("Blue") S("Left") S("120") S("Top") S("10") S("Width") S("100") S("Height") S("60")   \
  S("TabPanelIndex") S("2")                                                                                   \
  I(0)
#define PALETTE(I, S)                                                                                         \
  I(7) I(3) S("Title") S("Palette") S("Frame") S("3") S("Left") S("400") S("Top") S("0") S("Width") S("120")  \
  S("Height") S("80") S("CloseBox") S("True") I(0) I(0)
#define TOOL(I, S)                                                                                            \
  I(7) I(3) S("Title") S("Tool") S("Frame") S("6") S("Left") S("600") S("Top") S("300") S("Width") S("150")   \
  S("Height") S("100") S("CloseBox") S("True") I(0) I(0)
/* No Left, Top or CloseBox here, only the four pairs that its count of 4 announces. */
#define DIALOG(I, S)                                                                                          \
  I(4) I(3) S("Title") S("Dialog") S("Frame") S("1") S("Width") S("200") S("Height") S("100") I(0) I(0)

KW_WINDOW_BLOCK(document_block, DOCUMENT);
KW_WINDOW_BLOCK(palette_block, PALETTE);
KW_WINDOW_BLOCK(tool_block, TOOL);
KW_WINDOW_BLOCK(dialog_block, DIALOG);

/* RuntimeCreateWindow fills each variable with its window. The engine clears dialog once the
   dialog has closed, which the trace checks. */
static void* document;
static void* palette;
static void* tool;
static void* dialog;

/* Hook identifiers, in the order in which the scene class registers its hooks, starting from 1. */
enum { Tree = 1, Save, Pixel, Click, PostClose, Beeps };
/* Variadic because the hooks take different arguments after the scene: none, a window, or a window
   with x and y. */
typedef int32_t (*Hook)(void* scene, ...);
static void* scene;

static int32_t Call(int hook, void* window) { return ((Hook)RuntimeFindHookCode(scene, hook))(scene, window); }

void kw_main(void) {
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(1);
  /* References returned by RuntimeCreateWindow. They stay held until just before the event loop. */
  void* made[4];
  made[0] = RuntimeCreateWindow(&document_block, &document);
  made[1] = RuntimeCreateWindow(&palette_block, &palette);
  made[2] = RuntimeCreateWindow(&tool_block, &tool);
  /* Counted before any window is shown and before the dialog exists. */
  TraceNumber("windows: ", getWindowCount());
  TraceNumber("document controls: ", windowControlCountGetter(document, 0));
  RuntimeShowWindow(document);
  RuntimeShowWindow(palette);
  RuntimeShowWindow(tool);
  made[3] = RuntimeCreateWindow(&dialog_block, &dialog);
  RuntimeShowWindow(dialog);
  Call(Tree, 0);
  /* Red spans 10..110 by 10..70, so (20, 20) lies inside it. Blue starts at x 120, so (130, 20)
     lies inside it. A failed read gives -1, which compares false. */
  TraceNumber("red control: ", ((Hook)RuntimeFindHookCode(scene, Pixel))(scene, document, 20, 20) == 0xFF0000);
  TraceNumber("blue control: ", ((Hook)RuntimeFindHookCode(scene, Pixel))(scene, document, 130, 20) == 0x0000FF);
  TraceNumber("screenshot saved: ", Call(Save, 0));

  /* While the dialog runs modally: a click on the document, then two closes (the first refused). */
  Call(Click, document);
  /* Both closes wait in the queue until the modal loop runs. The first is refused by
     WindowCancelClose, and the second closes the dialog and ends RuntimeShowModal. */
  Call(PostClose, dialog);
  Call(PostClose, dialog);
  RuntimeShowModal(dialog);
  /* The click queued on the document arrives while the dialog is modal. */
  TraceNumber("beeps while modal: ", Call(Beeps, 0));
  TraceNumber("dialog variable cleared: ", dialog == 0);
  TraceNumber("windows: ", getWindowCount());

  /* The document's close box: what it owns closes first, then the last window ends the loop. */
  Call(PostClose, document);
  /* Only the references from creation are released. The window variables still point at the
     windows that remain open. */
  for (int index = 0; index < 4; index++) RuntimeUnlockObject(made[index]);
  RuntimeUnlockObject(scene);
  /* The event loop handles the queued close of the document. */
  RuntimeRun();
}
