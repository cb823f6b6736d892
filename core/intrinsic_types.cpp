/*
 * Defines six static intrinsic descriptors and hands them out as TypeDescriptor pointers. Each
 * accessor returns the same address on every call, so the pointer test in TypesEqual identifies
 * them. IntrinsicTypeName casts back for any descriptor of intrinsic kind.
 */
#include "core/intrinsic_types.h"

namespace {

// Text conversion of these types belongs to the code that reads each textual form (window
// descriptions, declarations), so the descriptors carry none.
const IntrinsicType stringType = {IntrinsicTypeKind, "String", nullptr, nullptr};
const IntrinsicType integerType = {IntrinsicTypeKind, "Integer", nullptr, nullptr};
const IntrinsicType booleanType = {IntrinsicTypeKind, "Boolean", nullptr, nullptr};
const IntrinsicType colorType = {IntrinsicTypeKind, "Color", nullptr, nullptr};
const IntrinsicType singleType = {IntrinsicTypeKind, "Single", nullptr, nullptr};
const IntrinsicType doubleType = {IntrinsicTypeKind, "Double", nullptr, nullptr};

// The cast is undone in IntrinsicTypeName, which checks kind through the TypeDescriptor before
// casting back.
const TypeDescriptor* Descriptor(const IntrinsicType& type) { return reinterpret_cast<const TypeDescriptor*>(&type); }

}  // namespace

const TypeDescriptor* StringType() { return Descriptor(stringType); }
const TypeDescriptor* IntegerType() { return Descriptor(integerType); }
const TypeDescriptor* BooleanType() { return Descriptor(booleanType); }
const TypeDescriptor* ColorType() { return Descriptor(colorType); }
const TypeDescriptor* SingleType() { return Descriptor(singleType); }
const TypeDescriptor* DoubleType() { return Descriptor(doubleType); }

const char* IntrinsicTypeName(const TypeDescriptor* type) {
  // Null, or any other kind such as an array type, gives null.
  if (type == nullptr || type->kind != IntrinsicTypeKind) return nullptr;
  return reinterpret_cast<const IntrinsicType*>(type)->name;
}
