// The engine's global window state: the modal stack, the view that carries the menu bar, the
// MDI frame and client, and the window that owns new windows and message boxes.
#pragma once

#include "platform/win32.h"

class WindowView;

// Modal windows from creation to destruction, the newest on top.
void PushModalWindow(HWND window);
void RemoveModalWindow(HWND window);
HWND TopModalWindow();

// At most one view carries the application's menu bar.
WindowView* MenuBarCarrier();
void SetMenuBarCarrier(WindowView* view);
// The application's menu bar, when one was read (null until the menus are built).
using MenuBarProvider = HMENU (*)();
void SetMenuBarProvider(MenuBarProvider provider);
HMENU ApplicationMenuBar();

// The MDI frame and its client, null outside MDI mode.
HWND MdiFrameWindow();
HWND MdiClientWindow();
void SetMdiWindows(HWND frame, HWND client);

// The owner of a new top-level window or message box: the window on top of the modal stack,
// else the MDI frame, else the newest view of kind 0 or 8, else none.
HWND DefaultOwnerWindow();
