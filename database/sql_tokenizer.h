// The SQL tokenizer: words, numbers, string literals, bracketed identifiers and the signs of
// the dialect, read one at a time from the front of the text. Every read stays inside the text.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/runtime_string.h"

class SqlTokenizer {
 public:
  explicit SqlTokenizer(std::string text) : text_(std::move(text)) {}

  // The next token; the empty token at the end of the text.
  std::string Next();
  // Puts a token back in front of the rest of the text: the next read returns it as it was.
  void PushBack(std::string token) { pushed_.push_back(std::move(token)); }

 private:
  std::string text_;
  size_t position_ = 0;
  std::vector<std::string> pushed_;
};

// Keywords and names compare with the runtime's case-folded comparison. Folding maps byte to
// byte, so texts of different lengths never compare equal: for a word written in the code, the
// length is known where this is inlined and most tokens are told apart by it alone.
inline bool TokenIs(const std::string& token, const char* word) {
  size_t length = strlen(word);
  return token.size() == length &&
         BytesCompareFolded(token.data(), static_cast<int32_t>(length), word, static_cast<int32_t>(length)) == 0;
}
// A letter (or a byte above 128) first, then letters, digits, blanks, "#", "_" or bytes above 128.
bool IsIdentifier(const std::string& token);
// Not empty, and only the digits 0 to 9.
bool IsNumber(const std::string& token);
// A string literal token, with its quotes; LiteralText is its text without them.
bool IsStringLiteral(const std::string& token);
std::string LiteralText(const std::string& token);
// A value as INSERT and UPDATE take it: a literal without its quotes, else the token as written.
std::string ValueText(const std::string& token);
