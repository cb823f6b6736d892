#include "system/memory_block.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"

namespace {

// A length byte holds at most this many bytes of text.
constexpr int32_t PStringLimit = 255;

ClassRecord* memoryBlockClass;

MemoryBlockObject* AsBlock(RuntimeObject* object) { return reinterpret_cast<MemoryBlockObject*>(object); }

void FinaliseBlock(RuntimeObject* object, ClassRecord*) {
  MemoryBlockObject* block = AsBlock(object);
  if (block->owns) SmallFree(block->data, block->size);
  block->data = nullptr;
  block->size = 0;
}

RuntimeObject* NewBlock(uint8_t* data, int32_t size, bool owns) {
  if (memoryBlockClass == nullptr) RegisterMemoryBlockClass();
  RuntimeObject* object = NewInstance(memoryBlockClass);
  MemoryBlockObject* block = AsBlock(object);
  block->size = size;
  block->data = data;
  block->owns = owns ? 1 : 0;
  return object;
}

// The bytes at offset when count of them may be used, else null. An owning block allows only
// bytes inside it; a block over another's bytes allows any offset (it has no size to check).
uint8_t* Bytes(RuntimeObject* object, int32_t offset, int64_t count) {
  if (object == nullptr) return nullptr;
  MemoryBlockObject* block = AsBlock(object);
  if (block->data == nullptr) return nullptr;
  if (block->owns && (offset < 0 || static_cast<int64_t>(offset) + count > block->size)) return nullptr;
  return block->data + offset;
}

// How many bytes from offset may be read when the end is not known in advance: up to the end of
// an owning block, -1 (no limit known) for a block over another's bytes, 0 when offset is
// outside.
int64_t BytesAvailable(RuntimeObject* object, int32_t offset) {
  if (Bytes(object, offset, 0) == nullptr) return 0;
  MemoryBlockObject* block = AsBlock(object);
  return block->owns ? static_cast<int64_t>(block->size) - offset : -1;
}

template <typename Value>
Value Read(RuntimeObject* block, int32_t offset) {
  Value value{};
  if (uint8_t* bytes = Bytes(block, offset, sizeof(Value))) memcpy(&value, bytes, sizeof(Value));
  return value;
}

template <typename Value>
void Write(RuntimeObject* block, int32_t offset, Value value) {
  if (uint8_t* bytes = Bytes(block, offset, sizeof(Value))) memcpy(bytes, &value, sizeof(Value));
}

}  // namespace

void RegisterMemoryBlockClass() {
  memoryBlockClass = FindClassByName("MemoryBlock");
  if (memoryBlockClass) return;
  memoryBlockClass = DefineBuiltInClass("MemoryBlock", nullptr, sizeof(MemoryBlockObject), nullptr, FinaliseBlock);
  // Eight properties indexed by a byte offset, which the accessors take in place of the
  // parameter word.
  const TypeDescriptor* integer = IntegerType();
  const TypeDescriptor* string = StringType();
  const PropertyRow properties[] = {
      {"Long", integer, CodeAddress(memoryGetLong), CodeAddress(memorySetLong), 0},
      {"Ptr", reinterpret_cast<const TypeDescriptor*>(memoryBlockClass), CodeAddress(memoryGetPtr),
       CodeAddress(memorySetPtr), 0},
      {"Short", integer, CodeAddress(memoryGetShort), CodeAddress(memorySetShort), 0},
      {"UShort", integer, CodeAddress(memoryGetUShort), CodeAddress(memorySetShort), 0},
      {"Byte", integer, CodeAddress(memoryGetByte), CodeAddress(memorySetByte), 0},
      {"PString", string, CodeAddress(memoryGetPString), CodeAddress(memorySetPString), 0},
      {"CString", string, CodeAddress(memoryGetCString), CodeAddress(memorySetCString), 0},
      {"SingleValue", DoubleType(), CodeAddress(memoryGetSingle), CodeAddress(memorySetSingle), 0},
  };
  AddProperties(memoryBlockClass, properties);
}

extern "C" {

RuntimeObject* newMemoryBlock(int32_t size) {
  // A negative size makes an empty block; running out of memory ends the process.
  if (size < 0) size = 0;
  auto* data = static_cast<uint8_t*>(SmallAlloc(size));
  if (data) memset(data, 0, static_cast<size_t>(size));
  return NewBlock(data, size, true);
}

RuntimeObject* PtrToMemoryBlock(void* address) { return NewBlock(static_cast<uint8_t*>(address), 0, false); }

void* memoryBlockGetPtr(RuntimeObject* block) { return block ? AsBlock(block)->data : nullptr; }

int32_t memoryGetLong(RuntimeObject* block, int32_t offset) { return Read<int32_t>(block, offset); }

void memorySetLong(RuntimeObject* block, int32_t offset, int32_t value) { Write<int32_t>(block, offset, value); }

int32_t memoryGetShort(RuntimeObject* block, int32_t offset) { return Read<int16_t>(block, offset); }

int32_t memoryGetUShort(RuntimeObject* block, int32_t offset) { return Read<uint16_t>(block, offset); }

void memorySetShort(RuntimeObject* block, int32_t offset, int32_t value) {
  Write<uint16_t>(block, offset, static_cast<uint16_t>(value));
}

int32_t memoryGetByte(RuntimeObject* block, int32_t offset) { return Read<uint8_t>(block, offset); }

void memorySetByte(RuntimeObject* block, int32_t offset, int32_t value) {
  Write<uint8_t>(block, offset, static_cast<uint8_t>(value));
}

double memoryGetSingle(RuntimeObject* block, int32_t offset) { return Read<float>(block, offset); }

void memorySetSingle(RuntimeObject* block, int32_t offset, double value) {
  Write<float>(block, offset, static_cast<float>(value));
}

// An address takes 4 bytes in the engine; the 64-bit host build stores its own 8-byte ones.
RuntimeObject* memoryGetPtr(RuntimeObject* block, int32_t offset) {
  uint8_t* address = Read<uint8_t*>(block, offset);
  return address ? PtrToMemoryBlock(address) : nullptr;
}

void memorySetPtr(RuntimeObject* block, int32_t offset, RuntimeObject* other) {
  Write<uint8_t*>(block, offset, other ? AsBlock(other)->data : nullptr);
}

RuntimeString* memoryGetPString(RuntimeObject* block, int32_t offset) {
  int64_t available = BytesAvailable(block, offset);
  if (available == 0) return nullptr;
  const uint8_t* bytes = Bytes(block, offset, 1);
  int64_t length = bytes[0];
  // A count that runs past the end of an owning block gives the bytes up to its end.
  if (available > 0 && length > available - 1) length = available - 1;
  return StringFromBytes(bytes + 1, static_cast<int32_t>(length));
}

void memorySetPString(RuntimeObject* block, int32_t offset, RuntimeString* text) {
  // Text beyond what a length byte can count is cut off: nothing goes past the 255 bytes.
  int32_t length = StringLength(text) > PStringLimit ? PStringLimit : StringLength(text);
  uint8_t* bytes = Bytes(block, offset, 1 + static_cast<int64_t>(length));
  if (bytes == nullptr) return;
  bytes[0] = static_cast<uint8_t>(length);
  if (length) memcpy(bytes + 1, StringCText(text), static_cast<size_t>(length));
}

RuntimeString* memoryGetCString(RuntimeObject* block, int32_t offset) {
  int64_t available = BytesAvailable(block, offset);
  if (available == 0) return nullptr;
  const uint8_t* bytes = Bytes(block, offset, 0);
  // Up to the first zero byte, or the end of an owning block when none comes before it.
  size_t length = available > 0 ? strnlen(reinterpret_cast<const char*>(bytes), static_cast<size_t>(available))
                                : strlen(reinterpret_cast<const char*>(bytes));
  return StringFromBytes(bytes, static_cast<int32_t>(length));
}

void memorySetCString(RuntimeObject* block, int32_t offset, RuntimeString* text) {
  // The text and its zero byte go in whole or not at all.
  int32_t length = StringLength(text);
  uint8_t* bytes = Bytes(block, offset, static_cast<int64_t>(length) + 1);
  if (bytes == nullptr) return;
  if (length) memcpy(bytes, StringCText(text), static_cast<size_t>(length));
  bytes[length] = 0;
}

}  // extern "C"
