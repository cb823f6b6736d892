/*
 * Turns an image's project table into class records. ReadClassDefinition decodes one record
 * through ImageReader into a ClassDefinition. BuildImageClasses reads every table entry: it makes
 * a record for each kind-0 entry and resolves each kind-1 entry by name. It then links
 * superclasses, rejects cycles and subclasses smaller than their superclass, and builds interface
 * tables. Last, it picks the application class and installs the table through SetProjectClasses.
 * On any failure it leaves a message string and returns false.
 */
#include "core/image_classes.h"

#include <cstdio>
#include <cstring>

#include "core/class_registry.h"
#include "core/image_reader.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"

namespace {

// Table-level damage passes index -1, which prints as " (class record -1)".
RuntimeString* InvalidImage(const char* detail, int32_t index) {
  char where[64];
  snprintf(where, sizeof where, " (class record %d)", static_cast<int>(index));
  return StringJoin({"The application could not be loaded because its image is invalid: ", detail, where, "."});
}

// table must already hold a record for every interface index; BuildImageClasses checks this before
// calling. Hooks overwrite the zeroed fields only when nonzero. The dispatch table pointer is
// stored, not copied.
ClassRecord* NewImageClass(const ClassDefinition& definition, ClassRecord** table) {
  ClassRecord* classRecord = NewClassRecord(definition.name, definition.instanceSize);
  if (definition.constructor) classRecord->constructor = reinterpret_cast<ObjectHook>(definition.constructor);
  if (definition.destructor) classRecord->destructor = reinterpret_cast<ObjectHook>(definition.destructor);
  classRecord->isInterface = definition.isInterface ? 1 : 0;
  for (int32_t index : definition.interfaceIndices) AddInterface(classRecord, table[index]);
  for (const ClassDefinition::Method& method : definition.methods) AddMethod(classRecord, method.name, method.entry);
  for (const ClassDefinition::Handler& handler : definition.handlers)
    AddEventHandler(classRecord, handler.name, handler.entry, handler.hookIdentifier);
  for (const ClassDefinition::MenuHandler& handler : definition.menuHandlers)
    AddMenuHandler(classRecord, handler.menuItemName, handler.entry);
  classRecord->dispatchTable = definition.dispatchTable;
  classRecord->dispatchTableLength = definition.dispatchTableLength;
  return classRecord;
}

// Counts each class in the chain, the first one included: a chain of 3 classes takes 3 steps and
// passes any limit of 3 or more.
bool HasSuperclassCycle(const ClassRecord* classRecord, int32_t limit) {
  for (int32_t steps = 0; classRecord; classRecord = classRecord->superclass)
    if (++steps > limit) return true;
  return false;
}

}  // namespace

bool ReadClassDefinition(const ImageMemory& image, uint32_t address, ClassDefinition* definition, const char** problem) {
  ImageReader reader(image, address);
  *definition = ClassDefinition();
  auto failed = [&] {
    *problem = reader.Problem();
    return false;
  };
  if (!reader.Word(&definition->kind)) return failed();
  // A kind-1 record carries only a name: the call returns true when the name reads and otherwise
  // reports the reader's problem.
  if (definition->kind == 1) return reader.String(&definition->name) || failed();
  if (definition->kind != 0) {
    *problem = "unknown record kind";
    return false;
  }
  uint32_t superclass, hasHooks, isInterface;
  if (!reader.Word(&definition->instanceSize) || !reader.String(&definition->name) || !reader.Word(&superclass) ||
      !reader.Word(&hasHooks))
    return failed();
  definition->superclassIndex = static_cast<int32_t>(superclass);
  // Hook entries follow only when the word is exactly 1; any other value means no hooks are
  // stored.
  if (hasHooks == 1 && (!reader.Entry(&definition->constructor, true) || !reader.Entry(&definition->destructor, true)))
    return failed();
  if (!reader.Word(&isInterface)) return failed();
  // Only the low byte counts, so a word of 0x100 reads as not an interface.
  definition->isInterface = (isInterface & 0xFF) != 0;

  uint32_t count;
  // The first argument matches the number of fields each item reads: 1 for an interface index, 2
  // for a method with entry, 3 for a handler.
  if (!reader.Count(1, &count)) return failed();
  for (uint32_t item = 0; item < count; item++) {
    uint32_t index;
    if (!reader.Word(&index)) return failed();
    definition->interfaceIndices.push_back(static_cast<int32_t>(index));
  }
  // Interface methods hold a name only, so their entry stays null.
  if (!reader.Count(definition->isInterface ? 1 : 2, &count)) return failed();
  for (uint32_t item = 0; item < count; item++) {
    ClassDefinition::Method method{nullptr, nullptr};
    if (!reader.String(&method.name) || (!definition->isInterface && !reader.Entry(&method.entry, false)))
      return failed();
    definition->methods.push_back(method);
  }
  if (!reader.Count(3, &count)) return failed();
  for (uint32_t item = 0; item < count; item++) {
    ClassDefinition::Handler handler{nullptr, nullptr, 0};
    if (!reader.String(&handler.name) || !reader.Entry(&handler.entry, false) || !reader.Word(&handler.hookIdentifier))
      return failed();
    definition->handlers.push_back(handler);
  }
  if (!reader.Count(2, &count)) return failed();
  for (uint32_t item = 0; item < count; item++) {
    ClassDefinition::MenuHandler handler{nullptr, nullptr};
    if (!reader.String(&handler.menuItemName) || !reader.Entry(&handler.entry, false)) return failed();
    definition->menuHandlers.push_back(handler);
  }
  if (!reader.Count(1, &definition->dispatchTableLength)) return failed();
  // dispatchTable points at the entries inside the image itself. The loop that follows only checks
  // that each one reads, and throws the values away.
  definition->dispatchTable = reinterpret_cast<void**>(reader.DataAt(reader.Address()));
  for (uint32_t item = 0; item < definition->dispatchTableLength; item++) {
    void* entry;
    if (!reader.Entry(&entry, true)) return failed();
  }
  return true;
}

bool BuildImageClasses(const ImageMemory& image, uint32_t projectTableAddress, ImageClasses* classes,
                       RuntimeString** message) {
  *message = nullptr;
  ImageReader table(image, projectTableAddress);
  uint32_t count;
  if (!table.Count(1, &count)) {
    *message = InvalidImage("damaged project table", -1);
    return false;
  }
  // At least one slot is allocated, so an empty project table still gets a block.
  auto** classTable = static_cast<ClassRecord**>(PlatformAlloc((count ? count : 1) * sizeof(ClassRecord*)));
  std::vector<ClassDefinition> definitions(count);

  // First pass: a class record per kind-0 record, kind-1 records resolved by name.
  for (uint32_t index = 0; index < count; index++) {
    uint32_t recordAddress;
    const char* problem = nullptr;
    ClassDefinition& definition = definitions[index];
    if (!table.Word(&recordAddress) || !ReadClassDefinition(image, recordAddress, &definition, &problem)) {
      *message = InvalidImage(problem ? problem : "damaged project table", static_cast<int32_t>(index));
      break;
    }
    if (definition.kind == 1) {
      // The registry first, then the classes and controls of plug-ins.
      classTable[index] = FindAnyClass(definition.name);
      if (classTable[index] == nullptr)
        *message = StringJoin({"The application could not be loaded because the class ", StringCText(definition.name),
                         " could not be found."});
    } else {
      // Each interface must be an earlier entry, because NewImageClass reads those slots at once.
      // Example: entry 5 may list index 3 but not 5 or 7.
      for (int32_t interfaceIndex : definition.interfaceIndices)
        if (interfaceIndex < 0 || static_cast<uint32_t>(interfaceIndex) >= index)
          *message = InvalidImage("an interface listed before its definition", static_cast<int32_t>(index));
      if (*message == nullptr) classTable[index] = NewImageClass(definition, classTable);
    }
    if (*message) break;
  }

  // Second pass: superclasses.
  for (uint32_t index = 0; *message == nullptr && index < count; index++) {
    const ClassDefinition& definition = definitions[index];
    // -1 means no superclass. Kind-1 entries keep the superclass they already have.
    if (definition.kind != 0 || definition.superclassIndex == -1) continue;
    if (definition.superclassIndex < 0 || static_cast<uint32_t>(definition.superclassIndex) >= count) {
      *message = InvalidImage("superclass index out of range", static_cast<int32_t>(index));
      break;
    }
    // The first pass filled every slot, so a later entry can serve as the superclass too.
    ClassRecord* superclass = classTable[definition.superclassIndex];
    classTable[index]->superclass = superclass;
    // Example: a class of 16 bytes under a superclass of 24 is rejected.
    if (classTable[index]->instanceSize < superclass->instanceSize)
      *message = StringJoin({"The application could not be loaded because the class ",
                       StringLength(definition.name) ? StringCText(definition.name) : "<Unnamed object class>",
                       " is smaller than its superclass."});
  }
  // A chain longer than every class of the image plus the engine's can only be a cycle.
  for (uint32_t index = 0; *message == nullptr && index < count; index++)
    if (HasSuperclassCycle(classTable[index], static_cast<int32_t>(count) + 1024))
      *message = InvalidImage("a class that is its own superclass", static_cast<int32_t>(index));

  // This covers every class in the global list, not only those of this image.
  if (*message == nullptr && !BuildInterfaceTables())
    *message = StringFromCString(
        "The application could not be loaded because a class does not implement every method of its interfaces.");
  if (*message) {
    // Only the table array is freed. Records made in the first pass stay on the global class list.
    PlatformFree(classTable);
    return false;
  }

  // Third pass: the application class, the last record derived from "Application".
  const ClassRecord* application = FindClassByName("Application");
  // Cleared before the search. Later matches overwrite earlier ones, so the last qualifying entry
  // in table order wins, and Application itself never qualifies.
  classes->applicationClass = nullptr;
  for (uint32_t index = 0; application && index < count; index++)
    if (definitions[index].kind == 0 && classTable[index] != application)
      for (const ClassRecord* ancestor = classTable[index]->superclass; ancestor; ancestor = ancestor->superclass)
        if (ancestor == application) classes->applicationClass = classTable[index];
  classes->table = classTable;
  classes->count = static_cast<int32_t>(count);
  // classes->table and the project class table share the same array.
  SetProjectClasses(classTable, classes->count);
  return true;
}
