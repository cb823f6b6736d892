// The records a plug-in hands to the registration services: arrays of 32-bit words in the
// plug-in's memory (pointers are plain addresses, strings NUL-terminated). The plug-in keeps
// them for the life of the process and the engine keeps pointers into them. Offsets are fixed
// by compiled plug-ins: do not reorder, insert or widen fields. The sizes hold in the 32-bit
// engine; the host build keeps the order with wider pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/runtime_layout.h"

// An export table entry; only the address is read. Version-1 records name exports by index.
struct PluginExportEntry {
  uintptr_t unused0;
  void* address;
  uintptr_t unused2;
};

// A method: a global method, or one of a class, class extension or control.
struct PluginMethodRecord {
  void* entry;
  void* secondEntry;  // used when the method is assigned to; may be null
  const char* declaration;
};

// A method of a version-1 plug-in: its entry is an export.
struct PluginMethodRecordV1 {
  uintptr_t exportIndex;
  const char* declaration;
};

struct PluginClassDefinition {
  uintptr_t unused0;
  const char* name;
  uintptr_t unused2[3];
  ObjectHook constructor;  // may be null
  ObjectHook destructor;   // may be null
};

// Accessor words of a property record: the engine's default accessor, or none.
constexpr uintptr_t DefaultPluginAccessor = static_cast<uintptr_t>(-1);
constexpr uint32_t RedrawOnSetFlag = 1;  // a control's default setter also redraws it

struct PluginPropertyRecord {
  uintptr_t unused0;
  const char* name;
  const char* typeName;  // an intrinsic type name (any letter case) or a class name
  uint32_t flags;
  void* getter;        // DefaultPluginAccessor, null for none, or the plug-in's accessor
  void* setter;        // likewise; null makes the property read-only
  uint32_t parameter;  // for default accessors the offset inside the plug-in's data
  uintptr_t unused7[3];
};

// A property of a version-1 control: default accessors at a data offset.
struct PluginPropertyRecordV1 {
  uintptr_t unused0;
  const char* name;
  const char* typeName;
  uint32_t flags;
  uint32_t dataOffset;
};

struct PluginEventRecord {
  const char* declaration;
  EventDeclarationNode* parsed;  // written by the engine
};

struct PluginConstantRecord {
  const char* name;
  uintptr_t exportIndex;  // the constant's value is the address of this export
};

struct PluginClassExtension {
  uintptr_t unused0;
  const char* className;  // an existing class
  uintptr_t unused2[5];
  const PluginPropertyRecord* properties;
  uint32_t propertyCount;
  const PluginMethodRecord* methods;
  uint32_t methodCount;
  PluginEventRecord* events;
  uint32_t eventCount;
};

// The functions the engine calls for a plug-in control, by slot; a null slot is not handled.
struct PluginBehaviourTable {
  void (*created)(RuntimeObject* instance);
  void (*finalised)(RuntimeObject* instance);
  void (*paint)(RuntimeObject* instance, RuntimeObject* graphics);
  bool (*mouseDown)(RuntimeObject* instance, int32_t x, int32_t y, int32_t modifiers);
  void (*mouseDrag)(RuntimeObject* instance, int32_t x, int32_t y);
  void (*mouseUp)(RuntimeObject* instance, int32_t x, int32_t y);
  void (*gainedFocus)(RuntimeObject* instance);
  void (*lostFocus)(RuntimeObject* instance);
  bool (*keyDown)(RuntimeObject* instance, uint8_t character, uint8_t keyCode, uint16_t modifiers);
  void (*paneCreated)(RuntimeObject* instance);
  void (*paneClosing)(RuntimeObject* instance);
  void (*idle)(RuntimeObject* instance);
  void (*drawInto)(RuntimeObject* instance, RuntimeObject* graphics);
  void (*refresh)(RuntimeObject* instance);
};

// Control record flags.
enum PluginControlFlags : uint32_t {
  ControlAcceptsFocus = 1,
  ControlHasNoPane = 4,
  ControlReportsRectangle = 8,
};

// The control record of versions 3 and 4 (constants and interfaces only from version 4).
struct PluginControlRecord {
  uint32_t version;
  const char* name;
  uint32_t dataSize;
  uint32_t flags;
  uintptr_t unread4[4];
  const PluginPropertyRecord* properties;
  uint32_t propertyCount;
  const PluginMethodRecord* methods;
  uint32_t methodCount;
  PluginEventRecord* events;
  uint32_t eventCount;
  const PluginBehaviourTable* behaviour;
  uint32_t dataOffset;  // written by the engine
  const PluginConstantRecord* constants;
  uint32_t constantCount;
  const char* interfaces;  // names separated by ","
};

// The control record of version 1, which the engine converts into the layout above.
struct PluginControlRecordV1 {
  uint32_t version;
  const char* name;
  uint32_t dataSize;
  uint32_t flags;
  uintptr_t words4and5[2];
  const PluginPropertyRecordV1* properties;
  uint32_t propertyCount;
  const PluginMethodRecordV1* methods;
  uint32_t methodCount;
  PluginEventRecord* events;
  uint32_t eventCount;
  const PluginBehaviourTable* behaviour;
  uint32_t dataOffset;  // written by the engine
};

// Where the data of plug-in classes and of plug-in controls starts inside an instance.
constexpr uint32_t PluginClassDataBase = sizeof(RuntimeObject);

#if defined(__i386__)
static_assert(sizeof(PluginExportEntry) == 12 && offsetof(PluginExportEntry, address) == 4);
static_assert(sizeof(PluginMethodRecord) == 12);
static_assert(sizeof(PluginMethodRecordV1) == 8);
static_assert(offsetof(PluginClassDefinition, name) == 4 && offsetof(PluginClassDefinition, constructor) == 20 &&
              offsetof(PluginClassDefinition, destructor) == 24);
static_assert(sizeof(PluginPropertyRecord) == 40 && offsetof(PluginPropertyRecord, getter) == 16 &&
              offsetof(PluginPropertyRecord, parameter) == 24);
static_assert(sizeof(PluginPropertyRecordV1) == 20);
static_assert(sizeof(PluginEventRecord) == 8 && sizeof(PluginConstantRecord) == 8);
static_assert(offsetof(PluginClassExtension, properties) == 28 && offsetof(PluginClassExtension, methods) == 36 &&
              offsetof(PluginClassExtension, events) == 44 && sizeof(PluginClassExtension) == 52);
static_assert(sizeof(PluginBehaviourTable) == 56);
static_assert(offsetof(PluginControlRecord, properties) == 32 && offsetof(PluginControlRecord, behaviour) == 56 &&
              offsetof(PluginControlRecord, dataOffset) == 60 && offsetof(PluginControlRecord, constants) == 64 &&
              offsetof(PluginControlRecord, interfaces) == 72 && sizeof(PluginControlRecord) == 76);
static_assert(offsetof(PluginControlRecordV1, properties) == 24 && offsetof(PluginControlRecordV1, behaviour) == 48 &&
              offsetof(PluginControlRecordV1, dataOffset) == 52 && sizeof(PluginControlRecordV1) == 56);
static_assert(PluginClassDataBase == 24);
#endif
