/*
 * Both answers come from whichever display table is in use at the time of the call.
 */
#include "platform/display/screen.h"

#include "platform/display/display_driver.h"

namespace kwplatform {

ScreenSize ScreenDimensions() { return Display().screenSize(); }

RECT WorkArea() { return Display().workArea(); }

}  // namespace kwplatform
