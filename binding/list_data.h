// Reading a list data provider through its interfaces: its row count, its rows (tuples,
// numbered from 1) and their fields as text (numbered from 1). Every call looks the method up
// again, and a missing method gives the default: 0 rows, no row, one field, no text.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// "GetCount" of listDataProvider; 0 without it.
int32_t ListDataCount(RuntimeObject* provider);
// "GetRow" of listDataProvider, with the reference it gives; nil without it.
RuntimeObject* ListDataRow(RuntimeObject* provider, int32_t number);
// "FieldCount" of tupleInterface; 1 without it.
int32_t TupleFieldCount(RuntimeObject* tuple);
// Whether the tuple gives its fields as text at all ("getIndString" of tupleInterface).
bool TupleHasText(RuntimeObject* tuple);
// "getIndString" of tupleInterface, with the reference it gives; nil without it.
RuntimeString* TupleFieldText(RuntimeObject* tuple, int32_t field);
// The text of one field of one row: nil when there is no such row, or the row has fewer fields.
// The row is released afterwards.
RuntimeString* ListDataFieldText(RuntimeObject* provider, int32_t number, int32_t field);
