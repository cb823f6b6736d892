/*
 * Tests for folder items against a fresh host folder: paths and names in Windows form, properties
 * read from the host file system, listing, renaming, copying, deleting, dates, locked and hidden
 * state, file types, system folders and launching. Each test creates files through the fixture's
 * Put and checks the host side with std::filesystem. Every item a test gets back goes through
 * Keep, so the fixture unlocks it at the end. Many cases check that failing input, such as a
 * missing file, a forbidden name or a locked file, gives nil or leaves the files unchanged.
 */
#include "files/folder_item.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "core/object_model.h"
#include "files/date.h"
#include "files/streams.h"
#include "files_test_support.h"
#include "loader/startup.h"
#include "platform/win32.h"

namespace {

class FolderItemTest : public FolderFixture {
 protected:
  // Item takes a full Windows path. Here makes the path from a name inside the test folder. PathOf
  // reads and releases the item's absolute path string.
  RuntimeObject* Item(const std::string& path) { return Keep(NewFolderItem(path.c_str())); }
  RuntimeObject* Here(const std::string& name) { return Item(Windows(name)); }
  std::string PathOf(RuntimeObject* item) { return Take(fileAbsolutePathGetter(item, 0)); }

};

TEST_F(FolderItemTest, NamesParentsAndChildren) {
  const struct {
    const char* path;
    const char* name;
    const char* parent;  // "" for nil
  } cases[] = {
      {"C:\\a\\b.txt", "b.txt", "C:\\a"},
      {"C:\\a", "a", "C:"},
      {"C:\\", "", ""},
      {"C:", "", ""},
      {"\\\\server\\share\\x", "x", "\\\\server\\share"},
      {"\\\\server", "", ""},
  };
  // Roots have an empty name and a nil parent, with drives and a bare server name treated alike. A
  // child of a UNC share keeps the "\\server\share" prefix as its parent.
  for (const auto& c : cases) {
    RuntimeObject* item = Item(c.path);
    EXPECT_EQ(Take(fileNameGetter(item, 0)), c.name) << c.path;
    RuntimeObject* parent = Keep(folderParentGetter(item, 0));
    EXPECT_EQ(parent ? PathOf(parent) : "", c.parent) << c.path;
  }
  RuntimeString* child = StringFromCString("b.txt");
  // Both child services join the folder path and the name with a single backslash.
  EXPECT_EQ(PathOf(Keep(FolderChild(Item("C:\\a"), child))), "C:\\a\\b.txt");
  EXPECT_EQ(PathOf(Keep(FolderTrueChild(Item("C:\\a"), child))), "C:\\a\\b.txt");
  StringRelease(child);
}

TEST_F(FolderItemTest, PathsResolveAgainstTheApplicationFolder) {
  char module[1024];
  // The application folder is the module path cut at its last backslash, which is what relative
  // paths are expected to resolve against.
  DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
  std::string folder(module, length);
  folder = folder.substr(0, folder.rfind('\\'));
  RuntimeString* absolute = StringFromCString("D:\\x.txt");
  RuntimeString* relative = StringFromCString("data\\x.txt");
  EXPECT_EQ(PathOf(Keep(RuntimeGetFolderItem(absolute))), "D:\\x.txt");
  // An absolute path is kept as it is, while a relative one is joined to the application folder.
  EXPECT_EQ(PathOf(Keep(RuntimeGetTrueFolderItem(relative))), folder + "\\data\\x.txt");
  // A path built with FolderItemFromPath is not resolved, so "plain" stays relative.
  EXPECT_EQ(PathOf(Keep(FolderItemFromPath("plain"))), "plain");
  StringRelease(absolute);
  StringRelease(relative);
  // An item whose path was never set is the application's folder.
  RuntimeObject* unset = Keep(NewInstance(Item("x")->classRecord));
  EXPECT_EQ(PathOf(unset), folder);
}

TEST_F(FolderItemTest, PropertiesAskTheFileSystem) {
  Put("f.txt", "12345");
  std::filesystem::create_directory(Host("sub"));
  // A name starting with a dot counts as hidden, so it is reported as not visible.
  Put(".hidden", "");
  const struct {
    const char* name;
    bool exists, directory, visible;
    int32_t length;
  } cases[] = {
      {"f.txt", true, false, true, 5},
      {"F.TXT", true, false, true, 5},  // names compare without regard to case
      {"sub", true, true, true, 0},
      {".hidden", true, false, false, 0},
      {"missing.txt", false, false, true, 0},
  };
  for (const auto& c : cases) {
    RuntimeObject* item = Here(c.name);
    EXPECT_EQ(fileExistsGetter(item, 0), c.exists) << c.name;
    EXPECT_EQ(fileDirectoryGetter(item, 0), c.directory) << c.name;
    EXPECT_EQ(fileVisibleGetter(item, 0), c.visible) << c.name;
    // A folder and a missing file both report length 0, and a missing file has no creation or
    // modified date.
    EXPECT_EQ(fileSizeGetter(item, 0), c.length) << c.name;
    EXPECT_FALSE(fileAliasGetter(item, 0));
    EXPECT_EQ(fileRFSizeGetter(item, 0), 0);
    EXPECT_EQ(Keep(folderGetModified(item, 0)) != nullptr, c.exists) << c.name;
    EXPECT_EQ(Keep(folderGetCreation(item, 0)) != nullptr, c.exists) << c.name;
    EXPECT_EQ(fileMacTypeGetter(item, 0), nullptr);
    // Selectors 1 to 4 all give nil on this host.
    for (int32_t selector = 1; selector <= 4; selector++) EXPECT_EQ(folderFindFolder(item, selector), nullptr);
  }
  RuntimeObject* file = Here("f.txt");
  EXPECT_FALSE(fileLockedGetter(file, 0));
  fileLockedSetter(file, 0, true);
  EXPECT_TRUE(fileLockedGetter(file, 0));
  fileLockedSetter(file, 0, false);
  EXPECT_FALSE(fileLockedGetter(file, 0));
  // Locking a missing file creates nothing on the host.
  fileLockedSetter(Here("missing.txt"), 0, true);
  EXPECT_FALSE(std::filesystem::exists(Host("missing.txt")));
  RuntimeObject* modified = Keep(folderGetModified(file, 0));
  // The modified date of a file just written is checked only to be a recent year, as the test
  // cannot know the exact time.
  EXPECT_GE(dateFieldGetter(modified, 0), 2020);
}

TEST_F(FolderItemTest, ListingCountsEveryNameAndItemsWalkIt) {
  Put("one", "1");
  Put("two", "2");
  RuntimeObject* folder = Item(windows_);
  // The count includes the "." and ".." entries as well as the two files.
  int32_t count = fileCountGetter(folder, 0);
  EXPECT_EQ(count, 4);  // ".", "..", "one", "two"
  // Indexes run from 1 to count, so 0 and count+1 both give nil.
  EXPECT_EQ(FolderItemItem(folder, 0), nullptr);
  EXPECT_EQ(FolderItemItem(folder, count + 1), nullptr);
  std::vector<std::string> names;
  for (int32_t index = 1; index <= count; index++) {
    RuntimeObject* entry = Keep(FolderItemTrueItem(folder, index));
    ASSERT_NE(entry, nullptr);
    names.push_back(Take(fileNameGetter(entry, 0)));
    EXPECT_EQ(PathOf(entry), windows_ + "\\" + names.back());
  }
  // The entries are sorted before comparison because the test does not rely on the listing order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "one", "two"}));
  // A file is not a folder, so its count is 0.
  EXPECT_EQ(fileCountGetter(Here("one"), 0), 0);  // a file lists nothing
}

TEST_F(FolderItemTest, RenameDeleteCreateFolderAndCopy) {
  Put("old.txt", "text");
  RuntimeObject* item = Here("old.txt");
  RuntimeString* newName = StringFromCString("new.txt");
  // A successful rename moves the host file and points the item at the new path.
  fileNameSetter(item, 0, newName);
  EXPECT_EQ(PathOf(item), Windows("new.txt"));
  EXPECT_EQ(Get("new.txt"), "text");
  EXPECT_FALSE(std::filesystem::exists(Host("old.txt")));
  // A rename that fails still changes the item's path.
  RuntimeObject* missing = Here("absent.txt");
  fileNameSetter(missing, 0, newName);
  EXPECT_EQ(PathOf(missing), Windows("new.txt"));
  StringRelease(newName);

  RuntimeObject* folder = Here("made");
  FolderItemCreateAsFolder(folder);
  EXPECT_TRUE(fileDirectoryGetter(folder, 0));
  // Copying to a folder item places the copy inside it, under the source's name.
  FolderItemCopyFileTo(item, folder);  // into the folder, under the same name
  EXPECT_EQ(Get("made/new.txt"), "text");
  Put("other.txt", "old");
  FolderItemCopyFileTo(item, Here("other.txt"));  // overwrites
  EXPECT_EQ(Get("other.txt"), "text");
  // A missing source makes no destination file.
  FolderItemCopyFileTo(Here("absent.txt"), Here("third.txt"));
  EXPECT_FALSE(std::filesystem::exists(Host("third.txt")));

  // Deleting a folder item leaves the folder in place, and deleting a missing item below fails
  // without error.
  FolderItemDelete(folder);  // a folder is not removed
  EXPECT_TRUE(std::filesystem::exists(Host("made")));
  FolderItemDelete(item);
  EXPECT_FALSE(fileExistsGetter(item, 0));
  FolderItemDelete(Here("absent.txt"));
}

TEST_F(FolderItemTest, TypesScoreByExtension) {
  auto text = [](const char* s) { return StringFromCString(s); };
  DocumentFileType any = {nullptr, text("Any"), nullptr, nullptr, nullptr};
  // The list is textType then any. Extensions match without regard to case, and a name with no
  // dot, such as "txt", falls through to "Any".
  DocumentFileType textType = {&any, text("Text"), nullptr, nullptr, text(".txt;.text")};
  const struct {
    const char* name;
    const char* type;
  } cases[] = {{"readme.TXT", "Text"}, {"notes.text", "Text"}, {"data.bin", "Any"}, {"txt", "Any"}};
  for (const auto& c : cases) EXPECT_EQ(FileTypeForName(&textType, c.name), c.type) << c.name;
  // any.next is nil, so this call gets an empty list, and an empty list yields an empty name.
  EXPECT_EQ(FileTypeForName(any.next, "x.txt"), "");
  EXPECT_EQ(FileTypeForName(nullptr, "x.txt"), "");
  DocumentFileType onlyText = {nullptr, text("Text"), nullptr, nullptr, text(".txt")};
  // With no extensionless type in the list, an unmatched name yields an empty type.
  EXPECT_EQ(FileTypeForName(&onlyText, "x.doc"), "");
  for (RuntimeString* s : {any.name, textType.name, textType.extensions, onlyText.name, onlyText.extensions})
    StringRelease(s);
}

TEST_F(FolderItemTest, VolumesAndSystemFolders) {
  // The host exposes two volumes, indexed from 0; -1 and 2 are out of range and give nil.
  EXPECT_EQ(getVolumeCount(), 2);
  EXPECT_EQ(PathOf(Keep(getVolume(0))), "C:");
  EXPECT_EQ(PathOf(Keep(getVolume(1))), "Z:");
  EXPECT_EQ(getVolume(2), nullptr);
  EXPECT_EQ(getVolume(-1), nullptr);
  EXPECT_EQ(PathOf(Keep(getPreferencesFolder())), "C:\\WINDOWS");
  EXPECT_EQ(PathOf(Keep(getSystemFolder())), "C:\\WINDOWS\\SYSTEM32");
  EXPECT_EQ(PathOf(Keep(getExtensionsFolder())), "C:\\WINDOWS\\SYSTEM32");
  // Unlike the others, the temporary folder's path ends with a backslash.
  EXPECT_EQ(PathOf(Keep(getTemporaryItemsFolder())), "C:\\WINDOWS\\TEMP\\");
  EXPECT_EQ(getShutdownItemsFolder(), nullptr);
  const struct {
    RuntimeObject* (*service)();
    const char* path;  // "" for nil
  } shell[] = {
      {getAppleMenuFolder, "C:\\WINDOWS\\Start Menu\\Programs"},
      {getStartupItemsFolder, "C:\\WINDOWS\\Start Menu\\Programs\\StartUp"},
      {getDesktopFolder, "C:\\WINDOWS\\Desktop"},
      {getFontsFolder, "C:\\WINDOWS\\FONTS"},
      {getControlPanelsFolder, ""},
      {getTrashFolder, ""},
  };
  // Each shell folder is either nil or a path that exists as a directory.
  for (const auto& folder : shell) {
    RuntimeObject* item = Keep(folder.service());
    EXPECT_EQ(item ? PathOf(item) : "", folder.path);
    if (item) {
      EXPECT_TRUE(fileDirectoryGetter(item, 0)) << folder.path;
    }
  }
  EXPECT_TRUE(fileDirectoryGetter(Keep(getSystemFolder()), 0));
}

}  // namespace

namespace {

// Creation and modification dates are each set in turn to three values. After each set, the value
// is read back and the other date is checked to be unchanged.
TEST_F(FolderItemTest, DatesCanBeSet) {
  const struct {
    const char* what;
    void (*set)(RuntimeObject*, int32_t, RuntimeObject*);
    RuntimeObject* (*get)(RuntimeObject*, int32_t);
    RuntimeObject* (*other)(RuntimeObject*, int32_t);
  } dates[] = {
      {"creation", folderSetCreation, folderGetCreation, folderGetModified},
      {"modification", folderSetModified, folderGetModified, folderGetCreation},
  };
  // The counts are seconds, and the fractional 1.5 must also read back exactly.
  const double seconds[] = {3000000000.0, 1.5, 6000000000.0};  // 1999, 1904, 2094
  Put("dated.txt", "x");
  RuntimeObject* item = Here("dated.txt");
  for (const auto& d : dates) {
    for (double count : seconds) {
      // The other date is read before the set, so any change the set causes to it shows up.
      double otherBefore = dateTotalSecondsGetter(Keep(d.other(item, 0)));
      RuntimeObject* date = Keep(NewDate(0));
      dateTotalSecondsSetter(date, count);
      d.set(item, 0, date);
      EXPECT_DOUBLE_EQ(dateTotalSecondsGetter(Keep(d.get(item, 0))), count) << d.what;
      EXPECT_DOUBLE_EQ(dateTotalSecondsGetter(Keep(d.other(item, 0))), otherBefore) << d.what << ": the other date";
      // Passing nil as the date leaves the value just set in place.
      d.set(item, 0, nullptr);  // nil: nothing happens
      EXPECT_DOUBLE_EQ(dateTotalSecondsGetter(Keep(d.get(item, 0))), count) << d.what;
    }
    // Setting a date on a missing file must not create it.
    d.set(Here("missing.txt"), 0, Keep(NewDate(0)));
    EXPECT_FALSE(std::filesystem::exists(Host("missing.txt")));
  }
}

// A locked file keeps its content and its place: every change through the item gives nil or
// does nothing, and it still opens for reading.
TEST_F(FolderItemTest, LockedFileRefusesChanges) {
  // The locked file shows each refusal: writes and creates give nil, delete and copy onto it do
  // nothing, and setting its date fails. Reads still work.
  Put("locked.txt", "kept");
  Put("other.txt", "other");
  RuntimeObject* item = Here("locked.txt");
  fileLockedSetter(item, 0, true);
  ASSERT_TRUE(fileLockedGetter(item, 0));
  const struct {
    const char* what;
    RuntimeObject* (*open)(RuntimeObject*);
  } opens[] = {
      {"OpenAsBinaryFile(true)", [](RuntimeObject* i) { return FolderItemOpenBinaryFile(i, true); }},
      {"CreateTextFile", FolderItemCreateTextFile},
      {"AppendToTextFile", FolderItemAppendTextFile},
      {"CreateBinaryFile", [](RuntimeObject* i) { return FolderItemCreateBinaryFile(i, nullptr); }},
  };
  // After each refused open the content is checked again, so an open that truncated before failing
  // would show up here.
  for (const auto& open : opens) {
    EXPECT_EQ(Keep(open.open(item)), nullptr) << open.what;
    EXPECT_EQ(Get("locked.txt"), "kept") << open.what;
  }
  // The delete and the copy onto the locked file both leave its content "kept".
  FolderItemDelete(item);
  FolderItemCopyFileTo(Here("other.txt"), item);
  EXPECT_EQ(Get("locked.txt"), "kept");
  RuntimeObject* date = Keep(NewDate(0));
  dateTotalSecondsSetter(date, 3000000000.0);
  folderSetModified(item, 0, date);  // the file cannot be opened to write its time
  EXPECT_NE(dateTotalSecondsGetter(Keep(folderGetModified(item, 0))), 3000000000.0);
  // Opening for reading is allowed on a locked file, as text and as binary with write set to
  // false.
  RuntimeObject* reader = Keep(FolderItemOpenTextFile(item));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(Take(TextInputStreamReadLine(reader)), "kept");
  TextInputStreamClose(reader);
  EXPECT_NE(Keep(FolderItemOpenBinaryFile(item, false)), nullptr);
  // Once unlocked, the same item can be deleted.
  fileLockedSetter(item, 0, false);
  FolderItemDelete(item);
  EXPECT_FALSE(fileExistsGetter(item, 0));
}

// Hidden and locked are separate states: setting one never clears the other, for files and folders
// alike.
TEST_F(FolderItemTest, VisibleAndLockedRoundTrip) {
  Put("file.txt", "x");
  std::filesystem::create_directory(Host("folder"));
  for (const char* name : {"file.txt", "folder"}) {
    RuntimeObject* item = Here(name);
    fileVisibleSetter(item, 0, false);
    EXPECT_FALSE(fileVisibleGetter(item, 0)) << name;
    fileLockedSetter(item, 0, true);
    // A fresh item from Here reads the state back from the host rather than from the item that set
    // it.
    EXPECT_FALSE(fileVisibleGetter(Here(name), 0)) << name << ": locking keeps it hidden";
    EXPECT_TRUE(fileLockedGetter(Here(name), 0)) << name;
    fileVisibleSetter(item, 0, true);
    EXPECT_TRUE(fileVisibleGetter(item, 0)) << name;
    EXPECT_TRUE(fileLockedGetter(item, 0)) << name << ": showing keeps it locked";
    fileLockedSetter(item, 0, false);
    EXPECT_FALSE(fileLockedGetter(item, 0)) << name;
  }
  // A locked folder still takes new files, as on Windows.
  RuntimeObject* folder = Here("folder");
  // Locking a folder does not stop files being created inside it.
  fileLockedSetter(folder, 0, true);
  RuntimeString* name = StringFromCString("inside.txt");
  EXPECT_NE(Keep(FolderItemCreateTextFile(Keep(FolderChild(folder, name)))), nullptr);
  StringRelease(name);
  EXPECT_TRUE(std::filesystem::exists(Host("folder/inside.txt")));
  // A missing item stays visible and unlocked, and nothing is made.
  RuntimeObject* missing = Here("missing.txt");
  fileVisibleSetter(missing, 0, false);
  fileLockedSetter(missing, 0, true);
  EXPECT_TRUE(fileVisibleGetter(missing, 0));
  EXPECT_FALSE(fileLockedGetter(missing, 0));
  EXPECT_FALSE(std::filesystem::exists(Host("missing.txt")));
}

// A rename that only changes letter case must leave exactly one host entry, under the new
// spelling, with the content unchanged.
TEST_F(FolderItemTest, RenameChangingOnlyTheLetterCase) {
  Put("name.txt", "content");
  RuntimeObject* item = Here("name.txt");
  RuntimeString* name = StringFromCString("NAME.TXT");
  fileNameSetter(item, 0, name);
  StringRelease(name);
  EXPECT_EQ(PathOf(item), Windows("NAME.TXT"));
  std::vector<std::string> names;
  // The directory is listed to check that no second entry, such as a copy under the old name, was
  // left behind.
  for (const auto& entry : std::filesystem::directory_iterator(host_)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"NAME.TXT"});
  EXPECT_EQ(Get("NAME.TXT"), "content");
}

// Each destination below names the source file itself: the same item, a different-case spelling,
// and the containing folder with and without a trailing backslash. Copying into the folder keeps
// the source name, so every case leaves the content unchanged.
TEST_F(FolderItemTest, CopyOntoItselfLeavesTheFileIntact) {
  Put("a.txt", "content");
  RuntimeObject* item = Here("a.txt");
  for (RuntimeObject* destination : {item, Here("A.TXT"), Item(windows_), Item(windows_ + "\\")}) {
    FolderItemCopyFileTo(item, destination);
    EXPECT_EQ(Get("a.txt"), "content") << PathOf(destination);
  }
}

// Characters Windows forbids in names: the item names no file, and nothing is made or changed.
// The files present match the wildcard names.
TEST_F(FolderItemTest, ForbiddenCharactersNameNoFile) {
  // "a?.txt", "a*.txt" and "a*" would match these two files as wildcards, so any call that read
  // them as patterns would touch real files.
  Put("ab.txt", "ab");
  Put("a1.txt", "a1");
  const char* names[] = {"a<b.txt", "a>b.txt", "a|b.txt", "a\"b.txt", "a?.txt", "a*.txt", "a*", "a:b.txt", "a\tb.txt"};
  for (const char* name : names) {
    RuntimeObject* item = Here(name);
    EXPECT_FALSE(fileExistsGetter(item, 0)) << name;
    EXPECT_FALSE(fileDirectoryGetter(item, 0)) << name;
    EXPECT_FALSE(fileLockedGetter(item, 0)) << name;
    EXPECT_TRUE(fileVisibleGetter(item, 0)) << name;
    EXPECT_EQ(fileSizeGetter(item, 0), 0) << name;
    EXPECT_EQ(Keep(folderGetCreation(item, 0)), nullptr) << name;
    EXPECT_EQ(Keep(FolderItemOpenTextFile(item)), nullptr) << name;
    EXPECT_EQ(Keep(FolderItemOpenBinaryFile(item, true)), nullptr) << name;
    EXPECT_EQ(Keep(FolderItemCreateTextFile(item)), nullptr) << name;
    EXPECT_EQ(Keep(FolderItemAppendTextFile(item)), nullptr) << name;
    EXPECT_EQ(Keep(FolderItemCreateBinaryFile(item, nullptr)), nullptr) << name;
    FolderItemCreateAsFolder(item);
    FolderItemDelete(item);
    FolderItemCopyFileTo(Here("ab.txt"), item);
    // Locking and then renaming an existing file to the forbidden name must both leave the files
    // and their count unchanged.
    fileLockedSetter(item, 0, true);
    RuntimeObject* renamed = Here("ab.txt");
    RuntimeString* newName = StringFromCString(name);
    fileNameSetter(renamed, 0, newName);
    StringRelease(newName);
    EXPECT_EQ(Get("ab.txt"), "ab") << name;
    EXPECT_EQ(Get("a1.txt"), "a1") << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host_), {}), 2) << name;
  }
}

// A trailing backslash is accepted only when the path is a directory: a file or a missing name
// with one reports not existing.
TEST_F(FolderItemTest, FolderPathEndingWithABackslash) {
  std::filesystem::create_directory(Host("sub"));
  Put("sub/one.txt", "1");
  Put("file.txt", "x");
  const struct {
    std::string path;
    bool folder;
  } cases[] = {
      {Windows("sub\\"), true}, {Windows("SUB\\"), true},       {"C:\\", true},
      {"Z:\\", true},           {Windows("file.txt\\"), false}, {Windows("missing\\"), false},
  };
  // Existing and directory agree in every case, and matching without regard to case applies to
  // folders too.
  for (const auto& c : cases) {
    RuntimeObject* item = Item(c.path);
    EXPECT_EQ(fileExistsGetter(item, 0), c.folder) << c.path;
    EXPECT_EQ(fileDirectoryGetter(item, 0), c.folder) << c.path;
  }
  RuntimeObject* temporary = Keep(getTemporaryItemsFolder());
  EXPECT_TRUE(fileExistsGetter(temporary, 0));
  EXPECT_TRUE(fileDirectoryGetter(temporary, 0));
  // Children and listed entries get one separator.
  RuntimeObject* sub = Item(Windows("sub\\"));
  RuntimeString* name = StringFromCString("one.txt");
  EXPECT_EQ(PathOf(Keep(FolderChild(sub, name))), Windows("sub\\one.txt"));
  StringRelease(name);
  // The count of 3 is ".", ".." and "one.txt".
  ASSERT_EQ(fileCountGetter(sub, 0), 3);
  for (int32_t index = 1; index <= 3; index++) {
    std::string path = PathOf(Keep(FolderItemItem(sub, index)));
    // No listed path may hold a doubled backslash, even though the folder path already ends with
    // one.
    EXPECT_EQ(path.find("\\\\"), std::string::npos) << path;
  }
  // Copying to a folder path with a trailing backslash places the file inside it.
  FolderItemCopyFileTo(Here("file.txt"), sub);
  EXPECT_EQ(Get("sub/file.txt"), "x");
}

}  // namespace

namespace {

// The opener: a script that writes what it was given to a file.
TEST_F(FolderItemTest, LaunchHandsTheFileToTheHostOpener) {
  // The script writes to a temporary file and then renames it to ".out", so the poll below only
  // sees the complete output.
  Put("opener.sh", "#!/bin/sh\necho \"$1\" > \"$0.$$\" && mv \"$0.$$\" \"$0.out\"\n");
  std::filesystem::permissions(Host("opener.sh"), std::filesystem::perms::owner_all);
  Put("doc.txt", "x");
  // KW_OPENER names the program that ShellExecuteA and FolderItemLaunch hand files to.
  setenv("KW_OPENER", Host("opener.sh").c_str(), 1);
  // The opener runs on its own: wait for what it writes (at most 20 seconds).
  auto opened = [this] {
    // 200 tries of 100000 microseconds each give at most 20 seconds.
    for (int tries = 0; tries < 200 && !std::filesystem::exists(Host("opener.sh.out")); tries++) usleep(100000);
    std::string text = Get("opener.sh.out");
    // The output is removed so the next wait sees only the next launch.
    std::filesystem::remove(Host("opener.sh.out"));
    return text;
  };
  auto shell = [](const std::string& file) {
    return reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", file.c_str(), nullptr, nullptr, SW_SHOW));
  };
  // A return above 32 means success. The opener receives the host path, not the Windows form.
  EXPECT_GT(shell(Windows("doc.txt")), 32u);
  EXPECT_EQ(opened(), Host("doc.txt") + "\n");
  EXPECT_EQ(shell(Windows("none.txt")), 2u);  // a missing file
  FolderItemLaunch(Here("doc.txt"));
  EXPECT_EQ(opened(), Host("doc.txt") + "\n");
  // A URL is passed unchanged, with no file check.
  EXPECT_GT(shell("http://example.com/"), 32u);  // a URL goes to the opener as it is
  EXPECT_EQ(opened(), "http://example.com/\n");
  setenv("KW_OPENER", Host("not-there").c_str(), 1);
  // When the opener does not exist, ShellExecuteA returns 31, and FolderItemLaunch below returns
  // quietly.
  EXPECT_EQ(shell("http://example.com/"), 31u);  // no opener
  FolderItemLaunch(Here("doc.txt"));           // nothing happens, nothing fails
  unsetenv("KW_OPENER");
}

}  // namespace
