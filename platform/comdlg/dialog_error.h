// The common dialogs' extended error: the code of the last dialog call's failure (0 after a
// cancel or a success), as CommDlgExtendedError reports it.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

void SetDialogError(DWORD code);

}  // namespace kwplatform
