/*
 * Each function looks up one named method of listDataProvider or tupleInterface on the object and
 * calls it, or falls back to a fixed result when the object lacks it.
 */
#include "binding/list_data.h"

#include "binding/interface_call.h"
#include "core/object_model.h"

int32_t ListDataCount(RuntimeObject* provider) {
  auto* getCount = InterfaceEntry<int32_t(RuntimeObject*)>(provider, "listDataProvider", "GetCount");
  return getCount ? getCount(provider) : 0;
}

RuntimeObject* ListDataRow(RuntimeObject* provider, int32_t number) {
  auto* getRow = InterfaceEntry<RuntimeObject*(RuntimeObject*, int32_t)>(provider, "listDataProvider", "GetRow");
  return getRow ? getRow(provider, number) : nullptr;
}

int32_t TupleFieldCount(RuntimeObject* tuple) {
  auto* fieldCount = InterfaceEntry<int32_t(RuntimeObject*)>(tuple, "tupleInterface", "FieldCount");
  return fieldCount ? fieldCount(tuple) : 1;
}

bool TupleHasText(RuntimeObject* tuple) {
  return FindInterfaceMethod(tuple, "tupleInterface", "getIndString") != nullptr;
}

RuntimeString* TupleFieldText(RuntimeObject* tuple, int32_t field) {
  auto* getIndString = InterfaceEntry<RuntimeString*(RuntimeObject*, int32_t)>(tuple, "tupleInterface", "getIndString");
  return getIndString ? getIndString(tuple, field) : nullptr;
}

RuntimeString* ListDataFieldText(RuntimeObject* provider, int32_t number, int32_t field) {
  RuntimeObject* row = ListDataRow(provider, number);
  if (row == nullptr) return nullptr;
  // The field is checked against the row's own count first: for a row with 2 fields, field 3 (or
  // field 0) gives nil without calling getIndString. The text's reference goes to the caller.
  RuntimeString* text = field >= 1 && field <= TupleFieldCount(row) ? TupleFieldText(row, field) : nullptr;
  RuntimeUnlockObject(row);
  return text;
}
