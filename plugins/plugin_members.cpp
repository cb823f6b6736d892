#include "plugins/plugin_members.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "core/small_lists.h"
#include "platform/win32.h"
#include "plugins/declaration_parser.h"
#include "plugins/default_accessors.h"
#include "plugins/plugin_memory.h"
#include "plugins/plugin_registry.h"

namespace {

// Largest offset of a default field inside a plug-in class's data.
constexpr uint32_t MaximumPluginFieldOffset = 1 << 20;

// The type a property record names: one of the six intrinsic names in any letter case, else a
// class; null when the name is none of these.
const TypeDescriptor* PropertyType(const char* name) {
  const struct {
    const char* name;
    const TypeDescriptor* (*type)();
  } intrinsic[] = {{"Color", ColorType},   {"Integer", IntegerType}, {"Boolean", BooleanType},
                   {"Single", SingleType}, {"Double", DoubleType},   {"String", StringType}};
  for (const auto& entry : intrinsic)
    if (CStringCompareFolded(name, entry.name) == 0) return entry.type();
  return reinterpret_cast<const TypeDescriptor*>(FindAnyClassNamed(name));
}

bool IsDefault(const void* accessor) { return reinterpret_cast<uintptr_t>(accessor) == DefaultPluginAccessor; }

bool HoldsReference(PluginFieldKind kind) { return kind == PluginFieldKind::String || kind == PluginFieldKind::Object; }

// The default field a property's accessors use (either accessor may be the engine's); false for
// a property with the plug-in's own accessors only.
bool DefaultFieldOf(const PropertyNode& property, DefaultAccessors* field) {
  for (PluginFieldKind kind : {PluginFieldKind::String, PluginFieldKind::Boolean, PluginFieldKind::Object,
                               PluginFieldKind::Single, PluginFieldKind::Double, PluginFieldKind::Integer}) {
    for (bool redraws : {false, true}) {
      DefaultAccessors accessors = DefaultAccessorsFor(kind, redraws);
      if (property.getter == accessors.getter || property.setter == accessors.setter) {
        *field = accessors;
        return true;
      }
    }
  }
  return false;
}

// Whether a new default field at offset would share bytes with a reference the class's default
// fields hold, or hold a reference in bytes another field writes: a number written there would
// be read, and released with the instance, as a string or an object. A second property of the
// same reference field is no conflict.
bool OverlapsAReference(const ClassRecord* classRecord, uint32_t offset, const DefaultAccessors& field) {
  for (const PropertyNode* property = classRecord->properties; property; property = property->next) {
    DefaultAccessors other;
    if (!DefaultFieldOf(*property, &other)) continue;
    const bool overlaps = offset < property->parameter + other.size && property->parameter < offset + field.size;
    if (!overlaps || (!HoldsReference(other.kind) && !HoldsReference(field.kind))) continue;
    if (property->parameter == offset && other.kind == field.kind) continue;
    return true;
  }
  return false;
}

// Places a default field in the data area: false when it does not fit.
bool PlaceField(PluginDataArea* area, ClassRecord* classRecord, uint32_t parameter, const DefaultAccessors& field) {
  if (area->grows) {
    if (parameter > MaximumPluginFieldOffset) return false;
    uint32_t end = area->base + parameter + field.size;
    if (classRecord->instanceSize < end) classRecord->instanceSize = end;
    return true;
  }
  return area->size >= field.size && parameter <= area->size - field.size;
}

void AddProperty(ClassRecord* classRecord, const PluginPropertyRecord& record, PluginDataArea* area) {
  const char* name = PluginText(record.name);
  const char* typeName = PluginText(record.typeName);
  if (name == nullptr || typeName == nullptr) return;
  const TypeDescriptor* type = PropertyType(typeName);
  if (type == nullptr) return;  // an unknown type: the property is not added

  bool defaultGetter = IsDefault(record.getter), defaultSetter = IsDefault(record.setter);
  uint32_t parameter = record.parameter;
  DefaultAccessors field =
      DefaultAccessorsFor(FieldKindOfType(type), area->redraws && (record.flags & RedrawOnSetFlag) != 0);
  if (defaultGetter || defaultSetter) {
    // Refused like a field outside the data area: the plug-in's records contradict themselves.
    if (parameter <= MaximumPluginFieldOffset && OverlapsAReference(classRecord, area->base + parameter, field)) return;
    if (!PlaceField(area, classRecord, parameter, field)) return;
    if (area->referenceFields && (field.kind == PluginFieldKind::String || field.kind == PluginFieldKind::Object)) {
      auto* reference = static_cast<PluginReferenceField*>(SmallAlloc(sizeof(PluginReferenceField)));
      *reference = {*area->referenceFields, area->base + parameter, field.kind == PluginFieldKind::String};
      *area->referenceFields = reference;
    }
  }
  auto* property = static_cast<PropertyNode*>(SmallAlloc(sizeof(PropertyNode)));
  memset(property, 0, sizeof(PropertyNode));
  property->name = StringFromCString(name);
  property->type = type;
  property->flags = record.flags;
  property->getter = defaultGetter ? field.getter : record.getter;
  property->setter = defaultSetter ? field.setter : record.setter;
  // Default accessors read at the data base plus the parameter; the plug-in's own get the
  // parameter unchanged. A node has one word for both: a property mixing a default and an own
  // accessor gives its own accessor the field's offset.
  property->parameter = defaultGetter || defaultSetter ? area->base + parameter : parameter;
  property->next = classRecord->properties;
  classRecord->properties = property;
}

}  // namespace

void AddPluginProperties(ClassRecord* classRecord, const PluginPropertyRecord* records, uint32_t count,
                         PluginDataArea* area) {
  if (!PluginArrayReadable(records, count)) return;
  for (uint32_t index = 0; index < count; index++) AddProperty(classRecord, records[index], area);
}

void AddPluginMethods(ClassRecord* classRecord, const PluginMethodRecord* records, uint32_t count) {
  if (!PluginArrayReadable(records, count)) return;
  for (uint32_t index = 0; index < count; index++) {
    const PluginMethodRecord& record = records[index];
    const char* declaration = PluginText(record.declaration);
    ParsedDeclaration parsed;
    RuntimeString* error = nullptr;
    if (declaration == nullptr || !ParseDeclaration(declaration, &parsed, &error)) {
      StringRelease(error);  // the message is not shown; the method is skipped
      continue;
    }
    MethodNode* method = AddMethod(classRecord, parsed.name, record.entry);
    method->pluginDeclaration = StringFromCString(declaration);
    method->definition.resultType = parsed.resultType;
    method->definition.parameterCount = static_cast<int32_t>(parsed.parameters.size());
    method->definition.parameters = KeepParameters(parsed);
    std::swap(method->definition.parameterText, parsed.parameterText);
    std::swap(method->definition.resultText, parsed.resultText);
    method->definition.secondEntry = record.secondEntry;
    method->secondEntry = record.secondEntry;
  }
}

void AddPluginEvents(ClassRecord* classRecord, PluginEventRecord* records, uint32_t count) {
  if (!PluginArrayReadable(records, count)) return;
  for (uint32_t index = 0; index < count; index++) {
    PluginEventRecord& record = records[index];
    const char* declaration = PluginText(record.declaration);
    ParsedDeclaration parsed;
    RuntimeString* error = nullptr;
    if (declaration == nullptr || !ParseDeclaration(declaration, &parsed, &error)) {
      StringRelease(error);
      continue;
    }
    EventDeclarationNode* event = AddEventDeclaration(
        classRecord, StringCText(parsed.name), StringCText(parsed.parameterText), StringCText(parsed.resultText));
    // The record is the plug-in's; a record in memory it can't have written is left alone.
    if (!IsBadWritePtr(&record.parsed, sizeof record.parsed)) record.parsed = event;
  }
}

bool ConvertVersion1Method(const PluginMethodRecordV1& record, const PluginRecordNode* plugin,
                           PluginMethodRecord* converted) {
  void* entry = PluginExportAddress(plugin, static_cast<uint32_t>(record.exportIndex));
  // Without the export the method could only be linked to address 0: it is left out.
  if (entry == nullptr) return false;
  *converted = {entry, nullptr, record.declaration};
  return true;
}

void ReleasePluginReferenceFields(RuntimeObject* object, const PluginReferenceField* fields) {
  for (const PluginReferenceField* field = fields; field; field = field->next) {
    auto offset = static_cast<int32_t>(field->offset);
    if (field->isString)
      stringSetter(object, offset, nullptr);
    else
      objSetter(object, offset, nullptr);
  }
}

void FreePluginProperties(PropertyNode* first, const PropertyNode* end) {
  FreeSmallList(first, end, [](PropertyNode* property) { StringRelease(property->name); });
}

void FreePluginMethods(MethodNode* first) {
  FreeSmallList(first, [](MethodNode* method) {
    for (RuntimeString* text :
         {method->name, method->pluginDeclaration, method->definition.parameterText, method->definition.resultText})
      StringRelease(text);
    PlatformFree(method->definition.parameters);
  });
}

void FreePluginEvents(EventDeclarationNode* first) {
  FreeSmallList(first, [](EventDeclarationNode* event) {
    for (RuntimeString* text : {event->name, event->parameterText, event->resultText}) StringRelease(text);
  });
}
