// The built-in classes of the system services: Screen, Sys$Keyboard and MemoryBlock.
#pragma once

void RegisterSystemClasses();
