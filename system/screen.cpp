/*
 * Registers the built-in Screen class, whose five read-only integer properties are getters over
 * the fields of a ScreenObject, and builds screen objects on request. getScreen fills a new object
 * on every call from the primary display's metrics, so a screen shows the size at the moment it
 * was asked for. Only index 0 yields a screen, and the class is registered on first use when no
 * earlier registration has run.
 */
#include "system/screen.h"

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "platform/win32.h"

namespace {

// Reported whatever the display's colour depth.
constexpr int32_t ScreenDepth = 256;

ClassRecord* screenClass;

ScreenObject* AsScreen(RuntimeObject* object) { return reinterpret_cast<ScreenObject*>(object); }

}  // namespace

void RegisterScreenClass() {
  screenClass = FindClassByName("Screen");
  // A class already defined under the name is reused, so a second call defines nothing again.
  if (screenClass) return;
  screenClass = DefineBuiltInClass("Screen", nullptr, sizeof(ScreenObject));
  const TypeDescriptor* integer = IntegerType();
  const PropertyRow properties[] = {
      {"Left", integer, CodeAddress(screenLeftGetter), nullptr, 0},
      {"Top", integer, CodeAddress(screenTopGetter), nullptr, 0},
      {"Width", integer, CodeAddress(screenWidthGetter), nullptr, 0},
      {"Height", integer, CodeAddress(screenHeightGetter), nullptr, 0},
      {"Depth", integer, CodeAddress(screenDepthGetter), nullptr, 0},
  };
  AddProperties(screenClass, properties);
}

extern "C" {

int32_t getScreenCount() { return 1; }

RuntimeObject* getScreen(int32_t index) {
  // Any index other than 0 gives nil, in line with the count of 1 from getScreenCount.
  if (index != 0) return nullptr;
  if (screenClass == nullptr) RegisterScreenClass();
  RuntimeObject* object = NewInstance(screenClass);
  ScreenObject* screen = AsScreen(object);
  screen->left = 0;
  screen->top = 0;
  // Left and top stay 0 because the primary display's top-left corner is the screen origin.
  screen->width = GetSystemMetrics(SM_CXSCREEN);
  screen->height = GetSystemMetrics(SM_CYSCREEN);
  screen->depth = ScreenDepth;
  return object;
}

// A nil screen reads as 0.
int32_t screenLeftGetter(RuntimeObject* screen, int32_t) { return screen ? AsScreen(screen)->left : 0; }
int32_t screenTopGetter(RuntimeObject* screen, int32_t) { return screen ? AsScreen(screen)->top : 0; }
int32_t screenWidthGetter(RuntimeObject* screen, int32_t) { return screen ? AsScreen(screen)->width : 0; }
int32_t screenHeightGetter(RuntimeObject* screen, int32_t) { return screen ? AsScreen(screen)->height : 0; }
int32_t screenDepthGetter(RuntimeObject* screen, int32_t) { return screen ? AsScreen(screen)->depth : 0; }

}  // extern "C"
