// The hooks of a test engine's scene class: event handlers the application finds with
// RuntimeFindHookCode, numbered from 1 in the order given.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/class_registry.h"
#include "core/runtime_string.h"

struct SceneHook {
  const char* name;
  void* entry;
};

inline void AddSceneHooks(ClassRecord* sceneClass, std::initializer_list<SceneHook> hooks) {
  uint32_t identifier = 1;
  for (const SceneHook& hook : hooks) {
    RuntimeString* name = StringFromCString(hook.name);
    AddEventHandler(sceneClass, name, hook.entry, identifier++);
    StringRelease(name);
  }
}
