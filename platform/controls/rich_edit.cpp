// The rich edit control's own messages: character ranges, the event mask, character formats,
// the background colour and streaming plain text in and out through the caller's callback.
#include <algorithm>

#include "platform/controls/edit_control.h"

namespace kwplatform {

namespace {

// The size of the buffer passed to the stream callback on each call. The count the callback
// reports is capped at this, so a larger claim never reads past the buffer.
constexpr LONG StreamChunk = 4096;

void ReadSelection(const EditControl& control, CHARRANGE* range) {
  range->cpMin = static_cast<LONG>(control.editor.SelectionStart());
  range->cpMax = static_cast<LONG>(control.editor.SelectionEnd());
}

// A range of {0, -1} selects everything; a negative start removes the selection.
LRESULT SetRange(EditControl& control, const CHARRANGE& range) {
  TextEditor& editor = control.editor;
  // A negative start collapses the selection onto the caret, so the caret stays where it was.
  if (range.cpMin < 0) {
    editor.Select(editor.Caret(), editor.Caret());
  } else {
    // A negative end means the end of the text, so {0, -1} becomes Select(0, Length()). The result
    // is the selection end as the editor holds it after Select.
    size_t end = range.cpMax < 0 ? editor.Length() : static_cast<size_t>(range.cpMax);
    editor.Select(static_cast<size_t>(range.cpMin), end);
  }
  return static_cast<LRESULT>(editor.SelectionEnd());
}

LRESULT SetCharFormat(EditControl& control, WPARAM scope, const CHARFORMATA* record) {
  // A null record, or one whose cbSize is smaller than CHARFORMATA, is rejected with 0 before any
  // field is read.
  if (record == nullptr || record->cbSize < sizeof(CHARFORMATA)) return 0;
  CharacterFormat format;
  ReadCharFormat(*record, &format);
  TextEditor& editor = control.editor;
  // SCF_SELECTION takes precedence over SCF_ALL. With neither flag set, only the fields named in
  // dwMask are merged into the default format.
  if (scope & SCF_SELECTION) {
    editor.ApplyFormat(editor.SelectionStart(), editor.SelectionEnd(), record->dwMask, format);
  } else if (scope & SCF_ALL) {
    editor.ApplyFormat(0, editor.Length(), record->dwMask, format);
  } else {
    CharacterFormat changed = editor.DefaultFormat();
    MergeFormat(record->dwMask, format, &changed);
    editor.SetDefaultFormat(changed);
  }
  return 1;
}

LRESULT GetCharFormat(const EditControl& control, WPARAM scope, CHARFORMATA* record) {
  if (record == nullptr || record->cbSize < sizeof(CHARFORMATA)) return 0;
  const TextEditor& editor = control.editor;
  // The mask starts with all six fields. With SCF_SELECTION it is passed to RangeFormat, and
  // whatever mask remains is written into the record and returned as the result.
  DWORD agreed = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_SIZE | CFM_COLOR;
  CharacterFormat format = editor.DefaultFormat();
  if (scope & SCF_SELECTION) format = editor.RangeFormat(editor.SelectionStart(), editor.SelectionEnd(), &agreed);
  WriteCharFormat(format, agreed, record);
  return static_cast<LRESULT>(agreed);
}

// Streaming in reads until the callback fails or gives nothing more. When the callback fails,
// the field keeps its text: half a file never replaces a whole one.
LRESULT StreamIn(EditControl& control, WPARAM format, EDITSTREAM* stream) {
  // Only SF_TEXT is handled; any other format returns 0 without calling the callback.
  if (stream == nullptr || stream->pfnCallback == nullptr || !(format & SF_TEXT)) return 0;
  std::string text;
  std::vector<BYTE> buffer(StreamChunk);
  stream->dwError = 0;
  for (;;) {
    LONG done = 0;
    DWORD error = stream->pfnCallback(stream->dwCookie, buffer.data(), StreamChunk, &done);
    if (error != 0) {
      stream->dwError = error;
      // Returning here leaves the editor untouched, so whatever text was read so far is discarded.
      return 0;
    }
    // A count of zero or less from the callback means the input has ended.
    if (done <= 0) break;
    text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(std::min(done, StreamChunk)));
  }
  TextEditor& editor = control.editor;
  // With SFF_SELECTION the read text replaces the selection as one undo step. Otherwise the whole
  // text is replaced, and the view returns to the first line and column.
  if (format & SFF_SELECTION) {
    editor.ReplaceSelection(text, TextEditor::UndoMode::Step);
  } else {
    editor.SetText(text);
    control.scrollX = 0;
    control.firstLine = 0;
  }
  // The result is the number of bytes read.
  return static_cast<LRESULT>(text.size());
}

// Streaming out hands the text over in pieces until the callback has taken all of it, fails
// or takes nothing (which would otherwise never end).
LRESULT StreamOut(const EditControl& control, WPARAM format, EDITSTREAM* stream) {
  if (stream == nullptr || stream->pfnCallback == nullptr || !(format & SF_TEXT)) return 0;
  const TextEditor& editor = control.editor;
  std::string text = (format & SFF_SELECTION) ? editor.SelectedText() : editor.Text();
  std::vector<BYTE> buffer(StreamChunk);
  stream->dwError = 0;
  size_t written = 0;
  while (written < text.size()) {
    // Each piece is at most StreamChunk bytes, so 10000 bytes go out as 4096, 4096 and 1808.
    LONG count = static_cast<LONG>(std::min<size_t>(StreamChunk, text.size() - written));
    std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(written), count, buffer.begin());
    LONG done = 0;
    DWORD error = stream->pfnCallback(stream->dwCookie, buffer.data(), count, &done);
    if (error != 0) {
      stream->dwError = error;
      break;
    }
    if (done <= 0) break;
    // The count the callback reports is capped at the piece size, so written never passes the text
    // length.
    written += static_cast<size_t>(std::min(done, count));
  }
  // The result is the number of bytes the callback took, also when it failed partway.
  return static_cast<LRESULT>(written);
}

}  // namespace

bool HandleRichEditMessage(EditControl& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case EM_EXGETSEL:
      if (lParam) ReadSelection(control, reinterpret_cast<CHARRANGE*>(lParam));
      *result = 0;
      return true;
    case EM_EXSETSEL:
      *result = lParam ? SetRange(control, *reinterpret_cast<const CHARRANGE*>(lParam)) : 0;
      return true;
    case EM_EXLIMITTEXT:
      control.editor.SetLimit(static_cast<size_t>(lParam));
      *result = 0;
      return true;
    case EM_SETEVENTMASK:
      *result = static_cast<LRESULT>(control.eventMask);
      control.eventMask = static_cast<DWORD>(lParam);
      return true;
    case EM_GETEVENTMASK:
      *result = static_cast<LRESULT>(control.eventMask);
      return true;
    case EM_SETCHARFORMAT:
      *result = SetCharFormat(control, wParam, reinterpret_cast<const CHARFORMATA*>(lParam));
      return true;
    case EM_GETCHARFORMAT:
      *result = GetCharFormat(control, wParam, reinterpret_cast<CHARFORMATA*>(lParam));
      return true;
    case EM_SETBKGNDCOLOR:
      // wParam non-zero: the system's window colour. The result is the previous colour.
      *result = static_cast<LRESULT>(control.systemBackground ? GetSysColor(COLOR_WINDOW) : control.background);
      control.systemBackground = wParam != 0;
      control.background = static_cast<COLORREF>(lParam);
      InvalidateRect(control.window, nullptr, TRUE);
      return true;
    case EM_STREAMIN:
      *result = StreamIn(control, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
      return true;
    case EM_STREAMOUT:
      *result = StreamOut(control, wParam, reinterpret_cast<EDITSTREAM*>(lParam));
      return true;
    default:
      return false;
  }
}

}  // namespace kwplatform
