/* Drawing through a window's Graphics and printing a two-page job: the application draws
 * shapes and text in a window, prints a box and text on a first page and a disc on a second,
 * then checks the window's pixels and the captured pages, and leaves PNG files of them. */
#include "image_services.h"

void* windowGraphicsGetter(void* window, int32_t parameter);
void* RuntimeOpenPrinter(void* setup);
void RuntimeGraphicsNextPage(void* g);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsFillOval(void* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawRect(void* g, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawLine(void* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void RuntimeGraphicsDrawString(void* g, RuntimeString* text, int32_t x, int32_t y, int32_t wrapWidth);
int32_t RuntimeGraphicsStringWidth(void* g, RuntimeString* text);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t color);
void graphicsPenWidthSetter(void* g, int32_t parameter, int32_t width);
void graphicsTextSizeSetter(void* g, int32_t parameter, int32_t size);
int32_t graphicsWidthGetter(void* g, int32_t parameter);
int32_t graphicsHeightGetter(void* g, int32_t parameter);
int32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue);
int32_t RuntimeHSV(double hue, double saturation, double value);

KW_STRING(scene_name, "Sys$PrintScene");
KW_STRING(greeting, "Hello");
KW_STRING(page_text, "Page one");
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_PROJECT(KW_LIST(scene_class), KW_LIST());

/* Hook numbers of Sys$PrintScene, counted from 1. */
enum { Open = 1, WindowPixel, Job, PagePixel, Save, Close };
typedef int32_t (*Hook)(void* scene, ...);

static void* scene;

static int32_t Call(int hook) { return ((Hook)RuntimeFindHookCode(scene, hook))(scene); }

void kw_main(void) {
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(0);
  /* Open returns the window, so its code is cast to a pointer-returning type rather than Hook. */
  void* window = ((void* (*)(void*))RuntimeFindHookCode(scene, Open))(scene);
  void* g = windowGraphicsGetter(window, 0);
  /* Each getter call yields a reference of its own; both g and again are unlocked at the end. */
  void* again = windowGraphicsGetter(window, 0);
  TraceNumber("the window keeps one Graphics: ", g == again);
  TraceNumber("window width: ", graphicsWidthGetter(g, 0));
  TraceNumber("window height: ", graphicsHeightGetter(g, 0));

  graphicsForeColorSetter(g, 0, RuntimeRGB(255, 0, 0));
  RuntimeGraphicsFillRect(g, 10, 10, 50, 30);
  /* A hue of 2/3 of the circle at full saturation and value is blue. */
  graphicsForeColorSetter(g, 0, RuntimeHSV(2.0 / 3, 1, 1));
  graphicsPenWidthSetter(g, 0, 3);
  /* The 3-pixel pen on y 60 covers the pixel read at (100, 61) but not at (100, 70). */
  RuntimeGraphicsDrawLine(g, 0, 60, 120, 60);
  graphicsForeColorSetter(g, 0, 0);
  RuntimeGraphicsDrawString(g, &greeting, 80, 30, 0);
  TraceColour("window box: ", ((Hook)RuntimeFindHookCode(scene, WindowPixel))(scene, 20, 20));
  TraceColour("window line: ", ((Hook)RuntimeFindHookCode(scene, WindowPixel))(scene, 100, 61));
  TraceColour("window below the line: ", ((Hook)RuntimeFindHookCode(scene, WindowPixel))(scene, 100, 70));
  /* Compared with 20 rather than an exact width, so the test does not depend on the font. */
  TraceNumber("text is wider than 20: ", RuntimeGraphicsStringWidth(g, &greeting) > 20);

  /* Opened with no setup; the result is a Graphics in points. */
  void* printer = RuntimeOpenPrinter(0);
  TraceNumber("page width: ", graphicsWidthGetter(printer, 0));
  TraceNumber("page height: ", graphicsHeightGetter(printer, 0));
  graphicsForeColorSetter(printer, 0, RuntimeRGB(255, 0, 0));
  /* In dots this box spans x 150 to 450 and y 150 to 300, so the page pixel (300, 200) falls
     inside it. */
  RuntimeGraphicsFillRect(printer, 72, 72, 144, 72);
  graphicsForeColorSetter(printer, 0, 0);
  graphicsTextSizeSetter(printer, 0, 24);
  RuntimeGraphicsDrawString(printer, &page_text, 72, 200, 0);
  /* A frame round the whole page, so the corner (0, 0) of page 1 is drawn. */
  RuntimeGraphicsDrawRect(printer, 0, 0, graphicsWidthGetter(printer, 0), graphicsHeightGetter(printer, 0));
  RuntimeGraphicsNextPage(printer);
  graphicsForeColorSetter(printer, 0, RuntimeRGB(0, 0, 255));
  RuntimeGraphicsFillOval(printer, 100, 100, 200, 200);
  /* Read before and after unlocking the printer. With two pages, 20 would mean the job is not
     complete and 21 that it is. */
  TraceNumber("job before the release (pages x 10 + complete): ", Call(Job));
  RuntimeUnlockObject(printer);
  TraceNumber("job after the release: ", Call(Job));
  /* Points to printer dots: x 150 / 72. */
  TraceColour("page 1 box: ", ((Hook)RuntimeFindHookCode(scene, PagePixel))(scene, 0, 300, 200));
  /* The disc's centre is at 200 points, which gives 200 × 150 / 72 ≈ 416 dots. It is drawn only on
     page 2, as the box is only on page 1. */
  TraceColour("page 1 disc centre: ", ((Hook)RuntimeFindHookCode(scene, PagePixel))(scene, 0, 416, 416));
  TraceColour("page 1 frame corner: ", ((Hook)RuntimeFindHookCode(scene, PagePixel))(scene, 0, 0, 0));
  TraceColour("page 2 box: ", ((Hook)RuntimeFindHookCode(scene, PagePixel))(scene, 1, 300, 200));
  TraceColour("page 2 disc centre: ", ((Hook)RuntimeFindHookCode(scene, PagePixel))(scene, 1, 416, 416));
  TraceNumber("pictures saved: ", Call(Save));

  RuntimeUnlockObject(g);
  RuntimeUnlockObject(again);
  /* The Graphics references are released before Close. */
  Call(Close);
  RuntimeUnlockObject(scene);
}
