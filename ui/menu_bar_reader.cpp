#include "ui/menu_bar_reader.h"

#include "core/class_registry.h"
#include "core/packed_encoding.h"
#include "core/runtime_string.h"
#include "ui/menu_item.h"
#include "ui/menu_model.h"

namespace {

// Nesting deeper than this is taken for a damaged block rather than followed down the stack.
constexpr int MaximumMenuDepth = 32;

// Entry kinds: 0 is a normal entry; a top-level menu of kind 1 or 2 is skipped, and so is an
// item of kind 2.
constexpr int32_t SkippedTopLevelKind = 1;
constexpr int32_t SkippedKind = 2;

struct Entry {
  Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  ~Entry() {
    for (RuntimeString* text : {description.name, description.text, description.commandKey, description.balloonHelp,
                                description.disabledBalloonHelp})
      StringRelease(text);
  }
  int32_t kind = 0;
  MenuItemDescription description = {};
  uint8_t hasSubmenu = 0;
  int32_t classIndex = 0;
};

bool ReadEntry(PackedReader& reader, Entry* entry) {
  MenuItemDescription& description = entry->description;
  uint8_t unusedFlag;
  if (!reader.Integer(&entry->kind) || !reader.String(&description.text) || !reader.String(&description.name) ||
      !reader.Integer(&description.index) || !reader.String(&description.commandKey) ||
      !reader.String(&description.balloonHelp) || !reader.String(&description.disabledBalloonHelp) ||
      !reader.Byte(&unusedFlag) || !reader.Byte(&entry->hasSubmenu) || !reader.Integer(&entry->classIndex))
    return false;
  // Two other markers of "not in an array" occur in images.
  auto index = static_cast<uint32_t>(description.index);
  if (index == 0x80000010u || index == 0x80100000u) description.index = NotInMenuArray;
  return true;
}

// Reads an item list into parent; with no parent (a skipped menu) the list is read and nothing
// of it is made, its submenus included.
bool ReadItemList(PackedReader& reader, MenuModel* parent, int depth) {
  int32_t count;
  if (!reader.Integer(&count) || count < 0) return false;
  for (int32_t item = 0; item < count; item++) {
    Entry entry;
    if (!ReadEntry(reader, &entry)) return false;
    bool kept = parent != nullptr && entry.kind != SkippedKind;
    MenuModel* submenu = nullptr;
    if (entry.hasSubmenu) {
      if (depth >= MaximumMenuDepth) return false;
      if (kept) submenu = CreateMenuModel();
      if (!ReadItemList(reader, submenu, depth + 1)) return false;
      // Every submenu is also an entry of the bar; without text it takes no room there.
      if (submenu)
        AppendMenuA(MenuBarHandle(), MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(submenu->handle), "");
    }
    if (kept && AppendMenuItem(parent, ProjectClass(entry.classIndex), entry.description, submenu) == nullptr)
      return false;
  }
  return true;
}

bool ReadTopLevelMenus(PackedReader& reader) {
  int32_t count;
  if (!reader.Integer(&count) || count < 0) return false;
  for (int32_t index = 0; index < count; index++) {
    Entry entry;
    if (!ReadEntry(reader, &entry)) return false;
    if (entry.kind == SkippedTopLevelKind || entry.kind == SkippedKind) {
      if (!ReadItemList(reader, nullptr, 1)) return false;
      continue;
    }
    MenuModel* menu = CreateMenuModel();
    if (!ReadItemList(reader, menu, 1)) return false;
    AppendMenuA(MenuBarHandle(), MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(menu->handle),
                StringCText(entry.description.text));
  }
  return true;
}

}  // namespace

bool ReadMenuBar(const uint8_t* bytes, uint32_t length) {
  CreateMenuBar();
  PackedReader reader(bytes, length);
  if (ReadTopLevelMenus(reader)) return true;
  DestroyMenuBar();
  return false;
}
