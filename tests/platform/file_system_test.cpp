// Attributes, times and whole-file operations of the file functions, over a fresh host folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/platform/host_folder_fixture.h"

namespace {

// Adds two helpers to the fixture's host folder: a listing of the names the host itself holds, and
// a search for one entry through the layer's own find functions.
class FileSystemTest : public HostFolderFixture {
 protected:
  // Lists the names in the order directory_iterator yields them, which is unspecified, so
  // comparing against a fixed vector is only reliable while the folder holds a single entry, as in
  // every test here.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host_)) names.push_back(entry.path().filename());
    return names;
  }
  // What a search for the one entry finds; asserts that it finds it.
  WIN32_FIND_DATAA Found(const std::string& name) const {
    // Zeroed so that a failed search hands back all-zero data and the caller's field checks fail
    // too.
    WIN32_FIND_DATAA data = {};
    HANDLE search = FindFirstFileA(Windows(name).c_str(), &data);
    // EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void, and
    // this one returns the data.
    EXPECT_NE(search, INVALID_HANDLE_VALUE) << name;
    // Only a valid search handle is closed; the entry is already copied into data.
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return data;
  }
};

// Joins the two 32-bit halves into one 100-nanosecond count; << binds tighter than |, so high 1
// and low 2 give 4294967296 + 2 = 4294967298.
uint64_t Ticks(const FILETIME& time) { return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime; }
// Brace order follows FILETIME's fields, low half first; the casts keep the low and the high 32
// bits.
FILETIME FileTime(uint64_t ticks) { return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}; }

// One call of the file functions: true when it succeeded.
struct Operation {
  const char* what;
  // Receives the path under test; a lambda that needs another file or the fixture captures it.
  std::function<bool(const std::string& path)> call;
};

// Closes a successful open at once, so an accepted call never holds the file during later steps.
bool Opened(HFILE file) {
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  return true;
}

bool Opened(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// No sharing, no security attributes, no flags and no template file; only the access and the
// disposition vary.
bool CreateFileOpens(const std::string& path, DWORD access, DWORD disposition) {
  return Opened(CreateFileA(path.c_str(), access, 0, nullptr, disposition, 0, nullptr));
}

// The process runs as any user, root included: the layer itself keeps read-only files.
TEST_F(FileSystemTest, ReadOnlyFileRefusesEveryChange) {
  Put("locked.txt", "kept");
  Put("other.txt", "other");
  // ASSERT because every later check relies on the attribute being set.
  ASSERT_TRUE(SetFileAttributesA(Windows("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA(Windows("locked.txt").c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
  const std::string other = Windows("other.txt");
  // Each entry writes, truncates, replaces or deletes the file; the copy captures other by
  // reference, which stays valid because the array lives in this scope.
  const Operation refused[] = {
      {"_lopen for writing", [](const std::string& p) { return Opened(_lopen(p.c_str(), OF_WRITE)); }},
      {"_lopen for reading and writing", [](const std::string& p) { return Opened(_lopen(p.c_str(), OF_READWRITE)); }},
      {"_lcreat", [](const std::string& p) { return Opened(_lcreat(p.c_str(), 0)); }},
      {"CreateFileA to write", [](const std::string& p) { return CreateFileOpens(p, GENERIC_WRITE, OPEN_EXISTING); }},
      {"CreateFileA replacing",
       [](const std::string& p) { return CreateFileOpens(p, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS); }},
      {"CreateFileA truncating",
       [](const std::string& p) { return CreateFileOpens(p, GENERIC_WRITE, TRUNCATE_EXISTING); }},
      {"DeleteFileA", [](const std::string& p) { return DeleteFileA(p.c_str()) != FALSE; }},
      {"CopyFileA over it", [&](const std::string& p) { return CopyFileA(other.c_str(), p.c_str(), FALSE) != FALSE; }},
  };
  for (const Operation& operation : refused) {
    // Cleared so that an error left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(operation.call(Windows("locked.txt"))) << operation.what;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << operation.what;
    // Checked after every call, so a call that damaged the content before failing is caught.
    EXPECT_EQ(Get("locked.txt"), "kept") << operation.what;
  }
  // Reading is still allowed through both open functions.
  EXPECT_TRUE(Opened(_lopen(Windows("locked.txt").c_str(), OF_READ)));
  EXPECT_TRUE(CreateFileOpens(Windows("locked.txt"), GENERIC_READ, OPEN_EXISTING));
  // Writable again, it can be changed and deleted.
  ASSERT_TRUE(SetFileAttributesA(Windows("locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  // Only after the attribute is cleared does a read-write open succeed.
  EXPECT_TRUE(Opened(_lopen(Windows("locked.txt").c_str(), OF_READWRITE)));
  EXPECT_TRUE(DeleteFileA(Windows("locked.txt").c_str()));
}

TEST_F(FileSystemTest, HiddenAndReadOnlyAttributesComeBackFromSearches) {
  Put("file.txt", "x");
  std::filesystem::create_directory(Host("folder"));
  // Each setting is applied on top of the previous one, so READONLY after HIDDEN must clear the
  // hidden bit, and NORMAL and 0 must each clear both bits.
  const DWORD settings[] = {
      FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY,
      FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_HIDDEN,   0};
  // Only these two bits are compared, since the folder also reports FILE_ATTRIBUTE_DIRECTORY.
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;
  for (const char* name : {"file.txt", "folder"}) {
    for (DWORD attributes : settings) {
      ASSERT_TRUE(SetFileAttributesA(Windows(name).c_str(), attributes)) << name << " " << attributes;
      // The search result and the attribute query must agree with the setting.
      EXPECT_EQ(Found(name).dwFileAttributes & kept, attributes & kept) << name << " " << attributes;
      EXPECT_EQ(GetFileAttributesA(Windows(name).c_str()) & kept, attributes & kept) << name << " " << attributes;
    }
  }
  // A read-only folder still takes new files and gives them up, as on Windows.
  ASSERT_TRUE(SetFileAttributesA(Windows("folder").c_str(), FILE_ATTRIBUTE_READONLY));
  // The folder holds READONLY here, set just above, and CREATE_NEW still succeeds.
  EXPECT_TRUE(CreateFileOpens(Windows("folder\\new.txt"), GENERIC_WRITE, CREATE_NEW));
  EXPECT_TRUE(DeleteFileA(Windows("folder\\new.txt").c_str()));
  // A new file in the place of a deleted hidden one is not hidden.
  ASSERT_TRUE(SetFileAttributesA(Windows("file.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(DeleteFileA(Windows("file.txt").c_str()));
  Put("file.txt", "y");
  // The hidden bit belonged to the deleted file and does not pass to the new one of the same name.
  EXPECT_EQ(Found("file.txt").dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(FileSystemTest, CreationTimeSetThroughAHandleIsFound) {
  Put("dated.txt", "x");
  // Host file systems keep last-write times from 1901 on; the creation time is the layer's own.
  const struct {
    uint64_t creation;
    uint64_t lastWrite;
  } cases[] = {
      {125911584000000000ull, 125911584000000000ull},  // 2000-01-01
      {1ull, 130000000000000000ull},                   // just after the start of 1601; 2012
      {157469184001234567ull, 157469184001234567ull},  // 2100, past 32-bit host times, with a fraction
  };
  for (const auto& c : cases) {
    const uint64_t creation = c.creation;
    // Reopened on each pass, so every case starts from a handle that has set no times yet.
    HANDLE file = CreateFileA(Windows("dated.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME created = FileTime(creation);
    FILETIME written = FileTime(c.lastWrite);
    // The null last-access time leaves that time as it was.
    ASSERT_TRUE(SetFileTime(file, &created, nullptr, &written));
    CloseHandle(file);
    EXPECT_EQ(Ticks(Found("dated.txt").ftCreationTime), creation);
    EXPECT_EQ(Ticks(Found("dated.txt").ftLastWriteTime), c.lastWrite);
    // Setting only the last-write time keeps the creation time.
    file = CreateFileA(Windows("dated.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // 10000000 ticks of 100 ns are one second, so the new last-write time is one second later.
    written = FileTime(c.lastWrite + 10000000);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    EXPECT_EQ(Ticks(Found("dated.txt").ftLastWriteTime), c.lastWrite + 10000000);
    // The creation time must survive the write that passed a null creation pointer.
    EXPECT_EQ(Ticks(Found("dated.txt").ftCreationTime), creation);
  }
}

// A view shows the file's bytes from a multiple of 64 KB, follows writes through the handle
// (those still buffered when it was made included), outlives both handles and refuses what
// Windows refuses; handles see the writes through a view.
TEST_F(FileSystemTest, FileMappingsShowTheFileAndFollowItsWrites) {
  // 70000 bytes reach past one 64 KB granule; byte 65536, the first of the second granule, is
  // marked 'b'.
  std::string bytes(70000, 'a');
  bytes[65536] = 'b';
  Put("mapped.bin", bytes);
  HANDLE file =
      CreateFileA(Windows("mapped.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char read[10];
  DWORD done = 0;
  ASSERT_TRUE(ReadFile(file, read, sizeof read, &done, nullptr));  // reads ahead
  OVERLAPPED at = {};
  // Overwrites byte 1, so the first three bytes read "ada" once the view shows the buffered write.
  at.Offset = 1;
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "d", 1, &written, &at));  // stays in the buffer
  // A size of 0, 0 maps the whole file as it is.
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* whole = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  // Offset 65536 is one granule in, so this view's byte 0 is the 'b'.
  auto* tail = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 100));
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(std::string(whole, 3), "ada");
  EXPECT_EQ(tail[0], 'b');
  at.Offset = 65537;
  ASSERT_TRUE(WriteFile(file, "c", 1, &written, &at));
  // whole[65537] and tail[1] are the same file byte, so a write through the handle after mapping
  // must show in both views.
  EXPECT_EQ(whole[65537], 'c');
  EXPECT_EQ(tail[1], 'c');

  const struct {
    const char* what;
    DWORD access, offset;
    SIZE_T count;
    DWORD error;
  } refused[] = {
      {"an offset off the granularity", FILE_MAP_READ, 4096, 10, ERROR_MAPPED_ALIGNMENT},
      {"past the end", FILE_MAP_READ, 65536, 10000, ERROR_ACCESS_DENIED},
      {"writing a read-only mapping", FILE_MAP_WRITE, 0, 10, ERROR_ACCESS_DENIED},
  };
  // The cases fail for different reasons: 4096 is not a multiple of 65536; 65536 + 10000 = 75536
  // runs past the 70000-byte file; and write access is asked of a PAGE_READONLY mapping.
  for (const auto& c : refused) {
    SetLastError(0);
    EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offset, c.count), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  // A mapping handle is not a waitable object.
  EXPECT_EQ(WaitForSingleObject(mapping, 0), WAIT_FAILED);
  // The views stay after the handles close.
  ASSERT_TRUE(CloseHandle(mapping));
  ASSERT_TRUE(CloseHandle(file));
  EXPECT_EQ(whole[65536], 'b');
  EXPECT_TRUE(UnmapViewOfFile(whole));
  EXPECT_TRUE(UnmapViewOfFile(tail));
  // A second unmapping of the same view fails.
  EXPECT_FALSE(UnmapViewOfFile(tail));

  // An empty file cannot be mapped; a writable mapping larger than the file makes it that long.
  Put("empty.bin", "");
  file = CreateFileA(Windows("empty.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetLastError(0);
  // A size of 0, 0 on an empty file names nothing to map.
  EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
  // The explicit 5000-byte size is what grows the file.
  mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 5000, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  view[4999] = 'z';
  at.Offset = 4998;
  // The two bytes at 4998 read as a zero from the growth and the 'z' written through the view.
  ASSERT_TRUE(ReadFile(file, read, 2, &done, &at));
  EXPECT_EQ(std::string(read, 2), std::string("\0z", 2));
  // at still points at 4998, so the 'y' lands in the view's byte 4998.
  ASSERT_TRUE(WriteFile(file, "y", 1, &written, &at));
  EXPECT_EQ(view[4998], 'y');
  EXPECT_TRUE(UnmapViewOfFile(view));
  CloseHandle(mapping);
  CloseHandle(file);
  // Read from the host after both handles close, so the growth and the view's write reached the
  // file.
  std::string grown = Get("empty.bin");
  ASSERT_EQ(grown.size(), 5000u);
  EXPECT_EQ(grown[4999], 'z');
}

TEST_F(FileSystemTest, MoveToAnotherLetterCaseRenames) {
  const struct {
    const char* from;
    const char* to;
    const char* spelling;  // the one name left
  } cases[] = {
      {"name.txt", "NAME.TXT", "NAME.TXT"},
      {"NAME.TXT", "Name.txt", "Name.txt"},
      {"Name.txt", "Name.txt", "Name.txt"},  // the same name: nothing changes
  };
  Put("name.txt", "content");
  // The cases run in sequence, each renaming the spelling the one before left.
  for (const auto& c : cases) {
    EXPECT_TRUE(MoveFileA(Windows(c.from).c_str(), Windows(c.to).c_str())) << c.to;
    EXPECT_EQ(Names(), std::vector<std::string>{c.spelling});
    EXPECT_EQ(Get(c.spelling), "content");
  }
  // Another file in the way is never replaced.
  Put("other.txt", "other");
  SetLastError(0);
  // NAME.txt differs from Name.txt only in letter case and still counts as an existing file.
  EXPECT_FALSE(MoveFileA(Windows("other.txt").c_str(), Windows("NAME.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Get("Name.txt"), "content");
  EXPECT_EQ(Get("other.txt"), "other");
}

TEST_F(FileSystemTest, CopyOntoItselfLeavesTheFileIntact) {
  Put("source.txt", "content");
  const struct {
    const char* target;
    BOOL failIfExists;
    DWORD error;
  } cases[] = {
      {"source.txt", FALSE, ERROR_SHARING_VIOLATION},
      {"SOURCE.TXT", FALSE, ERROR_SHARING_VIOLATION},
      {"source.txt", TRUE, ERROR_FILE_EXISTS},
  };
  // Each case checks that a failed copy onto the source itself leaves the source's content intact.
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(CopyFileA(Windows("source.txt").c_str(), Windows(c.target).c_str(), c.failIfExists)) << c.target;
    EXPECT_EQ(GetLastError(), c.error) << c.target;
    EXPECT_EQ(Get("source.txt"), "content") << c.target;
  }
}

TEST_F(FileSystemTest, CopyTakesTheSourcesTimeAndAttributes) {
  Put("source.txt", "content");
  Put("old.txt", "old");
  HANDLE file = CreateFileA(Windows("source.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME written = FileTime(125911584000000000ull);
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY;
  // The source is now both hidden and read-only, yet it can still be read for copying.
  ASSERT_TRUE(SetFileAttributesA(Windows("source.txt").c_str(), kept));
  for (const char* target : {"new.txt", "old.txt"}) {
    // On the second pass old.txt already exists and is writable, so it is replaced because
    // failIfExists is FALSE.
    ASSERT_TRUE(CopyFileA(Windows("source.txt").c_str(), Windows(target).c_str(), FALSE)) << target;
    EXPECT_EQ(Get(target), "content");
    WIN32_FIND_DATAA copy = Found(target);
    EXPECT_EQ(copy.dwFileAttributes & kept, kept) << target;
    EXPECT_EQ(Ticks(copy.ftLastWriteTime), Ticks(written)) << target;
  }
}

// A move to another host file system copies the file and deletes the original; a folder stays.
TEST_F(FileSystemTest, MoveToAnotherFileSystemCopiesThenDeletes) {
  struct stat here, there;
  // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the made folder's path.
  char pattern[] = "/dev/shm/kwmoveXXXXXX";
  // Short-circuit order: mkdtemp runs only once both stats succeed and the two device numbers
  // differ.
  if (stat(host_.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev ||
      mkdtemp(pattern) == nullptr)
    GTEST_SKIP() << "no second file system to move to";
  // The target folder is reached through its layer path, to which the tests append backslash
  // names.
  std::string other = kwplatform::WindowsPathFromHostPath(pattern);
  Put("moved.txt", "content");
  HANDLE file = CreateFileA(Windows("moved.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME written = FileTime(125911584000000000ull);
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  ASSERT_TRUE(SetFileAttributesA(Windows("moved.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));

  EXPECT_TRUE(MoveFileA(Windows("moved.txt").c_str(), (other + "\\moved.txt").c_str()));
  // The original is gone from the host folder after the move.
  EXPECT_EQ(GetFileAttributesA(Windows("moved.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  WIN32_FIND_DATAA moved;
  HANDLE search = FindFirstFileA((other + "\\moved.txt").c_str(), &moved);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  // 7 is the length of "content".
  EXPECT_EQ(moved.nFileSizeLow, 7u);
  EXPECT_TRUE(moved.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Ticks(moved.ftLastWriteTime), Ticks(written));

  // A file in the way is kept, and so is the original.
  Put("again.txt", "again");
  SetLastError(0);
  EXPECT_FALSE(MoveFileA(Windows("again.txt").c_str(), (other + "\\moved.txt").c_str()));
  // ERROR_ALREADY_EXISTS is reported even though the move crosses file systems.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Get("again.txt"), "again");

  ASSERT_TRUE(CreateDirectoryA(Windows("folder").c_str(), nullptr));
  SetLastError(0);
  EXPECT_FALSE(MoveFileA(Windows("folder").c_str(), (other + "\\folder").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
  // The folder is still in place, with the directory bit as its only attribute.
  EXPECT_EQ(GetFileAttributesA(Windows("folder").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  std::filesystem::remove_all(pattern);
}

TEST_F(FileSystemTest, ForbiddenCharactersNameNothing) {
  Put("real.txt", "real");
  const Operation operations[] = {
      {"_lopen", [](const std::string& p) { return Opened(_lopen(p.c_str(), OF_READ)); }},
      {"_lcreat", [](const std::string& p) { return Opened(_lcreat(p.c_str(), 0)); }},
      {"CreateFileA",
       [](const std::string& p) { return CreateFileOpens(p, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS); }},
      {"GetFileAttributesA",
       [](const std::string& p) { return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES; }},
      {"CreateDirectoryA", [](const std::string& p) { return CreateDirectoryA(p.c_str(), nullptr) != FALSE; }},
      {"DeleteFileA", [](const std::string& p) { return DeleteFileA(p.c_str()) != FALSE; }},
      {"MoveFileA to it",
       [this](const std::string& p) { return MoveFileA(Windows("real.txt").c_str(), p.c_str()) != FALSE; }},
      {"CopyFileA to it",
       [this](const std::string& p) { return CopyFileA(Windows("real.txt").c_str(), p.c_str(), FALSE) != FALSE; }},
  };
  // Each name holds a character the layer rejects; "sub:\\x" has it in a folder part rather than
  // in the last name.
  const char* names[] = {"a<b", "a>b", "a\"b", "a|b", "a?b", "a*b", "a:b", "a\tb", "a\x01", "sub:\\x"};
  for (const char* name : names) {
    for (const Operation& operation : operations) {
      EXPECT_FALSE(operation.call(Windows(name))) << operation.what << " " << name;
    }
    // Checked after all eight operations, so none of them made an entry, and the moves and copies
    // left real.txt where it was.
    EXPECT_EQ(Names(), std::vector<std::string>{"real.txt"}) << name;
  }
  SetLastError(0);
  // One name also checks the error code that a refused name sets.
  EXPECT_EQ(GetFileAttributesA(Windows("a|b").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  WIN32_FIND_DATAA data;
  EXPECT_EQ(FindFirstFileA(Windows("a|b").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  // real.txt still holds its content after the failed moves and copies to the bad names.
  EXPECT_EQ(Get("real.txt"), "real");
}

}  // namespace
