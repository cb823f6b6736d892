/*
 * Wraps a native text window for a field: WindowFor picks an "EDIT" or "RichEdit" class and style,
 * and the constructor turns on change and selection notifications for rich windows. Selection,
 * clipboard and format methods send edit messages to the window handle and do nothing, or give
 * zeros, without one. Methods that change the control hold an OwnChange guard, which counts nested
 * changes in ownChanges. While that count is nonzero, ControlCommand records EN_CHANGE in
 * textChangedMeanwhile and ControlNotify drops EN_SELCHANGE; the outermost guard then reports to
 * the sink. ControlMessage lets the sink consume typed characters before the window sees them.
 */
#include "controls/native_edit_control.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/runtime_string.h"
#include "graphics/color16.h"
#include "ui/pane_state.h"

namespace {

// The three effects that SetSelectionPlain clears together and SelectionPlain checks together.
constexpr DWORD EffectBits = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
// Character heights of the rich edit records are in twips, twenty to the point.
constexpr LONG TwipsPerPoint = 20;

// The class and style a field's kind asks for: only a plain single-line field is an "EDIT".
PaneCreation WindowFor(const NativeEditCreation& creation) {
  // Starts as a rich edit window with no style; the branches below switch to "EDIT" only for a
  // field that is neither styled nor multi-line.
  PaneCreation window = {creation.parent, creation.bounds, "", "RichEdit", 0, 0};
  if (!creation.styled && !creation.multiLine) {
    window.className = "EDIT";
    window.style = ES_AUTOHSCROLL;
  } else if (creation.multiLine) {
    window.style = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  } else {
    window.style = ES_AUTOHSCROLL | WS_VSCROLL;
  }
  // A border asks for a sunken client edge; otherwise there is no extended style.
  window.extendedStyle = creation.border ? WS_EX_CLIENTEDGE : 0;
  // Only the rich edit class name starts with 'R', so the library is loaded only when a rich
  // window is about to be made.
  if (window.className[0] == 'R') {
    // The rich edit class comes with its library, loaded once; a failure shows as no window.
    static const HMODULE library = LoadLibraryA("RICHED32.DLL");
    (void)library;
  }
  return window;
}

}  // namespace

// Holds the control's change notifications back while the field changes the control; at the
// end reports one text change (when the text changed) and then one selection change. The
// control may be closed by the first report's handler: the second is then skipped.
class NativeEditControl::OwnChange {
 public:
  // Only the outermost guard clears the flag, so a nested guard never loses a text change that an
  // outer one already recorded.
  explicit OwnChange(NativeEditControl* control) : control(control) {
    if (control->ownChanges++ == 0) control->textChangedMeanwhile = false;
  }
  ~OwnChange() {
    // Inner guards only decrement; the reports wait until the last guard ends.
    if (--control->ownChanges != 0) return;
    PaneWatch watch;
    WatchPane(&watch, control);
    if (control->textChangedMeanwhile && control->sink) control->sink->TextChanged();
    // A selection change is reported after every outermost own change, even when the selection did
    // not move.
    if (watch.pane && control->sink) control->sink->SelectionChanged();
    UnwatchPane(&watch);
  }
  OwnChange(const OwnChange&) = delete;
  OwnChange& operator=(const OwnChange&) = delete;

 private:
  NativeEditControl* control;
};

NativeEditControl::NativeEditControl(const NativeEditCreation& creation, EditControlSink* sink)
    : NativeControlPane(WindowFor(creation), true), sink(sink) {
  // Must match WindowFor's class choice, since every method picks rich or plain messages by this
  // flag.
  rich = creation.styled || creation.multiLine;
  SetFont(creation.fontName, creation.fontSize, creation.fontStyle);
  // A rich edit window sends EN_CHANGE and EN_SELCHANGE only when asked through its event mask; an
  // "EDIT" window never sends EN_SELCHANGE.
  if (rich && handle) SendMessageA(handle, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
}

NativeEditControl::~NativeEditControl() { delete sink; }

NativeEditControl* AsNativeEditControl(Pane* pane) { return dynamic_cast<NativeEditControl*>(pane); }

bool PerformStandardEditCommand(NativeEditControl* control, StandardEditCommand command) {
  switch (command) {
    case StandardEditCommand::Cut:
      control->Cut();
      return true;
    case StandardEditCommand::Copy:
      control->Copy();
      return true;
    case StandardEditCommand::Paste:
      control->Paste();
      return true;
    case StandardEditCommand::Clear:
      control->Clear();
      return true;
    case StandardEditCommand::None:
      break;
  }
  return false;
}

void NativeEditControl::GetSelection(int32_t* start, int32_t* end) {
  *start = *end = 0;
  // Without a window both ends stay 0, so HasSelection is false and SelectedText is null.
  if (handle == nullptr) return;
  if (rich) {
    CHARRANGE range = {0, 0};
    SendMessageA(handle, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    *start = range.cpMin;
    *end = range.cpMax;
  } else {
    DWORD first = 0, last = 0;
    SendMessageA(handle, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    *start = static_cast<int32_t>(first);
    *end = static_cast<int32_t>(last);
  }
  // Keeps start <= end for callers that compute end - start, such as HasSelection and
  // SelectedText.
  if (*start > *end) std::swap(*start, *end);
}

void NativeEditControl::SetSelection(int32_t start, int32_t end) {
  if (handle == nullptr) return;
  // The guard drops the rich window's own EN_SELCHANGE, and the sink gets exactly one
  // SelectionChanged at the end, even from an "EDIT" window.
  OwnChange change(this);
  if (rich) {
    CHARRANGE range = {start, end};
    SendMessageA(handle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  } else {
    SendMessageA(handle, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
  }
}

bool NativeEditControl::HasSelection() {
  int32_t start, end;
  GetSelection(&start, &end);
  // A bare caret (start == end) counts as no selection.
  return end > start;
}

RuntimeString* NativeEditControl::SelectedText() {
  int32_t start, end;
  GetSelection(&start, &end);
  // An empty selection gives null, not an empty string.
  if (end <= start) return nullptr;
  if (rich) {
    // Room for two bytes a character, as double-byte text may need.
    std::vector<char> buffer(2 * static_cast<size_t>(end - start) + 1);
    LRESULT copied = SendMessageA(handle, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    // The count the window returns is kept between 0 and the buffer minus its terminator, so the
    // string never reads past the buffer.
    copied = std::clamp<LRESULT>(copied, 0, static_cast<LRESULT>(buffer.size() - 1));
    return StringFromBytes(buffer.data(), static_cast<uint32_t>(copied));
  }
  // An "EDIT" window has no message for its selected text: the text gives it.
  RuntimeString* text = GetText();
  int32_t length = static_cast<int32_t>(StringLength(text));
  // The offsets are clamped to the text's length so the copy stays inside it: start 3 and end 9 on
  // a 6-byte text copy bytes 3 to 5.
  start = std::min(start, length);
  end = std::min(end, length);
  RuntimeString* selected = StringFromBytes(StringCText(text) + start, static_cast<uint32_t>(end - start));
  // The new string holds its own bytes, so the text's reference is released here.
  StringRelease(text);
  return selected;
}

void NativeEditControl::ReplaceSelection(const RuntimeString* text) {
  if (handle == nullptr) return;
  OwnChange change(this);
  // TRUE lets the user undo the replacement.
  SendMessageA(handle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(StringCText(text)));
}

void NativeEditControl::Cut() {
  if (handle == nullptr) return;
  OwnChange change(this);
  SendMessageA(handle, WM_CUT, 0, 0);
}

// A copy changes neither text nor selection, so it takes no guard and the sink hears nothing.
void NativeEditControl::Copy() {
  if (handle) SendMessageA(handle, WM_COPY, 0, 0);
}

void NativeEditControl::Paste() {
  if (handle == nullptr) return;
  OwnChange change(this);
  SendMessageA(handle, WM_PASTE, 0, 0);
}

// Goes through ReplaceSelection, so it gets the same single text and selection report.
void NativeEditControl::Clear() { ReplaceSelection(nullptr); }

void NativeEditControl::SetReadOnly(bool on) {
  // Stored even without a window, so ReadOnly answers what was last asked.
  readOnly = on;
  if (handle) SendMessageA(handle, EM_SETREADONLY, on, 0);
}

void NativeEditControl::SetPassword(bool on) {
  if (handle == nullptr) return;
  LONG style = GetWindowLongA(handle, GWL_STYLE);
  LONG changed = on ? (style | ES_PASSWORD) : (style & ~static_cast<LONG>(ES_PASSWORD));
  // The style is rewritten only when the bit actually flips.
  if (changed != style) SetWindowLongA(handle, GWL_STYLE, changed);
}

// False without a window.
bool NativeEditControl::IsPassword() { return handle && (GetWindowLongA(handle, GWL_STYLE) & ES_PASSWORD) != 0; }

void NativeEditControl::SetLimit(int32_t limit) {
  if (handle) SendMessageA(handle, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void NativeEditControl::SetBackColor(uint32_t color) {
  // The language colour goes through a 16-bit-per-channel colour into a COLORREF; an "EDIT" window
  // is left unchanged.
  if (handle && rich) SendMessageA(handle, EM_SETBKGNDCOLOR, 0, ColorRefFromColor16(Color16FromLanguage(color)));
}

void NativeEditControl::SendCharFormat(CHARFORMATA* format) {
  // Callers fill only the mask and values; the size is set here, and SCF_SELECTION applies the
  // format to the selection alone.
  format->cbSize = sizeof(CHARFORMATA);
  if (handle) SendMessageA(handle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(format));
}

CHARFORMATA NativeEditControl::ReadCharFormat() {
  CHARFORMATA format;
  // Zeroed so that, without a window, the mask is empty and every reader answers as for a mixed
  // selection: false, null or 0.
  memset(&format, 0, sizeof format);
  format.cbSize = sizeof format;
  if (handle) SendMessageA(handle, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format;
}

// The effect bits of bold, italic and underline equal their mask bits.
void NativeEditControl::SetSelectionEffect(DWORD maskBit, bool on) {
  CHARFORMATA format = {};
  format.dwMask = maskBit;
  format.dwEffects = on ? maskBit : 0;
  SendCharFormat(&format);
}

bool NativeEditControl::SelectionEffect(DWORD maskBit) {
  CHARFORMATA format = ReadCharFormat();
  // The window clears a mask bit when the selection mixes that effect, so both bits are needed for
  // true.
  return (format.dwMask & maskBit) && (format.dwEffects & maskBit);
}

// A half-bold selection reads false, so toggling makes all of it bold; an all-bold one becomes
// plain.
void NativeEditControl::ToggleSelectionEffect(DWORD maskBit) { SetSelectionEffect(maskBit, !SelectionEffect(maskBit)); }

void NativeEditControl::SetSelectionPlain() {
  CHARFORMATA format = {};
  // Mask set with effects left zero turns all three effects off.
  format.dwMask = EffectBits;
  SendCharFormat(&format);
}

bool NativeEditControl::SelectionPlain() {
  CHARFORMATA format = ReadCharFormat();
  return (format.dwMask & EffectBits) == EffectBits && (format.dwEffects & EffectBits) == 0;
}

void NativeEditControl::SetSelectionFace(const RuntimeString* face) {
  CHARFORMATA format = {};
  format.dwMask = CFM_FACE;
  // The zeroed format keeps a terminator: a name longer than the array is cut to one byte less
  // than its size.
  size_t length = std::min<size_t>(StringLength(face), sizeof format.szFaceName - 1);
  memcpy(format.szFaceName, StringCText(face), length);
  SendCharFormat(&format);
}

RuntimeString* NativeEditControl::SelectionFace() {
  CHARFORMATA format = ReadCharFormat();
  // Null when the selection mixes faces and the window leaves CFM_FACE out of the mask.
  if (!(format.dwMask & CFM_FACE)) return nullptr;
  // Forces a terminator in case the window filled the whole array.
  format.szFaceName[sizeof format.szFaceName - 1] = 0;
  return StringFromCString(format.szFaceName);
}

void NativeEditControl::SetSelectionSize(int32_t points) {
  CHARFORMATA format = {};
  format.dwMask = CFM_SIZE;
  // For example, 12 points become 240 twips.
  format.yHeight = points * TwipsPerPoint;
  SendCharFormat(&format);
}

int32_t NativeEditControl::SelectionSize() {
  CHARFORMATA format = ReadCharFormat();
  // Integer division truncates: 230 twips (11.5 points) reads as 11.
  return (format.dwMask & CFM_SIZE) ? format.yHeight / TwipsPerPoint : 0;
}

void NativeEditControl::SetSelectionColor(uint32_t color) {
  CHARFORMATA format = {};
  format.dwMask = CFM_COLOR;
  format.crTextColor = ColorRefFromColor16(Color16FromLanguage(color));  // without CFE_AUTOCOLOR
  SendCharFormat(&format);
}

uint32_t NativeEditControl::SelectionColor() {
  CHARFORMATA format = ReadCharFormat();
  return (format.dwMask & CFM_COLOR) ? LanguageFromColor16(Color16FromColorRef(format.crTextColor)) : 0;
}

// Focus moves only when the window does not already hold it.
void NativeEditControl::GainFocus() {
  if (handle && GetFocus() != handle) SetFocus(handle);
}

void NativeEditControl::LoseFocus() {
  // Focus goes to the top-level window, and only when this control holds it.
  if (handle && GetFocus() == handle) SetFocus(TopLevelWindow());
}

// A multi-line field keeps Return for a new line instead of pressing the default button.
bool NativeEditControl::ClaimsReturn() { return handle && (GetWindowLongA(handle, GWL_STYLE) & ES_MULTILINE) != 0; }

void NativeEditControl::EnableMenuItems() {
  if (sink) sink->EnableMenuItems();
}

// False when there is no sink.
bool NativeEditControl::MenuCommand(RuntimeObject* menuItem) { return sink && sink->MenuCommand(menuItem); }

LRESULT NativeEditControl::ControlCommand(int32_t code) {
  switch (code) {
    case EN_SETFOCUS:
      // A click focuses the control window directly; the pane framework follows.
      if (FocusedPane() != this) RequestFocus(this);
      if (sink) sink->GotFocus();
      break;
    case EN_KILLFOCUS:
      if (sink) sink->LostFocus();
      break;
    case EN_CHANGE:
      // During an own change the report waits for the guard; otherwise the sink hears at once.
      if (ownChanges)
        textChangedMeanwhile = true;
      else if (sink)
        sink->TextChanged();
      break;
    default:
      break;
  }
  return 0;
}

LRESULT NativeEditControl::ControlNotify(LPARAM header) {
  const auto* notification = reinterpret_cast<const NMHDR*>(header);
  // Only rich windows send this; during own changes it is dropped because the guard reports one
  // selection change at the end.
  if (notification->code == EN_SELCHANGE && ownChanges == 0 && sink) sink->SelectionChanged();
  return 0;
}

bool NativeEditControl::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_CHAR || sink == nullptr) return false;
  // Bits 16 to 23 of a WM_CHAR lParam carry the scan code. False lets the window handle the key;
  // true with a result of 0 keeps it from the window.
  if (!sink->KeyTyped(static_cast<uint8_t>(wParam & 0xFF), static_cast<uint8_t>((lParam >> 16) & 0xFF))) return false;
  *result = 0;
  return true;
}
