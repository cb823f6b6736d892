// File mappings: views of a file's bytes in memory, shared with every other view of the file
// and with its reads and writes. A mapping keeps a descriptor of its own, so the file handle may
// be closed first; a view stays until UnmapViewOfFile, whether or not its mapping handle is
// still open, as on Windows. Views begin at multiples of the allocation granularity (64 KB).
// While a mapping or a view of a file is left, the file's reads and writes through handles skip
// the layer's buffers, so that views and handles see each other's bytes at once.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/kernel/file_buffers.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/paths.h"

namespace {

constexpr uint64_t kGranularity = 65536;

class FileMapping : public kwplatform::KernelObject {
 public:
  FileMapping(int descriptor, uint64_t size, bool writable, std::shared_ptr<void> unbuffered)
      : descriptor_(descriptor), size_(size), writable_(writable), unbuffered_(std::move(unbuffered)) {}
  ~FileMapping() override { close(descriptor_); }

  bool Waitable() const override { return false; }
  int Descriptor() const { return descriptor_; }
  uint64_t Size() const { return size_; }
  bool Writable() const { return writable_; }
  const std::shared_ptr<void>& Unbuffered() const { return unbuffered_; }

 private:
  bool TakeSignal() override { return false; }

  int descriptor_;
  uint64_t size_;
  bool writable_;
  std::shared_ptr<void> unbuffered_;
};

// Each view's address and length, for UnmapViewOfFile, and its hold on the file's buffers.
struct View {
  size_t length;
  std::shared_ptr<void> unbuffered;
};
struct Views {
  std::mutex lock;
  std::map<uintptr_t, View> views;
};

Views& AllViews() {
  static Views* views = new Views;
  return *views;
}

}  // namespace

extern "C" {

HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                                 DWORD dwMaximumSizeLow, LPCSTR) {
  // Mappings backed by the paging file (no file) are not offered; names share nothing here.
  if (hFile == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  DWORD protection = flProtect & 0xFF;
  if (protection != PAGE_READONLY && protection != PAGE_READWRITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  int descriptor = kwplatform::FileDescriptor(hFile);
  if (descriptor < 0) return nullptr;
  // The writes still in the layer's buffers reach the file first, and none waits there after.
  std::shared_ptr<void> unbuffered = kwplatform::HoldFileUnbuffered(descriptor);
  if (!unbuffered) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto length = static_cast<uint64_t>(status.st_size);
  uint64_t size = static_cast<uint64_t>(dwMaximumSizeHigh) << 32 | dwMaximumSizeLow;
  if (size == 0) size = length;
  // An empty mapping is refused; a larger one than the file grows a writable file to its size
  // and is refused for reading only.
  if (size == 0) {
    SetLastError(ERROR_FILE_INVALID);
    return nullptr;
  }
  if (size > length) {
    if (protection == PAGE_READONLY) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if (ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  int own = dup(descriptor);
  if (own < 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HANDLE handle = kwplatform::AddKernelObject(
      std::make_shared<FileMapping>(own, size, protection == PAGE_READWRITE, std::move(unbuffered)));
  if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                            DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  std::shared_ptr<FileMapping> mapping = kwplatform::FindKernelObjectOf<FileMapping>(hFileMappingObject);
  if (!mapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  uint64_t offset = static_cast<uint64_t>(dwFileOffsetHigh) << 32 | dwFileOffsetLow;
  if (offset % kGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  bool writing = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
  bool copying = (dwDesiredAccess & FILE_MAP_COPY) != 0 && !writing;
  if ((writing && !mapping->Writable()) || offset >= mapping->Size() ||
      dwNumberOfBytesToMap > mapping->Size() - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  size_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : static_cast<size_t>(mapping->Size() - offset);
  int protection = PROT_READ | (writing || copying ? PROT_WRITE : 0);
  void* view = mmap(nullptr, length, protection, copying ? MAP_PRIVATE : MAP_SHARED, mapping->Descriptor(),
                    static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Views& views = AllViews();
  std::lock_guard<std::mutex> guard(views.lock);
  views.views[reinterpret_cast<uintptr_t>(view)] = {length, mapping->Unbuffered()};
  return view;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress) {
  Views& views = AllViews();
  View view;
  {
    std::lock_guard<std::mutex> guard(views.lock);
    auto found = views.views.find(reinterpret_cast<uintptr_t>(lpBaseAddress));
    if (found == views.views.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    view = std::move(found->second);
    views.views.erase(found);
  }
  munmap(const_cast<void*>(lpBaseAddress), view.length);
  return TRUE;  // the hold on the buffers goes with the view
}

}  // extern "C"
