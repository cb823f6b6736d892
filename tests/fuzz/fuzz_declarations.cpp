// Feeds the declaration parser arbitrary texts: nothing may be read outside the text, a parse
// either succeeds with a name and a parameter for each type it read or fails with a message that
// ends with the text, and the tokenizer alone reaches the end of any text.
//
// Input: the declaration (cut at its first NUL, as plug-ins pass NUL-terminated texts). The
// classes "Picture" and "FolderItem" exist, so type names can name classes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/class_registry.h"
#include "core/runtime_string.h"
#include "plugins/declaration_parser.h"
#include "plugins/declaration_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  static const bool classes = [] {
    DefineBuiltInClass("Picture", nullptr, 36);
    DefineBuiltInClass("FolderItem", nullptr, 40);
    return true;
  }();
  (void)classes;
  // An exact-size copy with its terminator, so that the sanitizer sees any read past its end.
  std::vector<char> text(input, input + size);
  text.push_back(0);
  size_t length = strlen(text.data());

  DeclarationTokenizer tokens(text.data());
  size_t steps = 0;
  for (int32_t token; (token = tokens.Next()) != EndToken; steps++) {
    if (tokens.Position() > length || strlen(tokens.TokenText()) > DeclarationTokenizer::MaximumTokenLength) abort();
    if (steps > length) abort();  // every token consumes at least one character
  }

  ParsedDeclaration parsed;
  RuntimeString* error = nullptr;
  if (ParseDeclaration(text.data(), &parsed, &error)) {
    if (error != nullptr || StringLength(parsed.name) == 0) abort();
    for (const ParameterEntry& parameter : parsed.parameters)
      if (parameter.type == nullptr || parameter.byReference > 1) abort();
  } else {
    int32_t errorLength = StringLength(error);
    if (errorLength < static_cast<int32_t>(length) ||
        memcmp(StringCText(error) + errorLength - length, text.data(), length) != 0)
      abort();
    StringRelease(error);
  }
  return 0;
}
