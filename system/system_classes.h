// The built-in classes of the system services: Screen and Sys$Keyboard.
#pragma once

void RegisterSystemClasses();
