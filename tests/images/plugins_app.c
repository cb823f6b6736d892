/* An application that carries a plug-in (tests/plugins/dlls/sample_plugin.c): it calls the
 * plug-in's global methods, makes a subclass of its class Counter whose Changed handler writes
 * the trace, and places its control Gauge on a window (screenshot in the run folder,
 * windows.png). A click on the gauge sets its level; the handler of LevelChanged closes the
 * window from inside the plug-in's mouse call, which ends the application. */
#include "image_services.h"

void RuntimeShowWindow(void* window);
void RuntimeCloseWindow(void* window);

KW_PLUGIN_MEMBER(int32_t, Twice, "M", "", "twice(x as integer) as integer", (int32_t x));
KW_PLUGIN_MEMBER(RuntimeString*, Greeting, "M", "", "Greeting() As String", (void));
KW_PLUGIN_MEMBER(void, CounterIncrement, "M", "Counter", "Increment", (void* counter));
KW_PLUGIN_MEMBER(int32_t, CounterAdd, "M", "counter", "add", (void* counter, int32_t amount));
KW_PLUGIN_MEMBER(int32_t, CounterCount, "G", "Counter", "Count", (void* counter, int32_t parameter));
KW_PLUGIN_MEMBER(void, SetCounterCount, "S", "Counter", "Count", (void* counter, int32_t parameter, int32_t value));
KW_PLUGIN_MEMBER(void, SetCounterLabel, "S", "Counter", "Label",
                 (void* counter, int32_t parameter, RuntimeString* value));
KW_PLUGIN_MEMBER(RuntimeString*, CounterLabel, "G", "Counter", "Label", (void* counter, int32_t parameter));
KW_PLUGIN_MEMBER(int32_t, CounterDoubled, "G", "Counter", "Doubled", (void* counter, int32_t parameter));
KW_PLUGIN_MEMBER(int32_t, GaugeLevel, "G", "Gauge", "Level", (void* gauge, int32_t parameter));

/* Parameter words of the properties: default accessors address the plug-in's data after the
 * object header (24) or the control fields (92); the plug-in's own getter takes its word. */
enum { CountField = 24, LabelField = 28, LevelField = 92 };

KW_STRING(window_name, "Window");
KW_STRING(scene_name, "Sys$WindowScene");
KW_STRING(counter_name, "Counter");
KW_STRING(gauge_name, "Gauge");
KW_STRING(traced_name, "TracedCounter");
KW_STRING(changed_event, "Changed");
KW_STRING(level_event, "LevelChanged");
KW_STRING(label_text, "clicks");

static void* window;

static int32_t CounterChanged(void* counter, int32_t value) {
  (void)counter;
  TraceNumber("Changed: ", value);
  return 0;
}

static int32_t LevelChanged(void* gauge, int32_t level) {
  TraceNumber("LevelChanged: ", level);
  TraceNumber("Level property: ", GaugeLevel(gauge, LevelField));
  RuntimeCloseWindow(window);
  return 0;
}

/* 0 Window, 1 the scene, 2 Counter and 3 Gauge of the plug-in, 4 a Counter whose Changed
 * handler writes the trace, 5 a Gauge whose LevelChanged handler does. */
KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_name));
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_CLASS_RECORD(counter_class, KW_EXISTING_CLASS(&counter_name));
KW_CLASS_RECORD(gauge_class, KW_EXISTING_CLASS(&gauge_name));
KW_CLASS_RECORD(traced_counter_class, KW_DEFINED_CLASS(40, &traced_name, 2), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&changed_event, CounterChanged, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(traced_gauge_class, KW_DEFINED_CLASS(104, NULL, 3), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&level_event, LevelChanged, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_PROJECT(KW_LIST(window_class, scene_class, counter_class, gauge_class, traced_counter_class, traced_gauge_class),
           KW_LIST());

#define PLUGINS_WINDOW(I, S)                                                                                 \
  I(7) I(0) S("Title") S("Plug-ins") S("Frame") S("0") S("Left") S("40") S("Top") S("60") S("Width") S("240") \
  S("Height") S("80") S("CloseBox") S("True")                                                                 \
  I(1)                                                                                                        \
  I(5) I(6) S("Name") S("Gauge1") S("Left") S("0") S("Top") S("0") S("Width") S("202") S("Height") S("40")    \
  S("Level") S("70")                                                                                          \
  I(0)
KW_WINDOW_BLOCK(plugins_window, PLUGINS_WINDOW);

enum { Tree = 1, Save, Pixel, Click };
typedef int32_t (*Hook)(void* scene, ...);
static void* scene;

static int32_t Call(int hook, void* argument) { return ((Hook)RuntimeFindHookCode(scene, hook))(scene, argument); }
static int32_t PixelAt(int32_t x, int32_t y) { return ((Hook)RuntimeFindHookCode(scene, Pixel))(scene, window, x, y); }

void kw_main(void) {
  Win32InstallPlugins(kw_plugins);
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(1);

  TraceNumber("Twice(21): ", Twice(21));
  RuntimeString* greeting = Greeting();
  lineTrace(greeting);
  RuntimeUnlockString(greeting);

  void* counter = RuntimeNewObject(4);
  TraceNumber("Count at start: ", CounterCount(counter, CountField));
  SetCounterCount(counter, CountField, 5);
  CounterIncrement(counter);
  TraceNumber("Add(10): ", CounterAdd(counter, 10));
  TraceNumber("Doubled: ", CounterDoubled(counter, 0));
  SetCounterLabel(counter, LabelField, &label_text);
  RuntimeString* label = CounterLabel(counter, LabelField);
  lineTrace(label);
  RuntimeUnlockString(label);
  RuntimeUnlockObject(counter);

  void* made = RuntimeCreateWindow(&plugins_window, &window);
  RuntimeShowWindow(window);
  Call(Tree, 0);
  /* The bar covers 70% of the 200 pixels inside the frame; white after it, black on the frame. */
  TraceColour("bar: ", PixelAt(100, 20));
  TraceColour("after the bar: ", PixelAt(180, 20));
  TraceColour("frame: ", PixelAt(0, 20));
  TraceNumber("screenshot saved: ", Call(Save, 0));
  Call(Click, window); /* at (10, 10): level 5 */
  RuntimeUnlockObject(made);
  RuntimeUnlockObject(scene);
  RuntimeRun();
}
