#include "database/storage_io.h"

#include <cstdint>

#include "files/file_stream.h"
#include "platform/win32.h"

namespace {

// The file layer counts in 32-bit signed offsets: a database file stops growing at 2 GiB.
bool Representable(int64_t offset, int64_t count) { return offset >= 0 && count >= 0 && offset + count <= INT32_MAX; }

class StreamFile : public StorageIoFile {
 public:
  explicit StreamFile(std::unique_ptr<FileStream> stream) : stream_(std::move(stream)) {}

  bool Read(int64_t offset, void* buffer, int32_t count) override {
    return Representable(offset, count) && stream_->ReadAt(offset, buffer, count);
  }

  bool Write(int64_t offset, const void* buffer, int32_t count) override {
    return Representable(offset, count) && stream_->WriteAt(offset, buffer, count);
  }

  bool Flush() override { return stream_->Flush(); }

  bool SetLength(int64_t length) override {
    return Representable(length, 0) && stream_->SetLength(static_cast<int32_t>(length));
  }

  int64_t Length() override { return stream_->Length(); }

  const uint8_t* Map(int64_t offset, int64_t count) override {
    if (!Representable(offset, count) || count == 0) return nullptr;
    HANDLE file = reinterpret_cast<HANDLE>(static_cast<intptr_t>(stream_->NativeHandle()));
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) return nullptr;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, static_cast<DWORD>(offset), static_cast<SIZE_T>(count));
    // The view keeps what it needs of the mapping.
    CloseHandle(mapping);
    return static_cast<const uint8_t*>(view);
  }

  void Unmap(const uint8_t* view) override { UnmapViewOfFile(view); }

 private:
  std::unique_ptr<FileStream> stream_;
};

// A database file and its journal are held exclusively while open (the file layer's share
// modes, which hold between processes): a second engine, in this process or another, is
// refused before it reads or writes either. Several readers beside one writer would need every
// reader to drop its cached and mapped pages at each commit of the writer; one holder keeps
// the cache and the journal's recovery simple and sure.
class PlatformIo : public StorageIo {
 public:
  std::unique_ptr<StorageIoFile> Open(const std::string& path) override {
    auto stream = std::make_unique<FileStream>();
    if (!stream->Open(path.c_str(), OF_READWRITE, OF_SHARE_EXCLUSIVE)) return nullptr;
    return std::make_unique<StreamFile>(std::move(stream));
  }

  std::unique_ptr<StorageIoFile> Create(const std::string& path) override {
    auto stream = std::make_unique<FileStream>();
    if (!stream->Create(path.c_str(), OF_SHARE_EXCLUSIVE)) return nullptr;
    return std::make_unique<StreamFile>(std::move(stream));
  }

  bool Exists(const std::string& path) override {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  bool Remove(const std::string& path) override { return DeleteFileA(path.c_str()); }

  std::unique_ptr<StorageIoFile> CreateTemporary() override {
    auto stream = std::make_unique<FileStream>();
    if (!stream->CreateTemporary()) return nullptr;
    return std::make_unique<StreamFile>(std::move(stream));
  }
};

}  // namespace

StorageIo& PlatformStorageIo() {
  static PlatformIo io;
  return io;
}
