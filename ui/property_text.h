// Properties given as text, as window descriptions store them: the property is found by name
// along the object's class chain and the text converted by the property's type before its
// setter is called.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// The decimal rule: a leading "-" makes the result negative, every decimal digit after it is
// accumulated in 32-bit arithmetic and every other character skipped ("1,024" is 1024, "12px"
// is 12, text without digits 0). It never fails.
int32_t DecimalValue(const RuntimeString* text);

// The property of that name (case-folded), the class's own first, then each superclass's.
const PropertyNode* FindPropertyOnChain(const ClassRecord* classRecord, const RuntimeString* name);

// Sets a property from its text: "String" as is, "Integer" and "Color" by the decimal rule,
// "Boolean" true only for "True" in any letter case, a class-typed property the project object
// whose number the text gives. Unknown names, read-only properties and types without a textual
// form are skipped.
void ApplyPropertyText(RuntimeObject* object, const RuntimeString* name, RuntimeString* value);
