// The multiple-document interface's own window class.
#pragma once

namespace kwplatform {

// Registers "MDICLIENT" for every module; the class lookup does it before its first search.
void RegisterMdiClientClass();

}  // namespace kwplatform
