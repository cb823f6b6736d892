/*
 * Exercises the MemoryBlock runtime class. newMemoryBlock makes a zeroed block that owns its
 * bytes, and typed getters and setters read and write it at byte offsets. Any access that would
 * reach outside an owning block is ignored, and reads there give 0, nil or the empty string.
 * PtrToMemoryBlock wraps bytes the block does not own and has no size to check against. The
 * fixture registers the system classes and makes a 16-byte block for each test, unlocking it
 * afterwards; strings follow the StringFromBytes and StringRelease reference rules, and Text
 * consumes the reference of each string it is handed.
 */
#include "system/memory_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "system/system_classes.h"

namespace {

// Takes over the caller's reference. It copies the bytes with their explicit length, so embedded
// zero bytes survive, then releases the string; the caller must not use the string afterwards.
std::string Text(RuntimeString* string) {
  std::string text(StringCText(string), static_cast<size_t>(StringLength(string)));
  StringRelease(string);
  return text;
}

// An owning block of 16 bytes.
class MemoryBlockTest : public ::testing::Test {
 protected:
  // The classes must be registered before newMemoryBlock runs, or the block would not carry the
  // MemoryBlock class record checked below.
  void SetUp() override {
    RegisterSystemClasses();
    block = newMemoryBlock(16);
  }
  // Only the fixture's block is unlocked here; a test that makes more blocks unlocks them itself.
  void TearDown() override { RuntimeUnlockObject(block); }
  // Releases the test's own reference right after the setter; the reads that follow show the block
  // keeps a copy of the bytes.
  void SetString(void (*setter)(RuntimeObject*, int32_t, RuntimeString*), int32_t offset, const std::string& text) {
    RuntimeString* string = StringFromBytes(text.data(), static_cast<int32_t>(text.size()));
    setter(block, offset, string);
    StringRelease(string);
  }
  // Lets a test look at the raw bytes behind the accessors' backs, for example to check that a
  // refused write changed nothing.
  uint8_t* Data() { return static_cast<uint8_t*>(memoryBlockGetPtr(block)); }
  RuntimeObject* block = nullptr;
};

TEST_F(MemoryBlockTest, ANewBlockIsZeroAndOwnsItsBytes) {
  EXPECT_EQ(block->classRecord, FindClassByName("MemoryBlock"));
  auto* fields = reinterpret_cast<MemoryBlockObject*>(block);
  EXPECT_EQ(fields->size, 16);
  // An owns value of 1 marks a block whose bytes are freed along with the block, as the last test
  // checks.
  EXPECT_EQ(fields->owns, 1);
  for (int32_t offset = 0; offset < 16; offset++) {
    EXPECT_EQ(memoryGetByte(block, offset), 0);
    // A short needs 2 bytes, so 14 is the last offset where it fits in 16 bytes; a long or a
    // single needs 4 bytes, so the last offset is 12.
    if (offset <= 14) {
      EXPECT_EQ(memoryGetShort(block, offset), 0);
    }
    if (offset <= 12) {
      EXPECT_EQ(memoryGetLong(block, offset), 0);
      EXPECT_EQ(memoryGetSingle(block, offset), 0.0);
    }
  }
}

TEST_F(MemoryBlockTest, NumbersAreStoredInMachineOrderAtAnyOffset) {
  // Writing -1 as a short stores 0xFFFF: it reads back as 65535 unsigned and -1 signed, and both
  // of its bytes are 255.
  memorySetShort(block, 2, -1);
  EXPECT_EQ(memoryGetUShort(block, 2), 65535);
  EXPECT_EQ(memoryGetShort(block, 2), -1);
  EXPECT_EQ(memoryGetByte(block, 2), 255);
  EXPECT_EQ(memoryGetByte(block, 3), 255);
  // 258 is 0x0102, so little-endian machine order puts 2 at offset 0 and 1 at offset 1.
  memorySetLong(block, 0, 258);
  EXPECT_EQ(memoryGetByte(block, 0), 2);
  EXPECT_EQ(memoryGetByte(block, 1), 1);
  // Unaligned, and only the low bits of wider values.
  memorySetLong(block, 5, -123456789);
  EXPECT_EQ(memoryGetLong(block, 5), -123456789);
  // 0x12345 keeps only its low 16 bits, 0x2345.
  memorySetShort(block, 11, 0x12345);
  EXPECT_EQ(memoryGetUShort(block, 11), 0x2345);
  memorySetByte(block, 15, 0x1FF);
  EXPECT_EQ(memoryGetByte(block, 15), 0xFF);
  // A single holds a float, so 0.1 comes back as the nearest float widened to double, which is not
  // equal to the double 0.1.
  memorySetSingle(block, 9, 0.1);
  EXPECT_EQ(memoryGetSingle(block, 9), static_cast<double>(0.1f));
  EXPECT_NE(memoryGetSingle(block, 9), 0.1);
}

TEST_F(MemoryBlockTest, StringsAreCopiedInAndOut) {
  // Four bytes are written: the three characters and a terminating zero.
  SetString(memorySetCString, 0, "abc");
  EXPECT_EQ(memcmp(Data(), "abc\0", 4), 0);
  // A read that starts in the middle of the string runs up to the same zero byte.
  EXPECT_EQ(Text(memoryGetCString(block, 1)), "bc");
  // kept holds its own reference until Text releases it below.
  RuntimeString* kept = memoryGetCString(block, 0);
  // A Pascal string is a length byte followed by the characters, so "abc" takes offsets 4 to 7.
  SetString(memorySetPString, 4, "abc");
  EXPECT_EQ(memoryGetByte(block, 4), 3);
  EXPECT_EQ(Text(memoryGetPString(block, 4)), "abc");
  memorySetByte(block, 0, 'x');
  EXPECT_EQ(Text(kept), "abc") << "a string read before keeps its bytes";
  // A zero-length C string reads back as nil, not as an empty string.
  SetString(memorySetCString, 8, "");
  EXPECT_EQ(memoryGetCString(block, 8), nullptr);
}

// Outside an owning block nothing is read or written: reads give 0, nil or the empty string.
TEST_F(MemoryBlockTest, AccessesOutsideAnOwningBlockTouchNothing) {
  // Filling the block with 0x41 makes any stray write show up in the byte check below.
  memset(Data(), 0x41, 16);
  // 13 and 15 lie inside the block, but a 4-byte long starting there would end past byte 16. The
  // int32 extremes must be refused as well.
  const int32_t outside[] = {-1, 16, 13, 15, 0x7FFFFFFF, -2147483647 - 1};
  for (int32_t offset : outside) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(memoryGetLong(block, offset), 0);
    memorySetLong(block, offset, -1);
  }
  // A 2-byte value at 15 would need byte 16.
  for (int32_t offset : {-1, 16, 15}) {
    EXPECT_EQ(memoryGetShort(block, offset), 0);
    memorySetShort(block, offset, -1);
    memorySetSingle(block, offset, 1.5);
    EXPECT_EQ(memoryGetPtr(block, offset), nullptr);
  }
  memorySetByte(block, 16, 1);
  memorySetByte(block, -1, 1);
  EXPECT_EQ(memoryGetByte(block, 16), 0);
  SetString(memorySetCString, 13, "abc");  // needs 4 bytes, 3 are left
  // "ab" as a Pascal string needs 3 bytes, and only 2 are left from offset 14.
  SetString(memorySetPString, 14, "ab");
  // Every byte is still 0x41, so none of the refused writes touched the block.
  for (int index = 0; index < 16; index++) EXPECT_EQ(Data()[index], 0x41) << index;

  // Strings read up to the end: a C string without its zero, a count that runs past the end.
  EXPECT_EQ(Text(memoryGetCString(block, 12)), "AAAA");
  // A length byte of 200 at offset 13 counts past the end; only bytes 14 and 15 follow it, so only
  // two characters are read.
  memorySetByte(block, 13, 200);
  EXPECT_EQ(Text(memoryGetPString(block, 13)), "AA");
  // Both offsets lie outside the block, so neither read can start.
  EXPECT_EQ(memoryGetCString(block, 16), nullptr);
  EXPECT_EQ(memoryGetPString(block, -3), nullptr);

  // An empty block has no byte at all.
  RuntimeObject* empty = newMemoryBlock(-5);
  // A negative size gives a block with no bytes, so every offset is out of range.
  EXPECT_EQ(memoryGetByte(empty, 0), 0);
  memorySetByte(empty, 0, 1);
  EXPECT_EQ(memoryGetCString(empty, 0), nullptr);
  RuntimeUnlockObject(empty);
}

TEST_F(MemoryBlockTest, LongPStringsAreCutToWhatALengthByteCounts) {
  RuntimeObject* large = newMemoryBlock(300);
  // 280 characters cannot be counted by one length byte, so the count is capped at 255 and only
  // the first 255 characters are written.
  std::string text(280, 'z');
  RuntimeString* string = StringFromBytes(text.data(), static_cast<int32_t>(text.size()));
  memorySetPString(large, 0, string);
  StringRelease(string);
  EXPECT_EQ(memoryGetByte(large, 0), 255);
  EXPECT_EQ(Text(memoryGetPString(large, 0)), std::string(255, 'z'));
  // Byte 256 follows the 255th character; it is still zero, so nothing past the cap was written.
  EXPECT_EQ(memoryGetByte(large, 256), 0) << "nothing beyond the 255 bytes";
  RuntimeUnlockObject(large);
}

TEST_F(MemoryBlockTest, PointersMakeBlocksOverOthersBytes) {
  // The bytes live on the stack; the block made over them only points at them.
  uint8_t foreign[8] = {1, 2, 3, 4, 0, 0, 0, 0};
  RuntimeObject* over = PtrToMemoryBlock(foreign);
  EXPECT_EQ(memoryBlockGetPtr(over), foreign);
  // A size of 0 here means no bounds check, so the long at 0 reads bytes 01 02 03 04 as
  // 0x04030201.
  EXPECT_EQ(reinterpret_cast<MemoryBlockObject*>(over)->size, 0);
  EXPECT_EQ(memoryGetLong(over, 0), 0x04030201);  // no size to check against
  memorySetByte(over, 5, 9);
  EXPECT_EQ(foreign[5], 9);

  // Stores the address of over's bytes into the fixture's block, starting at offset 4.
  memorySetPtr(block, 4, over);
  RuntimeObject* first = memoryGetPtr(block, 4);
  RuntimeObject* second = memoryGetPtr(block, 4);
  ASSERT_NE(first, nullptr);
  // Each memoryGetPtr builds a new block over the stored address, so first and second differ but
  // both see foreign, and each must be unlocked.
  EXPECT_NE(first, second);
  EXPECT_EQ(memoryBlockGetPtr(first), foreign);
  EXPECT_EQ(memoryGetByte(second, 2), 3);
  // A nil pointer is stored as address 0, which reads back as 0 and as no block.
  memorySetPtr(block, 4, nullptr);
  EXPECT_EQ(memoryGetLong(block, 4), 0);
  EXPECT_EQ(memoryGetPtr(block, 4), nullptr);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);

  // Letting a block over another's bytes go leaves them as they were.
  RuntimeUnlockObject(over);
  // Unlocking a block that does not own its bytes neither frees them nor clears them.
  EXPECT_EQ(foreign[0], 1);
  EXPECT_EQ(foreign[5], 9);

  // A block over address 0 reads and writes nothing; nil blocks read as 0.
  RuntimeObject* none = PtrToMemoryBlock(nullptr);
  // Over address 0, reads give 0 and writes are skipped.
  EXPECT_EQ(memoryGetLong(none, 0), 0);
  memorySetLong(none, 0, 1);
  EXPECT_EQ(memoryGetCString(none, 0), nullptr);
  RuntimeUnlockObject(none);
  // A nil block itself is accepted and reads as 0.
  EXPECT_EQ(memoryGetLong(nullptr, 0), 0);
  memorySetLong(nullptr, 0, 1);
}

TEST_F(MemoryBlockTest, AnOwningBlockGivesItsBytesBackWhenItGoes) {
  int32_t before = SmallBytesInUse();
  RuntimeObject* owned = newMemoryBlock(100);
  // Only a lower bound is checked here; the exact match after unlocking shows that the owned bytes
  // were given back.
  EXPECT_GE(SmallBytesInUse(), before + 100);
  RuntimeUnlockObject(owned);
  EXPECT_EQ(SmallBytesInUse(), before);
}

}  // namespace
