// MemoryBlock: raw bytes that application code reads and writes at byte offsets, either owned
// by the block (newMemoryBlock) or belonging to someone else (PtrToMemoryBlock, a Ptr read out
// of a block).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/runtime_layout.h"

// Fields after the object header; compiled code reads them at fixed offsets.
struct MemoryBlockObject {
  RuntimeObject header;
  int32_t size;    // bytes allocated by an owning block; 0 for a block over another's bytes
  uint8_t* data;   // the first byte; any address for a block that does not own it
  uint8_t owns;    // 1: the block allocated data and frees it when it goes
};

#if defined(__i386__)
static_assert(offsetof(MemoryBlockObject, size) == 24);
static_assert(offsetof(MemoryBlockObject, data) == 28);
static_assert(offsetof(MemoryBlockObject, owns) == 32);
#endif

void RegisterMemoryBlockClass();

// Offsets are checked against an owning block's size: a read outside it gives 0 (nil, an empty
// string) and a write outside it changes nothing, so no access reaches memory beyond the block.
// A block over another's bytes has no size to check against; its accesses go where the
// application points them, except that a block over address 0 reads and writes nothing.
extern "C" {
RuntimeObject* newMemoryBlock(int32_t size);
RuntimeObject* PtrToMemoryBlock(void* address);
void* memoryBlockGetPtr(RuntimeObject* block);
int32_t memoryGetLong(RuntimeObject* block, int32_t offset);
void memorySetLong(RuntimeObject* block, int32_t offset, int32_t value);
int32_t memoryGetShort(RuntimeObject* block, int32_t offset);
int32_t memoryGetUShort(RuntimeObject* block, int32_t offset);
void memorySetShort(RuntimeObject* block, int32_t offset, int32_t value);
int32_t memoryGetByte(RuntimeObject* block, int32_t offset);
void memorySetByte(RuntimeObject* block, int32_t offset, int32_t value);
double memoryGetSingle(RuntimeObject* block, int32_t offset);
void memorySetSingle(RuntimeObject* block, int32_t offset, double value);
RuntimeObject* memoryGetPtr(RuntimeObject* block, int32_t offset);
void memorySetPtr(RuntimeObject* block, int32_t offset, RuntimeObject* other);
RuntimeString* memoryGetPString(RuntimeObject* block, int32_t offset);
void memorySetPString(RuntimeObject* block, int32_t offset, RuntimeString* text);
RuntimeString* memoryGetCString(RuntimeObject* block, int32_t offset);
void memorySetCString(RuntimeObject* block, int32_t offset, RuntimeString* text);
}
