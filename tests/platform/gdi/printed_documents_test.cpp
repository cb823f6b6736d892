// Printed documents: each finished job is a PDF in the print folder, read back here with
// poppler's pdfinfo and pdftoppm (pages, paper size, title, pixels of a rendered page); an
// abandoned job leaves nothing; documents printed before are kept; names are made safe; the
// print folder is found from the environment; KW_PRINTER hands the PDF to lp.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/gdi/print_delivery.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"
#include "tests/platform/host_folder_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string RunCommand(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

std::string Field(const std::string& info, const std::string& name) {
  std::istringstream lines(info);
  std::string line;
  while (std::getline(lines, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0) {
      size_t value = line.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
  return "";
}

// The pixel (0x00RRGGBB) at a point of a page rendered at 150 dpi, read from pdftoppm's PPM.
uint32_t RenderedPixel(const std::string& pdf, int page, int x, int y) {
  std::string ppm = RunCommand("pdftoppm -r 150 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -x " +
                               std::to_string(x) + " -y " + std::to_string(y) + " -W 1 -H 1 '" + pdf + "'");
  // "P6\n1 1\n255\n" then three bytes.
  if (ppm.size() < 3) return 0xFFFFFFFF;
  const unsigned char* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + ppm.size() - 3);
  return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

class PrintedDocumentsTest : public HostFolderFixture {
 protected:
  void SetUp() override {
    HostFolderFixture::SetUp();
    folder = host_;
    saved = getenv("KW_PRINT_FOLDER") ? getenv("KW_PRINT_FOLDER") : "";
    setenv("KW_PRINT_FOLDER", folder.c_str(), 1);
    unsetenv("KW_PRINTER");
  }
  void TearDown() override {
    setenv("KW_PRINT_FOLDER", saved.c_str(), 1);
    unsetenv("KW_PRINTER");
    HostFolderFixture::TearDown();
  }

  static void Fill(HDC dc, RECT area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
  }

  // A job of the virtual printer: page 1 a red box at (100, 200) dots of the printable area,
  // 300 x 150 dots; page 2 blue all over. Returns the job's id.
  static int PrintTwoPages(const char* name, bool finish = true) {
    HDC dc = CreateDCA("winspool", "KW Virtual Printer", "FILE:", nullptr);
    DOCINFOA document = {sizeof(DOCINFOA), name, nullptr, nullptr, 0};
    int id = StartDocA(dc, &document);
    StartPage(dc);
    Fill(dc, RECT{100, 200, 400, 350}, RGB(255, 0, 0));
    EndPage(dc);
    StartPage(dc);
    Fill(dc, RECT{0, 0, 1225, 1600}, RGB(0, 0, 255));
    EndPage(dc);
    if (finish)
      EndDoc(dc);
    else
      AbortDoc(dc);
    DeleteDC(dc);
    return id;
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder;
  std::string saved;
};

TEST_F(PrintedDocumentsTest, AFinishedJobIsOnePdfWithAPagePerPrintedPage) {
  int id = PrintTwoPages("Quarterly report");
  std::string pdf = folder + "/Quarterly report-" + std::to_string(id) + ".pdf";
  ASSERT_EQ(Files(), std::vector<std::string>{"Quarterly report-" + std::to_string(id) + ".pdf"});
  std::string info = RunCommand("pdfinfo '" + pdf + "'");
  EXPECT_EQ(Field(info, "Pages"), "2") << info;
  EXPECT_EQ(Field(info, "Title"), "Quarterly report");
  EXPECT_EQ(Field(info, "Page size").substr(0, 13), "612 x 792 pts");
  // At 150 dpi the printable area starts 25 dots in: the box's dots are the rendered page's
  // dots moved by 25.
  EXPECT_EQ(RenderedPixel(pdf, 1, 125 + 150, 225 + 75), 0xFF0000u);
  EXPECT_EQ(RenderedPixel(pdf, 1, 125 + 350, 225 + 75), 0xFFFFFFu);
  EXPECT_EQ(RenderedPixel(pdf, 1, 10, 10), 0xFFFFFFu) << "the unprintable margin is paper";
  EXPECT_EQ(RenderedPixel(pdf, 2, 600, 800), 0x0000FFu);
  // The test interface still keeps the pages' pixels.
  uint32_t pixel = 0;
  ASSERT_TRUE(kwtesting::ReadPrintedPixel(id, 0, 150, 250, &pixel));
  EXPECT_EQ(pixel, 0xFF0000u);
}

TEST_F(PrintedDocumentsTest, AnAbandonedJobLeavesNothingAndEarlierDocumentsAreKept) {
  PrintTwoPages("Draft", false);
  EXPECT_TRUE(Files().empty());
  int id = PrintTwoPages("Memo");
  // A document of the next job's name, printed by an earlier run, is not replaced.
  std::string next = folder + "/Memo-" + std::to_string(id + 1);
  std::ofstream(next + ".pdf") << "an earlier document";
  ASSERT_EQ(PrintTwoPages("Memo"), id + 1);
  std::ifstream earlier(next + ".pdf");
  std::string text((std::istreambuf_iterator<char>(earlier)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "an earlier document");
  EXPECT_EQ(Field(RunCommand("pdfinfo '" + next + "-2.pdf'"), "Pages"), "2");
  EXPECT_EQ(Files().size(), 3u) << "no part file is left";

  // Another program (its jobs are numbered from 1 as well) finishes a document of the same name
  // while this job runs: neither replaces the other.
  HDC dc = CreateDCA("winspool", "KW Virtual Printer", "FILE:", nullptr);
  DOCINFOA document = {sizeof(DOCINFOA), "Memo", nullptr, nullptr, 0};
  int third = StartDocA(dc, &document);
  StartPage(dc);
  EndPage(dc);
  std::string other = folder + "/Memo-" + std::to_string(third) + ".pdf";
  std::ofstream(other) << "the other program's document";
  EndDoc(dc);
  DeleteDC(dc);
  std::ifstream kept(other);
  std::string otherText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(otherText, "the other program's document");
  EXPECT_EQ(Field(RunCommand("pdfinfo '" + folder + "/Memo-" + std::to_string(third) + "-2.pdf'"), "Pages"), "1");
  EXPECT_EQ(Files().size(), 5u) << "no part file is left";
}

TEST(PrintedDocumentNames, AreSafeForFileSystems) {
  const struct {
    const char* documentName;
    std::string fileName;
  } cases[] = {
      {"Report", "Report"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"..hidden", "hidden"},
      {"  ", "Document"},
      {"", "Document"},
      {"tab\there", "tab_here"},
      {"Caf\xE9 cr\xE8me", "Caf\xC3\xA9 cr\xC3\xA8me"},  // Windows-1252 to UTF-8
  };
  for (const auto& item : cases)
    EXPECT_EQ(kwplatform::SafeDocumentFileName(item.documentName), item.fileName) << item.documentName;
  std::string longName(300, 'x');
  EXPECT_EQ(kwplatform::SafeDocumentFileName(longName).size(), 100u);
  std::string accents;
  for (int index = 0; index < 120; index++) accents += '\xE9';
  std::string cut = kwplatform::SafeDocumentFileName(accents);
  EXPECT_LE(cut.size(), 100u);
  EXPECT_EQ(cut.size() % 2, 0u) << "no character is split";
}

TEST(PrintFolder, ComesFromTheEnvironmentThenTheUserDirectories) {
  char pattern[] = "/tmp/kw_home_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string home = pattern;
  std::string savedFolder = getenv("KW_PRINT_FOLDER") ? getenv("KW_PRINT_FOLDER") : "";
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("KW_PRINT_FOLDER");
  EXPECT_EQ(kwplatform::PrintFolder(), home + "/Documents");
  fs::create_directories(home + "/.config");
  std::ofstream(home + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                     "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(kwplatform::PrintFolder(), home + "/Papers");
  setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
  EXPECT_EQ(kwplatform::PrintFolder(), "/srv/docs");
  setenv("KW_PRINT_FOLDER", "/srv/printed", 1);
  EXPECT_EQ(kwplatform::PrintFolder(), "/srv/printed");
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("HOME", savedHome.c_str(), 1);
  setenv("KW_PRINT_FOLDER", savedFolder.c_str(), 1);
  fs::remove_all(home);
}

// KW_PRINTER hands the finished PDF to lp (here a stand-in on the PATH that keeps what it was
// given); without lp the PDF stays in the print folder.
TEST_F(PrintedDocumentsTest, APrinterNamedInTheEnvironmentGetsThePdfThroughLp) {
  std::string bin = folder + "/bin";
  fs::create_directories(bin);
  std::string log = folder + "/lp.log";
  {
    std::ofstream script(bin + "/lp");
    script << "#!/bin/sh\necho \"$@\" > '" << log << "'\ncp \"$6\" '" << folder
           << "/spooled.pdf'\necho \"request id is office-7 (1 file(s))\"\n";
  }
  fs::permissions(bin + "/lp", fs::perms::owner_all);
  std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  setenv("KW_PRINTER", "office", 1);
  int id = PrintTwoPages("Invoice");
  std::ifstream logged(log);
  std::string arguments;
  std::getline(logged, arguments);
  std::string pdf = folder + "/Invoice-" + std::to_string(id) + ".pdf";
  EXPECT_EQ(arguments, "-d office -t Invoice -- " + pdf);
  EXPECT_FALSE(fs::exists(pdf)) << "lp took it";
  EXPECT_EQ(Field(RunCommand("pdfinfo '" + folder + "/spooled.pdf'"), "Pages"), "2");

  setenv("PATH", "/nonexistent", 1);
  id = PrintTwoPages("Invoice");
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_TRUE(fs::exists(folder + "/Invoice-" + std::to_string(id) + ".pdf")) << "kept without lp";
}

}  // namespace
