// Feeds window creation arbitrary description blocks as the application's data block holds them
// (placed as fixed_image.h says): the window's properties, its controls of every built-in class
// with theirs, and binding records, then its panes, its painting and its closing. Nothing may be
// read outside the block (whatever its length word says), and once the window is closed every
// object and small block it made must have been given back.
//
// Input: the block, its 32-bit length word first. Project classes: 0 Window, then each built-in
// control class (kControlClasses), the binders, and Object, which is no window.
//
// The seeds are made by this program: KW_FUZZ_WRITE_SEEDS=FOLDER fuzz_window_blocks writes them
// (every settable property of each class with a value of its type) and ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/application_image.h"
#include "loader/builtin_classes.h"
#include "platform/testing/testing.h"
#include "tests/fuzz/fixed_image.h"
#include "tests/ui/description_block.h"
#include "ui/window_creation.h"
#include "ui/window_lifecycle.h"
#include "ui/window_system.h"
#include "ui/window_view.h"

namespace {

const char* const kProjectClassNames[] = {
    "Window",         "PushButton",   "CheckBox",     "RadioButton", "Listbox",   "EditField",  "Line",
    "ScrollBar",      "Slider",       "StaticText",   "GroupBox",    "Rectangle", "Oval",       "RoundRectangle",
    "Canvas",         "PopupMenu",    "ProgressBar",  "TabPanel",    "Timer",     "NotePlayer", "MoviePlayer",
    "enablingBinder", "stringBinder", "actionBinder", "listBinder",  "Object",
};
constexpr int32_t kFirstControl = 1;
constexpr int32_t kControlCount = 20;  // PushButton to MoviePlayer
constexpr int32_t kEnablingBinder = 21;

std::vector<ClassRecord*>& ProjectClasses() {
  static std::vector<ClassRecord*> classes;
  return classes;
}

void Setup() {
  InstallWindowSystem();
  RegisterPaneWindowClasses();
  RegisterCoreBuiltInClasses();
  for (const char* name : kProjectClassNames) {
    ClassRecord* found = FindClassByName(name);
    if (found == nullptr) {
      fprintf(stderr, "fuzz_window_blocks: no class %s\n", name);
      abort();
    }
    ProjectClasses().push_back(found);
  }
  SetProjectClasses(ProjectClasses().data(), static_cast<int32_t>(ProjectClasses().size()));
}

// Creates, paints and closes one window; true when it gave back every object and small block.
bool CreatesWithoutLeaking(const uint8_t* input, size_t size) {
  const int32_t objectsBefore = LiveObjectCount();
  const int32_t bytesBefore = SmallBytesInUse();
  ImageMemory image;
  if (!fuzzimage::PlaceImage(input, size, &image)) return true;
  ApplicationImage& application = TheApplicationImage();
  application.dataBase = const_cast<uint8_t*>(image.data);
  application.dataSize = image.dataSize;
  RuntimeObject* window = RuntimeCreateWindow(image.data, nullptr);
  kwtesting::PumpMessages();
  if (window) {
    RuntimeCloseWindow(window);
    RuntimeUnlockObject(window);
  }
  CloseAllWindows();
  kwtesting::PumpMessages();
  application.dataBase = nullptr;
  application.dataSize = 0;
  return LiveObjectCount() == objectsBefore && SmallBytesInUse() == bytesBefore;
}

// Seeds.

using windowtest::BlockWriter;
using PropertyPairs = windowtest::Pairs;

// Every property of the class chain that text can set, with a value of its type.
PropertyPairs SettableProperties(const ClassRecord* classRecord) {
  PropertyPairs pairs;
  for (const ClassRecord* current = classRecord; current; current = current->superclass) {
    for (const PropertyNode* property = current->properties; property; property = property->next) {
      if (property->setter == nullptr) continue;
      const std::string name(StringCText(property->name), static_cast<size_t>(StringLength(property->name)));
      const char* type = IntrinsicTypeName(property->type);
      const std::string typeName = type ? type : "";
      std::string value = property->type && property->type->kind == ClassTypeKind ? "1"
                          : typeName == "String"                                  ? "Some text"
                          : typeName == "Boolean"                                 ? "True"
                          : typeName == "Color"                                   ? "16711680"
                          : typeName == "Integer"                                 ? "3"
                                                                                  : "";
      if (!value.empty()) pairs.emplace_back(name, value);
    }
  }
  return pairs;
}

PropertyPairs Placed(const std::string& name, int left, int top, PropertyPairs more = {}) {
  PropertyPairs pairs = {
      {"Name", name}, {"Left", std::to_string(left)}, {"Top", std::to_string(top)}, {"Width", "80"}, {"Height", "24"}};
  pairs.insert(pairs.end(), more.begin(), more.end());
  return pairs;
}

void WriteSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& block) {
  FILE* file = fopen((folder + "/" + name).c_str(), "wb");
  if (file == nullptr || fwrite(block.data(), 1, block.size(), file) != block.size() || fclose(file) != 0) {
    fprintf(stderr, "fuzz_window_blocks: cannot write %s/%s\n", folder.c_str(), name.c_str());
    exit(1);
  }
}

// A window's head: its property count, its class and its properties.
void Window(BlockWriter& writer, const PropertyPairs& pairs) {
  writer.Integer(static_cast<int32_t>(pairs.size())).Integer(0).Properties(pairs);
}

// A control record: its class, its property count and its properties.
void Control(BlockWriter& writer, int32_t classIndex, const PropertyPairs& pairs) {
  writer.Integer(classIndex).Integer(static_cast<int32_t>(pairs.size())).Properties(pairs);
}

void WriteSeeds(const std::string& folder) {
  const PropertyPairs window = {{"Title", "Seed"}, {"Left", "20"}, {"Top", "40"}, {"Width", "400"}, {"Height", "300"}};
  // Every control class once, placed apart, with its settable properties.
  BlockWriter all;
  Window(all, window);
  all.Integer(kControlCount);
  for (int32_t index = 0; index < kControlCount; index++)
    Control(all, kFirstControl + index,
            Placed("Control" + std::to_string(index), 10 + index % 4 * 90, 10 + index / 4 * 30,
                   SettableProperties(ProjectClasses()[kFirstControl + index])));
  all.Integer(0);
  WriteSeed(folder, "every_control", all.Block());

  // Each control class alone, with its settable properties.
  for (int32_t index = 0; index < kControlCount; index++) {
    BlockWriter one;
    Window(one, {});
    one.Integer(1);
    Control(one, kFirstControl + index,
            Placed("Only", 10, 10, SettableProperties(ProjectClasses()[kFirstControl + index])));
    one.Integer(0);
    WriteSeed(folder, std::string("control_") + kProjectClassNames[kFirstControl + index], one.Block());
  }

  // The window's own settable properties, and no controls.
  BlockWriter own;
  Window(own, SettableProperties(ProjectClasses()[0]));
  own.Integer(0).Integer(0);
  WriteSeed(folder, "window_properties", own.Block());

  // A check box that enables a push button through a binding record, and two controls of one
  // name whose indexes make a control array.
  BlockWriter bound;
  Window(bound, {});
  bound.Integer(4);
  Control(bound, 2, Placed("Agree", 10, 10));
  Control(bound, 1, Placed("Go", 10, 40));
  Control(bound, 1, Placed("Twin", 10, 70, {{"Index", "0"}}));
  Control(bound, 1, Placed("Twin", 10, 100, {{"Index", "1"}}));
  bound.Integer(1).Integer(0).String("").Integer(1).String("").Integer(kEnablingBinder).String("").String("");
  WriteSeed(folder, "binding", bound.Block());

  // Cut short inside the controls, and a length word far past the end of the block.
  std::vector<uint8_t> cut = all.Block();
  cut.resize(cut.size() / 2);
  WriteSeed(folder, "cut_short", cut);
  std::vector<uint8_t> longWord = own.Block();
  const uint32_t huge = 0x7FFFFFF0;
  memcpy(longWord.data(), &huge, 4);
  WriteSeed(folder, "length_past_the_end", longWord);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Setup();
  if (const char* folder = getenv("KW_FUZZ_WRITE_SEEDS")) {
    WriteSeeds(folder);
    exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 4) return 0;
  // What a first use makes once and keeps (a font, a class's cache) is no leak: a second
  // creation from the same block must give everything back.
  if (!CreatesWithoutLeaking(input, size) && !CreatesWithoutLeaking(input, size)) abort();
  return 0;
}
