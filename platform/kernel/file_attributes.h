// Windows file attributes and times over host files.
//
// A file's read-only attribute is the absence of every write permission, and the layer enforces
// it as Windows does, whoever runs the process: a read-only file is not opened for writing,
// truncated, overwritten by a copy or deleted. A folder's read-only attribute does not keep
// files from being made or removed in it on Windows, so it is not a permission here.
//
// The hidden attribute, a folder's read-only attribute and a creation time set through
// SetFileTime have no place in a host file, so the layer keeps them in a side record: an
// extended attribute of the file, or, where the file system (or the file's permissions) refuse
// one, a record of the process keyed by the file's identity.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace kwplatform {

inline bool IsReadOnlyMode(mode_t mode) { return (mode & 0222) == 0; }

// True when the host path names an existing regular file with the read-only attribute.
bool IsReadOnlyFile(const std::string& hostPath);

struct FileSideRecord {
  bool hidden = false;
  bool readOnlyFolder = false;
  bool hasCreationTime = false;
  uint64_t creationTime = 0;  // a FILETIME count (UTC)
};

FileSideRecord ReadSideRecord(const std::string& hostPath);
// Each is false when the file does not exist.
bool WriteAttributeRecord(const std::string& hostPath, bool hidden, bool readOnlyFolder);
bool WriteCreationTime(int descriptor, uint64_t creationTime);
// Drops the process record of a file just deleted, given its status from before (the record
// would otherwise outlive it and pass to a new file that reuses its identity).
void ForgetSideRecord(const struct stat& deleted);

}  // namespace kwplatform
