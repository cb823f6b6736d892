/* Carries the sample plug-in but calls a method its class Counter does not have: the start
 * stops with a message before any of the application's code runs. */
#include "image_services.h"

KW_PLUGIN_MEMBER(void, CounterDecrement, "M", "Counter", "Decrement", (void* counter));

KW_PROJECT(KW_LIST(), KW_LIST());

void kw_main(void) {
  Win32InstallPlugins(kw_plugins);
  RuntimeInit(kw_project);
  CounterDecrement(0);
  RuntimeRun();
}
