// Classes that plug-ins define with PluginRegisterClass, and where the default accessors of
// plug-in properties keep their values in each kind of class.
#pragma once

#include "core/runtime_layout.h"
#include "plugins/plugin_members.h"
#include "plugins/plugin_registry.h"

// A built-in class of the plug-in, kept in the plug-in class list (not the registry). Its
// instances are the object header until class extensions give it properties: each default
// field then grows the instance to hold it. The destructor releases those fields after the
// plug-in's own destructor ran.
ClassRecord* DefinePluginClass(const char* name, ObjectHook constructor, ObjectHook destructor,
                               PluginRecordNode* plugin);

// The data area for properties added to a class: a plug-in class's grows after the object
// header, a plug-in control's is its private data, and any other class has none (default
// accessors there would overwrite the class's own fields).
PluginDataArea PluginDataAreaOf(ClassRecord* classRecord);
