// The script reader: lines, words and quoted strings, each step checked completely before the
// application starts, so that a mistake late in a script is found at once. Everything read is
// bounded: the file, each line, each number.
#include <strings.h>

#include "platform/script/script.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace kwscript {

namespace {

// One word or quoted string of a line. quoted is kept so that a quoted token is never taken as a
// keyword (PeekWord) or a number (IsNumber): "window" in quotes can be a control's text and "2" in
// quotes stays text.
struct Token {
  std::string text;
  bool quoted = false;
};

// Pairs a key name with its virtual key code; several names may share one code, as Enter and
// Return do.
struct NamedKey {
  const char* name;
  int virtualKey;
};

// Names compare without regard to case.
constexpr NamedKey namedKeys[] = {
    {"Enter", VK_RETURN}, {"Return", VK_RETURN},  {"Tab", VK_TAB},       {"Esc", VK_ESCAPE},    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},  {"Backspace", VK_BACK}, {"Delete", VK_DELETE}, {"Del", VK_DELETE},    {"Insert", VK_INSERT},
    {"Home", VK_HOME},    {"End", VK_END},        {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT}, {"Up", VK_UP},
    {"Down", VK_DOWN},    {"Left", VK_LEFT},      {"Right", VK_RIGHT},   {"Ctrl", VK_CONTROL},  {"Shift", VK_SHIFT},
    {"Alt", VK_MENU},
};

// The names accepted before a '+' in a key; Ctrl and Control set the same bit.
constexpr struct {
  const char* name;
  unsigned modifier;
} modifierNames[] = {{"Ctrl", kwtesting::ControlKey},
                     {"Control", kwtesting::ControlKey},
                     {"Shift", kwtesting::ShiftKey},
                     {"Alt", kwtesting::AltKey}};

// Case-insensitive equality through strcasecmp, used for verbs, keywords, key names and modifiers.
bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// A key name alone: a named key, F1 to F24, a letter or a digit.
bool ParseKeyName(const std::string& name, int* virtualKey) {
  // The named table is tried first, so a name in it wins over the letter and F-key forms below.
  for (const NamedKey& key : namedKeys)
    if (Same(name, key.name)) {
      *virtualKey = key.virtualKey;
      return true;
    }
  // A single letter or digit maps to its upper-case character, since the virtual key codes of
  // letters and digits are their upper-case ASCII codes: "s" gives 'S'. "F" alone is caught here,
  // as the letter F.
  if (name.size() == 1 && isalnum(static_cast<unsigned char>(name[0]))) {
    *virtualKey = toupper(static_cast<unsigned char>(name[0]));
    return true;
  }
  // F with one or two digits: "F10" gives number 10 and VK_F1 + 9. "F1x" fails the digit check;
  // "F0" and "F25" fail the range check below.
  if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
    int number = 0;
    for (size_t index = 1; index < name.size(); index++) {
      if (!isdigit(static_cast<unsigned char>(name[index]))) return false;
      number = number * 10 + (name[index] - '0');
    }
    if (number < 1 || number > 24) return false;
    *virtualKey = VK_F1 + number - 1;
    return true;
  }
  // Any other text is not a key; the caller records the error.
  return false;
}

// Holds the tokens of one line and a cursor, next_, into them. Split fills the tokens first, then
// ParseStep and its helpers consume them in order with Text, Number and Skip. Errors go into the
// Script with this line's number.
class LineReader {
 public:
  // script must outlive the reader; line is only used to number an error.
  LineReader(int line, Script* script) : line_(line), script_(script) {}

  // Splits the line into words and quoted strings; false (with the error recorded) when a
  // string is not closed or holds an unknown escape.
  bool Split(const std::string& text) {
    // Blanks are spaces and tabs only; they separate tokens and are otherwise dropped.
    size_t position = 0;
    while (position < text.size()) {
      char character = text[position];
      if (character == ' ' || character == '\t') {
        position++;
        continue;
      }
      Token token;
      if (character == '"') {
        token.quoted = true;
        position++;
        for (;;) {
          if (position >= text.size()) return Fail("a string that is not closed (a \" is missing)");
          char next = text[position++];
          if (next == '"') break;
          if (next != '\\') {
            token.text += next;
            continue;
          }
          // A backslash as the last character leaves the string open as well.
          if (position >= text.size()) return Fail("a string that is not closed (a \" is missing)");
          char escaped = text[position++];
          switch (escaped) {
            case '"':
              token.text += '"';
              break;
            case '\\':
              token.text += '\\';
              break;
            case 't':
              token.text += '\t';
              break;
            case 'r':
              token.text += '\r';
              break;
            case 'n':
              token.text += '\n';
              break;
            default:
              return Fail(std::string("an unknown escape \\") + escaped + " in a string");
          }
        }
        // Without this check, a quoted string followed directly by a word ("a"b) would silently
        // become two tokens.
        if (position < text.size() && text[position] != ' ' && text[position] != '\t')
          return Fail("a string must be followed by a blank");
      } else {
        // An unquoted word runs to the next blank; a quote inside it is refused rather than
        // half-parsed.
        while (position < text.size() && text[position] != ' ' && text[position] != '\t') {
          if (text[position] == '"') return Fail("a \" inside a word (put the whole text in quotes)");
          token.text += text[position++];
        }
      }
      tokens_.push_back(std::move(token));
    }
    return true;
  }

  // Only the first error is kept: once the script has failed, later messages do not replace it. It
  // always returns false, so callers can write return Fail(...).
  bool Fail(const std::string& message) {
    if (!script_->Failed()) {
      script_->errorLine = line_;
      script_->error = message;
    }
    return false;
  }

  // Peek must only be called when this is false.
  bool AtEnd() const { return next_ >= tokens_.size(); }
  bool Empty() const { return tokens_.empty(); }
  const Token& Peek() const { return tokens_[next_]; }
  // Looks ahead without consuming; a quoted token never matches.
  bool PeekWord(const char* word) const { return !AtEnd() && !Peek().quoted && Same(Peek().text, word); }

  // Consumes any token, quoted or not. At the end of the line it reports "missing" followed by
  // what.
  bool Text(const char* what, std::string* text) {
    if (AtEnd()) return Fail(std::string("missing ") + what);
    *text = tokens_[next_++].text;
    return true;
  }

  // A whole number from 0 to limit.
  bool Number(const char* what, int64_t limit, int64_t* value) {
    // Number examples with limit 100000: "007" gives 7, and "100001" fails once the sixth digit is
    // added. The limit is checked after each digit, and IsNumber allows at most 12 digits, so the
    // value stays far inside int64_t.
    if (AtEnd()) return Fail(std::string("missing ") + what);
    const Token& token = tokens_[next_];
    if (!IsNumber(token)) return Fail(std::string("expected ") + what + " (a number), found \"" + token.text + "\"");
    int64_t result = 0;
    for (char digit : token.text) {
      result = result * 10 + (digit - '0');
      if (result > limit) return Fail(std::string(what) + " is too large (at most " + std::to_string(limit) + ")");
    }
    // The cursor moves only on success.
    next_++;
    *value = result;
    return true;
  }

  // A coordinate is 0 to 100000, so the cast to int cannot overflow.
  bool Coordinate(const char* what, int* value) {
    int64_t number = 0;
    if (!Number(what, 100000, &number)) return false;
    *value = static_cast<int>(number);
    return true;
  }

  // A lookahead that neither consumes a token nor records an error.
  bool NextIsNumber() const { return !AtEnd() && IsNumber(Peek()); }

  // A step must use every token; anything left over is an error naming the first extra word.
  bool End() {
    if (AtEnd()) return true;
    return Fail("unexpected \"" + Peek().text + "\" at the end of the step");
  }

  // Steps past a token already matched by PeekWord; it returns true so that it can be chained.
  bool Skip() {
    next_++;
    return true;
  }

 private:
  // One to 12 decimal digits, unquoted; a sign or any other character makes it text.
  static bool IsNumber(const Token& token) {
    if (token.quoted || token.text.empty() || token.text.size() > 12) return false;
    for (char character : token.text)
      if (!isdigit(static_cast<unsigned char>(character))) return false;
    return true;
  }

  int line_;
  Script* script_;
  std::vector<Token> tokens_;
  size_t next_ = 0;
};

// A target is written as at X Y, window [at X Y], TEXT [at X Y] or an unquoted CLASS N [at X Y].
// click Button 2 gives ClassIndex Button 2. With Button in quotes, the "2" is left over, so the
// caller's End rejects it.
bool ParseTarget(LineReader& reader, Target* target) {
  if (reader.AtEnd()) return reader.Fail("missing what to act on (a control's text, a class and a number, or at X Y)");
  if (reader.PeekWord("at")) {
    reader.Skip();
    target->kind = Target::Kind::Point;
    target->hasPoint = true;
    // A point in the window itself: both coordinates are required.
    return reader.Coordinate("X", &target->x) && reader.Coordinate("Y", &target->y);
  }
  if (reader.PeekWord("window")) {
    reader.Skip();
    target->kind = Target::Kind::Window;
  } else {
    // Read before Text consumes the token. Text cannot fail here, since the end was checked above.
    bool quoted = reader.Peek().quoted;
    reader.Text("a control", &target->text);
    target->kind = Target::Kind::Text;
    // Only an unquoted word followed by a number is read as a class and its index.
    if (!quoted && reader.NextIsNumber()) {
      int64_t index = 0;
      if (!reader.Number("the control's number", 100000, &index)) return false;
      if (index == 0) return reader.Fail("controls of a class are numbered from 1");
      target->kind = Target::Kind::ClassIndex;
      target->index = static_cast<int>(index);
    }
  }
  // A trailing at X Y gives a point relative to the window or control found, rather than its
  // centre.
  if (reader.PeekWord("at")) {
    reader.Skip();
    target->hasPoint = true;
    return reader.Coordinate("X", &target->x) && reader.Coordinate("Y", &target->y);
  }
  return true;
}

// Every part before the last '+' is a modifier, and the bits are ORed. Ctrl+Shift+S sets Control
// and Shift with key 'S'. +S fails, because the empty part before the '+' is not a modifier.
bool ParseKey(LineReader& reader, const std::string& written, KeyPress* key) {
  std::string rest = written;
  for (;;) {
    size_t plus = rest.find('+');
    // A '+' as the last character ends the split, so it stays part of the key name instead of
    // being read as a separator.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string modifier = rest.substr(0, plus);
    bool known = false;
    // All names are scanned, so repeating a modifier only sets the same bit again.
    for (const auto& named : modifierNames)
      if (Same(modifier, named.name)) {
        key->modifiers |= named.modifier;
        known = true;
      }
    if (!known) return reader.Fail("an unknown modifier \"" + modifier + "\" (Ctrl, Shift or Alt)");
    rest = rest.substr(plus + 1);
  }
  if (!ParseKeyName(rest, &key->virtualKey)) return reader.Fail("an unknown key \"" + rest + "\"");
  return true;
}

// An optional '#' followed by exactly six hex digits in either case: #FF8000 gives 0xFF8000, with
// red in the high byte.
bool ParseColour(LineReader& reader, uint32_t* colour) {
  std::string text;
  if (!reader.Text("the colour", &text)) return false;
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (text.size() != 6) return reader.Fail("a colour is written #RRGGBB");
  uint32_t value = 0;
  for (char digit : text) {
    if (!isxdigit(static_cast<unsigned char>(digit))) return reader.Fail("a colour is written #RRGGBB");
    // ORing with 0x20 lowercases A to F, so both cases map to 10 to 15.
    value = value * 16 +
            static_cast<uint32_t>(isdigit(static_cast<unsigned char>(digit)) ? digit - '0' : (digit | 0x20) - 'a' + 10);
  }
  *colour = value;
  return true;
}

// One step from the words of a line; false with the error recorded.
bool ParseStep(LineReader& reader, Step* step) {
  // The verb is the first token and is compared without regard to case. The trimmed line is
  // non-empty and not a comment, so Split always yields at least one token and this Text cannot
  // fail.
  std::string verb;
  reader.Text("a step", &verb);
  if (Same(verb, "wait")) {
    if (reader.PeekWord("window")) {
      reader.Skip();
      step->kind = StepKind::WaitWindow;
      return reader.Text("the window's title", &step->text) && reader.End();
    }
    if (reader.PeekWord("idle")) {
      reader.Skip();
      step->kind = StepKind::WaitIdle;
      return reader.End();
    }
    step->kind = StepKind::WaitTime;
    // Checked before Number so that the message lists all three forms of wait.
    if (!reader.NextIsNumber()) return reader.Fail("wait takes window TITLE, idle or a number of milliseconds");
    return reader.Number("the milliseconds", MaximumMilliseconds, &step->number) && reader.End();
  }
  if (Same(verb, "timeout")) {
    step->kind = StepKind::Timeout;
    return reader.Number("the milliseconds", MaximumMilliseconds, &step->number) && reader.End();
  }
  if (Same(verb, "click") || Same(verb, "double-click")) {
    step->kind = Same(verb, "click") ? StepKind::Click : StepKind::DoubleClick;
    return ParseTarget(reader, &step->target) && reader.End();
  }
  if (Same(verb, "type")) {
    step->kind = StepKind::Type;
    return reader.Text("the text to type", &step->text) && reader.End();
  }
  // Each remaining token is one key or chord, stored in order; the loop consumes every token, so
  // End is not needed.
  if (Same(verb, "key")) {
    step->kind = StepKind::Key;
    if (reader.AtEnd()) return reader.Fail("missing the key (a name such as Enter, F10 or Ctrl+S)");
    while (!reader.AtEnd()) {
      std::string written;
      reader.Text("a key", &written);
      KeyPress key;
      if (!ParseKey(reader, written, &key)) return false;
      step->keys.push_back(key);
    }
    return true;
  }
  // Every remaining token is a name in the path: the menu, then an item, then any deeper items.
  if (Same(verb, "menu")) {
    step->kind = StepKind::Menu;
    if (reader.AtEnd()) return reader.Fail("missing the menu's name and the item's");
    while (!reader.AtEnd()) {
      step->path.emplace_back();
      reader.Text("a name", &step->path.back());
    }
    if (step->path.size() < 2) return reader.Fail("a menu path names the menu and an item in it");
    return true;
  }
  // answer file PATH fills a file dialog; any other word is the text of a button.
  if (Same(verb, "answer")) {
    if (reader.PeekWord("file")) {
      reader.Skip();
      step->kind = StepKind::AnswerFile;
      return reader.Text("the file's path", &step->text) && reader.End();
    }
    step->kind = StepKind::Answer;
    return reader.Text("the button's text", &step->text) && reader.End();
  }
  if (Same(verb, "screenshot")) {
    step->kind = StepKind::Screenshot;
    if (reader.PeekWord("screen")) {
      reader.Skip();
      step->kind = StepKind::ScreenshotScreen;
    }
    return reader.Text("the PNG file's path", &step->text) && reader.End();
  }
  // Because what is read with Text, "text" or "pixel" in quotes is accepted too.
  if (Same(verb, "expect")) {
    std::string what;
    if (!reader.Text("what to expect (text or pixel)", &what)) return false;
    if (Same(what, "text")) {
      step->kind = StepKind::ExpectText;
      return ParseTarget(reader, &step->target) && reader.Text("the expected text", &step->text) && reader.End();
    }
    if (Same(what, "pixel")) {
      step->kind = StepKind::ExpectPixel;
      int x = 0;
      // X is kept in number and Y in y.
      if (!reader.Coordinate("X", &x) || !reader.Coordinate("Y", &step->y)) return false;
      step->number = x;
      return ParseColour(reader, &step->colour) && reader.End();
    }
    return reader.Fail("expect takes text or pixel, not \"" + what + "\"");
  }
  return reader.Fail("an unknown step \"" + verb + "\"");
}

// Strips spaces and tabs at both ends; a line of blanks gives an empty string. "  wait 5\t" gives
// "wait 5".
std::string Trimmed(const std::string& line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = line.find_last_not_of(" \t");
  return line.substr(first, last - first + 1);
}

}  // namespace

Script ParseScript(const std::string& text) {
  Script script;
  if (text.size() > MaximumScriptBytes) {
    script.errorLine = 1;
    script.error = "the script is larger than " + std::to_string(MaximumScriptBytes) + " bytes";
    return script;
  }
  int lineNumber = 0;
  size_t start = 0;
  // Parsing stops at the first error. A last line without '\n' is still read, and a final '\n'
  // does not add an empty line, because start then equals the size.
  while (start < text.size() && !script.Failed()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lineNumber++;
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Drops the '\r' of a CRLF ending before the length check and the trim.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LineReader reader(lineNumber, &script);
    if (line.size() > MaximumLineBytes) {
      reader.Fail("a line longer than " + std::to_string(MaximumLineBytes) + " bytes");
      break;
    }
    if (line.find('\0') != std::string::npos) {
      reader.Fail("a zero byte (is this a text file?)");
      break;
    }
    line = Trimmed(line);
    // Blank lines and lines starting with # after trimming are skipped, but they are still
    // counted, so errors name the file's real line.
    if (line.empty() || line[0] == '#') continue;
    if (!reader.Split(line)) break;
    Step step;
    step.line = lineNumber;
    // The trimmed text is kept so that the step can be shown as it was written.
    step.source = line;
    if (!ParseStep(reader, &step)) break;
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace kwscript
