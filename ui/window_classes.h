// The built-in classes of windows and of the controls placed on them: Window, Applet and Dialog,
// and Control with RectControl, the bases of every control class.
#pragma once

#include "core/runtime_layout.h"

void RegisterWindowClasses();

ClassRecord* WindowClass();
ClassRecord* ControlClass();
// Whether the object's class is Control or derives from it.
bool IsControlObject(const RuntimeObject* object);
bool IsWindowObject(const RuntimeObject* object);

// Gives a built-in control class its "CreatePane" hook: the handler, on the class itself, that
// makes a control's pane when its window is created.
void AddCreatePaneHook(ClassRecord* classRecord, int32_t (*hook)(RuntimeObject* control));

// A control of the built-in "Canvas" class or a class derived from it (false while no such
// class is registered).
bool IsCanvasObject(const RuntimeObject* object);
