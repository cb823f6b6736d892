/*
 * Registers the frame and document window classes and creates the frame, whose WM_CREATE makes the
 * MDICLIENT and publishes both handles through SetMdiWindows; WM_DESTROY clears them again. The
 * frame procedure sends menu commands and menu opening to the menu code, turns a close into the
 * application's quit request, and refuses mouse activation while another window is modal. A
 * document window is bound to its WindowView during WM_CREATE. From then on each of its messages
 * runs inside a CurrentMessageScope and is offered to the view before DefMDIChildProcA.
 */
#include "ui/mdi_frame.h"

#include "core/runtime_string.h"
#include "loader/application_image.h"
#include "loader/main_loop.h"
#include "ui/current_message.h"
#include "ui/menu_commands.h"
#include "ui/pane_window_link.h"
#include "ui/window_registry.h"
#include "ui/window_view.h"

namespace {

constexpr DWORD MdiClientStyle = 0x52300000;  // child, visible, clip children, both scroll bars
// Passed as idFirstChild: the client numbers its MDI child windows from here upward.
constexpr UINT FirstDocumentId = 3000;
constexpr int FrameWidth = 640;
constexpr int FrameHeight = 480;

LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // No window menu is given, so the client appends no document titles to any menu.
      CLIENTCREATESTRUCT settings = {nullptr, FirstDocumentId};
      HWND client =
          CreateWindowExA(0, "MDICLIENT", "", MdiClientStyle, 0, 0, 0, 0, frame, nullptr, EngineInstance(), &settings);
      // Returning -1 from WM_CREATE makes the frame's creation fail.
      if (client == nullptr) return -1;
      SetMdiWindows(frame, client);
      return 0;
    }
    case WM_CLOSE:
      // The application's close sequence asks every window; the loop ends when it succeeds.
      if (RequestQuit()) SetQuitFlag();
      return 0;
    case WM_MOUSEACTIVATE:
      // While a modal window other than the frame is up, a click on the frame beeps and is
      // discarded instead of activating it.
      if (TopModalWindow() && TopModalWindow() != frame) {
        MessageBeep(0);
        return MA_NOACTIVATEANDEAT;
      }
      break;
    case WM_DESTROY:
      SetMdiWindows(nullptr, nullptr);
      break;
    case WM_COMMAND:
      // The command then still falls through to DefFrameProcA below.
      if (lParam == 0) HandleMenuCommand(LOWORD(wParam));  // from the menu bar or an accelerator
      break;
    case WM_INITMENU:
      HandleInitMenu(reinterpret_cast<HMENU>(wParam));
      break;
    default:
      break;
  }
  // Every case that breaks rather than returns, WM_COMMAND and WM_DESTROY among them, ends in the
  // default frame handling, which needs the client's handle.
  return DefFrameProcA(frame, MdiClientWindow(), message, wParam, lParam);
}

LRESULT CALLBACK DocumentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The view comes with the creation: its MDICREATESTRUCTA carries it.
    auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* document = creation ? static_cast<const MDICREATESTRUCTA*>(creation->lpCreateParams) : nullptr;
    if (auto* view = document ? reinterpret_cast<WindowView*>(document->lParam) : nullptr) {
      // The link is made before the lookup below, so WM_CREATE itself already reaches the view.
      view->handle = window;
      LinkWindowToPane(window, view);
    }
  }
  LRESULT result = 0;
  if (WindowView* view = WindowViewOfWindow(window)) {
    // The scope ends when the view returns, so a message sent from inside a handler is current
    // only while it is handled.
    CurrentMessageScope current(window, message, wParam, lParam);
    // A message the view reports handled returns its result and skips the default MDI child
    // handling.
    if (view->HandleMessage(message, wParam, lParam, &result)) return result;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}

void RegisterMdiClass(const char* name, WNDPROC procedure, int extraBytes) {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  // The document class reserves 4 extra bytes per window; the frame reserves none.
  windowClass.cbWndExtra = extraBytes;
  windowClass.hInstance = EngineInstance();
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A system colour index plus one is how a class background names a system colour brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

}  // namespace

void CreateMdiFrame(RuntimeString* caption) {
  RegisterMdiClass("KW_MDIFRAME", FrameProcedure, 0);
  RegisterMdiClass("KW_MDICHILD", DocumentProcedure, 4);
  // The handle is not kept here: the frame's own WM_CREATE stores it together with its client.
  CreateWindowExA(0, "KW_MDIFRAME", StringCText(caption), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                  CW_USEDEFAULT, FrameWidth, FrameHeight, nullptr, ApplicationMenuBar(), EngineInstance(), nullptr);
}
