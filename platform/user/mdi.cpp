// The multiple-document interface: the "MDICLIENT" class, which keeps its children (the
// documents) inside a frame window and tracks the active one, and the default procedures of
// frames and children.
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/user/focus.h"
#include "platform/user/keyboard.h"
#include "platform/user/mdi.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace kwplatform {

namespace {

struct MdiClientState {
  UINT firstChildId = 0;
  HWND active = nullptr;
  unsigned created = 0;  // children created so far, for the cascade of default positions
  HMENU windowMenu = nullptr;  // lists the documents, when the frame has one
};

std::mutex clientLock;
std::map<HWND, MdiClientState> clients;

bool IsMdiClient(HWND window) {
  std::lock_guard<std::mutex> guard(clientLock);
  return clients.count(window) != 0;
}

HWND ActiveChild(HWND client) {
  HWND active = nullptr;
  {
    std::lock_guard<std::mutex> guard(clientLock);
    auto found = clients.find(client);
    if (found == clients.end()) return nullptr;
    active = found->second.active;
  }
  // A child destroyed without WM_MDIDESTROY is no longer active.
  return IsWindow(active) && GetParent(active) == client ? active : nullptr;
}

void SetActiveChild(HWND client, HWND child) {
  std::lock_guard<std::mutex> guard(clientLock);
  auto found = clients.find(client);
  if (found != clients.end()) found->second.active = child;
}

// The window menu follows the documents: made, destroyed, activated, retitled.
void RefreshWindowMenu(HWND client) {
  HMENU menu = nullptr;
  UINT first = 0;
  {
    std::lock_guard<std::mutex> guard(clientLock);
    auto found = clients.find(client);
    if (found == clients.end()) return;
    menu = found->second.windowMenu;
    first = found->second.firstChildId;
  }
  if (menu != nullptr) ListDocumentsInWindowMenu(menu, client, first, ActiveChild(client));
}

// WM_MDISETMENU: a new bar for the frame and a new window menu, each when given; the answer is
// the frame's previous bar.
LRESULT SetFrameMenus(HWND client, HMENU bar, HMENU windowMenu) {
  HWND frame = GetParent(client);
  HMENU previous = GetMenu(frame);
  if (bar != nullptr) SetMenu(frame, bar);
  if (windowMenu != nullptr) {
    HMENU old = nullptr;
    UINT first = 0;
    {
      std::lock_guard<std::mutex> guard(clientLock);
      MdiClientState& state = clients[client];
      old = state.windowMenu;
      first = state.firstChildId;
      state.windowMenu = windowMenu;
    }
    if (old != nullptr && old != windowMenu) RemoveDocumentsFromWindowMenu(old, first);
    RefreshWindowMenu(client);
  }
  return reinterpret_cast<LRESULT>(previous);
}

// The documents keep the identifiers from the first one on without gaps: when one goes, those
// made after it move down, as the window menu lists them.
void RenumberChildren(HWND client) {
  UINT first = 0;
  {
    std::lock_guard<std::mutex> guard(clientLock);
    first = clients[client].firstChildId;
  }
  std::vector<std::pair<LONG, HWND>> children;
  for (HWND child : ChildrenOf(client)) children.emplace_back(GetWindowLongA(child, GWL_ID), child);
  std::sort(children.begin(), children.end());
  for (size_t place = 0; place < children.size(); place++)
    SetWindowLongA(children[place].second, GWL_ID, static_cast<LONG>(first + place));
}

// The rectangle of a child whose client area fills the MDI client's (a maximised child).
RECT FillingRectangle(HWND client, DWORD style, DWORD exStyle) {
  RECT area = {0, 0, 0, 0};
  GetClientRect(client, &area);
  AdjustWindowRectEx(&area, style, FALSE, exStyle);
  return area;
}

void ActivateChild(HWND client, HWND child) {
  HWND previous = ActiveChild(client);
  if (child != nullptr && (!IsWindow(child) || GetParent(child) != client)) return;
  if (child == previous) return;
  SetActiveChild(client, child);
  if (previous != nullptr) {
    SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(previous, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(child));
  }
  RefreshWindowMenu(client);
  if (child == nullptr || ActiveChild(client) != child) return;
  // The active child comes to the front of its siblings and is repainted there.
  BringToTop(child);
  InvalidateRect(child, nullptr, TRUE);
  SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
  SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(previous), reinterpret_cast<LPARAM>(child));
  // Inside the active frame the keys go to the active child.
  std::shared_ptr<Window> top = TopLevelOf(client);
  if (top && top->handle == ActiveWindow() && ActiveChild(client) == child) SetFocus(child);
}

// The topmost visible child other than skip, or null.
HWND NextChild(HWND client, HWND skip) {
  for (HWND child : ChildrenOf(client))
    if (child != skip && IsWindowVisible(child)) return child;
  return nullptr;
}

HWND CreateChild(HWND client, const MDICREATESTRUCTA* description) {
  if (description == nullptr || description->szClass == nullptr) return nullptr;
  // Every child has a full frame; of the caller's style only the state and scroll bits count.
  DWORD style = (description->style & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE | WS_HSCROLL | WS_VSCROLL)) | WS_CHILD |
                WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  unsigned position = 0;
  UINT id = 0;
  {
    std::lock_guard<std::mutex> guard(clientLock);
    MdiClientState& state = clients[client];
    position = state.created++;
    id = state.firstChildId + static_cast<UINT>(ChildrenOf(client).size());
  }
  RECT area = {0, 0, 0, 0};
  GetClientRect(client, &area);
  // Default places cascade down and right by a caption's height, starting again after eight.
  int x = description->x, y = description->y, width = description->cx, height = description->cy;
  if (x == CW_USEDEFAULT) x = y = static_cast<int>(position % 8) * (CaptionHeight + SizingFrameWidth);
  if (width == CW_USEDEFAULT) {
    width = area.right * 3 / 4;
    height = area.bottom * 3 / 4;
  }
  if (style & WS_MAXIMIZE) {
    RECT filling = FillingRectangle(client, style, WS_EX_MDICHILD);
    x = filling.left;
    y = filling.top;
    width = filling.right - filling.left;
    height = filling.bottom - filling.top;
  }
  HWND child = CreateWindowExA(WS_EX_MDICHILD, description->szClass, description->szTitle, style & ~WS_VISIBLE, x, y,
                               width, height, client, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                               static_cast<HINSTANCE>(description->hOwner), const_cast<MDICREATESTRUCTA*>(description));
  if (child == nullptr) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(child, SW_SHOW);
  RefreshWindowMenu(client);
  return IsWindow(child) ? child : nullptr;
}

void DestroyChild(HWND client, HWND child) {
  if (!IsWindow(child) || GetParent(child) != client) return;
  bool wasActive = ActiveChild(client) == child;
  if (wasActive) {
    // The next child becomes active before this one goes, as the user would see it.
    SetActiveChild(client, nullptr);
    SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
  }
  DestroyWindow(child);
  RenumberChildren(client);
  if (wasActive)
    if (HWND next = NextChild(client, child)) ActivateChild(client, next);
  RefreshWindowMenu(client);
}

void FillWithMaximisedChildren(HWND client) {
  for (HWND child : ChildrenOf(client)) {
    if (!IsZoomed(child)) continue;
    RECT filling = FillingRectangle(client, static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)),
                                    static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE)));
    MoveWindow(child, filling.left, filling.top, filling.right - filling.left, filling.bottom - filling.top, TRUE);
  }
}

LRESULT CALLBACK MdiClientProcedure(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      auto* settings = creation ? static_cast<const CLIENTCREATESTRUCT*>(creation->lpCreateParams) : nullptr;
      {
        std::lock_guard<std::mutex> guard(clientLock);
        clients[client].firstChildId = settings ? settings->idFirstChild : 0;
        clients[client].windowMenu = settings ? static_cast<HMENU>(settings->hWindowMenu) : nullptr;
      }
      // The client's bars would show only while its children reach beyond it; it does not
      // scroll its children, so it keeps them hidden.
      ShowScrollBar(client, SB_BOTH, FALSE);
      return 0;
    }
    case WM_NCDESTROY: {
      std::lock_guard<std::mutex> guard(clientLock);
      clients.erase(client);
      break;
    }
    case WM_MDICREATE:
      return reinterpret_cast<LRESULT>(CreateChild(client, reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY:
      DestroyChild(client, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIACTIVATE:
      ActivateChild(client, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIGETACTIVE: {
      HWND active = ActiveChild(client);
      if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active) ? TRUE : FALSE;
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT: {
      // The child beneath the given one (or the active one) comes to the front; with lParam
      // set, the bottom child does.
      HWND from = wParam ? reinterpret_cast<HWND>(wParam) : ActiveChild(client);
      std::vector<HWND> visible;
      for (HWND child : ChildrenOf(client))
        if (IsWindowVisible(child)) visible.push_back(child);
      if (visible.size() < 2) return 0;
      auto at = std::find(visible.begin(), visible.end(), from);
      HWND next =
          lParam ? visible.back() : (at == visible.end() || at + 1 == visible.end() ? visible.front() : *(at + 1));
      ActivateChild(client, next);
      return 0;
    }
    case WM_MDISETMENU:
      return SetFrameMenus(client, reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam));
    case WM_MDIREFRESHMENU:
      RefreshWindowMenu(client);
      return reinterpret_cast<LRESULT>(GetMenu(GetParent(client)));
    case WM_SIZE:
      FillWithMaximisedChildren(client);
      return 0;
    case WM_SETFOCUS:
      if (HWND active = ActiveChild(client)) SetFocus(active);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(client, message, wParam, lParam);
}

}  // namespace

void RegisterMdiClientClass() {
  WNDCLASSA description = {};
  description.lpfnWndProc = MdiClientProcedure;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
  description.lpszClassName = "MDICLIENT";
  RegisterClassA(&description);
}

}  // namespace kwplatform

using kwplatform::ActiveChild;
using kwplatform::IsMdiClient;

extern "C" {

LRESULT WINAPI DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  if (client != nullptr && IsMdiClient(client)) {
    switch (message) {
      case WM_SIZE:
        // The client fills the frame's client area.
        MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
      case WM_SETFOCUS:
        SetFocus(client);
        return 0;
      case WM_NCACTIVATE:
        // The active child's caption follows the frame's.
        if (HWND active = ActiveChild(client)) SendMessageA(active, WM_NCACTIVATE, wParam, 0);
        break;
      case WM_COMMAND:
        // A document chosen in the window menu becomes the active one.
        if (lParam == 0)
          for (HWND child : kwplatform::ChildrenOf(client))
            if (static_cast<WORD>(GetWindowLongA(child, GWL_ID)) == LOWORD(wParam)) {
              SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
              return 0;
            }
        break;
      default:
        break;
    }
  }
  return DefWindowProcA(frame, message, wParam, lParam);
}

LRESULT WINAPI DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = GetParent(child);
  if (client == nullptr || !IsMdiClient(client)) return DefWindowProcA(child, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case WM_CHILDACTIVATE:
      SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case WM_MOUSEACTIVATE: {
      // The frame decides; a click that activates also activates the child.
      LRESULT answer = DefWindowProcA(child, message, wParam, lParam);
      if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      return answer;
    }
    case WM_SETFOCUS:
      if (ActiveChild(client) != child) SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
      return 0;
    case WM_SETTEXT: {
      // The window menu shows the new title.
      LRESULT result = DefWindowProcA(child, message, wParam, lParam);
      SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
      return result;
    }
    case WM_SYSCHAR:
      // Alt+'-' opens the document's own system menu.
      if (wParam == '-') {
        SendMessageA(child, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_NEXTWINDOW) {
        SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), 0);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(child, message, wParam, lParam);
}

BOOL WINAPI TranslateMDISysAccel(HWND client, LPMSG message) {
  // Control+F4 closes the active child, Control+F6 and Control+Tab bring the next to the front.
  if (message == nullptr || client == nullptr || !IsMdiClient(client)) return FALSE;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return FALSE;
  if (!kwplatform::IsKeyDown(VK_CONTROL)) return FALSE;
  HWND active = ActiveChild(client);
  if (active == nullptr || !IsWindowEnabled(active)) return FALSE;
  WPARAM command;
  switch (static_cast<int>(message->wParam)) {
    case VK_F4:
      command = SC_CLOSE;
      break;
    case VK_F6:
    case VK_TAB:
      command = SC_NEXTWINDOW;
      break;
    default:
      return FALSE;
  }
  SendMessageA(active, WM_SYSCOMMAND, command, 0);
  return TRUE;
}

BOOL WINAPI IsZoomed(HWND handle) { return (GetWindowLongA(handle, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

BOOL WINAPI IsIconic(HWND handle) { return (GetWindowLongA(handle, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }

}  // extern "C"
