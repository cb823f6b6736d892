// The property services of Window objects. Without a view they change only the object's
// fields; the fields that shape the window (Frame, Placement and the three design flags) take
// effect only when a window is created.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// Selectors of windowPosGetter and windowPosSetter.
enum WindowPositionSelector : int32_t {
  // Left and Top move the window while keeping its size; Width and Height resize it from a fixed
  // left and top edge.
  WindowLeftSelector = 0,
  WindowTopSelector = 1,
  WindowWidthSelector = 2,
  WindowHeightSelector = 3
};

extern "C" {
// The parameter argument is ignored by every service declared here; windowPosGetter and
// windowPosSetter use it as a selector, and windowControl as an index.
RuntimeString* windowTitleGetter(RuntimeObject* window, int32_t parameter);
void windowTitleSetter(RuntimeObject* window, int32_t parameter, RuntimeString* title);
bool WindowVisibleGetter(RuntimeObject* window, int32_t parameter);
void WindowVisibleSetter(RuntimeObject* window, int32_t parameter, bool visible);
// Values are stored as 16-bit coordinates, so setting a value outside the int16_t range does not
// come back unchanged.
int32_t windowPosGetter(RuntimeObject* window, int32_t selector);
void windowPosSetter(RuntimeObject* window, int32_t selector, int32_t value);
int32_t windowPlacementGetter(RuntimeObject* window, int32_t parameter);
void windowPlacementSetter(RuntimeObject* window, int32_t parameter, int32_t placement);
int32_t windowFrameGetter(RuntimeObject* window, int32_t parameter);
void windowFrameSetter(RuntimeObject* window, int32_t parameter, int32_t frame);
bool windowCloseBoxGetter(RuntimeObject* window, int32_t parameter);
void windowCloseBoxSetter(RuntimeObject* window, int32_t parameter, bool on);
bool windowGrowIconGetter(RuntimeObject* window, int32_t parameter);
void windowGrowIconSetter(RuntimeObject* window, int32_t parameter, bool on);
bool windowZoomIconGetter(RuntimeObject* window, int32_t parameter);
void windowZoomIconSetter(RuntimeObject* window, int32_t parameter, bool on);
bool windowHasBackColorGetter(RuntimeObject* window, int32_t parameter);
void windowHasBackColorSetter(RuntimeObject* window, int32_t parameter, bool on);
int32_t windowBackColorGetter(RuntimeObject* window, int32_t parameter);
void windowBackColorSetter(RuntimeObject* window, int32_t parameter, int32_t colour);
// The backdrop is a Picture object; setting it redraws an existing view.
RuntimeObject* windowBackdropGetter(RuntimeObject* window, int32_t parameter);
void windowBackdropSetter(RuntimeObject* window, int32_t parameter, RuntimeObject* picture);
void windowBalloonHelpSetter(RuntimeObject* window, int32_t parameter, RuntimeString* text);
int32_t windowControlCountGetter(RuntimeObject* window, int32_t parameter);
// The index is zero-based over control objects only; it returns null when negative or past the
// end, and a non-null result carries a lock the caller must release.
RuntimeObject* windowControl(RuntimeObject* window, int32_t index);
// Client coordinates of the live cursor when the window has a native handle, screen coordinates
// otherwise.
int32_t windowMouseXGetter(RuntimeObject* window, int32_t parameter);
int32_t windowMouseYGetter(RuntimeObject* window, int32_t parameter);
}
