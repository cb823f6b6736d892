/*
 * Tests the declaration tokenizer and parser that read plug-in method declarations such as "Add(a
 * As Integer) As Integer". The tokenizer tests read a text token by token and compare each token's
 * code and text. They also check positions, the length bounds on long names and strings, and how
 * comments are skipped. The parser tests check the name, the parameter types and passing modes,
 * the result type and their source texts. They also check the error message each bad declaration
 * gets, and that KeepParameters gives a copy of the parameters that can be kept after the parse is
 * gone.
 */
#include "plugins/declaration_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "plugins/declaration_tokenizer.h"

namespace {

// Copies exactly StringLength bytes, so a name with an embedded zero byte still compares whole.
std::string Text(const RuntimeString* s) { return std::string(StringCText(s), static_cast<size_t>(StringLength(s))); }

// Every token of a text with its text, up to the end.
std::vector<std::pair<int32_t, std::string>> Tokens(const char* text) {
  DeclarationTokenizer tokens(text);
  std::vector<std::pair<int32_t, std::string>> read;
  // Any zero-valued token code other than EndToken would also be collected, because the loop stops
  // only when Next returns EndToken.
  for (int32_t token; (token = tokens.Next()) != EndToken;) {
    read.emplace_back(token, tokens.TokenText());
    // Caps the list at 101 tokens so that a tokenizer that never reaches EndToken fails the
    // comparison instead of hanging the test.
    if (read.size() > 100) break;
  }
  return read;
}

// Operator and punctuation tokens carry an empty text, and an unknown directive such as "#bad"
// comes back as '#' with its whole text. Hex, octal and binary literals keep only their valid
// digits, so "&b102" gives "&B10" and then "2". A lone "&" is its own token, and both "//" and "'"
// give the same comment code with an empty text.
TEST(DeclarationTokenizerTest, ReadsEachKindOfToken) {
  using T = std::vector<std::pair<int32_t, std::string>>;
  const struct {
    const char* text;
    T tokens;
  } cases[] = {
      {"Name( a ,b)", {{400, "Name"}, {'(', ""}, {400, "a"}, {',', ""}, {400, "b"}, {')', ""}}},
      {"12 3.25 .5 7.", {{401, "12"}, {409, "3.25"}, {409, ".5"}, {401, "7"}, {'.', ""}}},
      {"&hFf &b102 &o78 &x",
       {{401, "&HFf"}, {401, "&B10"}, {401, "2"}, {401, "&O7"}, {401, "8"}, {'&', ""}, {400, "x"}}},
      {"\"say \"\"hi\"\"\" \"open", {{402, "say \"hi\""}, {402, "open"}}},
      {"#pragma #IF #else #EndIf #bad #",
       {{305, "#pragma"}, {310, "#IF"}, {311, "#else"}, {312, "#EndIf"}, {'#', "#bad"}, {'#', "#"}}},
      {":= : <= <> < >= > ... .. .",
       {{403, ""}, {':', ""}, {405, ""}, {406, ""}, {'<', ""}, {404, ""}, {'>', ""}, {407, ""}, {408, ""}, {'.', ""}}},
      {"as INTEGER var Const Rem", {{261, "as"}, {262, "INTEGER"}, {289, "var"}, {307, "Const"}, {283, "Rem"}}},
      {"_x ~y z\xe9\xe9 9a", {{400, "_x"}, {400, "~y"}, {400, "z\xe9\xe9"}, {401, "9"}, {400, "a"}}},
      {"a / b // c", {{400, "a"}, {'/', ""}, {400, "b"}, {283, ""}, {400, "c"}}},
      {"a\r\n'b", {{400, "a"}, {'\r', ""}, {'\n', ""}, {283, ""}, {400, "b"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// KeywordCode ignores case, and "Var" shares a code with "ByRef" while "Const" shares one with
// "ByVal". A plain name such as "Name" gives 0.
TEST(DeclarationTokenizerTest, KeywordsHaveTheirCodesInAnyCase) {
  const std::pair<const char*, int32_t> cases[] = {
      {"if", 257},     {"AS", 261},    {"integer", 262}, {"string", 270}, {"single", 277},
      {"Double", 278}, {"byref", 289}, {"Boolean", 290}, {"COLOR", 302},  {"ByVal", 307},
      {"Var", 289},    {"const", 307}, {"Declare", 313}, {"Name", 0}};
  for (auto [word, code] : cases) EXPECT_EQ(KeywordCode(word), code) << word;
}

// With two leading spaces, "Size" starts at offset 2 and ends at 6. Reading the "(" then moves the
// position to 7.
TEST(DeclarationTokenizerTest, KeepsPositionsAndBoundsLongTokens) {
  DeclarationTokenizer tokens("  Size(x)");
  EXPECT_EQ(tokens.Next(), IdentifierToken);
  EXPECT_EQ(tokens.TokenStart(), 2u);
  EXPECT_EQ(tokens.Position(), 6u);  // the "(" that ended the name is pushed back
  EXPECT_EQ(tokens.Next(), '(');
  EXPECT_EQ(tokens.Position(), 7u);

  // A 5000-character name is read as a single token whose text is cut to MaximumTokenLength. The
  // rest of the name is consumed with it, so the next call already returns EndToken.
  std::string longName(5000, 'n');
  DeclarationTokenizer identifier(longName.c_str());
  EXPECT_EQ(identifier.Next(), IdentifierToken);
  EXPECT_EQ(strlen(identifier.TokenText()), DeclarationTokenizer::MaximumTokenLength);
  EXPECT_EQ(identifier.Next(), EndToken);

  // The string text is cut to MaximumStringLength, yet the closing quote still ends the literal,
  // so the following "x" is read as a name.
  std::string longString = "\"" + std::string(3000, 's') + "\" x";
  DeclarationTokenizer literal(longString.c_str());
  EXPECT_EQ(literal.Next(), StringToken);
  EXPECT_EQ(strlen(literal.TokenText()), DeclarationTokenizer::MaximumStringLength);
  EXPECT_EQ(literal.Next(), IdentifierToken);

  // A "'" comment runs to the end of the text, so the position after it is 7, the full length.
  // Calling again at the end keeps returning EndToken.
  DeclarationTokenizer comment("a ' b c");
  EXPECT_EQ(comment.NextSkippingComments(), IdentifierToken);
  EXPECT_EQ(comment.NextSkippingComments(), EndToken);
  EXPECT_EQ(comment.Position(), 7u);
  EXPECT_EQ(comment.NextSkippingComments(), EndToken);
}

class DeclarationParserTest : public ::testing::Test {
 protected:
  // The class registry outlives each test, so "Picture" is defined only when it is not already
  // present; defining it again would register a duplicate.
  void SetUp() override {
    if (FindClassByName("Picture") == nullptr) DefineBuiltInClass("Picture", nullptr, 36);
  }
};

struct Parameter {
  const TypeDescriptor* type;
  bool byReference;
};

TEST_F(DeclarationParserTest, ParsesNamesParametersAndResults) {
  // A class found by name is expected to be the same pointer the parser stores as a parameter or
  // result type, so the test compares identities.
  const TypeDescriptor* picture = reinterpret_cast<const TypeDescriptor*>(FindClassByName("Picture"));
  const struct {
    const char* text;
    const char* name;
    std::vector<Parameter> parameters;
    const char* parameterText;
    const TypeDescriptor* result;
    const char* resultText;
  } cases[] = {
      {"Beep", "Beep", {}, "", nullptr, ""},
      {"Count() As Integer", "Count", {}, "", IntegerType(), "Integer"},
      {"Add(a As Integer, b As integer) As INTEGER",
       "Add",
       {{IntegerType(), false}, {IntegerType(), false}},
       "a As Integer, b As integer",
       IntegerType(),
       "INTEGER"},
      {"Swap(Var x As Double, ByRef y As Single, Const z As Color, ByVal w As Boolean)",
       "Swap",
       {{DoubleType(), true}, {SingleType(), true}, {ColorType(), false}, {BooleanType(), false}},
       "Var x As Double, ByRef y As Single, Const z As Color, ByVal w As Boolean",
       nullptr,
       ""},
      {"Show( p As picture ) As String", "Show", {{picture, false}}, " p As picture", StringType(), "String"},
      {"Trailing(a As String,) As Picture", "Trailing", {{StringType(), false}}, "a As String", picture, "Picture"},
      {"Half As Double", "Half", {}, "", DoubleType(), "Double"},
      {"Noted(a As Integer) // As String", "Noted", {{IntegerType(), false}}, "a As Integer", nullptr, ""},
      {"Quoted(a As Integer) ' As String", "Quoted", {{IntegerType(), false}}, "a As Integer", nullptr, ""},
      {"Extra(a As Integer) As Integer and more",
       "Extra",
       {{IntegerType(), false}},
       "a As Integer",
       IntegerType(),
       "Integer"},
      {"Untyped Then", "Untyped", {}, "", nullptr, ""},
  };
  // The cases show that class and type names match in any case. A trailing comma before ")" is
  // accepted, and a comment or any extra words after the declaration are ignored. A name with no
  // parentheses has no parameters. The parameter text is everything between the parentheses, with
  // the trailing space dropped but not the leading one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedDeclaration parsed;
    RuntimeString* error = nullptr;
    ASSERT_TRUE(ParseDeclaration(c.text, &parsed, &error)) << Text(error);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(Text(parsed.name), c.name);
    ASSERT_EQ(parsed.parameters.size(), c.parameters.size());
    for (size_t index = 0; index < c.parameters.size(); index++) {
      EXPECT_EQ(parsed.parameters[index].type, c.parameters[index].type) << index;
      // byReference is an unsigned field, so the expected flag is turned into 1u or 0u.
      EXPECT_EQ(parsed.parameters[index].byReference, c.parameters[index].byReference ? 1u : 0u) << index;
      EXPECT_EQ(parsed.parameters[index].reserved0, 0u);
    }
    EXPECT_EQ(Text(parsed.parameterText), c.parameterText);
    EXPECT_EQ(parsed.resultType, c.result);
    EXPECT_EQ(Text(parsed.resultText), c.resultText);
  }
}

// Every message is a prefix followed by the whole declaration. An unknown class after "As" in the
// result gets the general format message, while a missing or non-name result type gets the
// return-type message.
TEST_F(DeclarationParserTest, FailuresNameTheDeclaration) {
  const struct {
    const char* text;
    const char* prefix;
  } cases[] = {
      {"", "Invalid plugin method format: "},
      {"Integer", "Invalid plugin method format: "},  // a keyword is no name
      {"(a As Integer)", "Invalid plugin method format: "},
      {"Open(f As NoSuchClass)", "Invalid plugin method format: "},
      {"Open(f NoSuchClass)", "Invalid plugin method format: "},
      {"Open(f As 12)", "Invalid plugin method format: "},
      {"Open(ByRef As Integer)", "Invalid plugin method format: "},
      {"Open(a As Integer b As Integer)", "Invalid plugin method format: "},
      {"Open(a As Integer", "Invalid plugin method format: "},
      {"Open(a As Integer, // b As Integer)", "Invalid plugin method format: "},
      {"Open() As NoSuchClass", "Invalid plugin method format: "},
      {"Open() As 12", "Invalid return type: "},
      {"Open() As", "Invalid return type: "},
      {"Open() As (", "Invalid return type: "},
  };
  for (const auto& c : cases) {
    ParsedDeclaration parsed;
    RuntimeString* error = nullptr;
    EXPECT_FALSE(ParseDeclaration(c.text, &parsed, &error)) << c.text;
    EXPECT_EQ(Text(error), std::string(c.prefix) + c.text);
    // Each failure returns a new message string that the caller releases.
    StringRelease(error);
  }
}

// KeepParameters is called inside the inner scope, and the result is read only after the
// ParsedDeclaration has been destroyed. That shows the copy does not depend on it, and the copy is
// freed with PlatformFree.
TEST_F(DeclarationParserTest, KeptParametersOutliveTheParse) {
  ParameterEntry* kept = nullptr;
  {
    ParsedDeclaration parsed;
    RuntimeString* error = nullptr;
    ASSERT_TRUE(ParseDeclaration("Pair(a As String, Var b As Boolean)", &parsed, &error));
    kept = KeepParameters(parsed);
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept[0].type, StringType());
  EXPECT_EQ(kept[1].type, BooleanType());
  EXPECT_EQ(kept[1].byReference, 1u);
  PlatformFree(kept);

  ParsedDeclaration none;
  RuntimeString* error = nullptr;
  ASSERT_TRUE(ParseDeclaration("Nothing()", &none, &error));
  // A declaration without parameters gives nullptr rather than an empty allocation.
  EXPECT_EQ(KeepParameters(none), nullptr);
}

}  // namespace
