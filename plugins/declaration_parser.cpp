/*
 * Parses one plug-in declaration into a name, typed parameters, the parameter text as written and
 * an optional result type. Parser pulls tokens from DeclarationTokenizer, which ends the input at
 * the first comment. TypeOfToken resolves each type against the intrinsic keywords or an existing
 * class. ParseDeclaration turns a failed parse into an error string. KeepParameters copies the
 * parameter entries out of the result's vector into a block of their own.
 */
#include "plugins/declaration_parser.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "plugins/declaration_tokenizer.h"

namespace {

// The type a token names: an intrinsic type keyword, or an identifier naming a class.
enum class TypeLookup { Found, UnknownClass, NotAType };

// Keywords are checked before identifiers, so "Integer" never reaches the class lookup. A found
// class record is returned through the type pointer. On UnknownClass the pointer is set to null,
// and on NotAType it is left untouched.
TypeLookup TypeOfToken(int32_t token, const char* text, const TypeDescriptor** type) {
  const struct {
    int32_t keyword;
    const TypeDescriptor* (*type)();
  } intrinsic[] = {{IntegerKeyword, IntegerType}, {BooleanKeyword, BooleanType}, {StringKeyword, StringType},
                   {ColorKeyword, ColorType},     {DoubleKeyword, DoubleType},   {SingleKeyword, SingleType}};
  for (const auto& entry : intrinsic) {
    if (token != entry.keyword) continue;
    *type = entry.type();
    return TypeLookup::Found;
  }
  if (token != IdentifierToken) return TypeLookup::NotAType;
  RuntimeString* name = StringFromCString(text);
  const ClassRecord* found = FindAnyClass(name);
  StringRelease(name);
  *type = reinterpret_cast<const TypeDescriptor*>(found);
  return found ? TypeLookup::Found : TypeLookup::UnknownClass;
}

class Parser {
 public:
  explicit Parser(const char* text) : text_(text), tokens_(text) {}

  // False with the kind of failure in error_.
  bool Parse(ParsedDeclaration* result) {
    int32_t token = Next();
    if (token != IdentifierToken) return false;
    result->name = StringFromCString(tokens_.TokenText());
    token = Next();
    // Without parentheses both offsets stay 0, so parameterText becomes an empty string.
    size_t start = 0, end = 0;
    if (token == '(') {
      // Position is just past "(", so the kept text begins at the first parameter.
      start = end = tokens_.Position();
      token = Next();
      while (token != ')') {
        ParameterEntry parameter = {};
        if (token == ByValKeyword || token == ByRefKeyword) {
          parameter.byReference = token == ByRefKeyword;
          token = Next();
        }
        // The parameter name is only checked to be an identifier; it is not kept.
        if (token != IdentifierToken || Next() != AsKeyword) return false;
        token = Next();
        if (TypeOfToken(token, tokens_.TokenText(), &parameter.type) != TypeLookup::Found) return false;
        result->parameters.push_back(parameter);
        // This is the position right after the type name. For "F(x As Integer, y As String)" the
        // kept text is "x As Integer, y As String", without the closing parenthesis.
        end = tokens_.Position();
        token = Next();
        if (token == ',')
          token = Next();  // a ")" right after a comma also ends the list
        else if (token != ')')
          return false;
      }
      token = Next();
    }
    // The text comes from the caller's buffer, so it keeps the letter case and spacing as written.
    result->parameterText = StringFromBytes(text_ + start, static_cast<int32_t>(end - start));
    if (token == AsKeyword) {
      token = Next();
      switch (TypeOfToken(token, tokens_.TokenText(), &result->resultType)) {
        case TypeLookup::Found:
          break;
        // An unknown class name fails with the format message, not the return type message,
        // because returnTypeFailure_ stays false.
        case TypeLookup::UnknownClass:
          return false;
        case TypeLookup::NotAType:
          returnTypeFailure_ = true;
          return false;
      }
      result->resultText = StringFromCString(tokens_.TokenText());  // as written
    }
    // Anything after the result type is ignored.
    return true;
  }

  bool ReturnTypeFailure() const { return returnTypeFailure_; }

 private:
  int32_t Next() { return tokens_.NextSkippingComments(); }

  const char* text_;
  DeclarationTokenizer tokens_;
  bool returnTypeFailure_ = false;
};

}  // namespace

ParsedDeclaration::~ParsedDeclaration() {
  StringRelease(name);
  StringRelease(parameterText);
  StringRelease(resultText);
}

bool ParseDeclaration(const char* text, ParsedDeclaration* result, RuntimeString** error) {
  *error = nullptr;
  // A null text parses as empty, so it fails at the first token with "Invalid plugin method
  // format: ".
  if (text == nullptr) text = "";
  Parser parser(text);
  if (parser.Parse(result)) return true;
  *error = StringJoin({parser.ReturnTypeFailure() ? "Invalid return type: " : "Invalid plugin method format: ", text});
  return false;
}

ParameterEntry* KeepParameters(const ParsedDeclaration& parsed) {
  // The block comes from PlatformAlloc and is handed to the caller; it holds one ParameterEntry
  // per parsed parameter.
  if (parsed.parameters.empty()) return nullptr;
  size_t size = parsed.parameters.size() * sizeof(ParameterEntry);
  auto* kept = static_cast<ParameterEntry*>(PlatformAlloc(size));
  memcpy(kept, parsed.parameters.data(), size);
  return kept;
}
