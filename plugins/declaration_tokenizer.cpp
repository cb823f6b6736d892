/*
 * Splits declaration text into token codes: keyword codes from a shared dictionary, codes for
 * identifiers, numbers, strings and operators, or a character's own code. Read and PushBack give a
 * look-ahead of up to two characters. Keep gathers the token text up to a length cap. Next skips
 * blanks and dispatches on the first character to the scanning helpers. Position leaves out
 * pushed-back characters, so it marks where the next token starts.
 */
#include "plugins/declaration_tokenizer.h"

#include <cstring>

#include "core/name_dictionary.h"
#include "core/runtime_string.h"

namespace {

// In code order from 257.
constexpr const char* Keywords[] = {
    "If",     "Sub",    "Function", "Until",   "As",    "Integer", "End",       "Mod",    "Dim",     "Then",
    "Else",   "While",  "Wend",     "String",  "Raise", "For",     "Exception", "Array",  "Of",      "Not",
    "Single", "Double", "GoTo",     "And",     "Or",    "Nil",     "Rem",       "Next",   "ElseIf",  "To",
    "True",   "False",  "ByRef",    "Boolean", "New",   "Select",  "Case",      "Return", "Self",    "Do",
    "Loop",   "Exit",   "Redim",    "downto",  "step",  "color",   "isa",       "me",     "#pragma", "#bad",
    "ByVal",  "Var",    "Const",    "#if",     "#else", "#endif",  "Declare"};
// Each keyword's code is this value plus its index, so the header's enum depends on the array
// order. For example, "As" at index 4 is 261, "Rem" at 26 is 283 (CommentToken) and "ByVal" at 50
// is 307.
constexpr int32_t FirstKeywordCode = 257;
static_assert(sizeof(Keywords) / sizeof(Keywords[0]) == 57);

const NameDictionary* KeywordDictionary() {
  // Built on first use; declarations are parsed on the main thread during start-up.
  static NameDictionary* dictionary = [] {
    NameDictionary* made = NameDictionaryCreate();
    int32_t code = FirstKeywordCode;
    for (const char* word : Keywords) {
      // "Var" is read as "ByRef", "Const" as "ByVal".
      int32_t value = code == 308 ? ByRefKeyword : code == 309 ? ByValKeyword : code;
      RuntimeString* name = StringFromCString(word);
      // The code itself is stored as the dictionary value, cast to a pointer.
      NameDictionaryInsert(made, name, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
      StringRelease(name);
      code++;
    }
    return made;
  }();
  return dictionary;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 128; }
bool IsIdentifierStart(char c) { return IsLetter(c) || c == '_' || c == '~' || IsHigh(c); }
bool IsIdentifierPart(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || IsHigh(c); }
bool IsDirectivePart(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsBinaryDigit(char c) { return c == '0' || c == '1'; }

}  // namespace

int32_t KeywordCode(const char* word) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(NameDictionaryLookup(KeywordDictionary(), word)));
}

char DeclarationTokenizer::Read() {
  // Pushed-back characters are read before the text, the last one pushed coming out first.
  if (pushedBack_ > 0) return pushBack_[--pushedBack_];
  char c = text_[position_];
  // At the NUL the position does not advance, so every later Read returns 0 again.
  if (c != 0) position_++;
  return c;
}

void DeclarationTokenizer::PushBack(char c) {
  // The end of the text reads as NUL again by itself; a third character is not kept.
  if (c == 0 || pushedBack_ == sizeof pushBack_) return;
  pushBack_[pushedBack_++] = c;
}

void DeclarationTokenizer::Keep(char c) {
  // Characters past MaximumTokenLength are dropped, but the text stays NUL-terminated because the
  // array has one spare byte.
  if (tokenLength_ < MaximumTokenLength) tokenText_[tokenLength_++] = c;
  tokenText_[tokenLength_] = 0;
}

void DeclarationTokenizer::KeepWhile(bool (*accepts)(char)) {
  char c;
  while (accepts(c = Read())) Keep(c);
  // The first rejected character goes back to the input so the next token starts with it.
  PushBack(c);
}

int32_t DeclarationTokenizer::Next() {
  char c;
  do c = Read();
  while (c == ' ' || c == '\t');
  // The character just read is subtracted, except at the end of the text, where Read did not
  // advance.
  tokenStart_ = Position() - (c != 0);
  tokenLength_ = 0;
  tokenText_[0] = 0;
  switch (c) {
    case 0:
      return EndToken;
    case '/': {
      char next = Read();
      // "//" and "'" both return CommentToken, and the rest of the line is left unread for the
      // caller.
      if (next == '/') return CommentToken;
      PushBack(next);
      return '/';
    }
    case '\'':
      return CommentToken;
    case '"':
      return StringLiteral();
    case '#':
      Keep(c);
      return Directive();
    case '&':
      return Radix();
    case '.':
      return Dot();
    case ':':
    case '<':
    case '>': {
      char next = Read();
      // Only these four pairs join into one token. Any other second character is pushed back, and
      // the first returns its own code.
      if (c == ':' && next == '=') return AssignToken;
      if (c == '<' && next == '=') return AtMostToken;
      if (c == '<' && next == '>') return NotEqualToken;
      if (c == '>' && next == '=') return AtLeastToken;
      PushBack(next);
      return c;
    }
    default:
      break;
  }
  if (IsDigit(c)) return Number(c);
  // "~" may start an identifier but cannot continue one.
  if (IsIdentifierStart(c)) return Identifier(c);
  return static_cast<unsigned char>(c);
}

int32_t DeclarationTokenizer::NextSkippingComments() {
  int32_t token = Next();
  if (token != CommentToken) return token;
  // Dropping the pushed-back characters and jumping to the NUL makes every later call return
  // EndToken too, with Position equal to the text length.
  pushedBack_ = 0;
  position_ += strlen(text_ + position_);
  return EndToken;
}

int32_t DeclarationTokenizer::Identifier(char first) {
  Keep(first);
  KeepWhile(IsIdentifierPart);
  int32_t keyword = KeywordCode(tokenText_);
  // "Rem" comes out as CommentToken through this lookup.
  return keyword ? keyword : IdentifierToken;
}

int32_t DeclarationTokenizer::Number(char first) {
  Keep(first);
  KeepWhile(IsDigit);
  char dot = Read();
  if (dot != '.') {
    PushBack(dot);
    return IntegerToken;
  }
  char next = Read();
  if (!IsDigit(next)) {
    // "1." followed by no digit: the number ends before the dot.
    PushBack(next);
    // The characters are pushed in reverse so the dot is read first. "1.x" gives the integer "1",
    // then ".".
    PushBack(dot);
    return IntegerToken;
  }
  Keep(dot);
  Keep(next);
  KeepWhile(IsDigit);
  return FloatToken;
}

int32_t DeclarationTokenizer::StringLiteral() {
  size_t kept = 0;
  for (;;) {
    char c = Read();
    if (c == 0) break;  // an unterminated string ends with the text
    if (c == '"') {
      char next = Read();
      // A doubled quote is kept as one quote, so "a""b" keeps a"b.
      if (next != '"') {
        PushBack(next);
        break;
      }
    }
    // Beyond MaximumStringLength characters the literal is still read to its end, only not kept.
    if (kept < MaximumStringLength) {
      Keep(c);
      kept++;
    }
  }
  return StringToken;
}

int32_t DeclarationTokenizer::Directive() {
  KeepWhile(IsDirectivePart);
  // Only these four directives get codes. Others such as "#bad" return "#", with their text kept.
  for (int32_t code : {PragmaDirective, IfDirective, ElseDirective, EndIfDirective})
    if (CStringCompareFolded(tokenText_, Keywords[code - FirstKeywordCode]) == 0) return code;
  return '#';
}

int32_t DeclarationTokenizer::Radix() {
  char letter = Read();
  bool (*digits)(char) = nullptr;
  switch (letter) {
    case 'H':
    case 'h':
      digits = IsHexDigit;
      break;
    case 'B':
    case 'b':
      digits = IsBinaryDigit;
      break;
    case 'O':
    case 'o':
      digits = IsOctalDigit;
      break;
    default:
      // Without a radix letter, "&" stands alone and the letter is left for the next token.
      PushBack(letter);
      return '&';
  }
  Keep('&');
  Keep(static_cast<char>(letter & ~0x20));  // the letter in upper case
  // No digit is required: "&h" alone is still an IntegerToken, with text "&H".
  KeepWhile(digits);
  return IntegerToken;
}

int32_t DeclarationTokenizer::Dot() {
  char next = Read();
  if (next == '.') {
    char third = Read();
    // "..." is an ellipsis and ".." a range; a single dot followed by a digit, as in ".5", starts
    // a float.
    if (third == '.') return EllipsisToken;
    PushBack(third);
    return RangeToken;
  }
  if (IsDigit(next)) {
    Keep('.');
    Keep(next);
    KeepWhile(IsDigit);
    return FloatToken;
  }
  PushBack(next);
  return '.';
}
