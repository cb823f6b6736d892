// Share modes of CreateFileA and _lopen, between the handles of one process and between two
// processes, with the errors of Windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/platform/child_process.h"
#include "tests/platform/host_folder_fixture.h"

namespace {

// Shorthand for the access and share masks in the table below; kShareBoth marks a handle that
// places no limit of its own on others.
constexpr DWORD kRead = GENERIC_READ;
constexpr DWORD kWrite = GENERIC_WRITE;
constexpr DWORD kBoth = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;

// One handle: either CreateFileA's access and share mode, or an _lopen mode.
struct Opening {
  // Picks which fields count: access and share for CreateFileA, mode for _lopen. Create and Lopen
  // leave the other kind's fields at zero.
  bool lopen;
  DWORD access;
  DWORD share;
  int mode;
};

Opening Create(DWORD access, DWORD share) { return {false, access, share, 0}; }
Opening Lopen(int mode) { return {true, 0, 0, mode}; }

// An open handle of either kind, closed with its kind's function.
class Handle {
 public:
  // Last error is cleared first so Error() reports only this opening. Whichever member is not used
  // keeps its invalid initial value.
  Handle(const std::string& path, const Opening& opening) : lopen_(opening.lopen) {
    SetLastError(ERROR_SUCCESS);
    if (lopen_)
      file_ = _lopen(path.c_str(), opening.mode);
    else
      handle_ = CreateFileA(path.c_str(), opening.access, opening.share, nullptr, OPEN_EXISTING, 0, nullptr);
    error_ = GetLastError();
  }
  // Closes whichever member holds a handle. A failed opening leaves both invalid, so nothing is
  // closed. Copying is deleted so that no handle is closed twice.
  ~Handle() {
    if (file_ != HFILE_ERROR) _lclose(file_);
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool Open() const { return lopen_ ? file_ != HFILE_ERROR : handle_ != INVALID_HANDLE_VALUE; }
  DWORD Error() const { return error_; }

 private:
  bool lopen_;
  HFILE file_ = HFILE_ERROR;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  DWORD error_;
};

// first is opened and held while second is tried; allowed is whether second must open.
struct ShareCase {
  const char* what;
  Opening first;
  Opening second;
  bool allowed;
};

// Example: "a writer beside a reader that does not share reading" is allowed. The first handle
// reads and shares writing, which is all the second asks for. The second shares both, so it covers
// the first's reading. Access 0 opens even beside a handle that shares nothing.
const ShareCase kShareCases[] = {
    {"readers that share reading", Create(kRead, FILE_SHARE_READ), Create(kRead, FILE_SHARE_READ), true},
    {"a writer beside a reader that does not share writing", Create(kRead, FILE_SHARE_READ), Create(kWrite, kShareBoth),
     false},
    {"a reader that does not share writing beside a writer", Create(kBoth, kShareBoth), Create(kRead, FILE_SHARE_READ),
     false},
    {"a writer beside a reader that shares both", Create(kRead, kShareBoth), Create(kBoth, kShareBoth), true},
    {"a reader beside a writer that shares nothing", Create(kWrite, 0), Create(kRead, kShareBoth), false},
    {"a reader that shares nothing beside a reader", Create(kRead, FILE_SHARE_READ), Create(kRead, 0), false},
    {"a writer beside a reader that does not share reading", Create(kRead, FILE_SHARE_WRITE),
     Create(kWrite, kShareBoth), true},
    {"a handle that neither reads nor writes", Create(kBoth, 0), Create(0, 0), true},
    {"the compatibility mode stays shared", Lopen(OF_READ), Lopen(OF_READWRITE), true},
    {"a writer beside OF_SHARE_DENY_WRITE", Lopen(OF_READ | OF_SHARE_DENY_WRITE), Lopen(OF_READWRITE), false},
    {"two readers of OF_SHARE_DENY_WRITE", Lopen(OF_READ | OF_SHARE_DENY_WRITE), Lopen(OF_READ | OF_SHARE_DENY_WRITE),
     true},
    {"a reader beside OF_SHARE_EXCLUSIVE", Lopen(OF_READWRITE | OF_SHARE_EXCLUSIVE), Lopen(OF_READ), false},
    {"OF_SHARE_EXCLUSIVE beside a reader", Lopen(OF_READ), Lopen(OF_READWRITE | OF_SHARE_EXCLUSIVE), false},
    {"a reader beside OF_SHARE_DENY_READ", Lopen(OF_WRITE | OF_SHARE_DENY_READ), Lopen(OF_READ), false},
    {"a writer beside OF_SHARE_DENY_READ", Lopen(OF_WRITE | OF_SHARE_DENY_READ), Lopen(OF_WRITE), true},
    {"OF_SHARE_DENY_NONE beside CreateFileA sharing both", Create(kBoth, kShareBoth),
     Lopen(OF_READWRITE | OF_SHARE_DENY_NONE), true},
    {"_lopen beside a write-only CreateFileA sharing nothing", Create(kWrite, 0), Lopen(OF_READ), false},
};

class ShareModesTest : public HostFolderFixture {
 protected:
  // Every test starts from shared.txt holding "original", opened through the path Windows() gives.
  void SetUp() override {
    HostFolderFixture::SetUp();
    Put("shared.txt", "original");
    path_ = Windows("shared.txt");
  }
  std::string path_;
};

TEST_F(ShareModesTest, HandlesOfOneProcessFollowTheirShareModes) {
  for (const ShareCase& test : kShareCases) {
    SCOPED_TRACE(test.what);
    {
      // The braces close both handles before alone is made. alone shares nothing, so it would fail
      // if either handle stayed open.
      Handle first(path_, test.first);
      ASSERT_TRUE(first.Open());
      Handle second(path_, test.second);
      EXPECT_EQ(second.Open(), test.allowed);
      // Only a refused opening has its error checked.
      if (!test.allowed) {
        EXPECT_EQ(second.Error(), ERROR_SHARING_VIOLATION);
      }
    }
    // Closed or refused, the handles left no mark behind: one that shares nothing opens.
    Handle alone(path_, Create(kBoth, 0));
    EXPECT_TRUE(alone.Open());
  }
}

// holder denies writing, so each of these openings, all of which would truncate the file, must
// fail with a sharing violation.
TEST_F(ShareModesTest, RefusedOpenersLeaveTheFileAsItWas) {
  Handle holder(path_, Lopen(OF_READ | OF_SHARE_DENY_WRITE));
  ASSERT_TRUE(holder.Open());
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(_lcreat(path_.c_str(), 0), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  for (DWORD disposition : {CREATE_ALWAYS, TRUNCATE_EXISTING}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateFileA(path_.c_str(), kWrite, kShareBoth, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(Get("shared.txt"), "original");
}

// The child opens the file exclusively and tells 'o', or 'x' on failure. Each later step waits for
// a word from the parent: it closes and tells 'c', then returns 0. The scenario runs once with the
// holder closing on request and once with it killed.
TEST_F(ShareModesTest, AnotherProcessIsRefusedUntilTheHolderClosesOrDies) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "closed");
    std::string path = path_;
    ChildProcess holder([&](ChildProcess& child) {
      HFILE file = _lopen(path.c_str(), OF_READWRITE | OF_SHARE_EXCLUSIVE);
      child.Tell(file == HFILE_ERROR ? 'x' : 'o');
      child.Hear();
      _lclose(file);
      child.Tell('c');
      child.Hear();
      return 0;
    });
    ASSERT_TRUE(holder.Started());
    ASSERT_EQ(holder.Hear(), 'o');
    // All three are refused, including Lopen(OF_SHARE_EXCLUSIVE), which asks only to read (OF_READ
    // is 0).
    for (const Opening& opening : {Lopen(OF_READ), Create(kRead, kShareBoth), Lopen(OF_SHARE_EXCLUSIVE)}) {
      Handle refused(path, opening);
      EXPECT_FALSE(refused.Open());
      EXPECT_EQ(refused.Error(), ERROR_SHARING_VIOLATION);
    }
    // Killing leaves the file open in the child, so the opening after it shows that the handle
    // ends with its process.
    if (killed) {
      holder.Kill();
    } else {
      holder.Tell('g');
      EXPECT_EQ(holder.Hear(), 'c');
    }
    Handle after(path, Lopen(OF_READWRITE | OF_SHARE_EXCLUSIVE));
    EXPECT_TRUE(after.Open());
    // The second 'g' releases the child from its last wait so that it returns 0 for Wait to
    // report.
    if (!killed) {
      holder.Tell('g');
      EXPECT_EQ(holder.Wait(), 0);
    }
  }
}

}  // namespace
