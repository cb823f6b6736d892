// Records and sort keys: fields of a data record, the value blocks callers pass records in,
// and the byte-string keys that order every tree.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "database/storage_format.h"

using ByteString = std::vector<uint8_t>;
// Field ids whose key parts, in order, make a data record's key (at most 255).
using KeyFieldList = std::vector<uint8_t>;

// One field of a value block: its id, its type code and where its 8-byte slot begins. A slot
// holds an int16_t (smallint), int32_t (integer, large-value reference), RuntimeString*
// (varchar, binary chunk), float, double, three int16_t (date, time) or one byte (boolean).
struct FieldFormat {
  uint8_t fieldId;
  uint8_t typeCode;
  int32_t slotOffset;
};

// Where one field's value lies in a record.
struct FieldLocation {
  uint8_t typeCode = 0;  // 0: the record has no such field
  const uint8_t* value = nullptr;
  int32_t size = 0;  // bytes of the value, including a string's 4-byte length
};

// Fixed value sizes by type code; 0 for the strings (4-byte length, then the bytes) and -1 for
// codes that are not stored.
constexpr int32_t FixedSize(uint8_t typeCode) {
  switch (typeCode) {
    case storage_format::kSmallInt:
      return 2;
    case storage_format::kInteger:
    case storage_format::kFloat:
    case storage_format::kLongVarChar:
    case storage_format::kLongVarBinary:
      return 4;
    case storage_format::kDouble:
      return 8;
    case storage_format::kDate:
    case storage_format::kTime:
      return 6;
    case storage_format::kBoolean:
      return 1;
    case storage_format::kVarChar:
    case storage_format::kBinaryChunk:
      return 0;
    default:
      return -1;
  }
}

// FixedSize of every type code, looked up rather than worked out for each field of a record.
inline constexpr std::array<int8_t, 256> kFixedSizes = [] {
  std::array<int8_t, 256> sizes{};
  for (int code = 0; code < 256; code++)
    sizes[static_cast<size_t>(code)] = static_cast<int8_t>(FixedSize(static_cast<uint8_t>(code)));
  return sizes;
}();

// The size of a value of the given type that starts at value, with available bytes left in
// the record; -1 for an unknown type code or a value running past the record.
inline int32_t FieldValueSize(uint8_t typeCode, const uint8_t* value, int32_t available) {
  int32_t size = kFixedSizes[typeCode];
  if (size < 0) return -1;
  if (size == 0) {
    if (available < 4) return -1;
    uint32_t length = storage_format::LoadBig32(value);
    if (length > static_cast<uint32_t>(available - 4)) return -1;
    size = 4 + static_cast<int32_t>(length);
  }
  return size <= available ? size : -1;
}

// Whether the fields of a data record of length bytes are well formed: known type codes and
// values that end exactly at the record's end. Records failing this are never stored.
bool RecordFieldsValid(const uint8_t* record, int32_t length);

// The first field with the given id; typeCode 0 when there is none.
FieldLocation FindField(const uint8_t* record, int32_t length, uint8_t fieldId);
// The same for a record known to be well formed (RecordFieldsValid), as every record of a page
// in the cache is: its fields are walked without checking their sizes again.
inline FieldLocation FindFieldOfValid(const uint8_t* record, int32_t length, uint8_t fieldId) {
  int32_t offset = storage_format::kRecordFields;
  while (offset < length) {
    uint8_t typeCode = record[offset + 1];
    const uint8_t* value = record + offset + 2;
    int32_t size = kFixedSizes[typeCode];
    if (size == 0) size = 4 + static_cast<int32_t>(storage_format::LoadBig32(value));
    if (size < 0) break;
    if (record[offset] == fieldId) return FieldLocation{typeCode, value, size};
    offset += 2 + size;
  }
  return FieldLocation{};
}
// Calls visit(fieldId, location) for the fields of a data record in their order while it
// returns true; a damaged field ends the record.
template <typename Visit>
void ForEachField(const uint8_t* record, int32_t length, Visit visit) {
  int32_t offset = storage_format::kRecordFields;
  while (offset + 2 <= length) {
    uint8_t typeCode = record[offset + 1];
    int32_t size = FieldValueSize(typeCode, record + offset + 2, length - offset - 2);
    if (size < 0 || !visit(record[offset], FieldLocation{typeCode, record + offset + 2, size})) return;
    offset += 2 + size;
  }
}

// Keys. A missing field gives 0x00; a present one 0x01 followed by its ordered form.
void AppendKeyPart(ByteString* key, const FieldLocation& field);
// The key of a data record: the 4 bytes of its record id when the list is empty.
void RecordKey(const uint8_t* record, int32_t length, const KeyFieldList& keyFields, ByteString* key);
// The key of a directory entry: 0x01 0x01, the sort weight of each name byte, 0x00.
void DirectoryKey(const uint8_t* name, int32_t length, ByteString* key);
// The separator key of an interior entry, or one of the keys above by the page kind.
void EntryKey(uint32_t pageKind, const uint8_t* entry, const KeyFieldList& keyFields, ByteString* key);
// The order of a well-formed data record's key against key (-1, 0 or 1), without making the
// record's key.
int CompareRecordKey(const uint8_t* record, int32_t length, const KeyFieldList& keyFields, const uint8_t* key,
                     size_t keyLength);
// The order of a page entry's key against key (-1, 0 or 1), computing it in scratch only when it
// is not stored as it is.
int CompareEntryKey(uint32_t pageKind, const uint8_t* entry, const KeyFieldList& keyFields, const ByteString& key,
                    ByteString* scratch);
// The first 8 bytes of a key as a big-endian number, zero past the key's end: keys whose
// prefixes differ are in the order of their prefixes; equal prefixes leave the order open.
uint64_t KeyPrefix(const uint8_t* key, size_t length);
inline uint64_t KeyPrefix(const ByteString& key) { return KeyPrefix(key.data(), key.size()); }
// The prefix of a page entry's key, made without making the key; with length, also the key's
// length when it is at most 8 bytes (the prefix is then the whole key, zero-padded), else 9.
uint64_t EntryKeyPrefix(uint32_t pageKind, const uint8_t* entry, const uint8_t* keyFields, size_t fieldCount,
                        size_t* length = nullptr);
inline uint64_t EntryKeyPrefix(uint32_t pageKind, const uint8_t* entry, const KeyFieldList& keyFields,
                               size_t* length = nullptr) {
  return EntryKeyPrefix(pageKind, entry, keyFields.data(), keyFields.size(), length);
}
// Unsigned byte order; a prefix sorts first.
int CompareKeys(const uint8_t* a, size_t lengthA, const uint8_t* b, size_t lengthB);
inline int CompareKeys(const ByteString& a, const ByteString& b) {
  return CompareKeys(a.data(), a.size(), b.data(), b.size());
}

// A record of the value block's fields in format order (formats of unknown type are left
// out), with zero status, stamp and record id. False when it cannot be expressed (a string
// too long for a record).
bool encodeRecord(const uint8_t* valueBlock, const FieldFormat* formats, int32_t count, ByteString* record);
// The key the record of the same value block would have.
bool encodeKey(const uint8_t* valueBlock, const FieldFormat* formats, int32_t count, const KeyFieldList& keyFields,
               ByteString* key);

// Fills the slots of formats from the record as an equal-key scan delivers them: a smallint slot
// takes a smallint or the low 16 bits of an integer, an integer slot an integer or a widened
// smallint (else 0); a string slot a varchar or binary chunk (else the empty string); other
// slots are left as they are.
void DecodeFields(const uint8_t* record, int32_t length, const FieldFormat* formats, int32_t count,
                  uint8_t* valueBlock);
