/*
 * Keeps the engine's class state in file-local globals: a list of every record NewClassRecord
 * made, newest first through nextClass; a name dictionary created on the first RegisterClass; the
 * project class table handed in from outside; a lazily defined Object class; and an optional
 * outside lookup. A record joins the list when it is made but is found by name only after
 * RegisterClass. Member nodes are zero-filled small allocations. Methods, interfaces, event
 * declarations and properties are appended at the tail, while event and menu handlers are pushed
 * at the head.
 */
#include "core/class_registry.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/name_dictionary.h"
#include "core/runtime_string.h"

namespace {

// Head of the list threaded through nextClass. BuildInterfaceTables and
// UnlinkClassRecordForTesting walk it from here.
ClassRecord* newestClass;
// Null until the first RegisterClass, so both FindClassByName overloads return null before any
// class is registered.
NameDictionary* registry;
// Not owned here: SetProjectClasses keeps the caller's pointer as it is, and ProjectClass indexes
// into that same array.
ClassRecord** projectClasses;
int32_t projectClassCount;
ClassRecord* objectClass;
ClassLookup outsideLookup;

// Zero-filling means every field the caller does not set, next links included, starts as null or
// 0.
template <typename Node>
Node* NewNode() {
  auto* node = static_cast<Node*>(SmallAlloc(sizeof(Node)));
  memset(node, 0, sizeof(Node));
  return node;
}

// Walks to the empty next slot at the tail, so each append costs the length of the list and the
// nodes keep the order they were added in.
template <typename Node>
void Append(Node** head, Node* node) {
  while (*head) head = &(*head)->next;
  *head = node;
}

}  // namespace

// Pushed at the head, so a record made later is met earlier by a walk from NewestClassRecord. It
// is not registered by name here.
ClassRecord* NewClassRecord(RuntimeString* name, uint32_t instanceSize) {
  ClassRecord* classRecord = NewNode<ClassRecord>();
  classRecord->kind = ClassTypeKind;
  classRecord->name = StringRetain(name);
  classRecord->instanceSize = instanceSize;
  classRecord->nextClass = newestClass;
  newestClass = classRecord;
  return classRecord;
}

ClassRecord* NewestClassRecord() { return newestClass; }

ClassRecord* DefineBuiltInClass(const char* name, ClassRecord* superclass, uint32_t instanceSize,
                                ObjectHook initialiser, ObjectHook finaliser) {
  // The temporary string is released once NewClassRecord has retained its own reference.
  RuntimeString* className = StringFromCString(name);
  ClassRecord* classRecord = NewClassRecord(className, instanceSize);
  StringRelease(className);
  classRecord->superclass = superclass;
  classRecord->builtIn = 1;
  classRecord->constructor = initialiser;
  classRecord->destructor = finaliser;
  RegisterClass(classRecord);
  return classRecord;
}

void RegisterClass(ClassRecord* classRecord) {
  if (registry == nullptr) registry = NameDictionaryCreate();
  NameDictionaryInsert(registry, classRecord->name, classRecord);
}

ClassRecord* FindClassByName(const RuntimeString* name) {
  return registry ? static_cast<ClassRecord*>(NameDictionaryLookup(registry, name)) : nullptr;
}

ClassRecord* FindClassByName(const char* name) {
  return registry ? static_cast<ClassRecord*>(NameDictionaryLookup(registry, name)) : nullptr;
}

void SetOutsideClassLookup(ClassLookup lookup) { outsideLookup = lookup; }

// A miss in the registry goes on to the outside lookup only when one is installed. A name held in
// both places resolves to the registry's record.
ClassRecord* FindAnyClass(const RuntimeString* name) {
  ClassRecord* found = FindClassByName(name);
  return found || outsideLookup == nullptr ? found : outsideLookup(name);
}

// After ForgetClassesForTesting clears objectClass, the next call defines and registers a fresh
// Object.
ClassRecord* ObjectClass() {
  if (objectClass == nullptr) objectClass = DefineBuiltInClass("Object", nullptr, sizeof(RuntimeObject));
  return objectClass;
}

void SetProjectClasses(ClassRecord** classes, int32_t count) {
  projectClasses = classes;
  projectClassCount = count;
}

ClassRecord* ProjectClass(int32_t index) {
  // Before SetProjectClasses the count is 0, so every index gives null.
  if (index < 0 || index >= projectClassCount) return nullptr;
  return projectClasses[index];
}

int32_t ProjectClassCount() { return projectClassCount; }

MethodNode* AddMethod(ClassRecord* classRecord, RuntimeString* name, void* entry) {
  auto* method = NewNode<MethodNode>();
  method->name = StringRetain(name);
  // definition.name points into the text of method->name, so it stays valid while the node keeps
  // its reference to that string.
  method->definition.name = StringCText(method->name);
  method->definition.entry = entry;
  Append(&classRecord->methods, method);
  return method;
}

MethodNode* AddMethod(ClassRecord* classRecord, const char* name, void* entry) {
  RuntimeString* text = StringFromCString(name);
  MethodNode* method = AddMethod(classRecord, text, entry);
  // The node retained its own reference, so the temporary can be released here.
  StringRelease(text);
  return method;
}

EventHandlerNode* AddEventHandler(ClassRecord* classRecord, RuntimeString* name, void* entry, uint32_t hook) {
  auto* handler = NewNode<EventHandlerNode>();
  handler->name = StringRetain(name);
  handler->entry = entry;
  handler->hookIdentifier = hook;
  // Pushed at the head: a handler added later is met first by a walk of the list.
  handler->next = classRecord->eventHandlers;
  classRecord->eventHandlers = handler;
  return handler;
}

MenuHandlerNode* AddMenuHandler(ClassRecord* classRecord, RuntimeString* menuItemName, void* entry) {
  auto* handler = NewNode<MenuHandlerNode>();
  handler->menuItemName = StringRetain(menuItemName);
  handler->entry = entry;
  handler->next = classRecord->menuHandlers;
  classRecord->menuHandlers = handler;
  return handler;
}

InterfaceNode* AddInterface(ClassRecord* classRecord, ClassRecord* interfaceClass) {
  auto* node = NewNode<InterfaceNode>();
  node->interfaceClass = interfaceClass;
  Append(&classRecord->interfaces, node);
  return node;
}

EventDeclarationNode* AddEventDeclaration(ClassRecord* classRecord, const char* name, const char* parameters,
                                          const char* result) {
  auto* declaration = NewNode<EventDeclarationNode>();
  // The three strings are made here and owned by the node alone, with no further retain.
  declaration->name = StringFromCString(name);
  declaration->parameterText = StringFromCString(parameters);
  declaration->resultText = StringFromCString(result);
  Append(&classRecord->eventDeclarations, declaration);
  return declaration;
}

PropertyNode* AddProperty(ClassRecord* classRecord, const char* name, const TypeDescriptor* type, void* getter,
                          void* setter, uint32_t parameter) {
  auto* property = NewNode<PropertyNode>();
  property->name = StringFromCString(name);
  property->type = type;
  property->getter = getter;
  property->setter = setter;
  property->parameter = parameter;
  Append(&classRecord->properties, property);
  return property;
}

// Only the dictionary is destroyed. Records and member nodes stay allocated, and the outside
// lookup stays installed.
void ForgetClassesForTesting() {
  newestClass = nullptr;
  NameDictionaryDestroy(registry);
  registry = nullptr;
  projectClasses = nullptr;
  projectClassCount = 0;
  objectClass = nullptr;
}

void UnlinkClassRecordForTesting(const ClassRecord* classRecord) {
  // Walking the address of each link lets the head be removed with no special case. The removed
  // record's own nextClass is left as it was.
  for (ClassRecord** link = &newestClass; *link; link = &(*link)->nextClass) {
    if (*link == classRecord) {
      *link = classRecord->nextClass;
      return;
    }
  }
}
