// The engine of the printing image test: kwrun with one more built-in class, "Sys$PrintScene",
// whose hooks open a window for the application to draw in through its Graphics, and read back
// the window's pixels, the virtual printer's jobs and their pages, and save them as PNG files.
#include <cstdint>
#include <string>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/pane_graphics.h"
#include "loader/startup.h"
#include "platform/testing/testing.h"
#include "scene_hooks.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

ClassRecord* windowClass;
RuntimeObject* window;

// A window object over a window view of 200 x 120, as a language window has once it is open.
RuntimeObject* OpenWindow(RuntimeObject*) {
  RuntimeObject* object = NewInstance(windowClass);
  WindowView* view = new WindowView("Drawing", WS_POPUP, 0, 60, 60, 200, 120);
  AsWindow(object)->view = view;
  ShowWindow(view->handle, SW_SHOW);
  view->Activate();
  kwtesting::PumpMessages();  // the window is painted before the application draws on it
  window = object;
  RuntimeLockObject(object);
  return object;
}

// A pixel of the window's client area as 0x00RRGGBB, as drawn (no painting in between).
int32_t WindowPixel(RuntimeObject*, int32_t x, int32_t y) {
  uint32_t pixel = 0;
  return kwtesting::ReadWindowPixel(AsWindow(window)->view->handle, x, y, &pixel) ? static_cast<int32_t>(pixel) : -1;
}

// The last job's page count times 10, plus 1 when it is complete; -1 without a job.
int32_t JobState(RuntimeObject*) {
  const std::vector<kwtesting::PrintJobRecord> jobs = kwtesting::PrintJobs();
  return jobs.empty() ? -1 : jobs.back().pageCount * 10 + (jobs.back().complete ? 1 : 0);
}

// A pixel of a page (from 0) of the last job, in printer dots of the printable area.
int32_t PagePixel(RuntimeObject*, int32_t page, int32_t x, int32_t y) {
  const std::vector<kwtesting::PrintJobRecord> jobs = kwtesting::PrintJobs();
  uint32_t pixel = 0;
  return !jobs.empty() && kwtesting::ReadPrintedPixel(jobs.back().id, page, x, y, &pixel) ? static_cast<int32_t>(pixel)
                                                                                          : -1;
}

// Saves drawing.png, page1.png and page2.png in the current directory (the test's run folder).
int32_t Save(RuntimeObject*) {
  const std::vector<kwtesting::PrintJobRecord> jobs = kwtesting::PrintJobs();
  bool saved = kwtesting::SaveWindowPng(AsWindow(window)->view->handle, "drawing.png");
  for (int page = 0; !jobs.empty() && page < jobs.back().pageCount; page++)
    saved = kwtesting::SavePrintedPagePng(jobs.back().id, page, "page" + std::to_string(page + 1) + ".png") && saved;
  return saved;
}

// Closes the window: its Graphics object lets the pane go first.
int32_t CloseWindow(RuntimeObject*) {
  WindowObject* object = AsWindow(window);
  ReleasePaneGraphics(&object->graphics);
  object->view->CloseView();
  object->view = nullptr;
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(window);
  window = nullptr;
  return 1;
}

void RegisterSceneClasses() {
  windowClass = DefineBuiltInClass("Sys$SceneWindow", nullptr, sizeof(WindowObject));
  ClassRecord* sceneClass = DefineBuiltInClass("Sys$PrintScene", nullptr, sizeof(RuntimeObject));
  AddSceneHooks(sceneClass, {{"Open", CodeAddress(OpenWindow)},
                             {"WindowPixel", CodeAddress(WindowPixel)},
                             {"Job", CodeAddress(JobState)},
                             {"PagePixel", CodeAddress(PagePixel)},
                             {"Save", CodeAddress(Save)},
                             {"Close", CodeAddress(CloseWindow)}});
}

// Installed before the process entry runs: the start-up registers the class after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClasses;
  return true;
}();

}  // namespace
