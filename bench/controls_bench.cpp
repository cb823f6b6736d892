// Large controls in the headless window system, each operation timed with the loop turns that
// paint its result: a list box of 10,000 and 100,000 rows of two columns (adding the rows,
// scrolling to the end, sorting by the second column, selecting every row one by one as an
// application does), and a multi-line edit field holding 100 KB and 1 MB of text (setting it,
// typing a character at the start, finding a word near the end and selecting it, selecting all
// and deleting it). A person expects each well under 100 ms; the two sizes show how the time
// grows with the size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "controls/edit_field.h"
#include "controls/listbox.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "library/string_functions.h"
#include "platform/testing/testing.h"
#include "tests/ui/window_test_support.h"
#include "ui/window_services.h"

namespace {

using windowtest::Pairs;
using windowtest::WindowBlock;

double Milliseconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The engine's loop until nothing waits, then one more turn for the deferred updates.
void Settle(HWND window) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) RunLoopIteration();
  PostMessageA(window, WM_NULL, 0, 0);
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) RunLoopIteration();
}

// A shown, active window of 640 x 480 holding one control of the class with the properties.
class Stage {
 public:
  Stage(const char* controlClass, const Pairs& control) {
    InstallWindowSystem();
    RegisterPaneWindowClasses();
    RegisterWindowClasses();
    RegisterListboxClass();
    RegisterEditFieldClass();
    classes_[0] = WindowClass();
    classes_[1] = FindClassByName(controlClass);
    SetProjectClasses(classes_, 2);
    std::vector<uint8_t> block = WindowBlock(
        0, {{"Title", "Bench"}, {"Left", "20"}, {"Top", "20"}, {"Width", "640"}, {"Height", "480"}}, {{1, control}});
    window_ = RuntimeCreateWindow(block.data(), nullptr);
    RuntimeShowWindow(window_);
    SynchroniseWindows();
    Settle(Handle());
    control_ = ControlTableAt(AsWindow(window_)->controlTable, 0);
  }
  ~Stage() {
    CloseAllWindows();
    RuntimeUnlockObject(window_);
  }
  RuntimeObject* Control() const { return control_; }
  HWND Handle() const { return AsWindow(window_)->view->handle; }

 private:
  ClassRecord* classes_[2] = {};
  RuntimeObject* window_ = nullptr;
  RuntimeObject* control_ = nullptr;
};

void ListBox(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Stage stage("Listbox", windowtest::Place("List", 10, 10, 400, 400,
                                             {{"ColumnCount", "2"},
                                              {"HasHeading", "True"},
                                              {"SelectionType", "1"},
                                              {"TextFont", "Arial"},
                                              {"TextSize", "12"}}));
    RuntimeObject* list = stage.Control();
    std::vector<RuntimeString*> texts;
    for (int32_t row = 0; row < rows; row++) texts.push_back(StringFromCString(("row " + std::to_string(row)).c_str()));
    double add = Milliseconds([&] {
      for (int32_t row = 0; row < rows; row++) {
        RuntimeListAddRow(list, texts[static_cast<size_t>(row)]);
        // The second column counts down, so that sorting by it reverses the rows.
        listSetCell(list, row, 1, texts[static_cast<size_t>(rows - 1 - row)]);
      }
      Settle(stage.Handle());
    });
    double scroll = Milliseconds([&] {
      listSelectionSetter(list, 0, rows - 1);
      Settle(stage.Handle());
    });
    double sort = Milliseconds([&] {
      listHeadingIndexSetter(list, 0, 1);
      Settle(stage.Handle());
    });
    double select = Milliseconds([&] {
      for (int32_t row = 0; row < rows; row++) listSetSelected(list, row, true);
      Settle(stage.Handle());
    });
    if (listSelCountGetter(list, 0) != rows) state.SkipWithError("not every row is selected");
    for (RuntimeString* text : texts) StringRelease(text);
    state.SetIterationTime((add + scroll + sort + select) / 1000);
    state.counters["add_ms"] = add;
    state.counters["scroll_to_end_ms"] = scroll;
    state.counters["sort_ms"] = sort;
    state.counters["select_all_ms"] = select;
  }
}
BENCHMARK(ListBox)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Lines of words, the last of them holding "needle".
std::string Text(size_t bytes) {
  std::string text;
  for (int line = 0; text.size() < bytes; line++)
    text += "line " + std::to_string(line) + " of a long text with some words in it\r\n";
  text.resize(bytes - 8);
  text += "needle\r\n";
  return text;
}

void EditField(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    Stage stage("EditField",
                windowtest::Place("Field", 10, 10, 400, 400, {{"MultiLine", "True"}, {"ScrollBar", "True"}}));
    RuntimeObject* field = stage.Control();
    RuntimeString* text = StringFromBytes(Text(bytes).data(), static_cast<int32_t>(bytes));
    RuntimeString* typed = StringFromCString("x");
    RuntimeString* needle = StringFromCString("needle");
    double set = Milliseconds([&] {
      editTextSetter(field, 0, text);
      Settle(stage.Handle());
    });
    double type = Milliseconds([&] {
      editSelStartSetter(field, 0, 0);
      editSelLengthSetter(field, 0, 0);
      editSelTextSetter(field, 0, typed);
      Settle(stage.Handle());
    });
    double find = Milliseconds([&] {
      RuntimeString* all = editTextGetter(field, 0);
      int32_t found = StringInStr(1, all, needle);
      StringRelease(all);
      editSelStartSetter(field, 0, found - 1);
      editSelLengthSetter(field, 0, 6);
      Settle(stage.Handle());
    });
    double erase = Milliseconds([&] {
      editSelStartSetter(field, 0, 0);
      editSelLengthSetter(field, 0, static_cast<int32_t>(bytes) + 1);
      kwtesting::PressKey(VK_DELETE);
      Settle(stage.Handle());
    });
    RuntimeString* left = editTextGetter(field, 0);
    if (StringLength(left) != 0) state.SkipWithError("the text was not deleted");
    StringRelease(left);
    StringRelease(text);
    StringRelease(typed);
    StringRelease(needle);
    state.SetIterationTime((set + type + find + erase) / 1000);
    state.counters["set_ms"] = set;
    state.counters["type_at_start_ms"] = type;
    state.counters["find_ms"] = find;
    state.counters["select_all_delete_ms"] = erase;
  }
}
BENCHMARK(EditField)->Arg(100 << 10)->Arg(1 << 20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
