/*
 * Hands out menu command identifiers from a bitset of slots: allocation takes the lowest free slot
 * and freeing clears it, so identifiers are reused.
 */
#include "ui/menu_command_ids.h"

#include <bitset>

namespace {

std::bitset<MenuCommandIdCount> used;

}  // namespace

int32_t AllocateMenuCommandId() {
  for (int32_t slot = 0; slot < MenuCommandIdCount; slot++)
    if (!used[static_cast<size_t>(slot)]) {
      used[static_cast<size_t>(slot)] = true;
      return FirstMenuCommandId + slot;
    }
  return 0;
}

void FreeMenuCommandId(int32_t commandId) {
  int32_t slot = commandId - FirstMenuCommandId;
  if (commandId != 0 && slot >= 0 && slot < MenuCommandIdCount) used[static_cast<size_t>(slot)] = false;
}
