#include "platform/kernel/file_buffers.h"

#include <fcntl.h>
#include <sys/single_threaded.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Each buffer is one run of the file: the writes not yet made (write-behind) and the bytes
// read ahead. Transfers of a buffer's size or more go straight to the host.
constexpr int64_t kBufferSize = 64 * 1024;

struct SharedFile {
  std::pair<dev_t, ino_t> identity;
  std::unique_ptr<char[]> pending;  // write-behind
  int64_t pendingStart = 0;
  int64_t pendingLength = 0;
  int pendingDescriptor = -1;     // a writable descriptor of the file, to write the run through
  std::unique_ptr<char[]> ahead;  // read-ahead
  int64_t aheadStart = 0;
  int64_t aheadLength = 0;
  bool direct = false;  // mapped: no buffering
};

struct DescriptorState {
  std::shared_ptr<SharedFile> file;
  int64_t position = 0;
  // Reads ahead only for a read that continues the previous one through this descriptor (or
  // starts at the beginning): random reads of pages or records stay as small as asked.
  int64_t sequentialFrom = 0;
  bool readable = false;
  bool writable = false;
};

struct Registry {
  std::mutex lock;
  std::vector<std::unique_ptr<DescriptorState>> descriptors;  // by descriptor
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<SharedFile>> files;
  int filesWithPendingWrites = 0;
  std::map<std::pair<dev_t, ino_t>, int> mapped;  // holds of HoldFileUnbuffered per file
};

// Never destroyed: files may still be closed while the process exits. A process that returns
// from main makes its pending writes on the way out (ExitProcess makes them itself).
Registry& TheRegistry() {
  static Registry* registry = [] {
    std::atexit(kwplatform::WriteOutAllFileBuffers);
    return new Registry;
  }();
  return *registry;
}

// The registry's lock, taken only once the process has a second thread: until then nothing can
// race, and a 4-byte read or write of a stream costs no atomic operation. The C library clears
// its single-threaded flag in the creating thread before a new thread runs.
class RegistryLock {
 public:
  RegistryLock() : held_(!__libc_single_threaded) {
    if (held_) TheRegistry().lock.lock();
  }
  ~RegistryLock() {
    if (held_) TheRegistry().lock.unlock();
  }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  const bool held_;
};

DescriptorState* StateOf(int descriptor) {
  std::vector<std::unique_ptr<DescriptorState>>& descriptors = TheRegistry().descriptors;
  return descriptor >= 0 && static_cast<size_t>(descriptor) < descriptors.size() ? descriptors[descriptor].get()
                                                                                 : nullptr;
}

bool Overlap(int64_t start, int64_t length, int64_t otherStart, int64_t otherLength) {
  return start < otherStart + otherLength && otherStart < start + length;
}

// All count bytes at offset; false with errno set.
bool WriteFully(int descriptor, const char* data, int64_t count, int64_t offset) {
  int64_t done = 0;
  while (done < count) {
    ssize_t put = pwrite(descriptor, data + done, static_cast<size_t>(count - done), static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += put;
  }
  return true;
}

// Up to count bytes at offset, fewer only at the end of the file; -1 with errno set.
int64_t ReadFully(int descriptor, char* data, int64_t count, int64_t offset) {
  int64_t done = 0;
  while (done < count) {
    ssize_t got = pread(descriptor, data + done, static_cast<size_t>(count - done), static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Makes the file's pending writes. A failed run is dropped, as a C stream drops its buffer, and
// the failure reported to the operation that caused the write.
bool WriteOut(SharedFile& file) {
  if (file.pendingLength == 0) return true;
  bool written = WriteFully(file.pendingDescriptor, file.pending.get(), file.pendingLength, file.pendingStart);
  file.pendingLength = 0;
  TheRegistry().filesWithPendingWrites--;
  return written;
}

int64_t FileSize(DescriptorState& state, int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return -1;
  const SharedFile& file = *state.file;
  int64_t size = status.st_size;
  return file.pendingLength ? std::max(size, file.pendingStart + file.pendingLength) : size;
}

int64_t ReadAt(DescriptorState& state, int descriptor, int64_t offset, char* out, int64_t count) {
  if (!state.readable) {
    errno = EBADF;
    return -1;
  }
  SharedFile& file = *state.file;
  if (file.direct) {
    int64_t done = ReadFully(descriptor, out, count, offset);
    if (done >= 0) state.sequentialFrom = offset + done;
    return done;
  }
  // Pending writes that end after the read's start are made first: the read, or what it reads
  // ahead, may cover them, and a run beyond the host's end of the file makes the bytes before
  // it part of the file.
  if (file.pendingLength && file.pendingStart + file.pendingLength > offset && !WriteOut(file)) return -1;
  const bool sequential = offset == state.sequentialFrom;
  int64_t done = 0;
  while (done < count) {
    const int64_t at = offset + done;
    if (at >= file.aheadStart && at < file.aheadStart + file.aheadLength) {
      int64_t piece = std::min(count - done, file.aheadStart + file.aheadLength - at);
      memcpy(out + done, file.ahead.get() + (at - file.aheadStart), static_cast<size_t>(piece));
      done += piece;
      continue;
    }
    if (!sequential || count - done >= kBufferSize) {
      int64_t got = ReadFully(descriptor, out + done, count - done, at);
      if (got < 0) return -1;
      done += got;
      break;
    }
    if (!file.ahead) file.ahead = std::make_unique<char[]>(kBufferSize);
    int64_t got = ReadFully(descriptor, file.ahead.get(), kBufferSize, at);
    if (got < 0) return -1;
    file.aheadStart = at;
    file.aheadLength = got;
    if (got == 0) break;  // the end of the file
  }
  state.sequentialFrom = offset + done;
  return done;
}

int64_t WriteAt(DescriptorState& state, int descriptor, int64_t offset, const char* data, int64_t count) {
  if (!state.writable) {
    errno = EBADF;
    return -1;
  }
  if (count == 0) return 0;
  SharedFile& file = *state.file;
  if (file.direct) return WriteFully(descriptor, data, count, offset) ? count : -1;
  // Bytes read ahead stay true: the write lands in them too.
  if (Overlap(offset, count, file.aheadStart, file.aheadLength)) {
    int64_t from = std::max(offset, file.aheadStart);
    int64_t to = std::min(offset + count, file.aheadStart + file.aheadLength);
    memcpy(file.ahead.get() + (from - file.aheadStart), data + (from - offset), static_cast<size_t>(to - from));
  }
  if (count >= kBufferSize) {
    if (!WriteOut(file)) return -1;
    return WriteFully(descriptor, data, count, offset) ? count : -1;
  }
  // The run grows at its end or is overwritten inside; a write anywhere else starts a new one.
  if (file.pendingLength && !(offset >= file.pendingStart && offset <= file.pendingStart + file.pendingLength &&
                              offset + count <= file.pendingStart + kBufferSize)) {
    if (!WriteOut(file)) return -1;
  }
  if (file.pendingLength == 0) {
    if (!file.pending) file.pending = std::make_unique<char[]>(kBufferSize);
    file.pendingStart = offset;
    file.pendingDescriptor = descriptor;
    TheRegistry().filesWithPendingWrites++;
  }
  memcpy(file.pending.get() + (offset - file.pendingStart), data, static_cast<size_t>(count));
  file.pendingLength = std::max(file.pendingLength, offset + count - file.pendingStart);
  return count;
}

}  // namespace

namespace kwplatform {

void AttachFileBuffers(int descriptor) {
  struct stat status;
  if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return;
  int flags = fcntl(descriptor, F_GETFL);
  off_t position = lseek(descriptor, 0, SEEK_CUR);
  if (flags < 0 || position < 0) return;
  RegistryLock guard;
  Registry& registry = TheRegistry();
  auto state = std::make_unique<DescriptorState>();
  std::weak_ptr<SharedFile>& known = registry.files[{status.st_dev, status.st_ino}];
  state->file = known.lock();
  if (!state->file) {
    state->file = std::make_shared<SharedFile>();
    state->file->identity = {status.st_dev, status.st_ino};
    state->file->direct = registry.mapped.count(state->file->identity) != 0;
    known = state->file;
  }
  state->position = position;
  state->sequentialFrom = position;
  state->readable = (flags & O_ACCMODE) != O_WRONLY;
  state->writable = (flags & O_ACCMODE) != O_RDONLY;
  if (registry.descriptors.size() <= static_cast<size_t>(descriptor)) registry.descriptors.resize(descriptor + 1);
  registry.descriptors[descriptor] = std::move(state);
}

bool DetachFileBuffers(int descriptor) {
  RegistryLock guard;
  DescriptorState* state = StateOf(descriptor);
  if (state == nullptr) return true;
  Registry& registry = TheRegistry();
  std::shared_ptr<SharedFile> file = std::move(state->file);
  bool written = WriteOut(*file);
  registry.descriptors[descriptor].reset();
  if (file.use_count() == 1) registry.files.erase(file->identity);
  return written;
}

int64_t BufferedRead(int descriptor, void* buffer, int64_t count) {
  RegistryLock guard;
  DescriptorState* state = StateOf(descriptor);
  if (state == nullptr) {
    int64_t done = 0;
    while (done < count) {
      ssize_t got = read(descriptor, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return -1;
      if (got == 0) break;
      done += got;
    }
    return done;
  }
  int64_t done = ReadAt(*state, descriptor, state->position, static_cast<char*>(buffer), count);
  if (done > 0) state->position += done;
  return done;
}

int64_t BufferedWrite(int descriptor, const void* buffer, int64_t count) {
  RegistryLock guard;
  DescriptorState* state = StateOf(descriptor);
  if (state == nullptr) {
    int64_t done = 0;
    while (done < count) {
      ssize_t put = write(descriptor, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return -1;
      done += put;
    }
    return done;
  }
  int64_t done = WriteAt(*state, descriptor, state->position, static_cast<const char*>(buffer), count);
  if (done > 0) state->position += done;
  return done;
}

int64_t BufferedReadAt(int descriptor, int64_t offset, void* buffer, int64_t count) {
  RegistryLock guard;
  DescriptorState* state = StateOf(descriptor);
  if (state == nullptr) return ReadFully(descriptor, static_cast<char*>(buffer), count, offset);
  return ReadAt(*state, descriptor, offset, static_cast<char*>(buffer), count);
}

int64_t BufferedWriteAt(int descriptor, int64_t offset, const void* buffer, int64_t count) {
  RegistryLock guard;
  DescriptorState* state = StateOf(descriptor);
  if (state == nullptr) return WriteFully(descriptor, static_cast<const char*>(buffer), count, offset) ? count : -1;
  return WriteAt(*state, descriptor, offset, static_cast<const char*>(buffer), count);
}

int64_t BufferedSeek(int descriptor, int64_t offset, int whence) {
  RegistryLock guard;
  DescriptorState* state = StateOf(descriptor);
  if (state == nullptr) return lseek(descriptor, static_cast<off_t>(offset), whence);
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = state->position;
  } else if (whence == SEEK_END) {
    base = FileSize(*state, descriptor);
    if (base < 0) return -1;
  } else if (whence != SEEK_SET) {
    errno = EINVAL;
    return -1;
  }
  if (offset < -base) {
    errno = EINVAL;
    return -1;
  }
  state->position = base + offset;
  return state->position;
}

bool BufferedSetEndAtPosition(int descriptor) {
  RegistryLock guard;
  DescriptorState* state = StateOf(descriptor);
  if (state == nullptr) {
    off_t position = lseek(descriptor, 0, SEEK_CUR);
    return position >= 0 && ftruncate(descriptor, position) == 0;
  }
  SharedFile& file = *state->file;
  if (!WriteOut(file)) return false;
  if (!state->writable) {
    errno = EBADF;
    return false;
  }
  if (ftruncate(descriptor, static_cast<off_t>(state->position)) != 0) return false;
  if (file.aheadStart + file.aheadLength > state->position)
    file.aheadLength = std::max<int64_t>(0, state->position - file.aheadStart);
  return true;
}

bool BufferedWriteOut(int descriptor) {
  RegistryLock guard;
  DescriptorState* state = StateOf(descriptor);
  return state == nullptr || WriteOut(*state->file);
}

void WriteOutAllFileBuffers() {
  RegistryLock guard;
  Registry& registry = TheRegistry();
  if (registry.filesWithPendingWrites == 0) return;
  for (auto& [identity, known] : registry.files)
    if (std::shared_ptr<SharedFile> file = known.lock()) WriteOut(*file);
}

std::shared_ptr<void> HoldFileUnbuffered(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return nullptr;
  using Identity = std::pair<dev_t, ino_t>;
  auto identity = std::make_shared<Identity>(status.st_dev, status.st_ino);
  RegistryLock guard;
  Registry& registry = TheRegistry();
  if (auto known = registry.files.find(*identity); known != registry.files.end()) {
    if (std::shared_ptr<SharedFile> file = known->second.lock()) {
      if (!WriteOut(*file)) return nullptr;
      file->aheadLength = 0;
      file->direct = true;
    }
  }
  registry.mapped[*identity]++;
  return std::shared_ptr<void>(identity.get(), [identity](void*) {
    RegistryLock guard;
    Registry& registry = TheRegistry();
    auto held = registry.mapped.find(*identity);
    if (--held->second > 0) return;
    registry.mapped.erase(held);
    if (auto known = registry.files.find(*identity); known != registry.files.end())
      if (std::shared_ptr<SharedFile> file = known->second.lock()) file->direct = false;
  });
}

}  // namespace kwplatform
