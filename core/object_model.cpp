/*
 * Creates and destroys class instances and keeps every live one on a doubly linked list, newest
 * first, guarded by a lazily created critical section. NewInstance allocates from the small-block
 * allocator, zero-fills the block, runs the constructors and links the object in. DestroyInstance
 * runs the destructors, unlinks the object and frees it with the same size. Type tests, interface
 * lookup and dispatch all walk the superclass chain from the object's class upward. The extern "C"
 * entry points turn project class indices into records through ProjectClass.
 */
#include "core/object_model.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/exceptions.h"
#include "platform/win32.h"

// Reference counts are plain integers, changed without locks: application code locks and
// unlocks at every assignment, and objects shared between threads are the application's to
// guard. The live-object list is the engine's own, so it alone is guarded: threads create and
// destroy objects at the same time, and an unguarded list would be corrupted.

namespace {

RuntimeObject* newestObject;
int32_t liveObjects;
CRITICAL_SECTION liveListLock;
bool liveListLockCreated;

// The critical section is created on the first construction of a guard. The lock is held for
// exactly the guard's scope.
class LiveListGuard {
 public:
  LiveListGuard() {
    if (!liveListLockCreated) {
      InitializeCriticalSection(&liveListLock);
      liveListLockCreated = true;
    }
    EnterCriticalSection(&liveListLock);
  }
  ~LiveListGuard() { LeaveCriticalSection(&liveListLock); }
  LiveListGuard(const LiveListGuard&) = delete;
  LiveListGuard& operator=(const LiveListGuard&) = delete;
};

// The instance size rounded up to whole words, and never less than the header.
int32_t BlockSize(const ClassRecord* classRecord) {
  // The size is rounded up to a multiple of 4, so an instanceSize of 10 gives 12. A size below the
  // header's size is raised to the header's size.
  auto size = static_cast<int32_t>((classRecord->instanceSize + 3) / 4 * 4);
  return size < static_cast<int32_t>(sizeof(RuntimeObject)) ? static_cast<int32_t>(sizeof(RuntimeObject)) : size;
}

// The recursion reaches the root before any constructor runs, so the constructors run from the
// root down to the object's own class.
void RunConstructors(RuntimeObject* object, ClassRecord* classRecord) {
  if (classRecord == nullptr) return;
  RunConstructors(object, classRecord->superclass);
  if (classRecord->constructor) classRecord->constructor(object, classRecord);
}

}  // namespace

// Constructors run before the object is linked into the list and outside the lock. The count is
// already 1 and classRecord is already set when they run.
RuntimeObject* NewInstance(ClassRecord* classRecord) {
  int32_t size = BlockSize(classRecord);
  auto* object = static_cast<RuntimeObject*>(SmallAlloc(size));
  memset(object, 0, static_cast<size_t>(size));
  object->count = 1;
  object->classRecord = classRecord;
  RunConstructors(object, classRecord);
  // The guard lives until the return, so only the list update and the count increment are under
  // the lock.
  LiveListGuard guard;
  object->previous = nullptr;
  object->next = newestObject;
  if (newestObject) newestObject->previous = object;
  newestObject = object;
  liveObjects++;
  return object;
}

// Destructors run from the object's own class up to the root, which is the reverse of the
// constructor order.
void DestroyInstance(RuntimeObject* object) {
  int32_t size = BlockSize(object->classRecord);
  for (ClassRecord* classRecord = object->classRecord; classRecord; classRecord = classRecord->superclass)
    if (classRecord->destructor) classRecord->destructor(object, classRecord);
  {
    LiveListGuard guard;
    // An object with no previous entry is the newest one, so the list head moves on to its
    // successor.
    if (object->previous)
      object->previous->next = object->next;
    else
      newestObject = object->next;
    if (object->next) object->next->previous = object->previous;
    liveObjects--;
  }
  // SmallFree must be given the size that was allocated. That size is the same BlockSize
  // NewInstance used, computed from the same class record.
  SmallFree(object, size);
}

RuntimeObject* NewestLiveObject() { return newestObject; }

int32_t LiveObjectCount() { return liveObjects; }

bool ClassInherits(const ClassRecord* classRecord, const ClassRecord* candidate) {
  for (; classRecord; classRecord = classRecord->superclass)
    if (classRecord == candidate) return true;
  return false;
}

bool ClassImplements(const ClassRecord* classRecord, const ClassRecord* interfaceClass) {
  for (; classRecord; classRecord = classRecord->superclass)
    for (const InterfaceNode* node = classRecord->interfaces; node; node = node->next)
      if (node->interfaceClass == interfaceClass) return true;
  return false;
}

bool ObjectIsKindOf(const RuntimeObject* object, const ClassRecord* classRecord) {
  if (object == nullptr || classRecord == nullptr) return false;
  // Interfaces are matched against the interface lists of the chain. Ordinary classes are matched
  // by identity against the chain itself.
  if (classRecord->isInterface) return ClassImplements(object->classRecord, classRecord);
  return ClassInherits(object->classRecord, classRecord);
}

void* InterfaceMethodCode(const RuntimeObject* object, const ClassRecord* interfaceClass, int32_t methodNumber) {
  if (object == nullptr || interfaceClass == nullptr) return nullptr;
  for (const ClassRecord* classRecord = object->classRecord; classRecord; classRecord = classRecord->superclass) {
    for (const InterfaceNode* node = classRecord->interfaces; node; node = node->next) {
      if (node->interfaceClass != interfaceClass) continue;
      // The first class in the chain that lists the interface decides the result. An out-of-range
      // methodNumber, or a missing table, gives null there instead of continuing to superclasses.
      // Entry 0 is never returned.
      if (methodNumber < 1 || static_cast<uint32_t>(methodNumber) >= node->methodTableLength || !node->methodTable)
        return nullptr;
      return node->methodTable[methodNumber];
    }
  }
  return nullptr;
}

extern "C" {

void RuntimeLockObject(RuntimeObject* object) {
  if (object) object->count++;
}

// The object is destroyed when the count reaches 0. A count above 1 only drops by one.
void RuntimeUnlockObject(RuntimeObject* object) {
  if (object && --object->count == 0) DestroyInstance(object);
}

// Class indices come from compiled code; one outside the project class table gives no class
// (nil, false) rather than a read outside the table.
RuntimeObject* RuntimeNewObject(int32_t classIndex) {
  ClassRecord* classRecord = ProjectClass(classIndex);
  return classRecord ? NewInstance(classRecord) : nullptr;
}

bool RuntimeObjectIsa(RuntimeObject* object, int32_t classIndex) {
  // An out-of-range index gives a null candidate. Every class record the loop compares is
  // non-null, so ClassInherits then returns false.
  return object && ClassInherits(object->classRecord, ProjectClass(classIndex));
}

// Nil passes any cast. An unknown class index and a failed kind test both raise IllegalCast.
void RuntimeCheckCast(RuntimeObject* object, int32_t classIndex) {
  if (object == nullptr) return;
  ClassRecord* target = ProjectClass(classIndex);
  if (target && ObjectIsKindOf(object, target)) return;
  RaiseNewException(ExceptionKind::IllegalCast);
}

// The chain is searched from the object's class up, and the first handler with the identifier
// wins. A subclass handler therefore shadows a superclass handler for the same hook.
void* RuntimeFindHookCode(RuntimeObject* object, uint32_t hookIdentifier) {
  if (object == nullptr) return nullptr;
  for (const ClassRecord* classRecord = object->classRecord; classRecord; classRecord = classRecord->superclass)
    for (const EventHandlerNode* handler = classRecord->eventHandlers; handler; handler = handler->next)
      if (handler->hookIdentifier == hookIdentifier) return handler->entry;
  return nullptr;
}

void* FindVTableCode(RuntimeObject* object, int32_t slot) {
  if (object == nullptr) return nullptr;
  const ClassRecord* classRecord = object->classRecord;
  // Slots are counted from 0 and must lie below dispatchTableLength. Only the object's own class
  // table is consulted, not those of its superclasses.
  if (slot < 0 || static_cast<uint32_t>(slot) >= classRecord->dispatchTableLength || !classRecord->dispatchTable)
    return nullptr;
  return classRecord->dispatchTable[slot];
}

void* FindInterfaceVTableCode(RuntimeObject* object, int32_t methodNumber, int32_t interfaceIndex) {
  // The method number comes before the interface index here, which is the reverse of
  // InterfaceMethodCode's argument order.
  return InterfaceMethodCode(object, ProjectClass(interfaceIndex), methodNumber);
}

}  // extern "C"
