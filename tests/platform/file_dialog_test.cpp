// The open and save dialogs used as a person would: a folder entered by double click, keys and
// the up button, a file chosen by click and Enter, a typed pattern, a drive changed, the
// overwrite prompt answered both ways, cancels, and the result written back as Win32 does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kernel/paths.h"
#include "tests/platform/dialog_test_support.h"

namespace {

using namespace dialogtest;
namespace controls = kwtesting::dialog_controls;

// C:\Docs with a sub-folder, files of several types and a hidden file.
class FileDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    // Any Docs folder left over is removed first, so each test starts from the same five files,
    // each holding "x".
    DialogTest::SetUp();
    root_ = kwplatform::DriveCDirectory() + "/Docs";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ + "/Letters");
    for (const char* name : {"notes.txt", "report.text", "image.bmp", ".hidden.txt", "Letters/old.txt"})
      std::ofstream(root_ + "/" + name) << "x";
    // An empty file_ opens the dialog with no initial name; tests that need one copy it in.
    memset(file_, 0, sizeof file_);
    dialog_ = {};
    dialog_.lStructSize = sizeof dialog_;
    dialog_.hwndOwner = owner_;
    // Two pairs of name and pattern; nFilterIndex counts them from 1, so Text is 1 and All files
    // is 2.
    dialog_.lpstrFilter = "Text\0*.txt;*.text\0All files\0*.*\0";
    dialog_.lpstrFile = file_;
    dialog_.nMaxFile = sizeof file_;
    dialog_.lpstrFileTitle = title_;
    dialog_.nMaxFileTitle = sizeof title_;
    dialog_.lpstrInitialDir = "C:\\Docs";
    // OFN_FILEMUSTEXIST makes names that don't exist refused; tests that need other behaviour
    // replace Flags.
    dialog_.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    DialogTest::TearDown();
  }

  static std::vector<std::string> Rows(HWND dialog) {
    return kwtesting::ListBoxRows(GetDlgItem(dialog, controls::FileList));
  }
  // Gives -1 for a name not listed, which makes the ListBoxRowPoint assertion in ClickRow fail
  // with that name.
  static int RowOf(HWND dialog, const std::string& name) {
    std::vector<std::string> rows = Rows(dialog);
    for (size_t row = 0; row < rows.size(); row++)
      if (rows[row] == name) return static_cast<int>(row);
    return -1;
  }
  static Step ClickRow(const std::string& name, int clicks = 1) {
    // The name is captured by value because the step runs later, once the dialog is up; two clicks
    // make a double click.
    return Act([=](HWND dialog) {
      POINT point;
      ASSERT_TRUE(kwtesting::ListBoxRowPoint(GetDlgItem(dialog, controls::FileList), RowOf(dialog, name), &point))
          << name;
      for (int click = 0; click < clicks; click++) kwtesting::Click(point.x, point.y);
    });
  }
  static Step ExpectRows(std::vector<std::string> rows) {
    return Check([=](HWND dialog) { EXPECT_EQ(Rows(dialog), rows); });
  }
  static Step ExpectName(std::string text) {
    return Check([=](HWND dialog) {
      char field[260] = {};
      GetDlgItemTextA(dialog, controls::FileName, field, sizeof field);
      EXPECT_EQ(std::string(field), text);
    });
  }
  // The Look In text is indented by depth, as the expectations show: "C:\" has none, "   Docs"
  // three spaces, "      Letters" six.
  static Step ExpectLookIn(std::string shown) {
    return Check([=](HWND dialog) {
      char text[260] = {};
      GetWindowTextA(GetDlgItem(dialog, controls::LookIn), text, sizeof text);
      EXPECT_EQ(std::string(text), shown);
    });
  }

  std::string root_;
  // Zeroed in SetUp, so a cancelled dialog leaves it empty.
  char file_[260];
  char title_[64] = {};
  OPENFILENAMEA dialog_;
};

TEST_F(FileDialogTest, OpenEntersAFolderByDoubleClickAndChoosesAFile) {
  Script({Check([&](HWND dialog) {
            EXPECT_FALSE(IsWindowEnabled(owner_));
            char caption[32];
            GetWindowTextA(dialog, caption, sizeof caption);
            EXPECT_STREQ(caption, "Open");
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, controls::FileName));
          }),
          ExpectRows({"Letters", "notes.txt", "report.text"}), ExpectLookIn("   Docs"), ClickRow("Letters", 2),
          ExpectRows({"old.txt"}), ExpectLookIn("      Letters"), ClickRow("old.txt"), ExpectName("old.txt"),
          Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  EXPECT_STREQ(file_, "C:\\Docs\\Letters\\old.txt");
  // "C:\Docs\Letters\" is 16 characters, so the name starts at 16 and its extension after "old."
  // at 20.
  EXPECT_EQ(dialog_.nFileOffset, 16);
  EXPECT_EQ(dialog_.nFileExtension, 20);
  EXPECT_EQ(dialog_.nFilterIndex, 1u);
  EXPECT_STREQ(title_, "old.txt");
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetActiveWindow(), owner_);
}

TEST_F(FileDialogTest, KeysWalkTheListEnterFoldersAndGoUp) {
  // Shift+Tab moves from the name field to the list; Home selects Letters, Enter enters it and
  // Backspace goes back up.
  Script({Press(VK_TAB, kwtesting::ShiftKey),  // from the name field to the list
          Check([](HWND dialog) { EXPECT_EQ(GetFocus(), GetDlgItem(dialog, controls::FileList)); }),
          Press(VK_HOME), Press(VK_RETURN), ExpectRows({"old.txt"}), Press(VK_BACK),
          ExpectRows({"Letters", "notes.txt", "report.text"}), Press(VK_END), ExpectName("report.text"),
          ClickItem(controls::UpOneLevel), ExpectLookIn("C:\\"), Press('N', kwtesting::AltKey), Type("docs"),
          Press(VK_RETURN), ExpectLookIn("   Docs"),
          ExpectRows({"Letters", "notes.txt", "report.text"}), ExpectName(""), Type("notes.txt"),
          Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  EXPECT_STREQ(file_, "C:\\Docs\\notes.txt");
}

TEST_F(FileDialogTest, ATypedPatternFiltersTheListAndTheFilterListChangesIt) {
  // A typed pattern replaces the filter while folders stay listed; combo row 1 is All files, which
  // the result reports as filter index 2.
  Script({Type("*.bmp"), Press(VK_RETURN), ExpectRows({"Letters", "image.bmp"}), ExpectName("*.bmp"),
          ClickItem(controls::FileTypes),
          Act([](HWND dialog) {
            POINT row;
            ASSERT_TRUE(kwtesting::ComboBoxRowPoint(GetDlgItem(dialog, controls::FileTypes), 1, &row));
            kwtesting::Click(row.x, row.y);
          }),
          ExpectRows({"Letters", "image.bmp", "notes.txt", "report.text"}),
          // A folder and a pattern typed together.
          Press('N', kwtesting::AltKey), Type("letters\\*.txt"), Press(VK_RETURN), ExpectRows({"old.txt"}),
          ClickRow("old.txt", 2)});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  EXPECT_STREQ(file_, "C:\\Docs\\Letters\\old.txt");
  EXPECT_EQ(dialog_.nFilterIndex, 2u) << "the filter chosen in the list";
}

TEST_F(FileDialogTest, TheDriveChangesThroughLookInAndATypedPath) {
  const std::string hostRoot = "Z:\\";
  // Look In holds three rows, and row 2 is Z:\, whose listing has to include tmp.
  Script({ClickItem(controls::LookIn),
          Act([](HWND dialog) {
            HWND lookIn = GetDlgItem(dialog, controls::LookIn);
            // The rows: C:\, its folders down to Docs, then Z:\.
            ASSERT_EQ(SendMessageA(lookIn, CB_GETCOUNT, 0, 0), 3);
            POINT row;
            ASSERT_TRUE(kwtesting::ComboBoxRowPoint(lookIn, 2, &row));
            kwtesting::Click(row.x, row.y);
          }),
          ExpectLookIn("Z:\\"),
          Check([](HWND dialog) {
            std::vector<std::string> rows = Rows(dialog);
            EXPECT_NE(std::find(rows.begin(), rows.end(), "tmp"), rows.end()) << "the host's root";
          }),
          Type("C:"), Press(VK_RETURN), ExpectLookIn("C:\\"), Type("docs\\report.text"), Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  EXPECT_STREQ(file_, "C:\\Docs\\report.text");
}

TEST_F(FileDialogTest, TheSaveDialogAsksBeforeReplacingAFile) {
  dialog_.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  // "notes" gets the default extension, making notes.txt, which exists and so brings up the
  // prompt.
  dialog_.lpstrDefExt = "txt";
  std::string asked;
  // No: the dialog stays for another name.
  Script({Type("notes"), Press(VK_RETURN),
          Check([&](HWND box) {
            char text[256];
            // 0xFFFF is the id of the message box's text control.
            GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
            asked = text;
          }),
          Type("n"), Check([](HWND dialog) {
            char caption[32];
            GetWindowTextA(dialog, caption, sizeof caption);
            EXPECT_STREQ(caption, "Save As");
          }),
          Press('A', kwtesting::ControlKey), Type("fresh"), Press(VK_RETURN)});
  ASSERT_TRUE(GetSaveFileNameA(&dialog_));
  EXPECT_EQ(asked, "C:\\Docs\\notes.txt already exists.\nDo you want to replace it?");
  EXPECT_STREQ(file_, "C:\\Docs\\fresh.txt");
  EXPECT_EQ(dialog_.Flags & OFN_EXTENSIONDIFFERENT, 0u);
  // Yes: the file is chosen.
  Script({Press(VK_BACK), Type("notes.txt"), Press(VK_RETURN), WaitUntil([&](HWND box) { return box != dialogsSeen_[0]; }),
          Type("y")});
  ASSERT_TRUE(GetSaveFileNameA(&dialog_));
  EXPECT_STREQ(file_, "C:\\Docs\\notes.txt");
  EXPECT_EQ(dialogsSeen_.size(), 2u) << "the dialog and the prompt";
}

TEST_F(FileDialogTest, NamesThatMustExistAreRefusedWithAMessage) {
  std::vector<std::string> messages;
  Step readMessage = Check([&](HWND box) {
    char text[256];
    GetWindowTextA(GetDlgItem(box, 0xFFFF), text, sizeof text);
    messages.push_back(text);
  });
  // Each Enter in between dismisses a message box, and Escape finally cancels the dialog.
  Script({Type("missing.txt"), Press(VK_RETURN), readMessage, Press(VK_RETURN), Press('A', kwtesting::ControlKey),
          Type("nowhere\\x.txt"), Press(VK_RETURN), readMessage, Press(VK_RETURN), Press(VK_ESCAPE)});
  EXPECT_FALSE(GetOpenFileNameA(&dialog_));
  // A cancel leaves the extended error at 0, unlike a refusal.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // For a missing folder the message names the folder, not the full path typed.
  EXPECT_EQ(messages, (std::vector<std::string>{"C:\\Docs\\missing.txt\nFile not found.\nCheck the file name and try again.",
                                                "C:\\Docs\\nowhere\nThe folder does not exist.\nCheck the path and try again."}));
}

TEST_F(FileDialogTest, CancelByButtonEscAndCloseBox) {
  const std::vector<Step> cancels[] = {{ClickOn("Cancel")},
                                       {Press(VK_ESCAPE)},
                                       {Act([](HWND dialog) { EXPECT_TRUE(kwtesting::ClickCloseBox(dialog)); })}};
  for (const std::vector<Step>& cancel : cancels) {
    Script(cancel);
    EXPECT_FALSE(GetOpenFileNameA(&dialog_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(file_, "");
    // Confirms that every step of the script was used up before the dialog closed.
    EXPECT_TRUE(ScriptFinished());
  }
}

TEST_F(FileDialogTest, ATooSmallBufferGetsTheSizeNeeded) {
  char small[8] = "";
  dialog_.lpstrFile = small;
  dialog_.nMaxFile = sizeof small;
  Script({ClickRow("notes.txt", 2)});
  EXPECT_FALSE(GetOpenFileNameA(&dialog_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD needed;
  // With FNERR_BUFFERTOOSMALL the first two bytes of lpstrFile hold the size needed; memcpy reads
  // them without an alignment assumption.
  memcpy(&needed, small, sizeof needed);
  // 17 characters plus the terminator make 18.
  EXPECT_EQ(needed, sizeof "C:\\Docs\\notes.txt");
}

TEST_F(FileDialogTest, BadStructuresAreRefusedBeforeShowing) {
  // Any dialog showing fails the test, since every call below has to be refused before a dialog
  // shows.
  Script({Check([](HWND) { ADD_FAILURE() << "a dialog showed"; })});
  OPENFILENAMEA bad = dialog_;
  bad.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  bad = dialog_;
  bad.lpstrFile = nullptr;
  EXPECT_FALSE(GetSaveFileNameA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  // A null structure is refused as a bad size, the same as lStructSize 12.
  EXPECT_FALSE(GetOpenFileNameA(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(FileDialogTest, SeveralFilesAreChosenWithControlClicks) {
  dialog_.Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
  Script({ClickRow("notes.txt"), Act([](HWND dialog) {
            POINT point;
            kwtesting::ListBoxRowPoint(GetDlgItem(dialog, controls::FileList), RowOf(dialog, "report.text"), &point);
            kwtesting::Click(point.x, point.y, kwtesting::ControlKey);
          }),
          ExpectName("\"notes.txt\" \"report.text\""), Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  // The folder, then each name, each ended by a NUL, plus a final NUL: 7 + 1 + 9 + 1 + 11 + 1 + 1
  // = 31 characters.
  EXPECT_EQ(std::string(file_, 31), std::string("C:\\Docs\0notes.txt\0report.text\0\0", 31));
  // The offset points past "C:\Docs" and its NUL, to the first name.
  EXPECT_EQ(dialog_.nFileOffset, 8);
}

TEST_F(FileDialogTest, TheInitialFileAndTheReadOnlyBox) {
  strcpy(file_, "C:\\Docs\\Letters\\old.txt");
  // With no initial folder the dialog starts from the folder of the full path in file_.
  dialog_.lpstrInitialDir = nullptr;
  dialog_.Flags = OFN_FILEMUSTEXIST;
  // OFN_HIDEREADONLY is dropped, so the Read Only box shows; Alt+R checks it and the result
  // carries OFN_READONLY.
  Script({ExpectLookIn("      Letters"), ExpectName("old.txt"), Press('R', kwtesting::AltKey),
          Check([](HWND dialog) { EXPECT_EQ(IsDlgButtonChecked(dialog, controls::ReadOnly), BST_CHECKED); }),
          Press(VK_RETURN)});
  ASSERT_TRUE(GetOpenFileNameA(&dialog_));
  EXPECT_STREQ(file_, "C:\\Docs\\Letters\\old.txt");
  EXPECT_NE(dialog_.Flags & OFN_READONLY, 0u);
}

}  // namespace
