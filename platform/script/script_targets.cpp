/*
 * Turns what a script names into windows and screen points. Top-level windows come from
 * kwtesting::ListWindows, filtered so that hidden, child, message-only and open-menu windows are
 * skipped. Controls are listed from kwtesting::ListWindowTree and reordered into creation order,
 * so "Edit 1" is the first Edit made. TargetWindow resolves a Target to a handle, and TargetPoint
 * and ControlPoint resolve it to a screen point, the centre of the client area when no point is
 * given. Each failure fills in a problem text for the caller to report.
 */
#include "platform/script/script_targets.h"

#include <strings.h>

#include "platform/testing/testing.h"
#include "platform/user/menu.h"

namespace kwscript {

namespace {

using kwtesting::WindowDescription;

bool IsShownTopLevel(const WindowDescription& window) {
  // Open menus are top-level windows too, but never what a script means by a window.
  return window.parent == nullptr && !window.messageOnly && window.visible && window.className != "#32768";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Words for the "has no ..." message. Point falls out of the switch to the text after it.
std::string Describe(const Target& target) {
  switch (target.kind) {
    case Target::Kind::Text:
      return "control " + Quoted(target.text);
    case Target::Kind::ClassIndex:
      return target.text + " " + std::to_string(target.index);
    case Target::Kind::Window:
      return "the window";
    case Target::Kind::Point:
      break;
  }
  return "the point (" + std::to_string(target.x) + ", " + std::to_string(target.y) + ")";
}

// The descendants of a window in the order they were made (the layer lists siblings from the
// top of the z-order, where each new one goes), each followed by its own.
void AddInCreationOrder(HWND parent, const std::vector<WindowDescription>& tree,
                        std::vector<WindowDescription>* ordered) {
  // Iterating backwards lists older siblings first, and each child's descendants are added right
  // after it, depth-first. If the tree lists B before A, the result is A, A's descendants, B, and
  // then B's.
  for (auto child = tree.rbegin(); child != tree.rend(); ++child)
    if (child->parent == parent) {
      ordered->push_back(*child);
      AddInCreationOrder(child->handle, tree, ordered);
    }
}

std::vector<WindowDescription> Controls(HWND window) {
  std::vector<WindowDescription> ordered;
  // A null window gives an empty list.
  if (window) AddInCreationOrder(window, kwtesting::ListWindowTree(window), &ordered);
  return ordered;
}

}  // namespace

// An empty string when the window cannot be described.
std::string WindowText(HWND window) {
  WindowDescription description;
  return kwtesting::DescribeWindow(window, &description) ? description.text : "";
}

// The first shown top-level window whose title matches exactly, with case counting, in ListWindows
// order.
HWND FindTopLevelWindow(const std::string& title) {
  for (const WindowDescription& window : kwtesting::ListWindows())
    if (IsShownTopLevel(window) && window.text == title) return window.handle;
  return nullptr;
}

// The window waited for is kept while it can be described and is visible. Otherwise the active
// shown top-level window is used, then any shown top-level window, then null.
HWND CurrentWindow(HWND waitedFor) {
  WindowDescription description;
  if (waitedFor && kwtesting::DescribeWindow(waitedFor, &description) && description.visible) return waitedFor;
  for (const WindowDescription& window : kwtesting::ListWindows())
    if (IsShownTopLevel(window) && window.active) return window.handle;
  for (const WindowDescription& window : kwtesting::ListWindows())
    if (IsShownTopLevel(window)) return window.handle;
  return nullptr;
}

// Hidden controls are skipped; kwplatform::ShownText of each control's text is compared with the
// target without regard to case.
HWND FindControlByText(HWND window, const std::string& text) {
  for (const WindowDescription& control : Controls(window)) {
    if (!control.visible) continue;
    if (strcasecmp(kwplatform::ShownText(control.text).c_str(), text.c_str()) == 0) return control.handle;
  }
  return nullptr;
}

// Counts only visible controls of the class, compared without regard to case, in creation order,
// with 1 as the first. ++seen runs only when the earlier tests pass, and a number of 0 or less
// never matches.
HWND FindControlByClass(HWND window, const std::string& className, int number) {
  int seen = 0;
  for (const WindowDescription& control : Controls(window))
    if (control.visible && strcasecmp(control.className.c_str(), className.c_str()) == 0 && ++seen == number)
      return control.handle;
  return nullptr;
}

HWND TargetWindow(HWND window, const Target& target, std::string* problem) {
  if (window == nullptr) {
    *problem = "no window is open";
    return nullptr;
  }
  HWND found = nullptr;
  switch (target.kind) {
    case Target::Kind::Window:
      return window;
    case Target::Kind::Text:
      found = FindControlByText(window, target.text);
      break;
    case Target::Kind::ClassIndex:
      found = FindControlByClass(window, target.text, target.index);
      break;
    // The window-relative point is converted to the screen, and WindowFromPoint returns whatever
    // window lies there.
    case Target::Kind::Point: {
      POINT screen = kwtesting::ScreenPoint(window, target.x, target.y);
      found = WindowFromPoint(screen);
      break;
    }
  }
  // problem is only written when nothing was found.
  if (found == nullptr) *problem = "the window " + Quoted(WindowText(window)) + " has no " + Describe(target);
  return found;
}

// The control must be visible and enabled, and clientRect is used as screen coordinates. With
// client {100,50,200,90}, no point gives the centre (150,70), and the point (10,5) gives (110,55).
bool ControlPoint(HWND control, const POINT* clientPoint, POINT* screen, std::string* problem) {
  WindowDescription description;
  if (!kwtesting::DescribeWindow(control, &description) || !description.visible) {
    *problem = "the control is not shown";
    return false;
  }
  if (!description.enabled) {
    *problem = "the control " + Quoted(kwplatform::ShownText(description.text)) + " is disabled";
    return false;
  }
  const RECT& client = description.clientRect;
  if (clientPoint == nullptr) {
    *screen = POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    return true;
  }
  *screen = POINT{client.left + clientPoint->x, client.top + clientPoint->y};
  // RECT's right and bottom are exclusive, so a point on either edge counts as outside. Only those
  // two edges are checked.
  if (screen->x >= client.right || screen->y >= client.bottom) {
    *problem = "the point lies outside the control";
    return false;
  }
  return true;
}

bool TargetPoint(HWND window, const Target& target, POINT* screen, std::string* problem) {
  if (window == nullptr) {
    *problem = "no window is open";
    return false;
  }
  POINT point = {target.x, target.y};
  if (target.kind == Target::Kind::Point || target.kind == Target::Kind::Window) {
    WindowDescription description;
    kwtesting::DescribeWindow(window, &description);
    *screen = kwtesting::ScreenPoint(window, point.x, point.y);
    // Only a window target without at X Y lacks a point here, and it is clicked at the centre of
    // the client area.
    if (!target.hasPoint) {
      const RECT& client = description.clientRect;
      *screen = POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    } else if (screen->x >= description.clientRect.right || screen->y >= description.clientRect.bottom) {
      *problem = "the point lies outside the client area of " + Quoted(description.text);
      return false;
    }
    return true;
  }
  HWND control = TargetWindow(window, target, problem);
  // A point given with a control is relative to that control's client area.
  return control != nullptr && ControlPoint(control, target.hasPoint ? &point : nullptr, screen, problem);
}

}  // namespace kwscript
