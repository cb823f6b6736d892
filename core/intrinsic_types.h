// The type descriptors of the built-in value types that property and parameter declarations
// name: "String", "Integer", "Boolean", "Color", "Single" and "Double". One descriptor per
// type for the process, so types compare by address.
#pragma once

#include "core/runtime_layout.h"

const TypeDescriptor* StringType();
const TypeDescriptor* IntegerType();
const TypeDescriptor* BooleanType();
const TypeDescriptor* ColorType();
const TypeDescriptor* SingleType();
const TypeDescriptor* DoubleType();

// The name of an intrinsic type, or null for any other descriptor (classes, arrays, none).
const char* IntrinsicTypeName(const TypeDescriptor* type);
