#include "platform/controls/text_layout.h"

#include <algorithm>
#include <cstdint>

namespace kwplatform {

namespace {

constexpr int TabWidth = 32;

bool IsBreak(char character) { return character == '\r' || character == '\n'; }

// The length of the line break at a position: 2 for CR LF, 1 for a lone CR or LF, else 0.
size_t BreakLength(const std::string& text, size_t position) {
  if (position >= text.size() || !IsBreak(text[position])) return 0;
  return text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n' ? 2 : 1;
}

}  // namespace

TextLayout::FontMetrics& TextLayout::MetricsOf(HDC dc, HFONT font) {
  auto found = metrics_.find(font);
  if (found != metrics_.end()) return found->second;
  FontMetrics metrics;
  metrics.widths.fill(-1);
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICA text = {};
  GetTextMetricsA(dc, &text);
  SelectObject(dc, previous);
  metrics.height = std::max<int>(1, text.tmHeight);
  metrics.ascent = text.tmAscent;
  return metrics_.emplace(font, metrics).first->second;
}

int TextLayout::CharacterWidth(HDC dc, HFONT font, unsigned char character) {
  FontMetrics& metrics = MetricsOf(dc, font);
  int& width = metrics.widths[character];
  if (width < 0) {
    HGDIOBJ previous = SelectObject(dc, font);
    char text = static_cast<char>(character);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, &text, 1, &extent);
    SelectObject(dc, previous);
    width = extent.cx;
  }
  return width;
}

void TextLayout::Build(HDC dc, const TextEditor& editor, const FontOf& fontOf, char passwordCharacter, int wrapWidth,
                       bool multiLine) {
  const std::string& text = editor.Text();
  passwordCharacter_ = passwordCharacter;
  lines_.clear();
  x_.assign(text.size() + 1, 0);
  widths_.assign(text.size() + 1, 0);
  textWidth_ = 0;
  if (!multiLine) wrapWidth = 0;
  // Runs of characters share their format: the font and its measurements are looked up when
  // the format changes, not for every character.
  uint32_t formatIndex = UINT32_MAX;
  HFONT font = nullptr;
  FontMetrics* metrics = nullptr;
  auto useFormat = [&](uint32_t index) {
    if (index == formatIndex) return;
    formatIndex = index;
    font = fontOf(index);
    metrics = &MetricsOf(dc, font);
  };
  int top = 0;
  size_t start = 0;
  for (;;) {
    TextLine line;
    line.start = start;
    line.top = top;
    int x = 0;
    size_t index = start;
    size_t lastSpace = std::string::npos;
    while (index < text.size() && !(multiLine && IsBreak(text[index]))) {
      char shown = passwordCharacter != 0 ? passwordCharacter : text[index];
      int width = 0;
      if (shown == '\t') {
        width = (x / TabWidth + 1) * TabWidth - x;
      } else if (!IsBreak(shown)) {
        useFormat(editor.FormatIndexAt(index));
        width = metrics->widths[static_cast<unsigned char>(shown)];
        if (width < 0) width = CharacterWidth(dc, font, static_cast<unsigned char>(shown));
      }
      // Wrapping: the line ends after its last space, or before the character that overflows.
      if (wrapWidth > 0 && x + width > wrapWidth && index > start && shown != ' ') {
        if (lastSpace != std::string::npos) index = lastSpace + 1;
        break;
      }
      x_[index] = x;
      widths_[index] = width;
      x += width;
      if (shown == ' ') lastSpace = index;
      index++;
    }
    line.end = index;
    size_t breakLength = multiLine ? BreakLength(text, index) : 0;
    line.next = index + breakLength;
    // A wrapped line is as wide as the characters it kept.
    if (breakLength == 0 && index < text.size()) x = x_[index - 1] + widths_[index - 1];
    for (size_t position = line.end; position < line.next; position++) x_[position] = x;
    if (line.end == text.size()) x_[line.end] = x;
    // A line is as tall as its tallest font; an empty line takes the font at its position.
    size_t last = std::max(line.end, line.start + 1);
    for (size_t position = line.start; position < last; position++) {
      uint32_t near = editor.FormatIndexNear(position);
      if (position > line.start && near == formatIndex) continue;
      useFormat(near);
      line.height = std::max(line.height, metrics->height);
      line.ascent = std::max(line.ascent, metrics->ascent);
    }
    textWidth_ = std::max(textWidth_, x);
    lines_.push_back(line);
    top += line.height;
    if (line.next < text.size()) {
      start = line.next;
      continue;
    }
    if (breakLength > 0) {
      // Text ending with a line break has an empty last line where the caret can go.
      TextLine empty;
      empty.start = empty.end = empty.next = text.size();
      empty.top = top;
      useFormat(editor.FormatIndexNear(empty.start));
      empty.height = metrics->height;
      empty.ascent = metrics->ascent;
      x_[text.size()] = 0;
      lines_.push_back(empty);
    }
    break;
  }
}

size_t TextLayout::LineOf(size_t position) const {
  // The last line that starts at or before the position (the first line when none does).
  auto after = std::upper_bound(lines_.begin() + (lines_.empty() ? 0 : 1), lines_.end(), position,
                                [](size_t at, const TextLine& line) { return at < line.start; });
  return after == lines_.begin() ? 0 : static_cast<size_t>(after - lines_.begin()) - 1;
}

size_t TextLayout::PositionInLine(size_t line, int x) const {
  if (lines_.empty()) return 0;
  line = std::min(line, lines_.size() - 1);
  const TextLine& shown = lines_[line];
  for (size_t position = shown.start; position < shown.end; position++)
    if (x < x_[position] + widths_[position] / 2) return position;
  // Past the end of a wrapped line the caret goes before the first character of the next.
  return shown.end;
}

size_t TextLayout::PositionAt(int x, int y) const {
  // The last line whose top is at or above y (the first line when none is).
  auto after = std::upper_bound(lines_.begin() + (lines_.empty() ? 0 : 1), lines_.end(), y,
                                [](int at, const TextLine& line) { return at < line.top; });
  size_t line = after == lines_.begin() ? 0 : static_cast<size_t>(after - lines_.begin()) - 1;
  return PositionInLine(line, x);
}

}  // namespace kwplatform
