// Laying out and drawing an edit control: fonts of character formats, the selection highlight,
// the caret, the password look and the disabled look.
#include <algorithm>
#include <cstdlib>

#include "platform/controls/edit_control.h"

namespace kwplatform {

namespace {

// Pixels kept free at both the left and the right of the client area; TextArea takes them off both
// sides.
constexpr int HorizontalMargin = 2;
// Pixels kept free above the first line only: the text area runs down to the bottom of the client
// area.
constexpr int TopMargin = 1;

// A screen of 96 pixels per inch: 15 twips a pixel.
int PixelsOfTwips(LONG twips) { return std::max<int>(1, static_cast<int>((twips + 7) / 15)); }

// Two formats share one created font when weight, slant, underline, face and height agree; colour
// plays no part here, so formats that differ only in colour reuse the same HFONT.
bool SameFont(const CharacterFormat& one, const CharacterFormat& other) {
  return one.bold == other.bold && one.italic == other.italic && one.underline == other.underline &&
         one.face == other.face && one.height == other.height;
}

DWORD StyleOf(const EditControl& control) { return static_cast<DWORD>(GetWindowLongA(control.window, GWL_STYLE)); }

// A DC to measure text with: the window's, else one of the screen's kind.
class MeasuringDC {
 public:
  // When GetDC returns null, window_ is cleared so that the destructor treats the DC as a created
  // one to delete rather than a window DC to release.
  explicit MeasuringDC(HWND window) : window_(window), dc_(GetDC(window)) {
    if (dc_ == nullptr) {
      window_ = nullptr;
      dc_ = CreateCompatibleDC(nullptr);
    }
  }
  // A DC from GetDC goes back with ReleaseDC and a created one is deleted; if both attempts failed
  // there is nothing to free.
  ~MeasuringDC() {
    if (window_ != nullptr)
      ReleaseDC(window_, dc_);
    else if (dc_ != nullptr)
      DeleteDC(dc_);
  }
  // Copies are refused because two copies would each release or delete the same DC.
  MeasuringDC(const MeasuringDC&) = delete;
  MeasuringDC& operator=(const MeasuringDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The brush is made and deleted within the call, so no colour or brush needs to be kept between
// paints.
void Fill(HDC dc, const RECT& area, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// A rich field has a background colour of its own. A plain one asks its parent for a brush, with
// WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC while it is read-only or disabled (whose default is the
// button face); without a parent it takes those defaults.
void FillBackground(const EditControl& control, HDC dc, const RECT& area) {
  // A rich control takes the window colour while systemBackground is set, else its stored
  // background colour.
  if (control.rich) return Fill(dc, area, control.systemBackground ? GetSysColor(COLOR_WINDOW) : control.background);
  // Read-only counts as inactive just like disabled, so both get the static colour message and the
  // button-face default.
  bool inactive = !IsWindowEnabled(control.window) || (StyleOf(control) & ES_READONLY);
  UINT message = inactive ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HWND parent = GetParent(control.window);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(control.window)))
                        : nullptr;
  // A parent that answers with no brush is treated like a missing parent.
  if (brush == nullptr) brush = GetSysColorBrush(inactive ? COLOR_BTNFACE : COLOR_WINDOW);
  FillRect(dc, &area, brush);
}

// Tabs and line breaks are not drawn as glyphs; the layout has already given them their place and
// width.
bool Drawable(char character) { return character != '\t' && character != '\r' && character != '\n'; }

// Draws the characters of one line from start to end that share a format and a selection state.
void DrawRun(EditControl& control, HDC dc, const TextLine& line, size_t start, size_t end, bool selected, int left,
             int top) {
  const TextLayout& layout = control.layout;
  // The format is looked up once, at start; the caller passes only runs whose characters all share
  // that format index.
  const CharacterFormat& format = control.editor.FormatByIndex(control.editor.FormatIndexAt(start));
  int x = left + layout.X(start);
  // From the left of the first character to the right edge of the last, so a tab inside the run is
  // covered too. Example: X(start) 10, X(end-1) 40, Width(end-1) 7 gives 37 pixels.
  int width = layout.X(end - 1) + layout.Width(end - 1) - layout.X(start);
  if (selected) Fill(dc, RECT{x, top, x + width, top + line.height}, GetSysColor(COLOR_HIGHLIGHT));
  COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
  // Grey text for a disabled control wins over the selection colours, and only a rich control's
  // format with its own colour uses format.colour.
  if (!IsWindowEnabled(control.window))
    colour = GetSysColor(COLOR_GRAYTEXT);
  else if (selected)
    colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
  else if (control.rich && !format.autoColour)
    colour = format.colour;
  SetTextColor(dc, colour);
  // The font is the one FontOfFormat gives for the run's format, so runs in different formats
  // measure and draw in their own fonts.
  HGDIOBJ previous = SelectObject(dc, FontOfFormat(control, control.editor.FormatIndexAt(start)));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  // TextOutA places the top of the character cell at y, so moving down by the line's ascent less
  // the font's ascent sets runs of different fonts on one baseline. Example: line ascent 14, font
  // ascent 10 draws 4 pixels below the line top.
  int baseline = top + line.ascent - metrics.tmAscent;
  // Each piece between tabs and breaks starts where the layout put its first character.
  size_t piece = start;
  while (piece < end) {
    while (piece < end && !Drawable(layout.Shown(control.editor, piece))) piece++;
    size_t pieceEnd = piece;
    std::string shown;
    while (pieceEnd < end && Drawable(layout.Shown(control.editor, pieceEnd)))
      shown += layout.Shown(control.editor, pieceEnd++);
    if (!shown.empty()) TextOutA(dc, left + layout.X(piece), baseline, shown.c_str(), static_cast<int>(shown.size()));
    piece = pieceEnd;
  }
  // Puts back the DC's earlier font so the format font can later be deleted while not selected.
  SelectObject(dc, previous);
}

}  // namespace

HFONT FontOfFormat(EditControl& control, uint32_t formatIndex) {
  // A plain control draws all its text in one font, the one it was given or the stock system font;
  // formatIndex is not used.
  if (!control.rich) return control.font != nullptr ? control.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  const CharacterFormat& format = control.editor.FormatByIndex(formatIndex);
  // A linear search of the fonts made so far; a match avoids creating a second font for the same
  // look.
  for (const auto& [made, font] : control.formatFonts)
    if (SameFont(made, format)) return font;
  // A negative height asks for that character height rather than cell height. Example: 240 twips
  // give (240 + 7) / 15 = 16, so -16.
  HFONT font = CreateFontA(-PixelsOfTwips(format.height), 0, 0, 0, format.bold ? FW_BOLD : FW_NORMAL, format.italic,
                           format.underline, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, format.face.c_str());
  // The font stays in formatFonts, owned by the control, until ForgetFormatFonts deletes it.
  control.formatFonts.emplace_back(format, font);
  return font;
}

void ForgetFormatFonts(EditControl& control) {
  for (const auto& [format, font] : control.formatFonts) DeleteObject(font);
  control.formatFonts.clear();
  // The layout is told as well, since the fonts it measured with have just been deleted.
  control.layout.ForgetFonts();
}

CharacterFormat FormatOfFont(HFONT font) {
  CharacterFormat format;
  LOGFONTA description = {};
  // A null or unreadable font gives a default-constructed format.
  if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0) return format;
  format.face = description.lfFaceName;
  // The reverse of PixelsOfTwips: a height of -16 pixels gives 240 twips. A height of 0 leaves the
  // format's own height.
  if (description.lfHeight != 0) format.height = std::abs(description.lfHeight) * 15;
  // Weights from 600 up count as bold.
  format.bold = description.lfWeight >= 600;
  format.italic = description.lfItalic != 0;
  format.underline = description.lfUnderline != 0;
  return format;
}

RECT TextArea(const EditControl& control) {
  RECT client = {};
  GetClientRect(control.window, &client);
  // The right edge is kept at or past the left edge, so a very narrow client gives a width of zero
  // rather than a negative one.
  return RECT{client.left + HorizontalMargin, client.top + TopMargin,
              std::max(client.left + HorizontalMargin, client.right - HorizontalMargin), client.bottom};
}

void RefreshLayout(EditControl& control) {
  // The layout is rebuilt only when marked stale or when the editor's LookVersion has changed
  // since the last build.
  if (!control.layoutStale && control.laidOutVersion == control.editor.LookVersion()) return;
  DWORD style = StyleOf(control);
  bool multiLine = (style & ES_MULTILINE) != 0;
  RECT area = TextArea(control);
  // A multi-line field without horizontal scrolling wraps its lines at its width.
  int wrapWidth = multiLine && !(style & ES_AUTOHSCROLL) ? std::max<int>(1, area.right - area.left) : 0;
  // 0 means the real characters are laid out.
  char password = (style & ES_PASSWORD) ? control.passwordCharacter : 0;
  MeasuringDC dc(control.window);
  // The callback lets the layout create and cache format fonts while it measures.
  control.layout.Build(
      dc.Get(), control.editor, [&](uint32_t index) { return FontOfFormat(control, index); }, password, wrapWidth,
      multiLine);
  control.laidOutVersion = control.editor.LookVersion();
  control.layoutStale = false;
}

size_t PositionAtPoint(EditControl& control, POINT client) {
  RefreshLayout(control);
  RECT area = TextArea(control);
  // The client point becomes a layout point by adding the horizontal scroll and the pixel top of
  // the first shown line.
  return control.layout.PositionAt(client.x - area.left + control.scrollX,
                                   client.y - area.top + TopOfFirstLine(control));
}

void PaintEditControl(EditControl& control) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(control.window, &paint);
  // When BeginPaint gives no DC nothing is drawn and EndPaint is not called.
  if (dc == nullptr) return;
  RefreshLayout(control);
  RECT client = {};
  GetClientRect(control.window, &client);
  // The whole client area, margins included, is filled before the clip is narrowed.
  FillBackground(control, dc, client);
  RECT area = TextArea(control);
  // Text partly scrolled out is cut at the margins instead of drawing into them.
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  // Glyphs leave the background and selection fill behind them showing.
  SetBkMode(dc, TRANSPARENT);
  const TextEditor& editor = control.editor;
  // The selection shows only while focused, unless ES_NOHIDESEL keeps it.
  bool showSelection = control.focused || (StyleOf(control) & ES_NOHIDESEL);
  size_t selectionStart = editor.SelectionStart();
  size_t selectionEnd = editor.SelectionEnd();
  int left = area.left - control.scrollX;
  int scrolledY = TopOfFirstLine(control);
  for (const TextLine& line : control.layout.Lines()) {
    int top = area.top + line.top - scrolledY;
    // Lines wholly above or below the text area are skipped.
    if (top >= area.bottom || top + line.height <= area.top) continue;
    size_t start = line.start;
    while (start < line.end) {
      bool selected = showSelection && start >= selectionStart && start < selectionEnd;
      size_t end = start + 1;
      while (end < line.end && editor.FormatIndexAt(end) == editor.FormatIndexAt(start) &&
             (showSelection && end >= selectionStart && end < selectionEnd) == selected)
        end++;
      DrawRun(control, dc, line, start, end, selected, left, top);
      start = end;
    }
  }
  // The caret is a bar one pixel wide and a line high, drawn only while focused and enabled.
  if (control.focused && IsWindowEnabled(control.window)) {
    size_t caret = editor.Caret();
    const TextLine& line = control.layout.Lines()[control.layout.LineOf(caret)];
    int x = left + control.layout.X(caret);
    int top = area.top + line.top - scrolledY;
    Fill(dc, RECT{x, top, x + 1, top + line.height}, GetSysColor(COLOR_WINDOWTEXT));
  }
  EndPaint(control.window, &paint);
}

}  // namespace kwplatform
