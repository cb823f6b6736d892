#include "platform/kernel/share_modes.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <unordered_map>

#include "platform/win32.h"

namespace {

// The marks lie at the top of the range a lock can name, where no file has bytes.
constexpr off_t kMarkBase = INT64_MAX - 15;
constexpr unsigned kReading = 1u << 0;
constexpr unsigned kWriting = 1u << 1;
constexpr unsigned kNotSharingReading = 1u << 2;
constexpr unsigned kNotSharingWriting = 1u << 3;
constexpr int kMarkCount = 4;
// Attempts of an open that meets a conflict that goes away when it drops its own marks.
constexpr int kAttempts = 4;

// Descriptors opened beside write-only handles to hold their marks (a shared lock needs a
// descriptor open for reading); by the handle's descriptor.
struct MarkHolders {
  std::mutex lock;
  std::unordered_map<int, int> holders;
  std::atomic<int> count{0};
};

MarkHolders& Holders() {
  static MarkHolders* holders = new MarkHolders;
  return *holders;
}

// Calls act(start, length) for each run of consecutive marks.
template <typename Act>
bool ForEachRun(unsigned marks, Act act) {
  for (int bit = 0; bit < kMarkCount;) {
    if (!(marks >> bit & 1)) {
      bit++;
      continue;
    }
    int end = bit;
    while (end < kMarkCount && (marks >> end & 1)) end++;
    if (!act(kMarkBase + bit, end - bit)) return false;
    bit = end;
  }
  return true;
}

struct flock LockOf(short type, off_t start, off_t length) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

// Sets (F_RDLCK) or drops (F_UNLCK) marks; false with errno set.
bool SetMarks(int descriptor, unsigned marks, short type) {
  return ForEachRun(marks, [&](off_t start, off_t length) {
    struct flock lock = LockOf(type, start, length);
    return fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
  });
}

// 1 when another open file description holds one of the marks, 0 when none does, -1 when the
// host cannot tell.
int OthersHold(int descriptor, unsigned marks) {
  int held = 0;
  bool asked = ForEachRun(marks, [&](off_t start, off_t length) {
    struct flock lock = LockOf(F_WRLCK, start, length);
    if (fcntl(descriptor, F_OFD_GETLK, &lock) != 0) return false;
    if (lock.l_type != F_UNLCK) held = 1;
    return held == 0;
  });
  return asked || held ? held : -1;
}

void Backoff(int attempt) {
  static std::minstd_rand random(static_cast<unsigned>(getpid()));
  usleep(static_cast<useconds_t>(200 + random() % 800) * static_cast<useconds_t>(attempt + 1));
}

}  // namespace

namespace kwplatform {

ShareAccess ShareAccessOfOpenMode(int mode) {
  ShareAccess access;
  int accessBits = mode & 3;
  access.reads = accessBits != OF_WRITE;
  access.writes = accessBits == OF_WRITE || accessBits == OF_READWRITE;
  switch (mode & 0x70) {
    case OF_SHARE_EXCLUSIVE:
      access.sharesReading = access.sharesWriting = false;
      break;
    case OF_SHARE_DENY_WRITE:
      access.sharesWriting = false;
      break;
    case OF_SHARE_DENY_READ:
      access.sharesReading = false;
      break;
    default:  // OF_SHARE_COMPAT, OF_SHARE_DENY_NONE
      break;
  }
  return access;
}

bool TakeShareMarks(int descriptor, const ShareAccess& access) {
  // A handle that neither reads nor writes (one that only sets times or attributes) meets no
  // share mode and holds none, as on Windows.
  if (!access.reads && !access.writes) return true;
  unsigned own = (access.reads ? kReading : 0) | (access.writes ? kWriting : 0) |
                 (access.sharesReading ? 0 : kNotSharingReading) | (access.sharesWriting ? 0 : kNotSharingWriting);
  unsigned conflicting = (access.reads ? kNotSharingReading : 0) | (access.writes ? kNotSharingWriting : 0) |
                         (access.sharesReading ? 0 : kReading) | (access.sharesWriting ? 0 : kWriting);
  int holder = descriptor;
  int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0 && (flags & O_ACCMODE) == O_WRONLY) {
    char path[40];
    snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
    holder = open(path, O_RDONLY | O_CLOEXEC);
    // A file the process may write but not read keeps no marks: it opens as shared.
    if (holder < 0) return true;
  }
  auto finish = [&](bool taken) {
    if (holder != descriptor) {
      if (!taken) {
        close(holder);
      } else {
        MarkHolders& holders = Holders();
        std::lock_guard<std::mutex> guard(holders.lock);
        holders.holders[descriptor] = holder;
        holders.count++;
      }
    }
    if (!taken) SetLastError(ERROR_SHARING_VIOLATION);
    return taken;
  };
  for (int attempt = 0;; attempt++) {
    // Marks first, then the look at the others': of two handles opened at once that conflict,
    // the later look sees the earlier marks, so they never both succeed.
    if (!SetMarks(holder, own, F_RDLCK)) {
      int error = errno;
      SetMarks(holder, own, F_UNLCK);
      // A lock held exclusively by a program of its own is a conflict; a host without these
      // locks opens every file as shared.
      if (error == EAGAIN || error == EACCES) return finish(false);
      return finish(true);
    }
    int held = OthersHold(holder, conflicting);
    if (held <= 0) {
      if (held < 0) SetMarks(holder, own, F_UNLCK);
      return finish(true);
    }
    SetMarks(holder, own, F_UNLCK);
    // Two openers that marked at once may each see the other: without its own marks, a racing
    // opener's conflict goes away and the open tries again after a short random wait.
    if (attempt + 1 == kAttempts || OthersHold(holder, conflicting) != 0) return finish(false);
    Backoff(attempt);
  }
}

void DropShareMarks(int descriptor) {
  MarkHolders& holders = Holders();
  if (holders.count.load(std::memory_order_relaxed) == 0) return;
  int holder = -1;
  {
    std::lock_guard<std::mutex> guard(holders.lock);
    auto found = holders.holders.find(descriptor);
    if (found == holders.holders.end()) return;
    holder = found->second;
    holders.holders.erase(found);
    holders.count--;
  }
  close(holder);
}

}  // namespace kwplatform
