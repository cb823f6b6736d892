// The "EDIT" and "RichEdit" controls: one window procedure over the shared editing core. The
// rich edit class adds character formats, the event mask, the background colour and streaming.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/text_editor.h"
#include "platform/controls/text_layout.h"

namespace kwplatform {

struct EditControl {
  HWND window = nullptr;
  bool rich = false;
  TextEditor editor;
  TextLayout layout;
  uint64_t laidOutVersion = ~uint64_t{0};  // the editor's look version the layout shows
  bool layoutStale = true;                 // size, font or style changed
  HFONT font = nullptr;                    // from WM_SETFONT
  std::vector<std::pair<CharacterFormat, HFONT>> formatFonts;  // rich edit: made on demand
  bool focused = false;
  bool dragging = false;
  char passwordCharacter = '*';
  DWORD eventMask = 0;  // rich edit: ENM_ bits
  bool systemBackground = true;
  COLORREF background = 0;
  int scrollX = 0;  // pixels of text scrolled out on the left
  int scrollY = 0;  // and at the top
  bool modified = false;
};

// The control behind a window of either class, or null.
std::shared_ptr<EditControl> EditControlOf(HWND window);

LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RichEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Layout and drawing (edit_painting.cpp).
HFONT FontOfFormat(EditControl& control, uint32_t formatIndex);
void ForgetFormatFonts(EditControl& control);
void RefreshLayout(EditControl& control);
RECT TextArea(const EditControl& control);  // client coordinates
// Scrolls so that the caret is inside the text area.
void ScrollToCaret(EditControl& control);
size_t PositionAtPoint(EditControl& control, POINT client);
void PaintEditControl(EditControl& control);

// Rich edit messages (rich_edit.cpp); the answer goes to result. False for other messages.
bool HandleRichEditMessage(EditControl& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The format of WM_SETFONT's font, which a rich edit control makes its default.
CharacterFormat FormatOfFont(HFONT font);

}  // namespace kwplatform
