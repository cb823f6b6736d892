/*
 * Sets an object's properties from text. FindPropertyOnChain finds the property by name along the
 * class chain. ApplyPropertyText then picks the setter's signature from the property's type and
 * converts the text for it, with DecimalValue handling numbers and object indexes.
 */
#include "ui/property_text.h"

#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/startup.h"

namespace {

using IntegerSetter = void (*)(RuntimeObject*, int32_t, int32_t);
using BooleanSetter = void (*)(RuntimeObject*, int32_t, bool);
using StringSetter = void (*)(RuntimeObject*, int32_t, RuntimeString*);
using ObjectSetter = void (*)(RuntimeObject*, int32_t, RuntimeObject*);

bool IsType(const char* typeName, const char* expected) {
  // A type without an intrinsic name matches nothing.
  return typeName != nullptr && CStringCompareExact(typeName, expected) == 0;
}

}  // namespace

int32_t DecimalValue(const RuntimeString* text) {
  int32_t length = StringLength(text);
  if (length == 0) return 0;
  const char* bytes = StringCText(text);
  int32_t position = 0;
  // Only a minus at the very start counts: in "5-3" it is skipped, giving 53, and "-" alone gives
  // 0.
  bool negative = bytes[0] == '-';
  if (negative) position = 1;
  uint32_t value = 0;  // wraps as 32-bit arithmetic does
  for (; position < length; position++)
    if (bytes[position] >= '0' && bytes[position] <= '9')
      value = value * 10 + static_cast<uint32_t>(bytes[position] - '0');
  // The negation is done unsigned: "-2147483648" accumulates 2147483648u, and 0u minus it keeps
  // that bit pattern, which the cast reads as -2147483648.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

const PropertyNode* FindPropertyOnChain(const ClassRecord* classRecord, const RuntimeString* name) {
  // The first match wins, so a subclass's property hides a superclass's property of the same name.
  for (const ClassRecord* current = classRecord; current; current = current->superclass)
    for (const PropertyNode* property = current->properties; property; property = property->next)
      if (StringEqualsFolded(property->name, name)) return property;
  return nullptr;
}

void ApplyPropertyText(RuntimeObject* object, const RuntimeString* name, RuntimeString* value) {
  if (object == nullptr) return;
  const PropertyNode* property = FindPropertyOnChain(object->classRecord, name);
  if (property == nullptr || property->setter == nullptr) return;
  auto parameter = static_cast<int32_t>(property->parameter);
  const TypeDescriptor* type = property->type;
  if (type != nullptr && type->kind == ClassTypeKind) {
    // The text numbers a project object; the setter takes its own reference.
    RuntimeObject* target = RuntimeProjectObject(DecimalValue(value));
    reinterpret_cast<ObjectSetter>(property->setter)(object, parameter, target);
    RuntimeUnlockObject(target);
    return;
  }
  const char* typeName = IntrinsicTypeName(type);
  if (IsType(typeName, "String")) {
    // The extra reference keeps the text alive for the length of the setter call.
    RuntimeString* text = StringRetain(value);
    reinterpret_cast<StringSetter>(property->setter)(object, parameter, text);
    StringRelease(text);
  } else if (IsType(typeName, "Integer") || IsType(typeName, "Color")) {
    reinterpret_cast<IntegerSetter>(property->setter)(object, parameter, DecimalValue(value));
  } else if (IsType(typeName, "Boolean")) {
    // Only "True" in any letter case gives true; "1", "yes" and empty text give false.
    reinterpret_cast<BooleanSetter>(property->setter)(object, parameter, StringEqualsFolded(value, "True"));
  }
  // Single, Double and undeclared types have no textual form in a description: skipped.
}
