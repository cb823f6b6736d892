#include "ui/window_drops.h"

#include <string>

#include "core/event_lookup.h"
#include "core/object_model.h"
#include "files/folder_item.h"
#include "loader/main_loop.h"
#include "ui/control_table.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

bool HandlesDrop(const RuntimeObject* object) {
  const EventDeclarationNode* declaration = FindEventDeclaration(object->classRecord, "DropObject");
  return declaration != nullptr && EventHandlerCode(object, declaration) != nullptr;
}

// The control that takes a drop at a point of the top-level client area: the topmost shown
// pane there whose control handles DropObject, looking inside containers first. A control
// without a handler lets the drop through to what lies under it, and in the end to the window,
// as a person dropping a file on a label of a window that takes files expects.
RuntimeObject* ControlTakingDrop(Pane* parent, int32_t x, int32_t y) {
  RuntimeObject* found = nullptr;
  for (Pane* child = parent->firstChild; child; child = child->nextSibling) {
    if (!child->IsShown() || !child->HitRectContains(x, y)) continue;
    RuntimeObject* inner = ControlTakingDrop(child, x, y);
    if (inner == nullptr && child->control && HandlesDrop(child->control)) inner = child->control;
    if (inner) found = inner;  // later siblings lie above earlier ones
  }
  return found;
}

}  // namespace

void AcceptDroppedFiles(RuntimeObject* window) {
  WindowView* view = AsWindow(window)->view;
  if (view == nullptr || view->handle == nullptr) return;
  bool accepts = HandlesDrop(window);
  for (int32_t index = 0; !accepts; index++) {
    RuntimeObject* control = ControlTableAt(AsWindow(window)->controlTable, index);
    if (control == nullptr) break;
    accepts = HandlesDrop(control);
  }
  if (accepts) DragAcceptFiles(view->handle, TRUE);
}

void QueueDroppedFiles(RuntimeObject* window, WindowView* view, HDROP drop) {
  POINT point = {0, 0};
  DragQueryPoint(drop, &point);
  RuntimeObject* control = ControlTakingDrop(view, point.x, point.y);
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; index++) {
    std::string path(DragQueryFileA(drop, index, nullptr, 0) + 1, '\0');
    path.resize(DragQueryFileA(drop, index, path.data(), static_cast<UINT>(path.size())));
    RuntimeObject* item = NewFolderItem(path.c_str());
    QueueDrop(window, control, item);
    RuntimeUnlockObject(item);  // the queue holds its own reference
  }
  DragFinish(drop);
}
