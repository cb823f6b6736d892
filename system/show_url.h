// Opening a web address (or a document) with the system's handler for it.
#pragma once

#include "core/runtime_layout.h"

extern "C" {
void RuntimeShowURL(RuntimeObject* unused, RuntimeString* url);
void GlobalShowURL(RuntimeString* url);
}
