// Files dropped on a language window from the desktop: each file becomes a FolderItem queued
// for the main loop, which raises DropObject with it on the control under the drop point that
// handles DropObject, else on the window.
#pragma once

#include "core/runtime_layout.h"
#include "platform/win32.h"

class WindowView;

// Lets the window take dropped files when it or one of its controls handles DropObject, so
// that the desktop shows a drop as possible only there.
void AcceptDroppedFiles(RuntimeObject* window);

// WM_DROPFILES: queues one drop per file and frees the drop handle.
void QueueDroppedFiles(RuntimeObject* window, WindowView* view, HDROP drop);
