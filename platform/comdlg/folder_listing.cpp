/*
 * Turns typed text into absolute drive paths, looks at the disk through the Win32 attribute and
 * find calls, and tests names against ';'-separated wildcard patterns. AbsolutePath gives the form
 * "X:\a\b": an upper-case drive letter, '\' separators, and a trailing separator only at a root.
 * ParentFolder and TrueCase expect that form, since they treat the first three characters as the
 * root and split only on '\'. ListFolder and TrueCase each close every find handle they open
 * before returning.
 */
#include "platform/comdlg/folder_listing.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "platform/kernel/paths.h"
#include "platform/win32.h"

namespace kwplatform {

namespace {

bool IsSeparator(char character) { return character == '\\' || character == '/'; }

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool LessIgnoringCase(const FolderEntry& a, const FolderEntry& b) {
  // strcasecmp ignores only ASCII case, and std::sort is not stable, so names that differ only in
  // case come out in no fixed order.
  return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
}

}  // namespace

std::string AbsolutePath(const std::string& folder, const std::string& typed) {
  std::string text = typed;
  // Surrounding quotes and spaces, as a typed name may carry them, are not part of it.
  while (!text.empty() && (text.back() == ' ' || text.back() == '"')) text.pop_back();
  // Once the end is trimmed, leading quotes and spaces go too; text made only of them becomes
  // empty, which below yields the folder itself.
  size_t first = text.find_first_not_of(" \"");
  text = first == std::string::npos ? std::string() : text.substr(first);
  // Two leading separators start a UNC path, which has no drive.
  if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) return {};
  std::string drive;
  std::string rest;
  if (HasDrive(text)) {
    drive = text.substr(0, 2);
    rest = text.substr(2);
    // "C:name" is relative to the drive's root here: the layer keeps no current folder per drive.
  } else if (!text.empty() && IsSeparator(text[0])) {
    // A rooted name such as "\a" takes its drive from the folder, so a folder without a drive
    // leaves nothing to root it on.
    if (!HasDrive(folder)) return {};
    drive = folder.substr(0, 2);
    rest = text;
  } else {
    if (!HasDrive(folder)) return {};
    drive = folder.substr(0, 2);
    // Example: folder "c:\docs" and typed "..\x" give rest "\docs\..\x", which the loop reduces to
    // the parts {"x"}, returning "C:\x".
    rest = folder.substr(2) + "\\" + text;
  }
  drive[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
  std::vector<std::string> parts;
  std::string part;
  // The loop runs one index past the end so the last component is flushed; ".." at the root is
  // dropped instead of climbing higher, and the empty parts left by doubled separators are
  // skipped.
  for (size_t index = 0; index <= rest.size(); index++) {
    if (index == rest.size() || IsSeparator(rest[index])) {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += rest[index];
    }
  }
  std::string path = drive + "\\";
  for (size_t index = 0; index < parts.size(); index++) path += (index ? "\\" : "") + parts[index];
  return path;
}

std::string ParentFolder(const std::string& path) {
  // Three characters or fewer, such as "C:\", is a root, which has no parent.
  if (path.size() <= 3) return {};
  size_t separator = path.find_last_of('\\');
  if (separator == std::string::npos) return {};
  // A last separator at index 2 belongs to the root, so "C:\a" gives "C:\" with its separator
  // kept.
  return separator <= 2 ? path.substr(0, 3) : path.substr(0, separator);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // Joining onto a root such as "C:\" must not double the separator.
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

size_t NameOffset(const std::string& path) {
  size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? 0 : separator + 1;
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled out
  // before the bit is tested.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchesPatterns(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  // With "<=", an empty trailing piece is still visited; an empty patterns string is one empty
  // pattern, which is skipped, so it matches no name.
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string pattern = patterns.substr(start, end - start);
    while (!pattern.empty() && pattern.front() == ' ') pattern.erase(pattern.begin());
    while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
    if (!pattern.empty() && MatchesWildcard(pattern.c_str(), name.c_str())) return true;
    start = end + 1;
  }
  return false;
}

std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& patterns) {
  std::vector<FolderEntry> folders, files;
  WIN32_FIND_DATAA found;
  // Every entry is fetched with "*" and the patterns are applied below, so sub-folders are listed
  // whatever the filter.
  HANDLE search = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
  // A missing or unreadable folder lists as empty.
  if (search == INVALID_HANDLE_VALUE) return {};
  do {
    std::string name = found.cFileName;
    if (name == "." || name == ".." || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      folders.push_back({name, true});
    else if (MatchesPatterns(name, patterns))
      files.push_back({name, false});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(folders.begin(), folders.end(), LessIgnoringCase);
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  // Folders come first, then files, each group sorted on its own.
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

std::string TrueCase(const std::string& path) {
  if (path.size() < 3) return path;
  std::string result = path.substr(0, 3);
  // Once one component is missing, the ones after it cannot be found under it, so they keep the
  // case they were typed in.
  bool found = true;
  for (size_t start = 3; start < path.size();) {
    size_t end = std::min(path.find('\\', start), path.size());
    std::string name = path.substr(start, end - start);
    // Each component that exists gets the letter case it has on the disk.
    WIN32_FIND_DATAA entry;
    // A find on a plain path with no wildcard returns that single entry, with its on-disk case in
    // cFileName.
    HANDLE search = found ? FindFirstFileA(JoinPath(result, name).c_str(), &entry) : INVALID_HANDLE_VALUE;
    if (search != INVALID_HANDLE_VALUE) {
      name = entry.cFileName;
      FindClose(search);
    } else {
      found = false;
    }
    result = JoinPath(result, name);
    start = end + 1;
  }
  return result;
}

std::vector<std::string> DriveRoots() {
  std::vector<std::string> roots;
  // Bit 0 stands for A and bit 25 for Z, so the roots come in letter order.
  DWORD drives = GetLogicalDrives();
  for (int letter = 0; letter < 26; letter++)
    if (drives & (1u << letter)) roots.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
  return roots;
}

}  // namespace kwplatform
