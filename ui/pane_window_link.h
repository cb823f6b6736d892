// The link from a window to its pane or view, kept in the window's extra bytes 0.
#pragma once

#include "platform/win32.h"

class Pane;

// Null unlinks.
void LinkWindowToPane(HWND window, Pane* pane);
Pane* PaneOfWindow(HWND window);

// Any engine record kept in a window's extra bytes 0 (the 64-bit host build, whose addresses do
// not fit there, keeps it in the named window property instead). The property also marks the
// windows the engine linked, so a window of another class (whose extra bytes are its own) has
// no record. Null unlinks.
void LinkWindowToRecord(HWND window, const char* hostProperty, void* record);
void* RecordOfWindow(HWND window, const char* hostProperty);
