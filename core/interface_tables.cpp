// Interface method tables: for each interface a class lists, the entry point of each interface
// method, found by name in the class or its superclasses.
#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"

namespace {

// Raised once per BuildInterfaceTables. A class whose layoutGeneration equals it has already been
// built in this round, so the list walk and the superclass recursion never rebuild a class twice.
uint32_t generation;

// The nearest class wins: a same-named method in a subclass hides the superclass's. Names are
// compared case-folded.
const MethodNode* FindImplementation(const ClassRecord* classRecord, const MethodNode* interfaceMethod) {
  for (; classRecord; classRecord = classRecord->superclass)
    for (const MethodNode* method = classRecord->methods; method; method = method->next)
      if (StringEqualsFolded(method->name, interfaceMethod->name)) return method;
  return nullptr;
}

// The interfaces of the image and of the engine name their methods only: with no signature to
// compare, an implementation of any parameter list (a plug-in method's, declared in full) fits.
bool SignaturesFit(const MethodNode* found, const MethodNode* wanted) {
  const MethodDefinition& interfaceMethod = wanted->definition;
  // A count of 0 together with no parameter text means the interface declared no signature.
  if (interfaceMethod.parameterCount == 0 && interfaceMethod.parameterText == nullptr) return true;
  return ParameterListsEqual(found->definition, interfaceMethod);
}

uint32_t InterfaceMethodCount(const ClassRecord* interfaceClass) {
  uint32_t count = 0;
  for (const MethodNode* method = interfaceClass->methods; method; method = method->next) count++;
  return count;
}

// Slots are numbered from 1, so each table has one extra slot; slot 0 stays null. An interface
// with 2 methods gets 3 slots, filled at 1 and 2. The build stops at the first missing method,
// leaving the later slots null.
bool BuildTables(ClassRecord* classRecord) {
  if (classRecord->isInterface || classRecord->layoutGeneration == generation) return true;
  classRecord->layoutGeneration = generation;
  for (InterfaceNode* node = classRecord->interfaces; node; node = node->next) {
    // The old table is freed with its own length, read before that length is replaced.
    if (node->methodTable) SmallFree(node->methodTable, static_cast<int32_t>(node->methodTableLength * sizeof(void*)));
    node->methodTableLength = InterfaceMethodCount(node->interfaceClass) + 1;
    auto bytes = static_cast<int32_t>(node->methodTableLength * sizeof(void*));
    node->methodTable = static_cast<void**>(SmallAlloc(bytes));
    for (uint32_t entry = 0; entry < node->methodTableLength; entry++) node->methodTable[entry] = nullptr;
    for (const MethodNode* wanted = node->interfaceClass->methods; wanted; wanted = wanted->next) {
      const MethodNode* found = FindImplementation(classRecord, wanted);
      if (found == nullptr || !SignaturesFit(found, wanted)) return false;
      node->methodTable[wanted->interfaceNumber] = found->definition.entry;
    }
  }
  // The superclass is not visited from here when the class is built-in, but the list walk still
  // reaches it.
  if (!classRecord->builtIn && classRecord->superclass) return BuildTables(classRecord->superclass);
  return true;
}

}  // namespace

bool TypesEqual(const TypeDescriptor* a, const TypeDescriptor* b) {
  if (a == b) return true;
  // Distinct non-array descriptors are never equal, whatever their names.
  if (a == nullptr || b == nullptr || a->kind != ArrayTypeKind || b->kind != ArrayTypeKind) return false;
  const auto* arrayA = reinterpret_cast<const ArrayType*>(a);
  const auto* arrayB = reinterpret_cast<const ArrayType*>(b);
  return arrayA->dimensions == arrayB->dimensions && TypesEqual(arrayA->elementType, arrayB->elementType);
}

bool ParameterListsEqual(const MethodDefinition& a, const MethodDefinition& b) {
  if (a.parameterCount != b.parameterCount) return false;
  // Parameters are compared by type only, position by position.
  for (int32_t index = 0; index < a.parameterCount; index++)
    if (!TypesEqual(a.parameters[index].type, b.parameters[index].type)) return false;
  return true;
}

uint32_t InterfaceTableGeneration() { return generation; }

bool BuildInterfaceTables() {
  // Each interface numbers its methods 1 to n in list order. Methods of other classes return to 0
  // with the flag cleared, so no stale numbers remain.
  for (ClassRecord* classRecord = NewestClassRecord(); classRecord; classRecord = classRecord->nextClass) {
    uint32_t number = 0;
    for (MethodNode* method = classRecord->methods; method; method = method->next) {
      if (classRecord->isInterface) {
        method->interfaceNumber = ++number;
        method->flags |= InterfaceMethodFlag;
      } else {
        method->interfaceNumber = 0;
        method->flags &= ~InterfaceMethodFlag;
      }
    }
  }
  // Raised after numbering, so every class's layoutGeneration now differs and each class gets
  // built again.
  generation++;
  // The pass stops at the first class that lacks an interface method.
  for (ClassRecord* classRecord = NewestClassRecord(); classRecord; classRecord = classRecord->nextClass)
    if (!BuildTables(classRecord)) return false;
  return true;
}
