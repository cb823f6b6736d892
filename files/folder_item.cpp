/*
 * Implements the FolderItem class of the runtime, an object that holds a Windows path and answers
 * each property or method with fresh Win32 calls, keeping nothing open between calls.
 * RegisterFolderItemClass binds the getters, setters and methods to the class once, NewFolderItem
 * makes instances, and every operation reads the path through FolderItemPath, which gives an unset
 * path the application's folder. The opening methods hand a FileStream to the stream constructors,
 * which own it from then on. Folder listings go through one process-wide vector that each Count or
 * Item call rebuilds.
 */
#include "files/folder_item.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/edit_field.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "files/date.h"
#include "files/folder_path.h"
#include "files/streams.h"
#include "graphics/picture_services.h"
#include "loader/startup.h"
#include "media/movie.h"
#include "platform/win32.h"

namespace {

// The instance layout the runtime allocates (its size goes to DefineBuiltInClass). The header must
// come first so that a RuntimeObject pointer can be reinterpreted as this struct. While pathSet is
// false the path has not been computed, and FolderItemPath fills it in.
struct FolderItemObject {
  RuntimeObject header;
  bool pathSet;
  RuntimeString* path;
};

#if defined(__i386__)
// On 32-bit x86 the object must be exactly 32 bytes: a 24-byte header, the flag padded to 4, and a
// 4-byte pointer. Adding a field breaks the build there.
static_assert(sizeof(FolderItemObject) == 32);
#endif

// Null until RegisterFolderItemClass runs. It then holds either a class already registered under
// the name or the one defined there.
ClassRecord* folderItemClass;

FolderItemObject* AsItem(RuntimeObject* item) { return reinterpret_cast<FolderItemObject*>(item); }

// Runs when an instance is finalised. It drops the item's reference to its path and clears the
// field so that it no longer points at the released string.
void FinaliseFolderItem(RuntimeObject* item, ClassRecord*) {
  StringRelease(AsItem(item)->path);
  AsItem(item)->path = nullptr;
}

// Gives the parent, as ParentPath computes it, of the running executable's full path. It returns
// "" when GetModuleFileNameA fails (0) or fills the whole 1024-byte buffer, since a result equal
// to the buffer size means the path was cut short.
std::string ApplicationFolder() {
  char module[1024];
  DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
  if (length == 0 || length >= sizeof module) return std::string();
  return ParentPath(std::string(module, length));
}

// Copies exactly StringLength bytes of the item's path, computing the default path first when none
// was set. Every caller checks the item for null before calling this.
std::string PathText(RuntimeObject* item) {
  RuntimeString* path = FolderItemPath(item);
  return std::string(StringCText(path), static_cast<size_t>(StringLength(path)));
}

// The file of the item opened (or created) by the given operation, or null.
std::unique_ptr<FileStream> OpenFile(RuntimeObject* item, bool create, int mode) {
  // Create makes or truncates the file. Open uses the mode (1 is read-only, any other value is
  // read and write) and the default share mode. When either fails, the stream is destroyed here
  // and the result is null.
  if (item == nullptr) return nullptr;
  auto file = std::make_unique<FileStream>();
  std::string path = PathText(item);
  bool opened = create ? file->Create(path.c_str()) : file->Open(path.c_str(), mode);
  return opened ? std::move(file) : nullptr;
}

// What a search for the item's path finds; false when the item does not exist. A folder's path
// may end with "\" (the temporary folder's does), which a search takes as naming nothing, so
// such a path is searched without it and must find a folder. A path with a wildcard names no
// file: a search would find other files matching it.
bool Find(RuntimeObject* item, WIN32_FIND_DATAA* data) {
  if (item == nullptr) return false;
  std::string path = PathText(item);
  if (path.find_first_of("*?") != std::string::npos) return false;
  // The size test keeps a path that is only "\" from becoming empty. For example, "C:\Temp\" is
  // searched as "C:\Temp" and must then turn out to be a folder.
  bool folderOnly = path.size() > 1 && path.back() == '\\';
  if (folderOnly) path.pop_back();
  HANDLE search = FindFirstFileA(path.c_str(), data);
  if (search == INVALID_HANDLE_VALUE) return false;
  // Only the first match is wanted, so the search handle is closed at once.
  FindClose(search);
  return !folderOnly || (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The path of an entry of the item's folder. A folder path that already ends with "\" is not
// given a second one.
std::string ChildPath(RuntimeObject* item, const std::string& name) {
  // For example, "C:\Data" with "a.txt" gives "C:\Data\a.txt", and "C:\" with "a.txt" gives
  // "C:\a.txt". An empty path gives "\a.txt".
  std::string path = PathText(item);
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + name;
}

// The process-wide directory listing, rebuilt on each request.
std::vector<std::string>& Listing() {
  static std::vector<std::string> names;
  return names;
}

// The listing is cleared first, so a null item or a failed search leaves it empty and returns 0.
// Entries are kept in the order the system reports them, with nothing filtered out (entries such
// as "." and ".." included).
int32_t ListFolder(RuntimeObject* item) {
  std::vector<std::string>& names = Listing();
  names.clear();
  if (item == nullptr) return 0;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(ChildPath(item, "*.*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return 0;
  // This is a do-while because FindFirstFileA has already delivered the first entry into data.
  do names.emplace_back(data.cFileName);
  while (FindNextFileA(search, &data));
  FindClose(search);
  return static_cast<int32_t>(names.size());
}

// Reads the current attributes through Find, sets or clears the one bit, and writes all of them
// back. For example, locking a file whose only attribute is archive writes archive plus read-only.
// An item that does not exist is left alone.
void ChangeAttribute(RuntimeObject* item, DWORD bit, bool on) {
  WIN32_FIND_DATAA data;
  if (!Find(item, &data)) return;
  DWORD attributes = on ? (data.dwFileAttributes | bit) : (data.dwFileAttributes & ~bit);
  SetFileAttributesA(PathText(item).c_str(), attributes);
}

// The find data holds UTC times. The time is moved to local time, and its two 32-bit halves are
// joined into one 64-bit tick count for NewDate. The result is null when the conversion fails.
RuntimeObject* DateOf(const FILETIME& time) {
  FILETIME local;
  if (!FileTimeToLocalFileTime(&time, &local)) return nullptr;
  return NewDate((static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime);
}

// Writes a date (local time) as the file's creation or last-write time; nothing happens when
// the date is nil or the file cannot be opened.
void SetTime(RuntimeObject* item, RuntimeObject* date, bool creation) {
  if (item == nullptr || date == nullptr) return;
  uint64_t ticks = DateLocalTime(date);
  // Splits the 64-bit local tick count back into its low and high halves, the reverse of DateOf.
  FILETIME local = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  FILETIME time;
  if (!LocalFileTimeToFileTime(&local, &time)) return;
  // Share mode 0 makes this open fail while any other handle has the file open; in that case
  // nothing is changed.
  HANDLE file = CreateFileA(PathText(item).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // A null pointer tells SetFileTime to leave that time as it is, so only the chosen one changes.
  SetFileTime(file, creation ? &time : nullptr, nullptr, creation ? nullptr : &time);
  CloseHandle(file);
}

// A case-insensitive suffix test. For example, "Photo.JPG" ends with ".jpg", and an ending longer
// than the name never matches.
bool EndsWithFolded(const std::string& name, const std::string& ending) {
  if (ending.size() > name.size()) return false;
  return lstrcmpiA(name.c_str() + (name.size() - ending.size()), ending.c_str()) == 0;
}

// A folder item for a directory that a system function fills into a 1024-byte buffer.
template <typename Getter>
RuntimeObject* FolderFrom(Getter getter) {
  char path[1024];
  DWORD length = getter(path);
  // These system functions return 0 on failure and return the size they need when the buffer is
  // too small. Any result of 1024 or more is therefore treated as failure, not as a path.
  if (length == 0 || length >= sizeof path) return nullptr;
  return NewFolderItem(path);
}

// A shell folder with a place in the file system, or nil. The path comes from
// SHGetSpecialFolderPathA, which gives the same answer as walking the shell's item list.
RuntimeObject* ShellFolder(int csidl) {
  char path[1024] = {};
  // The buffer is zeroed first, so an empty answer also counts as failure. FALSE asks the shell
  // not to create a missing folder.
  if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE) || path[0] == 0) return nullptr;
  return NewFolderItem(path);
}

// Mode values passed to FileStream::Open. Only 1 means read-only there, so kReadWrite works as any
// other value would.
constexpr int kReadOnly = 1;
constexpr int kReadWrite = 2;

}  // namespace

void RegisterFolderItemClass() {
  // The class pointer serves as the done-flag, so repeated calls cost one test.
  if (folderItemClass) return;
  folderItemClass = FindClassByName("FolderItem");
  // A class already registered under this name is reused as it stands, and nothing is added to it.
  if (folderItemClass) return;
  folderItemClass = DefineBuiltInClass("FolderItem", nullptr, sizeof(FolderItemObject), nullptr, FinaliseFolderItem);
  AddProperty(folderItemClass, "AbsolutePath", nullptr, CodeAddress(&fileAbsolutePathGetter), nullptr, 0);
  // The selector passed to AddProperty tells apart the four folder entries that share one getter
  // (1 to 4). Every other entry passes 0.
  const struct {
    const char* name;
    void* getter;
    void* setter;
    uint32_t selector;
  } properties[] = {
      {"Name", CodeAddress(&fileNameGetter), CodeAddress(&fileNameSetter), 0},
      {"Count", CodeAddress(&fileCountGetter), nullptr, 0},
      {"Length", CodeAddress(&fileSizeGetter), nullptr, 0},
      {"ResourceForkLength", CodeAddress(&fileRFSizeGetter), nullptr, 0},
      {"Exists", CodeAddress(&fileExistsGetter), nullptr, 0},
      {"Directory", CodeAddress(&fileDirectoryGetter), nullptr, 0},
      {"Locked", CodeAddress(&fileLockedGetter), CodeAddress(&fileLockedSetter), 0},
      {"Visible", CodeAddress(&fileVisibleGetter), CodeAddress(&fileVisibleSetter), 0},
      {"Alias", CodeAddress(&fileAliasGetter), nullptr, 0},
      {"Type", CodeAddress(&fileTypeGetter), nullptr, 0},
      {"Parent", CodeAddress(&folderParentGetter), nullptr, 0},
      {"CreationDate", CodeAddress(&folderGetCreation), CodeAddress(&folderSetCreation), 0},
      {"ModificationDate", CodeAddress(&folderGetModified), CodeAddress(&folderSetModified), 0},
      {"MacType", CodeAddress(&fileMacTypeGetter), CodeAddress(&fileMacTypeSetter), 0},
      {"MacCreator", CodeAddress(&fileMacCreatorGetter), CodeAddress(&fileMacCreatorSetter), 0},
      {"DesktopFolder", CodeAddress(&folderFindFolder), nullptr, 1},
      {"TrashFolder", CodeAddress(&folderFindFolder), nullptr, 2},
      {"SharedTrashFolder", CodeAddress(&folderFindFolder), nullptr, 3},
      {"TemporaryFolder", CodeAddress(&folderFindFolder), nullptr, 4},
  };
  for (const auto& property : properties)
    AddProperty(folderItemClass, property.name, nullptr, property.getter, property.setter, property.selector);
  const struct {
    const char* name;
    void* entry;
  } methods[] = {
      {"Child", CodeAddress(&FolderChild)},
      {"TrueChild", CodeAddress(&FolderTrueChild)},
      {"OpenAsTextFile", CodeAddress(&FolderItemOpenTextFile)},
      {"AppendToTextFile", CodeAddress(&FolderItemAppendTextFile)},
      {"CreateTextFile", CodeAddress(&FolderItemCreateTextFile)},
      {"OpenAsBinaryFile", CodeAddress(&FolderItemOpenBinaryFile)},
      {"CreateBinaryFile", CodeAddress(&FolderItemCreateBinaryFile)},
      {"Delete", CodeAddress(&FolderItemDelete)},
      {"Item", CodeAddress(&FolderItemItem)},
      {"TrueItem", CodeAddress(&FolderItemTrueItem)},
      {"CreateAsFolder", CodeAddress(&FolderItemCreateAsFolder)},
      {"CopyFileTo", CodeAddress(&FolderItemCopyFileTo)},
      {"Launch", CodeAddress(&FolderItemLaunch)},
      {"SaveAsPicture", CodeAddress(&FolderItemSaveAsPicture)},
      {"OpenAsSound", CodeAddress(&FolderItemOpenSound)},
      {"OpenAsMovie", CodeAddress(&FolderItemOpenMovie)},
      {"OpenAsPicture", CodeAddress(&FolderItemOpenImage)},
      {"OpenStyledEditField", CodeAddress(&FolderItemOpenStyledEditField)},
      {"SaveStyledEditField", CodeAddress(&FolderItemSaveStyledEditField)},
      {"OpenResourceFork", CodeAddress(&FolderItemNoResourceFork)},
      {"CreateResourceFork", CodeAddress(&FolderItemNoResourceFork)},
  };
  for (const auto& method : methods) AddMethod(folderItemClass, method.name, method.entry);
  // The stream classes are registered together with this class. The stream constructors also
  // register them when needed, so the order of first use does not matter.
  RegisterStreamClasses();
}

RuntimeObject* NewFolderItem(const char* path) {
  // Registering here lets the first folder item be made without any separate setup call.
  RegisterFolderItemClass();
  RuntimeObject* item = NewInstance(folderItemClass);
  if (item == nullptr) return nullptr;
  // The path is stored exactly as given, without resolution. Marking it set keeps FolderItemPath
  // from replacing it, even when it is empty.
  StringMakeFromCString(&AsItem(item)->path, path);
  AsItem(item)->pathSet = true;
  return item;
}

RuntimeString* FolderItemPath(RuntimeObject* item) {
  if (item == nullptr) return nullptr;
  FolderItemObject* folder = AsItem(item);
  // An item whose path was never set is given the application's folder on first use, and that
  // folder is kept from then on.
  if (!folder->pathSet) {
    StringMakeFromCString(&folder->path, ApplicationFolder().c_str());
    folder->pathSet = true;
  }
  // Returns the stored string without adding a reference. Callers that hand it on must retain it,
  // as fileAbsolutePathGetter does.
  return folder->path;
}

extern "C" {

RuntimeObject* RuntimeGetFolderItem(RuntimeString* path) {
  std::string relative(StringCText(path), static_cast<size_t>(StringLength(path)));
  // The script's path is resolved against the folder holding the executable.
  return NewFolderItem(ResolvePath(ApplicationFolder(), relative, ResolveMode::Child).c_str());
}

// Gives the same result as RuntimeGetFolderItem; nothing in this code tells a true item from a
// plain one.
RuntimeObject* RuntimeGetTrueFolderItem(RuntimeString* path) { return RuntimeGetFolderItem(path); }

// A null path becomes an empty path. That path counts as set, so it is not replaced by the
// application's folder.
RuntimeObject* FolderItemFromPath(const char* path) { return NewFolderItem(path ? path : ""); }

// Retains the path because the caller receives a reference of its own.
RuntimeString* fileAbsolutePathGetter(RuntimeObject* item, int32_t) { return StringRetain(FolderItemPath(item)); }

RuntimeString* fileNameGetter(RuntimeObject* item, int32_t) {
  if (item == nullptr) return nullptr;
  std::string name = SplitWindowsPath(PathText(item)).name;
  return StringFromBytes(name.data(), static_cast<int32_t>(name.size()));
}

RuntimeObject* folderParentGetter(RuntimeObject* item, int32_t) {
  if (item == nullptr) return nullptr;
  std::string path = PathText(item);
  SplitPath parts = SplitWindowsPath(path);
  // A root has no parent: a path that is only a volume ("C:", "C:\\", "\\\\server") gives
  // nil rather than the bare drive letter the parent rule would make of it.
  if (parts.directory.empty() && parts.name.empty()) return nullptr;
  std::string parent = ParentPath(path);
  // ParentPath giving nothing, or giving the same path ignoring case, also means there is no
  // parent. This ends a loop that walks up the tree.
  if (parent.empty() || lstrcmpiA(parent.c_str(), path.c_str()) == 0) return nullptr;
  return NewFolderItem(parent.c_str());
}

RuntimeObject* FolderChild(RuntimeObject* item, RuntimeString* name) {
  if (item == nullptr) return nullptr;
  // The name is appended as given, with no resolution, to the item's path plus at most one
  // separator.
  return NewFolderItem(ChildPath(item, StringCText(name)).c_str());
}

RuntimeObject* FolderTrueChild(RuntimeObject* item, RuntimeString* name) { return FolderChild(item, name); }

RuntimeObject* FolderItemOpenTextFile(RuntimeObject* item) {
  std::unique_ptr<FileStream> file = OpenFile(item, false, kReadOnly);
  return file ? NewTextInputStream(std::move(file)) : nullptr;
}

RuntimeObject* FolderItemCreateTextFile(RuntimeObject* item) {
  std::unique_ptr<FileStream> file = OpenFile(item, true, 0);
  return file ? NewTextOutputStream(std::move(file)) : nullptr;
}

RuntimeObject* FolderItemAppendTextFile(RuntimeObject* item) {
  std::unique_ptr<FileStream> file = OpenFile(item, false, kReadWrite);
  // A file that cannot be opened for writing, for example a missing one, is created instead of
  // appended to.
  if (file == nullptr) return FolderItemCreateTextFile(item);
  // Moves the position to the end so that every write appends. A text output stream has no
  // position of its own to change later.
  file->Seek(file->Length());
  return NewTextOutputStream(std::move(file));
}

RuntimeObject* FolderItemOpenBinaryFile(RuntimeObject* item, bool readWrite) {
  std::unique_ptr<FileStream> file = OpenFile(item, false, readWrite ? kReadWrite : kReadOnly);
  return file ? NewBinaryStream(std::move(file)) : nullptr;
}

RuntimeObject* FolderItemCreateBinaryFile(RuntimeObject* item, RuntimeString*) {
  std::unique_ptr<FileStream> file = OpenFile(item, true, 0);
  return file ? NewBinaryStream(std::move(file)) : nullptr;
}

void FolderItemDelete(RuntimeObject* item) {
  // DeleteFileA removes only files; for a folder it fails, and no result is returned to the
  // script.
  if (item) DeleteFileA(PathText(item).c_str());
}

}  // extern "C"

std::string FileTypeForName(const DocumentFileType* types, const std::string& name) {
  const DocumentFileType* best = nullptr;
  int bestScore = 0;
  // An empty extension list scores 1 and matches any name. A match with one of the ';'-separated
  // extensions scores 2. Only a strictly higher score replaces the best, so the first type with
  // the top score wins. For example, with "Text" (".txt;.text") and "Any" (""), "notes.TXT" gives
  // "Text" and "a.bin" gives "Any".
  for (const DocumentFileType* type = types; type; type = type->next) {
    std::string extensions(StringCText(type->extensions), static_cast<size_t>(StringLength(type->extensions)));
    int score = 0;
    if (extensions.empty()) {
      score = 1;
    } else {
      // Using <= also examines the segment after the last ';'. For example, ".txt;" yields ".txt"
      // and then an empty segment, which the emptiness test skips.
      for (size_t start = 0; start <= extensions.size();) {
        size_t end = extensions.find(';', start);
        if (end == std::string::npos) end = extensions.size();
        std::string extension = extensions.substr(start, end - start);
        if (!extension.empty() && EndsWithFolded(name, extension)) score = 2;
        start = end + 1;
      }
    }
    if (score > bestScore) {
      best = type;
      bestScore = score;
    }
  }
  return best ? std::string(StringCText(best->name), static_cast<size_t>(StringLength(best->name))) : std::string();
}

extern "C" {

void fileNameSetter(RuntimeObject* item, int32_t, RuntimeString* name) {
  if (item == nullptr) return;
  std::string path = PathText(item);
  // The new name is resolved as a sibling of the current path, and the file is then moved to that
  // target.
  std::string target = ResolvePath(path, std::string(StringCText(name), static_cast<size_t>(StringLength(name))),
                                   ResolveMode::Sibling);
  MoveFileA(path.c_str(), target.c_str());
  // The new path is kept whether or not the move succeeded.
  StringMakeFromCString(&AsItem(item)->path, target.c_str());
}

// Rebuilds the shared listing, so Count is up to date only for this call.
int32_t fileCountGetter(RuntimeObject* item, int32_t) { return ListFolder(item); }

int32_t fileSizeGetter(RuntimeObject* item, int32_t) {
  WIN32_FIND_DATAA data;
  return Find(item, &data) ? static_cast<int32_t>(data.nFileSizeLow) : 0;
}

int32_t fileRFSizeGetter(RuntimeObject*, int32_t) { return 0; }

bool fileExistsGetter(RuntimeObject* item, int32_t) {
  WIN32_FIND_DATAA data;
  return Find(item, &data);
}

bool fileDirectoryGetter(RuntimeObject* item, int32_t) {
  WIN32_FIND_DATAA data;
  return Find(item, &data) && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileLockedGetter(RuntimeObject* item, int32_t) {
  WIN32_FIND_DATAA data;
  return Find(item, &data) && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
}

void fileLockedSetter(RuntimeObject* item, int32_t, bool locked) { ChangeAttribute(item, FILE_ATTRIBUTE_READONLY, locked); }

bool fileVisibleGetter(RuntimeObject* item, int32_t) {
  WIN32_FIND_DATAA data;
  // An item that does not exist counts as visible; only a found entry with the hidden bit set is
  // invisible.
  return !(Find(item, &data) && (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN));
}

// Making an item invisible sets the hidden attribute; making it visible clears it.
void fileVisibleSetter(RuntimeObject* item, int32_t, bool visible) { ChangeAttribute(item, FILE_ATTRIBUTE_HIDDEN, !visible); }

bool fileAliasGetter(RuntimeObject*, int32_t) { return false; }

RuntimeString* fileTypeGetter(RuntimeObject* item, int32_t) {
  if (item == nullptr) return nullptr;
  // The name is matched against the application's document file types, and "" is returned when
  // none scores.
  std::string type = FileTypeForName(TheApplicationSettings().fileTypes, SplitWindowsPath(PathText(item)).name);
  return StringFromBytes(type.data(), static_cast<int32_t>(type.size()));
}

RuntimeString* fileMacTypeGetter(RuntimeObject*, int32_t) { return nullptr; }
void fileMacTypeSetter(RuntimeObject*, int32_t, RuntimeString*) {}
RuntimeString* fileMacCreatorGetter(RuntimeObject*, int32_t) { return nullptr; }
void fileMacCreatorSetter(RuntimeObject*, int32_t, RuntimeString*) {}

RuntimeObject* folderGetCreation(RuntimeObject* item, int32_t) {
  WIN32_FIND_DATAA data;
  // Nil when the item does not exist or the time cannot be converted to local time.
  return Find(item, &data) ? DateOf(data.ftCreationTime) : nullptr;
}

RuntimeObject* folderGetModified(RuntimeObject* item, int32_t) {
  WIN32_FIND_DATAA data;
  return Find(item, &data) ? DateOf(data.ftLastWriteTime) : nullptr;
}

RuntimeObject* folderFindFolder(RuntimeObject*, int32_t) { return nullptr; }

void folderSetCreation(RuntimeObject* item, int32_t, RuntimeObject* date) { SetTime(item, date, true); }

void folderSetModified(RuntimeObject* item, int32_t, RuntimeObject* date) { SetTime(item, date, false); }

// The index starts at 1, and the folder is listed again on each call. For example, if the listing
// is "a", "b", then index 2 gives the child "b", while 0 or 3 gives nil.
RuntimeObject* FolderItemItem(RuntimeObject* item, int32_t index) {
  int32_t count = ListFolder(item);
  if (index <= 0 || index > count) return nullptr;
  return NewFolderItem(ChildPath(item, Listing()[static_cast<size_t>(index - 1)]).c_str());
}

RuntimeObject* FolderItemTrueItem(RuntimeObject* item, int32_t index) { return FolderItemItem(item, index); }

void FolderItemCreateAsFolder(RuntimeObject* item) {
  // CreateDirectoryA makes only the last folder of the path, so its parent must already exist.
  if (item) CreateDirectoryA(PathText(item).c_str(), nullptr);
}

void FolderItemCopyFileTo(RuntimeObject* item, RuntimeObject* destination) {
  if (item == nullptr || destination == nullptr) return;
  std::string target = PathText(destination);
  // When the destination is an existing folder, the copy goes inside it under the source's name;
  // otherwise the destination path names the new file itself.
  if (fileDirectoryGetter(destination, 0)) target = ChildPath(destination, SplitWindowsPath(PathText(item)).name);
  // FALSE lets the copy overwrite an existing target file.
  CopyFileA(PathText(item).c_str(), target.c_str(), FALSE);
}

void FolderItemLaunch(RuntimeObject* item) {
  // The "open" verb runs a program or opens a document with the program associated with it.
  if (item) ShellExecuteA(nullptr, "open", PathText(item).c_str(), nullptr, nullptr, SW_SHOW);
}

void FolderItemSaveAsPicture(RuntimeObject*, RuntimeObject*) {}

RuntimeObject* FolderItemOpenSound(RuntimeObject*) { return nullptr; }

RuntimeObject* FolderItemNoResourceFork(RuntimeObject*) { return nullptr; }

int32_t getVolumeCount() {
  DWORD drives = GetLogicalDrives();
  int32_t count = 0;
  // Bit 0 of the drive mask is A:, bit 1 is B:, and so on, so the count is the number of bits set.
  for (int bit = 0; bit < 32; bit++) count += (drives >> bit) & 1;
  return count;
}

RuntimeObject* getVolume(int32_t index) {
  DWORD drives = GetLogicalDrives();
  for (int bit = 0; bit < 32; bit++) {
    if (!((drives >> bit) & 1)) continue;
    // The index starts at 0 and counts only drives that are present, in letter order. For example,
    // with only C: and D: present, 0 gives "C:" and 1 gives "D:". The path has no trailing
    // backslash.
    if (index-- == 0) {
      char path[3] = {static_cast<char>('A' + bit), ':', 0};
      return NewFolderItem(path);
    }
  }
  return nullptr;
}

// Each of these maps one of the language's folders to the shell folder named by its CSIDL
// constant, giving nil when the shell gives no path.
RuntimeObject* getAppleMenuFolder() { return ShellFolder(CSIDL_PROGRAMS); }
RuntimeObject* getControlPanelsFolder() { return ShellFolder(CSIDL_CONTROLS); }
RuntimeObject* getDesktopFolder() { return ShellFolder(CSIDL_DESKTOPDIRECTORY); }
RuntimeObject* getStartupItemsFolder() { return ShellFolder(CSIDL_STARTUP); }
RuntimeObject* getFontsFolder() { return ShellFolder(CSIDL_FONTS); }
RuntimeObject* getTrashFolder() { return ShellFolder(CSIDL_BITBUCKET); }

RuntimeObject* getExtensionsFolder() { return getSystemFolder(); }

RuntimeObject* getPreferencesFolder() {
  // The Windows directory serves as the preferences folder.
  return FolderFrom([](char* path) { return GetWindowsDirectoryA(path, 1024); });
}

RuntimeObject* getShutdownItemsFolder() { return nullptr; }

RuntimeObject* getSystemFolder() {
  return FolderFrom([](char* path) { return GetSystemDirectoryA(path, 1024); });
}

RuntimeObject* getTemporaryItemsFolder() {
  // GetTempPathA takes the size first, unlike the other two getters. Its path ends with "\", which
  // Find accepts only when the folder exists.
  return FolderFrom([](char* path) { return GetTempPathA(1024, path); });
}

}  // extern "C"
