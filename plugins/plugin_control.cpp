// PluginRegisterControl: the control class built from a control record, the hooks of its
// instances, and the "CreatePane" that gives a placed instance its plug-in pane.
#include "plugins/plugin_control.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "plugins/plugin_members.h"
#include "plugins/plugin_memory.h"
#include "plugins/plugin_pane.h"
#include "plugins/plugin_services.h"

namespace {

// The largest private data a control may ask for.
constexpr uint32_t MaximumControlDataSize = 1 << 20;
// A converted version-1 record carries 100 in its words 6 and 7.
constexpr uintptr_t ConvertedRecordMarker = 100;

void ConstructPluginControl(RuntimeObject* object, ClassRecord* classRecord) {
  // The node is stored in the instance before the created hook runs, so the hook can already reach
  // its class through the object. A class without a node stores null and calls nothing.
  PluginControlNode* control = PluginControlOfClass(classRecord);
  AsPluginControl(object)->classNode = control;
  if (control && control->behaviour.created) control->behaviour.created(object);
}

void FinalisePluginControl(RuntimeObject* object, ClassRecord* classRecord) {
  PluginControlNode* control = PluginControlOfClass(classRecord);
  if (control == nullptr) return;
  // The finalised hook runs before the reference fields are released, so it can still read them.
  if (control->behaviour.finalised) control->behaviour.finalised(object);
  ReleasePluginReferenceFields(object, control->referenceFields);
}

// The class's "CreatePane": nothing for a control without a pane or outside a window.
int32_t CreatePluginPane(RuntimeObject* object) {
  PluginControlNode* control = PluginControlOf(object);
  // A control whose record sets ControlHasNoPane, or one with no view yet, gets no pane; the
  // result is 0 either way.
  if (control == nullptr || (control->record.flags & ControlHasNoPane) || AsControl(object)->view == nullptr) return 0;
  // The new pane receives the node and the object; this function keeps no pointer to it.
  new PluginPane(control, object);
  return 0;
}

// The version-3 and version-4 record as the engine keeps it; false when it can't be read.
bool CopyRecord(const void* address, PluginControlRecord* copy) {
  // Only the version word is read at first; the version decides how much more is copied.
  const auto* version = PluginRecord<uint32_t>(address);
  if (version == nullptr) return false;
  // A version-3 record ends with word 15; constants and interfaces come with version 4.
  size_t size = *version >= 4 ? sizeof(PluginControlRecord) : offsetof(PluginControlRecord, constants);
  // Versions below 3 are refused, as is a record whose whole size cannot be read; version 1 never
  // reaches this function.
  if (*version < 3 || !PluginMemoryReadable(address, size)) return false;
  memset(copy, 0, sizeof *copy);
  memcpy(copy, address, size);
  return true;
}

// A version-1 record in the layout of version 4: default accessors for its properties, its
// methods bound to the plug-in's exports, no constants or interfaces.
bool ConvertRecord(const PluginControlRecordV1& old, const PluginRecordNode* plugin, PluginControlRecord* converted) {
  // Both arrays are checked before anything is allocated, so a failure here leaves nothing to
  // free.
  if (!PluginArrayReadable(old.properties, old.propertyCount) || !PluginArrayReadable(old.methods, old.methodCount))
    return false;
  memset(converted, 0, sizeof *converted);
  // Marked version 4, so the caller runs AddConstants and AddInterfaces on the zeroed constant and
  // interface fields.
  converted->version = 4;
  converted->name = old.name;
  converted->dataSize = old.dataSize;
  converted->flags = old.flags;
  converted->unread4[0] = old.words4and5[0];
  converted->unread4[1] = old.words4and5[1];
  converted->unread4[2] = converted->unread4[3] = ConvertedRecordMarker;
  if (old.propertyCount) {
    // These arrays belong to the engine; FreeConvertedControlArrays releases them when the
    // converted control is refused.
    auto* properties =
        static_cast<PluginPropertyRecord*>(PlatformAlloc(sizeof(PluginPropertyRecord) * old.propertyCount));
    for (uint32_t index = 0; index < old.propertyCount; index++) {
      const PluginPropertyRecordV1& from = old.properties[index];
      // Every converted property reads and writes through DefaultPluginAccessor at its version-1
      // data offset.
      void* defaultAccessor = reinterpret_cast<void*>(DefaultPluginAccessor);
      properties[index] = {from.unused0,    from.name,       from.typeName,   from.flags,
                           defaultAccessor, defaultAccessor, from.dataOffset, {0, 0, 0}};
    }
    converted->properties = properties;
    converted->propertyCount = old.propertyCount;
  }
  if (old.methodCount) {
    auto* methods = static_cast<PluginMethodRecord*>(PlatformAlloc(sizeof(PluginMethodRecord) * old.methodCount));
    // Methods that ConvertVersion1Method rejects are dropped and the rest are packed from the
    // start. methodCount can therefore end below old.methodCount while the allocation keeps the
    // old size.
    uint32_t kept = 0;
    for (uint32_t index = 0; index < old.methodCount; index++)
      if (ConvertVersion1Method(old.methods[index], plugin, &methods[kept])) kept++;
    converted->methods = methods;
    converted->methodCount = kept;
  }
  // The events and the behaviour table are taken by address, as the plug-in gave them.
  converted->events = old.events;
  converted->eventCount = old.eventCount;
  converted->behaviour = old.behaviour;
  return true;
}

// Writes the data offset into the plug-in's record, unless it can't be written there.
void WriteDataOffset(uint32_t* word) {
  // The record lies in the plug-in's memory and may be read-only. If the check fails, the word
  // keeps its old value and registration goes on.
  if (!IsBadWritePtr(word, sizeof *word)) *word = PluginControlDataBase;
}

void AddConstants(PluginControlNode* control) {
  const PluginControlRecord& record = control->record;
  // An unreadable array adds no constants at all; an unreadable name skips only that entry.
  if (!PluginArrayReadable(record.constants, record.constantCount)) return;
  for (uint32_t index = 0; index < record.constantCount; index++) {
    const char* name = PluginText(record.constants[index].name);
    if (name == nullptr) continue;
    // Each constant is pushed onto the head of the list, so for a repeated name
    // PluginControlConstant finds the one listed last.
    auto* value = static_cast<PluginNamedValue*>(SmallAlloc(sizeof(PluginNamedValue)));
    *value = {control->namedValues, StringFromCString(name),
              PluginExportAddress(control->plugin, static_cast<uint32_t>(record.constants[index].exportIndex))};
    control->namedValues = value;
  }
}

// Each name of the comma-separated list that names an interface class makes the control
// implement it.
void AddInterfaces(ClassRecord* classRecord, const char* names) {
  if (names == nullptr) return;
  // For example, " Foo ,\tBar" yields the names "Foo" and "Bar", because blanks and tabs around
  // each name are trimmed.
  for (const char* start = names; *start;) {
    const char* end = strchr(start, ',');
    size_t length = end ? static_cast<size_t>(end - start) : strlen(start);
    while (length && (*start == ' ' || *start == '\t')) start++, length--;
    while (length && (start[length - 1] == ' ' || start[length - 1] == '\t')) length--;
    RuntimeString* name = StringFromBytes(start, static_cast<int32_t>(length));
    ClassRecord* interfaceClass = FindAnyClass(name);
    StringRelease(name);
    // A name that finds no class, or finds a class that is not an interface, is ignored.
    if (interfaceClass && interfaceClass->isInterface) AddInterface(classRecord, interfaceClass);
    if (end == nullptr) break;
    start = end + 1;
  }
}

}  // namespace

PluginControlNode* PluginControlOf(RuntimeObject* object) {
  if (object == nullptr) return nullptr;
  // Climbs from the object's class through its superclasses, so an instance of a derived class
  // finds the nearest plug-in control node.
  for (const ClassRecord* classRecord = object->classRecord; classRecord; classRecord = classRecord->superclass)
    if (PluginControlNode* control = PluginControlOfClass(classRecord)) return control;
  return nullptr;
}

void* PluginControlConstant(const PluginControlNode* control, const char* name) {
  // A null control gives null; the first case-folded match in list order wins.
  for (const PluginNamedValue* value = control ? control->namedValues : nullptr; value; value = value->next)
    if (StringCompareFolded(value->name, name) == 0) return value->value;
  return nullptr;
}

extern "C" {

void PluginRegisterControl(const void* address) {
  PluginRecordNode* plugin = CurrentPlugin();
  // Only the current plug-in, while its entry point runs, may register. Every failure below
  // returns silently.
  if (!AcceptsMethodsAndControls(plugin)) return;
  const auto* version = PluginRecord<uint32_t>(address);
  if (version == nullptr) return;
  PluginControlRecord record;
  uint32_t* dataOffsetWord = nullptr;
  // Version 1 is read in the old layout and converted; any other version goes to CopyRecord.
  bool converted = *version == 1;
  if (converted) {
    const auto* old = PluginRecord<PluginControlRecordV1>(address);
    if (old == nullptr || !ConvertRecord(*old, plugin, &record)) return;
    // Remembers where the plug-in's own record keeps the data offset, so PluginControlDataBase can
    // be written there once the class is built.
    dataOffsetWord = const_cast<uint32_t*>(&old->dataOffset);
  } else {
    if (!CopyRecord(address, &record)) return;
    dataOffsetWord = const_cast<uint32_t*>(&static_cast<const PluginControlRecord*>(address)->dataOffset);
  }
  const char* name = PluginText(record.name);
  // A behaviour address that cannot be read as a table refuses the control; a null address only
  // means there are no hooks.
  const PluginBehaviourTable* behaviour =
      record.behaviour ? PluginRecord<PluginBehaviourTable>(record.behaviour) : nullptr;
  // A name that is taken already could never be reached: such a control is refused like a class.
  if (name == nullptr || name[0] == 0 || record.dataSize > MaximumControlDataSize || FindAnyClassNamed(name) ||
      (record.behaviour && behaviour == nullptr)) {
    // Only a converted record owns engine-allocated arrays; a copied record's arrays stay the
    // plug-in's.
    if (converted) FreeConvertedControlArrays(record);
    return;
  }

  auto* control = static_cast<PluginControlNode*>(SmallAlloc(sizeof(PluginControlNode)));
  memset(control, 0, sizeof(PluginControlNode));
  control->record = record;
  control->convertedRecord = converted;
  if (behaviour) control->behaviour = *behaviour;
  control->plugin = plugin;

  RuntimeString* className = StringFromCString(name);
  // The instance holds the control fields plus the private data. For example, a dataSize of 16 on
  // i386 gives 92 + 16 = 108 bytes.
  ClassRecord* classRecord = NewClassRecord(className, PluginControlDataBase + record.dataSize);
  StringRelease(className);
  // Every plug-in control class gets the class named RectControl as its superclass.
  classRecord->superclass = FindClassByName("RectControl");
  classRecord->builtIn = 1;
  classRecord->constructor = ConstructPluginControl;
  classRecord->destructor = FinalisePluginControl;
  classRecord->constructorFlag = classRecord->destructorFlag = plugin->callingConvention;
  control->classRecord = classRecord;
  RuntimeString* createPane = StringFromCString("CreatePane");
  // Each placed instance gets its pane through this "CreatePane" handler.
  AddEventHandler(classRecord, createPane, CodeAddress(CreatePluginPane), 0);
  StringRelease(createPane);

  // This is the same area PluginDataAreaOf reports for the class, with a fixed size, so default
  // fields must fit within the private data.
  PluginDataArea area = {PluginControlDataBase, record.dataSize, false, true, &control->referenceFields};
  AddPluginProperties(classRecord, record.properties, record.propertyCount, &area);
  AddPluginMethods(classRecord, record.methods, record.methodCount);
  AddPluginEvents(classRecord, record.events, record.eventCount);
  // The interface list passes through PluginText, so unreadable text adds no interfaces.
  if (record.version >= 4) {
    AddConstants(control);
    AddInterfaces(classRecord, PluginText(record.interfaces));
  }
  WriteDataOffset(dataOffsetWord);
  // The node joins the control list last, after the class is complete and the offset has been
  // written back.
  AddPluginControl(control);
}

}  // extern "C"
