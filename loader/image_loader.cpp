// Finding and reading the application image: appended to the engine executable (located by the
// "PICKLE"/101 resource) or, in the development form, in loose files of the current directory.
#include <cstring>
#include <string>

#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "loader/application_image.h"
#include "loader/code_fixups.h"
#include "loader/data_relocations.h"

namespace {

// Value of resourceBlockOffset that makes LocateProjectResource find nothing; 0 instead selects
// the development file data3.dat.
constexpr uint32_t NoResourceBlock = 0xFFFFFFFF;
constexpr WORD LocatorResourceId = 101;

uint32_t ReadLittleEndian(const uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint32_t ReadBigEndian(const uint8_t* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

// The folder of the development files: empty for the current directory, else a Windows path
// ending with a backslash.
std::string developmentFolder;

// developmentFolder is either empty or ends with a backslash, so plain concatenation gives
// "C:\app\code1.dat" or a name relative to the current directory.
std::string DevelopmentFile(const char* name) { return developmentFolder + name; }

// One of the four image blocks; the caller sets executable before reading, and it chooses the
// allocator.
struct RawBlock {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  bool executable = false;
};

// A zero size still allocates one byte, so an empty block still gets a non-null pointer. The code
// block is made writable as well as executable because fixups patch it before it runs.
uint8_t* AllocateBlock(uint32_t size, bool executable) {
  if (!executable) return static_cast<uint8_t*>(PlatformAlloc(size ? size : 1));
  // Application code runs in place from the code block: it must be executable memory.
  void* block = VirtualAlloc(nullptr, size ? size : 1, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
  if (block == nullptr) OutOfMemory();
  return static_cast<uint8_t*>(block);
}

// A zero size skips the read; otherwise any short read counts as failure.
bool ReadExactly(HFILE file, void* buffer, uint32_t size) {
  return size == 0 || _lread(file, buffer, size) == size;
}

// Reads a block of the given size from the file's position; the size never exceeds what the
// file still holds, so a damaged length cannot ask for gigabytes.
bool ReadBlock(HFILE file, uint32_t size, uint32_t available, RawBlock* block) {
  // available is what remains of the file from the current position; a length larger than that
  // fails before any allocation.
  if (size > available) return false;
  block->size = size;
  block->bytes = AllocateBlock(size, block->executable);
  return ReadExactly(file, block->bytes, size);
}

// Seeks back to the start so the caller reads from offset 0; false when either seek fails.
bool FileSize(HFILE file, uint32_t* size) {
  LONG end = _llseek(file, 0, FILE_END);
  if (end < 0 || _llseek(file, 0, FILE_BEGIN) != 0) return false;
  *size = static_cast<uint32_t>(end);
  return true;
}

// GetModuleFileNameA returns the buffer size when the path was cut short, so a length equal to
// size counts as failure.
bool EnginePath(char* path, DWORD size) {
  DWORD length = GetModuleFileNameA(nullptr, path, size);
  return length > 0 && length < size;
}

// The locator: the image offset and the resource block offset, or false for the development
// form (no resource, an unpatched "PICK" record, or an image offset of 0).
bool ReadLocator(uint32_t* imageOffset, uint32_t* resourceOffset) {
  // The locator is two little-endian words, the image offset and then the resource block offset. A
  // record still starting with "PICK" has not been patched with offsets and means the development
  // form.
  HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(LocatorResourceId), "PICKLE");
  if (resource == nullptr || SizeofResource(nullptr, resource) < 8) return false;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
  if (bytes == nullptr || memcmp(bytes, "PICK", 4) == 0) return false;
  *imageOffset = ReadLittleEndian(bytes);
  *resourceOffset = ReadLittleEndian(bytes + 4);
  return *imageOffset != 0;
}

RuntimeString* CouldNotRead(const char* what) {
  return StringJoin({"The application could not be loaded because ", what, " could not be read."});
}

// The four blocks follow imageOffset, each as a little-endian length word followed by its bytes,
// in the order code, code fixups, data, data relocations. position tracks the file position so
// each length is bounded by what remains. Example: with fileSize 1000 and imageOffset 900, 96
// bytes remain after the first length word, so a length of 200 fails.
bool ReadProductionForm(uint32_t imageOffset, RawBlock blocks[4], RuntimeString** message) {
  char path[512];
  HFILE file = EnginePath(path, sizeof path) ? _lopen(path, OF_READ) : HFILE_ERROR;
  uint32_t fileSize = 0;
  bool read = file != HFILE_ERROR && FileSize(file, &fileSize) && imageOffset <= fileSize &&
              _llseek(file, static_cast<LONG>(imageOffset), FILE_BEGIN) == static_cast<LONG>(imageOffset);
  uint32_t position = imageOffset;
  for (int index = 0; read && index < 4; index++) {
    uint8_t length[4];
    // read is chained so the first failure ends the loop; every failure gives the same message.
    read = fileSize - position >= 4 && ReadExactly(file, length, 4);
    position += 4;
    read = read && ReadBlock(file, ReadLittleEndian(length), fileSize - position, &blocks[index]);
    position += blocks[index].size;
  }
  // Once opened, the file is closed on every path.
  if (file != HFILE_ERROR) _lclose(file);
  if (!read) *message = CouldNotRead("the application image in the engine file");
  return read;
}

// A development file is read whole, so its own size bounds the read.
bool ReadWholeFile(const char* name, RawBlock* block, RuntimeString** message) {
  HFILE file = _lopen(DevelopmentFile(name).c_str(), OF_READ);
  uint32_t size = 0;
  bool read = file != HFILE_ERROR && FileSize(file, &size) && ReadBlock(file, size, size, block);
  if (file != HFILE_ERROR) _lclose(file);
  if (!read) *message = StringJoin({"The application could not be loaded because the file ", name, " could not be read."});
  return read;
}

// Blocks in image order: code, code fixups, data, data relocations.
bool ReadDevelopmentForm(RawBlock blocks[4], RuntimeString** message) {
  const char* names[4] = {"code1.dat", "code2.dat", "data1.dat", "data2.dat"};
  for (int index = 0; index < 4; index++)
    if (!ReadWholeFile(names[index], &blocks[index], message)) return false;
  return true;
}

// The bases and sizes are recorded before fixups run because code fixups add the data base to code
// words. Code fixups then run before data relocations, and both patch the blocks in place.
bool LinkImage(ApplicationImage& image, RawBlock blocks[4], RuntimeString** message) {
  image.codeBase = blocks[0].bytes;
  image.codeSize = blocks[0].size;
  image.dataBase = blocks[2].bytes;
  image.dataSize = blocks[2].size;
  if (!ApplyCodeFixups(image, blocks[1].bytes, blocks[1].size, message)) return false;
  if (!ApplyDataRelocations(image, blocks[3].bytes, blocks[3].size)) {
    *message = StringFromCString(
        "The application could not be loaded because its image is damaged (data relocation past the data block).");
    return false;
  }
  return true;
}

}  // namespace

// One image per process, created on first use; the loaded code and data stay reachable through it.
ApplicationImage& TheApplicationImage() {
  static ApplicationImage image;
  return image;
}

// Example: "C:\app" becomes "C:\app\"; an empty folder stays empty, which means the current
// directory.
void SetDevelopmentFolder(const char* windowsFolder) {
  developmentFolder = windowsFolder;
  if (!developmentFolder.empty() && developmentFolder.back() != '\\') developmentFolder += '\\';
}

bool EngineCarriesApplication() {
  uint32_t imageOffset = 0;
  uint32_t resourceOffset = 0;
  return ReadLocator(&imageOffset, &resourceOffset);
}

void ShowLoadFailure(const char* message) { MessageBoxA(nullptr, message, "KW App", MB_OK); }

bool ReadAndLinkApplicationImage(RuntimeString** message) {
  ApplicationImage& image = TheApplicationImage();
  RawBlock blocks[4];
  // Block 0 is the code block, the only block allocated as executable memory.
  blocks[0].executable = true;
  *message = nullptr;
  uint32_t imageOffset = 0;
  uint32_t resourceOffset = 0;
  bool production = ReadLocator(&imageOffset, &resourceOffset);
  // The development form stores 0, which LocateProjectResource maps to data3.dat in the
  // development folder.
  image.resourceBlockOffset = production ? resourceOffset : 0;
  bool linked = (production ? ReadProductionForm(imageOffset, blocks, message) : ReadDevelopmentForm(blocks, message)) &&
                LinkImage(image, blocks, message);
  // The streams are not needed once applied.
  PlatformFree(blocks[1].bytes);
  // The fixup and relocation streams are freed whether or not linking succeeded; the code and data
  // blocks are kept.
  PlatformFree(blocks[3].bytes);
  if (!linked) return false;
  // Data word 0 is the entry routine; it must lie in the code block.
  uint32_t entry = image.dataSize >= 8 ? ReadLittleEndian(image.dataBase) : 0;
  uint32_t codeStart = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image.codeBase));
  if (entry < codeStart || entry - codeStart >= image.codeSize) {
    *message = StringFromCString(
        "The application could not be loaded because its image is damaged (no entry routine in the code).");
    return false;
  }
  return true;
}

// Data word 1 after relocation, or 0 when the data block is shorter than two words.
uint32_t ProjectTableAddress() {
  ApplicationImage& image = TheApplicationImage();
  return image.dataSize >= 8 ? ReadLittleEndian(image.dataBase + 4) : 0;
}

// The entry routine's return value is ignored; true means the routine was called and has returned.
bool LoadApplicationImage() {
  RuntimeString* message = nullptr;
  if (!ReadAndLinkApplicationImage(&message)) {
    ShowLoadFailure(StringCText(message));
    StringRelease(message);
    return false;
  }
  using EntryRoutine = int (*)();
  uintptr_t entry = ReadLittleEndian(TheApplicationImage().dataBase);
  reinterpret_cast<EntryRoutine>(entry)();
  return true;
}

// resourceFile is opened on the first call and stays open for the process; later calls reuse it
// and seek again, so a caller must not close the handle it gets back. Indices start at 1.
bool LocateProjectResource(int32_t index, HFILE* file, uint32_t* offset) {
  static HFILE resourceFile = HFILE_ERROR;
  ApplicationImage& image = TheApplicationImage();
  if (image.resourceBlockOffset == NoResourceBlock || index < 1) return false;
  if (resourceFile == HFILE_ERROR) {
    char path[512];
    if (image.resourceBlockOffset != 0)
      resourceFile = EnginePath(path, sizeof path) ? _lopen(path, OF_READ) : HFILE_ERROR;
    else
      resourceFile = _lopen(DevelopmentFile("data3.dat").c_str(), OF_READ);
    // A failed open leaves resourceFile at HFILE_ERROR, so the next call tries again.
    if (resourceFile == HFILE_ERROR) return false;
  }
  uint32_t block = image.resourceBlockOffset;
  uint8_t word[4];
  if (_llseek(resourceFile, static_cast<LONG>(block), FILE_BEGIN) != static_cast<LONG>(block) ||
      !ReadExactly(resourceFile, word, 4))
    return false;
  // Unlike the image blocks, the resource block is big-endian: a count word, then count offset
  // words, then the data those offsets point into.
  uint32_t count = ReadBigEndian(word);
  // Accepts indices 1 through count.
  if (static_cast<uint32_t>(index) > count) return false;
  // Example: block 0, count 3 and index 2 read the entry at offset 8; an entry value of 50 gives 0
  // + 4*3 + 4 + 50 = 66 as the resource's offset.
  uint32_t entry = block + 4 * static_cast<uint32_t>(index);
  if (_llseek(resourceFile, static_cast<LONG>(entry), FILE_BEGIN) != static_cast<LONG>(entry) ||
      !ReadExactly(resourceFile, word, 4))
    return false;
  *file = resourceFile;
  *offset = block + 4 * count + 4 + ReadBigEndian(word);
  return true;
}
