// Global memory blocks. A fixed block's handle is its address; a movable block has a handle of
// the global-block table and an address only while locked (GlobalLock), which stays stable until
// the lock count returns to 0. The bytes come from the process heap.
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/win32.h"

namespace {

using kwplatform::HandleKind;
using kwplatform::HandleTable;
using kwplatform::HandleValue;

struct GlobalBlock {
  void* data = nullptr;  // null for a movable block of 0 bytes (a discarded block)
  SIZE_T size = 0;
  bool movable = false;
  UINT lockCount = 0;  // movable blocks only
  UINT flags = 0;      // the allocation flags kept for GlobalFlags
};

struct GlobalMemory {
  std::mutex lock;
  std::unordered_map<const void*, std::shared_ptr<GlobalBlock>> fixedBlocks;
  HandleTable<GlobalBlock> movableBlocks{HandleKind::GlobalBlock};
};

GlobalMemory& Memory() {
  static GlobalMemory memory;
  return memory;
}

// True for an address that decodes as a handle of the movable-block table. Fixed blocks never
// get such an address, so a handle names one block whichever kind it is.
bool LooksLikeMovableHandle(const void* address) {
  const uint32_t value = HandleValue(address);
  return value != 0 && (value >> 16 & 0xF) == static_cast<uint32_t>(HandleKind::GlobalBlock) && (value & 0xFFFF) != 0 &&
         (value & 0x80000000u) == 0;
}

void* AllocateBytes(SIZE_T bytes, bool zero) { return HeapAlloc(GetProcessHeap(), zero ? HEAP_ZERO_MEMORY : 0, bytes); }

// Bytes for a fixed block, at an address that cannot be mistaken for a movable handle.
void* AllocateFixedBytes(SIZE_T bytes, bool zero) {
  std::vector<void*> rejected;
  void* data = AllocateBytes(bytes, zero);
  while (data != nullptr && LooksLikeMovableHandle(data)) {
    rejected.push_back(data);
    data = AllocateBytes(bytes, zero);
  }
  for (void* block : rejected) HeapFree(GetProcessHeap(), 0, block);
  return data;
}

// Resizes a block's bytes. In place, the block keeps its address (growing only within what the
// heap gave it); otherwise it may move. New bytes are zeroed when asked.
bool ResizeBytes(GlobalBlock& block, SIZE_T bytes, bool mayMove, bool zero) {
  if (block.data == nullptr) {
    if (bytes == 0) return true;
    void* data = block.movable ? AllocateBytes(bytes, zero) : AllocateFixedBytes(bytes, zero);
    if (data == nullptr) return false;
    block.data = data;
    block.size = bytes;
    return true;
  }
  const SIZE_T usable = HeapSize(GetProcessHeap(), 0, block.data);
  if (bytes <= usable) {
    if (zero && bytes > block.size) memset(static_cast<char*>(block.data) + block.size, 0, bytes - block.size);
    block.size = bytes;
    return true;
  }
  if (!mayMove) return false;
  void* data = block.movable ? AllocateBytes(bytes, false) : AllocateFixedBytes(bytes, false);
  if (data == nullptr) return false;
  memcpy(data, block.data, block.size);
  if (zero) memset(static_cast<char*>(data) + block.size, 0, bytes - block.size);
  HeapFree(GetProcessHeap(), 0, block.data);
  block.data = data;
  block.size = bytes;
  return true;
}

// The block a handle names (fixed or movable); null, with ERROR_INVALID_HANDLE, when it names
// none. Callers hold the lock.
std::shared_ptr<GlobalBlock> FindBlock(GlobalMemory& memory, HGLOBAL handle) {
  std::shared_ptr<GlobalBlock> block;
  auto fixed = memory.fixedBlocks.find(handle);
  if (fixed != memory.fixedBlocks.end())
    block = fixed->second;
  else if (handle != nullptr)
    block = memory.movableBlocks.Find(HandleValue(handle));
  if (!block) SetLastError(ERROR_INVALID_HANDLE);
  return block;
}

HGLOBAL Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  GlobalMemory& memory = Memory();
  auto block = std::make_shared<GlobalBlock>();
  block->movable = (flags & GMEM_MOVEABLE) != 0;
  block->flags = flags & (GMEM_DISCARDABLE | GMEM_DDESHARE);
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  if (!block->movable) {
    // A fixed block of 0 bytes is still a distinct, usable address.
    void* data = AllocateFixedBytes(bytes ? bytes : 1, zero);
    if (data == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    block->data = data;
    block->size = bytes;
    std::lock_guard<std::mutex> guard(memory.lock);
    memory.fixedBlocks[data] = std::move(block);
    return data;
  }
  // A movable block of 0 bytes is allocated discarded: it has a handle but no bytes.
  if (bytes > 0) {
    block->data = AllocateBytes(bytes, zero);
    if (block->data == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    block->size = bytes;
  }
  void* data = block->data;
  uint32_t handle = memory.movableBlocks.Add(std::move(block));
  if (handle == 0) {
    HeapFree(GetProcessHeap(), 0, data);
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  return kwplatform::HandleFromValue<HGLOBAL>(handle);
}

LPVOID WINAPI GlobalLock(HGLOBAL handle) {
  GlobalMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(memory.lock);
  std::shared_ptr<GlobalBlock> block = FindBlock(memory, handle);
  if (!block) return nullptr;
  if (!block->movable) return block->data;
  if (block->data == nullptr) return nullptr;  // discarded
  if (block->lockCount < GMEM_LOCKCOUNT) block->lockCount++;
  return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL handle) {
  GlobalMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(memory.lock);
  std::shared_ptr<GlobalBlock> block = FindBlock(memory, handle);
  if (!block) return FALSE;
  if (!block->movable) return TRUE;
  if (block->lockCount == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--block->lockCount > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL handle) {
  if (handle == nullptr) return nullptr;
  GlobalMemory& memory = Memory();
  std::shared_ptr<GlobalBlock> block;
  {
    std::lock_guard<std::mutex> guard(memory.lock);
    auto fixed = memory.fixedBlocks.find(handle);
    if (fixed != memory.fixedBlocks.end()) {
      block = std::move(fixed->second);
      memory.fixedBlocks.erase(fixed);
    } else {
      block = memory.movableBlocks.Remove(HandleValue(handle));
    }
  }
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;  // failure: the handle comes back
  }
  if (block->data) HeapFree(GetProcessHeap(), 0, block->data);
  return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL handle) {
  GlobalMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(memory.lock);
  std::shared_ptr<GlobalBlock> block = FindBlock(memory, handle);
  return block ? block->size : 0;
}

UINT WINAPI GlobalFlags(HGLOBAL handle) {
  GlobalMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(memory.lock);
  std::shared_ptr<GlobalBlock> block = FindBlock(memory, handle);
  if (!block) return GMEM_INVALID_HANDLE;
  UINT flags = block->flags | block->lockCount;
  if (block->movable && block->data == nullptr) flags |= GMEM_DISCARDED;
  return flags;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID address) {
  if (address == nullptr) return Fail(ERROR_INVALID_HANDLE);
  GlobalMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(memory.lock);
  if (memory.fixedBlocks.count(address)) return const_cast<LPVOID>(address);
  for (const auto& [handle, block] : memory.movableBlocks.Snapshot())
    if (block->data == address) return kwplatform::HandleFromValue<HGLOBAL>(handle);
  return Fail(ERROR_INVALID_HANDLE);
}

// A locked movable block or a fixed block is resized in place unless GMEM_MOVEABLE allows a
// move; an unlocked movable block may always move (its handle stays). A fixed block that moves
// gets a new handle, its new address. GMEM_MODIFY changes only the kept flags.
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  GlobalMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(memory.lock);
  std::shared_ptr<GlobalBlock> block = FindBlock(memory, handle);
  if (!block) return nullptr;
  if (flags & GMEM_MODIFY) {
    block->flags = (block->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
    return handle;
  }
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  if (block->movable) {
    if (bytes == 0 && block->lockCount == 0) {
      // An unlocked movable block resized to nothing is discarded; its handle stays valid.
      if (block->data) HeapFree(GetProcessHeap(), 0, block->data);
      block->data = nullptr;
      block->size = 0;
      return handle;
    }
    const bool mayMove = block->lockCount == 0 || (flags & GMEM_MOVEABLE);
    return ResizeBytes(*block, bytes, mayMove, zero) ? handle : Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  const void* before = block->data;
  if (!ResizeBytes(*block, bytes, (flags & GMEM_MOVEABLE) != 0, zero)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  if (block->data != before) {
    memory.fixedBlocks.erase(before);
    memory.fixedBlocks[block->data] = block;
  }
  return block->data;
}

}  // extern "C"
