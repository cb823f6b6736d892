/*
 * Keeps the engine's plug-in state in file-scope list heads: plug-in records, global methods,
 * classes, controls and data sources. Each is a singly linked list that its Add function extends
 * at the head, and every lookup walks from the head, so the newest registration of a name,
 * declaration or kind hides older ones. Adding a class or control points the class registry's
 * outside lookup at FindOutsideRegistry. ForgetPluginsForTesting frees the lists, clears every
 * head and removes that hook.
 */
#include "plugins/plugin_registry.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "core/small_lists.h"
#include "plugins/plugin_members.h"
#include "plugins/plugin_memory.h"

namespace {

// Namespace-scope pointers start null, so every list is empty until its first Add.
PluginRecordNode* newestPlugin;
PluginRecordNode* currentPlugin;
GlobalPluginMethod* newestMethod;
PluginClassNode* newestClass;
PluginControlNode* newestControl;
PluginDataSource* newestDataSource;

template <typename Node>
Node* NewNode() {
  // Zeroing the node makes every next pointer, flag and list head null or 0, so callers set only
  // the fields they need.
  auto* node = static_cast<Node*>(SmallAlloc(sizeof(Node)));
  memset(node, 0, sizeof(Node));
  return node;
}

// A class record that a plug-in's registration made, with every member it holds.
void FreePluginClassRecord(ClassRecord* classRecord) {
  // The members go first and the record's own block last, since each of these frees reads the
  // record's fields; the name is released and the record unlinked before that block goes.
  FreePluginProperties(classRecord->properties, nullptr);
  FreePluginMethods(classRecord->methods);
  FreePluginEvents(classRecord->eventDeclarations);
  FreeSmallList(classRecord->eventHandlers, [](EventHandlerNode* handler) { StringRelease(handler->name); });
  FreeSmallList(classRecord->menuHandlers, [](MenuHandlerNode* handler) { StringRelease(handler->menuItemName); });
  FreeSmallList(classRecord->interfaces, [](InterfaceNode* node) {
    // The table's byte size is its entry count times the pointer size, e.g. 3 entries with 4-byte
    // pointers free 12 bytes; a null table is skipped.
    if (node->methodTable) SmallFree(node->methodTable, static_cast<int32_t>(node->methodTableLength * sizeof(void*)));
  });
  StringRelease(classRecord->name);
  UnlinkClassRecordForTesting(classRecord);
  SmallFree(classRecord, sizeof(ClassRecord));
}

// Plug-in controls first, then plug-in classes, each newest first.
ClassRecord* FindOutsideRegistry(const RuntimeString* name) {
  // Names match case-folded, and controls are searched before classes, so a control wins over a
  // class of the same name; within each list the newest wins.
  for (PluginControlNode* control = newestControl; control; control = control->next)
    if (StringEqualsFolded(control->classRecord->name, name)) return control->classRecord;
  for (PluginClassNode* node = newestClass; node; node = node->next)
    if (StringEqualsFolded(node->classRecord->name, name)) return node->classRecord;
  return nullptr;
}

}  // namespace

PluginRecordNode* AddPluginRecord() {
  auto* plugin = NewNode<PluginRecordNode>();
  // A plug-in that never calls RegisterPluginVersion stays at 1: it may add methods and controls
  // but not classes.
  plugin->version = 1;
  plugin->next = newestPlugin;
  newestPlugin = plugin;
  return plugin;
}

PluginRecordNode* NewestPlugin() { return newestPlugin; }
PluginRecordNode* CurrentPlugin() { return currentPlugin; }
void SetCurrentPlugin(PluginRecordNode* plugin) { currentPlugin = plugin; }

// Only 3 and 4 pass here; AcceptsMethodsAndControls adds 1, so a version such as 2 or 5 passes
// neither check.
bool AcceptsClasses(const PluginRecordNode* plugin) { return plugin && (plugin->version == 3 || plugin->version == 4); }

bool AcceptsMethodsAndControls(const PluginRecordNode* plugin) {
  return plugin && (plugin->version == 1 || AcceptsClasses(plugin));
}

bool AnyPluginUsesSockets() {
  for (PluginRecordNode* plugin = newestPlugin; plugin; plugin = plugin->next)
    if (plugin->usesSockets) return true;
  return false;
}

void* PluginExportAddress(const PluginRecordNode* plugin, uint32_t index) {
  // The index is checked before the pointer arithmetic, so no entry at or past
  // MaximumPluginRecordCount is touched; a null from PluginRecord means the entry could not be
  // read.
  if (plugin == nullptr || plugin->exportTable == nullptr || index >= MaximumPluginRecordCount) return nullptr;
  const PluginExportEntry* entry = PluginRecord<PluginExportEntry>(plugin->exportTable + index);
  return entry ? entry->address : nullptr;
}

void AddGlobalPluginMethod(const PluginMethodRecord* record, PluginRecordNode* plugin, bool engineRecord) {
  auto* method = NewNode<GlobalPluginMethod>();
  method->record = record;
  method->plugin = plugin;
  method->engineRecord = engineRecord;
  method->next = newestMethod;
  newestMethod = method;
}

GlobalPluginMethod* NewestGlobalPluginMethod() { return newestMethod; }

const GlobalPluginMethod* FindGlobalPluginMethod(const RuntimeString* declaration) {
  // The whole declaration text must match case-folded; the first hit from the head is returned, so
  // a later registration of the same declaration hides the earlier one.
  for (const GlobalPluginMethod* method = newestMethod; method; method = method->next)
    if (StringCompareFolded(declaration, method->record->declaration) == 0) return method;
  return nullptr;
}

void AddPluginClass(PluginClassNode* node) {
  node->next = newestClass;
  newestClass = node;
  SetOutsideClassLookup(FindOutsideRegistry);
}

PluginClassNode* NewestPluginClass() { return newestClass; }

void AddPluginControl(PluginControlNode* control) {
  control->next = newestControl;
  newestControl = control;
  SetOutsideClassLookup(FindOutsideRegistry);
}

PluginControlNode* NewestPluginControl() { return newestControl; }

PluginControlNode* PluginControlOfClass(const ClassRecord* classRecord) {
  for (PluginControlNode* control = newestControl; control; control = control->next)
    if (control->classRecord == classRecord) return control;
  return nullptr;
}

PluginClassNode* PluginClassOfClass(const ClassRecord* classRecord) {
  for (PluginClassNode* node = newestClass; node; node = node->next)
    if (node->classRecord == classRecord) return node;
  return nullptr;
}

ClassRecord* FindAnyClassNamed(const char* name) {
  RuntimeString* text = StringFromCString(name);
  ClassRecord* found = FindAnyClass(text);
  StringRelease(text);
  return found;
}

void AddPluginDataSource(PluginRecordNode* plugin, RuntimeString* kind, RuntimeObject* (*open)(const void*, int32_t)) {
  auto* source = NewNode<PluginDataSource>();
  source->plugin = plugin;
  // The kind is retained, so the caller keeps its own reference; ForgetPluginsForTesting releases
  // this one.
  source->kind = StringRetain(kind);
  source->open = open;
  source->next = newestDataSource;
  newestDataSource = source;
}

RuntimeObject* OpenPluginDataSource(const RuntimeString* kind, const void* data, int32_t length) {
  // Only the newest source of a matching kind is tried: if its open is null, the result is null
  // even when an older source of that kind has one.
  for (PluginDataSource* source = newestDataSource; source; source = source->next)
    if (StringEqualsFolded(source->kind, kind)) return source->open ? source->open(data, length) : nullptr;
  return nullptr;
}

void FreeConvertedControlArrays(const PluginControlRecord& record) {
  PlatformFree(const_cast<PluginPropertyRecord*>(record.properties));
  PlatformFree(const_cast<PluginMethodRecord*>(record.methods));
}

void ForgetPluginsForTesting() {
  // Controls and classes go first, freeing their class records; methods, data sources and plug-in
  // records follow, the records last since the other nodes point at them.
  FreeSmallList(newestControl, [](PluginControlNode* control) {
    if (control->convertedRecord) FreeConvertedControlArrays(control->record);
    FreeSmallList(control->namedValues, [](PluginNamedValue* value) { StringRelease(value->name); });
    FreeSmallList(control->referenceFields, [](PluginReferenceField*) {});
    FreePluginClassRecord(control->classRecord);
  });
  FreeSmallList(newestClass, [](PluginClassNode* node) {
    FreeSmallList(node->referenceFields, [](PluginReferenceField*) {});
    FreePluginClassRecord(node->classRecord);
  });
  FreeSmallList(newestMethod, [](GlobalPluginMethod* method) {
    if (method->engineRecord) SmallFree(const_cast<PluginMethodRecord*>(method->record), sizeof(PluginMethodRecord));
  });
  FreeSmallList(newestDataSource, [](PluginDataSource* source) { StringRelease(source->kind); });
  FreeSmallList(newestPlugin, [](PluginRecordNode*) {});
  // Clearing the heads lets later Adds start fresh lists; the current plug-in is cleared because
  // its record has just been freed.
  newestPlugin = currentPlugin = nullptr;
  newestMethod = nullptr;
  newestClass = nullptr;
  newestControl = nullptr;
  newestDataSource = nullptr;
  SetOutsideClassLookup(nullptr);
}
