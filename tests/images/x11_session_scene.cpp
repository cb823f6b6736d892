// The engine of the desktop session test: kwrun with one more built-in class,
// "Sys$SessionScene", whose hook Ready paints what waits for painting and saves the window
// (window.png, frame included) and the screen (screen.png) as the engine drew them, and where
// the client area lies on the screen (client.txt, "x y"), into the current folder.
#include <cstdint>
#include <cstdio>

#include "core/class_registry.h"
#include "loader/startup.h"
#include "platform/testing/testing.h"
#include "scene_hooks.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

int32_t Ready(RuntimeObject*, RuntimeObject* window) {
  WindowView* view = window ? AsWindow(window)->view : nullptr;
  if (view == nullptr || view->handle == nullptr) return 0;
  kwtesting::PumpMessages();
  // Where the client area lies on the screen (the display's, or the composed one), for the
  // test to aim its clicks.
  POINT client = {0, 0};
  ClientToScreen(view->handle, &client);
  FILE* place = fopen("client.txt", "w");
  if (place == nullptr) return 0;
  fprintf(place, "%ld %ld\n", static_cast<long>(client.x), static_cast<long>(client.y));
  fclose(place);
  return kwtesting::SaveWindowPng(view->handle, "window.png") && kwtesting::SaveScreenPng("screen.png");
}

void RegisterSceneClasses() {
  ClassRecord* sceneClass = DefineBuiltInClass("Sys$SessionScene", nullptr, sizeof(RuntimeObject));
  AddSceneHooks(sceneClass, {{"Ready", CodeAddress(Ready)}});
}

// Installed before the process entry runs: the start-up registers the classes after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClasses;
  return true;
}();

}  // namespace
