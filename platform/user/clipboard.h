// The clipboard's text for the layer's own controls: whole operations that open the clipboard
// for a window, do their work and close it again; and the display's access to the clipboard.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

// Empties the clipboard and puts text on it as CF_TEXT; false when the clipboard cannot be opened.
bool PutClipboardText(HWND owner, std::string_view text);

// The CF_TEXT on the clipboard, up to its first zero byte; false when there is none or the
// clipboard cannot be opened.
bool ReadClipboardText(HWND owner, std::string* text);

// For the display, which exchanges the clipboard with other programs: a copy of what is on the
// clipboard (format and bytes, in the order put), and replacing it all with another program's
// data (the clipboard then has no owner window). Replacing fails while the clipboard is open.
using ClipboardItems = std::vector<std::pair<UINT, std::vector<unsigned char>>>;
ClipboardItems ClipboardContents();
bool ReplaceClipboardContents(const ClipboardItems& items);

}  // namespace kwplatform
