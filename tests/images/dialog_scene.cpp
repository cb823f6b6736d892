// The engine of the dialogs image test: kwrun with one more built-in class, "Sys$DialogScene".
// Its hooks make a folder of documents on drive C and start a person's session: a script of
// actions that the test interface's idle handler plays whenever the application waits for
// input, in its main loop, a menu's loop or a dialog's loop. The person chooses menu items with
// the keyboard, walks the open dialog, reads the message box and quits; what they see goes to
// the trace and the run folder gets screenshots (main_window.png, menu.png, open_dialog.png,
// message_box.png).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/runtime_string.h"
#include "loader/startup.h"
#include "loader/trace_log.h"
#include "platform/kernel/paths.h"
#include "platform/testing/testing.h"
#include "scene_hooks.h"
#include "ui/window_registry.h"
#include "ui/window_view.h"

namespace {

namespace controls = kwtesting::dialog_controls;

void Trace(const std::string& line) {
  RuntimeString* text = StringFromCString(line.c_str());
  lineTrace(text);
  StringRelease(text);
}

HWND MainWindow() {
  WindowView* view = MenuBarCarrier();
  return view ? view->handle : nullptr;
}

std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A step acts and answers true, or answers false while what it waits for has not come.
using Step = std::function<bool()>;
std::vector<Step> script;
size_t nextStep = 0;

bool PlayNextStep() {
  if (nextStep >= script.size()) return false;
  if (!script[nextStep]()) return false;
  nextStep++;
  return true;
}

void Screenshot(const std::string& file) {
  if (!kwtesting::SaveScreenPng(file)) Trace("could not save " + file);
}

// Chooses a menu item as a person would with the keyboard: Alt and the bar entry's access
// letter open its menu, then the item's access letter chooses it.
std::vector<Step> Choose(char entryKey, char itemKey, std::string shown) {
  return {[=] {
            if (kwtesting::FrontDialog() != nullptr || MainWindow() == nullptr || kwtesting::DescribeMenuLoop().running)
              return false;
            Trace("person presses Alt+" + std::string(1, entryKey) + " then " + std::string(1, itemKey) + ": " + shown);
            kwtesting::PressKey(entryKey, kwtesting::AltKey);
            return true;
          },
          [=] {
            kwtesting::MenuLoopDescription loop = kwtesting::DescribeMenuLoop();
            if (!loop.running || loop.popups.empty()) return false;
            if (shown == "File > Open...") Screenshot("menu.png");
            kwtesting::TypeText(std::string(1, static_cast<char>(itemKey + ('a' - 'A'))));
            return true;
          }};
}

// Waits for a dialog with the caption, then looks at it.
Step WhenDialog(std::string caption, std::function<void(HWND)> look) {
  return [caption, look] {
    HWND dialog = kwtesting::FrontDialog();
    if (dialog == nullptr || TextOf(dialog) != caption) return false;
    look(dialog);
    return true;
  };
}

Step Do(std::function<void(HWND)> action) {
  return [action] {
    HWND dialog = kwtesting::FrontDialog();
    if (dialog == nullptr) return false;
    action(dialog);
    return true;
  };
}

void TraceRows(HWND dialog) {
  std::string line = "the list shows:";
  for (const std::string& row : kwtesting::ListBoxRows(GetDlgItem(dialog, controls::FileList))) line += " " + row;
  Trace(line);
}

// Clicks a row of the open dialog's list once or twice.
void ClickRow(HWND dialog, const std::string& name, int clicks = 1) {
  HWND list = GetDlgItem(dialog, controls::FileList);
  std::vector<std::string> rows = kwtesting::ListBoxRows(list);
  for (size_t row = 0; row < rows.size(); row++) {
    POINT point;
    if (rows[row] != name || !kwtesting::ListBoxRowPoint(list, static_cast<int>(row), &point)) continue;
    Trace((clicks == 2 ? "person double-clicks " : "person clicks ") + name);
    for (int click = 0; click < clicks; click++) kwtesting::Click(point.x, point.y);
  }
}

void Press(int key, const std::string& name) {
  Trace("person presses " + name);
  kwtesting::PressKey(key);
}


// C:\Notes with a folder of letters, documents and a picture the text filter leaves out.
int32_t PrepareFolder(RuntimeObject*) {
  const std::string root = kwplatform::DriveCDirectory() + "/Notes";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/Letters");
  for (const char* name : {"Ideas.txt", "Shopping list.txt", "Holiday.bmp", "Letters/To the bank.txt"})
    std::ofstream(root + "/" + name) << "x";
  return 1;
}

int32_t Play(RuntimeObject*) {
  auto open = Choose('F', 'O', "File > Open...");
  auto about = Choose('H', 'A', "Help > About Notes");
  auto quit = Choose('F', 'Q', "File > Quit");
  script = {
      [] {
        Screenshot("main_window.png");
        return true;
      },
      open[0],
      open[1],
      WhenDialog("Open",
                 [](HWND) {
                   Trace("the open dialog is up");
                   Trace("person types C:\\Notes and presses Enter");
                   kwtesting::TypeText("C:\\Notes");
                   kwtesting::PressKey(VK_RETURN);
                 }),
      Do([](HWND dialog) {
        std::string folder = TextOf(GetDlgItem(dialog, controls::LookIn));
        Trace("the dialog looks in " + folder.substr(folder.find_first_not_of(' ')));
        TraceRows(dialog);
      }),
      Do([](HWND dialog) { ClickRow(dialog, "Letters", 2); }),
      Do([](HWND dialog) {
        TraceRows(dialog);
        ClickRow(dialog, "To the bank.txt");
      }),
      Do([](HWND dialog) {
        Trace("the file name field shows " + TextOf(GetDlgItem(dialog, controls::FileName)));
        Screenshot("open_dialog.png");
        Press(VK_RETURN, "Enter");
      }),
      open[0],
      open[1],
      WhenDialog("Open", [](HWND) { Press(VK_ESCAPE, "Esc"); }),
      about[0],
      about[1],
      WhenDialog("KW App",
                 [](HWND box) {
                   std::string text = TextOf(GetDlgItem(box, 0xFFFF));
                   for (char& character : text)
                     if (character == '\r' || character == '\n') character = '/';
                   Trace("a message box says " + text);
                   Screenshot("message_box.png");
                 }),
      Do([](HWND box) {
        Trace("person clicks OK");
        kwtesting::ClickWindow(GetDlgItem(box, IDOK));
      }),
      quit[0],
      quit[1],
  };
  nextStep = 0;
  kwtesting::SetIdleHandler(PlayNextStep);
  return 1;
}

void RegisterSceneClass() {
  ClassRecord* sceneClass = DefineBuiltInClass("Sys$DialogScene", nullptr, sizeof(RuntimeObject));
  AddSceneHooks(sceneClass, {{"Prepare", CodeAddress(PrepareFolder)}, {"Play", CodeAddress(Play)}});
}

// Installed before the process entry runs: the start-up registers the class after the engine's own.
const bool installed = [] {
  TheStartupHooks().registerBuiltInClasses = RegisterSceneClass;
  return true;
}();

}  // namespace
