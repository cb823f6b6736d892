// The MDI frame: the window that holds the application's document windows when the settings
// ask for it, with its "MDICLIENT" and the classes of the frame and of its documents.
#pragma once

#include "core/runtime_layout.h"

// Registers "KW_MDIFRAME" and "KW_MDICHILD" and creates the frame (visible, 640 x 480 at the
// default place, with the application's menu bar) and its client.
void CreateMdiFrame(RuntimeString* caption);
