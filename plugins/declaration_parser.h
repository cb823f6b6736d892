// The parser of plug-in declarations: a method or event name, an optional parenthesised list of
// parameters ("[ByVal|ByRef|Var|Const] name As type", separated by commas) and an optional
// "As type" result. Types are the six intrinsic type names or the name of an existing class.
#pragma once

#include <cstdint>
#include <vector>

#include "core/runtime_layout.h"

// A successful parse: the parts of a method definition. The strings are owned by the result.
struct ParsedDeclaration {
  ParsedDeclaration() = default;
  ParsedDeclaration(const ParsedDeclaration&) = delete;
  ParsedDeclaration& operator=(const ParsedDeclaration&) = delete;
  ~ParsedDeclaration();

  RuntimeString* name = nullptr;
  const TypeDescriptor* resultType = nullptr;  // null without a result
  std::vector<ParameterEntry> parameters;      // word 1 the type, word 2 the by-reference flag
  RuntimeString* parameterText = nullptr;      // the text between the parentheses, as written
  RuntimeString* resultText = nullptr;         // the result type as written; empty without one
};

// Parses one declaration (NUL-terminated). False with the error text (one reference, for the
// caller): "Invalid plugin method format: " or "Invalid return type: " and the declaration.
bool ParseDeclaration(const char* text, ParsedDeclaration* result, RuntimeString** error);

// The parameter entries of a parse in a block of their own, for a method node that keeps them
// for the life of the process; null for none.
ParameterEntry* KeepParameters(const ParsedDeclaration& parsed);
