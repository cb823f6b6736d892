// What the menu tests share: menu-bar blocks written in the image's encoding, item, window and
// application classes whose handlers log, and a fixture that reads a bar and destroys it after
// each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/application_class.h"
#include "platform/testing/testing.h"
#include "ui/menu_bar_reader.h"
#include "ui/menu_command_ids.h"
#include "ui/menu_commands.h"
#include "ui/menu_item.h"
#include "ui/menu_model.h"
#include "ui/menu_services.h"
#include "window_test_support.h"

namespace menutest {

using uitest::Log;

// One entry of an item list; an entry with hasSubmenu is followed by its submenu's list.
struct Entry {
  std::string text;
  std::string name;
  int32_t classIndex;
  int32_t index = NotInMenuArray;
  std::vector<Entry> submenu = {};
  bool hasSubmenu = false;
  int32_t kind = 0;
};

struct TopMenu {
  std::string text;
  std::vector<Entry> items;
  int32_t kind = 0;
};

// A menu-bar block: the top-level count, then each top-level entry and its item list.
inline std::vector<uint8_t> MenuBarBlock(const std::vector<TopMenu>& menus) {
  windowtest::BlockWriter writer;
  auto record = [&](int32_t kind, const std::string& text, const std::string& name, int32_t index, bool hasSubmenu,
                    int32_t classIndex) {
    writer.Integer(kind).String(text).String(name).Integer(index).String("").String("Help").String("");
    writer.bytes.push_back(0);  // the flag byte
    writer.bytes.push_back(hasSubmenu ? 1 : 0);
    writer.Integer(classIndex);
  };
  auto list = [&](const std::vector<Entry>& entries, auto& self) -> void {
    writer.Integer(static_cast<int32_t>(entries.size()));
    for (const Entry& entry : entries) {
      bool hasSubmenu = entry.hasSubmenu || !entry.submenu.empty();
      record(entry.kind, entry.text, entry.name, entry.index, hasSubmenu, entry.classIndex);
      if (hasSubmenu) self(entry.submenu, self);
    }
  };
  writer.Integer(static_cast<int32_t>(menus.size()));
  for (const TopMenu& menu : menus) {
    record(menu.kind, menu.text, "", NotInMenuArray, false, 0);
    list(menu.items, list);
  }
  return writer.bytes;
}

// A menu bar of one Edit menu holding the four standard items, of the item class given.
inline bool ReadEditMenuBar(int32_t itemClass) {
  std::vector<uint8_t> bar = MenuBarBlock({{"&Edit",
                                            {{"Cut", "EditCut", itemClass},
                                             {"Copy", "EditCopy", itemClass},
                                             {"Paste", "EditPaste", itemClass},
                                             {"Clear", "EditClear", itemClass}}}});
  return ReadMenuBar(bar.data(), static_cast<uint32_t>(bar.size()));
}

// The standard Edit items that the enabling pass leaves enabled, in menu order ("Cut Copy ").
inline std::string EnabledEditItems() {
  RunMenuEnablingPass(CurrentMenuTargets());
  std::string enabled;
  for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
    if (AsMenuItem(FindMenuItemNamed(name, NotInMenuArray))->enabled) enabled += std::string(name + 4) + " ";
  return enabled;
}

// The item of that name chosen as the menu would: true when someone handled it.
inline bool ChooseItemNamed(const char* name) {
  return DispatchMenuItem(FindMenuItemNamed(name, NotInMenuArray), CurrentMenuTargets());
}

// What the logging handlers answer.
struct Answers {
  bool pane = false;
  bool window = false;
  bool application = false;
  bool action = false;
};
inline Answers& Answer() {
  static Answers answers;
  return answers;
}

inline std::string NameOf(RuntimeObject* item) { return StringCText(AsMenuItem(item)->name); }

inline int32_t LogAction(RuntimeObject* item) {
  int32_t index = AsMenuItem(item)->index;
  Log().push_back(NameOf(item) + (index == NotInMenuArray ? "" : "(" + std::to_string(index) + ")") + " Action");
  return Answer().action;
}
inline int32_t LogEnableMenu(RuntimeObject* item) {
  Log().push_back(NameOf(item) + " EnableMenu");
  AsMenuItem(item)->enabled = 1;
  return 0;
}
inline int32_t WindowHandles(RuntimeObject*) {
  Log().push_back("window Open");
  return Answer().window;
}
inline int32_t WindowHandlesArray(RuntimeObject*, int32_t index) {
  Log().push_back("window Recent " + std::to_string(index));
  return Answer().window;
}
inline int32_t ParentWindowHandles(RuntimeObject*) {
  Log().push_back("parent window Open");
  return 1;
}
inline int32_t ApplicationHandles(RuntimeObject*) {
  Log().push_back("app Open");
  return Answer().application;
}
inline int32_t LogWindowEnableMenuItems(RuntimeObject*) {
  Log().push_back("window EnableMenuItems");
  return 0;
}
inline int32_t LogApplicationEnableMenuItems(RuntimeObject*) {
  Log().push_back("app EnableMenuItems");
  return 0;
}
inline int32_t LogApplicationClose(RuntimeObject*) {
  Log().push_back("app Close");
  return 0;
}

template <typename Handler>
void AddMenuHandlerNamed(ClassRecord* classRecord, const char* name, Handler* handler) {
  RuntimeString* text = StringFromCString(name);
  AddMenuHandler(classRecord, text, CodeAddress(handler));
  StringRelease(text);
}

// A pane that logs what the menus ask of it.
class MenuPane : public uitest::TestPane {
 public:
  using TestPane::TestPane;
  bool MenuCommand(RuntimeObject* item) override {
    Log().push_back("pane " + NameOf(item));
    return Answer().pane;
  }
  void EnableMenuItems() override { Log().push_back("pane EnableMenuItems"); }
};

// Project classes after those of the window tests: 4 MenuItem, 5 QuitMenuItem, 6 an item class
// whose Action and EnableMenu log, 7 a window class with menu handlers ("Open", and "Recent"
// for the array), 8 a class derived from it without handlers of its own, 9 an application class
// with a menu handler ("Open"), 10 a QuitMenuItem whose Action logs.
class MenuTest : public windowtest::WindowTest {
 protected:
  enum {
    PlainItem = 4,
    QuitItem = 5,
    TracedItem = 6,
    HandlingWindow = 7,
    DerivedWindow = 8,
    HandlingApplication = 9,
    HandledQuitItem = 10
  };

  void SetUp() override {
    WindowTest::SetUp();
    RegisterApplicationClass();
    RegisterMenuItemClasses();
    Answer() = Answers();
    if (menuClasses[0] == nullptr) {
      for (int index = 0; index < 4; index++) menuClasses[index] = classes[index];
      menuClasses[PlainItem] = FindClassByName("MenuItem");
      menuClasses[QuitItem] = FindClassByName("QuitMenuItem");
      menuClasses[TracedItem] = Derived(MenuItemClass(), sizeof(MenuItemObject));
      windowtest::AddHandler(menuClasses[TracedItem], "Action", LogAction);
      windowtest::AddHandler(menuClasses[TracedItem], "EnableMenu", LogEnableMenu);
      menuClasses[HandlingWindow] = Derived(WindowClass(), sizeof(WindowObject));
      AddMenuHandlerNamed(menuClasses[HandlingWindow], "FileOpen", WindowHandles);
      AddMenuHandlerNamed(menuClasses[HandlingWindow], "RECENT", WindowHandlesArray);  // names fold
      windowtest::AddHandler(menuClasses[HandlingWindow], "EnableMenuItems", LogWindowEnableMenuItems);
      windowtest::AddHandler(menuClasses[HandlingWindow], "CancelClose", windowtest::LogCancelClose);
      windowtest::AddHandler(menuClasses[HandlingWindow], "Close", windowtest::LogClose);
      menuClasses[DerivedWindow] = Derived(menuClasses[HandlingWindow], sizeof(WindowObject));
      menuClasses[HandlingApplication] = Derived(FindClassByName("Application"), 28);
      AddMenuHandlerNamed(menuClasses[HandlingApplication], "FileOpen", ApplicationHandles);
      windowtest::AddHandler(menuClasses[HandlingApplication], "EnableMenuItems", LogApplicationEnableMenuItems);
      windowtest::AddHandler(menuClasses[HandlingApplication], "Close", LogApplicationClose);
      menuClasses[HandledQuitItem] = Derived(FindClassByName("QuitMenuItem"), sizeof(MenuItemObject));
      windowtest::AddHandler(menuClasses[HandledQuitItem], "Action", LogAction);
    }
    SetProjectClasses(menuClasses, 11);
  }

  void TearDown() override {
    WindowTest::TearDown();
    DestroyMenuBar();
    // Every command identifier came back.
    EXPECT_EQ(AllocateMenuCommandId(), FirstMenuCommandId);
    FreeMenuCommandId(FirstMenuCommandId);
  }

  static ClassRecord* Derived(ClassRecord* superclass, uint32_t size) {
    ClassRecord* derived = NewClassRecord(nullptr, size);
    derived->superclass = superclass;
    return derived;
  }

  // File: Open, Recent (a submenu with the array Recent 0 "First" and 1 "Second"), a separator,
  // Extra, Quit; Edit: Cut, Copy.
  static std::vector<TopMenu> StandardBar() {
    return {{"&File",
             {{"Open", "FileOpen", TracedItem},
              {"Recent",
               "FileRecent",
               TracedItem,
               NotInMenuArray,
               {{"First", "Recent", TracedItem, 0}, {"Second", "Recent", TracedItem, 1}}},
              {"-", "FileSeparator", TracedItem},
              {"Extra", "FileExtra", TracedItem},
              {"Quit", "FileQuit", QuitItem}}},
            {"&Edit", {{"Cut", "EditCut", PlainItem}, {"Copy", "EditCopy", PlainItem}}}};
  }

  void ReadBar(const std::vector<TopMenu>& menus) {
    std::vector<uint8_t> block = MenuBarBlock(menus);
    ASSERT_TRUE(ReadMenuBar(block.data(), static_cast<uint32_t>(block.size())));
  }

  static RuntimeObject* Item(const char* name, int32_t index = NotInMenuArray) {
    return FindMenuItemNamed(name, index);
  }
  static MenuItemObject* Fields(const char* name, int32_t index = NotInMenuArray) {
    return AsMenuItem(Item(name, index));
  }
  // The texts of a native menu's items as shown, "(grey)" and "(checked)" added.
  static std::vector<std::string> Shown(HMENU menu) {
    std::vector<std::string> shown;
    for (const kwtesting::MenuItemState& item : kwtesting::ListMenuItems(menu)) {
      std::string text = item.separator ? "-" : item.text;
      if (!item.enabled) text += " (grey)";
      if (item.checked) text += " (checked)";
      shown.push_back(text);
    }
    return shown;
  }
  static HMENU FileMenu() { return AllMenus()[0]->handle; }

  static ClassRecord* menuClasses[11];
};

inline ClassRecord* MenuTest::menuClasses[11];

}  // namespace menutest
