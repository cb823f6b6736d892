/*
 * Builds the classes that plug-ins register and tells the default accessors where a class keeps
 * its plug-in properties. DefinePluginClass makes a class record sized to PluginClassDataBase. It
 * installs the plug-in's constructor directly but wraps its destructor, and records the class in a
 * node added to the plug-in class list. PluginDataAreaOf looks for such a node first, then for a
 * plug-in control node, and falls back to an area with no reference list.
 */
#include "plugins/plugin_class.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "plugins/plugin_control.h"

namespace {

// This runs as the destructor of every plug-in class. The plug-in's own destructor runs first,
// while the default fields still hold their values; the reference fields are released after it. A
// class with no node does nothing.
void DestroyPluginClassInstance(RuntimeObject* object, ClassRecord* classRecord) {
  PluginClassNode* node = PluginClassOfClass(classRecord);
  if (node == nullptr) return;
  if (node->destructor) node->destructor(object, classRecord);
  ReleasePluginReferenceFields(object, node->referenceFields);
}

}  // namespace

ClassRecord* DefinePluginClass(const char* name, ObjectHook constructor, ObjectHook destructor,
                               PluginRecordNode* plugin) {
  // The temporary name string is released as soon as the record has been made from it.
  RuntimeString* className = StringFromCString(name);
  ClassRecord* classRecord = NewClassRecord(className, PluginClassDataBase);
  StringRelease(className);
  classRecord->builtIn = 1;
  classRecord->constructor = constructor;
  classRecord->destructor = DestroyPluginClassInstance;
  // Both hooks are called with the calling convention of the plug-in that registered the class.
  classRecord->constructorFlag = plugin->callingConvention;
  classRecord->destructorFlag = plugin->callingConvention;

  auto* node = static_cast<PluginClassNode*>(SmallAlloc(sizeof(PluginClassNode)));
  // Zeroing leaves the reference field list empty until properties are added.
  memset(node, 0, sizeof(PluginClassNode));
  node->classRecord = classRecord;
  node->plugin = plugin;
  node->destructor = destructor;
  AddPluginClass(node);
  return classRecord;
}

PluginDataArea PluginDataAreaOf(ClassRecord* classRecord) {
  // A plug-in class's area starts with size 0 and may grow. A control's area is fixed at its
  // record's dataSize.
  if (PluginClassNode* node = PluginClassOfClass(classRecord))
    return {PluginClassDataBase, 0, true, false, &node->referenceFields};
  if (PluginControlNode* control = PluginControlOfClass(classRecord))
    return {PluginControlDataBase, control->record.dataSize, false, true, &control->referenceFields};
  return {PluginClassDataBase, 0, false, false, nullptr};
}
