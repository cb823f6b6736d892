// The QuickTime client library, shared by picture loading and movies: "qtmlClient.dll" is
// loaded by name at its first use and only once; a failed load is remembered, so every later
// use fails at once.
#pragma once

#include <cstdint>

// The oldest version that pictures and movies accept (2.5), and the first with image indexes
// and counts (4.0): the high half of the 'qtim' answer, in binary-coded decimal.
constexpr uint32_t QuickTimeMinimumVersion = 0x0250;
constexpr uint32_t QuickTimeImageIndexVersion = 0x0400;

// The library's version (high half of the 'qtim' answer), 0 when it is absent or failed to start.
uint32_t QuickTimeVersion();

// True when the library loaded, started and is at least the given version.
bool QuickTimeAvailable(uint32_t minimumVersion = QuickTimeMinimumVersion);
