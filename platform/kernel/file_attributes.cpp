#include "platform/kernel/file_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace kwplatform {

namespace {

// The extended attribute: one byte of flags, then the creation time as 8 bytes, low first.
constexpr char kAttributeName[] = "user.kwengine.windows";
constexpr unsigned char kHiddenFlag = 1;
constexpr unsigned char kCreationFlag = 2;
constexpr unsigned char kReadOnlyFolderFlag = 4;
constexpr size_t kRecordSize = 9;

using Identity = std::pair<dev_t, ino_t>;

// Records of files whose file system refused the extended attribute.
struct ProcessRecords {
  std::mutex lock;
  std::map<Identity, FileSideRecord> records;
};

ProcessRecords& Records() {
  static ProcessRecords* records = new ProcessRecords;
  return *records;
}

// One file, reached by its host path or by an open descriptor.
struct FileReference {
  const std::string* path;
  int descriptor;

  bool Identify(Identity* identity) const {
    struct stat status;
    if ((path ? stat(path->c_str(), &status) : fstat(descriptor, &status)) != 0) return false;
    *identity = {status.st_dev, status.st_ino};
    return true;
  }
  ssize_t Get(unsigned char* bytes) const {
    return path ? getxattr(path->c_str(), kAttributeName, bytes, kRecordSize)
                : fgetxattr(descriptor, kAttributeName, bytes, kRecordSize);
  }
  bool Set(const unsigned char* bytes) const {
    return (path ? setxattr(path->c_str(), kAttributeName, bytes, kRecordSize, 0)
                 : fsetxattr(descriptor, kAttributeName, bytes, kRecordSize, 0)) == 0;
  }
  // True when the file now has no attribute (a file system without them has none).
  bool Remove() const {
    int result = path ? removexattr(path->c_str(), kAttributeName) : fremovexattr(descriptor, kAttributeName);
    return result == 0 || errno == ENODATA || errno == ENOTSUP;
  }
};

FileSideRecord Read(const FileReference& file) {
  Identity identity;
  if (!file.Identify(&identity)) return {};
  {
    std::lock_guard<std::mutex> guard(Records().lock);
    auto found = Records().records.find(identity);
    if (found != Records().records.end()) return found->second;
  }
  unsigned char bytes[kRecordSize];
  FileSideRecord record;
  if (file.Get(bytes) != static_cast<ssize_t>(kRecordSize)) return record;
  record.hidden = bytes[0] & kHiddenFlag;
  record.readOnlyFolder = bytes[0] & kReadOnlyFolderFlag;
  record.hasCreationTime = bytes[0] & kCreationFlag;
  for (size_t index = kRecordSize - 1; index >= 1; index--)
    record.creationTime = record.creationTime << 8 | bytes[index];
  return record;
}

bool Write(const FileReference& file, const FileSideRecord& record) {
  Identity identity;
  if (!file.Identify(&identity)) return false;
  bool empty = !record.hidden && !record.readOnlyFolder && !record.hasCreationTime;
  bool stored = false;
  if (empty) {
    stored = file.Remove();
  } else {
    unsigned char bytes[kRecordSize];
    bytes[0] =
        static_cast<unsigned char>((record.hidden ? kHiddenFlag : 0) | (record.hasCreationTime ? kCreationFlag : 0) |
                                   (record.readOnlyFolder ? kReadOnlyFolderFlag : 0));
    for (size_t index = 1; index < kRecordSize; index++)
      bytes[index] = static_cast<unsigned char>(record.creationTime >> (8 * (index - 1)));
    stored = file.Set(bytes);
  }
  // Kept by the process when the file system (or the file's permissions) refused it; an empty
  // record kept so hides an attribute that could not be removed.
  std::lock_guard<std::mutex> guard(Records().lock);
  if (stored)
    Records().records.erase(identity);
  else
    Records().records[identity] = record;
  return true;
}

}  // namespace

bool IsReadOnlyFile(const std::string& hostPath) {
  struct stat status;
  return stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) && IsReadOnlyMode(status.st_mode);
}

FileSideRecord ReadSideRecord(const std::string& hostPath) { return Read({&hostPath, -1}); }

bool WriteAttributeRecord(const std::string& hostPath, bool hidden, bool readOnlyFolder) {
  FileReference file{&hostPath, -1};
  FileSideRecord record = Read(file);
  record.hidden = hidden;
  record.readOnlyFolder = readOnlyFolder;
  return Write(file, record);
}

bool WriteCreationTime(int descriptor, uint64_t creationTime) {
  FileReference file{nullptr, descriptor};
  FileSideRecord record = Read(file);
  record.hasCreationTime = true;
  record.creationTime = creationTime;
  return Write(file, record);
}

void ForgetSideRecord(const struct stat& deleted) {
  if (deleted.st_nlink > 1) return;  // another name still reaches the file
  std::lock_guard<std::mutex> guard(Records().lock);
  Records().records.erase({deleted.st_dev, deleted.st_ino});
}

}  // namespace kwplatform
