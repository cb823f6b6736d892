/*
 * Wraps the _l* file calls in a stream that can create, open or make a temporary file, read and
 * write at the current position or at a 64-bit offset, and set the length. Each way of opening
 * first closes any file held and keeps the new path, so Close can delete the file later. A
 * temporary file owns a FileCleanUp, and Close routes through it: destroying that object calls
 * Close again, which then closes the handle and deletes the file.
 */
#include "files/file_stream.h"

#include "core/runtime_string.h"
#include "platform/win32.h"

namespace {

// _lcreat's attribute for an ordinary file and _lopen's access modes.
constexpr int kNormalAttributes = 0;
constexpr int kReadOnlyMode = 1;

}  // namespace

FileCleanUp::~FileCleanUp() {
  // This is where a temporary stream's deferred Close runs.
  if (stream_) stream_->Close();
}

FileStream::~FileStream() {
  Close();
  StringRelease(path_);
}

void FileStream::KeepPath(const char* path) { StringMakeFromCString(&path_, path); }

bool FileStream::Create(const char* path, int share) {
  Close();
  if (path == nullptr) return false;
  // With OF_SHARE_COMPAT, _lcreat makes or empties the file in one step.
  if (share == OF_SHARE_COMPAT) {
    handle_ = _lcreat(path, kNormalAttributes);
  } else {
    // _lcreat knows no share mode: the file is made when missing, then opened in the mode and
    // only then emptied. The new name is flushed, as a creating handle's first flush does.
    handle_ = _lopen(path, OF_READWRITE | share);
    // Only a missing file is made here; any other open failure is left to fail below.
    if (handle_ == -1 && GetLastError() == ERROR_FILE_NOT_FOUND) {
      // CREATE_NEW fails if the file appeared meanwhile; the second _lopen is tried either way.
      HANDLE made = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (made != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(made);
        CloseHandle(made);
      }
      handle_ = _lopen(path, OF_READWRITE | share);
    }
    // A zero-length write at position 0 cuts the file to empty; if that fails, the handle is
    // dropped and Create fails.
    if (handle_ != -1 && _lwrite(handle_, "", 0) != 0) {
      _lclose(handle_);
      handle_ = -1;
    }
  }
  if (handle_ == -1) return false;
  created_ = true;
  KeepPath(path);
  return true;
}

bool FileStream::Open(const char* path, int mode, int share) {
  Close();
  if (path == nullptr) return false;
  // Any mode other than 1 opens for reading and writing.
  handle_ = _lopen(path, (mode == kReadOnlyMode ? OF_READ : OF_READWRITE) | share);
  if (handle_ == -1) return false;
  KeepPath(path);
  return true;
}

bool FileStream::CreateTemporary() {
  Close();
  char folder[1024];
  char name[1024];
  DWORD length = GetTempPathA(sizeof folder, folder);
  // Zero means failure, and a length not below the buffer size means the folder didn't fit.
  if (length == 0 || length >= sizeof folder) return false;
  // With unique number 0, GetTempFileNameA creates the file itself, which is why it is deleted
  // when _lcreat then fails.
  if (GetTempFileNameA(folder, "kwt", 0, name) == 0) return false;
  KeepPath(name);
  handle_ = _lcreat(name, kNormalAttributes);
  if (handle_ == -1) {
    DeleteFileA(name);
    return false;
  }
  temporary_ = true;
  cleanUp_ = std::make_unique<FileCleanUp>(this);
  return true;
}

bool FileStream::Read(void* buffer, int32_t count, int32_t* countRead) {
  *countRead = 0;
  // countRead is zeroed first, so it is 0 on every failure; a count of zero or less succeeds on an
  // open handle without reading.
  if (handle_ == -1 || count <= 0) return handle_ != -1;
  int32_t got = static_cast<int32_t>(_lread(handle_, buffer, static_cast<UINT>(count)));
  if (got < 0) return false;
  *countRead = got;
  return true;
}

bool FileStream::Write(const void* buffer, int32_t count) {
  if (handle_ == -1 || count < 0) return false;
  // A zero count is not passed on, since a zero-length _lwrite would cut the file at the position.
  if (count == 0) return true;
  return _lwrite(handle_, static_cast<LPCCH>(buffer), static_cast<UINT>(count)) == static_cast<UINT>(count);
}

void FileStream::Close() {
  if (cleanUp_) {
    // The clean-up object closes the file again, now without one.
    std::unique_ptr<FileCleanUp> cleanUp = std::move(cleanUp_);
    cleanUp.reset();
    return;
  }
  if (handle_ == -1) return;
  _lclose(handle_);
  handle_ = -1;
  // Flags are only reset after a real close; with no handle open, Close leaves them as they are.
  if (path_ && (temporary_ || (created_ && deleteOnClose_))) DeleteFileA(StringCText(path_));
  created_ = deleteOnClose_ = temporary_ = false;
}

bool FileStream::AtEnd() { return Position() >= Length(); }

bool FileStream::Seek(int32_t offset) {
  return handle_ != -1 && _llseek(handle_, offset, static_cast<int>(FILE_BEGIN)) == offset;
}

int32_t FileStream::Position() { return handle_ == -1 ? 0 : _llseek(handle_, 0, static_cast<int>(FILE_CURRENT)); }

int32_t FileStream::Length() {
  if (handle_ == -1) return 0;
  int32_t position = Position();
  // _llseek to the end returns the file's length; the old position is then restored.
  int32_t end = _llseek(handle_, 0, static_cast<int>(FILE_END));
  Seek(position);
  return end;
}

bool FileStream::SetLength(int32_t n) {
  if (handle_ == -1 || n < 0) return false;
  int32_t position = Position();
  // Example: a 100-byte file at position 40 with n 10 becomes 10 bytes long, and the position goes
  // back to 40, past the new end.
  Seek(n);
  bool done = _lwrite(handle_, "", 0) == 0;  // writing nothing makes the position the file's end
  Seek(position);
  return done;
}

// As on Windows, the handle of an _l* file is its file handle.
static HANDLE FileHandle(int32_t handle) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)); }

bool FileStream::Flush() { return handle_ != -1 && FlushFileBuffers(FileHandle(handle_)); }

// Splits the offset into its DWORD halves; 0x100000005 gives Offset 5 and OffsetHigh 1.
static OVERLAPPED At(int64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return at;
}

bool FileStream::ReadAt(int64_t offset, void* buffer, int32_t count) {
  if (handle_ == -1 || offset < 0 || count < 0) return false;
  OVERLAPPED at = At(offset);
  DWORD done = 0;
  // Succeeds only if the whole count was read, so a short read at the end of the file is a
  // failure.
  return ReadFile(FileHandle(handle_), buffer, static_cast<DWORD>(count), &done, &at) &&
         done == static_cast<DWORD>(count);
}

bool FileStream::WriteAt(int64_t offset, const void* buffer, int32_t count) {
  if (handle_ == -1 || offset < 0 || count < 0) return false;
  OVERLAPPED at = At(offset);
  DWORD done = 0;
  // Succeeds only if the whole count was written.
  return WriteFile(FileHandle(handle_), buffer, static_cast<DWORD>(count), &done, &at) &&
         done == static_cast<DWORD>(count);
}
