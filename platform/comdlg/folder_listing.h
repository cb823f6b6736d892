// Folders as the file dialogs show them: Windows paths made absolute, the drives, a folder's
// sub-folders and the files that match a filter's patterns.
#pragma once

#include <string>
#include <vector>

namespace kwplatform {

// The absolute form of a path typed relative to a folder: "\" and "/" both separate, "." and
// ".." are resolved, "C:" alone is the drive's root, "\name" starts at the folder's drive's
// root. Empty when the path cannot name a place of the layer's drives (a UNC path, say).
std::string AbsolutePath(const std::string& folder, const std::string& typed);

// The path with each existing component in the letter case it has on the disk.
std::string TrueCase(const std::string& path);

// The folder holding a path ("C:\a\b" gives "C:\a", "C:\a" gives "C:\"); empty for a root.
std::string ParentFolder(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);
// Where the last component of a path starts.
size_t NameOffset(const std::string& path);

bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);  // a file, not a folder

bool HasWildcard(const std::string& text);
// Whether a name matches one of the patterns separated by ';' ("*.txt;*.text"), without regard
// to case; "*" and "*.*" match every name, as on Windows.
bool MatchesPatterns(const std::string& name, const std::string& patterns);

struct FolderEntry {
  std::string name;
  bool folder;
};
// A folder's visible sub-folders, then its visible files that match the patterns, each sorted
// without regard to case.
std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& patterns);

// The roots of the layer's drives, "C:\" first.
std::vector<std::string> DriveRoots();

}  // namespace kwplatform
