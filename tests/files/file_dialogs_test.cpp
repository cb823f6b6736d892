/*
 * Tests for the file dialog services: how a filter string is built from the application's file
 * types, how open and save dialogs return folder items, which owner window they get, and how the
 * dialog layer behaves when called directly. Answers come from the testing layer: a test presets
 * one answer or cancel before each dialog and then reads back a record of every dialog shown. The
 * fixture sets up a two-entry file type list in the application settings and clears the dialog
 * records both before and after each test.
 */
#include "files/file_dialogs.h"

#include <gtest/gtest.h>

#include "core/object_model.h"
#include "files/folder_item.h"
#include "files_test_support.h"
#include "loader/startup.h"
#include "platform/testing/testing.h"
#include "ui/window_registry.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Installs the file type list "Text" (extensions ".txt;.text") followed by "Any" (no extensions)
// as the application's file types for the length of each test.
class FileDialogTest : public FolderFixture {
 protected:
  void SetUp() override {
    FolderFixture::SetUp();
    kwtesting::ClearFileDialogs();
    // The first field links to the next type. So any_ ends the list and text_ points to it, which
    // gives the order Text, Any.
    any_ = {nullptr, StringFromCString("Any"), nullptr, nullptr, nullptr};
    text_ = {&any_, StringFromCString("Text"), nullptr, nullptr, StringFromCString(".txt;.text")};
    // The application's file types, as the settings stream would give them.
    Settings().fileTypes = &text_;
  }
  // The settings are only reachable as const, so they are cast to be writable for the fixture's
  // use.
  static ApplicationSettings& Settings() { return const_cast<ApplicationSettings&>(TheApplicationSettings()); }
  void TearDown() override {
    // The settings are detached before the type names are released, so nothing in the settings is
    // left pointing at released strings.
    Settings().fileTypes = nullptr;
    kwtesting::ClearFileDialogs();
    for (RuntimeString* s : {any_.name, text_.name, text_.extensions}) StringRelease(s);
    FolderFixture::TearDown();
  }
  DocumentFileType any_;
  DocumentFileType text_;
};

// The (name, pattern) entries of a filter string.
Entries Split(const std::string& filter) {
  // A filter string holds name and pattern pairs, each ending in a NUL, and the list ends at an
  // empty name. For "Text\0*.txt\0\0", the name "Text" moves at to 5 and the pattern "*.txt" moves
  // it to 11. There filter[11] is NUL, so the loop stops with one entry.
  Entries entries;
  size_t at = 0;
  while (at < filter.size() && filter[at] != 0) {
    std::string name = filter.c_str() + at;
    at += name.size() + 1;
    std::string pattern = filter.c_str() + at;
    at += pattern.size() + 1;
    entries.emplace_back(name, pattern);
  }
  return entries;
}

TEST_F(FileDialogTest, FiltersOfferTheTypesPatterns) {
  const struct {
    const char* names;
    Entries entries;
    const char* defaultExtension;
  } cases[] = {
      {"Text;Any", {{"Text", "*.txt;*.text"}, {"Any", "*.*"}}, "txt"},
      {"any", {{"any", "*.*"}}, ""},
      {"Nothing", {{"Nothing", ""}}, ""},
      {"Any;Text", {{"Any", "*.*"}, {"Text", "*.txt;*.text"}}, "txt"},
  };
  // A requested name that matches no type still gets an entry with an empty pattern, as "Nothing"
  // shows. Names match without regard to case but keep the spelling given. The default extension
  // is "txt" only when the Text type is requested, whatever its position.
  for (const auto& c : cases) {
    DialogFilter filter = BuildDialogFilter(&text_, c.names);
    EXPECT_EQ(Split(filter.filter), c.entries) << c.names;
    EXPECT_EQ(filter.defaultExtension, c.defaultExtension) << c.names;
    // Three NULs end every filter: the pattern's own terminator plus the two shown in the comment,
    // and the filter is never shorter than these three bytes.
    ASSERT_GE(filter.filter.size(), 3u);
    EXPECT_EQ(filter.filter.substr(filter.filter.size() - 3), std::string(3, '\0'));  // pattern end + two
  }
}

TEST_F(FileDialogTest, DialogsAnsweredByTheTestInterface) {
  Put("chosen.txt", "x");
  RuntimeString* names = StringFromCString("Text;Any");
  kwtesting::PresetFileDialogAnswer(Windows("chosen.txt"));
  // The preset answer names an existing file, so the open call returns a folder item for that
  // path, which the test must unlock.
  RuntimeObject* opened = RuntimeGetOpenFolderItem(names);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(Take(fileAbsolutePathGetter(opened, 0)), Windows("chosen.txt"));
  RuntimeUnlockObject(opened);

  kwtesting::PresetFileDialogCancel();
  EXPECT_EQ(RuntimeGetOpenFolderItem(names), nullptr);
  EXPECT_EQ(RuntimeGetOpenFolderItem(names), nullptr);  // no answer: cancelled
  kwtesting::PresetFileDialogAnswer(Windows("missing.txt"));
  EXPECT_EQ(RuntimeGetOpenFolderItem(names), nullptr);  // the file must exist

  kwtesting::PresetFileDialogAnswer(Windows("saved"));
  RuntimeObject* saved = RuntimeGetSaveFolderItem(names);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(Take(fileAbsolutePathGetter(saved, 0)), Windows("saved.txt"));  // the default extension
  RuntimeUnlockObject(saved);
  kwtesting::PresetFileDialogAnswer(Windows("nofolder\\x.txt"));
  EXPECT_EQ(RuntimeGetSaveFolderItem(names), nullptr);  // the folder must exist

  std::vector<kwtesting::FileDialogRecord> shown = kwtesting::FileDialogsShown();
  // Six dialogs were shown: the successful open, the cancelled one, the one with no answer, the
  // missing file, the successful save and the save into a missing folder. Index 4 is the first
  // save.
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0].filter, (Entries{{"Text", "*.txt;*.text"}, {"Any", "*.*"}}));
  // The open dialog is given no default extension; only the save dialog receives "txt".
  EXPECT_EQ(shown[0].defaultExtension, "");
  EXPECT_EQ(shown[4].defaultExtension, "txt");
  EXPECT_FALSE(shown[0].save);
  EXPECT_EQ(shown[0].flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
  EXPECT_TRUE(shown[4].save);
  EXPECT_EQ(shown[4].flags, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
  StringRelease(names);
}

// The dialogs have the owner of the engine's other dialogs: here the MDI frame.
TEST_F(FileDialogTest, DialogsAreOwnedByTheEnginesOwnerWindow) {
  // A plain button window is enough to stand in as a top-level frame whose handle can be compared.
  HWND frame =
      CreateWindowExA(0, "BUTTON", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  SetMdiWindows(frame, nullptr);
  RuntimeString* names = StringFromCString("Text");
  // No answer is preset, so both dialogs count as cancelled and return nil; only their owner is
  // checked.
  EXPECT_EQ(RuntimeGetOpenFolderItem(names), nullptr);
  EXPECT_EQ(RuntimeGetSaveFolderItem(names), nullptr);
  StringRelease(names);
  // The frame is unregistered before it is destroyed, so no later dialog is owned by a dead
  // handle.
  SetMdiWindows(nullptr, nullptr);
  DestroyWindow(frame);
  std::vector<kwtesting::FileDialogRecord> shown = kwtesting::FileDialogsShown();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& record : shown) EXPECT_EQ(record.owner, frame);
}

TEST_F(FileDialogTest, TypeOfAFolderItem) {
  const struct {
    const char* name;
    const char* type;
  } cases[] = {{"readme.TXT", "Text"}, {"data.bin", "Any"}};
  for (const auto& c : cases) {
    RuntimeObject* item = NewFolderItem(Windows(c.name).c_str());
    // "readme.TXT" matches ".txt" without regard to case. "data.bin" matches no extension and
    // takes "Any", the type without extensions.
    EXPECT_EQ(Take(fileTypeGetter(item, 0)), c.type);
    RuntimeUnlockObject(item);
  }
}

TEST_F(FileDialogTest, SaveDialogAddsTheDefaultExtension) {
  // Calls the dialog layer directly with a hand-built structure, so default extension handling and
  // the offsets can be checked without going through the folder item services.
  OPENFILENAMEA dialog = {};
  char file[256] = {};
  const char filter[] = "Text\0*.txt\0\0";
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrDefExt = "txt";
  kwtesting::PresetFileDialogAnswer("C:\\notes");
  ASSERT_TRUE(GetSaveFileNameA(&dialog));
  // The answer "C:\notes" has no extension, so the dialog adds lpstrDefExt.
  EXPECT_STREQ(file, "C:\\notes.txt");
  // nFileOffset 3 is the index of 'n' after "C:\"; nFileExtension 9 is the index just past the dot
  // in "C:\notes.".
  EXPECT_EQ(dialog.nFileOffset, 3);
  EXPECT_EQ(dialog.nFileExtension, 9);
  ASSERT_EQ(kwtesting::FileDialogsShown().size(), 1u);
  EXPECT_EQ(kwtesting::FileDialogsShown()[0].defaultExtension, "txt");
  EXPECT_EQ(kwtesting::FileDialogsShown()[0].filter, (Entries{{"Text", "*.txt"}}));
  // Five bytes cannot hold the 16-character answer plus its NUL, so the save call fails.
  dialog.nMaxFile = 5;
  kwtesting::PresetFileDialogAnswer("C:\\long name.txt");
  EXPECT_FALSE(GetSaveFileNameA(&dialog));
  EXPECT_EQ(CommDlgExtendedError(), 0x3003u);  // the buffer is too small
  // A structure size that matches no known structure makes the open call fail with error code 1.
  dialog.lStructSize = 10;
  EXPECT_FALSE(GetOpenFileNameA(&dialog));
  EXPECT_EQ(CommDlgExtendedError(), 0x0001u);
}

}  // namespace
