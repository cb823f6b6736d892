/*
 * Tests reading, writing and loading the plug-in DLLs kept in an application image. The image
 * holds a linked list of nodes, each holding a file name and the library bytes. DataBlock builds
 * such lists in memory at an address that fits in 32 bits, so node links can be stored as 32-bit
 * addresses. The tests check that ReadEmbeddedPlugins reads the list in order or names the node
 * where it is damaged. They check that WriteEmbeddedPlugin falls back from the system directory to
 * the Windows directory, and that InstallEmbeddedPlugins writes nothing when the list is damaged.
 * On 32-bit x86, LoadPlugin is run on real DLLs.
 */
#include "plugins/embedded_plugins.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "platform/win32.h"
#include "plugin_test_support.h"

namespace {

using plugintest::PluginTest;
using plugintest::Text;

// A data block at an address that fits in 32 bits, as image addresses do.
class DataBlock {
 public:
  static constexpr uint32_t Size = 4096;
  // MAP_32BIT asks for a mapping in the low 2 GB on x86-64. On other targets pointers are taken to
  // fit in 32 bits already.
  DataBlock() {
#if defined(__x86_64__)
    bytes_ = static_cast<uint8_t*>(
        mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0));
#else
    bytes_ = static_cast<uint8_t*>(mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
#endif
  }
  ~DataBlock() { munmap(bytes_, Size); }
  DataBlock(const DataBlock&) = delete;
  DataBlock& operator=(const DataBlock&) = delete;

  // Truncates the pointer to 32 bits, which keeps the address intact only because the block was
  // mapped low.
  uint32_t Address(uint32_t offset) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_)) + offset;
  }
  ImageMemory Image() const { return {bytes_, Size, bytes_, 0}; }

  // A node at the offset: next (a data offset, or none), byte count, 4 unused bytes, name
  // length, name, library bytes.
  void Node(uint32_t offset, int64_t next, const std::string& name, const std::string& library,
            int64_t byteCount = -1) {
    // A negative next is stored as address 0, which ends the list. The default byte count covers
    // everything after the count field: 4 unused bytes, 1 length byte, the name and the library.
    // For "first.dll" with "MZ-one" that is 5 + 9 + 6 = 20.
    uint32_t words[3] = {
        next < 0 ? 0 : Address(static_cast<uint32_t>(next)),
        byteCount < 0 ? static_cast<uint32_t>(5 + name.size() + library.size()) : static_cast<uint32_t>(byteCount),
        0xCCCCCCCC};
    memcpy(bytes_ + offset, words, sizeof words);
    bytes_[offset + 12] = static_cast<uint8_t>(name.size());
    memcpy(bytes_ + offset + 13, name.data(), name.size());
    memcpy(bytes_ + offset + 13 + name.size(), library.data(), library.size());
  }

 private:
  uint8_t* bytes_;
};

// The second node's library is 32 - 5 - 18 = 9 bytes, matching "MZ-second".
TEST_F(PluginTest, TheEmbeddedListIsReadInOrder) {
  DataBlock data;
  data.Node(0, 100, "first.dll", "MZ-one");
  data.Node(100, -1, "Second Plug-in.DLL", "MZ-second");
  std::vector<EmbeddedPlugin> plugins;
  std::string problem;
  ASSERT_TRUE(ReadEmbeddedPlugins(data.Image(), data.Address(0), &plugins, &problem)) << problem;
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins[0].fileName, "first.dll");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plugins[0].bytes), plugins[0].size), "MZ-one");
  EXPECT_EQ(plugins[1].fileName, "Second Plug-in.DLL");
  EXPECT_EQ(plugins[1].size, 9u);

  plugins.clear();
  // A list address of 0 means the image has no plug-ins, and the read succeeds with an empty list.
  EXPECT_TRUE(ReadEmbeddedPlugins(data.Image(), 0, &plugins, &problem));
  EXPECT_TRUE(plugins.empty());
}

TEST_F(PluginTest, ADamagedEmbeddedListIsReportedWithItsNode) {
  const struct {
    const char* what;
    void (*build)(DataBlock& data);
    const char* problem;
  } cases[] = {
      {"count below the fixed fields", [](DataBlock& d) { d.Node(0, -1, "a.dll", "MZ", 4); },
       "a damaged plug-in list (plug-in 1)"},
      {"name longer than the node", [](DataBlock& d) { d.Node(0, -1, "long-name.dll", "", 10); },
       "a damaged plug-in list (plug-in 1)"},
      {"node past the data block",
       [](DataBlock& d) {
         // The second node claims 4096 bytes from offset 100, which runs past the end of the
         // block, so the problem is reported for plug-in 2.
         d.Node(0, 100, "a.dll", "MZ");
         d.Node(100, -1, "b.dll", "MZ", DataBlock::Size);
       },
       "a damaged plug-in list (plug-in 2)"},
      {"next at the end of the block", [](DataBlock& d) { d.Node(0, DataBlock::Size - 4, "a.dll", "MZ"); },
       "a damaged plug-in list (plug-in 2)"},
      {"a loop", [](DataBlock& d) { d.Node(0, 0, "a.dll", "MZ"); }, "a plug-in list that does not end"},
      {"parent folder", [](DataBlock& d) { d.Node(0, -1, "..\\a.dll", "MZ"); }, "not a plain file name (plug-in 1)"},
      {"absolute path", [](DataBlock& d) { d.Node(0, -1, "C:\\a.dll", "MZ"); }, "not a plain file name (plug-in 1)"},
      {"forward slash", [](DataBlock& d) { d.Node(0, -1, "x/a.dll", "MZ"); }, "not a plain file name (plug-in 1)"},
      {"no name", [](DataBlock& d) { d.Node(0, -1, "", "MZ"); }, "not a plain file name (plug-in 1)"},
      {"dots", [](DataBlock& d) { d.Node(0, -1, "..", "MZ"); }, "not a plain file name (plug-in 1)"},
  };
  for (const auto& c : cases) {
    DataBlock data;
    c.build(data);
    std::vector<EmbeddedPlugin> plugins;
    std::string problem;
    EXPECT_FALSE(ReadEmbeddedPlugins(data.Image(), data.Address(0), &plugins, &problem)) << c.what;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
}

// The second node's count of 3 is below the fixed 5 bytes. Because the whole list is checked
// before any file is written, the valid first plug-in must not appear in the system directory.
TEST_F(PluginTest, ADamagedListStopsTheStartBeforeAnythingIsWritten) {
  DataBlock data;
  data.Node(0, 100, "written-too-early.dll", "MZ");
  data.Node(100, -1, "b.dll", "MZ", 3);
  RuntimeString* message = nullptr;
  EXPECT_FALSE(InstallEmbeddedPlugins(data.Image(), data.Address(0), &message));
  EXPECT_EQ(Text(message),
            "The application could not be loaded because its image is invalid: a damaged plug-in list (plug-in 2).");
  StringRelease(message);
  char system[1024];
  GetSystemDirectoryA(system, sizeof system);
  EXPECT_EQ(_lopen((std::string(system) + "\\written-too-early.dll").c_str(), OF_READ), HFILE_ERROR);
}

// Reads at most 64 bytes, which is enough for every file these tests write. A file that cannot be
// opened reads as "(missing)", and a failed read as empty.
std::string ReadBack(const std::string& path) {
  HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return "(missing)";
  char buffer[64] = {};
  auto read = static_cast<int>(_lread(file, buffer, sizeof buffer));
  _lclose(file);
  return std::string(buffer, read < 0 ? 0 : static_cast<size_t>(read));
}

TEST_F(PluginTest, PluginsAreWrittenToTheSystemDirectoryElseTheWindowsDirectory) {
  char system[1024], windows[1024];
  GetSystemDirectoryA(system, sizeof system);
  GetWindowsDirectoryA(windows, sizeof windows);
  const std::string bytes = "not a library";
  EmbeddedPlugin plugin{"plain.dll", reinterpret_cast<const uint8_t*>(bytes.data()),
                        static_cast<uint32_t>(bytes.size())};
  std::string path = WriteEmbeddedPlugin(plugin);
  EXPECT_EQ(path, std::string(system) + "\\plain.dll");
  EXPECT_EQ(ReadBack(path), bytes);
  // An existing file is overwritten.
  const std::string shorter = "new";
  plugin.bytes = reinterpret_cast<const uint8_t*>(shorter.data());
  plugin.size = 3;
  EXPECT_EQ(ReadBack(WriteEmbeddedPlugin(plugin)), "new");

  // A folder of that name in the system directory: the file goes to the Windows directory.
  CreateDirectoryA((std::string(system) + "\\blocked.dll").c_str(), nullptr);
  plugin.fileName = "blocked.dll";
  path = WriteEmbeddedPlugin(plugin);
  EXPECT_EQ(path, std::string(windows) + "\\blocked.dll");
  EXPECT_EQ(ReadBack(path), "new");

  // Installing a list whose library does not load skips it quietly.
  DataBlock data;
  data.Node(0, -1, "garbage.dll", "MZ but nothing more");
  RuntimeString* message = nullptr;
  EXPECT_TRUE(InstallEmbeddedPlugins(data.Image(), data.Address(0), &message));
  EXPECT_EQ(message, nullptr);
  EXPECT_EQ(NewestPlugin(), nullptr);
  EXPECT_EQ(ReadBack(std::string(system) + "\\garbage.dll"), "MZ but nothing more");
}

// Only 32-bit x86 builds load the real DLLs. Their host paths are turned into Windows paths on
// drive Z:.
TEST_F(PluginTest, LoadingRunsTheEntryPointOfALibraryThatHasOne) {
  EXPECT_FALSE(LoadPlugin("C:\\no such plug-in.dll"));
#if defined(__i386__)
  auto WindowsPath = [](std::string hostPath) {
    for (char& c : hostPath)
      if (c == '/') c = '\\';
    return "Z:" + hostPath;
  };
  // A real DLL without the entry point, then the sample plug-in.
  EXPECT_FALSE(LoadPlugin(WindowsPath(KW_TEST_DLL_FOLDER "/test_helper.dll").c_str()));
  EXPECT_EQ(NewestPlugin(), nullptr);
  ASSERT_TRUE(LoadPlugin(WindowsPath(KW_PLUGIN_DLL_FOLDER "/sample_plugin.dll").c_str()));
  ASSERT_NE(NewestPlugin(), nullptr);
  EXPECT_EQ(NewestPlugin()->version, 4);
  // After the entry point returns, no plug-in is current any more, although the loaded one is kept
  // as the newest.
  EXPECT_EQ(CurrentPlugin(), nullptr);
  EXPECT_NE(FindAnyClassNamed("Counter"), nullptr);
  EXPECT_NE(FindAnyClassNamed("Gauge"), nullptr);
  RuntimeString* twice = StringFromCString("Twice(x As Integer) As Integer");
  const GlobalPluginMethod* method = FindGlobalPluginMethod(twice);
  StringRelease(twice);
  ASSERT_NE(method, nullptr);
  // The registered record's entry is the plug-in's own function, so calling it with 21 gives 42.
  EXPECT_EQ(reinterpret_cast<int (*)(int)>(method->record->entry)(21), 42);
#endif
}

}  // namespace
