// The tokenizer of the language's syntax as plug-in declarations use it: identifiers and
// keywords (any letter case), numbers, strings, directives, operators and comments.
#pragma once

#include <cstddef>
#include <cstdint>

// Token codes: -1 at the end, a character's own code for other punctuation, and these.
enum DeclarationToken : int32_t {
  EndToken = -1,
  IdentifierToken = 400,
  IntegerToken = 401,
  StringToken = 402,
  AssignToken = 403,    // :=
  AtLeastToken = 404,   // >=
  AtMostToken = 405,    // <=
  NotEqualToken = 406,  // <>
  EllipsisToken = 407,  // ...
  RangeToken = 408,     // ..
  FloatToken = 409,
  CommentToken = 283,  // also the keyword "Rem"
  AsKeyword = 261,
  IntegerKeyword = 262,
  StringKeyword = 270,
  SingleKeyword = 277,
  DoubleKeyword = 278,
  ByRefKeyword = 289,  // "Var" too
  BooleanKeyword = 290,
  ColorKeyword = 302,
  PragmaDirective = 305,
  ByValKeyword = 307,  // "Const" too
  IfDirective = 310,
  ElseDirective = 311,
  EndIfDirective = 312,
};

// The keyword code of a word (any letter case), or 0 for a word that is no keyword.
int32_t KeywordCode(const char* word);

class DeclarationTokenizer {
 public:
  // The longest token text kept, and the longest string literal text.
  static constexpr size_t MaximumTokenLength = 2047;
  static constexpr size_t MaximumStringLength = 2046;

  // The text is NUL-terminated and must outlive the tokenizer.
  explicit DeclarationTokenizer(const char* text) : text_(text) {}

  // The next token, skipping blanks and tabs; a comment is returned as CommentToken.
  int32_t Next();
  // As Next, but a comment ends the input: the rest of the text is skipped and EndToken returned.
  int32_t NextSkippingComments();

  // The read position minus the characters pushed back: where the next token starts looking.
  size_t Position() const { return position_ - pushedBack_; }
  // Where the last token started, and its text (what identifiers, numbers and strings keep).
  size_t TokenStart() const { return tokenStart_; }
  const char* TokenText() const { return tokenText_; }

 private:
  char Read();
  void PushBack(char c);
  void Keep(char c);
  void KeepWhile(bool (*accepts)(char));
  int32_t Identifier(char first);
  int32_t Number(char first);
  int32_t StringLiteral();
  int32_t Directive();
  int32_t Radix();
  int32_t Dot();

  const char* text_;
  size_t position_ = 0;
  // Pushed-back characters, the last one pushed read first.
  char pushBack_[2] = {0, 0};
  size_t pushedBack_ = 0;
  size_t tokenStart_ = 0;
  char tokenText_[MaximumTokenLength + 1] = {};
  size_t tokenLength_ = 0;
};
