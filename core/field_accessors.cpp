/*
 * Reads and writes a field at a byte offset from an object's start, copying through memcpy so that
 * any offset works. The getters for references hand back a new reference (StringRetain,
 * RuntimeLockObject). The setters take the new reference before dropping the old one. A null
 * object makes every getter return zero or null and every setter do nothing.
 */
#include "core/field_accessors.h"

#include <cstring>

#include "core/object_model.h"
#include "core/runtime_string.h"

namespace {

template <typename Field>
Field* FieldAt(RuntimeObject* object, int32_t offset) {
  return reinterpret_cast<Field*>(reinterpret_cast<char*>(object) + offset);
}

// Fields sit at offsets the code generator chose, not necessarily aligned for their type.
template <typename Value>
Value ReadField(RuntimeObject* object, int32_t offset) {
  Value value;
  memcpy(&value, FieldAt<char>(object, offset), sizeof value);
  return value;
}

template <typename Value>
void WriteField(RuntimeObject* object, int32_t offset, Value value) {
  memcpy(FieldAt<char>(object, offset), &value, sizeof value);
}

}  // namespace

extern "C" {

RuntimeString* stringGetter(RuntimeObject* object, int32_t offset) {
  if (object == nullptr) return nullptr;
  // The caller receives a reference of its own and must release it.
  return StringRetain(ReadField<RuntimeString*>(object, offset));
}

void stringSetter(RuntimeObject* object, int32_t offset, RuntimeString* value) {
  if (object == nullptr) return;
  // The new value is retained before the old is released, so storing the value already there is
  // harmless. For example, with the field holding s at count 1, setting s takes it to 2 and then
  // back to 1, never to 0.
  RuntimeString* old = ReadField<RuntimeString*>(object, offset);
  WriteField(object, offset, StringRetain(value));
  StringRelease(old);
}

RuntimeObject* objGetter(RuntimeObject* object, int32_t offset) {
  if (object == nullptr) return nullptr;
  RuntimeObject* value = ReadField<RuntimeObject*>(object, offset);
  RuntimeLockObject(value);
  return value;
}

void objSetter(RuntimeObject* object, int32_t offset, RuntimeObject* value) {
  if (object == nullptr) return;
  RuntimeObject* old = ReadField<RuntimeObject*>(object, offset);
  // The same order as stringSetter: lock the new object first, then unlock the old one, which may
  // be the same object.
  RuntimeLockObject(value);
  WriteField(object, offset, value);
  RuntimeUnlockObject(old);
}

}  // extern "C"

int32_t IntFieldGetter(RuntimeObject* object, int32_t offset) {
  return object ? ReadField<int32_t>(object, offset) : 0;
}

void IntFieldSetter(RuntimeObject* object, int32_t offset, int32_t value) {
  if (object) WriteField(object, offset, value);
}

int32_t ShortFieldGetter(RuntimeObject* object, int32_t offset) {
  // The int16_t read is sign-extended on return, so a stored 0xFFFF reads as -1.
  return object ? ReadField<int16_t>(object, offset) : 0;
}

void ShortFieldSetter(RuntimeObject* object, int32_t offset, int32_t value) {
  // Only the low 16 bits are kept, so 70000 is stored as 4464 (70000 − 65536).
  if (object) WriteField(object, offset, static_cast<int16_t>(value));
}

bool ByteFieldGetter(RuntimeObject* object, int32_t offset) {
  // Any nonzero byte reads as true. The setter only ever writes 0 or 1.
  return object && ReadField<uint8_t>(object, offset) != 0;
}

void ByteFieldSetter(RuntimeObject* object, int32_t offset, bool value) {
  if (object) WriteField(object, offset, static_cast<uint8_t>(value ? 1 : 0));
}

float SingleFieldGetter(RuntimeObject* object, int32_t offset) {
  return object ? ReadField<float>(object, offset) : 0.0f;
}

void SingleFieldSetter(RuntimeObject* object, int32_t offset, float value) {
  if (object) WriteField(object, offset, value);
}

double DoubleFieldGetter(RuntimeObject* object, int32_t offset) {
  return object ? ReadField<double>(object, offset) : 0.0;
}

void DoubleFieldSetter(RuntimeObject* object, int32_t offset, double value) {
  if (object) WriteField(object, offset, value);
}
