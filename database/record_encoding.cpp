/*
 * Turns value blocks into data records, turns records into byte-string sort keys, and compares
 * keys and takes their prefixes. encodeRecord writes a zeroed header, then each slot as id, type
 * code and big-endian value, and finally stores the record's length in the first two bytes.
 * RecordKey, EntryKeyPrefix and CompareRecordKey all walk the key fields through EmitKeyPart.
 * Building a key, taking its first bytes and comparing without building it therefore agree on one
 * order. EntryKey and CompareEntryKey choose the key by page kind: interior entries store it,
 * directory entries derive it from the name, and data records derive it from fields or record id.
 * DecodeFields copies record values back into slots.
 */
#include "database/record_encoding.h"

#include <algorithm>
#include <cstring>

#include "core/runtime_string.h"

using namespace storage_format;

// Sort weight of each byte value. Varchar, binary chunk and directory-name keys use the weight in
// place of the byte, so those keys compare by weight under plain unsigned byte order.
const std::array<uint8_t, 256> storage_format::SortWeights = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,   // 00
    16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,   // 10
    32,  34,  35,  40,  41,  42,  43,  44,  47,  48,  49,  50,  51,  52,  53,  54,   // 20
    55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,   // 30
    71,  72,  88,  90,  94,  96,  106, 110, 112, 114, 125, 127, 129, 131, 133, 137,  // 40
    153, 155, 157, 159, 162, 164, 174, 176, 178, 180, 184, 186, 187, 188, 189, 190,  // 50
    191, 79,  89,  92,  95,  101, 107, 111, 113, 119, 126, 128, 130, 132, 135, 144,  // 60
    154, 156, 158, 160, 163, 169, 175, 177, 179, 181, 185, 192, 193, 194, 195, 196,  // 70
    76,  78,  91,  97,  134, 141, 168, 80,  81,  82,  83,  84,  85,  93,  102, 103,  // 80
    104, 105, 121, 122, 123, 124, 136, 145, 146, 147, 148, 149, 170, 171, 172, 173,  // 90
    197, 198, 199, 200, 201, 202, 203, 161, 204, 205, 206, 207, 208, 209, 86,  143,  // A0
    210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 87,  150,  // B0
    224, 225, 226, 227, 228, 229, 230, 36,  37,  231, 33,  74,  77,  142, 151, 152,  // C0
    232, 233, 38,  39,  45,  46,  234, 235, 182, 183, 236, 237, 238, 239, 108, 109,  // D0
    240, 241, 242, 243, 244, 75,  99,  73,  100, 98,  115, 117, 118, 116, 138, 140,  // E0
    245, 139, 165, 167, 166, 120, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255,  // F0
};

namespace {

// Hands the bytes of a field's key part to emit, one at a time, while emit returns true: 0x00
// for a missing field, else 0x01 and the ordered form of the value. Making a key and comparing
// a record's key without making it share this.
template <typename Emit>
bool EmitKeyPart(const FieldLocation& field, Emit&& emit) {
  // A missing field emits only 0x00, which sorts before the 0x01 of any present field, so records
  // lacking a key field come first on that field.
  if (field.typeCode == 0) return emit(0x00);
  if (!emit(0x01)) return false;
  const uint8_t* value = field.value;
  switch (field.typeCode) {
    case kSmallInt:
    case kInteger:
    case kLongVarChar:
    case kLongVarBinary:
      // Two's complement with the sign bit inverted.
      if (!emit(static_cast<uint8_t>(value[0] ^ 0x80))) return false;
      // Stored values are big-endian (encodeRecord writes them so), so after the flip unsigned
      // byte order follows signed order. For example, smallint -1 (FF FF) becomes 7F FF and 1 (00
      // 01) becomes 80 01.
      for (int32_t index = 1; index < field.size; index++)
        if (!emit(value[index])) return false;
      return true;
    case kVarChar:
    case kBinaryChunk:
      // Starts at index 4 to skip the string's length and emits only the weights of its bytes.
      for (int32_t index = 4; index < field.size; index++)
        if (!emit(SortWeights[value[index]])) return false;
      // Closes the string's part; without it, the next key field's bytes would run straight on
      // from the weights and be compared against another record's text.
      return emit(0x00);
    case kFloat:
    case kDouble: {
      // Negative numbers inverted, positive ones with the sign bit set.
      bool negative = value[0] & 0x80;
      for (int32_t index = 0; index < field.size; index++) {
        uint8_t byte = value[index];
        // Example for a float: 1.0 (3F 80 00 00) becomes BF 80 00 00. -1.0 (BF 80 00 00) becomes
        // 40 7F FF FF, below it, and -2.0 (C0 00 00 00) becomes 3F FF FF FF, lower still.
        if (!emit(negative ? static_cast<uint8_t>(~byte) : index == 0 ? static_cast<uint8_t>(byte | 0x80) : byte))
          return false;
      }
      return true;
    }
    default:  // date, time and boolean order as stored
      for (int32_t index = 0; index < field.size; index++)
        if (!emit(value[index])) return false;
      return true;
  }
}

// Reads a T at a byte offset of the value block through memcpy, so the slot needs no alignment for
// T.
template <typename T>
T LoadSlot(const uint8_t* valueBlock, int32_t offset) {
  T value;
  memcpy(&value, valueBlock + offset, sizeof value);
  return value;
}

template <typename T>
void StoreSlot(uint8_t* valueBlock, int32_t offset, T value) {
  memcpy(valueBlock + offset, &value, sizeof value);
}

}  // namespace

// Each field needs its two header bytes (id, type code) and a value that FieldValueSize accepts
// within the bytes left. Any value running past length gives -1, so the last field must end
// exactly at length. A record of exactly kRecordFields bytes, with no fields, passes.
bool RecordFieldsValid(const uint8_t* record, int32_t length) {
  int32_t offset = kRecordFields;
  if (length < offset) return false;
  while (offset < length) {
    if (length - offset < 2) return false;
    int32_t size = FieldValueSize(record[offset + 1], record + offset + 2, length - offset - 2);
    if (size < 0) return false;
    offset += 2 + size;
  }
  return true;
}

// The visitor returns false on the first match, so later fields with the same id are ignored. A
// damaged field ends the walk and leaves typeCode 0.
FieldLocation FindField(const uint8_t* record, int32_t length, uint8_t fieldId) {
  FieldLocation found;
  ForEachField(record, length, [&](uint8_t id, const FieldLocation& field) {
    if (id == fieldId) found = field;
    return id != fieldId;
  });
  return found;
}

// The emitter never stops early, so every byte of the part is appended.
void AppendKeyPart(ByteString* key, const FieldLocation& field) {
  EmitKeyPart(field, [key](uint8_t byte) {
    key->push_back(byte);
    return true;
  });
}

void RecordKey(const uint8_t* record, int32_t length, const KeyFieldList& keyFields, ByteString* key) {
  key->clear();
  // With no key fields, the key is the 4 record-id bytes as stored, ordered like any other key by
  // unsigned bytes.
  if (keyFields.empty()) {
    key->insert(key->end(), record + kRecordId, record + kRecordId + 4);
    return;
  }
  // FindField checks sizes, so this also handles records not yet known to be well formed, such as
  // one just built by encodeKey.
  for (uint8_t fieldId : keyFields) AppendKeyPart(key, FindField(record, length, fieldId));
}

// Emits the same bytes that EntryKeyPrefix produces for a directory entry, so a prefix taken from
// the entry agrees with this key.
void DirectoryKey(const uint8_t* name, int32_t length, ByteString* key) {
  key->clear();
  key->push_back(0x01);
  key->push_back(0x01);
  for (int32_t index = 0; index < length; index++) key->push_back(SortWeights[name[index]]);
  key->push_back(0x00);
}

void EntryKey(uint32_t pageKind, const uint8_t* entry, const KeyFieldList& keyFields, ByteString* key) {
  int32_t length = LoadBig16(entry + kEntryLength);
  if (pageKind == kInteriorPage) {
    // An interior entry stores its key from kInteriorKey to the entry's end, the length being the
    // big-endian 16 bits at kEntryLength.
    key->assign(entry + kInteriorKey, entry + length);
  } else if (pageKind == kDirectoryLeaf) {
    // The name runs from kDirectoryName to the end of the entry.
    DirectoryKey(entry + kDirectoryName, length - kDirectoryName, key);
  } else {
    RecordKey(entry, length, keyFields, key);
  }
}

int CompareRecordKey(const uint8_t* record, int32_t length, const KeyFieldList& keyFields, const uint8_t* key,
                     size_t keyLength) {
  // Record-id keys are compared straight from the record, with no copy.
  if (keyFields.empty()) return CompareKeys(record + kRecordId, 4, key, keyLength);
  // at counts the record key's bytes emitted so far, and order keeps the result of the last byte
  // compared.
  size_t at = 0;
  int order = 0;
  auto compare = [&](uint8_t byte) {
    // A key that ends first is a prefix of the record's: the record's sorts after it.
    order = at == keyLength ? 1 : byte < key[at] ? -1 : byte > key[at] ? 1 : 0;
    at++;
    return order == 0;
  };
  for (uint8_t fieldId : keyFields)
    if (!EmitKeyPart(FindFieldOfValid(record, length, fieldId), compare)) return order;
  // Every byte of the record's key matched. If key still has bytes left, the record's key is a
  // prefix of it and sorts first.
  return at < keyLength ? -1 : 0;
}

int CompareEntryKey(uint32_t pageKind, const uint8_t* entry, const KeyFieldList& keyFields, const ByteString& key,
                    ByteString* scratch) {
  // Interior keys are compared in place within the entry.
  if (pageKind == kInteriorPage)
    return CompareKeys(entry + kInteriorKey, LoadBig16(entry + kEntryLength) - kInteriorKey, key.data(), key.size());
  if (pageKind == kDataLeaf)
    return CompareRecordKey(entry, LoadBig16(entry + kEntryLength), keyFields, key.data(), key.size());
  // Other page kinds, directory leaves among them, build their key in scratch, overwriting
  // whatever it held.
  EntryKey(pageKind, entry, keyFields, scratch);
  return CompareKeys(*scratch, key);
}

uint64_t KeyPrefix(const uint8_t* key, size_t length) {
  if (length >= 8) {
    uint64_t bytes;
    memcpy(&bytes, key, 8);
    return __builtin_bswap64(bytes);  // the first byte most significant
  }
  uint64_t prefix = 0;
  // A key shorter than 8 bytes is padded with zero bytes on the right; for example, key 01 02
  // gives 0x0102000000000000.
  for (size_t index = 0; index < 8; index++) prefix = prefix << 8 | (index < length ? key[index] : 0);
  return prefix;
}

uint64_t EntryKeyPrefix(uint32_t pageKind, const uint8_t* entry, const uint8_t* keyFields, size_t fieldCount,
                        size_t* length) {
  int32_t entryLength = LoadBig16(entry + kEntryLength);
  if (pageKind == kInteriorPage) {
    auto keyLength = static_cast<size_t>(entryLength - kInteriorKey);
    // A key longer than 8 bytes reports 9; for example, a 12-byte separator gives 9.
    if (length) *length = std::min<size_t>(keyLength, 9);
    return KeyPrefix(entry + kInteriorKey, keyLength);
  }
  // One byte past the prefix tells a key of 8 bytes from a longer one.
  uint8_t bytes[9] = {};
  size_t count = 0;
  // Refuses more bytes once the ninth is stored. The ninth byte only shows that the key is longer
  // than 8.
  auto emit = [&](uint8_t byte) {
    bytes[count++] = byte;
    return count < 9;
  };
  if (pageKind == kDirectoryLeaf) {
    // 0x01 0x01, the weights of the name, 0x00.
    int32_t nameLength = entryLength - kDirectoryName;
    if (emit(0x01) && emit(0x01)) {
      int32_t index = 0;
      while (index < nameLength && emit(SortWeights[entry[kDirectoryName + index]])) index++;
      // If the weights fill the buffer first, the loop ends early and the closing 0x00 is skipped.
      // For example, a 7-byte name gives 2 + 7 = 9 bytes and a length of 9.
      if (index == nameLength) emit(0x00);
    }
  } else if (fieldCount == 0) {
    // A record-id key is always the 4 bytes at kRecordId.
    if (length) *length = 4;
    return KeyPrefix(entry + kRecordId, 4);
  } else {
    // Stops at the first field once emit has taken the ninth byte.
    for (size_t index = 0; index < fieldCount; index++)
      if (!EmitKeyPart(FindFieldOfValid(entry, entryLength, keyFields[index]), emit)) break;
  }
  if (length) *length = count;
  // Only the first 8 bytes form the prefix; count, which may be 9, is reported separately.
  return KeyPrefix(bytes, std::min<size_t>(count, 8));
}

int CompareKeys(const uint8_t* a, size_t lengthA, const uint8_t* b, size_t lengthB) {
  size_t common = lengthA < lengthB ? lengthA : lengthB;
  // With common 0, memcmp is not called, so the possibly null data pointer of an empty ByteString
  // is never passed to it.
  int order = common ? memcmp(a, b, common) : 0;
  if (order) return order < 0 ? -1 : 1;
  // Equal common bytes leave the shorter key first; for example, 01 02 against 01 02 03 gives -1.
  return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

bool encodeRecord(const uint8_t* valueBlock, const FieldFormat* formats, int32_t count, ByteString* record) {
  // The header stays zero until the length is written last, once the record's size is known.
  record->assign(kRecordFields, 0);
  for (int32_t index = 0; index < count; index++) {
    const FieldFormat& format = formats[index];
    int32_t size = FixedSize(format.typeCode);
    // Type codes that FixedSize does not know are skipped, so their slots are never read.
    if (size < 0) continue;
    const int32_t slot = format.slotOffset;
    uint8_t value[8];
    const uint8_t* text = nullptr;
    int32_t textLength = 0;
    switch (format.typeCode) {
      case kSmallInt:
        // Slots hold native values, while records hold big-endian ones, the form that EmitKeyPart
        // orders.
        StoreBig16(value, static_cast<uint16_t>(LoadSlot<int16_t>(valueBlock, slot)));
        break;
      case kInteger:
      case kLongVarChar:
      case kLongVarBinary:
        StoreBig32(value, static_cast<uint32_t>(LoadSlot<int32_t>(valueBlock, slot)));
        break;
      case kFloat:
        StoreBig32(value, LoadSlot<uint32_t>(valueBlock, slot));
        break;
      case kDouble: {
        // The double's bits are split into a high word then a low word, giving all 8 bytes
        // big-endian.
        uint64_t bits = LoadSlot<uint64_t>(valueBlock, slot);
        StoreBig32(value, static_cast<uint32_t>(bits >> 32));
        StoreBig32(value + 4, static_cast<uint32_t>(bits));
        break;
      }
      case kDate:
      case kTime:
        for (int part = 0; part < 3; part++)
          StoreBig16(value + 2 * part, static_cast<uint16_t>(LoadSlot<int16_t>(valueBlock, slot + 2 * part)));
        break;
      case kBoolean:
        // Any non-zero byte is stored as 1.
        value[0] = valueBlock[slot] != 0;
        break;
      // Only the 4-byte length goes into value; the text bytes are appended after the field
      // header.
      default: {  // varchar, binary chunk
        const RuntimeString* string = LoadSlot<const RuntimeString*>(valueBlock, slot);
        text = reinterpret_cast<const uint8_t*>(StringCText(string));
        textLength = StringLength(string);
        StoreBig32(value, static_cast<uint32_t>(textLength));
        size = 4;
        break;
      }
    }
    // The 16-bit length header cannot describe more than 0xFFFF bytes, so such a record fails; for
    // example, a varchar of 70000 bytes.
    if (record->size() + 2 + size + static_cast<size_t>(textLength) > 0xFFFF) return false;
    record->push_back(format.fieldId);
    record->push_back(format.typeCode);
    record->insert(record->end(), value, value + size);
    if (textLength) record->insert(record->end(), text, text + textLength);
  }
  StoreBig16(record->data(), static_cast<uint32_t>(record->size()));
  return true;
}

bool encodeKey(const uint8_t* valueBlock, const FieldFormat* formats, int32_t count, const KeyFieldList& keyFields,
               ByteString* key) {
  // The record is built in a local buffer and dropped after keying. With an empty key list, the
  // key is its four zero record-id bytes.
  ByteString record;
  if (!encodeRecord(valueBlock, formats, count, &record)) return false;
  RecordKey(record.data(), static_cast<int32_t>(record.size()), keyFields, key);
  return true;
}

void DecodeFields(const uint8_t* record, int32_t length, const FieldFormat* formats, int32_t count,
                  uint8_t* valueBlock) {
  for (int32_t index = 0; index < count; index++) {
    const FieldFormat& format = formats[index];
    // Each field is found by id, so formats may list fields in any order. A missing field reads as
    // typeCode 0 and gives 0 or an empty string below.
    FieldLocation field = FindField(record, length, format.fieldId);
    int32_t number = 0;
    // Big-endian values are read back with their sign; for example, smallint FF FE gives -2.
    if (field.typeCode == kSmallInt) number = static_cast<int16_t>(LoadBig16(field.value));
    if (field.typeCode == kInteger) number = static_cast<int32_t>(LoadBig32(field.value));
    bool numeric = field.typeCode == kSmallInt || field.typeCode == kInteger;
    switch (format.typeCode) {
      case kSmallInt:
        // An integer put into a smallint slot keeps its low 16 bits; for example, 70000 becomes
        // 4464.
        StoreSlot<int16_t>(valueBlock, format.slotOffset, static_cast<int16_t>(numeric ? number : 0));
        break;
      case kInteger:
        StoreSlot<int32_t>(valueBlock, format.slotOffset, numeric ? number : 0);
        break;
      case kVarChar:
      case kBinaryChunk: {
        // The slot's current string is passed to StringMakeFromBytes by address, and whatever it
        // leaves there is stored back into the slot.
        RuntimeString* string = LoadSlot<RuntimeString*>(valueBlock, format.slotOffset);
        bool text = field.typeCode == kVarChar || field.typeCode == kBinaryChunk;
        // Skips the 4-byte length to reach the text; a field of another type passes nullptr and 0.
        StringMakeFromBytes(&string, text ? field.value + 4 : nullptr, text ? field.size - 4 : 0);
        StoreSlot<RuntimeString*>(valueBlock, format.slotOffset, string);
        break;
      }
      default:
        break;
    }
  }
}
