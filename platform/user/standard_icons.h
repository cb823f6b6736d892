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

// The small 16 x 16 glyphs of the file dialogs: a yellow folder, a white document with a
// folded corner, and a folder with an arrow pointing up (the way to the folder above).
enum class SmallGlyph { Folder, Document, UpFolder };

constexpr int SmallGlyphSize = 16;

void DrawSmallGlyph(HDC dc, int left, int top, SmallGlyph glyph, bool enabled = true);

}  // namespace kwplatform
