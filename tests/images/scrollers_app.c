/* Scroll bars, sliders, a tab panel, progress bars, a canvas and a timer on one window, driven
 * through the scene's hooks: arrow, page and thumb use with and without LiveScroll, values set
 * from code, tabs chosen by a click and by code showing their controls, a click on the canvas and
 * a scroll that carries the progress bar lying on it. A single-shot timer then moves a progress
 * bar, saves the screenshot and closes the window, which ends the run. */
#include "image_services.h"

void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);
RuntimeString* stringGetter(void* object, int32_t offset);
int32_t scrollerPropGetter(void* scroller, int32_t selector);
void scrollerPropSetter(void* scroller, int32_t selector, int32_t value);
int32_t tabPanelValueGetter(void* panel, int32_t parameter);
void tabPanelValueSetter(void* panel, int32_t parameter, int32_t value);
int32_t progressValueGetter(void* bar, int32_t parameter);
void progressValueSetter(void* bar, int32_t parameter, int32_t value);
void canvasScroll(void* canvas, int32_t dx, int32_t dy, int32_t x, int32_t y, int32_t width, int32_t height);
int32_t ctlPosGetter(void* control, int32_t selector);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t width, int32_t height);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t color);
int32_t graphicsWidthGetter(void* g, int32_t parameter);
int32_t graphicsHeightGetter(void* g, int32_t parameter);

enum { NameField = 24, ValueSelector = 1, TopSelector = 1 };

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$ScrollerScene");
KW_STRING(scroll_bar_name, "ScrollBar");
KW_STRING(slider_name, "Slider");
KW_STRING(progress_bar_name, "ProgressBar");
KW_STRING(tab_panel_name, "TabPanel");
KW_STRING(canvas_name, "Canvas");
KW_STRING(timer_name, "Timer");
KW_STRING(traced_scroll_bar_name, "TracedScrollBar");
KW_STRING(traced_slider_name, "TracedSlider");
KW_STRING(traced_progress_name, "TracedProgressBar");
KW_STRING(traced_tabs_name, "TracedTabPanel");
KW_STRING(traced_canvas_name, "TracedCanvas");
KW_STRING(finisher_name, "Finisher");
KW_STRING(open_event, "Open");
KW_STRING(value_changed_event, "ValueChanged");
KW_STRING(change_event, "Change");
KW_STRING(paint_event, "Paint");
KW_STRING(mouse_down_event, "MouseDown");
KW_STRING(mouse_up_event, "MouseUp");
KW_STRING(action_event, "Action");
KW_STRING(value_text, " value ");
KW_STRING(tab_text, " tab ");
KW_STRING(vertical_name, "Vertical");
KW_STRING(horizontal_name, "Horizontal");
KW_STRING(inner_name, "Inner");
KW_STRING(tabs_name, "Tabs");
KW_STRING(progress_name, "Progress");
KW_STRING(on_canvas_name, "OnCanvas");
KW_STRING(canvas_control_name, "Canvas");
KW_STRING(timer_fired, "timer fired");

static void* window;
static void* scene;
static void* vertical;
static void* horizontal;
static void* inner;
static void* tabs;
static void* progress;
static void* on_canvas;
static void* canvas;

/* Writes the control's name, a text and a number. */
static void TraceNamed(void* control, RuntimeString* text, int32_t value) {
  RuntimeString* name = stringGetter(control, NameField);
  RuntimeString* head = RuntimeAddString(name, text);
  RuntimeString* number = StringStr(value);
  RuntimeString* line = RuntimeAddString(head, number);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(number);
  RuntimeUnlockString(head);
  RuntimeUnlockString(name);
}

/* Every traced control keeps itself in its variable when it opens. */
static int32_t Remember(void* control) {
  RuntimeString* names[] = {&vertical_name, &horizontal_name, &inner_name,         &tabs_name,
                            &progress_name, &on_canvas_name,  &canvas_control_name};
  void** slots[] = {&vertical, &horizontal, &inner, &tabs, &progress, &on_canvas, &canvas};
  RuntimeString* name = stringGetter(control, NameField);
  for (int index = 0; index < 7; index++)
    if (RuntimeStringCompare(name, names[index]) == 0) *slots[index] = control;
  RuntimeUnlockString(name);
  return 0;
}

static int32_t ValueChanged(void* scroller) {
  TraceNamed(scroller, &value_text, scrollerPropGetter(scroller, ValueSelector));
  return 0;
}

static int32_t TabChanged(void* panel) {
  TraceNamed(panel, &tab_text, tabPanelValueGetter(panel, 0));
  return 0;
}

/* A pale page with a blue stripe every 20 pixels from the top and a red square. */
static int32_t PaintCanvas(void* self, void* g) {
  (void)self;
  int32_t width = graphicsWidthGetter(g, 0), height = graphicsHeightGetter(g, 0);
  graphicsForeColorSetter(g, 0, 0xFFFFE0);
  RuntimeGraphicsFillRect(g, 0, 0, width, height);
  graphicsForeColorSetter(g, 0, 0x0000C0);
  for (int32_t y = 0; y < height; y += 20) RuntimeGraphicsFillRect(g, 0, y, width, 4);
  graphicsForeColorSetter(g, 0, 0xE00000);
  RuntimeGraphicsFillRect(g, 100, 50, 30, 30);
  return 0;
}

static int32_t CanvasDown(void* self, int32_t x, int32_t y) {
  (void)self;
  TraceNumber("canvas down x ", x);
  TraceNumber("canvas down y ", y);
  return 1; /* takes the mouse: MouseUp follows */
}

static int32_t CanvasUp(void* self, int32_t x, int32_t y) {
  (void)self;
  TraceNumber("canvas up x ", x);
  TraceNumber("canvas up y ", y);
  return 0;
}

enum { ClickPart = 1, DragThumb, ClickTab, ClickControl, Shown, Pixel, Save };
enum { LineUp = 0, PageUp, Thumb, PageDown, LineDown };
typedef int32_t (*Hook)(void* scene, ...);
#define CALL(hook, ...) ((Hook)RuntimeFindHookCode(scene, hook))(scene, __VA_ARGS__)

/* Whether the pixel of the canvas at (x, y) is one of its blue stripes. */
static int32_t Striped(int32_t x, int32_t y) { return CALL(Pixel, window, 280 + x, 10 + y) == 0x0000C0; }

static int32_t Finish(void* timer) {
  (void)timer;
  lineTrace(&timer_fired);
  progressValueSetter(progress, 0, 150);
  TraceNumber("progress value ", progressValueGetter(progress, 0));
  TraceNumber("screenshot saved: ", CALL(Save, window));
  RuntimeCloseWindow(window);
  return 0;
}

/* 0 Window, 1 the scene, 2-7 the engine's controls and Timer, 8-13 their traced subclasses. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(scroll_bar_class, KW_EXISTING_CLASS(&scroll_bar_name));
KW_CLASS_RECORD(slider_class, KW_EXISTING_CLASS(&slider_name));
KW_CLASS_RECORD(progress_bar_class, KW_EXISTING_CLASS(&progress_bar_name));
KW_CLASS_RECORD(tab_panel_class, KW_EXISTING_CLASS(&tab_panel_name));
KW_CLASS_RECORD(canvas_class, KW_EXISTING_CLASS(&canvas_name));
KW_CLASS_RECORD(timer_class, KW_EXISTING_CLASS(&timer_name));
KW_CLASS_RECORD(traced_scroll_bar_class, KW_DEFINED_CLASS(116, &traced_scroll_bar_name, 2), KW_NO_CONSTRUCTOR, KW_N(0),
                KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&open_event, Remember, KW_N(0), &value_changed_event, ValueChanged, KW_N(0)), KW_PAIRS(),
                KW_LIST());
KW_CLASS_RECORD(traced_slider_class, KW_DEFINED_CLASS(116, &traced_slider_name, 3), KW_NO_CONSTRUCTOR, KW_N(0),
                KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&open_event, Remember, KW_N(0), &value_changed_event, ValueChanged, KW_N(0)), KW_PAIRS(),
                KW_LIST());
KW_CLASS_RECORD(traced_progress_class, KW_DEFINED_CLASS(96, &traced_progress_name, 4), KW_NO_CONSTRUCTOR, KW_N(0),
                KW_LIST(), KW_PAIRS(), KW_TRIPLES(&open_event, Remember, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(traced_tabs_class, KW_DEFINED_CLASS(120, &traced_tabs_name, 5), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&open_event, Remember, KW_N(0), &change_event, TabChanged, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(traced_canvas_class, KW_DEFINED_CLASS(100, &traced_canvas_name, 6), KW_NO_CONSTRUCTOR, KW_N(0),
                KW_LIST(), KW_PAIRS(),
                KW_TRIPLES(&open_event, Remember, KW_N(0), &paint_event, PaintCanvas, KW_N(0), &mouse_down_event,
                           CanvasDown, KW_N(0), &mouse_up_event, CanvasUp, KW_N(0)),
                KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(finisher_class, KW_DEFINED_CLASS(40, &finisher_name, 7), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&action_event, Finish, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_PROJECT(KW_LIST(window_class, scene_class, scroll_bar_class, slider_class, progress_bar_class, tab_panel_class,
                   canvas_class, timer_class, traced_scroll_bar_class, traced_slider_class, traced_progress_class,
                   traced_tabs_class, traced_canvas_class, finisher_class),
           KW_LIST());

/* The tab panel comes before the controls lying on it, the canvas before the progress bar on it. */
#define SCROLLERS(I, S)                                                                                         \
  I(7) I(0) S("Title") S("Scrollers") S("Frame") S("0") S("Left") S("0") S("Top") S("0") S("Width") S("440")     \
  S("Height") S("220") S("CloseBox") S("True")                                                                  \
  I(7)                                                                                                          \
  I(8) I(11) S("Name") S("Vertical") S("Left") S("10") S("Top") S("10") S("Width") S("16") S("Height") S("200") \
  S("Minimum") S("0") S("Maximum") S("100") S("Value") S("10") S("LineStep") S("1") S("PageStep") S("10")       \
  S("LiveScroll") S("False")                                                                                    \
  I(11) I(6) S("Name") S("Tabs") S("Left") S("40") S("Top") S("10") S("Width") S("220") S("Height") S("170")    \
  S("TabDefinition") S("First\0Second")                                                                         \
  I(10) I(8) S("Name") S("Progress") S("Left") S("60") S("Top") S("60") S("Width") S("180") S("Height") S("18") \
  S("Maximum") S("200") S("Value") S("50") S("TabPanelIndex") S("1")                                            \
  I(9) I(9) S("Name") S("Inner") S("Left") S("60") S("Top") S("100") S("Width") S("180") S("Height") S("16")    \
  S("Maximum") S("10") S("Value") S("3") S("LineStep") S("1") S("TabPanelIndex") S("2")                         \
  I(9) I(9) S("Name") S("Horizontal") S("Left") S("40") S("Top") S("190") S("Width") S("220") S("Height")       \
  S("16") S("Maximum") S("50") S("LineStep") S("5") S("PageStep") S("10") S("LiveScroll") S("True")             \
  I(12) I(5) S("Name") S("Canvas") S("Left") S("280") S("Top") S("10") S("Width") S("150") S("Height") S("150") \
  I(10) I(7) S("Name") S("OnCanvas") S("Left") S("300") S("Top") S("120") S("Width") S("100") S("Height")       \
  S("14") S("Maximum") S("100") S("Value") S("70")                                                              \
  I(0)

KW_WINDOW_BLOCK(scrollers_block, SCROLLERS);

void kw_main(void) {
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(1);
  void* made = RuntimeCreateWindow(&scrollers_block, &window);
  RuntimeShowWindow(window);
  TraceNumber("tab: ", tabPanelValueGetter(tabs, 0));
  TraceNumber("progress shown: ", CALL(Shown, progress));
  TraceNumber("inner shown: ", CALL(Shown, inner));

  /* The vertical bar: an arrow, a page, the thumb (no LiveScroll: one change, on release), and
   * values from code, the second the same as the first. */
  CALL(ClickPart, vertical, LineDown);
  CALL(ClickPart, vertical, PageDown);
  CALL(DragThumb, vertical, 76);
  scrollerPropSetter(vertical, ValueSelector, 100);
  scrollerPropSetter(vertical, ValueSelector, 100);
  CALL(ClickPart, vertical, LineUp);

  /* The horizontal slider follows its thumb (LiveScroll), then a page to the left. */
  CALL(DragThumb, horizontal, 60);
  CALL(ClickPart, horizontal, PageUp);

  /* The second tab by a click, then the first from code. */
  CALL(ClickTab, tabs, 1);
  TraceNumber("progress shown: ", CALL(Shown, progress));
  TraceNumber("inner shown: ", CALL(Shown, inner));
  tabPanelValueSetter(tabs, 0, 0);
  TraceNumber("progress shown: ", CALL(Shown, progress));
  TraceNumber("inner shown: ", CALL(Shown, inner));

  /* A click on the canvas, and a scroll by 10 pixels down. */
  CALL(ClickControl, canvas, 10, 20);
  TraceNumber("stripe at 22: ", Striped(50, 22));
  TraceNumber("on canvas top: ", ctlPosGetter(on_canvas, TopSelector));
  canvasScroll(canvas, 0, 10, 0, 0, -10000, -10000);
  TraceNumber("on canvas top: ", ctlPosGetter(on_canvas, TopSelector));
  TraceNumber("stripe at 22: ", Striped(50, 22));
  TraceNumber("stripe at 32: ", Striped(50, 32));

  void* finisher = RuntimeNewObject(13);
  timerPeriodSetter(finisher, 0, 50);
  timerModeSetter(finisher, 0, 1);
  RuntimeUnlockObject(made);
  RuntimeRun();
  RuntimeUnlockObject(finisher);
  RuntimeUnlockObject(scene);
}
