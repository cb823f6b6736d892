// The layer's test interface: observe and steer what the headless platform does. Used by
// tests only, never by the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"

namespace kwtesting {

// Message boxes are modal dialogs (see Dialogs below), answered through input like a person
// would; each is also recorded, caption and text as shown ("Error" for a null caption).
struct MessageBoxRecord {
  std::string caption;
  std::string text;
  unsigned type;
  int answer = 0;  // the identifier it returned; 0 while it is up
};

// Every message box shown since the last clear, oldest first.
std::vector<MessageBoxRecord> MessageBoxesShown();
void ClearMessageBoxes();

// A shortcut for tests that do not look at the box: the next message box returns this answer
// at once, without showing itself (it is still recorded).
void PresetMessageBoxAnswer(int answer);

// After count more successful allocations the process heap fails every request;
// a negative count restores normal service.
void FailHeapAllocationsAfter(long count);

// Selects the ANSI code page (1252 or 932) for the rest of the process, as the layer's
// environment variable KW_ANSI_CODE_PAGE does at start; false for a page the layer lacks.
bool SelectAnsiCodePage(unsigned page);

// GetTickCount returns value (modulo 2^32) until released.
void FreezeTickCount(unsigned long value);
void ReleaseTickCount();

// Beeps: the type of every MessageBeep since the last clear, oldest first.
std::vector<unsigned> BeepsSounded();
void ClearBeeps();

// MIDI output: the packed short messages sent to the virtual device since the last clear,
// oldest first; whether device 0 exists (midiOutOpen fails without it) and is open now.
std::vector<uint32_t> MidiMessagesSent();
void ClearMidiMessages();
void SetMidiDevicePresent(bool present);
bool MidiDeviceOpen();

// Sounds: every PlaySoundA request since the last clear, oldest first.
struct SoundRequest {
  std::string name;
  bool stop;  // a null name: stop playing
  HMODULE module;
  unsigned flags;
};
std::vector<SoundRequest> SoundsPlayed();
void ClearSounds();

// Cursors.
struct CursorDescription {
  int hotSpotX = 0;
  int hotSpotY = 0;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> andPlane;  // empty for the standard cursors
  std::vector<unsigned char> xorPlane;
  int standardId = 0;  // the IDC_ value of a standard cursor, else 0
};
// The cursor last set by SetCursor (null at start).
HCURSOR CurrentCursor();
bool DescribeCursor(HCURSOR cursor, CursorDescription* description);

// Windows: every live window, each top-level window (top of the z-order first) followed by its
// descendants depth first, children top first; message-only windows come last.
struct WindowDescription {
  HWND handle;
  std::string className;
  std::string text;
  bool visible;  // as IsWindowVisible answers
  HWND parent;   // null for top-level and message-only windows
  bool messageOnly;
  HWND owner;         // top-level windows: the owner, or null
  RECT windowRect;    // on the screen
  RECT clientRect;    // on the screen
  DWORD style;
  DWORD exStyle;
  bool enabled;       // the window's own WS_DISABLED is clear
  bool focused;       // has the keyboard focus
  bool active;        // is the active window
  bool capturing;     // holds the mouse capture
};
std::vector<WindowDescription> ListWindows();
// The window and its descendants, in the same order.
std::vector<WindowDescription> ListWindowTree(HWND window);
bool DescribeWindow(HWND window, WindowDescription* description);

// Input through the layer's input path, queued like a device's in the calling thread's message
// queue: each event takes effect (cursor position, key state, hit testing, capture,
// WM_MOUSEACTIVATE and activation, WM_SETCURSOR) when the message loop reaches it, and becomes
// the message posted to the window it went to. Positions are screen coordinates. Buttons are
// named by their physical place: after SwapMouseButton(TRUE) the right button makes the left
// button's messages.
enum Modifier : unsigned { NoModifier = 0, ShiftKey = 1, ControlKey = 2, AltKey = 4 };
enum class MouseButton { Left, Right, Middle };
void MoveMouse(int x, int y);
void PressMouseButton(int x, int y, MouseButton button = MouseButton::Left);
void ReleaseMouseButton(int x, int y, MouseButton button = MouseButton::Left);
// A move to the point, a press and a release, with the modifier keys held around them.
void Click(int x, int y, unsigned modifiers = NoModifier, MouseButton button = MouseButton::Left);
// A press at the start, moves in steps to the end, and a release there.
void Drag(int fromX, int fromY, int toX, int toY, unsigned modifiers = NoModifier, int steps = 4);
void PressKeyDown(int virtualKey);
void ReleaseKey(int virtualKey);
// A key pressed and released, with the modifier keys held around it.
void PressKey(int virtualKey, unsigned modifiers = NoModifier);
// Moves the pointer to a point and turns the mouse wheel by delta (WHEEL_DELTA a notch, positive
// away from the user), with the modifier keys held around it. WM_MOUSEWHEEL goes to the focus
// window, else to the active window.
void TurnMouseWheel(int x, int y, int delta, unsigned modifiers = NoModifier);
// Types each character with its key (and Shift); false, typing nothing, when a character has
// no key on a US keyboard.
bool TypeText(const std::string& text);
// Clicks the close box of a window's caption (its default handling closes the window with
// WM_CLOSE); false when the window is not visible or has no close box.
bool ClickCloseBox(HWND window);
// A screen point from a point of a window's client area.
POINT ScreenPoint(HWND window, int clientX, int clientY);
// Files dropped from the desktop at a screen point, as a file manager's drag gives them:
// WM_DROPFILES for the window there that accepts files (or its nearest ancestor that does),
// with the host paths as Windows paths; false when no window there accepts files.
bool DropFiles(int x, int y, const std::vector<std::string>& hostPaths);

// Combo boxes: a click on the field (or F4) drops the list. The middle of a row of the dropped
// list on the screen, to click; false when the list is closed or the row is scrolled out of it.
bool ComboBoxRowPoint(HWND comboBox, int row, POINT* screen);

// Pixels: 0x00RRGGBB. A window's pixel at a point of its client area, as drawn in its top-level
// window's surface; a pixel of the screen composed from the visible top-level windows.
bool ReadWindowPixel(HWND window, int clientX, int clientY, uint32_t* pixel);
bool ReadScreenPixel(int x, int y, uint32_t* pixel);
// PNG files: a window (its whole window rectangle, frame included) or the screen.
bool SaveWindowPng(HWND window, const std::string& path);
bool SaveScreenPng(const std::string& path);

// Runs the calling thread's message loop (retrieve, translate, dispatch) until `until` holds,
// WM_QUIT is retrieved (its exit code goes to quitCode), or nothing is left: no message is
// waiting and, when `until` is given, no timer or watched descriptor could still bring one
// (the loop waits for those without spinning). Without `until` it only empties the queue.
enum class PumpOutcome { ConditionMet, QueueEmpty, Quit };
PumpOutcome PumpMessages(const std::function<bool()>& until = nullptr, int* quitCode = nullptr);

// Runs one turn of the calling thread's message loop without waiting: retrieves one message
// (input events become their messages first) and translates and dispatches it. Returns
// ConditionMet when a message was dispatched, QueueEmpty when none was waiting, Quit (with the
// exit code) for WM_QUIT.
PumpOutcome StepMessage(int* quitCode = nullptr);

// Runs handler on the calling thread whenever one of its message loops finds no message: the
// application's loop, a modal menu, message box or dialog loop, PumpMessages and StepMessage.
// The handler injects input or posts (a person's next action) and returns true when it did, so
// the loop looks again; false lets the loop wait as it would. An empty handler removes it.
// This is how a test acts inside a modal loop that does not return until it ends.
void SetIdleHandler(std::function<bool()> handler);

// Dialogs: message boxes and the common dialogs are modal dialogs of the class "#32770" built
// from the layer's controls. A modal call does not return until its dialog ends, so a test acts
// on it from the idle handler (SetIdleHandler), which the dialog's loop calls whenever it finds
// no message. A dialog that nothing could ever answer (no message waiting, the idle handler
// declined or there is none, no timer, watched descriptor or other thread of the layer) ends
// at once as cancelled (a message box with its default button), and says so on standard error.
//
// The front-most visible dialog of the calling thread, or null.
HWND FrontDialog();
// The first control of a window (in creation order, descendants included) whose text is the
// given one, '&' markers left out, case-insensitive; null when there is none.
HWND FindControl(HWND window, const std::string& text);
// The middle of a window on the screen, to click; false when it is not visible.
bool WindowCenter(HWND window, POINT* screen);
// Clicks the middle of a visible window; false when it is not visible.
bool ClickWindow(HWND window);
// The middle of a row of a "LISTBOX" on the screen; false when the row is not shown.
bool ListBoxRowPoint(HWND listBox, int row, POINT* screen);
// The rows of a "LISTBOX", as LB_GETTEXT gives them.
std::vector<std::string> ListBoxRows(HWND listBox);

// Identifiers of the common dialogs' controls, for GetDlgItem.
namespace dialog_controls {
// Open and save: the file name field, the list of folders and files, the filter list, the
// "Look in" list of drives and folders, the up-one-level button, the read-only check box.
constexpr int FileName = 0x480;
constexpr int FileList = 0x460;
constexpr int FileTypes = 0x470;
constexpr int LookIn = 0x471;
constexpr int UpOneLevel = 0x40A;
constexpr int ReadOnly = 0x410;
// Print: the printer list, all pages, the page range and its fields, copies, collate, and the
// orientation.
constexpr int Printer = 0x473;
constexpr int AllPages = 0x420;
constexpr int Selection = 0x421;
constexpr int PageRange = 0x422;
constexpr int FromPage = 0x480;
constexpr int ToPage = 0x481;
constexpr int Copies = 0x482;
constexpr int Collate = 0x411;
constexpr int Portrait = 0x423;
constexpr int Landscape = 0x424;
// Colour: the basic and custom colour grids, the red, green and blue fields, the button that
// adds the current colour to the custom colours, and "Define Custom Colors".
constexpr int BasicColors = 720;
constexpr int CustomColors = 721;
constexpr int Red = 706;
constexpr int Green = 707;
constexpr int Blue = 708;
constexpr int AddToCustom = 712;
constexpr int DefineCustom = 719;
}  // namespace dialog_controls

// The colour dialog: the middle of a swatch on the screen, 0 to 47 the basic colours (row by
// row) and 48 to 63 the custom ones; false when the dialog has no such swatch.
bool ColorSwatchPoint(HWND dialog, int swatch, POINT* screen);

// Adds to every later GetTickCount value (to reach the 2^32 wrap); timers are not affected.
void ShiftTickCount(uint32_t milliseconds);

// Processor time, user and system, that the calling thread has used, in microseconds.
uint64_t ThreadProcessorMicroseconds();

// File dialogs: every dialog is recorded. A shortcut for tests that do not look at the dialog:
// a preset answer (a path, or cancel) is taken by the next dialog without showing it; without
// one the dialog shows.
struct FileDialogRecord {
  bool save;
  HWND owner;
  std::vector<std::pair<std::string, std::string>> filter;  // (name, pattern) entries
  std::string defaultExtension;
  unsigned flags;
};
void PresetFileDialogAnswer(const std::string& path);
void PresetFileDialogCancel();
std::vector<FileDialogRecord> FileDialogsShown();
void ClearFileDialogs();

// Printing: every job started on the virtual printer since the last clear, oldest first. A job
// is complete only after EndDoc. The most recent pages keep their pixels (0x00RRGGBB, device
// coordinates of the printable area); pages are numbered from 0 here.
struct PrintJobRecord {
  int id;
  std::string documentName;
  int pageCount;
  bool complete;
  bool aborted;
  int pageWidth;  // device pixels of the printable area
  int pageHeight;
};
std::vector<PrintJobRecord> PrintJobs();
bool ReadPrintedPixel(int jobId, int page, int x, int y, uint32_t* pixel);
bool SavePrintedPagePng(int jobId, int page, const std::string& path);
void ClearPrintJobs();

// The print dialog (PrintDlgA shown, not PD_RETURNDEFAULT): every dialog is recorded. A preset
// answer is taken by the next dialog without showing it; without one the dialog shows. A page
// range is taken only where the dialog offers one (minimum and maximum pages differ and
// PD_NOPAGENUMS is clear).
struct PrintDialogAnswer {
  int copies = 1;
  int fromPage = 0;  // 0: all pages; otherwise the range fromPage..toPage
  int toPage = 0;
  bool landscape = false;
};
struct PrintDialogRecord {
  HWND owner;
  unsigned flags;
  int fromPage, toPage, minPage, maxPage, copies;
  bool hadSettings;  // device mode and names were given
};
void PresetPrintDialogAnswer(const PrintDialogAnswer& answer);
void PresetPrintDialogCancel();
std::vector<PrintDialogRecord> PrintDialogsShown();
void ClearPrintDialogs();

// The colour dialog (ChooseColorA): every dialog is recorded. A preset colour (a COLORREF) or
// cancel is taken by the next dialog without showing it; without one the dialog shows.
struct ColorDialogRecord {
  HWND owner;
  unsigned flags;
  COLORREF initial;  // rgbResult as given
};
void PresetColorDialogAnswer(COLORREF color);
void PresetColorDialogCancel();
std::vector<ColorDialogRecord> ColorDialogsShown();
void ClearColorDialogs();

// Menus. The items of a menu as they stand, in order.
struct MenuItemState {
  std::string text;  // as given, '&' markers included
  unsigned id;
  bool enabled;
  bool checked;
  bool separator;
  HMENU popup;  // the submenu of a popup entry, else null
};
std::vector<MenuItemState> ListMenuItems(HMENU menu);
// Where a bar entry lies on the screen; false when it is not shown. (GetMenuItemRect tells the
// same, and where the items of an open menu lie.)
bool MenuBarEntryRectangle(HWND window, int position, RECT* screen);
// The menu loop the calling thread runs (opened by a click on a bar, the keyboard or
// TrackPopupMenu; a test acts inside it from its idle handler): its owner, the bar in use
// with its highlighted entry, and the open menus, the bar's drop-down (or the popup menu)
// first, each with its "#32768" window and its highlighted item (-1: none).
struct OpenMenu {
  HMENU menu;
  HWND window;
  int selected;
};
struct MenuLoopDescription {
  bool running = false;
  HWND owner = nullptr;
  HMENU bar = nullptr;
  int barSelected = -1;
  std::vector<OpenMenu> popups;
};
MenuLoopDescription DescribeMenuLoop();
// Shortcuts that use a window's menu bar through the menu loop with the keyboard, as a person
// would: F10, then arrows to the entry and the items named, Enter to choose, Esc to leave.
// While they run they replace the idle handler (so they are not for use inside one).
// OpenMenuBar opens the bar (WM_INITMENU reaches the window) and leaves it; false when the
// window carries no bar. ChooseMenuItem follows a path of item names (shown text, '&' markers
// left out, case-insensitive) from the bar's entry down, every submenu on the way getting
// WM_INITMENUPOPUP, and chooses the item at its end, which posts WM_COMMAND; grey items are
// refused.
enum class MenuChoice { Chosen, NotFound, Grey, NoMenu };
bool OpenMenuBar(HWND window);
MenuChoice ChooseMenuItem(HWND window, const std::vector<std::string>& path);

// Scroll bars and tab controls: where their parts lie on the screen, to click or drag them.
// A scroll bar is a control (SB_CTL) or a standard bar a window shows (SB_HORZ, SB_VERT). False
// when there is no such bar or the part is not there (a bar without a thumb has no thumb and no
// page areas), or when the window is not a tab control or the tab index is past the last.
enum class ScrollBarPart { LineUp, PageUp, Thumb, PageDown, LineDown };
bool ScrollBarPartRectangle(HWND window, int bar, ScrollBarPart part, RECT* screen);
bool ScrollBarPartRectangle(HWND window, ScrollBarPart part, RECT* screen);  // a control's
bool TabRectangle(HWND window, int index, RECT* screen);

}  // namespace kwtesting
