/*
 * Splits SQL text into tokens on demand: Next skips blank and control bytes, then picks the
 * token's kind by its first byte, and a stack of pushed-back tokens is read before the text, so a
 * parser can look ahead. The free predicates then classify a token by its characters alone.
 */
#include "database/sql_tokenizer.h"

#include <cstring>

#include "core/runtime_string.h"

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c > 128; }
// The single-character signs, which also end a word.
bool IsSign(unsigned char c) {
  switch (c) {
    case '(':
    case ')':
    case ',':
    case '<':
    case '>':
    case '=':
    case '.':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string SqlTokenizer::Next() {
  // Pushed tokens come back last in, first out, before any more of the text is read.
  if (!pushed_.empty()) {
    std::string token = std::move(pushed_.back());
    pushed_.pop_back();
    return token;
  }
  const size_t length = text_.size();
  while (position_ < length && static_cast<unsigned char>(text_[position_]) < '!') position_++;
  if (position_ >= length) return std::string();
  size_t start = position_;
  unsigned char first = static_cast<unsigned char>(text_[position_++]);
  auto peek = [&]() -> unsigned char { return position_ < length ? static_cast<unsigned char>(text_[position_]) : 0; };
  switch (first) {
    case '<':
      // Gives "<=" or "<>"; a lone "<" stays one character.
      if (peek() == '=' || peek() == '>') position_++;
      return text_.substr(start, position_ - start);
    case '>':
      if (peek() == '=') position_++;
      return text_.substr(start, position_ - start);
    case '[': {
      // Up to the closing bracket (or the end of the text), without the brackets.
      size_t close = text_.find(']', position_);
      // "[Order Date]" yields "Order Date" with its blank, which IsIdentifier then accepts.
      std::string name = text_.substr(position_, close == std::string::npos ? std::string::npos : close - position_);
      position_ = close == std::string::npos ? length : close + 1;
      return name;
    }
    case '\'': {
      // Two quotes inside stand for one; an unterminated literal runs to the end of the text.
      std::string literal = "'";
      while (position_ < length) {
        char c = text_[position_++];
        if (c != '\'') {
          literal.push_back(c);
        } else if (peek() == '\'') {
          literal.push_back('\'');
          position_++;
        } else {
          break;
        }
      }
      literal.push_back('\'');
      return literal;
    }
    default:
      break;
  }
  if (IsSign(first)) return text_.substr(start, 1);
  // Digits and dots follow, so "-", "-3" and "1.5" are tokens that IsNumber rejects.
  if (IsDigit(first) || first == '-') {
    while (IsDigit(peek()) || peek() == '.') position_++;
    return text_.substr(start, position_ - start);
  }
  while (position_ < length && peek() >= '!' && !IsSign(peek())) position_++;
  return text_.substr(start, position_ - start);
}

bool IsIdentifier(const std::string& token) {
  if (token.empty() || !IsLetter(static_cast<unsigned char>(token[0]))) return false;
  for (unsigned char c : token)
    if (!IsLetter(c) && !IsDigit(c) && c != ' ' && c != '#' && c != '_') return false;
  return true;
}

bool IsNumber(const std::string& token) {
  if (token.empty()) return false;
  for (unsigned char c : token)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsStringLiteral(const std::string& token) { return token.size() >= 2 && token[0] == '\''; }

// Needs at least two bytes, as IsStringLiteral checks; the first and last bytes are dropped as
// quotes.
std::string LiteralText(const std::string& token) { return token.substr(1, token.size() - 2); }

std::string ValueText(const std::string& token) { return IsStringLiteral(token) ? LiteralText(token) : token; }
