// Feeds the menu-bar reader arbitrary blocks: nothing may be read outside the block, a damaged
// block leaves no menu, item or command identifier behind, and an intact one is taken apart
// again completely.
//
// Input: the block. Project classes: 0 MenuItem, 1 QuitMenuItem, 2 a class that is no MenuItem.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "loader/application_class.h"
#include "ui/menu_bar_reader.h"
#include "ui/menu_command_ids.h"
#include "ui/menu_item.h"
#include "ui/menu_model.h"
#include "ui/window_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  static ClassRecord* classes[3];
  if (classes[0] == nullptr) {
    RegisterWindowClasses();
    RegisterMenuItemClasses();
    classes[0] = FindClassByName("MenuItem");
    classes[1] = FindClassByName("QuitMenuItem");
    classes[2] = WindowClass();
    SetProjectClasses(classes, 3);
  }
  // An exact-size copy, so that the sanitizer sees any read past its end.
  std::vector<uint8_t> block(input, input + size);
  int32_t objectsBefore = LiveObjectCount();
  if (!ReadMenuBar(block.data(), static_cast<uint32_t>(block.size())) && !AllMenus().empty()) abort();
  DestroyMenuBar();
  // Every item was released and every identifier freed.
  if (LiveObjectCount() != objectsBefore || AllocateMenuCommandId() != FirstMenuCommandId) abort();
  FreeMenuCommandId(FirstMenuCommandId);
  return 0;
}
