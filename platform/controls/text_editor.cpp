/*
 * Keeps the editor's text, its selection and one undo step, and stores each character's format as
 * an index into a table of distinct formats. Splice is the one path by which ReplaceSelection and
 * Undo change the text. It keeps characterFormats_ at one entry per character and bumps both
 * change counters. Formats enter the table only through Intern, and the table shrinks only in
 * SetText, which also clears the undo step, so the indexes that characters and the undo step hold
 * stay valid. The file also holds word-boundary searches and conversion to and from CHARFORMATA
 * records.
 */
#include "platform/controls/text_editor.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kwplatform {

namespace {

// Any byte of 0x80 or above counts as part of a word, so multibyte characters are never word
// breaks.
bool IsWordCharacter(char character) {
  return std::isalnum(static_cast<unsigned char>(character)) || character == '_' ||
         static_cast<unsigned char>(character) >= 0x80;
}

}  // namespace

// Example: in "a\r\nb" (length 4), position 2 lies between the CR at 1 and the LF at 2, so it
// moves back to 1, before the break; position 10 first becomes 4.
size_t TextEditor::Clamp(size_t position) const {
  position = std::min(position, text_.size());
  // The caret never sits between the CR and the LF of a line break.
  if (position > 0 && position < text_.size() && text_[position - 1] == '\r' && text_[position] == '\n') position--;
  return position;
}

// Both ends are clamped. The pending format is dropped only when one of them really moves, so
// reselecting the same place keeps it.
void TextEditor::Select(size_t anchor, size_t caret) {
  size_t oldAnchor = anchor_, oldCaret = caret_;
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
  // A format set for typing holds only while the caret stays where it was set.
  if (anchor_ != oldAnchor || caret_ != oldCaret) pendingFormatSet_ = false;
}

// Linear search, so equal formats always share one index; a new format is appended, and existing
// indexes never shift.
uint32_t TextEditor::Intern(const CharacterFormat& format) {
  for (size_t index = 0; index < formats_.size(); index++)
    if (formats_[index] == format) return static_cast<uint32_t>(index);
  formats_.push_back(format);
  return static_cast<uint32_t>(formats_.size() - 1);
}

// Callers must pass one format index per character of text and a range inside the text, or
// characterFormats_ falls out of step with text_.
void TextEditor::Splice(size_t position, size_t length, std::string_view text, const std::vector<uint32_t>& formats) {
  text_.replace(position, length, text);
  textVersion_++;
  lookVersion_++;
  characterFormats_.erase(characterFormats_.begin() + static_cast<std::ptrdiff_t>(position),
                          characterFormats_.begin() + static_cast<std::ptrdiff_t>(position + length));
  characterFormats_.insert(characterFormats_.begin() + static_cast<std::ptrdiff_t>(position), formats.begin(),
                           formats.end());
}

// Every character takes index 0 and the table keeps only the default entry; the undo step and any
// pending format are cleared with it.
void TextEditor::SetText(std::string_view text) {
  text_.assign(text);
  textVersion_++;
  lookVersion_++;
  characterFormats_.assign(text_.size(), 0);
  formats_.resize(1);
  pendingFormatSet_ = false;
  anchor_ = caret_ = 0;
  undo_ = {};
}

// Example: with the caret at 5 and no pending format, typing takes character 4's format; at 0 it
// takes character 0's; in an empty text it takes the default.
CharacterFormat TextEditor::InsertionFormat() const {
  if (pendingFormatSet_) return pendingFormat_;
  size_t position = SelectionStart();
  if (position > 0) return FormatAt(position - 1);
  if (!text_.empty()) return FormatAt(0);
  return DefaultFormat();
}

bool TextEditor::ReplaceSelection(std::string_view text, UndoMode mode) {
  size_t start = SelectionStart();
  size_t end = SelectionEnd();
  // Room is the limit less what stays after the selection goes, or 0 when that already reaches the
  // limit. Example: limit 10, 12 characters (SetText ignores the limit), 3 selected: 9 stay, room
  // 1; with 1 selected, 11 stay, room 0.
  size_t room = limit_ > text_.size() - (end - start) ? limit_ - (text_.size() - (end - start)) : 0;
  bool complete = text.size() <= room;
  if (!complete) {
    text = text.substr(0, room);
    // A line break is kept whole or left out.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  // Computed before Splice, so InsertionFormat still sees the old text and pending format; every
  // inserted character shares the one interned index.
  std::vector<uint32_t> formats(text.size(), Intern(InsertionFormat()));
  // Typing joins the step only at the exact end of what it inserted, with no selection. Example: a
  // step at 4 that put in 3 characters takes a keystroke at 7, and insertedLength becomes 4, so
  // one Undo removes all four.
  bool continuesTyping = mode == UndoMode::Typing && undo_.valid && undo_.typing && start == end &&
                         start == undo_.position + undo_.insertedLength;
  if (continuesTyping) {
    undo_.insertedLength += text.size();
  } else if (mode == UndoMode::None) {
    undo_ = {};
  } else {
    // A new step saves the selected text and its format indexes before Splice overwrites them.
    undo_.valid = true;
    undo_.typing = mode == UndoMode::Typing;
    undo_.position = start;
    undo_.removed = text_.substr(start, end - start);
    undo_.removedFormats.assign(characterFormats_.begin() + static_cast<std::ptrdiff_t>(start),
                                characterFormats_.begin() + static_cast<std::ptrdiff_t>(end));
    undo_.insertedLength = text.size();
  }
  // A pending format survives only an insertion of nothing, such as one the limit cut to empty.
  bool keepPending = pendingFormatSet_ && text.empty();
  Splice(start, end - start, text, formats);
  anchor_ = caret_ = start + text.size();
  pendingFormatSet_ = keepPending;
  return complete;
}

bool TextEditor::Undo() {
  // The reverse step is built from the current text before splicing. Example: a step at 4 that
  // inserted 3 characters and removed "xy" becomes a redo that removes 2 and restores those 3. Its
  // typing flag stays false, so later typing never joins it.
  if (!undo_.valid) return false;
  UndoStep step = undo_;
  // The reverse step: what is there now goes out, what was taken out comes back.
  UndoStep redo;
  redo.valid = true;
  redo.position = step.position;
  redo.removed = text_.substr(step.position, step.insertedLength);
  redo.removedFormats.assign(characterFormats_.begin() + static_cast<std::ptrdiff_t>(step.position),
                             characterFormats_.begin() + static_cast<std::ptrdiff_t>(step.position + step.insertedLength));
  redo.insertedLength = step.removed.size();
  Splice(step.position, step.insertedLength, step.removed, step.removedFormats);
  // What came back is selected.
  anchor_ = step.position;
  caret_ = step.position + step.removed.size();
  pendingFormatSet_ = false;
  undo_ = redo;
  return true;
}

// Only the parts whose CFM_ bit is set are copied; colour and autoColour always travel together
// under CFM_COLOR.
void MergeFormat(DWORD mask, const CharacterFormat& from, CharacterFormat* into) {
  if (mask & CFM_BOLD) into->bold = from.bold;
  if (mask & CFM_ITALIC) into->italic = from.italic;
  if (mask & CFM_UNDERLINE) into->underline = from.underline;
  if (mask & CFM_FACE) into->face = from.face;
  if (mask & CFM_SIZE) into->height = from.height;
  if (mask & CFM_COLOR) {
    into->colour = from.colour;
    into->autoColour = from.autoColour;
  }
}

// An empty or inverted range updates the pending format instead, starting from the current
// insertion format, so calls add up: bold and then italic gives both.
void TextEditor::ApplyFormat(size_t start, size_t end, DWORD mask, const CharacterFormat& format) {
  start = std::min(start, text_.size());
  end = std::min(end, text_.size());
  if (start >= end) {
    pendingFormat_ = InsertionFormat();
    MergeFormat(mask, format, &pendingFormat_);
    pendingFormatSet_ = true;
    return;
  }
  // Only the look changes, so textVersion_ stays as it was.
  lookVersion_++;
  // Characters sharing a format share the changed one too.
  std::vector<std::pair<uint32_t, uint32_t>> changed;
  // changed maps each old index to its merged index, so merging and Intern run once per distinct
  // format in the range. Example: indexes 2, 2, 5 need two merges.
  for (size_t index = start; index < end; index++) {
    uint32_t old = characterFormats_[index];
    auto known = std::find_if(changed.begin(), changed.end(), [old](const auto& pair) { return pair.first == old; });
    if (known == changed.end()) {
      CharacterFormat merged = formats_[old];
      MergeFormat(mask, format, &merged);
      changed.emplace_back(old, Intern(merged));
      known = changed.end() - 1;
    }
    characterFormats_[index] = known->second;
  }
}

// The search starts at 1 to skip the default itself. Characters on the first entry equal to the
// new default move to 0, so they keep sharing an index with the default's characters; that entry
// stays in the table.
void TextEditor::SetDefaultFormat(const CharacterFormat& format) {
  // Index 0 is the default: the characters that have it follow the change.
  auto existing = std::find(formats_.begin() + 1, formats_.end(), format);
  if (existing != formats_.end()) {
    uint32_t duplicate = static_cast<uint32_t>(existing - formats_.begin());
    for (uint32_t& index : characterFormats_)
      if (index == duplicate) index = 0;
  }
  formats_[0] = format;
  lookVersion_++;
}

// Starts from all six bits and clears each one where a character differs from the first.
// Characters sharing the first's index are skipped, and the loop stops once no bit is left.
// Example: "ab" with only b bold gives a's format and every bit but CFM_BOLD.
CharacterFormat TextEditor::RangeFormat(size_t start, size_t end, DWORD* agreed) const {
  start = std::min(start, text_.size());
  end = std::min(end, text_.size());
  DWORD mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_SIZE | CFM_COLOR;
  if (start >= end) {
    *agreed = mask;
    return InsertionFormat();
  }
  const CharacterFormat& first = FormatAt(start);
  for (size_t index = start + 1; index < end && mask != 0; index++) {
    if (characterFormats_[index] == characterFormats_[start]) continue;
    const CharacterFormat& other = FormatAt(index);
    if (other.bold != first.bold) mask &= ~CFM_BOLD;
    if (other.italic != first.italic) mask &= ~CFM_ITALIC;
    if (other.underline != first.underline) mask &= ~CFM_UNDERLINE;
    if (other.face != first.face) mask &= ~CFM_FACE;
    if (other.height != first.height) mask &= ~CFM_SIZE;
    if (other.colour != first.colour || other.autoColour != first.autoColour) mask &= ~CFM_COLOR;
  }
  *agreed = mask;
  return first;
}

// Example: in "foo  bar", from 8 the first loop does nothing and the second reaches 5; from 5 the
// spaces are skipped back to 3, then "foo" to 0.
size_t TextEditor::PreviousWordStart(size_t position) const {
  position = std::min(position, text_.size());
  while (position > 0 && !IsWordCharacter(text_[position - 1])) position--;
  while (position > 0 && IsWordCharacter(text_[position - 1])) position--;
  return position;
}

// Example: in "foo  bar", from 0 it skips "foo" to 3, then the spaces to 5. A position past the
// end comes back unchanged.
size_t TextEditor::NextWordStart(size_t position) const {
  while (position < text_.size() && IsWordCharacter(text_[position])) position++;
  while (position < text_.size() && !IsWordCharacter(text_[position])) position++;
  return position;
}

// Returns the position unchanged when no word character is there.
size_t TextEditor::WordEnd(size_t position) const {
  while (position < text_.size() && IsWordCharacter(text_[position])) position++;
  return position;
}

// Every part is read, whatever the record's dwMask says. An automatic colour is stored as 0.
void ReadCharFormat(const CHARFORMATA& record, CharacterFormat* format) {
  format->bold = (record.dwEffects & CFE_BOLD) != 0;
  format->italic = (record.dwEffects & CFE_ITALIC) != 0;
  format->underline = (record.dwEffects & CFE_UNDERLINE) != 0;
  // The face name is at most 31 characters, terminated or not.
  format->face.assign(record.szFaceName, strnlen(record.szFaceName, sizeof record.szFaceName - 1));
  format->height = record.yHeight;
  format->autoColour = (record.dwEffects & CFE_AUTOCOLOR) != 0;
  format->colour = format->autoColour ? 0 : record.crTextColor;
}

// The face is cut to leave at least one zero byte, so the name always ends. Other fields, such as
// the record's size, keep whatever the caller set. An automatic colour also writes the current
// window text colour.
void WriteCharFormat(const CharacterFormat& format, DWORD mask, CHARFORMATA* record) {
  record->dwMask = mask;
  record->dwEffects = (format.bold ? CFE_BOLD : 0) | (format.italic ? CFE_ITALIC : 0) |
                      (format.underline ? CFE_UNDERLINE : 0) | (format.autoColour ? CFE_AUTOCOLOR : 0);
  record->yHeight = format.height;
  record->yOffset = 0;
  record->crTextColor = format.autoColour ? GetSysColor(COLOR_WINDOWTEXT) : format.colour;
  record->bCharSet = DEFAULT_CHARSET;
  record->bPitchAndFamily = 0;
  memset(record->szFaceName, 0, sizeof record->szFaceName);
  memcpy(record->szFaceName, format.face.data(), std::min(format.face.size(), sizeof record->szFaceName - 1));
}

}  // namespace kwplatform
