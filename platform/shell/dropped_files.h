// Files dropped on a window: WM_DROPFILES with a drop handle, as a desktop's drag and drop gives
// them (the X11 display's XDND drops, the test interface's injected drops).
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

// Posts WM_DROPFILES to the window under the screen point that accepts files (WS_EX_ACCEPTFILES,
// set by DragAcceptFiles), or its nearest ancestor that does; the files are host paths, given to
// the window in their Windows form through the drive mapping. False when no window there
// accepts files, or there are no files.
bool DropFiles(POINT screenPoint, const std::vector<std::string>& hostPaths);

}  // namespace kwplatform
