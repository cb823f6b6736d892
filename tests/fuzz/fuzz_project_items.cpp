// Feeds the start's readers of the project table arbitrary bytes: the settings stream on its own,
// or a data block (placed as fixed_image.h says) whose item table is processed item by item
// (pictures, the menu bar, movies, the settings stream, instances of project classes, sounds,
// cursors, database references). Nothing may be read outside the block, and every object the
// items made is released again.
//
// Input: byte 0 even: the rest is a settings stream; odd: the rest is the data block, whose
// first word is the offset of the item table. Project classes: 0 MenuItem, 1 QuitMenuItem,
// 2 Object, 3 Date (those of fuzz_menu_bar first, so that its blocks serve here too).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/application_image.h"
#include "loader/builtin_classes.h"
#include "loader/project_items.h"
#include "loader/startup.h"
#include "tests/fuzz/fixed_image.h"
#include "ui/menu_commands.h"
#include "ui/menu_model.h"

namespace {

void Setup() {
  RegisterCoreBuiltInClasses();
  InstallMenus();
  static ClassRecord* classes[] = {FindClassByName("MenuItem"), FindClassByName("QuitMenuItem"), ObjectClass(),
                                   FindClassByName("Date")};
  SetProjectClasses(classes, 4);
  // Cursors find no resource block here; fuzz_cursor_resources reads that.
  TheApplicationImage().resourceBlockOffset = 0xFFFFFFFF;
}

void FreeSettings(ApplicationSettings& settings) {
  while (DocumentFileType* type = settings.fileTypes) {
    settings.fileTypes = type->next;
    for (RuntimeString* text : {type->name, type->macCreator, type->macType, type->extensions}) StringRelease(text);
    SmallFree(type, sizeof *type);
  }
  StringRelease(settings.mdiCaption);
  settings.mdiCaption = nullptr;
}

// Objects made since newest (instances stored in the block's variables, which hold 32 bits of a
// pointer in this build), released.
void ReleaseObjectsSince(RuntimeObject* newest) {
  std::vector<RuntimeObject*> made;
  for (RuntimeObject* object = NewestLiveObject(); object && object != newest; object = object->next)
    made.push_back(object);
  for (RuntimeObject* object : made) RuntimeUnlockObject(object);
}

// Reads the input once; true when every object and small block it made was given back.
bool ReadsWithoutLeaking(const uint8_t* input, size_t size) {
  const int32_t objectsBefore = LiveObjectCount();
  const int32_t bytesBefore = SmallBytesInUse();
  ApplicationSettings settings;
  if ((input[0] & 1) == 0) {
    // An exact-size copy, so that the sanitizer sees any read past its end.
    std::vector<uint8_t> stream(input + 1, input + size);
    ReadSettingsStream(stream.data(), static_cast<uint32_t>(stream.size()), &settings);
  } else {
    ImageMemory image;
    if (size < 5 || !fuzzimage::PlaceImage(input + 1, size - 1, &image)) return true;
    uint32_t table;
    memcpy(&table, input + 1, 4);
    RuntimeObject* newest = NewestLiveObject();
    RuntimeString* message = nullptr;
    ProcessProjectItems(image, static_cast<uint32_t>(fuzzimage::DataAddress) + table, &settings, &message);
    StringRelease(message);
    ForgetProjectItemsForTesting();
    DestroyMenuBar();
    ReleaseObjectsSince(newest);
  }
  FreeSettings(settings);
  return LiveObjectCount() == objectsBefore && SmallBytesInUse() == bytesBefore;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size < 1) return 0;
  // What a first use makes once and keeps (a class, a cache) is no leak: a second reading of
  // the same input must give everything back.
  if (!ReadsWithoutLeaking(input, size) && !ReadsWithoutLeaking(input, size)) abort();
  return 0;
}
