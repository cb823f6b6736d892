#include "plugins/embedded_plugins.h"

#include <cstdio>

#include "core/runtime_string.h"
#include "platform/win32.h"
#include "plugins/plugin_loader.h"

namespace {

constexpr uint32_t NodeHeaderSize = 12;  // next, byte count, 4 unused bytes
constexpr uint32_t DirectoryBufferSize = 1024;

// A name that stays inside the folder it is written to: no separators, drive or parent.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|')
      return false;
  return true;
}

std::string PathIn(UINT (*directory)(LPSTR, UINT), const std::string& name) {
  char folder[DirectoryBufferSize] = {};
  UINT length = directory(folder, sizeof folder);
  if (length == 0 || length >= sizeof folder) return name;
  return std::string(folder) + "\\" + name;
}

bool WriteFile(const std::string& path, const EmbeddedPlugin& plugin) {
  HFILE file = _lcreat(path.c_str(), 0);
  if (file == HFILE_ERROR) return false;
  UINT written = _lwrite(file, reinterpret_cast<LPCCH>(plugin.bytes), plugin.size);
  _lclose(file);
  return written == plugin.size;
}

UINT SystemDirectory(LPSTR buffer, UINT size) { return GetSystemDirectoryA(buffer, size); }
UINT WindowsDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }

}  // namespace

bool ReadEmbeddedPlugins(const ImageMemory& image, uint32_t listAddress, std::vector<EmbeddedPlugin>* plugins,
                         std::string* problem) {
  // A node takes at least its header and one name byte, which bounds how many a list can have
  // and ends a list that loops.
  uint32_t remaining = image.dataSize / (NodeHeaderSize + 1) + 1;
  for (uint32_t address = listAddress; address != 0; remaining--) {
    size_t number = plugins->size() + 1;
    auto fail = [&](const char* what) {
      char text[80];
      snprintf(text, sizeof text, "%s (plug-in %zu)", what, number);
      *problem = text;
      return false;
    };
    if (remaining == 0) return fail("a plug-in list that does not end");
    ImageReader node(image, address);
    uint32_t next, byteCount, unused;
    if (!node.Word(&next) || !node.Word(&byteCount) || !node.Word(&unused) || byteCount < 5 ||
        !node.InData(node.Address(), byteCount - 4))
      return fail("a damaged plug-in list");
    const uint8_t* rest = node.DataAt(node.Address());
    uint32_t nameLength = rest[0];
    if (nameLength + 5 > byteCount) return fail("a damaged plug-in list");
    EmbeddedPlugin plugin{std::string(reinterpret_cast<const char*>(rest + 1), nameLength), rest + 1 + nameLength,
                          byteCount - (nameLength + 5)};
    if (!IsPlainFileName(plugin.fileName)) return fail("a plug-in file name that is not a plain file name");
    plugins->push_back(plugin);
    address = next;
  }
  return true;
}

std::string WriteEmbeddedPlugin(const EmbeddedPlugin& plugin) {
  std::string path = PathIn(SystemDirectory, plugin.fileName);
  if (WriteFile(path, plugin)) return path;
  // A file left in the Windows directory earlier is loaded when this one can't be written.
  path = PathIn(WindowsDirectory, plugin.fileName);
  WriteFile(path, plugin);
  return path;
}

bool InstallEmbeddedPlugins(const ImageMemory& image, uint32_t listAddress, RuntimeString** message) {
  std::vector<EmbeddedPlugin> plugins;
  std::string problem;
  if (!ReadEmbeddedPlugins(image, listAddress, &plugins, &problem)) {
    *message = StringJoin({"The application could not be loaded because its image is invalid: ", problem.c_str(), "."});
    return false;
  }
  // Each is loaded before the next is written, in the order of the list; one that does not
  // load is skipped.
  for (const EmbeddedPlugin& plugin : plugins) LoadPlugin(WriteEmbeddedPlugin(plugin).c_str());
  return true;
}
