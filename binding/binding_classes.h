// The classes of data binding: the seventeen interface classes through which every participant
// speaks, the four binder classes, and the auxiliary classes that binding parts are made of.
#pragma once

#include <initializer_list>

#include "core/runtime_layout.h"

// Registers the interfaces, the binders and the auxiliary classes (idempotent), and installs the
// window's binding steps (binding records and parts by name).
void RegisterBindingClasses();

// Makes the class list the named interfaces, registering them first when needed. A name that
// is no interface is passed over.
void AddBindingInterfaces(ClassRecord* classRecord, std::initializer_list<const char*> interfaceNames);
