// Scripts that drive an application as a person would (kwrun --script FILE). A script is text,
// one step a line; the reader turns it into steps, or says on which line it went wrong. The
// language (the README has it with an example):
//
//   # a comment: a line whose first non-blank character is '#'
//   wait window TEXT        until a visible top-level window with that title exists; it becomes
//                           the current window
//   wait MS                 MS milliseconds of the application's clock
//   wait idle               until the application has handled everything queued
//   timeout MS              the time limit of every later waiting step (10000 at start)
//   click TARGET            a click in the middle of a control, or at a point
//   double-click TARGET
//   type TEXT               types TEXT with the keyboard
//   key KEY...              presses keys, each a name with modifiers: Enter, Ctrl+S, Shift+Tab
//   menu NAME...            chooses the menu item at that path of names from the current
//                           window's menu bar, with the keyboard
//   answer BUTTON           clicks the button with that text in the next message box or dialog
//   answer file PATH        types PATH into the next file dialog and presses Enter
//   screenshot PATH         saves the current window as a PNG file
//   screenshot screen PATH  saves the screen
//   expect text TARGET TEXT the target's window text must be TEXT
//   expect pixel X Y COLOUR the current window's pixel at a point of its client area (#RRGGBB)
//
// TEXT, NAME, BUTTON and PATH are one word or a double-quoted string (escapes \" \\ \t \r \n).
// TARGET is TEXT (a control of the current window with that text, '&' markers left out, case
// not minded), a window class and a number (the n-th control of that class, from 1, in the
// order the controls were made: Edit 2, Button 1), the word `window` (the current window), or
// `at X Y` (a point of the current window's client area); a control target may end with
// `at X Y`, a point of the control's own client area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kwscript {

enum class StepKind {
  WaitWindow,
  WaitTime,
  WaitIdle,
  Timeout,
  Click,
  DoubleClick,
  Type,
  Key,
  Menu,
  Answer,
  AnswerFile,
  Screenshot,
  ScreenshotScreen,
  ExpectText,
  ExpectPixel,
};

struct Target {
  enum class Kind { Text, ClassIndex, Window, Point };
  Kind kind = Kind::Window;
  std::string text;  // the control's text, or its window class
  int index = 0;     // ClassIndex: from 1
  bool hasPoint = false;
  int x = 0;  // the point: in the current window's client area (Point), else in the control's
  int y = 0;
};

struct KeyPress {
  int virtualKey = 0;
  unsigned modifiers = 0;  // kwtesting::Modifier bits
};

struct Step {
  StepKind kind = StepKind::WaitIdle;
  int line = 0;
  std::string source;             // the line as written, trimmed, for the echo and messages
  std::string text;               // the title, text, button, path or expected text
  std::vector<std::string> path;  // Menu
  std::vector<KeyPress> keys;     // Key
  Target target;                  // Click, DoubleClick, ExpectText
  int64_t number = 0;             // milliseconds; ExpectPixel: x
  int y = 0;                      // ExpectPixel
  uint32_t colour = 0;            // ExpectPixel: 0x00RRGGBB
};

struct Script {
  std::vector<Step> steps;
  int errorLine = 0;  // 0: no error
  std::string error;
  bool Failed() const { return errorLine != 0; }
};

// Limits that keep a damaged or hostile file from costing much.
inline constexpr size_t MaximumScriptBytes = 1 << 20;
inline constexpr size_t MaximumLineBytes = 4096;
inline constexpr int64_t MaximumMilliseconds = 24LL * 60 * 60 * 1000;

// Reads a script; on the first error, Failed() holds with the line and a message, and the steps
// read before it are kept.
Script ParseScript(const std::string& text);

}  // namespace kwscript
