// Searches, attributes and whole-file operations over the host's file system.
//
// Attributes: a folder has FILE_ATTRIBUTE_DIRECTORY; a file without write permission has
// FILE_ATTRIBUTE_READONLY, a folder has it from its side record; FILE_ATTRIBUTE_HIDDEN comes
// from the side record, and a name beginning with "." is always hidden, the host's convention.
// A creation time set through SetFileTime comes from the side record; otherwise creation times
// are the host's birth times where it records them, else the last change of the file's status.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/comm/comm_device.h"
#include "platform/kernel/file_attributes.h"
#include "platform/kernel/file_buffers.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/share_modes.h"
#include "platform/win32.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsTo1970 = 11644473600;

struct Search {
  std::vector<WIN32_FIND_DATAA> found;
  size_t next = 0;
};

// An open file of CreateFileA; the descriptor closes with the record.
struct OpenFile {
  explicit OpenFile(int descriptor) : descriptor(descriptor) {}
  ~OpenFile() {
    kwplatform::DetachFileBuffers(descriptor);
    kwplatform::ForgetCreatedFile(descriptor);
    kwplatform::DropShareMarks(descriptor);
    close(descriptor);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int descriptor;
};

kwplatform::HandleTable<OpenFile>& Files() {
  static kwplatform::HandleTable<OpenFile> table(kwplatform::HandleKind::File);
  return table;
}

kwplatform::HandleTable<Search>& Searches() {
  static kwplatform::HandleTable<Search> table(kwplatform::HandleKind::FileSearch);
  return table;
}

FILETIME FileTimeOf(int64_t seconds, int64_t nanoseconds) {
  uint64_t ticks = static_cast<uint64_t>((seconds + kSecondsTo1970) * kTicksPerSecond + nanoseconds / 100);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD AttributesOf(const struct stat& status, const std::string& name, const kwplatform::FileSideRecord& record) {
  DWORD attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (S_ISDIR(status.st_mode) ? record.readOnlyFolder : kwplatform::IsReadOnlyMode(status.st_mode))
    attributes |= FILE_ATTRIBUTE_READONLY;
  if (record.hidden || (!name.empty() && name[0] == '.' && name != "." && name != ".."))
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (!S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_ARCHIVE;
  return attributes;
}

bool Describe(const std::string& hostPath, const std::string& name, WIN32_FIND_DATAA* data) {
  struct stat status;
  if (stat(hostPath.c_str(), &status) != 0) return false;
  memset(data, 0, sizeof *data);
  kwplatform::FileSideRecord record = kwplatform::ReadSideRecord(hostPath);
  data->dwFileAttributes = AttributesOf(status, name, record);
  FILETIME created = FileTimeOf(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
#if defined(STATX_BTIME)
  struct statx extended;
  if (statx(AT_FDCWD, hostPath.c_str(), 0, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME))
    created = FileTimeOf(extended.stx_btime.tv_sec, extended.stx_btime.tv_nsec);
#endif
  if (record.hasCreationTime)
    created = FILETIME{static_cast<DWORD>(record.creationTime), static_cast<DWORD>(record.creationTime >> 32)};
  data->ftCreationTime = created;
  data->ftLastAccessTime = FileTimeOf(status.st_atim.tv_sec, status.st_atim.tv_nsec);
  data->ftLastWriteTime = FileTimeOf(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
  if (!S_ISDIR(status.st_mode)) {
    uint64_t size = static_cast<uint64_t>(status.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
  }
  size_t length = name.size() < sizeof data->cFileName - 1 ? name.size() : sizeof data->cFileName - 1;
  memcpy(data->cFileName, name.data(), length);
  return true;
}

// Windows' wildcard match without regard to case: "*" any run, "?" one character, and a
// pattern ending in ".*" or "." also matches names without an extension ("*.*" matches all).
bool Matches(const char* pattern, const char* name) {
  if (*pattern == 0) return *name == 0;
  if (*pattern == '*') {
    if (strcmp(pattern, "*.*") == 0 || strcmp(pattern, "*") == 0) return true;
    for (const char* rest = name;; rest++) {
      if (Matches(pattern + 1, rest)) return true;
      if (*rest == 0) return false;
    }
  }
  if (*name == 0) return strcmp(pattern, ".") == 0 || strcmp(pattern, ".*") == 0;
  if (*pattern == '?' || tolower(static_cast<unsigned char>(*pattern)) == tolower(static_cast<unsigned char>(*name)))
    return Matches(pattern + 1, name + 1);
  return false;
}

}  // namespace

bool kwplatform::MatchesWildcard(const char* pattern, const char* name) { return Matches(pattern, name); }

namespace {

bool MapPath(LPCSTR path, std::string* host) {
  return kwplatform::MapWindowsPathOrSetError(path, host, ERROR_PATH_NOT_FOUND);
}

void SetErrorFromErrno() {
  SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS
               : errno == EACCES || errno == EPERM || errno == EISDIR ? ERROR_ACCESS_DENIED
               : errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                   : ERROR_FILE_NOT_FOUND);
}

// The copy of a file takes the source's last-write time and its hidden and read-only
// attributes, as Windows' copy does.
void CopyAttributes(const std::string& from, const struct stat& source, const std::string& to, int target) {
  struct timespec times[2] = {{0, UTIME_OMIT}, source.st_mtim};
  futimens(target, times);
  kwplatform::WriteAttributeRecord(to, kwplatform::ReadSideRecord(from).hidden, false);
  struct stat copied;
  if (kwplatform::IsReadOnlyMode(source.st_mode) && fstat(target, &copied) == 0)
    fchmod(target, copied.st_mode & 07777 & ~0222);
}

// Copies a host file with its date and attributes; 0, or the Windows error. A target the copy
// could not finish is removed, as Windows' copy removes it.
DWORD CopyHostFile(const std::string& from, const std::string& to, bool failIfExists) {
  int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (source < 0 || fstat(source, &status) != 0 || S_ISDIR(status.st_mode)) {
    if (source >= 0) close(source);
    return source < 0 ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
  }
  // An existing target: kept when asked, refused when it is the source itself (a copy would
  // truncate it first) or read-only.
  struct stat existing;
  if (stat(to.c_str(), &existing) == 0) {
    DWORD refused = failIfExists                                                           ? ERROR_FILE_EXISTS
                    : existing.st_dev == status.st_dev && existing.st_ino == status.st_ino ? ERROR_SHARING_VIOLATION
                    : kwplatform::IsReadOnlyFile(to)                                       ? ERROR_ACCESS_DENIED
                                                                                           : 0;
    if (refused) {
      close(source);
      return refused;
    }
  }
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
  int target = open(to.c_str(), flags, status.st_mode & 0777);
  if (target < 0) {
    DWORD error = errno == EEXIST ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED;
    close(source);
    return error;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t got = read(source, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(target, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  if (ok) CopyAttributes(from, status, to, target);
  close(source);
  if (close(target) != 0) ok = false;
  if (ok) return 0;
  unlink(to.c_str());
  return ERROR_ACCESS_DENIED;
}

// The descriptor of a handle of CreateFileA or, as on Windows, of a file of _lopen or _lcreat
// given as a handle; -1 (with the error set) for anything else.
int DescriptorOf(HANDLE hFile, std::shared_ptr<OpenFile>* keep) {
  uint32_t value = kwplatform::HandleValue(hFile);
  *keep = Files().Find(value);
  // Descriptors of the _l* functions are small; handles of the table never are.
  int descriptor = *keep ? (*keep)->descriptor : value < 0x10000 ? static_cast<int>(value) : -1;
  if (descriptor < 0 || fcntl(descriptor, F_GETFD) == -1) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  return descriptor;
}

// Reads or writes all count bytes at the file position or, with an OVERLAPPED, at its offset.
// A transfer at an offset leaves the file position where it was (Windows moves it past the
// bytes transferred; nothing in the engine mixes the two).
BOOL Transfer(HANDLE hFile, void* buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped, bool writing) {
  std::shared_ptr<OpenFile> keep;
  int descriptor = DescriptorOf(hFile, &keep);
  if (done) *done = 0;
  if (descriptor < 0) return FALSE;
  int64_t moved;
  if (overlapped) {
    int64_t offset = static_cast<int64_t>(static_cast<uint64_t>(overlapped->OffsetHigh) << 32 | overlapped->Offset);
    moved = writing ? kwplatform::BufferedWriteAt(descriptor, offset, buffer, count)
                    : kwplatform::BufferedReadAt(descriptor, offset, buffer, count);
  } else {
    moved = writing ? kwplatform::BufferedWrite(descriptor, buffer, count)
                    : kwplatform::BufferedRead(descriptor, buffer, count);
  }
  if (moved < 0) {
    SetErrorFromErrno();
    return FALSE;
  }
  if (done) *done = static_cast<DWORD>(moved);
  return TRUE;
}

}  // namespace

int kwplatform::FileDescriptor(HANDLE file) {
  std::shared_ptr<OpenFile> keep;
  return DescriptorOf(file, &keep);
}

extern "C" {

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA data) {
  if (lpFileName == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string path = lpFileName;
  size_t cut = path.find_last_of("\\/");
  std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? path : path.substr(cut + 1);
  auto search = std::make_shared<Search>();
  if (pattern.find_first_of("*?") == std::string::npos) {
    // One name: the item itself (a path ending in "\" names nothing).
    std::string host;
    WIN32_FIND_DATAA found;
    if (!pattern.empty() && !MapPath(path.c_str(), &host)) return INVALID_HANDLE_VALUE;
    if (!pattern.empty() && Describe(host, host.substr(host.find_last_of('/') + 1), &found))
      search->found.push_back(found);
  } else {
    std::string host;
    if (!MapPath(folder.empty() ? "." : folder.c_str(), &host)) return INVALID_HANDLE_VALUE;
    DIR* directory = opendir(host.c_str());
    if (directory == nullptr) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    while (dirent* entry = readdir(directory)) {
      WIN32_FIND_DATAA found;
      if (Matches(pattern.c_str(), entry->d_name) && Describe(host + "/" + entry->d_name, entry->d_name, &found))
        search->found.push_back(found);
    }
    closedir(directory);
  }
  if (search->found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = search->found[0];
  search->next = 1;
  uint32_t handle = Searches().Add(search);
  if (handle == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  return kwplatform::HandleFromValue<HANDLE>(handle);
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA data) {
  std::shared_ptr<Search> search = Searches().Find(kwplatform::HandleValue(hFindFile));
  if (search == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (search->next >= search->found.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = search->found[search->next++];
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
  if (Searches().Remove(kwplatform::HandleValue(hFindFile)) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  std::string host;
  WIN32_FIND_DATAA data;
  if (!MapPath(lpFileName, &host)) return INVALID_FILE_ATTRIBUTES;
  if (!Describe(host, host.substr(host.find_last_of('/') + 1), &data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  return data.dwFileAttributes;
}

BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD attributes) {
  std::string host;
  struct stat status;
  if (!MapPath(lpFileName, &host)) return FALSE;
  if (stat(host.c_str(), &status) != 0) {
    SetErrorFromErrno();
    return FALSE;
  }
  bool directory = S_ISDIR(status.st_mode);
  bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
  bool hidden = attributes & FILE_ATTRIBUTE_HIDDEN;
  mode_t mode = status.st_mode & 07777;
  // A read-only file loses every write permission; a writable one gives the owner write
  // permission back. A folder keeps its permissions.
  if (!directory) mode = readOnly ? (mode & ~0222) : (mode | 0200);
  kwplatform::FileSideRecord record = kwplatform::ReadSideRecord(host);
  bool recordChanges = record.hidden != hidden || record.readOnlyFolder != (directory && readOnly);
  auto writeRecord = [&] {
    return !recordChanges || kwplatform::WriteAttributeRecord(host, hidden, directory && readOnly);
  };
  // The side record needs a writable file when the process does not own it, so it is written
  // before the file becomes read-only and after it stops being so.
  if (readOnly && !writeRecord()) {
    SetErrorFromErrno();
    return FALSE;
  }
  if (mode != (status.st_mode & 07777) && chmod(host.c_str(), mode) != 0) {
    SetErrorFromErrno();
    return FALSE;
  }
  if (!readOnly && !writeRecord()) {
    SetErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  std::string from;
  std::string to;
  struct stat status;
  if (!MapPath(lpExistingFileName, &from) || !MapPath(lpNewFileName, &to)) return FALSE;
  // MoveFileA never replaces an existing file. The new name may find the file itself in
  // another letter case: then the name takes the new spelling.
  if (lstat(to.c_str(), &status) == 0 && to != from) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (to == from) {
    std::string spelling = lpNewFileName;
    spelling = spelling.substr(spelling.find_last_of("\\/") + 1);
    to = from.substr(0, from.find_last_of('/') + 1) + spelling;
  }
  if (rename(from.c_str(), to.c_str()) == 0) return TRUE;
  // Another host file system: a file is copied and the original deleted, as Windows moves a
  // file to another volume; a folder cannot move there.
  if (errno == EXDEV && lstat(from.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    DWORD error = CopyHostFile(from, to, true);
    if (error == 0 && unlink(from.c_str()) != 0) {
      SetErrorFromErrno();
      error = GetLastError();
      unlink(to.c_str());
    }
    if (error == 0) kwplatform::ForgetSideRecord(status);
    SetLastError(error);
    return error == 0 ? TRUE : FALSE;
  }
  if (errno == EXDEV)
    SetLastError(ERROR_NOT_SAME_DEVICE);
  else
    SetErrorFromErrno();
  return FALSE;
}

BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  std::string from;
  std::string to;
  if (!MapPath(lpExistingFileName, &from) || !MapPath(lpNewFileName, &to)) return FALSE;
  DWORD error = CopyHostFile(from, to, bFailIfExists != FALSE);
  if (error != 0) SetLastError(error);
  return error == 0 ? TRUE : FALSE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  std::string host;
  if (!MapPath(lpPathName, &host)) return FALSE;
  if (mkdir(host.c_str(), 0777) != 0) {
    SetErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD disposition,
                          DWORD, HANDLE) {
  if (kwplatform::IsCommDeviceName(lpFileName)) return kwplatform::OpenCommDevice(lpFileName, access, disposition);
  std::string host;
  if (!MapPath(lpFileName, &host)) return INVALID_HANDLE_VALUE;
  int flags = O_CLOEXEC;
  bool reads = access & GENERIC_READ;
  bool writes = access & GENERIC_WRITE;
  flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  if (disposition == CREATE_NEW) flags |= O_CREAT | O_EXCL;
  else if (disposition == CREATE_ALWAYS) flags |= O_CREAT | O_TRUNC;
  else if (disposition == OPEN_ALWAYS) flags |= O_CREAT;
  else if (disposition == TRUNCATE_EXISTING) flags |= O_TRUNC;
  else if (disposition != OPEN_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (writes && disposition != CREATE_NEW && kwplatform::IsReadOnlyFile(host)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  int descriptor = open(host.c_str(), flags & ~O_TRUNC, 0666);
  if (descriptor < 0) {
    SetErrorFromErrno();
    return INVALID_HANDLE_VALUE;
  }
  kwplatform::ShareAccess share{reads, writes, (shareMode & FILE_SHARE_READ) != 0, (shareMode & FILE_SHARE_WRITE) != 0};
  if (!kwplatform::AdmitOpenedFile(descriptor, host, flags, share)) return INVALID_HANDLE_VALUE;
  uint32_t handle = Files().Add(std::make_shared<OpenFile>(descriptor));
  if (handle == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  return kwplatform::HandleFromValue<HANDLE>(handle);
}

// The host keeps no settable creation time: a creation time goes to the file's side record.
BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  std::shared_ptr<OpenFile> file = Files().Find(kwplatform::HandleValue(hFile));
  if (file == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto toTimespec = [](const FILETIME* time) {
    struct timespec result = {0, UTIME_OMIT};
    if (time == nullptr) return result;
    int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime);
    int64_t sinceEpoch = ticks - kSecondsTo1970 * kTicksPerSecond;
    int64_t seconds = sinceEpoch >= 0 ? sinceEpoch / kTicksPerSecond : (sinceEpoch - kTicksPerSecond + 1) / kTicksPerSecond;
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>((sinceEpoch - seconds * kTicksPerSecond) * 100);
    return result;
  };
  struct timespec times[2] = {toTimespec(lastAccess), toTimespec(lastWrite)};
  if (futimens(file->descriptor, times) != 0) {
    SetErrorFromErrno();
    return FALSE;
  }
  if (creation &&
      !kwplatform::WriteCreationTime(
          file->descriptor, (static_cast<uint64_t>(creation->dwHighDateTime) << 32) | creation->dwLowDateTime)) {
    SetErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  if (kwplatform::IsCommDeviceHandle(hFile))
    return kwplatform::ReadCommDevice(hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped);
  return Transfer(hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped, false);
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped) {
  if (kwplatform::IsCommDeviceHandle(hFile))
    return kwplatform::WriteCommDevice(hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped);
  return Transfer(hFile, const_cast<void*>(lpBuffer), nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped,
                  true);
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
  if (kwplatform::IsCommDeviceHandle(hFile)) return kwplatform::FlushCommDevice(hFile);
  std::shared_ptr<OpenFile> keep;
  int descriptor = DescriptorOf(hFile, &keep);
  if (descriptor < 0) return FALSE;
  if (!kwplatform::BufferedWriteOut(descriptor) || !kwplatform::FlushDescriptor(descriptor)) {
    SetErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (kwplatform::IsCommDeviceHandle(hObject)) return kwplatform::CloseCommDevice(hObject);
  // A handle names a file or a waitable kernel object (a semaphore, a thread).
  if (Files().Remove(kwplatform::HandleValue(hObject)) == nullptr && !kwplatform::CloseKernelObject(hObject)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetLogicalDrives(void) {
  // Drive C (the layer's own directory) and drive Z (the host's root).
  return 1u << 2 | 1u << 25;
}

}  // extern "C"
