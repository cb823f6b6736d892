/* Panes in a window, drawn through drawing ports: the application moves one control, hides
 * another, focuses a third and repaints, then checks pixels and leaves a screenshot. */
#include "image_services.h"

void ctlPosSetter(void* control, int32_t selector, int32_t value);
int32_t ctlPosGetter(void* control, int32_t selector);
void ControlVisibleSetter(void* control, int32_t parameter, _Bool visible);
void RuntimeSetFocus(void* control);
void RuntimeControlRefresh(void* control);

KW_STRING(scene_name, "Sys$PaneScene");
KW_CLASS_RECORD(scene_class, KW_EXISTING_CLASS(&scene_name));
KW_PROJECT(KW_LIST(scene_class), KW_LIST());

/* The numbers follow the order in which RegisterSceneClasses adds the hooks, starting at 1. */
enum { Open = 1, Control, Pixel, Save, Close, Focused, HasInk };
typedef int32_t (*Hook)(void* scene, ...);

static void* scene;

/* Only for hooks that take nothing but the scene. */
static int32_t Call(int hook) { return ((Hook)RuntimeFindHookCode(scene, hook))(scene); }

/* Writes the label and the pixel's red, green and blue. */
static void TracePixel(const char* label, int32_t x, int32_t y) {
  /* The Pixel hook gives 0x00RRGGBB, or -1 when the pixel cannot be read. */
  TraceColour(label, ((Hook)RuntimeFindHookCode(scene, Pixel))(scene, x, y));
}

void kw_main(void) {
  RuntimeInit(kw_project);
  scene = RuntimeNewObject(0);
  Call(Open);
  /* Indexes follow the panes array: 0 is the card, 2 the cover, 3 the marker. The Control hook
     locks what it returns, so each of these is unlocked before Close. */
  void* card = ((void* (*)(void*, int32_t))RuntimeFindHookCode(scene, Control))(scene, 0);
  void* cover = ((void* (*)(void*, int32_t))RuntimeFindHookCode(scene, Control))(scene, 2);
  void* marker = ((void* (*)(void*, int32_t))RuntimeFindHookCode(scene, Control))(scene, 3);

  /* Panes' rects are top, left, bottom, right. The marker spans x 10 to 50 and y 120 to 150, so
     (20, 130) lies inside it. */
  TracePixel("marker before hiding: ", 20, 130);
  /* Selector 0 is the left edge: it moves the cover from 60 to 70, leaving x 65 of row 120
     uncovered. */
  ctlPosSetter(cover, 0, 70);
  TraceNumber("cover left: ", ctlPosGetter(cover, 0));
  ControlVisibleSetter(marker, 0, 0);
  RuntimeSetFocus(card);
  TraceNumber("focused control: ", Call(Focused));
  RuntimeControlRefresh(cover);

  TracePixel("card: ", 20, 40);
  TracePixel("card frame: ", 11, 50);
  TracePixel("oval: ", 175, 30);
  TracePixel("line: ", 200, 90);
  TracePixel("cover: ", 120, 100);
  TracePixel("left of the moved cover: ", 65, 120);
  TracePixel("marker after hiding: ", 20, 130);
  /* The card's text starts at x 18 with its baseline at y 30, inside the 16 to 70 by 14 to 32 box
     searched for black. */
  TraceNumber("text drawn: ", ((Hook)RuntimeFindHookCode(scene, HasInk))(scene, 16, 14, 70, 32));
  TraceNumber("screenshot saved: ", Call(Save));

  RuntimeUnlockObject(card);
  RuntimeUnlockObject(cover);
  RuntimeUnlockObject(marker);
  /* CloseScene unlocks its own reference to each control, so the application's references are
     released first. */
  Call(Close);
  RuntimeUnlockObject(scene);
}
