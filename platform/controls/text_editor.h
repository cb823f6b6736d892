// The editing core shared by the "EDIT" and "RichEdit" controls: the text, a character format
// for every character, the selection, the text limit and one step of undo. It knows nothing of
// windows; the controls draw it and turn messages into its operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

namespace kwplatform {

struct CharacterFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::string face = "MS Sans Serif";
  LONG height = 160;  // in twips (1/1440 inch)
  COLORREF colour = 0;
  bool autoColour = true;  // the system's window text colour

  bool operator==(const CharacterFormat&) const = default;
};

class TextEditor {
 public:
  // Without a limit set, the text may grow to this many characters.
  static constexpr size_t DefaultLimit = 0x7FFFFFFE;

  enum class UndoMode {
    None,    // the change cannot be undone, and clears what could
    Step,    // a step of its own
    Typing,  // joins the typing step before it when it continues it
  };

  const std::string& Text() const { return text_; }
  // Change counters: the text (with its line breaks), and the text or its formats.
  uint64_t TextVersion() const { return textVersion_; }
  uint64_t LookVersion() const { return lookVersion_; }
  size_t Length() const { return text_.size(); }

  // The selection runs from the anchor to the caret (the end that moves).
  size_t Anchor() const { return anchor_; }
  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::string SelectedText() const { return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }
  // Positions are clamped to the text and never split a CR LF pair.
  void Select(size_t anchor, size_t caret);

  // Replaces the whole text, ignoring the limit: nothing given is lost. Clears the undo step
  // and puts the caret at the start; every character takes the default format.
  void SetText(std::string_view text);
  // Replaces the selection with text cut to the limit; the caret ends after the new text.
  // Returns false when the limit cut it.
  bool ReplaceSelection(std::string_view text, UndoMode mode);
  // Undoes the last step; undoing again redoes it. False when there is nothing to undo.
  bool Undo();
  bool CanUndo() const { return undo_.valid; }
  void ClearUndo() { undo_ = {}; }

  size_t Limit() const { return limit_; }
  void SetLimit(size_t limit) { limit_ = limit == 0 ? DefaultLimit : limit; }

  // Character formats.
  const CharacterFormat& FormatAt(size_t index) const { return formats_[characterFormats_[index]]; }
  const CharacterFormat& DefaultFormat() const { return formats_[0]; }
  // The format typed text takes: one set on an empty selection, else the character's before the caret.
  CharacterFormat InsertionFormat() const;
  // Changes the parts of the format that mask selects (CFM_ bits) on a range; an empty range
  // changes the insertion format instead.
  void ApplyFormat(size_t start, size_t end, DWORD mask, const CharacterFormat& format);
  void SetDefaultFormat(const CharacterFormat& format);
  // The format of a range and the CFM_ bits on which all its characters agree (an empty range:
  // the insertion format, all bits).
  CharacterFormat RangeFormat(size_t start, size_t end, DWORD* agreed) const;
  // Index of a character's format in a table that stays valid until the next change: equal
  // indexes mean equal formats.
  uint32_t FormatIndexAt(size_t index) const { return characterFormats_[index]; }
  const CharacterFormat& FormatByIndex(uint32_t index) const { return formats_[index]; }
  // The format index at a position, or of the last character past the end (the default's in
  // an empty text).
  uint32_t FormatIndexNear(size_t position) const {
    if (position < characterFormats_.size()) return characterFormats_[position];
    return characterFormats_.empty() ? 0 : characterFormats_.back();
  }

  // Where words start and end around a position, for word moves and double clicks.
  size_t PreviousWordStart(size_t position) const;
  size_t NextWordStart(size_t position) const;
  size_t WordEnd(size_t position) const;

 private:
  struct UndoStep {
    bool valid = false;
    bool typing = false;
    size_t position = 0;
    std::string removed;  // what the step took out, to put back
    std::vector<uint32_t> removedFormats;
    size_t insertedLength = 0;  // what the step put in, to take out
  };

  size_t Clamp(size_t position) const;
  uint32_t Intern(const CharacterFormat& format);
  void Splice(size_t position, size_t length, std::string_view text, const std::vector<uint32_t>& formats);

  std::string text_;
  std::vector<uint32_t> characterFormats_;       // one per character, into formats_
  std::vector<CharacterFormat> formats_ = {{}};  // [0] is the default format
  bool pendingFormatSet_ = false;                // a format set on the empty selection
  CharacterFormat pendingFormat_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  size_t limit_ = DefaultLimit;
  UndoStep undo_;
  uint64_t textVersion_ = 0;
  uint64_t lookVersion_ = 0;
};

// A character-format record's parts into a format, and back (the CFM_ bits that mask selects).
void ReadCharFormat(const CHARFORMATA& record, CharacterFormat* format);
void WriteCharFormat(const CharacterFormat& format, DWORD mask, CHARFORMATA* record);
void MergeFormat(DWORD mask, const CharacterFormat& from, CharacterFormat* into);

}  // namespace kwplatform
