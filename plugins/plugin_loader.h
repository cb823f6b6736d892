// Loading a plug-in: the library's one entry point, "TARNPluginMain", is called with the
// engine's name resolver while the plug-in's new record is the current plug-in.
#pragma once

#include "loader/service_table.h"
#include "plugins/plugin_registry.h"

using PluginResolver = ServiceFunction (*)(const char* name);
using PluginMain = void (*)(PluginResolver resolver);

// Makes a record for the plug-in (version 1, no export table), makes it current, runs the entry
// point with the resolver and clears the current plug-in. Returns the record.
PluginRecordNode* RunPluginEntry(PluginMain entry);

// Loads the library at the path and runs its entry point. A library that does not load, or
// has no "TARNPluginMain", is skipped: false, and nothing else happens. Never unloaded.
bool LoadPlugin(const char* path);
