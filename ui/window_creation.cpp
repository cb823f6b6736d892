#include "ui/window_creation.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/packed_encoding.h"
#include "core/runtime_string.h"
#include "loader/startup.h"
#include "ui/control_object.h"
#include "ui/control_table.h"
#include "ui/property_text.h"
#include "ui/runtime_view_window.h"
#include "ui/window_classes.h"
#include "ui/window_drops.h"
#include "ui/window_frames.h"
#include "ui/window_object.h"

namespace {

WindowCreationHooks hooks;

// The canvas that holds a new control: the last canvas of the table whose bounds enclose it.
RuntimeObject* ContainerOf(const ControlTable* table, const PortRect& bounds) {
  RuntimeObject* container = nullptr;
  for (int32_t index = 0; RuntimeObject* other = ControlTableAt(table, index); index++)
    if (IsCanvasObject(other) && PortRectEncloses(AsControl(other)->bounds, bounds)) container = other;
  return container;
}

// Reads Q (name, value) pairs and applies them to the control, recording them in a new control
// set; false when the block ends early.
bool ReadControlProperties(PackedReader& reader, RuntimeObject* control, ControlSetRecord* record) {
  int32_t count = 0;
  if (!reader.Integer(&count)) return false;
  for (int32_t pair = 0; pair < count; pair++) {
    RuntimeString* name = nullptr;
    RuntimeString* value = nullptr;
    if (!reader.String(&name) || !reader.String(&value)) {
      StringRelease(name);
      return false;
    }
    if (StringEqualsFolded(name, "Index")) record->index = DecimalValue(value);
    if (StringEqualsFolded(name, "Name")) StringAssign(&record->name, &value);
    ControlSetAppend(record, name, value);
    ApplyPropertyText(control, name, value);
    StringRelease(name);
    StringRelease(value);
  }
  return true;
}

// Creates the controls of the block in order and registers them; false when the block ends early.
bool ReadControls(PackedReader& reader, RuntimeObject* window) {
  WindowObject* fields = AsWindow(window);
  int32_t count = 0;
  if (!reader.Integer(&count)) return false;
  for (int32_t number = 0; number < count; number++) {
    int32_t classIndex = 0;
    if (!reader.Integer(&classIndex)) return false;
    ClassRecord* classRecord = ProjectClass(classIndex);
    RuntimeObject* control = classRecord ? NewInstance(classRecord) : nullptr;
    if (control) PlaceControlInWindow(control, window);
    ControlSetRecord* record = ControlSetCreate(classRecord);
    if (!ReadControlProperties(reader, control, record)) {
      // A record cut short makes no control.
      ControlSetDestroy(record);
      RuntimeUnlockObject(control);
      return false;
    }
    // Every control record is keyed by the Name and Index its texts give, whatever its class:
    // a Timer, which has no bounds or pane, is found by name like any other control.
    RuntimeString* key = control ? ControlKey(record->name, record->index) : nullptr;
    if (control == nullptr || ControlSetFind(fields->controlSets, record->name)) {
      ControlSetDestroy(record);
    } else {
      record->next = fields->controlSets;
      fields->controlSets = record;
    }
    if (control) {
      if (IsControlObject(control))
        AsControl(control)->container = ContainerOf(fields->controlTable, AsControl(control)->bounds);
      // The table takes over the creation reference.
      ControlTableInsert(fields->controlTable, key, control);
      StringRelease(key);
    }
  }
  return true;
}

// Every control gets its pane from its class's CreatePane.
void CreatePanes(RuntimeObject* window) {
  for (int32_t index = 0; RuntimeObject* control = ControlTableAt(AsWindow(window)->controlTable, index); index++)
    if (IsControlObject(control)) CreateControlPane(control);
  WindowObject* fields = AsWindow(window);
  if (fields->hasBackColor && fields->view) fields->view->SetBackColor(fields->backColor, true);
}

// Binding records: the controls by table number, each replaced by its named part when one is
// given; records that resolve to nothing are skipped.
bool ReadBindings(PackedReader& reader, RuntimeObject* window) {
  int32_t count = 0;
  if (!reader.Integer(&count)) return false;
  for (int32_t record = 0; record < count; record++) {
    int32_t sourceNumber = 0, targetNumber = 0, binderClass = 0;
    RuntimeString* unused[2] = {nullptr, nullptr};
    RuntimeString* sourcePart = nullptr;
    RuntimeString* targetPart = nullptr;
    bool read = reader.Integer(&sourceNumber) && reader.String(&unused[0]) && reader.Integer(&targetNumber) &&
                reader.String(&unused[1]) && reader.Integer(&binderClass) && reader.String(&sourcePart) &&
                reader.String(&targetPart);
    if (read && hooks.bind) {
      const ControlTable* table = AsWindow(window)->controlTable;
      RuntimeObject* ends[2] = {ControlTableAt(table, sourceNumber), ControlTableAt(table, targetNumber)};
      RuntimeString* parts[2] = {sourcePart, targetPart};
      RuntimeObject* taken[2] = {nullptr, nullptr};
      bool resolved = ends[0] && ends[1];
      for (int end = 0; end < 2 && resolved; end++) {
        if (StringLength(parts[end]) == 0) {
          RuntimeLockObject(ends[end]);
          taken[end] = ends[end];
        } else {
          taken[end] = hooks.boundPart ? hooks.boundPart(ends[end], parts[end]) : nullptr;
        }
        resolved = taken[end] != nullptr;
      }
      if (resolved) hooks.bind(binderClass, taken[0], taken[1]);
      for (RuntimeObject* object : taken) RuntimeUnlockObject(object);
    }
    for (RuntimeString* text : {unused[0], unused[1], sourcePart, targetPart}) StringRelease(text);
    if (!read) return false;
  }
  return true;
}

void OpenWindow(RuntimeObject* window) {
  for (int32_t index = 0; RuntimeObject* control = ControlTableAt(AsWindow(window)->controlTable, index); index++)
    if (IsControlObject(control)) RaiseObjectEvent(control, "Open");
  RaiseObjectEvent(window, "Open");
  if (AsWindow(window)->backdrop && hooks.backdropShown) hooks.backdropShown(AsWindow(window)->backdrop);
}

}  // namespace

WindowCreationHooks& TheWindowCreationHooks() { return hooks; }

void PlaceControlInWindow(RuntimeObject* control, RuntimeObject* window) {
  control->ownerWindow = window;
  if (!IsControlObject(control)) return;
  ControlObject* object = AsControl(control);
  object->underMouse = 0;
  object->pane = nullptr;
  object->view = AsWindow(window)->view;
  object->window = window;
}

void CreateControlPane(RuntimeObject* control) {
  RaiseObjectEvent(control, "CreatePane");
  ControlObject* object = AsControl(control);
  if (Pane* pane = object->pane) {
    pane->tabPanelIndex = object->tabPanelIndex;
    if (!object->visible) pane->Notify(HideNotification);
    if (!object->enabled) pane->Notify(DisableNotification);
    pane->control = control;
  }
}

extern "C" {

RuntimeObject* RuntimeCreateWindow(const uint8_t* block, RuntimeObject** instanceVariable) {
  if (block == nullptr) return nullptr;
  uint32_t length;
  memcpy(&length, block, sizeof length);
  PackedReader reader(block + sizeof length, length);
  int32_t propertyCount = 0, classIndex = 0;
  if (!reader.Integer(&propertyCount) || !reader.Integer(&classIndex)) return nullptr;
  ClassRecord* classRecord = ProjectClass(classIndex);
  // Only a Window (or a class derived from it) has the fields a window needs.
  if (classRecord == nullptr || WindowClass() == nullptr || !ClassInherits(classRecord, WindowClass())) return nullptr;
  RuntimeObject* window = NewInstance(classRecord);
  WindowObject* fields = AsWindow(window);
  fields->visible = 1;
  if (instanceVariable) {
    RuntimeLockObject(window);
    RuntimeObject* previous = *instanceVariable;
    *instanceVariable = window;
    RuntimeUnlockObject(previous);
  }

  for (int32_t pair = 0; pair < propertyCount; pair++) {
    RuntimeString* name = nullptr;
    RuntimeString* value = nullptr;
    bool read = reader.String(&name) && reader.String(&value);
    if (read) ApplyPropertyText(window, name, value);
    StringRelease(name);
    StringRelease(value);
    if (!read) break;
  }

  WindowFrameKind frame = FrameKind(fields->frame);
  if (fields->placement == 0) fields->placement = frame.defaultPlacement;
  fields->bounds = PlaceBounds(fields->bounds, fields->placement, GetSystemMetrics(SM_CXSCREEN));
  fields->oldBounds = fields->bounds;
  fields->controlTable = ControlTableCreate();

  WindowViewCreation creation = {StringCText(fields->title), fields->bounds,        frame.kind,
                                 fields->closeBox != 0,      fields->growIcon != 0, fields->zoomIcon != 0};
  auto* view = new RuntimeViewWindow(window, creation);
  view->instanceVariable = instanceVariable;
  view->created = true;

  // A damaged block stops at the step it fails in; what was made so far stays.
  bool complete = !reader.Failed() && ReadControls(reader, window);
  CreatePanes(window);
  AcceptDroppedFiles(window);
  if (complete) ReadBindings(reader, window);
  OpenWindow(window);

  // Tab panels show the controls of their current tab only.
  if (hooks.applyCurrentTab)
    for (int32_t index = 0; RuntimeObject* control = ControlTableAt(AsWindow(window)->controlTable, index); index++)
      hooks.applyCurrentTab(control);

  if (AsWindow(window)->view == nullptr) {
    // Closed while opening: the close released the variable's and the view's references.
    if (instanceVariable && *instanceVariable == window) {
      *instanceVariable = nullptr;
      RuntimeUnlockObject(window);
    }
    RuntimeUnlockObject(window);
    return nullptr;
  }
  return window;
}

}  // extern "C"
