// Runs a plug-in entry point that registers records built from arbitrary bytes: versions, export
// tables, global methods, classes, class extensions, controls of versions 1, 3 and 4 (properties,
// methods, events, constants, interfaces) and data sources. Every record, array and text lies at
// the end of a readable page followed by one that can't be read, and may be cut short, lie about
// its count or leave its text unterminated: the engine may read only what it checked. Then each
// class and control is made, every default field is set and read, and the instances go again.
// Default fields must lie inside the instance, and no object may be left behind. Forgetting the
// plug-ins frees all that registration made: the engine's memory in use returns to where it was.
//
// Input: a sequence of operations, each an operation byte followed by the fields it reads (see
// Operation); missing bytes read as zero.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/builtin_classes.h"
#include "platform/win32.h"
#include "plugins/default_accessors.h"
#include "plugins/plugin_loader.h"
#include "plugins/plugin_members.h"
#include "plugins/plugin_registry.h"
#include "plugins/plugin_services.h"

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kSlots = 96;

// Pages of which each readable one is followed by one that can't be read.
class GuardedSlots {
 public:
  GuardedSlots() {
    base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * kPage * kSlots, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (base_ == nullptr) abort();
    for (size_t slot = 0; slot < kSlots; slot++) {
      DWORD old;
      VirtualProtect(base_ + (2 * slot + 1) * kPage, kPage, PAGE_NOACCESS, &old);
    }
  }
  void Reset() { used_ = 0; }
  // The bytes at the end of a fresh readable page; null when no page is left.
  void* Place(const void* bytes, size_t size) {
    if (used_ == kSlots || size > kPage) return nullptr;
    uint8_t* at = base_ + 2 * kPage * used_++ + kPage - size;
    if (size > 0) memcpy(at, bytes, size);
    return at;
  }
  // An address whose bytes can't be read.
  void* Unreadable() const { return base_ + kPage; }

 private:
  uint8_t* base_;
  size_t used_ = 0;
};

GuardedSlots& Slots() {
  static GuardedSlots slots;
  return slots;
}

class Input {
 public:
  Input(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool Done() const { return position_ >= size_; }
  uint8_t Byte() { return position_ < size_ ? bytes_[position_++] : 0; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int index = 0; index < 4; index++) value |= static_cast<uint32_t>(Byte()) << (8 * index);
    return value;
  }
  // A text: a choice byte (0 null, 1 unreadable, 2 unterminated, else terminated), a length byte
  // and the bytes.
  const char* Text() {
    uint8_t choice = Byte();
    if (choice == 0) return nullptr;
    if (choice == 1) return static_cast<const char*>(Slots().Unreadable());
    std::vector<char> text(Byte());
    for (char& character : text) character = static_cast<char>(Byte());
    if (choice != 2) text.push_back(0);
    return static_cast<const char*>(Slots().Place(text.data(), text.size()));
  }
  // A record or an array: placed whole, or cut short when the cut byte says so (by whole words,
  // so that it stays aligned as a compiler lays out a plug-in's records).
  template <typename T>
  const T* Place(const std::vector<T>& records) {
    uint8_t cut = Byte();
    size_t size = records.size() * sizeof(T);
    if (cut & 0x80) size -= std::min<size_t>(size, ((cut & 0x0F) + 1) * alignof(T));
    return static_cast<const T*>(Slots().Place(records.data(), size));
  }
  // A count: the true one, or one that lies (larger) when the byte says so.
  uint32_t Count(size_t real) {
    uint8_t lie = Byte();
    return static_cast<uint32_t>(real) + ((lie & 0xC0) == 0xC0 ? (lie & 0x3F) + 1 : 0) + (lie == 0xFF ? 0x10000 : 0);
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t position_ = 0;
};

// An array placed as Input::Place does, with a count that may lie.
template <typename T, typename Records>
void PlaceArray(Input& in, const std::vector<T>& array, Records* records, uint32_t* count) {
  *records = const_cast<Records>(in.Place(array));
  *count = in.Count(array.size());
}

void NoHook(RuntimeObject*, ClassRecord*) {}
void NoInstance(RuntimeObject*) {}
void NoGraphics(RuntimeObject*, RuntimeObject*) {}

void* OwnAccessor(Input& in) {
  uint8_t choice = in.Byte() % 3;
  return choice == 0 ? nullptr : choice == 1 ? reinterpret_cast<void*>(DefaultPluginAccessor) : Slots().Unreadable();
}

std::vector<PluginPropertyRecord> Properties(Input& in) {
  std::vector<PluginPropertyRecord> records(in.Byte() % 6);
  for (PluginPropertyRecord& record : records) {
    record.name = in.Text();
    record.typeName = in.Text();
    record.flags = in.Byte();
    record.getter = OwnAccessor(in);
    record.setter = OwnAccessor(in);
    record.parameter = in.Word();
  }
  return records;
}

std::vector<PluginMethodRecord> Methods(Input& in) {
  std::vector<PluginMethodRecord> records(in.Byte() % 4);
  for (PluginMethodRecord& record : records) {
    record.entry = reinterpret_cast<void*>(static_cast<uintptr_t>(in.Word()));
    record.secondEntry = nullptr;
    record.declaration = in.Text();
  }
  return records;
}

std::vector<PluginEventRecord> Events(Input& in) {
  std::vector<PluginEventRecord> records(in.Byte() % 4);
  for (PluginEventRecord& record : records) record.declaration = in.Text();
  return records;
}

// The property, method and event arrays of a control record or a class extension.
template <typename Record>
void PlaceMembers(Input& in, Record& record) {
  std::vector<PluginPropertyRecord> properties = Properties(in);
  PlaceArray(in, properties, &record.properties, &record.propertyCount);
  std::vector<PluginMethodRecord> methods = Methods(in);
  PlaceArray(in, methods, &record.methods, &record.methodCount);
  std::vector<PluginEventRecord> events = Events(in);
  PlaceArray(in, events, &record.events, &record.eventCount);
}

// The behaviour table: none, or one whose slots do nothing.
const PluginBehaviourTable* Behaviour(Input& in) {
  uint8_t choice = in.Byte() % 3;
  if (choice == 0) return nullptr;
  if (choice == 1) return static_cast<const PluginBehaviourTable*>(Slots().Unreadable());
  PluginBehaviourTable table = {};
  table.created = NoInstance;
  table.finalised = NoInstance;
  table.paint = NoGraphics;
  return in.Place(std::vector<PluginBehaviourTable>{table});
}

void RegisterControl(Input& in) {
  const uint32_t version = in.Byte() % 5;
  if (version == 1) {
    PluginControlRecordV1 record = {};
    record.version = 1;
    record.name = in.Text();
    record.dataSize = in.Word() % 512;
    record.flags = in.Byte();
    std::vector<PluginPropertyRecordV1> properties(in.Byte() % 6);
    for (PluginPropertyRecordV1& property : properties) {
      property.name = in.Text();
      property.typeName = in.Text();
      property.flags = in.Byte();
      property.dataOffset = in.Word();
    }
    PlaceArray(in, properties, &record.properties, &record.propertyCount);
    std::vector<PluginMethodRecordV1> methods(in.Byte() % 4);
    for (PluginMethodRecordV1& method : methods) {
      method.exportIndex = in.Word() % 8;
      method.declaration = in.Text();
    }
    PlaceArray(in, methods, &record.methods, &record.methodCount);
    std::vector<PluginEventRecord> events = Events(in);
    PlaceArray(in, events, &record.events, &record.eventCount);
    record.behaviour = Behaviour(in);
    PluginRegisterControl(in.Place(std::vector<PluginControlRecordV1>{record}));
    return;
  }
  PluginControlRecord record = {};
  record.version = version;
  record.name = in.Text();
  record.dataSize = in.Word() % 512;
  record.flags = in.Byte();
  PlaceMembers(in, record);
  record.behaviour = Behaviour(in);
  std::vector<PluginConstantRecord> constants(in.Byte() % 4);
  for (PluginConstantRecord& constant : constants) {
    constant.name = in.Text();
    constant.exportIndex = in.Word() % 8;
  }
  PlaceArray(in, constants, &record.constants, &record.constantCount);
  record.interfaces = in.Text();
  PluginRegisterControl(in.Place(std::vector<PluginControlRecord>{record}));
}

// The operations: 0 version (a byte), 1 export table (a count byte, then each address word),
// 2 method, 3 class, 4 class extension, 5 control, 6 data source.
void Operation(Input& in) {
  switch (in.Byte() % 7) {
    case 0:
      RegisterPluginVersion(in.Byte() % 6);
      break;
    case 1: {
      std::vector<PluginExportEntry> exports(in.Byte() % 8);
      for (PluginExportEntry& entry : exports)
        entry = {0, reinterpret_cast<void*>(static_cast<uintptr_t>(in.Word())), 0};
      RegisterPluginExports(in.Place(exports));
      break;
    }
    case 2: {
      if (in.Byte() & 1) {
        PluginMethodRecordV1 record = {in.Word() % 8, in.Text()};
        PluginRegisterMethod(in.Place(std::vector<PluginMethodRecordV1>{record}));
      } else {
        PluginRegisterMethod(in.Place(Methods(in)));
      }
      break;
    }
    case 3: {
      PluginClassDefinition record = {};
      record.name = in.Text();
      record.constructor = in.Byte() & 1 ? NoHook : nullptr;
      record.destructor = in.Byte() & 1 ? NoHook : nullptr;
      PluginRegisterClass(in.Place(std::vector<PluginClassDefinition>{record}));
      break;
    }
    case 4: {
      PluginClassExtension record = {};
      record.className = in.Text();
      PlaceMembers(in, record);
      PluginRegisterClassExtension(in.Place(std::vector<PluginClassExtension>{record}));
      break;
    }
    case 5:
      RegisterControl(in);
      break;
    case 6:
      RegisterDataSource(in.Text(), nullptr);
      break;
  }
}

Input* current;

// What class extensions add to the engine's own classes is taken off and freed after each input,
// so that their member lists do not grow from input to input.
struct ClassMembers {
  ClassRecord* classRecord;
  PropertyNode* properties;  // new properties go in front
  MethodNode** methodsEnd;   // new methods and events are appended
  EventDeclarationNode** eventsEnd;
};

std::vector<ClassMembers> SnapshotClasses() {
  std::vector<ClassMembers> snapshot;
  for (ClassRecord* classRecord = NewestClassRecord(); classRecord; classRecord = classRecord->nextClass) {
    ClassMembers members = {classRecord, classRecord->properties, &classRecord->methods,
                            &classRecord->eventDeclarations};
    while (*members.methodsEnd) members.methodsEnd = &(*members.methodsEnd)->next;
    while (*members.eventsEnd) members.eventsEnd = &(*members.eventsEnd)->next;
    snapshot.push_back(members);
  }
  return snapshot;
}

void RestoreClasses(const std::vector<ClassMembers>& snapshot) {
  for (const ClassMembers& members : snapshot) {
    FreePluginProperties(members.classRecord->properties, members.properties);
    members.classRecord->properties = members.properties;
    FreePluginMethods(*members.methodsEnd);
    *members.methodsEnd = nullptr;
    FreePluginEvents(*members.eventsEnd);
    *members.eventsEnd = nullptr;
  }
}

// The width of the field a default accessor (getter or setter) uses, or 0 for an accessor of
// the plug-in's own.
uint32_t DefaultFieldWidth(const void* accessor) {
  const DefaultAccessors kinds[] = {
      DefaultAccessorsFor(PluginFieldKind::String, false),  DefaultAccessorsFor(PluginFieldKind::String, true),
      DefaultAccessorsFor(PluginFieldKind::Object, false),  DefaultAccessorsFor(PluginFieldKind::Object, true),
      DefaultAccessorsFor(PluginFieldKind::Boolean, false), DefaultAccessorsFor(PluginFieldKind::Boolean, true),
      DefaultAccessorsFor(PluginFieldKind::Integer, false), DefaultAccessorsFor(PluginFieldKind::Integer, true),
      DefaultAccessorsFor(PluginFieldKind::Single, false),  DefaultAccessorsFor(PluginFieldKind::Single, true),
      DefaultAccessorsFor(PluginFieldKind::Double, false),  DefaultAccessorsFor(PluginFieldKind::Double, true),
  };
  for (const DefaultAccessors& kind : kinds)
    if (kind.getter == accessor || kind.setter == accessor) return kind.size;
  return 0;
}

// Makes an instance of the class, sets and reads each of its default fields, and lets it go.
void Exercise(ClassRecord* classRecord) {
  RuntimeObject* object = NewInstance(classRecord);
  RuntimeString* text = StringFromCString("value");
  RuntimeObject* other = NewInstance(ObjectClass());
  // The class's own properties: those the plug-in added (a control's superclasses are the
  // engine's, whose fields hold what the engine put there).
  for (const PropertyNode* property = classRecord->properties; property; property = property->next) {
    const uint32_t width = std::max(DefaultFieldWidth(property->getter), DefaultFieldWidth(property->setter));
    if (width == 0) continue;
    // A default field the engine placed must lie inside the instance.
    if (property->parameter < sizeof(RuntimeObject) || property->parameter + width > classRecord->instanceSize) abort();
    if (DefaultFieldWidth(property->getter) == 0) continue;
    const auto parameter = static_cast<int32_t>(property->parameter);
    if (property->getter == reinterpret_cast<void*>(stringGetter)) {
      stringSetter(object, parameter, text);
      StringRelease(stringGetter(object, parameter));
    } else if (property->getter == reinterpret_cast<void*>(objGetter)) {
      objSetter(object, parameter, other);
      RuntimeUnlockObject(objGetter(object, parameter));
    } else if (width == 8) {
      DoubleFieldSetter(object, parameter, 2.5);
    } else {
      IntFieldGetter(object, parameter);
    }
  }
  RuntimeUnlockObject(object);
  RuntimeUnlockObject(other);
  StringRelease(text);
}

// Registers the input's records, exercises what they made and forgets it all again.
void Run(const uint8_t* bytes, size_t size, const std::vector<ClassMembers>& builtIn) {
  const int32_t objectsBefore = LiveObjectCount();
  Slots().Reset();
  ForgetPluginsForTesting();
  Input in(bytes, size);
  current = &in;
  RunPluginEntry([](PluginResolver) {
    for (int operations = 0; !current->Done() && operations < 64; operations++) Operation(*current);
  });
  for (PluginClassNode* node = NewestPluginClass(); node; node = node->next) Exercise(node->classRecord);
  for (PluginControlNode* node = NewestPluginControl(); node; node = node->next) Exercise(node->classRecord);
  ForgetPluginsForTesting();
  RestoreClasses(builtIn);
  if (LiveObjectCount() != objectsBefore) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::vector<ClassMembers> builtIn = (RegisterCoreBuiltInClasses(), SnapshotClasses());
  const int32_t bytesBefore = SmallBytesInUse();
  Run(bytes, size, builtIn);
  // The first use of some of the engine's paths (the first control made, say) leaves what they
  // keep for the rest of the process: an input that leaves bytes in use runs once more, and must
  // then give back all it took.
  const int32_t bytesAfter = SmallBytesInUse();
  if (bytesAfter != bytesBefore) {
    Run(bytes, size, builtIn);
    if (SmallBytesInUse() != bytesAfter) abort();
  }
  return 0;
}
