// The four standard icons of message boxes, drawn in the classic look at 32 x 32 pixels: the
// hand (a red disc with a white cross), the question mark and the asterisk (a white speech
// balloon with a blue "?" or "i") and the exclamation mark (a yellow triangle with a black "!"),
// each with a grey shadow.
#pragma once

#include "platform/win32.h"

namespace kwplatform {

enum class StandardIcon { Hand, Question, Exclamation, Asterisk };

constexpr int StandardIconSize = 32;

void DrawStandardIcon(HDC dc, int left, int top, StandardIcon icon);

}  // namespace kwplatform
