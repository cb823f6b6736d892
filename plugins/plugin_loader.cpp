#include "plugins/plugin_loader.h"

#include "platform/win32.h"

PluginRecordNode* RunPluginEntry(PluginMain entry) {
  PluginRecordNode* plugin = AddPluginRecord();
  PluginRecordNode* outer = CurrentPlugin();
  SetCurrentPlugin(plugin);
  entry(ResolveServiceName);
  SetCurrentPlugin(outer);
  return plugin;
}

bool LoadPlugin(const char* path) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) return false;
  FARPROC entry = GetProcAddress(module, "TARNPluginMain");
  if (entry == nullptr) return false;
  // Plug-ins are called with the C convention, like the services they call back.
  RunPluginEntry(reinterpret_cast<PluginMain>(reinterpret_cast<void (*)()>(entry)));
  return true;
}
