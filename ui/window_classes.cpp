/*
 * Registers the built-in Window, Applet, Dialog, Control and RectControl classes with their
 * properties and events, and answers kind-of questions about objects. RegisterWindowClasses builds
 * Window before Control, because Control's Window property takes windowClass as its type. Both
 * records are kept in file-level pointers that the accessors and kind tests read. Finalisers
 * release the strings, tables and objects that windows and controls hold.
 */
#include "ui/window_classes.h"

#include <cstddef>

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "ui/control_object.h"
#include "ui/control_services.h"
#include "ui/control_table.h"
#include "ui/window_object.h"
#include "ui/window_properties.h"
#include "ui/window_services.h"

namespace {

// Null until RegisterWindowClasses runs; until then IsWindowObject and IsControlObject answer
// false for every object.
ClassRecord* windowClass;
ClassRecord* controlClass;

// Stores any function pointer in a property row's untyped getter or setter slot.
template <typename Function>
void* Entry(Function* function) {
  return reinterpret_cast<void*>(function);
}

// Uses the class record registered under the name as a property's type, for properties that hold
// objects of that class.
const TypeDescriptor* ClassType(const char* name) {
  return reinterpret_cast<const TypeDescriptor*>(FindClassByName(name));
}

// Frees each string, table and held object of a window and nulls each field, so nothing is
// released twice.
void FinaliseWindow(RuntimeObject* object, ClassRecord*) {
  WindowObject* window = AsWindow(object);
  ControlSetListDestroy(window->controlSets);
  window->controlSets = nullptr;
  StringRelease(window->title);
  StringRelease(window->balloonHelp);
  StringRelease(window->floaterProcess);
  window->title = window->balloonHelp = window->floaterProcess = nullptr;
  ControlTableDestroy(window->controlTable);
  window->controlTable = nullptr;
  // Each slot is emptied before its object is unlocked, so the window never points at an object
  // the unlock may free.
  for (RuntimeObject** held : {&window->graphics, &window->backdrop, &window->mouseCursor}) {
    RuntimeObject* object = *held;
    *held = nullptr;
    RuntimeUnlockObject(object);
  }
}

// A new control starts outside any control array, shown, enabled, and locked to the left and top
// edges; the right and bottom locks are not set here.
void InitialiseControl(RuntimeObject* object, ClassRecord*) {
  ControlObject* control = AsControl(object);
  control->index = NotInControlArray;
  control->visible = control->enabled = 1;
  control->lockLeft = control->lockTop = 1;
}

// Releases a control's three strings and its mouse cursor and nulls each field, the cursor's
// before its unlock.
void FinaliseControl(RuntimeObject* object, ClassRecord*) {
  ControlObject* control = AsControl(object);
  for (RuntimeString** text : {&control->name, &control->balloonHelp, &control->disabledBalloonHelp}) {
    StringRelease(*text);
    *text = nullptr;
  }
  RuntimeObject* cursor = control->mouseCursor;
  control->mouseCursor = nullptr;
  RuntimeUnlockObject(cursor);
}

void RegisterWindow() {
  // Window has no superclass and no initialiser, only a finaliser.
  windowClass = DefineBuiltInClass("Window", nullptr, sizeof(WindowObject), nullptr, FinaliseWindow);
  const TypeDescriptor* boolean = BooleanType();
  const TypeDescriptor* integer = IntegerType();
  const TypeDescriptor* string = StringType();
  // Turns a field offset into the 32-bit selector that a row passes along with its getter and
  // setter.
  auto field = [](size_t offset) { return static_cast<uint32_t>(offset); };
  // Each row holds a name, a type, a getter, a setter and a selector. The selector is a position
  // selector for Left to Height, a field offset for rows using field accessors, and 0 otherwise. A
  // row with a null setter offers only a getter.
  const PropertyRow properties[] = {
      {"Visible", boolean, Entry(WindowVisibleGetter), Entry(WindowVisibleSetter), 0},
      {"Left", integer, Entry(windowPosGetter), Entry(windowPosSetter), WindowLeftSelector},
      {"Top", integer, Entry(windowPosGetter), Entry(windowPosSetter), WindowTopSelector},
      {"Width", integer, Entry(windowPosGetter), Entry(windowPosSetter), WindowWidthSelector},
      {"Height", integer, Entry(windowPosGetter), Entry(windowPosSetter), WindowHeightSelector},
      {"Placement", integer, Entry(windowPlacementGetter), Entry(windowPlacementSetter), 0},
      {"Title", string, Entry(windowTitleGetter), Entry(windowTitleSetter), 0},
      {"CloseBox", boolean, Entry(windowCloseBoxGetter), Entry(windowCloseBoxSetter), 0},
      {"GrowIcon", boolean, Entry(windowGrowIconGetter), Entry(windowGrowIconSetter), 0},
      {"ZoomIcon", boolean, Entry(windowZoomIconGetter), Entry(windowZoomIconSetter), 0},
      {"Frame", integer, Entry(windowFrameGetter), Entry(windowFrameSetter), 0},
      {"Backdrop", ClassType("Picture"), Entry(windowBackdropGetter), Entry(windowBackdropSetter), 0},
      {"HasBackColor", boolean, Entry(windowHasBackColorGetter), Entry(windowHasBackColorSetter), 0},
      {"BackColor", ColorType(), Entry(windowBackColorGetter), Entry(windowBackColorSetter), 0},
      {"BalloonHelp", string, Entry(stringGetter), Entry(windowBalloonHelpSetter),
       field(offsetof(WindowObject, balloonHelp))},
      {"MinWidth", integer, Entry(ShortFieldGetter), Entry(ShortFieldSetter), field(offsetof(WindowObject, minWidth))},
      {"MinHeight", integer, Entry(ShortFieldGetter), Entry(ShortFieldSetter),
       field(offsetof(WindowObject, minHeight))},
      {"MaxWidth", integer, Entry(ShortFieldGetter), Entry(ShortFieldSetter), field(offsetof(WindowObject, maxWidth))},
      {"MaxHeight", integer, Entry(ShortFieldGetter), Entry(ShortFieldSetter),
       field(offsetof(WindowObject, maxHeight))},
      {"MouseCursor", ClassType("MouseCursor"), Entry(objGetter), Entry(formMouseCursorSetter),
       field(offsetof(WindowObject, mouseCursor))},
      {"ControlCount", integer, Entry(windowControlCountGetter), nullptr, 0},
      {"FloaterProcess", string, Entry(stringGetter), Entry(stringSetter),
       field(offsetof(WindowObject, floaterProcess))},
      {"MouseX", integer, Entry(windowMouseXGetter), nullptr, 0},
      {"MouseY", integer, Entry(windowMouseYGetter), nullptr, 0},
  };
  AddProperties(windowClass, properties);
  // Each event holds a name, a parameter list in language syntax, and a return type that is empty
  // when the event returns nothing.
  const char* const events[][3] = {
      {"Open", "", ""},
      {"Close", "", ""},
      {"CancelClose", "", "Boolean"},
      {"KeyDown", "Key As String", "Boolean"},
      {"MouseMove", "X As Integer, Y As Integer", ""},
      {"MouseEnter", "", ""},
      {"MouseExit", "", ""},
      {"Paint", "g As Graphics", ""},
      {"MouseDown", "X As Integer, Y As Integer", "Boolean"},
      {"MouseDrag", "X As Integer, Y As Integer", ""},
      {"MouseUp", "X As Integer, Y As Integer", ""},
      {"EnableMenuItems", "", ""},
      {"Resized", "", ""},
      {"Moved", "", ""},
      {"DropObject", "obj As DragItem", ""},
      {"Activate", "", ""},
      {"Deactivate", "", ""},
  };
  AddEventDeclarations(windowClass, events);
  // Applet and Dialog add nothing.
  DefineBuiltInClass("Applet", windowClass, sizeof(WindowObject));
  DefineBuiltInClass("Dialog", windowClass, sizeof(WindowObject));
}

void RegisterControl() {
  // Unlike Window, Control has an initialiser, so its instances get the defaults set in
  // InitialiseControl.
  controlClass = DefineBuiltInClass("Control", nullptr, sizeof(ControlObject), InitialiseControl, FinaliseControl);
  const TypeDescriptor* integer = IntegerType();
  const TypeDescriptor* string = StringType();
  const TypeDescriptor* boolean = BooleanType();
  auto field = [](size_t offset) { return static_cast<uint32_t>(offset); };
  // Both tables are built here, but the rectangle properties go only to RectControl. A Control
  // that is not a RectControl therefore has no Visible, bounds, Enabled or lock properties.
  const PropertyRow controlProperties[] =
      {
          {"Name", string, Entry(stringGetter), Entry(stringSetter), field(offsetof(ControlObject, name))},
          {"Index", integer, Entry(IntFieldGetter), Entry(IntFieldSetter), field(offsetof(ControlObject, index))},
          {"BalloonHelp", string, Entry(stringGetter), Entry(controlBalloonHelpSetter),
           field(offsetof(ControlObject, balloonHelp))},
          {"DisabledBalloonHelp", string, Entry(stringGetter), Entry(controlDisabledBalloonHelpSetter),
           field(offsetof(ControlObject, disabledBalloonHelp))},
          {"TabPanelIndex", integer, Entry(IntFieldGetter), Entry(IntFieldSetter),
           field(offsetof(ControlObject, tabPanelIndex))},
          {"MouseCursor", ClassType("MouseCursor"), Entry(objGetter), Entry(controlMouseCursorSetter),
           field(offsetof(ControlObject, mouseCursor))},
          {"MouseX", integer, Entry(controlMouseXGetter), nullptr, 0},
          {"MouseY", integer, Entry(controlMouseYGetter), nullptr, 0},
          {"Window", reinterpret_cast<const TypeDescriptor*>(windowClass), Entry(controlWindowGetter), nullptr, 0},
      },
    rectControlProperties[] = {
        {"Visible", boolean, Entry(controlVisibleGetter), Entry(ControlVisibleSetter), 0},
        {"Left", integer, Entry(ctlPosGetter), Entry(ctlPosSetter), LeftSelector},
        {"Top", integer, Entry(ctlPosGetter), Entry(ctlPosSetter), TopSelector},
        {"Width", integer, Entry(ctlPosGetter), Entry(ctlPosSetter), WidthSelector},
        {"Height", integer, Entry(ctlPosGetter), Entry(ctlPosSetter), HeightSelector},
        {"Enabled", boolean, Entry(controlEnabledGetter), Entry(controlEnabledSetter), 0},
        {"LockLeft", boolean, Entry(controlLockLeftGetter), Entry(controlLockLeftSetter), 0},
        {"LockTop", boolean, Entry(controlLockTopGetter), Entry(controlLockTopSetter), 0},
        {"LockRight", boolean, Entry(controlLockRightGetter), Entry(controlLockRightSetter), 0},
        {"LockBottom", boolean, Entry(controlLockBottomGetter), Entry(controlLockBottomSetter), 0},
    };
  AddProperties(controlClass, controlProperties);
  const char* const controlEvents[][3] = {
      {"CreatePane", "", ""}, {"Open", "", ""}, {"Close", "", ""}, {"DropObject", "obj As DragItem", ""}};
  AddEventDeclarations(controlClass, controlEvents);

  // RectControl keeps ControlObject's layout and adds the rectangle properties and the
  // mouse-tracking events.
  ClassRecord* rectControl = DefineBuiltInClass("RectControl", controlClass, sizeof(ControlObject));
  AddProperties(rectControl, rectControlProperties);
  const char* const rectEvents[][3] = {
      {"MouseMove", "X As Integer, Y As Integer", ""}, {"MouseEnter", "", ""}, {"MouseExit", "", ""}};
  AddEventDeclarations(rectControl, rectEvents);
}

}  // namespace

void RegisterWindowClasses() {
  // A repeated call reloads both records by name instead of defining the classes again.
  if (FindClassByName("Window")) {
    windowClass = FindClassByName("Window");
    controlClass = FindClassByName("Control");
    return;
  }
  RegisterWindow();
  RegisterControl();
}

ClassRecord* WindowClass() { return windowClass; }
ClassRecord* ControlClass() { return controlClass; }

// False for null, before registration, and for any object not of kind Control.
bool IsControlObject(const RuntimeObject* object) {
  return object && controlClass && ObjectIsKindOf(object, controlClass);
}

// Adds the hook as the class's handler for the event named CreatePane. The temporary name string
// is released once the handler is added.
void AddCreatePaneHook(ClassRecord* classRecord, int32_t (*hook)(RuntimeObject* control)) {
  RuntimeString* name = StringFromCString("CreatePane");
  AddEventHandler(classRecord, name, CodeAddress(hook), 0);
  StringRelease(name);
}

bool IsWindowObject(const RuntimeObject* object) {
  return object && windowClass && ObjectIsKindOf(object, windowClass);
}

// Looks Canvas up by name on every call, so the answer follows whenever that class gets
// registered.
bool IsCanvasObject(const RuntimeObject* object) {
  ClassRecord* canvas = object ? FindClassByName("Canvas") : nullptr;
  return canvas && ObjectIsKindOf(object, canvas);
}
