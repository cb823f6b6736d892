// Scrolling an edit control: by whole lines up and down and by pixels across, keeping the caret
// in view, the standard scroll bars in step with the text, and the scroll messages, line
// scrolling and the mouse wheel.
#include <algorithm>

#include "platform/controls/edit_control.h"

namespace kwplatform {

namespace {

DWORD StyleOf(const EditControl& control) { return static_cast<DWORD>(GetWindowLongA(control.window, GWL_STYLE)); }
bool IsMultiLine(const EditControl& control) { return (StyleOf(control) & ES_MULTILINE) != 0; }

int AreaWidth(const EditControl& control) {
  RECT area = TextArea(control);
  return std::max<int>(1, area.right - area.left);
}

int AreaHeight(const EditControl& control) {
  RECT area = TextArea(control);
  return std::max<int>(1, area.bottom - area.top);
}

// The lowest first line: from it, the text area shows the last line and as many before it as
// fit wholly.
size_t HighestFirstLine(EditControl& control) {
  RefreshLayout(control);
  const std::vector<TextLine>& lines = control.layout.Lines();
  int height = AreaHeight(control);
  size_t first = lines.size() - 1;
  int used = lines[first].height;
  while (first > 0 && used + lines[first - 1].height <= height) used += lines[--first].height;
  return first;
}

// Pixels across: the text's width with room for the caret after its last character.
int HighestScrollX(EditControl& control) {
  RefreshLayout(control);
  return std::max(0, control.layout.TextWidth() + 1 - AreaWidth(control));
}

// A horizontal line step: the average character width of the control's font.
int CharacterStep(EditControl& control) {
  HDC dc = GetDC(control.window);
  if (dc == nullptr) return 1;
  HGDIOBJ previous = SelectObject(dc, FontOfFormat(control, control.editor.FormatIndexNear(0)));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(control.window, dc);
  return std::max<int>(1, metrics.tmAveCharWidth);
}

// Keeps the first line and the offset across within what the text allows.
void Settle(EditControl& control) {
  control.firstLine = std::min(control.firstLine, HighestFirstLine(control));
  control.scrollX = std::clamp(control.scrollX, 0, HighestScrollX(control));
}

// A plain control, or a rich one asked to, sends EN_VSCROLL or EN_HSCROLL before the user
// scrolls it with a bar or the wheel.
void NotifyScroll(const EditControl& control, WORD code) {
  if (control.rich && !(control.eventMask & ENM_SCROLL)) return;
  HWND parent = GetParent(control.window);
  if (parent == nullptr) return;
  LONG id = GetWindowLongA(control.window, GWL_ID);
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(control.window));
}

// Scrolls to a first line and an offset across (each clamped); false when nothing moved.
bool ScrollTo(EditControl& control, long line, long x) {
  long highest = static_cast<long>(HighestFirstLine(control));
  size_t firstLine = static_cast<size_t>(std::clamp(line, 0L, highest));
  int scrollX = static_cast<int>(std::clamp(x, 0L, static_cast<long>(HighestScrollX(control))));
  if (firstLine == control.firstLine && scrollX == control.scrollX) return false;
  control.firstLine = firstLine;
  control.scrollX = scrollX;
  InvalidateRect(control.window, nullptr, TRUE);
  UpdateScrollBars(control);
  return true;
}

}  // namespace

int TopOfFirstLine(const EditControl& control) {
  const std::vector<TextLine>& lines = control.layout.Lines();
  if (lines.empty()) return 0;
  return lines[std::min(control.firstLine, lines.size() - 1)].top;
}

int VisibleLineCount(EditControl& control) {
  RefreshLayout(control);
  const std::vector<TextLine>& lines = control.layout.Lines();
  int height = AreaHeight(control);
  // Past the last line, lines of its height would follow.
  int count = 0;
  int used = 0;
  for (size_t line = std::min(control.firstLine, lines.size() - 1);; line++) {
    int lineHeight = std::max(1, lines[std::min(line, lines.size() - 1)].height);
    if (used + lineHeight > height) break;
    used += lineHeight;
    count++;
  }
  return std::max(1, count);
}

void ScrollToCaret(EditControl& control) {
  RefreshLayout(control);
  const std::vector<TextLine>& lines = control.layout.Lines();
  int width = AreaWidth(control);
  int height = AreaHeight(control);
  size_t caret = control.editor.Caret();
  int x = control.layout.X(caret);
  if (x < control.scrollX) control.scrollX = x;
  if (x >= control.scrollX + width) control.scrollX = x - width + 1;
  // Text that fits again scrolls back.
  if (control.layout.TextWidth() < width) control.scrollX = 0;
  size_t caretLine = control.layout.LineOf(caret);
  control.firstLine = std::min(control.firstLine, lines.size() - 1);
  if (caretLine < control.firstLine) control.firstLine = caretLine;
  while (control.firstLine < caretLine &&
         lines[caretLine].top + lines[caretLine].height - lines[control.firstLine].top > height)
    control.firstLine++;
  Settle(control);
}

void UpdateScrollBars(EditControl& control) {
  if (control.updatingBars || control.scrollBars == 0) return;
  control.updatingBars = true;
  // Showing or hiding a bar narrows or widens the text area, which may wrap the text anew:
  // the bars are set again until they stay as they are.
  for (int round = 0; round < 3; round++) {
    RefreshLayout(control);
    Settle(control);
    DWORD before = StyleOf(control);
    UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (!control.rich || (before & ES_DISABLENOSCROLL)) mask |= SIF_DISABLENOSCROLL;
    if (control.scrollBars & WS_VSCROLL) {
      int lines = static_cast<int>(control.layout.Lines().size());
      // The page counts the lines that show with the last one, so that the highest position
      // is the lowest first line.
      int page = lines - static_cast<int>(HighestFirstLine(control));
      SCROLLINFO info = {sizeof info, mask, 0, lines - 1, static_cast<UINT>(page), static_cast<int>(control.firstLine), 0};
      SetScrollInfo(control.window, SB_VERT, &info, TRUE);
    }
    if (control.scrollBars & WS_HSCROLL) {
      SCROLLINFO info = {sizeof info,           mask,           0, control.layout.TextWidth(),
                         static_cast<UINT>(AreaWidth(control)), control.scrollX, 0};
      SetScrollInfo(control.window, SB_HORZ, &info, TRUE);
    }
    if (StyleOf(control) == before) break;
  }
  control.updatingBars = false;
}

void HandleScrollCode(EditControl& control, UINT message, WPARAM wParam) {
  bool vertical = message == WM_VSCROLL;
  long line = static_cast<long>(control.firstLine);
  long x = control.scrollX;
  long& place = vertical ? line : x;
  long step = vertical ? 1 : CharacterStep(control);
  long page = vertical ? VisibleLineCount(control) : AreaWidth(control);
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      place -= step;
      break;
    case SB_LINEDOWN:
      place += step;
      break;
    case SB_PAGEUP:
      place -= page;
      break;
    case SB_PAGEDOWN:
      place += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      place = HIWORD(wParam);
      break;
    case SB_TOP:
      place = 0;
      break;
    case SB_BOTTOM:
      place = vertical ? static_cast<long>(HighestFirstLine(control)) : HighestScrollX(control);
      break;
    default:
      return;  // SB_ENDSCROLL
  }
  NotifyScroll(control, vertical ? EN_VSCROLL : EN_HSCROLL);
  ScrollTo(control, line, x);
}

bool ScrollByLinesAndCharacters(EditControl& control, long characters, long lines) {
  if (!IsMultiLine(control)) return false;
  ScrollTo(control, static_cast<long>(control.firstLine) + lines, control.scrollX + characters * CharacterStep(control));
  return true;
}

bool HandleWheel(EditControl& control, WPARAM wParam) {
  // A single-line control, and the wheel with Shift or Control, leave it to the parent.
  if (!IsMultiLine(control) || (LOWORD(wParam) & (MK_SHIFT | MK_CONTROL))) return false;
  int delta = static_cast<short>(HIWORD(wParam));
  // Parts of a notch add up; turning the other way starts afresh.
  if ((delta > 0) != (control.wheelDelta > 0)) control.wheelDelta = 0;
  control.wheelDelta += delta;
  int notches = control.wheelDelta / WHEEL_DELTA;
  control.wheelDelta -= notches * WHEEL_DELTA;
  UINT linesPerNotch = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
  if (notches == 0 || linesPerNotch == 0) return true;
  long lines = linesPerNotch == WHEEL_PAGESCROLL ? static_cast<long>(VisibleLineCount(control))
                                                 : static_cast<long>(linesPerNotch);
  NotifyScroll(control, EN_VSCROLL);
  // Turned away from the user, the wheel brings the earlier lines into view.
  ScrollTo(control, static_cast<long>(control.firstLine) - notches * lines, control.scrollX);
  return true;
}

size_t FirstVisible(EditControl& control) {
  RefreshLayout(control);
  if (IsMultiLine(control)) return std::min(control.firstLine, control.layout.Lines().size() - 1);
  const TextLine& line = control.layout.Lines().front();
  size_t position = line.start;
  while (position < line.end && control.layout.X(position) < control.scrollX) position++;
  return position;
}

}  // namespace kwplatform
