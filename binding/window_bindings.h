// The binding steps of a window: the records read when it is created (a control's part by
// name, a binder made and told to bind), and the release of its controls' receivers when it
// closes.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// Installs the steps in the window creation hooks.
void InstallWindowBindingSteps();

// The object's part of that name ("getBoundPart" of bindingPartInterface), with a reference for
// the caller; nil when the object is no bindingPartInterface or has no such part.
RuntimeObject* BoundPartOf(RuntimeObject* object, RuntimeString* partName);

// Makes an object of the project class and, when it is a bindingInterface, calls its "bind" with
// (source, destination); the binder lives on only where the source keeps it.
void BindThroughClass(int32_t binderClassIndex, RuntimeObject* source, RuntimeObject* destination);

// Empties the receiver lists of a control class: registered by each control class that keeps
// some, called by its finaliser and when the control's window closes.
using ControlReceiversRelease = void (*)(RuntimeObject* control);
void RegisterControlReceivers(const char* className, ControlReceiversRelease release);
void ReleaseControlReceivers(RuntimeObject* control);
