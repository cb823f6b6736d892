/*
 * Tests how plug-in control records become runtime classes and how their instances, panes and
 * callbacks behave. Each SetUp registers five records from inside RunAsPlugin; the records differ
 * in version, flags and behaviour table. SetUp then installs six project classes that windows
 * built by Window() place as controls. Every behaviour callback appends a line to one shared log,
 * and tests compare that log with expected sequences to check which callbacks ran and in what
 * order. TearDown closes all windows before releasing the fixture's windows and the Graphics kept
 * by Paint.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../ui/window_test_support.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_object.h"
#include "graphics/graphics_services.h"
#include "loader/main_loop.h"
#include "platform/testing/testing.h"
#include "plugin_test_support.h"
#include "plugins/default_accessors.h"
#include "plugins/plugin_control.h"
#include "plugins/plugin_pane.h"
#include "plugins/plugin_services.h"
#include "ui/control_services.h"
#include "ui/control_table.h"
#include "ui/pane_painting.h"
#include "ui/pane_state.h"
#include "ui/window_creation.h"
#include "ui/window_lifecycle.h"
#include "ui/window_object.h"
#include "ui/window_services.h"
#include "ui/window_system.h"

namespace {

using plugintest::PluginTest;
using plugintest::RunAsPlugin;
using plugintest::Text;
using Strings = std::vector<std::string>;
using windowtest::ControlDescription;
using windowtest::Pairs;
using windowtest::WindowBlock;

// Given as both getter and setter in every property record, so the engine installs its own field
// accessors (IntFieldSetter, intInvalidateSetter) at the property's offset.
void* const Default = reinterpret_cast<void*>(DefaultPluginAccessor);

// A function-local static shared by all callbacks; SetUp clears it so each test sees only its own
// calls.
Strings& Log() {
  static Strings log;
  return log;
}
void Note(const std::string& line) { Log().push_back(line); }
std::string Number(int32_t value) { return std::to_string(value); }

// What the plug-in answers.
bool handlesMouse = true;
bool handlesKeys = true;
// Paint locks each Graphics it is given and releases the one before, so the last one outlives the
// paint for checks; TearDown releases it.
RuntimeObject* keptGraphics;

// The plug-in's data after the control fields: Level, Tint, Title, and Twist at 16.
struct KnobData {
  int32_t level;
  int32_t tint;
  RuntimeString* title;
};
// Twist's double at 16 ends exactly at 24, while Beyond's integer at 21 would end at 25, so only
// Beyond is refused.
constexpr uint32_t KnobDataSize = 24;

KnobData* DataOf(RuntimeObject* knob) { return reinterpret_cast<KnobData*>(PluginControlData(knob)); }

// The tint set here is what Paint fills with, which the pixel check later reads back as 0x00A000.
void Created(RuntimeObject* knob) {
  Note("created");
  DataOf(knob)->tint = 0x00A000;
}
void Finalised(RuntimeObject*) { Note("finalised"); }
// Fills the control's top-left 10-by-10 area; for a control at 20,30 the window pixel at 25,35
// falls inside it.
void Paint(RuntimeObject* knob, RuntimeObject* graphics) {
  Note(GraphicsPort(graphics) ? "paint" : "paint without a port");
  graphicsForeColorSetter(graphics, 0, DataOf(knob)->tint);
  RuntimeGraphicsFillRect(graphics, 0, 0, 10, 10);
  RuntimeLockObject(graphics);
  RuntimeUnlockObject(keptGraphics);
  keptGraphics = graphics;
}
// Returning true makes the pane capture the mouse; false leaves no capture.
bool MouseDown(RuntimeObject*, int32_t x, int32_t y, int32_t modifiers) {
  Note("down " + Number(x) + "," + Number(y) + " " + Number(modifiers));
  return handlesMouse;
}
void MouseDrag(RuntimeObject*, int32_t x, int32_t y) { Note("drag " + Number(x) + "," + Number(y)); }
void MouseUp(RuntimeObject*, int32_t x, int32_t y) { Note("up " + Number(x) + "," + Number(y)); }
void GainedFocus(RuntimeObject*) { Note("gained focus"); }
void LostFocus(RuntimeObject*) { Note("lost focus"); }
bool KeyDown(RuntimeObject*, uint8_t character, uint8_t keyCode, uint16_t modifiers) {
  Note("key " + Number(character) + " " + Number(keyCode) + " " + Number(modifiers));
  return handlesKeys;
}
// Records whether the new pane was already the drawing target when the plug-in heard of it.
void PaneCreated(RuntimeObject* knob) {
  Note(DrawingTarget() == AsControl(knob)->pane ? "pane created, current" : "pane created");
}
void PaneClosing(RuntimeObject*) { Note("pane closing"); }
void Idle(RuntimeObject*) { Note("idle"); }
void DrawInto(RuntimeObject*, RuntimeObject* graphics) { Note(GraphicsPort(graphics) ? "draw into" : "draw nowhere"); }
void Refresh(RuntimeObject*) { Note("refresh"); }
// Exported both as the Turn method and as the Rotatable interface routine.
int32_t Turn(RuntimeObject*, int32_t by) { return by + 1; }

// Entries follow the order of PluginBehaviourTable's fields; withoutIdle fills only creation and
// finalising, so its panes get no idle task and no paint or input calls.
const PluginBehaviourTable everything = {Created,     Finalised,   Paint,     MouseDown, MouseDrag,
                                         MouseUp,     GainedFocus, LostFocus, KeyDown,   PaneCreated,
                                         PaneClosing, Idle,        DrawInto,  Refresh};
const PluginBehaviourTable withoutIdle = {Created, Finalised, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr,   nullptr, nullptr, nullptr, nullptr, nullptr};

int32_t maximum = 100, minimum = -100;
// Constants name export indices, so Maximum (0) resolves to &maximum and Minimum (1) to &minimum.
const PluginExportEntry exports[] = {{0, &maximum, 0}, {0, &minimum, 0}};
// Offsets are relative to the plug-in data; Level's RedrawOnSetFlag selects a setter that
// invalidates the control.
const PluginPropertyRecord properties[] = {
    {0, "Level", "Integer", RedrawOnSetFlag, Default, Default, 0, {}},
    {0, "Tint", "Color", 0, Default, Default, 4, {}},
    {0, "Title", "String", 0, Default, Default, 8, {}},
    {0, "Twist", "Double", 0, Default, Default, 16, {}},
    {0, "Beyond", "Integer", 0, Default, Default, 21, {}},  // runs past the 24 bytes of data
};
const PluginMethodRecord methods[] = {{reinterpret_cast<void*>(Turn), nullptr, "Turn(by As Integer) As Integer"}};
// Not const, because registration writes the parsed declaration back into the record; SetUp clears
// it before registering again.
PluginEventRecord events[] = {{"Turned(level As Integer)", nullptr}};
const PluginConstantRecord constants[] = {{"Maximum", 0}, {"Minimum", 1}};

// Only Knob declares the event: the engine writes the declaration into the record.
PluginControlRecord Record(uint32_t version, const char* name, uint32_t flags, const PluginBehaviourTable* behaviour) {
  bool declares = CStringCompareExact(name, "Knob") == 0;
  return {version,
          name,
          KnobDataSize,
          flags,
          {},
          properties,
          5,
          methods,
          1,
          declares ? events : nullptr,
          declares ? 1u : 0u,
          behaviour,
          0,
          constants,
          2,
          " Rotatable , NotAnInterface,Missing"};
}

// Globals, because registration keeps the records' addresses and writes dataOffset back into them;
// SetUp rebuilds them before each registration.
PluginControlRecord knob, quiet, hidden, sized, older;

// Project classes: 0 Window, 1 Knob, 2 a Knob whose Turned handler is the application's,
// 3 Quiet (no idle behaviour), 4 Hidden (no pane).
class PluginControlTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    InstallWindowSystem();
    RegisterPaneWindowClasses();
    // Rotatable, with Turn(by As Integer) As Integer, and NotAnInterface are defined only once per
    // process.
    ClassRecord* rotatable = FindClassByName("Rotatable");
    if (rotatable == nullptr) {
      rotatable = DefineBuiltInClass("Rotatable", nullptr, 24);
      rotatable->isInterface = 1;
      // Static so the parameter array outlives SetUp while the method node points at it.
      static ParameterEntry by = {0, IntegerType(), 0, {}};
      MethodNode* turn = AddMethod(rotatable, "Turn", nullptr);
      turn->definition.parameterCount = 1;
      turn->definition.parameters = &by;
      turn->definition.resultType = IntegerType();
      DefineBuiltInClass("NotAnInterface", nullptr, 24);
    }
    knob = Record(4, "Knob", ControlAcceptsFocus, &everything);
    quiet = Record(4, "Quiet", ControlAcceptsFocus, &withoutIdle);
    hidden = Record(4, "Hidden", ControlHasNoPane, &everything);
    sized = Record(4, "Sized", ControlReportsRectangle, &withoutIdle);
    older = Record(3, "Older", 0, &withoutIdle);
    events[0].parsed = nullptr;
    // The version and the exports come before the controls, so version-4 fields are read and
    // constant indices resolve during registration.
    RunAsPlugin([](PluginResolver) {
      RegisterPluginVersion(4);
      RegisterPluginExports(exports);
      for (PluginControlRecord* record : {&knob, &quiet, &hidden, &sized, &older}) PluginRegisterControl(record);
    });
    // Plug-in classes are found this way, not through FindClassByName.
    knobClass = FindAnyClassNamed("Knob");
    ASSERT_NE(knobClass, nullptr);
    // A subclass of Knob with its own Turned handler, used as project class 2 when event lookup is
    // tested.
    handler = NewClassRecord(nullptr, knobClass->instanceSize);
    handler->superclass = knobClass;
    RuntimeString* turned = StringFromCString("Turned");
    AddEventHandler(handler, turned, CodeAddress(TurnedHandler), 0);
    StringRelease(turned);
    classes[0] = WindowClass();
    classes[1] = knobClass;
    classes[2] = handler;
    classes[3] = FindAnyClassNamed("Quiet");
    classes[4] = FindAnyClassNamed("Hidden");
    classes[5] = FindAnyClassNamed("Sized");
    // Six entries, including 5 for Sized; the classIndex given to Placed indexes this array.
    SetProjectClasses(classes, 6);
    handlesMouse = handlesKeys = true;
    Log().clear();
  }
  void TearDown() override {
    // Windows are closed before the fixture drops its references, so panes and instances go
    // through their closing calls first.
    CloseAllWindows();
    for (RuntimeObject* window : windows) RuntimeUnlockObject(window);
    RuntimeUnlockObject(keptGraphics);
    keptGraphics = nullptr;
    PluginTest::TearDown();
  }

  static int32_t TurnedHandler(RuntimeObject*, int32_t) { return 0; }

  // A window with the controls given, each at its bounds.
  RuntimeObject* Window(const std::vector<ControlDescription>& controls) {
    // Each test window sits at 10,20 and is 300 by 200.
    std::vector<uint8_t> block = WindowBlock(
        0, {{"Title", "Knobs"}, {"Left", "10"}, {"Top", "20"}, {"Width", "300"}, {"Height", "200"}}, controls);
    RuntimeObject* window = RuntimeCreateWindow(block.data(), nullptr);
    windows.push_back(window);
    // Synchronising and pumping let panes be created, focused and painted before a test reads the
    // log.
    SynchroniseWindows();
    kwtesting::PumpMessages();
    return window;
  }
  static RuntimeObject* Control(RuntimeObject* window, int32_t index) {
    return ControlTableAt(AsWindow(window)->controlTable, index);
  }
  // Every placed control is 40 by 30; for example Placed(5, "Sized1", 100, 30) spans top 30, left
  // 100, bottom 60, right 140.
  static ControlDescription Placed(int32_t classIndex, const char* name, int32_t left, int32_t top) {
    return {classIndex,
            {{"Name", name}, {"Left", Number(left)}, {"Top", Number(top)}, {"Width", "40"}, {"Height", "30"}}};
  }

  ClassRecord* knobClass = nullptr;
  ClassRecord* handler = nullptr;
  ClassRecord* classes[6] = {};
  std::vector<RuntimeObject*> windows;
};

TEST_F(PluginControlTest, RegistrationBuildsARectControlClassWithTheRecordsMembers) {
  EXPECT_EQ(knobClass->superclass, FindClassByName("RectControl"));
  // The plug-in data follows the RectControl fields at PluginControlDataBase, and that offset is
  // written back into the record.
  EXPECT_EQ(knobClass->instanceSize, PluginControlDataBase + KnobDataSize);
  EXPECT_EQ(knobClass->builtIn, 1);
  EXPECT_EQ(knob.dataOffset, PluginControlDataBase);
  EXPECT_EQ(FindClassByName("Knob"), nullptr) << "plug-in controls stay out of the registry";

  PluginControlNode* node = PluginControlOfClass(knobClass);
  ASSERT_NE(node, nullptr);
  // Constant names match without regard to case; an unknown name gives null.
  EXPECT_EQ(PluginControlConstant(node, "MAXIMUM"), &maximum);
  EXPECT_EQ(PluginControlConstant(node, "minimum"), &minimum);
  EXPECT_EQ(PluginControlConstant(node, "Middle"), nullptr);
  ASSERT_NE(knobClass->interfaces, nullptr);
  EXPECT_EQ(knobClass->interfaces->interfaceClass, FindClassByName("Rotatable"));
  // NotAnInterface is skipped for not being an interface and Missing for not existing, leaving
  // Rotatable alone.
  EXPECT_EQ(knobClass->interfaces->next, nullptr) << "only names of interface classes count";

  // Properties at the head, Beyond refused; Level's default setter redraws, Tint's does not.
  std::vector<std::string> names;
  for (const PropertyNode* property = knobClass->properties; property; property = property->next)
    names.push_back(Text(property->name));
  // Properties come out in the reverse order of the records, so each one is put at the head of the
  // list, and Beyond is absent.
  EXPECT_EQ(names, (Strings{"Twist", "Title", "Tint", "Level"}));
  const PropertyNode* level = knobClass->properties->next->next->next;
  // Level's offset 0 becomes PluginControlDataBase itself.
  EXPECT_EQ(level->setter, CodeAddress(intInvalidateSetter));
  EXPECT_EQ(level->parameter, PluginControlDataBase);
  EXPECT_EQ(knobClass->properties->next->next->setter, CodeAddress(IntFieldSetter));
  ASSERT_NE(knobClass->methods, nullptr);
  EXPECT_EQ(Text(knobClass->methods->name), "Turn");
  ASSERT_NE(events[0].parsed, nullptr);
  EXPECT_EQ(Text(events[0].parsed->name), "Turned");

  // A version-3 record keeps no constants and implements no interfaces.
  ClassRecord* olderClass = FindAnyClassNamed("Older");
  ASSERT_NE(olderClass, nullptr);
  EXPECT_EQ(PluginControlConstant(PluginControlOfClass(olderClass), "Maximum"), nullptr);
  EXPECT_EQ(olderClass->interfaces, nullptr);

  // A second control of a name already taken is refused.
  PluginControlRecord again = Record(4, "KNOB", 0, &everything);
  RunAsPlugin([&again](PluginResolver) {
    RegisterPluginVersion(4);
    PluginRegisterControl(&again);
  });
  EXPECT_EQ(FindAnyClassNamed("knob"), knobClass);
  EXPECT_EQ(again.dataOffset, 0u);
}

TEST_F(PluginControlTest, AVersion1RecordIsConverted) {
  static const PluginPropertyRecordV1 oldProperties[] = {{0, "Size", "Integer", 0, 4}};
  static const PluginMethodRecordV1 oldMethods[] = {{0, "Grow()"}, {100000, "Shrink()"}};
  // The version-1 method records carry export indices: 0 finds Turn in oldExports, and 100000
  // finds nothing.
  static PluginControlRecordV1 old = {1, "OldKnob",    8, 0, {7, 8}, oldProperties, 1, oldMethods, 2, nullptr,
                                      0, &withoutIdle, 0};
  static const PluginExportEntry oldExports[] = {{0, reinterpret_cast<void*>(Turn), 0}};
  RunAsPlugin([](PluginResolver) {
    RegisterPluginExports(oldExports);
    PluginRegisterControl(&old);
  });
  ClassRecord* oldKnob = FindAnyClassNamed("OldKnob");
  ASSERT_NE(oldKnob, nullptr);
  EXPECT_EQ(old.dataOffset, PluginControlDataBase);
  const PluginControlRecord& converted = PluginControlOfClass(oldKnob)->record;
  EXPECT_EQ(converted.version, 4u);
  // The first two values come from the old record and the last two are filled with 100.
  EXPECT_EQ(converted.unread4[0], 7u);
  EXPECT_EQ(converted.unread4[1], 8u);
  EXPECT_EQ(converted.unread4[2], 100u);
  EXPECT_EQ(converted.unread4[3], 100u);
  ASSERT_NE(oldKnob->properties, nullptr);
  EXPECT_EQ(oldKnob->properties->getter, CodeAddress(IntFieldGetter));
  // The Integer property at offset 4 gets the integer field getter at PluginControlDataBase + 4.
  EXPECT_EQ(oldKnob->properties->parameter, PluginControlDataBase + 4);
  ASSERT_NE(oldKnob->methods, nullptr);
  EXPECT_EQ(oldKnob->methods->definition.entry, reinterpret_cast<void*>(Turn));
  EXPECT_EQ(oldKnob->methods->next, nullptr) << "the method without an export is left out";

  // A version-1 record refused after its conversion (its name is taken) leaves nothing behind:
  // the arrays made for it go again (the sanitizer build's leak check sees them).
  static PluginControlRecordV1 taken = old;
  // Cleared so the test can see whether the refused copy is still given an offset.
  taken.dataOffset = 0;
  RunAsPlugin([](PluginResolver) {
    RegisterPluginExports(oldExports);
    PluginRegisterControl(&taken);
  });
  EXPECT_EQ(taken.dataOffset, 0u);
  EXPECT_EQ(PluginControlOfClass(FindAnyClassNamed("OldKnob")), PluginControlOfClass(oldKnob));
}

TEST_F(PluginControlTest, AnInstanceWithoutAWindowHasItsDataButNoPane) {
  RuntimeObject* instance = PluginNewInstance("Knob");
  ASSERT_NE(instance, nullptr);
  // Creating an instance calls Created even without a window; it gets a pane and HWND only once it
  // is placed.
  EXPECT_EQ(Log(), (Strings{"created"}));
  EXPECT_EQ(AsPluginControl(instance)->classNode, PluginControlOfClass(knobClass));
  EXPECT_EQ(AsControl(instance)->pane, nullptr);
  // A default property at parameter 0 is the first word of the private data.
  DataOf(instance)->level = 42;
  const PropertyNode* level = knobClass->properties->next->next->next;
  EXPECT_EQ(reinterpret_cast<int32_t (*)(RuntimeObject*, int32_t)>(level->getter)(instance, level->parameter), 42);
  RuntimeString* title = StringFromCString("knob");
  // Storing the title through the String setter adds a reference, so 1 becomes 2 here and returns
  // to 1 when the instance is finalised.
  stringSetter(instance, static_cast<int32_t>(PluginControlDataBase + 8), title);
  EXPECT_EQ(title->count, 2);
  EXPECT_EQ(GetControlHWND(instance), nullptr);
  RuntimeUnlockObject(instance);
  EXPECT_EQ(Log(), (Strings{"created", "finalised"}));
  EXPECT_EQ(title->count, 1) << "the Title field's reference goes with the instance";
  StringRelease(title);
}

TEST_F(PluginControlTest, APlacedInstanceGetsAPluginPaneThatCallsItsBehaviour) {
  // Knob1 (class 1) and Quiet1 (class 3): both log "created", but only Knob's full table logs its
  // pane, focus and paint.
  RuntimeObject* window = Window({Placed(1, "Knob1", 20, 30), Placed(3, "Quiet1", 100, 30)});
  ASSERT_NE(window, nullptr);
  RuntimeObject* control = Control(window, 0);
  auto* pane = dynamic_cast<PluginPane*>(AsControl(control)->pane);
  ASSERT_NE(pane, nullptr);
  // Activating the window focused the first control that takes the focus.
  EXPECT_EQ(Log(), (Strings{"created", "created", "pane created, current", "gained focus", "paint"}));
  EXPECT_TRUE(GetWindowLongA(pane->handle, GWL_EXSTYLE) & 0x20);
  EXPECT_EQ(GetControlHWND(control), pane->handle);
  // Only a behaviour table with Idle gives its pane an idle task.
  EXPECT_TRUE(pane->HasIdleTask());
  EXPECT_FALSE(dynamic_cast<PluginPane*>(AsControl(Control(window, 1))->pane)->HasIdleTask());

  // The plug-in painted its corner in its tint; the Graphics it kept has lost the port.
  uint32_t pixel = 0;
  ASSERT_TRUE(kwtesting::ReadWindowPixel(AsWindow(window)->view->handle, 25, 35, &pixel));
  EXPECT_EQ(pixel, 0x00A000u);
  ASSERT_NE(keptGraphics, nullptr);
  EXPECT_EQ(GraphicsPort(keptGraphics), nullptr);

  Log().clear();
  // ShiftModifier reaches the plug-in as 1 in the log, and a true answer makes this pane the
  // capture pane.
  EXPECT_TRUE(pane->MouseDown(25, 35, ShiftModifier));
  EXPECT_EQ(CapturePane(), pane);
  pane->MouseDrag(26, 36);
  ReleasePaneCapture();
  pane->MouseUp(27, 37);
  handlesMouse = false;
  EXPECT_FALSE(pane->MouseDown(25, 35, 0));
  EXPECT_EQ(CapturePane(), nullptr);
  EXPECT_TRUE(pane->KeyDown('A', 30, 2));
  handlesKeys = false;
  // A forwarded key reaches the plug-in too; the expected log shows it with modifiers 9 for the 1
  // given, and false comes back once the plug-in declines keys.
  EXPECT_FALSE(pane->ForwardToParent('b', 48, 1));
  EXPECT_EQ(Log(), (Strings{"down 25,35 1", "drag 26,36", "up 27,37", "down 25,35 0", "key 65 30 2", "key 98 48 9"}));

  // Clearing the focus first makes RuntimeSetFocus produce a fresh "gained focus".
  ChangeFocus(nullptr);
  Log().clear();
  EXPECT_TRUE(pane->AcceptsFocus());
  RuntimeSetFocus(control);
  ChangeFocus(nullptr);
  RuntimeControlRefresh(control);
  DrawingPort* port = NewPanePort(pane);
  pane->DrawInto(port);
  DestroyDrawingPort(port);
  EXPECT_EQ(Log(), (Strings{"gained focus", "lost focus", "refresh", "draw into"}));
  // Disabling the control makes its pane refuse the focus.
  controlEnabledSetter(control, 0, false);
  EXPECT_FALSE(pane->AcceptsFocus());
}

TEST_F(PluginControlTest, TheIdleTaskRunsWhileThePaneLives) {
  RuntimeObject* window = Window({Placed(1, "Knob1", 20, 30)});
  auto* pane = dynamic_cast<PluginPane*>(AsControl(Control(window, 0))->pane);
  ASSERT_NE(pane, nullptr);
  Log().clear();
  // Runs loop iterations for up to five seconds, in 20 ms steps, until the idle task has logged
  // once.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Log().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RunLoopIteration();
  }
  EXPECT_EQ(Log(), (Strings{"idle"}));

  // Closing: the plug-in hears of the pane's closing before its instance is finalised, and no
  // idle call follows.
  Log().clear();
  RuntimeCloseWindow(window);
  EXPECT_EQ(Log(), (Strings{"lost focus", "pane closing", "finalised"}));
  Log().clear();
  // After a wait and one more iteration, the log stays empty, so the idle task died with the pane.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  RunLoopIteration();
  EXPECT_EQ(Log(), Strings{});
}

TEST_F(PluginControlTest, AControlWithoutAPaneIsNeverDrawnOrClicked) {
  // Hidden has ControlHasNoPane, so only creation and finalising reach the plug-in.
  RuntimeObject* window = Window({Placed(4, "Hidden1", 20, 30)});
  RuntimeObject* control = Control(window, 0);
  EXPECT_EQ(AsControl(control)->pane, nullptr);
  EXPECT_EQ(GetControlHWND(control), nullptr);
  EXPECT_EQ(Log(), (Strings{"created"}));
  RuntimeCloseWindow(window);
  EXPECT_EQ(Log(), (Strings{"created", "finalised"}));
}

TEST_F(PluginControlTest, ActivationNotesWhetherAnotherPaneTakesTheFocus) {
  RuntimeObject* window = Window({Placed(1, "Knob1", 20, 30), Placed(5, "Sized1", 100, 30)});
  auto* knobPane = dynamic_cast<PluginPane*>(AsControl(Control(window, 0))->pane);
  auto* sizedPane = dynamic_cast<PluginPane*>(AsControl(Control(window, 1))->pane);
  ASSERT_NE(knobPane, nullptr);
  ASSERT_NE(sizedPane, nullptr);
  knobPane->Notify(WindowActivatedNotification);
  // Sized lacks ControlAcceptsFocus, so Knob sees no other pane taking the focus; in the second
  // window Quiet does take it.
  EXPECT_FALSE(knobPane->OtherPaneAcceptsFocus()) << "Sized does not take the focus";
  RuntimeObject* second = Window({Placed(1, "KnobA", 20, 30), Placed(3, "QuietB", 100, 30)});
  auto* first = dynamic_cast<PluginPane*>(AsControl(Control(second, 0))->pane);
  first->Notify(WindowActivatedNotification);
  EXPECT_TRUE(first->OtherPaneAcceptsFocus());

  PortRect rect = {};
  // Only a record with ControlReportsRectangle answers, and it gives the control's top, left,
  // bottom and right.
  EXPECT_FALSE(knobPane->ReportRectangle(&rect));
  EXPECT_TRUE(sizedPane->ReportRectangle(&rect));
  EXPECT_EQ(rect, (PortRect{30, 100, 60, 140}));
}

TEST_F(PluginControlTest, ControlCallbacksReadAndChangeTheControl) {
  RuntimeObject* window = Window({Placed(2, "Knob1", 20, 30)});
  RuntimeObject* control = Control(window, 0);
  int16_t bounds[4] = {};
  GetControlBounds(control, bounds);
  // Bounds run top, left, bottom, right: 30, 20, 30+30, 20+40. Null arguments are ignored.
  EXPECT_EQ(std::vector<int16_t>(bounds, bounds + 4), (std::vector<int16_t>{30, 20, 60, 60}));
  GetControlBounds(nullptr, bounds);
  GetControlBounds(control, nullptr);

  int32_t count = window->count;
  EXPECT_EQ(getControlWindow(control), window);
  EXPECT_EQ(window->count, count) << "borrowed";
  EXPECT_EQ(getControlWindow(nullptr), nullptr);

  EXPECT_TRUE(GetControlVisible(control));
  SetControlVisible(control, false);
  EXPECT_FALSE(GetControlVisible(control));
  EXPECT_FALSE(IsWindowVisible(GetControlHWND(control)));
  SetControlVisible(control, true);

  // Class 2 handles Turned, so the lookup yields its handler's code; a null control or event gives
  // null.
  EXPECT_EQ(GetEventInstance(control, events[0].parsed), CodeAddress(TurnedHandler));
  EXPECT_EQ(GetEventInstance(nullptr, events[0].parsed), nullptr);
  EXPECT_EQ(GetEventInstance(control, nullptr), nullptr);

  // The colour behind the control: white, or the window's back colour once it has one.
  uint32_t colour = 0;
  TARNSetSpecialBackground(control, &colour);
  EXPECT_EQ(colour, 0xFFFFFFu);
  AsWindow(window)->view->SetBackColor(0x123456, true);
  TARNSetSpecialBackground(control, &colour);
  EXPECT_EQ(colour, 0x123456u);
  TARNSetSpecialBackground(control, nullptr);

  // Invalidation kept to the control's rectangle.
  HWND top = AsWindow(window)->view->handle;
  // Pumping first empties the update region, so what follows shows only the new invalidation.
  kwtesting::PumpMessages();
  // Asked for 0..400, the invalidation is cut to the control's 20,30 to 60,60 in window
  // coordinates.
  TARNInvalidateControlRect(control, 0, 0, 400, 400);
  RECT update = {};
  ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
  EXPECT_EQ(update.left, 20);
  EXPECT_EQ(update.top, 30);
  EXPECT_EQ(update.right, 60);
  EXPECT_EQ(update.bottom, 60);
}

TEST_F(PluginControlTest, AControlsGraphicsDrawsOnItsPaneAndNothingOnceThePaneHasGone) {
  RuntimeObject* window = Window({Placed(1, "Knob1", 20, 30)});
  RuntimeObject* control = Control(window, 0);
  // The test owns this Graphics and releases it at the end.
  RuntimeObject* graphics = TARNGetControlGraphics(control);
  ASSERT_NE(graphics, nullptr);
  EXPECT_EQ(graphicsWidthGetter(graphics, 0), 40);
  EXPECT_NE(TARNGraphicsDC(graphics), nullptr);
  graphicsForeColorSetter(graphics, 0, 0x0000FF);
  // Control coordinates 30,20 map to window 50,50, so the 5-by-5 fill covers pixel 52,52; retiring
  // the port first makes the drawing reach the window.
  RuntimeGraphicsFillRect(graphics, 30, 20, 5, 5);
  RetireCurrentPort();
  uint32_t pixel = 0;
  ASSERT_TRUE(kwtesting::ReadWindowPixel(AsWindow(window)->view->handle, 52, 52, &pixel));
  EXPECT_EQ(pixel, 0x0000FFu);

  // The lock keeps the control alive after its window closes, so its Graphics can be tested
  // without a pane.
  RuntimeLockObject(control);
  RuntimeCloseWindow(window);
  EXPECT_EQ(TARNGetControlGraphics(control), nullptr);
  RuntimeGraphicsFillRect(graphics, 0, 0, 5, 5);  // draws nothing, touches nothing
  EXPECT_EQ(TARNGraphicsDC(graphics), nullptr);
  EXPECT_EQ(graphicsWidthGetter(graphics, 0), 0);
  RuntimeUnlockObject(graphics);
  RuntimeUnlockObject(control);
}

TEST_F(PluginControlTest, InterfaceRoutinesAreFoundByName) {
  // Interface tables are built before lookups; class and method names then match without regard to
  // case.
  BuildInterfaceTables();
  RuntimeObject* instance = PluginNewInstance("Knob");
  EXPECT_EQ(GetInterfaceRoutine(instance, "rotatable", "TURN"), reinterpret_cast<void*>(Turn));
  EXPECT_EQ(GetInterfaceRoutine(instance, "Rotatable", "Spin"), nullptr);
  // A class that is not an interface, an unknown method or a null argument gives null.
  EXPECT_EQ(GetInterfaceRoutine(instance, "NotAnInterface", "Turn"), nullptr);
  EXPECT_EQ(GetInterfaceRoutine(instance, nullptr, "Turn"), nullptr);
  EXPECT_EQ(GetInterfaceRoutine(nullptr, "Rotatable", "Turn"), nullptr);
  RuntimeUnlockObject(instance);
}

}  // namespace
