// The frame table of language windows: what kind of window each Frame value makes, its default
// placement, its Win32 style, whether it runs modally, and the placement rules that move a
// window's stored bounds before it is created.
#pragma once

#include <cstdint>

#include "graphics/port_rect.h"
#include "platform/win32.h"

struct WindowFrameKind {
  int32_t kind;              // 0 to 9
  int32_t defaultPlacement;  // used when Placement is 0
};

// The kind and default placement of a Frame value.
WindowFrameKind FrameKind(int32_t frame);

// The Win32 style and extended style of a window kind with its design flags. The grow flag
// counts only for kinds 0, 1, 8 and 9.
struct WindowStyle {
  DWORD style;
  DWORD extendedStyle;
};
WindowStyle StyleOfKind(int32_t kind, bool closeBox, bool growIcon, bool zoomIcon);
bool KindKeepsGrowIcon(int32_t kind);

// Kinds 2, 3, 4, 5 and 7 run modally: they go on the modal stack while they exist.
bool IsModalKind(int32_t kind);
// Kinds 0 and 8: document windows, which may carry the menu bar and own the others.
bool IsDocumentKind(int32_t kind);

// Moves bounds (screen pixels) by a placement rule; screenWidth is the primary screen's width,
// which the centring rules use for both directions.
PortRect PlaceBounds(PortRect bounds, int32_t placement, int32_t screenWidth);
