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
  int scrollX = 0;         // pixels of text scrolled out on the left
  size_t firstLine = 0;    // the line shown at the top
  DWORD scrollBars = 0;    // WS_HSCROLL and WS_VSCROLL asked for at creation: the bars kept in step
  bool updatingBars = false;
  int wheelDelta = 0;      // wheel turns not yet making a notch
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
size_t PositionAtPoint(EditControl& control, POINT client);
void PaintEditControl(EditControl& control);

// Scrolling (edit_scrolling.cpp): vertically by whole lines, horizontally by pixels.
// The distance in pixels from the top of the text to the first line shown.
int TopOfFirstLine(const EditControl& control);
// The whole lines the text area shows from its first line (at least one).
int VisibleLineCount(EditControl& control);
// Scrolls so that the caret is inside the text area.
void ScrollToCaret(EditControl& control);
// Keeps the standard scroll bars the control was created with in step with the text: range
// the lines, page the lines shown, position the first line shown (pixels across). A rich edit
// control hides a bar with nothing to scroll unless ES_DISABLENOSCROLL is set; a plain one
// shows it disabled.
void UpdateScrollBars(EditControl& control);
// WM_VSCROLL and WM_HSCROLL codes, EM_LINESCROLL (false for a single-line control) and the
// wheel (false when the message is to go on to the parent).
void HandleScrollCode(EditControl& control, UINT message, WPARAM wParam);
bool ScrollByLinesAndCharacters(EditControl& control, long characters, long lines);
bool HandleWheel(EditControl& control, WPARAM wParam);
// EM_GETFIRSTVISIBLELINE: the first line shown, or in a single-line control the first
// character shown.
size_t FirstVisible(EditControl& control);

// Rich edit messages (rich_edit.cpp); the answer goes to result. False for other messages.
bool HandleRichEditMessage(EditControl& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The format of WM_SETFONT's font, which a rich edit control makes its default.
CharacterFormat FormatOfFont(HFONT font);

}  // namespace kwplatform
