// RuntimeInit: the start-up sequence from the project table to the application's Open event.
#include "loader/startup.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/event_lookup.h"
#include "core/exit_cleanup.h"
#include "core/image_classes.h"
#include "core/object_model.h"
#include "core/runtime_message_box.h"
#include "core/runtime_string.h"
#include "loader/application_image.h"
#include "loader/builtin_classes.h"
#include "loader/plugin_bindings.h"
#include "loader/project_items.h"
#include "platform/kernel/exit_status.h"
#include "plugins/embedded_plugins.h"

namespace {

// Being a static, every hook starts null, and each hook is called only when a subsystem has set
// it.
StartupHooks startupHooks;
ApplicationSettings settings;
// Null until RuntimeInit creates it. Raising an application event before then finds no handler and
// gives 0.
RuntimeObject* applicationObject;
// Set by Win32InstallPlugins. It has to be set before RuntimeInit for the plug-ins to be
// installed.
const void* embeddedPlugins;

ImageMemory CurrentImageMemory() {
  ApplicationImage& image = TheApplicationImage();
  return {image.dataBase, image.dataSize, image.codeBase, image.codeSize};
}

using EventHandler0 = int32_t (*)(RuntimeObject*);
using EventHandler1 = int32_t (*)(RuntimeObject*, void*);
using EventHandlerInteger = int32_t (*)(RuntimeObject*, int32_t);
using EventHandlerPoint = int32_t (*)(RuntimeObject*, int32_t, int32_t);

// A null object gives no code, so every Raise function returns 0 for it without making a call.
void* EventCode(RuntimeObject* object, const char* name) {
  if (object == nullptr) return nullptr;
  return EventHandlerCode(object, FindEventDeclaration(object->classRecord, name));
}

}  // namespace

StartupHooks& TheStartupHooks() { return startupHooks; }

const ApplicationSettings& TheApplicationSettings() { return settings; }

bool InMdiMode() { return settings.mdi; }

RuntimeObject* ApplicationObject() { return applicationObject; }

// The handler is called through a cast to the matching signature, so the caller must pick the
// overload whose arguments the handler declares.
int32_t RaiseObjectEvent(RuntimeObject* object, const char* name) {
  void* code = EventCode(object, name);
  return code ? reinterpret_cast<EventHandler0>(code)(object) : 0;
}

int32_t RaiseObjectEvent(RuntimeObject* object, const char* name, void* argument) {
  void* code = EventCode(object, name);
  return code ? reinterpret_cast<EventHandler1>(code)(object, argument) : 0;
}

int32_t RaiseIntegerEvent(RuntimeObject* object, const char* name, int32_t value) {
  void* code = EventCode(object, name);
  return code ? reinterpret_cast<EventHandlerInteger>(code)(object, value) : 0;
}

int32_t RaiseObjectEvent(RuntimeObject* object, const char* name, int32_t first, int32_t second) {
  void* code = EventCode(object, name);
  return code ? reinterpret_cast<EventHandlerPoint>(code)(object, first, second) : 0;
}

bool ObjectHandlesEvent(RuntimeObject* object, const char* name) { return EventCode(object, name) != nullptr; }

int32_t RaiseApplicationEvent(const char* name) { return RaiseObjectEvent(applicationObject, name); }

void StopStartup(RuntimeString* message) {
  // An invalid image stops the start like a load failure: a message, and nothing more runs.
  ShowRuntimeMessage(StringCText(message));
  StringRelease(message);
  ExitProcess(kwplatform::ExitLoadFailure);
}

extern "C" {

void Win32InstallPlugins(const void* list) { embeddedPlugins = list; }

// The order matters. Built-in classes exist before plug-ins install. Plug-in bindings resolve
// before the image classes are built. Items are read after the classes, and the MDI frame exists
// before the application object opens.
void RuntimeInit(const uint32_t* projectTable) {
  if (startupHooks.registerWindowClasses) startupHooks.registerWindowClasses();
  OleInitialize(nullptr);
  RegisterCoreBuiltInClasses();
  if (startupHooks.registerBuiltInClasses) startupHooks.registerBuiltInClasses();

  RuntimeString* message = nullptr;
  ImageMemory image = CurrentImageMemory();
  // Image addresses are 32-bit, so the pointers are narrowed to uint32_t.
  auto pluginList = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(embeddedPlugins));
  if (!InstallEmbeddedPlugins(image, pluginList, &message)) StopStartup(message);
  if (!ResolvePluginBindings(&message)) StopStartup(message);

  auto tableAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(projectTable));
  ImageClasses classes;
  if (!BuildImageClasses(image, tableAddress, &classes, &message)) StopStartup(message);
  // The table holds a count word and then one word per class, and the items follow it. With 3
  // classes, for example, the items start at tableAddress + 16.
  if (!ProcessProjectItems(image, tableAddress + 4 + 4 * static_cast<uint32_t>(classes.count), &settings, &message))
    StopStartup(message);

  if (settings.mdi && startupHooks.createMdiFrame) startupHooks.createMdiFrame(settings.mdiCaption);

  // When the image defines no application class, the built-in Application class is used.
  ClassRecord* applicationClass = classes.applicationClass ? classes.applicationClass : FindClassByName("Application");
  applicationObject = NewInstance(applicationClass);
  RaiseApplicationEvent("Open");
}

RuntimeObject* getAppObject() {
  // The object is locked before it is returned, so the caller holds a lock that it must release.
  RuntimeLockObject(applicationObject);
  return applicationObject;
}

}  // extern "C"
