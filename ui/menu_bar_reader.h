// Reading the menu bar from its block in the application image.
#pragma once

#include <cstdint>

// Builds the bar and its menus and items from the block's packed integers and strings. False
// when the block is damaged (it ends inside a record, a count is negative, submenus nest
// deeper than any real menu does, or an item's class is not a MenuItem); nothing of it is kept
// then.
bool ReadMenuBar(const uint8_t* bytes, uint32_t length);
