// The registration services: what a plug-in's entry point adds to the language through its
// records. Each acts on the current plug-in and does nothing outside an entry point. Records
// the engine can't read, of a version it does not accept, or naming a class it can't use are
// ignored, as the plug-in would see nothing different from a record left out.
#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "plugins/plugin_class.h"
#include "plugins/plugin_members.h"
#include "plugins/plugin_memory.h"
#include "plugins/plugin_registry.h"
#include "plugins/plugin_services.h"

extern "C" {

void RegisterPluginVersion(int32_t version) {
  if (PluginRecordNode* plugin = CurrentPlugin()) plugin->version = version;
}

void RegisterPluginExports(const PluginExportEntry* table) {
  if (PluginRecordNode* plugin = CurrentPlugin()) plugin->exportTable = table;
}

void PluginRegisterMethod(const void* record) {
  PluginRecordNode* plugin = CurrentPlugin();
  if (!AcceptsMethodsAndControls(plugin)) return;
  // The declaration is not parsed here: application calls bind to it by its text.
  if (plugin->version != 1) {
    const auto* method = PluginRecord<PluginMethodRecord>(record);
    if (method && PluginText(method->declaration)) AddGlobalPluginMethod(method, plugin);
    return;
  }
  PluginMethodRecord converted;
  const auto* old = PluginRecord<PluginMethodRecordV1>(record);
  if (old == nullptr || PluginText(old->declaration) == nullptr || !ConvertVersion1Method(*old, plugin, &converted))
    return;
  auto* kept = static_cast<PluginMethodRecord*>(SmallAlloc(sizeof(PluginMethodRecord)));
  *kept = converted;
  AddGlobalPluginMethod(kept, plugin, true);
}

void PluginRegisterClass(const PluginClassDefinition* record) {
  PluginRecordNode* plugin = CurrentPlugin();
  if (!AcceptsClasses(plugin) || PluginRecord<PluginClassDefinition>(record) == nullptr) return;
  const char* name = PluginText(record->name);
  if (name == nullptr || name[0] == 0 || FindAnyClassNamed(name)) return;
  DefinePluginClass(name, record->constructor, record->destructor, plugin);
}

void PluginRegisterClassExtension(const PluginClassExtension* record) {
  PluginRecordNode* plugin = CurrentPlugin();
  if (!AcceptsClasses(plugin) || PluginRecord<PluginClassExtension>(record) == nullptr) return;
  const char* name = PluginText(record->className);
  ClassRecord* classRecord = name ? FindAnyClassNamed(name) : nullptr;
  if (classRecord == nullptr) return;
  PluginDataArea area = PluginDataAreaOf(classRecord);
  AddPluginProperties(classRecord, record->properties, record->propertyCount, &area);
  AddPluginMethods(classRecord, record->methods, record->methodCount);
  AddPluginEvents(classRecord, record->events, record->eventCount);
}

void RegisterDataSource(const char* kind, RuntimeObject* (*open)(const void*, int32_t)) {
  PluginRecordNode* plugin = CurrentPlugin();
  const char* text = PluginText(kind);
  if (plugin == nullptr || text == nullptr) return;
  RuntimeString* name = StringFromCString(text);
  AddPluginDataSource(plugin, name, open);
  StringRelease(name);
}

// Data source interfaces serve the development environment only: accepted and ignored.
void RegisterDataSourceInterface() {}
void DesignAddDataSource() {}

void PluginMarkSocketUsage() {
  if (PluginRecordNode* plugin = CurrentPlugin()) plugin->usesSockets = 1;
}

RuntimeObject* PluginNewInstance(const char* className) {
  const char* name = PluginText(className);
  ClassRecord* classRecord = name ? FindAnyClassNamed(name) : nullptr;
  return classRecord ? NewInstance(classRecord) : nullptr;
}

}  // extern "C"
