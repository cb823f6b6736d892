// Feeds the project resource block arbitrary bytes (as the development form's data3.dat) and
// makes the cursor items of a project table from it: each item's resource number is looked up in
// the block and its 68-byte cursor record read. A cursor is made exactly when the block places a
// whole record inside the file (worked out without 32-bit wrapping), with the hot spot the record
// gives; nothing else is read.
//
// Input: byte 0 gives the number of cursor items (1 to 8), then each item's resource number
// (4 bytes, little-endian), then the resource block.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/application_image.h"
#include "loader/builtin_classes.h"
#include "loader/project_items.h"
#include "loader/startup.h"
#include "platform/kernel/paths.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"
#include "system/mouse_cursor.h"
#include "tests/fuzz/fixed_image.h"

namespace {

// The development folder that holds data3.dat, removed when the fuzzer ends.
const std::string& HostFolder() {
  static const std::string folder = "/tmp/kw_fuzz_cursor_resources_" + std::to_string(getpid());
  static const int removal = atexit([] {
    unlink((HostFolder() + "/data3.dat").c_str());
    rmdir(HostFolder().c_str());
  });
  (void)removal;
  return folder;
}

uint32_t Big32(const std::string& bytes, uint64_t at) {
  uint32_t value = 0;
  for (int index = 0; index < 4; index++) value = value << 8 | static_cast<uint8_t>(bytes[at + index]);
  return value;
}

// Where resource number index starts in the block, or -1 when the block places no whole cursor
// record there (with 64-bit arithmetic: numbers that would wrap in 32 bits place nothing).
int64_t CursorOffset(const std::string& block, uint32_t index) {
  if (index < 1 || block.size() < 4) return -1;
  uint64_t count = Big32(block, 0);
  if (index > count) return -1;
  uint64_t entry = 4ull * index;
  if (entry + 4 > block.size()) return -1;
  uint64_t offset = 4 * count + 4 + Big32(block, entry);
  return offset + 68 <= block.size() ? static_cast<int64_t>(offset) : -1;
}

void WriteResourceFile(const std::string& block) {
  static const std::string path = kwplatform::WindowsPathFromHostPath(HostFolder() + "/data3.dat");
  // Through the layer, so that the handle the loader keeps open sees the new bytes.
  HFILE file = _lcreat(path.c_str(), 0);
  if (file == HFILE_ERROR || _lwrite(file, block.data(), static_cast<UINT>(block.size())) != block.size() ||
      _lclose(file) != 0)
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  static const bool ready = [] {
    RegisterCoreBuiltInClasses();
    mkdir(HostFolder().c_str(), 0700);
    SetDevelopmentFolder(kwplatform::WindowsPathFromHostPath(HostFolder()).c_str());
    TheApplicationImage().resourceBlockOffset = 0;
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  const uint32_t items = input[0] % 8 + 1;
  if (size < 1 + 4 * items) return 0;
  std::vector<uint32_t> numbers(items);
  memcpy(numbers.data(), input + 1, 4 * items);
  const std::string block(reinterpret_cast<const char*>(input + 1 + 4 * items), size - 1 - 4 * items);
  WriteResourceFile(block);

  // The item table: the count, the item addresses, then each item {kind 9, resource number}.
  const uint32_t base = static_cast<uint32_t>(fuzzimage::DataAddress);
  std::vector<uint32_t> words = {items};
  for (uint32_t item = 0; item < items; item++) words.push_back(base + 4 * (1 + items + 2 * item));
  for (uint32_t number : numbers) words.insert(words.end(), {9, number});
  ImageMemory image;
  if (!fuzzimage::PlaceImage(reinterpret_cast<const uint8_t*>(words.data()), 4 * words.size(), &image)) return 0;
  ApplicationSettings settings;
  RuntimeString* message = nullptr;
  if (!ProcessProjectItems(image, base, &settings, &message)) abort();

  for (uint32_t item = 0; item < items; item++) {
    RuntimeObject* cursor = RuntimeProjectObject(static_cast<int32_t>(item + 1));
    CursorRecord* record = MouseCursorRecord(cursor);
    const int64_t offset = CursorOffset(block, numbers[item]);
    kwtesting::CursorDescription description;
    if ((record != nullptr) != (offset >= 0)) abort();
    if (record && (!kwtesting::DescribeCursor(record->cursor, &description) ||
                   description.hotSpotY != static_cast<int16_t>(Big32(block, offset + 64) >> 16) ||
                   description.hotSpotX != static_cast<int16_t>(Big32(block, offset + 64)))) {
      abort();
    }
    // The record and the cursor outlive the object in the engine; here they go with it.
    if (record) {
      DestroyCursor(record->cursor);
      GuardedFree(record);
      memset(reinterpret_cast<char*>(cursor) + sizeof(RuntimeObject), 0, sizeof record);
    }
    RuntimeUnlockObject(cursor);
  }
  ForgetProjectItemsForTesting();
  return 0;
}
