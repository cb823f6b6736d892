// Lays out an editor's text in lines for drawing and for mouse and caret positions: line breaks
// (CR LF, LF or CR), word wrapping at a width, tabs, and each character's font.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "platform/controls/text_editor.h"

namespace kwplatform {

struct TextLine {
  size_t start = 0;
  size_t end = 0;   // after the line's last shown character (its break is not part of it)
  size_t next = 0;  // where the next line starts
  int top = 0;
  int height = 0;
  int ascent = 0;
};

class TextLayout {
 public:
  using FontOf = std::function<HFONT(uint32_t formatIndex)>;

  // passwordCharacter, when not 0, stands for every character. wrapWidth 0 wraps nothing; a
  // single-line layout ignores line breaks as an edit control does not have them.
  void Build(HDC dc, const TextEditor& editor, const FontOf& fontOf, char passwordCharacter, int wrapWidth,
             bool multiLine);

  // Measurements are kept per font handle: forget them when fonts are deleted.
  void ForgetFonts() { metrics_.clear(); }

  const std::vector<TextLine>& Lines() const { return lines_; }
  size_t LineOf(size_t position) const;
  // The left edge of the character at a position, from the start of its line.
  int X(size_t position) const { return position < x_.size() ? x_[position] : 0; }
  int Width(size_t position) const { return position < widths_.size() ? widths_[position] : 0; }
  // The position nearest to a point of the laid-out text.
  size_t PositionAt(int x, int y) const;
  size_t PositionInLine(size_t line, int x) const;
  int TextWidth() const { return textWidth_; }
  int TextHeight() const { return lines_.empty() ? 0 : lines_.back().top + lines_.back().height; }
  char Shown(const TextEditor& editor, size_t index) const {
    return passwordCharacter_ != 0 ? passwordCharacter_ : editor.Text()[index];
  }

 private:
  struct FontMetrics {
    std::array<int, 256> widths;  // -1 until measured
    int height;
    int ascent;
  };
  FontMetrics& MetricsOf(HDC dc, HFONT font);
  int CharacterWidth(HDC dc, HFONT font, unsigned char character);

  std::map<HFONT, FontMetrics> metrics_;
  std::vector<TextLine> lines_;
  std::vector<int> x_;
  std::vector<int> widths_;
  int textWidth_ = 0;
  char passwordCharacter_ = 0;
};

}  // namespace kwplatform
