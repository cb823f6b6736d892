#include "ui/runtime_view_window.h"

#include "core/object_model.h"
#include "graphics/pane_graphics.h"
#include "loader/startup.h"
#include "ui/control_object.h"
#include "ui/control_table.h"
#include "ui/menu_commands.h"
#include "ui/pane_state.h"
#include "ui/window_classes.h"
#include "ui/window_creation.h"
#include "ui/window_drops.h"
#include "ui/window_object.h"
#include "ui/window_registry.h"

namespace {

RuntimeViewWindow* newestLanguageWindow;

int16_t Coordinate(int32_t value) { return static_cast<int16_t>(value); }

bool EventAnswersTrue(RuntimeObject* object, const char* name) {
  // Boolean results come back in the low byte.
  return (RaiseObjectEvent(object, name) & 0xFF) != 0;
}

}  // namespace

RuntimeViewWindow* FirstLanguageWindow() { return newestLanguageWindow; }

RuntimeViewWindow* LanguageWindowOf(HWND window) {
  return dynamic_cast<RuntimeViewWindow*>(WindowViewOfWindow(window));
}

RuntimeViewWindow* LanguageViewOf(RuntimeObject* window) {
  return window ? dynamic_cast<RuntimeViewWindow*>(AsWindow(window)->view) : nullptr;
}

RuntimeViewWindow::RuntimeViewWindow(RuntimeObject* window, const WindowViewCreation& creation)
    : WindowView(creation), window(window) {
  properties["RuntimeViewWindow"] = 1;
  RuntimeLockObject(window);
  AsWindow(window)->view = this;
  ownerViewField = &AsWindow(window)->view;
  nextLanguageWindow = newestLanguageWindow;
  newestLanguageWindow = this;
  // The view starts wanting to be visible; the object may say otherwise.
  windowVisible = AsWindow(window)->visible != 0;
}

RuntimeViewWindow::~RuntimeViewWindow() {
  for (RuntimeViewWindow** link = &newestLanguageWindow; *link; link = &(*link)->nextLanguageWindow)
    if (*link == this) {
      *link = nextLanguageWindow;
      break;
    }
}

void RuntimeViewWindow::ReadBoundsFromWindow() {
  if (handle == nullptr) return;
  RECT client;
  GetClientRect(handle, &client);
  // On the screen, or in the MDI client for a document of the MDI frame.
  MapWindowPoints(handle, IsMdiChild() ? GetParent(handle) : nullptr, reinterpret_cast<POINT*>(&client), 2);
  AsWindow(window)->bounds = {Coordinate(client.top), Coordinate(client.left), Coordinate(client.bottom),
                              Coordinate(client.right)};
}

bool RuntimeViewWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_MOVE:
      ReadBoundsFromWindow();
      // Moves made by the synchronisation ran their Moved when the code set the position.
      if (created && !synchronising) RaiseObjectEvent(window, "Moved");
      *result = 0;
      return true;
    case WM_SIZE:
      ReadBoundsFromWindow();
      StoreBounds({0, 0, Coordinate(HIWORD(lParam)), Coordinate(LOWORD(lParam))});
      if (created && !synchronising) RunResized();
      *result = 0;
      return true;
    case WM_CLOSE:
      RequestClose();
      *result = 0;
      return true;
    case WM_COMMAND:
      if (lParam != 0) break;  // a control's notification
      HandleMenuCommand(LOWORD(wParam));
      *result = 0;
      return true;
    case WM_INITMENU:
      HandleInitMenu(reinterpret_cast<HMENU>(wParam));
      break;
    case WM_DROPFILES:
      QueueDroppedFiles(window, this, reinterpret_cast<HDROP>(wParam));
      *result = 0;
      return true;
    case WM_DESTROY:
      // Destroyed from outside (not by its own close): the object loses its view at once.
      if (!closing && handle) {
        RemoveModalWindow(handle);
        WindowView::HandleMessage(message, wParam, lParam, result);
        CloseWithoutAsking();
        return true;
      }
      break;
    default:
      break;
  }
  return WindowView::HandleMessage(message, wParam, lParam, result);
}

void RuntimeViewWindow::Activate() {
  RaiseObjectEvent(window, "Activate");
  WindowView::Activate();
}

void RuntimeViewWindow::Deactivate() {
  WindowView::Deactivate();
  RaiseObjectEvent(window, "Deactivate");
}

PortRect RuntimeViewWindow::SizeLimits(PortRect given) {
  const WindowObject* object = AsWindow(window);
  if (object->minHeight) given.top = object->minHeight;
  if (object->minWidth) given.left = object->minWidth;
  if (object->maxHeight) given.bottom = object->maxHeight;
  if (object->maxWidth) given.right = object->maxWidth;
  return given;
}

bool RuntimeViewWindow::RequestClose() {
  if (closing) return false;
  RuntimeObject* object = window;
  RuntimeLockObject(object);
  bool refused = EventAnswersTrue(object, "CancelClose");
  // The handler may have closed the window itself.
  bool stillOpen = AsWindow(object)->view == this;
  if (!refused && stillOpen) CloseWithoutAsking();
  RuntimeUnlockObject(object);
  return !refused;
}

void RuntimeViewWindow::CloseWithoutAsking() {
  if (closing) return;
  closing = true;
  RuntimeObject* object = window;
  WindowObject* fields = AsWindow(object);
  RuntimeLockObject(object);

  for (bool closedOne = true; closedOne;) {
    closedOne = false;
    for (RuntimeViewWindow* other = FirstLanguageWindow(); other; other = other->nextLanguageWindow)
      if (other != this && other->handle && handle && GetWindow(other->handle, GW_OWNER) == handle && !other->closing) {
        other->CloseWithoutAsking();
        closedOne = true;
        break;
      }
  }

  ControlTable* table = fields->controlTable;
  for (int32_t index = 0; RuntimeObject* control = ControlTableAt(table, index); index++) {
    if (!IsControlObject(control)) continue;
    Pane* pane = AsControl(control)->pane;
    if (PaneHoldsFocus(pane)) ChangeFocus(nullptr);
    RaiseObjectEvent(control, "Close");
  }
  RaiseObjectEvent(object, "Close");

  // The controls lose their panes (closed with the view below) and the table's references.
  table = fields->controlTable;
  fields->controlTable = nullptr;
  for (int32_t index = 0; RuntimeObject* control = ControlTableAt(table, index); index++) {
    if (IsControlObject(control)) {
      // The pane outlives its control here until the view closes: it forgets the control.
      if (Pane* pane = AsControl(control)->pane) pane->control = nullptr;
      AsControl(control)->pane = nullptr;
      AsControl(control)->view = nullptr;
    }
    if (TheWindowCreationHooks().releaseBindings) TheWindowCreationHooks().releaseBindings(control);
    RuntimeUnlockObject(control);
  }
  ControlTableDestroy(table);

  // The application's variable lets go of the window.
  if (instanceVariable) {
    RuntimeObject* held = *instanceVariable;
    *instanceVariable = nullptr;
    instanceVariable = nullptr;
    RuntimeUnlockObject(held);
  }
  // A Graphics the application still holds draws nothing once the view has gone.
  ReleasePaneGraphics(&fields->graphics);
  // The application's menu bar outlives its carrier: it is taken off before the window goes.
  if (hasMenuBar && handle) SetMenu(handle, nullptr);
  CloseView();                  // the view is gone from here on; the destructor cleared the object's view field
  RuntimeUnlockObject(object);  // the view's reference
  RuntimeUnlockObject(object);
}

void RuntimeViewWindow::Synchronise() {
  if (handle == nullptr) return;
  WindowObject* object = AsWindow(window);
  PortRect wanted = object->bounds;
  RECT client;
  GetClientRect(handle, &client);
  MapWindowPoints(handle, IsMdiChild() ? GetParent(handle) : nullptr, reinterpret_cast<POINT*>(&client), 2);
  PortRect current = {Coordinate(client.top), Coordinate(client.left), Coordinate(client.bottom),
                      Coordinate(client.right)};
  if (!(current == wanted)) {
    bool sized = current.right - current.left != wanted.right - wanted.left ||
                 current.bottom - current.top != wanted.bottom - wanted.top;
    // The window's actual style decides the frame (an MDI child's differs from its kind's).
    RECT frame = {wanted.left, wanted.top, wanted.right, wanted.bottom};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(handle, GWL_STYLE)), hasMenuBar,
                       static_cast<DWORD>(GetWindowLongA(handle, GWL_EXSTYLE)));
    synchronising = true;
    MoveWindow(handle, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    synchronising = false;
    object->bounds = wanted;
    if (sized && sizeSetByCode && handle) RunResized();
  }
  if (handle && windowVisible && !IsWindowVisible(handle)) ShowWindow(handle, SW_SHOW);
}

void RuntimeViewWindow::RunResized() {
  WindowObject* object = AsWindow(window);
  const PortRect now = object->bounds;
  const PortRect old = object->oldBounds;
  int32_t dx = (now.right - now.left) - (old.right - old.left);
  int32_t dy = (now.bottom - now.top) - (old.bottom - old.top);
  object->oldBounds = now;
  StoreBounds({0, 0, Coordinate(now.bottom - now.top), Coordinate(now.right - now.left)});
  for (int32_t index = 0; RuntimeObject* control = ControlTableAt(object->controlTable, index); index++) {
    if (!IsControlObject(control)) continue;
    ControlObject* fields = AsControl(control);
    if (!fields->lockRight && !fields->lockBottom) continue;
    PortRect bounds = fields->bounds;
    if (fields->lockRight) {
      bounds.right = Coordinate(bounds.right + dx);
      if (!fields->lockLeft) bounds.left = Coordinate(bounds.left + dx);
    }
    if (fields->lockBottom) {
      bounds.bottom = Coordinate(bounds.bottom + dy);
      if (!fields->lockTop) bounds.top = Coordinate(bounds.top + dy);
    }
    fields->bounds = bounds;
    if (fields->pane) fields->pane->SetBounds(bounds, true);
  }
  RaiseObjectEvent(window, "Resized");
}
