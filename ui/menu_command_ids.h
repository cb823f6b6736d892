// Command identifiers of menu items: 1024 slots, identifiers 1000 to 2023.
#pragma once

#include <cstdint>

constexpr int32_t FirstMenuCommandId = 1000;
constexpr int32_t MenuCommandIdCount = 1024;

// The first free identifier, or 0 when every one is in use (an item with 0 cannot be chosen).
int32_t AllocateMenuCommandId();
// Frees an identifier; 0 and identifiers outside the range are ignored.
void FreeMenuCommandId(int32_t commandId);
