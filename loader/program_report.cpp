/*
 * Builds the kwrun --info report of a program without running it. WriteProgramReport takes either
 * a folder of development files, read as four block files, or a program file loaded through
 * RunAsProgram, whose image is cut into the same four blocks. Windows executables also report
 * their version resource and icon, and every program file reports its locator. ReportCalls then
 * feeds the code and code fixup blocks to ReadImageCallNames, classifies each linked name against
 * the service table, and scans the data block with FindEmbeddedPlugins.
 */
#include "loader/program_report.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "loader/code_fixups.h"
#include "loader/service_table.h"
#include "platform/kernel/exit_status.h"
#include "platform/kernel/pe_image.h"
#include "platform/kernel/pe_resources.h"
#include "platform/kernel/pe_version_info.h"
#include "platform/kernel/program_module.h"
#include "platform/user/application_icon.h"

namespace {

constexpr uint32_t PluginNodeHeaderSize = 12;  // next, byte count, 4 unused bytes

uint32_t ReadWord(const uint8_t* bytes) {
  // Reads a little-endian 32-bit word. The top byte is widened before its shift of 24, so a byte
  // of 0x80 or more does not shift into the sign bit of int.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// The image's four blocks, wherever they came from.
struct ImageBlocks {
  // Both readers below fill these in the same order: code, code fixups, data, data relocations.
  std::vector<uint8_t> code, codeFixups, data, dataRelocations;
};

void ReportVersion(const kwplatform::ProgramModule& program, FILE* out) {
  kwplatform::PeResource resource;
  kwplatform::PeVersionInfo version;
  // Any failure prints the single "none" line: no version resource, a failed lookup, or version
  // data that can't be read.
  if (kwplatform::FindPeResource(program.bytes, program.file.pe, kwplatform::PeResourceKey::Id(16),
                                 kwplatform::PeResourceKey::Id(1), resource) != kwplatform::PeResourceLookup::Found ||
      !kwplatform::ReadPeVersionInfo(kwplatform::PeResourceBytes(program.bytes, resource), version)) {
    fprintf(out, "Version resource: none\n");
    return;
  }
  fprintf(out, "Version resource: file version %s, product version %s\n",
          version.fileVersion.empty() ? "none" : version.fileVersion.c_str(),
          version.productVersion.empty() ? "none" : version.productVersion.c_str());
  // Each string pair of the version resource follows on its own indented line.
  for (const auto& [name, value] : version.strings) fprintf(out, "  %s: %s\n", name.c_str(), value.c_str());
}

void ReportIcon(FILE* out) {
  std::vector<kwplatform::IconImage> icons = kwplatform::ApplicationIcons();
  if (icons.empty()) {
    fprintf(out, "Icon: none\n");
    return;
  }
  fprintf(out, "Icon: group %u,", kwplatform::ApplicationIconGroup());
  for (const kwplatform::IconImage& icon : icons) fprintf(out, " %dx%d", icon.width, icon.height);
  fprintf(out, "\n");
}

void ReportLocator(const kwplatform::ProgramModule& program, FILE* out) {
  const kwplatform::ProgramFile& file = program.file;
  fprintf(out, "Locator: at file offset %u: image offset %u, resource block offset ", file.locatorOffset,
          file.imageOffset);
  // NoProjectResources is the marker printed as 0xFFFFFFFF. It is tested again below to decide
  // whether a resource count is shown.
  if (file.resourceBlockOffset == kwplatform::NoProjectResources)
    fprintf(out, "none (0xFFFFFFFF)\n");
  else
    fprintf(out, "%u\n", file.resourceBlockOffset);
  fprintf(out, "Image: %u bytes: code %u, code fixups %u, data %u, data relocations %u\n", file.imageSize,
          file.blocks.code, file.blocks.codeFixups, file.blocks.data, file.blocks.dataRelocations);
  if (file.resourceBlockOffset == kwplatform::NoProjectResources)
    fprintf(out, "Project resources: none\n");
  else
    fprintf(out, "Project resources: %u\n", file.resourceCount);
}

ImageBlocks BlocksOfProgram(const kwplatform::ProgramModule& program) {
  ImageBlocks blocks;
  // The blocks lie back to back from imageOffset, each behind a 32-bit size. With imageOffset 100
  // and a code size of 8, the code is bytes 104 to 111 and the fixup block's size is read at 112.
  uint64_t position = program.file.imageOffset;
  for (std::vector<uint8_t>* block : {&blocks.code, &blocks.codeFixups, &blocks.data, &blocks.dataRelocations}) {
    // ReadProgramFile checked that every block lies in the file.
    uint32_t size = ReadWord(program.bytes.data() + position);
    position += 4;
    block->assign(program.bytes.begin() + static_cast<long>(position),
                  program.bytes.begin() + static_cast<long>(position + size));
    position += size;
  }
  return blocks;
}

bool BlocksOfFolder(const std::string& folder, ImageBlocks& blocks, std::string& missing) {
  const std::pair<const char*, std::vector<uint8_t>*> files[] = {{"code1.dat", &blocks.code},
                                                                 {"code2.dat", &blocks.codeFixups},
                                                                 {"data1.dat", &blocks.data},
                                                                 {"data2.dat", &blocks.dataRelocations}};
  for (const auto& [name, block] : files) {
    // Stops at the first file that can't be read and names it in missing. Blocks read before it
    // keep their bytes.
    if (!kwplatform::ReadHostFile(folder + "/" + name, *block)) {
      missing = name;
      return false;
    }
  }
  return true;
}

// Engine services, library routines and plug-in members, with the services this engine lacks.
void ReportCalls(const ImageBlocks& blocks, FILE* out) {
  ImageCallNames calls = ReadImageCallNames(blocks.code, blocks.codeFixups);
  uint32_t sites = 0, services = 0, routines = 0, members = 0;
  std::vector<std::string> libraryRoutines, lacking;
  // Every name's sites count toward the total, and the text's prefix picks the bucket. "!X" is
  // tested before the plain "!" because it also starts with "!".
  for (const ImageCallNames::Name& name : calls.names) {
    sites += name.sites;
    if (name.text.compare(0, 2, "!X") == 0) {
      routines++;
      libraryRoutines.push_back(name.text.substr(2));
    } else if (!name.text.empty() && name.text[0] == '!') {
      members++;
    } else {
      services++;
      // Bare names are engine services. A negative slot means the service table has no such name,
      // and a row that is not implemented means the engine knows the name but lacks the service.
      int slot = FindServiceSlot(name.text.c_str());
      if (slot < 0)
        lacking.push_back(name.text + " (not in this engine)");
      else if (!ServiceRowImplemented(slot))
        lacking.push_back(name.text + " (not built yet)");
    }
  }
  fprintf(out, "Call sites: %u, to %zu names: %u engine services, %u library routines, %u plug-in members\n", sites,
          calls.names.size(), services, routines, members);
  // A damaged stream or chain still reports the names read before the damage.
  if (!calls.problem.empty()) fprintf(out, "Damaged: %s\n", calls.problem.c_str());
  if (!libraryRoutines.empty()) {
    fprintf(out, "Library routines:");
    for (const std::string& routine : libraryRoutines) fprintf(out, " %s", routine.c_str());
    fprintf(out, "\n");
  }
  std::vector<FoundPlugin> plugins = FindEmbeddedPlugins(blocks.data);
  if (plugins.empty()) fprintf(out, "Plug-ins: none\n");
  for (const FoundPlugin& plugin : plugins)
    fprintf(out, "Plug-in: %s (%u bytes)\n", plugin.fileName.c_str(), plugin.size);
  if (lacking.empty()) fprintf(out, "Services this engine lacks: none\n");
  for (const std::string& name : lacking) fprintf(out, "Service this engine lacks: %s\n", name.c_str());
}

// Rejects control bytes, DEL and both path separators, so the name can stand as a file name. An
// empty name is never accepted.
bool IsPrintableName(const uint8_t* name, uint32_t length) {
  for (uint32_t index = 0; index < length; index++)
    if (name[index] < 0x20 || name[index] == 0x7F || name[index] == '/' || name[index] == '\\') return false;
  return length > 0;
}

}  // namespace

ImageCallNames ReadImageCallNames(std::span<const uint8_t> code, std::span<const uint8_t> codeFixups) {
  ImageCallNames result;
  // positions maps each name to its index in result.names. Names therefore keep the order in which
  // they first appear, while repeats merge: two chain records for one name with 3 and 2 sites give
  // one entry of 5.
  std::map<std::string, size_t> positions;
  uint32_t position = 0;
  CodeFixupRecord record;
  for (;;) {
    CodeFixupRead read =
        ReadCodeFixupRecord(codeFixups.data(), static_cast<uint32_t>(codeFixups.size()), position, record);
    if (read == CodeFixupRead::End) break;
    // A cut-off record ends the read with the problem recorded; the names read so far are kept.
    if (read == CodeFixupRead::Truncated) {
      result.problem = "a code fixup record cut off at stream offset " + std::to_string(record.start);
      break;
    }
    // Only chain records name a call target; every other record is counted as a data reference.
    if (record.kind != image_format::ChainRecord) {
      result.dataReferences++;
      continue;
    }
    uint32_t sites = 0;
    std::string name(record.name, record.nameLength);
    // Sites counted before a chain leaves the code still count. This chain problem is recorded
    // only while no problem has been recorded yet.
    if (!WalkCallChain(code.data(), static_cast<uint32_t>(code.size()), record.word, [&](uint32_t) { sites++; }) &&
        result.problem.empty())
      result.problem = "the call chain of " + name + " leaves the code";
    auto [entry, added] = positions.try_emplace(name, result.names.size());
    if (added)
      result.names.push_back({name, sites});
    else
      result.names[entry->second].sites += sites;
  }
  return result;
}

std::vector<FoundPlugin> FindEmbeddedPlugins(std::span<const uint8_t> data) {
  std::vector<FoundPlugin> plugins;
  const uint8_t mz[] = {'M', 'Z'};
  // Every "MZ" pair in the data is a candidate library start. This includes pairs inside a library
  // already found, since the search resumes one byte further on.
  for (auto at = data.begin(); (at = std::search(at, data.end(), mz, mz + 2)) != data.end(); ++at) {
    const uint64_t library = static_cast<uint64_t>(at - data.begin());
    // The name's length byte stands just before the name, the header before that.
    for (uint32_t nameLength = 1; nameLength <= 255; nameLength++) {
      // A node must fit before the library: 12 header bytes, the length byte and the name. Once
      // one length doesn't fit, no longer length will.
      if (library < PluginNodeHeaderSize + 1 + nameLength) break;
      // Example: a library at offset 200 with a 10-byte name puts the node at 177, the length byte
      // at 189, the name at 190 to 199 and the byte count word at 181.
      const uint64_t node = library - nameLength - 1 - PluginNodeHeaderSize;
      if (data[node + PluginNodeHeaderSize] != nameLength) continue;
      const uint32_t byteCount = ReadWord(data.data() + node + 4);
      // The byte count less nameLength + 5 is the library's size, so a byte count of 1015 with a
      // 10-byte name gives 1000. The lower bound is checked first, which keeps the subtraction
      // from wrapping. The size must also fit between the library and the end of the data.
      if (byteCount < nameLength + 5 || byteCount - (nameLength + 5) > data.size() - library) continue;
      const uint32_t size = byteCount - (nameLength + 5);
      kwplatform::PeImageInfo info;
      if (!IsPrintableName(data.data() + node + PluginNodeHeaderSize + 1, nameLength) ||
          kwplatform::ReadPeHeaders(data.subspan(library, size), info) != kwplatform::PeError::None)
        continue;
      plugins.push_back(
          {std::string(reinterpret_cast<const char*>(data.data()) + node + PluginNodeHeaderSize + 1, nameLength),
           size});
      // The first name length that yields a valid node wins for this library.
      break;
    }
  }
  return plugins;
}

int WriteProgramReport(const std::string& program, FILE* out) {
  struct stat status;
  ImageBlocks blocks;
  // A folder is read as development files. Anything else, including a path that stat can't read,
  // goes to RunAsProgram.
  if (stat(program.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::string missing;
    if (!BlocksOfFolder(program, blocks, missing)) {
      fprintf(stderr, "kwrun: %s: a folder without the development files (no %s)\n", program.c_str(), missing.c_str());
      return kwplatform::ExitLoadFailure;
    }
    fprintf(out, "Program: %s\nKind: development files\n", program.c_str());
    ReportCalls(blocks, out);
    return kwplatform::ExitNormal;
  }
  // A non-empty reason means the file carries no application. It goes to standard error, and the
  // load failure status is returned.
  std::string reason = kwplatform::RunAsProgram(program);
  if (!reason.empty()) {
    fprintf(stderr, "kwrun: %s: %s\n", program.c_str(), reason.c_str());
    return kwplatform::ExitLoadFailure;
  }
  // After a successful RunAsProgram, the loaded program is reached through CurrentProgram, and its
  // windowsPath is the name the report shows.
  const kwplatform::ProgramModule& module = *kwplatform::CurrentProgram();
  fprintf(out, "Program: %s\n", module.windowsPath.c_str());
  if (module.file.kind == kwplatform::ProgramFileKind::WindowsExecutable) {
    fprintf(out, "Kind: Windows executable (PE32, i386)\n");
    ReportVersion(module, out);
    ReportIcon(out);
  } else {
    fprintf(out, "Kind: engine executable with an application appended\n");
  }
  ReportLocator(module, out);
  // The program's image gets the same call report as a folder, from blocks copied out of the file.
  ReportCalls(BlocksOfProgram(module), out);
  return kwplatform::ExitNormal;
}
