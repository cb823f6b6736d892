#include "ui/window_frames.h"

namespace {

// Minimise and maximise boxes, the system menu, and the thick frame or plain border.
DWORD DesignStyle(bool closeBox, bool growIcon, bool zoomIcon) {
  return (growIcon ? WS_THICKFRAME : WS_BORDER) | (zoomIcon ? WS_MINIMIZEBOX | WS_MAXIMIZEBOX : 0) |
         (closeBox ? WS_SYSMENU : 0);
}

int16_t Coordinate(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace

WindowFrameKind FrameKind(int32_t frame) {
  static constexpr WindowFrameKind table[] = {{8, 4}, {3, 2}, {2, 2}, {1, 0}, {4, 2}, {5, 2}, {6, 4}, {9, 0}};
  // A Frame outside the table makes a document window, the kind of the design default Frame 0.
  if (frame < 0 || frame >= static_cast<int32_t>(sizeof table / sizeof table[0])) return table[0];
  return table[frame];
}

bool KindKeepsGrowIcon(int32_t kind) { return kind < 2 || kind > 7; }

WindowStyle StyleOfKind(int32_t kind, bool closeBox, bool growIcon, bool zoomIcon) {
  if (!KindKeepsGrowIcon(kind)) growIcon = false;
  switch (kind) {
    case 1:
    case 9:
      return {WS_POPUP | DesignStyle(closeBox, growIcon, zoomIcon), 0};
    case 2:
      return {WS_POPUP | WS_DLGFRAME, 0};
    case 3:
      return {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME};
    case 4:
    case 5:
    case 7:
      return {WS_POPUP | WS_BORDER, 0};
    case 6:
      return {static_cast<DWORD>(WS_CAPTION | (zoomIcon ? WS_MINIMIZEBOX | WS_MAXIMIZEBOX : 0) |
                                 (closeBox ? WS_SYSMENU : 0)),
              0};
    default:
      // Kinds 0 and 8; no Frame makes a kind above 9, and one that arrives anyway is treated
      // as a document window rather than refused.
      return {WS_CAPTION | DesignStyle(closeBox, growIcon, zoomIcon), 0};
  }
}

bool IsModalKind(int32_t kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 7; }

bool IsDocumentKind(int32_t kind) { return kind == 0 || kind == 8; }

PortRect PlaceBounds(PortRect bounds, int32_t placement, int32_t screenWidth) {
  int32_t dx = 0, dy = 0;
  switch (placement) {
    case 0:
      dx = 4;
      dy = 100;
      break;
    case 1:
    case 2:
    case 3:
      dx = (screenWidth - bounds.right) / 2;
      dy = (screenWidth - bounds.bottom) / 4;
      break;
    case 4:
      dx = 10;
      dy = 50;
      break;
    default:
      // A Placement outside 0 to 4 leaves the stored bounds where they are.
      break;
  }
  return {Coordinate(bounds.top + dy), Coordinate(bounds.left + dx), Coordinate(bounds.bottom + dy),
          Coordinate(bounds.right + dx)};
}
