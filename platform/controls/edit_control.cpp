// The edit controls' window procedure: text and selection messages, keyboard and mouse editing,
// the clipboard commands, focus, and the notifications that tell the parent what changed.
#include "platform/controls/edit_control.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/user/clipboard.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

// Every live edit and rich edit control, keyed by window handle: Procedure adds an entry at
// WM_NCCREATE and erases it at WM_NCDESTROY, and EditControlOf reads it; the lock guards the map
// only, not the controls in it.
std::mutex controlsLock;
std::map<HWND, std::shared_ptr<EditControl>> controls;

// The style is read from the window on each call, so EM_SETREADONLY, EM_SETPASSWORDCHAR or any
// SetWindowLong on the style take effect with the next message.
DWORD StyleOf(const EditControl& control) { return static_cast<DWORD>(GetWindowLongA(control.window, GWL_STYLE)); }
bool IsMultiLine(const EditControl& control) { return (StyleOf(control) & ES_MULTILINE) != 0; }
bool IsReadOnly(const EditControl& control) { return (StyleOf(control) & ES_READONLY) != 0; }
bool IsPassword(const EditControl& control) { return (StyleOf(control) & ES_PASSWORD) != 0; }

// The control's id goes in the low word and the notification code in the high word; a control
// without a parent notifies nobody.
void SendCommand(const EditControl& control, WORD code) {
  HWND parent = GetParent(control.window);
  if (parent == nullptr) return;
  LONG id = GetWindowLongA(control.window, GWL_ID);
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(control.window));
}

// A rich edit control sends EN_CHANGE and EN_SELCHANGE only when its event mask asks for them.
void NotifyChange(const EditControl& control) {
  if (!control.rich || (control.eventMask & ENM_CHANGE)) SendCommand(control, EN_CHANGE);
}

// A plain edit control never sends this; a rich one sends WM_NOTIFY with the current selection
// range, marked SEL_EMPTY when the editor reports no selection.
void NotifySelection(const EditControl& control) {
  if (!control.rich || !(control.eventMask & ENM_SELCHANGE)) return;
  HWND parent = GetParent(control.window);
  if (parent == nullptr) return;
  SELCHANGE change = {};
  change.nmhdr.hwndFrom = control.window;
  change.nmhdr.idFrom = static_cast<UINT_PTR>(GetWindowLongA(control.window, GWL_ID));
  change.nmhdr.code = EN_SELCHANGE;
  change.chrg.cpMin = static_cast<LONG>(control.editor.SelectionStart());
  change.chrg.cpMax = static_cast<LONG>(control.editor.SelectionEnd());
  change.seltyp = control.editor.HasSelection() ? SEL_TEXT : SEL_EMPTY;
  SendMessageA(parent, WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

// Watches one message's handling: afterwards the window shows the change, the caret is kept in
// view, and the parent hears of a new selection and then of a changed text. A key brings the
// caret into view even when it did not move it.
class ChangeWatch {
 public:
  // Snapshots the selection, caret and the editor's text and look versions before the message is
  // handled; the destructor compares against them.
  explicit ChangeWatch(const std::shared_ptr<EditControl>& control, bool revealCaret = false)
      : control_(control),
        revealCaret_(revealCaret),
        start_(control->editor.SelectionStart()),
        end_(control->editor.SelectionEnd()),
        caret_(control->editor.Caret()),
        text_(control->editor.TextVersion()),
        look_(control->editor.LookVersion()) {}
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

  // Scrolling and bar updates run even when only revealCaret_ asked for them, and the window is
  // repainted only if something changed or the view moved; the selection notice goes out before
  // the change notice.
  ~ChangeWatch() {
    EditControl& control = *control_;
    bool textChanged = control.editor.TextVersion() != text_;
    bool selectionChanged = control.editor.SelectionStart() != start_ || control.editor.SelectionEnd() != end_;
    bool caretMoved = control.editor.Caret() != caret_;
    bool changed = textChanged || selectionChanged || caretMoved || control.editor.LookVersion() != look_;
    if (!changed && !revealCaret_) return;
    if (textChanged) {
      control.modified = true;
      // Kept in the window record too, so that the test interface lists the control's text.
      if (std::shared_ptr<Window> window = LookUpWindow(control.window)) window->text = control.editor.Text();
    }
    // Saved so that a scroll made by ScrollToCaret alone, with nothing else changed, still
    // repaints.
    size_t firstLine = control.firstLine;
    int scrollX = control.scrollX;
    ScrollToCaret(control);
    UpdateScrollBars(control);
    if (changed || control.firstLine != firstLine || control.scrollX != scrollX)
      InvalidateRect(control.window, nullptr, TRUE);
    if (selectionChanged) NotifySelection(control);
    if (textChanged) NotifyChange(control);
  }

 private:
  // Shared ownership keeps the control alive through the notifications even if the parent destroys
  // the window on hearing them.
  std::shared_ptr<EditControl> control_;
  bool revealCaret_;
  size_t start_, end_, caret_;
  uint64_t text_, look_;
};

// The editor returns false when the replacement does not fit its limit; the parent then hears
// EN_MAXTEXT.
void ReplaceSelection(EditControl& control, std::string_view text, TextEditor::UndoMode mode) {
  if (!control.editor.ReplaceSelection(text, mode)) SendCommand(control, EN_MAXTEXT);
}

// Cut and copy are refused in a password field, so that its text never leaves it.
bool Copy(EditControl& control) {
  if (IsPassword(control) || !control.editor.HasSelection()) return false;
  return PutClipboardText(control.window, control.editor.SelectedText());
}

// Clear, Cut and Paste do nothing in a read-only field, and each edit is one undo step.
void Clear(EditControl& control) {
  if (IsReadOnly(control) || !control.editor.HasSelection()) return;
  ReplaceSelection(control, "", TextEditor::UndoMode::Step);
}

// The text is removed only when the copy succeeded, so a password field, an empty selection or a
// failed clipboard write leaves the text in place.
void Cut(EditControl& control) {
  if (IsReadOnly(control) || !Copy(control)) return;
  ReplaceSelection(control, "", TextEditor::UndoMode::Step);
}

void Paste(EditControl& control) {
  // Example: a clipboard holding "ab\r\ncd" pastes "ab" into a single-line field; with no line
  // break find_first_of gives npos and substr keeps the whole text.
  std::string text;
  if (IsReadOnly(control) || !ReadClipboardText(control.window, &text)) return;
  // A single-line field takes the first line only, as it has no line breaks.
  if (!IsMultiLine(control)) text = text.substr(0, text.find_first_of("\r\n"));
  ReplaceSelection(control, text, TextEditor::UndoMode::Step);
}

// Moves the caret; with Shift the anchor stays and the selection grows or shrinks.
void MoveCaret(EditControl& control, size_t position, bool extend) {
  // Without extend both ends land on the position; with it the anchor stays. Example: anchor 3,
  // caret 5, Shift+Left selects from 3 to 4.
  control.editor.Select(extend ? control.editor.Anchor() : position, position);
}

size_t LineStep(EditControl& control, int lines) {
  RefreshLayout(control);
  const TextLayout& layout = control.layout;
  size_t caret = control.editor.Caret();
  size_t line = layout.LineOf(caret);
  // Past the first or last line the caret goes to that line, keeping its place across.
  long target = std::clamp(static_cast<long>(line) + lines, 0L, static_cast<long>(layout.Lines().size()) - 1);
  return layout.PositionInLine(static_cast<size_t>(target), layout.X(caret));
}

// The keys HandleKeyDown acts on; a modifier key alone is not one of them.
bool IsEditingKey(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_DELETE:
    case VK_INSERT:
      return true;
    default:
      return false;
  }
}

// Shift and Ctrl are read from the key state as the message is handled; every case ends in a caret
// move or an edit, and the caller's ChangeWatch repaints and notifies.
void HandleKeyDown(EditControl& control, WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  TextEditor& editor = control.editor;
  size_t caret = editor.Caret();
  switch (key) {
    case VK_LEFT:
      // Plain Left collapses a selection to its start instead of moving, and plain Right collapses
      // it to its end.
      if (!shift && editor.HasSelection() && !ctrl) return MoveCaret(control, editor.SelectionStart(), false);
      if (ctrl) return MoveCaret(control, editor.PreviousWordStart(caret), shift);
      // A CR LF pair is stepped over as one, so the caret does not stop between its two bytes.
      // Example: text "a\r\nb", caret 3, Left goes to 1.
      if (caret >= 2 && editor.Text()[caret - 2] == '\r' && editor.Text()[caret - 1] == '\n')
        return MoveCaret(control, caret - 2, shift);
      return MoveCaret(control, caret > 0 ? caret - 1 : 0, shift);
    case VK_RIGHT:
      if (!shift && editor.HasSelection() && !ctrl) return MoveCaret(control, editor.SelectionEnd(), false);
      if (ctrl) return MoveCaret(control, editor.NextWordStart(caret), shift);
      // Example: text "a\r\nb", caret 1, Right goes to 3.
      if (caret + 1 < editor.Length() && editor.Text()[caret] == '\r' && editor.Text()[caret + 1] == '\n')
        return MoveCaret(control, caret + 2, shift);
      return MoveCaret(control, caret + 1, shift);
    case VK_HOME:
      // Ctrl, or a single-line field, goes to the very start; otherwise to the start of the
      // caret's line as the layout breaks the text.
      if (ctrl || !IsMultiLine(control)) return MoveCaret(control, 0, shift);
      RefreshLayout(control);
      return MoveCaret(control, control.layout.Lines()[control.layout.LineOf(caret)].start, shift);
    case VK_END:
      if (ctrl || !IsMultiLine(control)) return MoveCaret(control, editor.Length(), shift);
      RefreshLayout(control);
      return MoveCaret(control, control.layout.Lines()[control.layout.LineOf(caret)].end, shift);
    case VK_UP:
    case VK_DOWN:
      // In a single-line field Up and Down act as Home and End.
      if (!IsMultiLine(control)) return MoveCaret(control, key == VK_UP ? 0 : editor.Length(), shift);
      return MoveCaret(control, LineStep(control, key == VK_UP ? -1 : 1), shift);
    case VK_PRIOR:
    case VK_NEXT:
      if (!IsMultiLine(control)) return;
      // Page Up and Page Down step by the whole lines shown; a single-line field ignores them.
      return MoveCaret(control, LineStep(control, (key == VK_PRIOR ? -1 : 1) * VisibleLineCount(control)), shift);
    case VK_DELETE:
      // Shift+Delete is Cut, which refuses read-only and password fields itself.
      if (shift) return Cut(control);
      if (IsReadOnly(control)) return;
      if (!editor.HasSelection()) {
        // With no selection the next character, or a whole CR LF pair, is selected and removed; at
        // the end of the text nothing happens.
        size_t length = caret + 1 < editor.Length() && editor.Text().compare(caret, 2, "\r\n") == 0 ? 2 : 1;
        if (caret >= editor.Length()) return;
        editor.Select(caret, caret + length);
      }
      return ReplaceSelection(control, "", TextEditor::UndoMode::Step);
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes.
      if (ctrl) Copy(control);
      else if (shift) Paste(control);
      return;
    default:
      return;
  }
}

// Ctrl+letter arrives as a control character (Ctrl+A is 1); these are handled before the read-only
// check, so select-all and copy still work in a read-only field, while undo is refused there and
// Cut and Paste check it themselves.
void HandleCharacter(EditControl& control, WPARAM code) {
  TextEditor& editor = control.editor;
  char character = static_cast<char>(code);
  switch (code) {
    case 1:  // Ctrl+A
      return editor.Select(0, editor.Length());
    case 3:  // Ctrl+C
      Copy(control);
      return;
    case 22:  // Ctrl+V
      return Paste(control);
    case 24:  // Ctrl+X
      return Cut(control);
    case 26:  // Ctrl+Z
      if (!IsReadOnly(control)) editor.Undo();
      return;
    default:
      break;
  }
  if (IsReadOnly(control)) return;
  // Backspace selects backwards from the caret over one character, or a whole CR LF, and removes
  // it. Example: text "a\r\n", caret 3, selects from 3 to 1; at caret 0 nothing happens.
  if (code == VK_BACK) {
    if (!editor.HasSelection()) {
      size_t caret = editor.Caret();
      if (caret == 0) return;
      size_t length = caret >= 2 && editor.Text().compare(caret - 2, 2, "\r\n") == 0 ? 2 : 1;
      editor.Select(caret, caret - length);
    }
    return ReplaceSelection(control, "", TextEditor::UndoMode::Step);
  }
  // Enter and Tab insert only in a multi-line field; a single-line field swallows them.
  if (code == VK_RETURN) {
    if (IsMultiLine(control)) ReplaceSelection(control, "\r\n", TextEditor::UndoMode::Typing);
    return;
  }
  if (code == VK_TAB) {
    if (IsMultiLine(control)) ReplaceSelection(control, "\t", TextEditor::UndoMode::Typing);
    return;
  }
  // Other control characters below 0x20 are dropped; bytes from 0x80 up pass, as the comparison is
  // on the unsigned value.
  if (static_cast<unsigned char>(character) < 0x20) return;
  // A numbers-only field refuses anything but digits.
  if ((StyleOf(control) & ES_NUMBER) && (character < '0' || character > '9')) {
    MessageBeep(0);
    return;
  }
  // The typed character replaces the selection, so typing over a selection removes it first.
  ReplaceSelection(control, std::string_view(&character, 1), TextEditor::UndoMode::Typing);
}

// The words are cast through short so that points left of or above the client area, reported while
// the mouse is captured, come out negative.
POINT ClientPoint(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// EM_SETSEL's rules: a start of -1 removes the selection, an end of -1 means the end of the text.
void SetSelection(EditControl& control, LONG start, LONG end) {
  TextEditor& editor = control.editor;
  if (start == -1) return editor.Select(editor.Caret(), editor.Caret());
  size_t length = editor.Length();
  // Any other negative start, or negative end, means the end of the text. Example: EM_SETSEL(2,
  // -1) on 10 characters selects from 2 to 10.
  size_t from = start < 0 ? length : static_cast<size_t>(start);
  size_t to = end < 0 ? length : static_cast<size_t>(end);
  editor.Select(from, to);
}

// Copies at most size - 1 bytes and always writes the terminating zero; the return is the count
// without it. Example: text "hello", size 4 copies "hel" and returns 3. A zero size or null buffer
// copies nothing.
LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM buffer) {
  if (size == 0 || buffer == 0) return 0;
  size_t count = std::min<size_t>(text.size(), size - 1);
  memcpy(reinterpret_cast<char*>(buffer), text.data(), count);
  reinterpret_cast<char*>(buffer)[count] = 0;
  return static_cast<LRESULT>(count);
}

// Messages that may change the text, selection or view run inside a ChangeWatch, so repainting,
// scrolling and notifications follow from the editor's state rather than being done case by case;
// queries answer directly.
LRESULT HandleMessage(const std::shared_ptr<EditControl>& shared, UINT message, WPARAM wParam, LPARAM lParam) {
  EditControl& control = *shared;
  HWND window = control.window;
  TextEditor& editor = control.editor;
  switch (message) {
    case WM_SETTEXT: {
      ChangeWatch watch(shared);
      // A null text sets an empty one; the view goes back to the first line and column.
      editor.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      control.modified = false;
      control.scrollX = 0;
      control.firstLine = 0;
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyOut(editor.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(editor.Length());
    case WM_SETFONT:
      control.font = reinterpret_cast<HFONT>(wParam);
      // For a rich control the font becomes the default format and is applied over all existing
      // text with every mask bit set; the cached fonts and layout are then dropped so the next
      // paint measures again, and the low word of lParam asks for a redraw.
      if (control.rich) {
        ChangeWatch watch(shared);
        CharacterFormat format = FormatOfFont(control.font);
        editor.SetDefaultFormat(format);
        editor.ApplyFormat(0, editor.Length(), ~DWORD{0}, format);
      }
      control.layoutStale = true;
      control.layout.ForgetFonts();
      UpdateScrollBars(control);
      if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(control.font);
    case EM_GETSEL: {
      DWORD start = static_cast<DWORD>(editor.SelectionStart());
      DWORD end = static_cast<DWORD>(editor.SelectionEnd());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The packed result holds 16-bit positions only, so when either end is above 0xFFFF it is -1
      // and only the pointers carry the positions.
      return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELONG(start, end);
    }
    case EM_SETSEL: {
      ChangeWatch watch(shared);
      SetSelection(control, static_cast<LONG>(wParam), static_cast<LONG>(lParam));
      return 0;
    }
    case EM_REPLACESEL: {
      ChangeWatch watch(shared);
      ReplaceSelection(control, lParam ? reinterpret_cast<const char*>(lParam) : "",
                       wParam ? TextEditor::UndoMode::Step : TextEditor::UndoMode::None);
      return 0;
    }
    case EM_GETSELTEXT:
      // Answered by both classes; the buffer must hold the selection and its terminating zero.
      if (lParam == 0) return 0;
      // The size passed is the selection's length plus one, so the whole selection and its zero
      // fit.
      return CopyOut(editor.SelectedText(), editor.SelectionEnd() - editor.SelectionStart() + 1, lParam);
    case EM_UNDO:
    case WM_UNDO: {
      ChangeWatch watch(shared);
      return editor.Undo() ? TRUE : FALSE;
    }
    case EM_CANUNDO:
      return editor.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      editor.ClearUndo();
      return 0;
    case EM_LIMITTEXT:
      editor.SetLimit(static_cast<size_t>(wParam));
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(editor.Limit());
    case EM_SETREADONLY: {
      DWORD style = StyleOf(control);
      // The read-only flag lives in the style bits, which StyleOf reads back on each message.
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      return TRUE;
    }
    case EM_GETMODIFY:
      return control.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      control.modified = wParam != 0;
      return 0;
    case EM_SETPASSWORDCHAR: {
      // 0 shows the characters themselves.
      control.passwordCharacter = static_cast<char>(wParam);
      DWORD style = StyleOf(control);
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_PASSWORD : style & ~ES_PASSWORD));
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      // 0 while the field is not a password field, whatever character is stored.
      return IsPassword(control) ? static_cast<unsigned char>(control.passwordCharacter) : 0;
    case EM_GETLINECOUNT:
      RefreshLayout(control);
      return static_cast<LRESULT>(control.layout.Lines().size());
    case EM_LINEINDEX: {
      RefreshLayout(control);
      long line = static_cast<long>(wParam);
      // A negative line means the caret's line; a line past the last gives -1.
      if (line < 0) line = static_cast<long>(control.layout.LineOf(editor.Caret()));
      if (static_cast<size_t>(line) >= control.layout.Lines().size()) return -1;
      return static_cast<LRESULT>(control.layout.Lines()[static_cast<size_t>(line)].start);
    }
    case EM_LINEFROMCHAR: {
      RefreshLayout(control);
      long position = static_cast<long>(wParam);
      // A negative position means the caret.
      return static_cast<LRESULT>(control.layout.LineOf(position < 0 ? editor.Caret() : static_cast<size_t>(position)));
    }
    case EM_LINELENGTH: {
      RefreshLayout(control);
      long position = static_cast<long>(wParam);
      // Gives end minus start of the laid-out line that holds the position, or the caret's line
      // for a negative one.
      const TextLine& line = control.layout.Lines()[control.layout.LineOf(position < 0 ? editor.Caret() : static_cast<size_t>(position))];
      return static_cast<LRESULT>(line.end - line.start);
    }
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(FirstVisible(control));
    case EM_SCROLLCARET:
      ScrollToCaret(control);
      UpdateScrollBars(control);
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    case EM_LINESCROLL:
      return ScrollByLinesAndCharacters(control, static_cast<LONG>(wParam), static_cast<LONG>(lParam)) ? TRUE : FALSE;
    case WM_VSCROLL:
    case WM_HSCROLL:
      HandleScrollCode(control, message, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      // A wheel message the control does not use goes on to DefWindowProcA, which passes it to the
      // parent.
      if (HandleWheel(control, wParam)) return 0;
      break;
    case WM_CUT: {
      ChangeWatch watch(shared);
      Cut(control);
      return 0;
    }
    case WM_COPY:
      // Copying changes nothing in the control, so no ChangeWatch is needed.
      Copy(control);
      return 0;
    case WM_PASTE: {
      ChangeWatch watch(shared);
      Paste(control);
      return 0;
    }
    case WM_CLEAR: {
      ChangeWatch watch(shared);
      Clear(control);
      return 0;
    }
    case WM_KEYDOWN: {
      // Only the editing keys bring the caret into view; Shift or Ctrl pressed alone changes
      // nothing.
      ChangeWatch watch(shared, IsEditingKey(wParam));
      HandleKeyDown(control, wParam);
      return 0;
    }
    case WM_CHAR: {
      ChangeWatch watch(shared);
      HandleCharacter(control, wParam);
      return 0;
    }
    case WM_GETDLGCODE:
      // In a dialog, a field takes typing and the arrows; a multi-line one every key.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (IsMultiLine(control) ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN: {
      // Focus is taken first; the capture then keeps WM_MOUSEMOVE arriving during the drag even
      // outside the window.
      if (GetFocus() != window) SetFocus(window);
      ChangeWatch watch(shared);
      size_t position = PositionAtPoint(control, ClientPoint(lParam));
      MoveCaret(control, position, (wParam & MK_SHIFT) != 0);
      control.dragging = true;
      SetCapture(window);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      ChangeWatch watch(shared);
      size_t position = PositionAtPoint(control, ClientPoint(lParam));
      // Selects the word around the click: back from just inside it to the word's start, and
      // forward to its end.
      editor.Select(editor.PreviousWordStart(std::min(position + 1, editor.WordEnd(position))), editor.WordEnd(position));
      return 0;
    }
    case WM_MOUSEMOVE:
      // Each move extends the selection from the anchor set at the button press.
      if (control.dragging) {
        ChangeWatch watch(shared);
        MoveCaret(control, PositionAtPoint(control, ClientPoint(lParam)), true);
      }
      return 0;
    case WM_LBUTTONUP:
    // A capture lost any other way also ends the drag; only the button release frees the capture,
    // as on WM_CAPTURECHANGED it is already gone.
    case WM_CAPTURECHANGED:
      if (control.dragging) {
        control.dragging = false;
        if (message == WM_LBUTTONUP && GetCapture() == window) ReleaseCapture();
      }
      return 0;
    case WM_SETFOCUS:
      control.focused = true;
      InvalidateRect(window, nullptr, TRUE);
      SendCommand(control, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      control.focused = false;
      // Losing the focus ends a drag too.
      control.dragging = false;
      InvalidateRect(window, nullptr, TRUE);
      SendCommand(control, EN_KILLFOCUS);
      return 0;
    case WM_CREATE:
      UpdateScrollBars(control);
      return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
    case WM_ENABLE:
      // Size, style and enabled state change what the layout and the scroll bars show, so both are
      // redone and the whole window repainted.
      control.layoutStale = true;
      UpdateScrollBars(control);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      PaintEditControl(control);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting fills the background itself
    default:
      break;
  }
  // A rich control hands the remaining messages to HandleRichEditMessage inside a ChangeWatch,
  // since those can change formats, text or selection.
  LRESULT result = 0;
  if (control.rich) {
    ChangeWatch watch(shared);
    if (HandleRichEditMessage(control, message, wParam, lParam, &result)) return result;
  } else if (message >= WM_USER) {
    return 0;  // rich edit messages mean nothing to a plain edit control
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The control enters the map before DefWindowProcA handles WM_NCCREATE, so messages sent during
// that call already find it; the creation name becomes the initial text unless it is a resource
// id, and the scroll bars asked for are recorded.
LRESULT Procedure(bool rich, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto control = std::make_shared<EditControl>();
    control->window = window;
    control->rich = rich;
    {
      std::lock_guard<std::mutex> guard(controlsLock);
      controls[window] = control;
    }
    // Returning FALSE here makes the window's creation fail.
    if (!DefWindowProcA(window, message, wParam, lParam)) return FALSE;
    auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (creation->lpszName != nullptr && !IS_INTRESOURCE(creation->lpszName))
      control->editor.SetText(creation->lpszName);
    control->scrollBars = static_cast<DWORD>(creation->style) & (WS_HSCROLL | WS_VSCROLL);
    return TRUE;
  }
  std::shared_ptr<EditControl> control = EditControlOf(window);
  if (!control) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The format fonts are freed before the entry goes, and WM_NCDESTROY is answered with 0
    // without reaching DefWindowProcA.
    ForgetFormatFonts(*control);
    std::lock_guard<std::mutex> guard(controlsLock);
    controls.erase(window);
    return 0;
  }
  return HandleMessage(control, message, wParam, lParam);
}

}  // namespace

// The shared pointer lets a caller keep using the control after its window has been destroyed.
std::shared_ptr<EditControl> EditControlOf(HWND window) {
  std::lock_guard<std::mutex> guard(controlsLock);
  auto found = controls.find(window);
  return found == controls.end() ? nullptr : found->second;
}

// Both classes share one procedure; only the rich flag differs, fixed at creation.
LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Procedure(false, window, message, wParam, lParam);
}

LRESULT CALLBACK RichEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Procedure(true, window, message, wParam, lParam);
}

}  // namespace kwplatform
