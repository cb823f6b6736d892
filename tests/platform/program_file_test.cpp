// Program files: the resources of a Windows executable built with MinGW (program_stub.exe), the
// same executable with an application appended as the image tool writes it, and the refusals
// of every kind of file that carries no application.
#include "platform/kernel/program_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kernel/embedded_resource.h"
#include "platform/kernel/pe_format.h"
#include "platform/kernel/pe_resources.h"
#include "platform/kernel/pe_version_info.h"
#include "platform/kernel/program_module.h"
#include "platform/user/application_icon.h"
#include "platform/win32.h"
#include "tools/kwlink/output_forms.h"

namespace {

using namespace kwplatform;
using Bytes = std::vector<uint8_t>;

// Reads a whole file from KW_TEST_DLL_FOLDER. A missing file gives an empty vector, which SetUp
// asserts against.
Bytes ReadTestFile(const char* name) {
  std::ifstream file(std::string(KW_TEST_DLL_FOLDER) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// memcpy reads and writes in host byte order with no alignment requirement. Nothing checks bounds,
// so offset + 4 (or + 2) must lie within the vector.
uint32_t Get32(const Bytes& bytes, uint64_t offset) {
  uint32_t value;
  memcpy(&value, bytes.data() + offset, 4);
  return value;
}

void Put32(Bytes& bytes, uint64_t offset, uint32_t value) { memcpy(bytes.data() + offset, &value, 4); }
void Put16(Bytes& bytes, uint64_t offset, uint16_t value) { memcpy(bytes.data() + offset, &value, 2); }

const kwlink::ImageBlocks Blocks{{0x90, 0xC3}, {0x07}, {1, 2, 3, 4, 5, 6, 7, 8}, {0x01, 0x80}};

// The stand-in engine with an application appended and its locator patched.
Bytes Application(const Bytes& engine, bool withResources = true) {
  std::vector<Bytes> resources = {Bytes(68, 0xAA), Bytes(3, 0xBB)};
  return kwlink::BuildProductionFile("stub", engine, withResources ? kwlink::BuildResourceBlock(resources) : Bytes{},
                                     Blocks);
}

// Every test reads program_stub.exe and its PE headers afresh, so a test that patches bytes works
// on its own copy.
class ProgramFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stub = ReadTestFile("program_stub.exe");
    ASSERT_FALSE(stub.empty()) << "program_stub.exe is built with the tests";
    ASSERT_EQ(ReadPeHeaders(stub, info, PeFileKind::Executable), PeError::None);
  }

  Bytes stub;
  PeImageInfo info;
};

TEST_F(ProgramFileTest, FindsResourcesByStringTypeIdAndAnyCase) {
  PeResource locator;
  // The "pickle"/101 resource is an 8-byte locator reading "PICK" followed by four zero bytes.
  // "PICKLE"/102 misses because the id differs, and "PICKLES"/101 because the name differs.
  ASSERT_EQ(FindPeResource(stub, info, PeResourceKey::Name("pickle"), PeResourceKey::Id(101), locator),
            PeResourceLookup::Found);
  ASSERT_EQ(locator.size, 8u);
  EXPECT_EQ(memcmp(stub.data() + locator.fileOffset, "PICK\0\0\0\0", 8), 0);
  PeResource none;
  EXPECT_EQ(FindPeResource(stub, info, PeResourceKey::Name("PICKLE"), PeResourceKey::Id(102), none),
            PeResourceLookup::Missing);
  EXPECT_EQ(FindPeResource(stub, info, PeResourceKey::Name("PICKLES"), PeResourceKey::Id(101), none),
            PeResourceLookup::Missing);
  EXPECT_EQ(PeResourceIds(stub, info, PeResourceKey::Id(pe::ResourceTypeGroupIcon)), (std::vector<uint16_t>{7, 9}));
  // The same executable read as a DLL is refused with NotDll.
  EXPECT_EQ(ReadPeHeaders(stub, info, PeFileKind::Dll), PeError::NotDll);
}

TEST_F(ProgramFileTest, ReadsTheVersionResource) {
  PeResource resource;
  ASSERT_EQ(FindPeResource(stub, info, PeResourceKey::Id(pe::ResourceTypeVersion), PeResourceKey::Id(1), resource),
            PeResourceLookup::Found);
  PeVersionInfo version;
  ASSERT_TRUE(ReadPeVersionInfo(PeResourceBytes(stub, resource), version));
  EXPECT_EQ(version.fileVersion, "2.5.0.17");
  EXPECT_EQ(version.productVersion, "2.5.0.0");
  using Strings = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(version.strings, (Strings{{"CompanyName", "Example Software"},
                                      {"FileDescription", "Document viewer"},
                                      {"FileVersion", "2.5.0.17"},
                                      {"ProductName", "Viewer"}}));
  // Cut anywhere, the resource reads what fits and never more.
  for (size_t size = 0; size < resource.size; size += 7) {
    PeVersionInfo partial;
    ReadPeVersionInfo(PeResourceBytes(stub, resource).first(size), partial);
    EXPECT_LE(partial.strings.size(), version.strings.size());
  }
}

TEST_F(ProgramFileTest, LocatesTheAppendedImageAndResources) {
  const Bytes file = Application(stub);
  ProgramFile program;
  // An empty reason string means the file was accepted.
  ASSERT_EQ(ReadProgramFile(file, LocatorResourceMarker, program), "");
  EXPECT_EQ(program.kind, ProgramFileKind::WindowsExecutable);
  EXPECT_EQ(program.resourceBlockOffset, stub.size());
  EXPECT_EQ(program.resourceCount, 2u);
  EXPECT_EQ(program.imageOffset, stub.size() + 4 + 8 + 68 + 3);
  EXPECT_EQ(program.imageSize, file.size() - program.imageOffset);
  EXPECT_EQ(program.blocks.code, 2u);
  EXPECT_EQ(program.blocks.codeFixups, 1u);
  EXPECT_EQ(program.blocks.data, 8u);
  EXPECT_EQ(program.blocks.dataRelocations, 2u);
  // The locator in the written file now holds the image offset.
  EXPECT_EQ(Get32(file, program.locatorOffset), program.imageOffset);

  ASSERT_EQ(ReadProgramFile(Application(stub, false), LocatorResourceMarker, program), "");
  EXPECT_EQ(program.resourceBlockOffset, NoProjectResources);
}

TEST_F(ProgramFileTest, RefusesFilesThatCarryNoApplication) {
  const Bytes application = Application(stub);
  ProgramFile good;
  ASSERT_EQ(ReadProgramFile(application, LocatorResourceMarker, good), "");
  const uint32_t locator = good.locatorOffset;
  // The 32-bit field at DosNewHeaderOffsetField gives the offset of the PE signature. The file
  // header follows its 4 bytes, and the optional header follows the file header.
  const uint32_t fileHeader = Get32(application, pe::DosNewHeaderOffsetField) + 4;
  const uint32_t optionalHeader = fileHeader + sizeof(pe::FileHeader);
  // dos is a 64-byte file with only the MZ signature. win16 points its new-header field at 0x3C to
  // offset 64, which holds "NE". engine is 100 bytes starting with the ELF magic.
  Bytes dos(64, 0);
  dos[0] = 'M', dos[1] = 'Z';
  Bytes win16 = dos;
  win16.resize(130);
  Put32(win16, 0x3C, 64);
  win16[64] = 'N', win16[65] = 'E';
  Bytes engine(100, 0);
  engine[0] = 0x7F, engine[1] = 'E', engine[2] = 'L', engine[3] = 'F';

  struct Case {
    const char* what;
    std::function<Bytes()> file;
    const char* reason;
  };
  // Each case builds a file and names a substring of the reason expected. Only the substring is
  // matched, not the whole message.
  const Case cases[] = {
      {"text",
       [] {
         return Bytes{'h', 'e', 'l', 'l', 'o'};
       },
       "not a Windows executable"},
      {"empty", [] { return Bytes{}; }, "not a Windows executable"},
      {"no locator", [] { return ReadTestFile("plain_program.exe"); }, "no \"PICKLE\"/101 locator"},
      {"unpatched", [&] { return stub; }, "its locator still reads \"PICK\""},
      {"image offset 0",
       [&] {
         Bytes f = application;
         Put32(f, locator, 0);
         return f;
       },
       "image offset is 0"},
      {"image offset outside",
       [&] {
         Bytes f = application;
         Put32(f, locator, static_cast<uint32_t>(f.size()));
         return f;
       },
       "image offset"},
      {"truncated image",
       [&] {
         Bytes f = application;
         f.resize(f.size() - 1);
         return f;
       },
       "truncated"},
      {"truncated before a block",
       [&] {
         Bytes f = application;
         // Keeps only 2 bytes past the image offset, fewer than the 4 needed for the code block.
         f.resize(good.imageOffset + 2);
         return f;
       },
       "truncated before its code block"},
      {"huge block",
       [&] {
         Bytes f = application;
         // The first 32-bit value at the image offset is set to 0xFFFFFFF0. A size that large
         // cannot fit in what follows.
         Put32(f, good.imageOffset, 0xFFFFFFF0);
         return f;
       },
       "truncated"},
      {"resource block outside",
       [&] {
         Bytes f = application;
         // The 32-bit value after the image offset at the locator holds the resource block offset.
         // It is pointed 9 bytes past the end of the file.
         Put32(f, locator + 4, static_cast<uint32_t>(f.size()) + 9);
         return f;
       },
       "resource block offset"},
      {"resource count too large",
       [&] {
         Bytes f = application;
         Put32(f, good.resourceBlockOffset, 0x00FFFFFF);
         return f;
       },
       "resource block is truncated"},
      {"64-bit",
       [&] {
         Bytes f = application;
         Put16(f, fileHeader, pe::MachineAmd64);
         return f;
       },
       "64-bit"},
      {"PE32+",
       [&] {
         Bytes f = application;
         Put16(f, optionalHeader, pe::OptionalHeaderMagicPe32Plus);
         return f;
       },
       "64-bit"},
      {".NET",
       [&] {
         Bytes f = application;
         // In a PE32 optional header the data directories start at byte 96, each 8 bytes (address
         // and size). Entry 14, the CLR runtime header, is given a nonzero address and size, which
         // marks the file as .NET.
         Put32(f, optionalHeader + 96 + 14 * 8, 0x1000);
         Put32(f, optionalHeader + 96 + 14 * 8 + 4, 72);
         return f;
       },
       ".NET assembly"},
      {"DOS", [&] { return dos; }, "a DOS program"},
      {"16-bit Windows", [&] { return win16; }, "16-bit Windows program"},
      {"DLL", [] { return ReadTestFile("test_library.dll"); }, "(DLL)"},
      {"resource directory outside",
       [&] {
         Bytes f = application;
         // Entry 2, the resource directory, is pointed far beyond the image, so reading resources
         // fails as damaged.
         Put32(f, optionalHeader + 96 + 2 * 8 + 4, 0x00100000);
         return f;
       },
       "damaged"},
      {"engine without a record", [&] { return engine; }, "nor an engine"},
      {"engine with two records",
       [&] {
         Bytes f = engine;
         // Each record is the marker followed by 8 bytes. Two of them make the locator ambiguous,
         // while the marker with only 5 bytes after it is cut off.
         for (int copy = 0; copy < 2; copy++) {
           f.insert(f.end(), std::begin(LocatorResourceMarker), std::end(LocatorResourceMarker));
           f.insert(f.end(), 8, 0);
         }
         return f;
       },
       "more than one locator record"},
      {"engine record cut off",
       [&] {
         Bytes f = engine;
         f.insert(f.end(), std::begin(LocatorResourceMarker), std::end(LocatorResourceMarker));
         f.insert(f.end(), 5, 0);
         return f;
       },
       "cut off"},
  };
  for (const Case& c : cases) {
    ProgramFile program;
    std::string reason = ReadProgramFile(c.file(), LocatorResourceMarker, program);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

TEST_F(ProgramFileTest, DecodesEveryKindOfIconImage) {
  PeResource group;
  ASSERT_EQ(FindPeResource(stub, info, PeResourceKey::Id(pe::ResourceTypeGroupIcon), PeResourceKey::Id(7), group),
            PeResourceLookup::Found);
  // Group 7 of the stub lists three images. Each is found by its id, and its decoded size must
  // match the group entry.
  std::vector<IconGroupEntry> entries = ReadIconGroup(PeResourceBytes(stub, group));
  ASSERT_EQ(entries.size(), 3u);
  std::vector<IconImage> images;
  for (const IconGroupEntry& entry : entries) {
    PeResource icon;
    ASSERT_EQ(FindPeResource(stub, info, PeResourceKey::Id(pe::ResourceTypeIcon), PeResourceKey::Id(entry.id), icon),
              PeResourceLookup::Found);
    IconImage image;
    ASSERT_TRUE(DecodeIconImage(PeResourceBytes(stub, icon), image)) << entry.width;
    EXPECT_EQ(image.width, entry.width);
    EXPECT_EQ(image.height, entry.height);
    images.push_back(image);
    // Damaged by a cut anywhere, a bitmap decodes or is refused, never read past its end.
    for (uint32_t size = 0; size < icon.size; size += 97) {
      IconImage cut;
      DecodeIconImage(PeResourceBytes(stub, icon).first(size), cut);
    }
  }
  // Pixels are stored row-major from the top row, packed as alpha << 24 | red << 16 | green << 8 |
  // blue.
  auto at = [](const IconImage& image, int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; };
  // 4 bits with a palette and a mask: the top row transparent, red left, blue right.
  EXPECT_EQ(at(images[0], 3, 0), 0x00000000u);
  EXPECT_EQ(at(images[0], 3, 1), 0xFFFF0000u);
  EXPECT_EQ(at(images[0], 12, 15), 0xFF0000FFu);
  // 32 bits with alpha: the left column transparent.
  EXPECT_EQ(at(images[1], 0, 4) >> 24, 0u);
  EXPECT_EQ(at(images[1], 5, 3), 0xFF000000u | (24u << 16) | (40u << 8) | 0x40u);
  // PNG.
  EXPECT_EQ(at(images[2], 0, 0) >> 24, 0u);
  EXPECT_EQ(at(images[2], 1, 1), 0xFF008000u);
}

// What the child checks once it runs as the program: 0 when everything holds.
int CheckRunningAsProgram(const std::string& path) {
  if (!RunAsProgram(path).empty()) return 1;
  if (ApplicationIconGroup() != 7 || ApplicationIcons().size() != 3) return 2;
  // Traces: asking for 8 gives the 16-pixel image and asking for 20 gives the 32-pixel one, the
  // smallest at least as large as asked. 256 exceeds every image and gives the largest, 48.
  const struct { int asked, given; } sizes[] = {{16, 16}, {8, 16}, {32, 32}, {20, 32}, {48, 48}, {256, 48}};
  for (const auto& size : sizes)
    if (ApplicationIcon(size.asked).width != size.given) return 3;
  char module[512];
  GetModuleFileNameA(nullptr, module, sizeof module);
  // The module name is written to stderr so the parent can match it against its regular
  // expression.
  fprintf(stderr, "%s", module);
  return 0;
}

// Running as a program changes the process's module for good, so it happens in a child.
TEST_F(ProgramFileTest, TheProgramsIconIsTheApplicationsIcon) {
  const std::string path = ::testing::TempDir() + "/program_file_test_app.exe";
  {
    const Bytes file = Application(stub);
    // The temporary stream is closed at the end of this block, before the child reads the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  }
  // _exit ends the child with the check's code. The regular expression needs the module name to be
  // a Z: path ending in the file's name.
  EXPECT_EXIT(_exit(CheckRunningAsProgram(path)), ::testing::ExitedWithCode(0),
              "^Z:\\\\.*\\\\program_file_test_app\\.exe$");
  std::remove(path.c_str());
}

}  // namespace
