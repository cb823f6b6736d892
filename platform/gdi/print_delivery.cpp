#include "platform/gdi/print_delivery.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win32.h"

extern char** environ;

namespace kwplatform {

namespace {

std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in the user's user-dirs.dirs, as xdg-user-dirs writes it.
std::string UserDirsDocuments(const std::string& home) {
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(file, line)) {
    if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return "";
}

std::string AnsiToUtf8(const std::string& text) {
  if (text.empty()) return text;
  int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring buffer(static_cast<size_t>(wide), L'\0');
  if (wide <= 0) return text;
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(buffer.data()),
                      wide);
  int length =
      WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(buffer.data()), wide, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length > 0 ? length : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(buffer.data()), wide, utf8.data(), length, nullptr,
                      nullptr);
  return utf8;
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// An executable named `name` on the PATH.
bool OnPath(const std::string& name) {
  std::string path = Environment("PATH");
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    start = end + 1;
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Runs lp on the file and gives what it printed; false when it could not run or failed.
bool SendToPrinter(const std::string& printer, const std::string& title, const std::string& path, std::string* said) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  std::string titleOption = title.empty() ? "Document" : title;
  const char* arguments[] = {"lp", "-d", printer.c_str(), "-t", titleOption.c_str(), "--", path.c_str(), nullptr};
  pid_t child = 0;
  int spawned = posix_spawnp(&child, "lp", &actions, nullptr, const_cast<char**>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  char buffer[512];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
    if (got > 0) said->append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  while (!said->empty() && (said->back() == '\n' || said->back() == '\r')) said->pop_back();
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives the finished part file its name, stem + ".pdf", or when a document has that name
// already (printed before, or by another program a moment ago), stem + "-2.pdf", "-3"...: a
// hard link takes a name only if it is free, so no document is ever replaced. Where the file
// system has no hard links, a rename to a name seen free does.
bool PlaceWithoutReplacing(const std::string& part, const std::string& stem, std::string* placed) {
  for (int copy = 1; copy < 10000; copy++) {
    std::string candidate = stem + (copy == 1 ? "" : "-" + std::to_string(copy)) + ".pdf";
    if (link(part.c_str(), candidate.c_str()) == 0) {
      unlink(part.c_str());
      *placed = candidate;
      return true;
    }
    if (errno == EEXIST) continue;
    if (Exists(candidate)) continue;
    if (rename(part.c_str(), candidate.c_str()) != 0) return false;
    *placed = candidate;
    return true;
  }
  return false;
}

}  // namespace

std::string PrintFolder() {
  std::string folder = Environment("KW_PRINT_FOLDER");
  if (!folder.empty()) return folder;
  folder = Environment("XDG_DOCUMENTS_DIR");
  if (!folder.empty()) return folder;
  std::string home = Environment("HOME");
  if (home.empty()) home = ".";
  folder = UserDirsDocuments(home);
  return folder.empty() ? home + "/Documents" : folder;
}

std::string SafeDocumentFileName(const std::string& documentName) {
  std::string name;
  for (char character : AnsiToUtf8(documentName)) {
    unsigned char byte = static_cast<unsigned char>(character);
    bool refused = byte < 0x20 || byte == 0x7F || strchr("/\\:*?\"<>|", character) != nullptr;
    if (name.empty() && (character == '.' || character == ' ')) continue;
    name += refused ? '_' : character;
  }
  // At most 100 bytes, cut before a UTF-8 continuation byte so no character is split.
  if (name.size() > 100) {
    size_t cut = 100;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) cut--;
    name.resize(cut);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? "Document" : name;
}

PrintedDocument::PrintedDocument(std::string documentName, int jobId, const PrinterGeometry& geometry)
    : documentName_(std::move(documentName)), jobId_(jobId) {
  // Dots to points: the page and the printable area within it.
  const double scale = 72.0 / geometry.dotsPerInch;
  placement_.paperWidth = geometry.physicalWidth * scale;
  placement_.paperHeight = geometry.physicalHeight * scale;
  placement_.imageLeft = geometry.offsetX * scale;
  placement_.imageTop = geometry.offsetY * scale;
  placement_.imageWidth = geometry.PrintableWidth() * scale;
  placement_.imageHeight = geometry.PrintableHeight() * scale;

  std::string folder = PrintFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::string name = SafeDocumentFileName(documentName_) + "-" + std::to_string(jobId_);
  stem_ = folder + "/" + name;
  // Job numbers start at 1 in every process: the part file carries the process id, so that two
  // programs printing at once never write into one file.
  partPath_ = folder + "/." + name + "." + std::to_string(getpid()) + ".part";
  open_ = pdf_.Open(partPath_);
  if (!open_)
    fprintf(stderr, "kwrun: the printed document \"%s\" cannot be written to %s: %s\n", documentName_.c_str(),
            folder.c_str(), strerror(errno));
}

PrintedDocument::~PrintedDocument() {
  if (open_) Abandon();
}

void PrintedDocument::AddPage(const Surface& page) {
  if (open_) pdf_.AddPage(page, placement_);
}

void PrintedDocument::Abandon() {
  if (!open_) return;
  pdf_.Abandon();
  unlink(partPath_.c_str());
  open_ = false;
}

void PrintedDocument::Finish() {
  if (!open_) return;
  open_ = false;
  int pages = pdf_.PageCount();
  std::string pageCount = std::to_string(pages) + (pages == 1 ? " page" : " pages");
  if (!pdf_.Finish(documentName_) || !PlaceWithoutReplacing(partPath_, stem_, &finalPath_)) {
    fprintf(stderr, "kwrun: the printed document \"%s\" could not be written to %s.pdf\n", documentName_.c_str(),
            stem_.c_str());
    unlink(partPath_.c_str());
    return;
  }
  std::string printer = Environment("KW_PRINTER");
  if (printer.empty()) {
    fprintf(stderr, "kwrun: printed \"%s\" (%s) to %s\n", documentName_.c_str(), pageCount.c_str(), finalPath_.c_str());
    return;
  }
  // lp copies the file into its spool before it answers: the PDF is then no longer needed.
  std::string said;
  if (OnPath("lp") && SendToPrinter(printer, AnsiToUtf8(documentName_), finalPath_, &said)) {
    fprintf(stderr, "kwrun: printed \"%s\" (%s) on the printer %s (lp: %s)\n", documentName_.c_str(), pageCount.c_str(),
            printer.c_str(), said.c_str());
    unlink(finalPath_.c_str());
    return;
  }
  fprintf(stderr, "kwrun: printed \"%s\" (%s) to %s: the printer %s could not take it (%s)\n", documentName_.c_str(),
          pageCount.c_str(), finalPath_.c_str(), printer.c_str(), said.empty() ? "lp is not installed" : said.c_str());
}

}  // namespace kwplatform
