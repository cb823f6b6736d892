/* A plug-in as a real Windows DLL: its entry point looks up the engine's services by name and
   registers two global methods, a class with properties, methods and an event, and a control
   that draws a bar through a Graphics object and its device context, follows the mouse and
   counts its idle calls. What the engine asks of it is written to the trace. */
#include <windows.h>

typedef void* Object;
typedef void* String;
typedef void (*Service)(void);
typedef Service (*Resolver)(const char* name);
typedef void (*Hook)(Object object, void* classRecord);

#define DEFAULT_ACCESSOR ((void*)-1)

static struct {
  void (*RegisterPluginVersion)(int version);
  void (*RegisterPluginExports)(const void* table);
  void (*PluginRegisterMethod)(const void* record);
  void (*PluginRegisterClass)(const void* record);
  void (*PluginRegisterClassExtension)(const void* record);
  void (*PluginRegisterControl)(const void* record);
  String (*TARNBuildString)(const char* bytes, int length);
  void (*TARNUnlockString)(String string);
  void* (*GetEventInstance)(Object control, void* event);
  void (*GetControlBounds)(Object control, short* rectangle);
  HDC (*TARNGraphicsDC)(Object graphics);
  void (*RuntimeGraphicsFillRect)(Object graphics, int x, int y, int width, int height);
  void (*graphicsForeColorSetter)(Object graphics, int parameter, int colour);
  void (*lineTrace)(String text);
} engine;

static int Length(const char* text) {
  int length = 0;
  while (text[length]) length++;
  return length;
}

static void Trace(const char* text) {
  String line = engine.TARNBuildString(text, Length(text));
  engine.lineTrace(line);
  engine.TARNUnlockString(line);
}

/* Global methods. */
static int Twice(int value) { return 2 * value; }
static String Greeting(void) { return engine.TARNBuildString("Hello from a plug-in", 20); }

static const void* const globalMethods[][3] = {
    {(void*)Twice, 0, "Twice(x As Integer) As Integer"},
    {(void*)Greeting, 0, "Greeting() As String"},
};

/* The class Counter: Count, Label and Step in its data (after the 24-byte object header), a
   computed Doubled, Increment and Add raising Changed. */
typedef struct {
  char header[24];
  int count;
  String label;
  int step;
} Counter;

static void* counterEvents[][2] = {{"Changed(value As Integer)", 0}};

static void RaiseChanged(Counter* counter) {
  void (*handler)(Object, int) = (void (*)(Object, int))engine.GetEventInstance(counter, counterEvents[0][1]);
  if (handler) handler(counter, counter->count);
}

static void ConstructCounter(Object object, void* classRecord) {
  (void)classRecord;
  ((Counter*)object)->step = 1;
}

static void DestroyCounter(Object object, void* classRecord) {
  (void)object;
  (void)classRecord;
  Trace("plug-in: a Counter goes");
}

static int CounterDoubled(Object object, int parameter) { return 2 * ((Counter*)object)->count + parameter; }

static void CounterIncrement(Object object) {
  Counter* counter = object;
  counter->count += counter->step;
  RaiseChanged(counter);
}

static int CounterAdd(Object object, int amount) {
  Counter* counter = object;
  counter->count += amount;
  RaiseChanged(counter);
  return counter->count;
}

static const void* const counterClass[7] = {0, "Counter", 0, 0, 0, (void*)ConstructCounter, (void*)DestroyCounter};

static const void* const counterProperties[][10] = {
    {0, "Count", "Integer", 0, DEFAULT_ACCESSOR, DEFAULT_ACCESSOR, (void*)0},
    {0, "Label", "string", 0, DEFAULT_ACCESSOR, DEFAULT_ACCESSOR, (void*)4},
    {0, "Step", "Integer", 0, DEFAULT_ACCESSOR, DEFAULT_ACCESSOR, (void*)8},
    {0, "Doubled", "Integer", 0, (void*)CounterDoubled, 0, (void*)0},
};

static const void* const counterMethods[][3] = {
    {(void*)CounterIncrement, 0, "Increment()"},
    {(void*)CounterAdd, 0, "Add(amount As Integer) As Integer"},
};

static const void* const counterExtension[13] = {
    0, "Counter", 0, 0, 0, 0, 0, counterProperties, (void*)4, counterMethods, (void*)2, counterEvents, (void*)1};

/* The control Gauge: a bar of Level percent in BarColor. Its private data (from byte 92 of an
   instance) holds the level, the colour and the number of idle calls. */
typedef struct {
  int level;
  int barColor;
  int idleCalls;
} GaugeData;

static GaugeData* DataOf(Object gauge) { return (GaugeData*)((char*)gauge + 92); }

static void* gaugeEvents[][2] = {{"LevelChanged(level As Integer)", 0}};

static void GaugeCreated(Object gauge) {
  DataOf(gauge)->level = 50;
  DataOf(gauge)->barColor = 0x0000C0;
}

static void GaugeFinalised(Object gauge) {
  (void)gauge;
  Trace("plug-in: a Gauge goes");
}

static void GaugePaint(Object gauge, Object graphics) {
  short bounds[4]; /* top, left, bottom, right in window coordinates */
  engine.GetControlBounds(gauge, bounds);
  /* The frame through the device context, which draws in window coordinates. */
  HDC dc = engine.TARNGraphicsDC(graphics);
  RECT frame = {bounds[1], bounds[0], bounds[3], bounds[2]};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &frame, white);
  FrameRect(dc, &frame, black);
  DeleteObject(white);
  DeleteObject(black);
  /* The bar through the Graphics object, which draws relative to the control. */
  int width = bounds[3] - bounds[1], height = bounds[2] - bounds[0];
  engine.graphicsForeColorSetter(graphics, 0, DataOf(gauge)->barColor);
  engine.RuntimeGraphicsFillRect(graphics, 1, 1, (width - 2) * DataOf(gauge)->level / 100, height - 2);
}

static BOOL GaugeMouseDown(Object gauge, int x, int y, int modifiers) {
  short bounds[4];
  (void)y;
  (void)modifiers;
  engine.GetControlBounds(gauge, bounds);
  DataOf(gauge)->level = (x - bounds[1]) * 100 / (bounds[3] - bounds[1]);
  Trace("plug-in: mouse down");
  void (*handler)(Object, int) = (void (*)(Object, int))engine.GetEventInstance(gauge, gaugeEvents[0][1]);
  if (handler) handler(gauge, DataOf(gauge)->level);
  return TRUE;
}

static void GaugeMouseUp(Object gauge, int x, int y) {
  (void)gauge;
  (void)x;
  (void)y;
  Trace("plug-in: mouse up");
}

static void GaugePaneCreated(Object gauge) {
  (void)gauge;
  Trace("plug-in: pane created");
}

static void GaugePaneClosing(Object gauge) {
  (void)gauge;
  Trace("plug-in: pane closing");
}

static void GaugeIdle(Object gauge) { DataOf(gauge)->idleCalls++; }

static void GaugeReset(Object gauge) { DataOf(gauge)->level = 0; }

static const void* const gaugeBehaviour[14] = {
    (void*)GaugeCreated, (void*)GaugeFinalised, (void*)GaugePaint, (void*)GaugeMouseDown, 0, (void*)GaugeMouseUp,
    0, 0, 0, (void*)GaugePaneCreated, (void*)GaugePaneClosing, (void*)GaugeIdle, 0, 0};

static const void* const gaugeProperties[][10] = {
    {0, "Level", "Integer", (void*)1, DEFAULT_ACCESSOR, DEFAULT_ACCESSOR, (void*)0},
    {0, "BarColor", "Color", (void*)1, DEFAULT_ACCESSOR, DEFAULT_ACCESSOR, (void*)4},
    {0, "IdleCalls", "Integer", 0, DEFAULT_ACCESSOR, 0, (void*)8},
};

static const void* const gaugeMethods[][3] = {{(void*)GaugeReset, 0, "Reset()"}};

static int maximumLevel = 100;
static const void* const exports[][3] = {{0, &maximumLevel, 0}};
static const void* const gaugeConstants[][2] = {{"MaximumLevel", 0}};

/* Writable: the engine writes the data offset into word 15. */
static void* gauge[19] = {(void*)4, "Gauge", (void*)sizeof(GaugeData), (void*)1, 0, 0, 0, 0,
                          (void*)gaugeProperties, (void*)3, (void*)gaugeMethods, (void*)1, gaugeEvents, (void*)1,
                          (void*)gaugeBehaviour, 0, (void*)gaugeConstants, (void*)1, ""};

static int Resolve(Resolver resolve, Service* slot, const char* name) {
  *slot = resolve(name);
  return *slot != 0;
}

#define RESOLVE(name) Resolve(resolve, (Service*)&engine.name, #name)

void TARNPluginMain(Resolver resolve) {
  int found = RESOLVE(RegisterPluginVersion) & RESOLVE(RegisterPluginExports) & RESOLVE(PluginRegisterMethod) &
              RESOLVE(PluginRegisterClass) & RESOLVE(PluginRegisterClassExtension) & RESOLVE(PluginRegisterControl) &
              RESOLVE(TARNBuildString) & RESOLVE(TARNUnlockString) & RESOLVE(GetEventInstance) &
              RESOLVE(GetControlBounds) & RESOLVE(TARNGraphicsDC) & RESOLVE(RuntimeGraphicsFillRect) &
              RESOLVE(graphicsForeColorSetter) & RESOLVE(lineTrace);
  if (!found) return;
  engine.RegisterPluginVersion(4);
  engine.RegisterPluginExports(exports);
  engine.PluginRegisterMethod(globalMethods[0]);
  engine.PluginRegisterMethod(globalMethods[1]);
  engine.PluginRegisterClass(counterClass);
  engine.PluginRegisterClassExtension(counterExtension);
  engine.PluginRegisterControl(gauge);
  Trace(gauge[15] == (void*)92 ? "plug-in: registered, data at 92" : "plug-in: registered");
}

BOOL __stdcall DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
