// The clipboard's text for the layer's own controls: whole operations that open the clipboard
// for a window, do their work and close it again.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace kwplatform {

// Empties the clipboard and puts text on it as CF_TEXT; false when the clipboard cannot be opened.
bool PutClipboardText(HWND owner, std::string_view text);

// The CF_TEXT on the clipboard, up to its first zero byte; false when there is none or the
// clipboard cannot be opened.
bool ReadClipboardText(HWND owner, std::string* text);

}  // namespace kwplatform
