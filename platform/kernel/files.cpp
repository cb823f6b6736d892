// The _l* file functions over POSIX descriptors: handles are small non-negative integers and
// HFILE_ERROR (-1) reports a failure.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "platform/kernel/file_attributes.h"
#include "platform/kernel/file_buffers.h"
#include "platform/kernel/paths.h"
#include "platform/win32.h"

namespace {

long ReadAll(HFILE file, void* buffer, long bytes) {
  return static_cast<long>(kwplatform::BufferedRead(file, buffer, bytes));
}

long WriteAll(HFILE file, const char* buffer, long bytes) {
  // Writing nothing sets the end of the file at the current position, extending with zeros
  // or truncating.
  if (bytes == 0) return kwplatform::BufferedSetEndAtPosition(file) ? 0 : -1;
  return static_cast<long>(kwplatform::BufferedWrite(file, buffer, bytes));
}

HFILE Open(LPCSTR path, int flags, mode_t mode) {
  std::string hostPath;
  if (path == nullptr || !kwplatform::MapWindowsPath(path, &hostPath)) return HFILE_ERROR;
  // A read-only file is neither opened for writing nor truncated, also for a privileged user.
  if ((flags & O_ACCMODE) != O_RDONLY && kwplatform::IsReadOnlyFile(hostPath)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  int file = open(hostPath.c_str(), flags | O_CLOEXEC, mode);
  if (file < 0) return HFILE_ERROR;
  struct stat status;
  if (fstat(file, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(file);
    return HFILE_ERROR;
  }
  if (flags & O_CREAT) kwplatform::NoteCreatedFile(file, hostPath);
  kwplatform::AttachFileBuffers(file);
  return file;
}

struct CreatedFiles {
  std::mutex lock;
  std::map<int, std::string> folders;  // descriptor -> host folder holding its name
};

CreatedFiles& Created() {
  static CreatedFiles* created = new CreatedFiles;
  return *created;
}

}  // namespace

namespace kwplatform {

void NoteCreatedFile(int descriptor, const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  std::lock_guard<std::mutex> guard(Created().lock);
  Created().folders[descriptor] = folder;
}

void ForgetCreatedFile(int descriptor) {
  std::lock_guard<std::mutex> guard(Created().lock);
  Created().folders.erase(descriptor);
}

bool FlushDescriptor(int descriptor) {
  // Data and the size that reaches it; Windows' flush gives no less.
  if (fdatasync(descriptor) != 0) return false;
  std::string folder;
  {
    std::lock_guard<std::mutex> guard(Created().lock);
    auto found = Created().folders.find(descriptor);
    if (found == Created().folders.end()) return true;
    folder = found->second;
  }
  // A new name lives in its folder, which the host flushes apart from the file.
  int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor < 0) return false;
  bool flushed = fsync(folderDescriptor) == 0;
  close(folderDescriptor);
  if (flushed) ForgetCreatedFile(descriptor);
  return flushed;
}

}  // namespace kwplatform

extern "C" {

HFILE WINAPI _lopen(LPCSTR lpPathName, int iReadWrite) {
  int access = iReadWrite & 3;
  int flags = access == OF_WRITE ? O_WRONLY : access == OF_READWRITE ? O_RDWR : O_RDONLY;
  return Open(lpPathName, flags, 0);
}

HFILE WINAPI _lcreat(LPCSTR lpPathName, int iAttribute) {
  // Attribute 1 makes the new file read-only (for later opens; this handle may still write).
  mode_t mode = (iAttribute & 1) ? 0444 : 0666;
  return Open(lpPathName, O_RDWR | O_CREAT | O_TRUNC, mode);
}

UINT WINAPI _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
  return static_cast<UINT>(ReadAll(hFile, lpBuffer, static_cast<long>(uBytes)));
}

UINT WINAPI _lwrite(HFILE hFile, LPCCH lpBuffer, UINT uBytes) {
  return static_cast<UINT>(WriteAll(hFile, lpBuffer, static_cast<long>(uBytes)));
}

long WINAPI _hread(HFILE hFile, LPVOID lpBuffer, long lBytes) {
  return lBytes < 0 ? -1 : ReadAll(hFile, lpBuffer, lBytes);
}

long WINAPI _hwrite(HFILE hFile, LPCCH lpBuffer, long lBytes) {
  return lBytes < 0 ? -1 : WriteAll(hFile, lpBuffer, lBytes);
}

LONG WINAPI _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
  int whence = iOrigin == static_cast<int>(FILE_CURRENT) ? SEEK_CUR
               : iOrigin == static_cast<int>(FILE_END)   ? SEEK_END
                                                         : SEEK_SET;
  int64_t position = kwplatform::BufferedSeek(hFile, lOffset, whence);
  return position < 0 ? -1 : static_cast<LONG>(position);
}

HFILE WINAPI _lclose(HFILE hFile) {
  // Pending writes are made first; a failure to make them fails the close, as fclose does.
  bool written = kwplatform::DetachFileBuffers(hFile);
  kwplatform::ForgetCreatedFile(hFile);
  return close(hFile) == 0 && written ? 0 : HFILE_ERROR;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
  std::string hostPath;
  if (!kwplatform::MapWindowsPathOrSetError(lpFileName, &hostPath, ERROR_FILE_NOT_FOUND)) return FALSE;
  struct stat status;
  if (lstat(hostPath.c_str(), &status) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // A read-only file is kept, also for a privileged user; unlink refuses folders, as
  // DeleteFileA does.
  if (S_ISREG(status.st_mode) && kwplatform::IsReadOnlyMode(status.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(hostPath.c_str()) != 0) {
    SetLastError(errno == EISDIR || errno == EPERM || errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  kwplatform::ForgetSideRecord(status);
  return TRUE;
}

}  // extern "C"
