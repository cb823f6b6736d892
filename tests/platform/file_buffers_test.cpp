// Buffered file transfers: every handle of a file in the process sees the writes of the others
// at once (reads, seeks, sizes, writes into bytes read ahead, truncation), operations by path
// see them too, and closing or flushing puts them in the host's file.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/platform/host_folder_fixture.h"

namespace {

class FileBuffersTest : public HostFolderFixture {
 protected:
  std::string ReadAt(HFILE file, LONG offset, UINT count) {
    std::string bytes(count, '\0');
    EXPECT_EQ(_llseek(file, offset, FILE_BEGIN), offset);
    UINT got = _lread(file, bytes.data(), count);
    if (got == static_cast<UINT>(HFILE_ERROR)) return "<error>";
    bytes.resize(got);
    return bytes;
  }
  bool Write(HFILE file, const std::string& bytes) {
    return _lwrite(file, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
  }
};

TEST_F(FileBuffersTest, EveryHandleOfTheFileSeesWritesNotYetMade) {
  HFILE writer = _lcreat(Windows("shared.bin").c_str(), 0);
  ASSERT_NE(writer, HFILE_ERROR);
  ASSERT_TRUE(Write(writer, "hello, world"));
  HFILE reader = _lopen(Windows("shared.bin").c_str(), OF_READ);
  ASSERT_NE(reader, HFILE_ERROR);
  EXPECT_EQ(_llseek(reader, 0, FILE_END), 12) << "the size counts the buffered bytes";
  EXPECT_EQ(ReadAt(reader, 0, 5), "hello");  // reads ahead the whole file

  // Writes through the other handle land in the bytes read ahead, and beyond the end.
  ASSERT_EQ(_llseek(writer, 7, FILE_BEGIN), 7);
  ASSERT_TRUE(Write(writer, "there"));
  EXPECT_EQ(ReadAt(reader, 5, 20), ", there");
  ASSERT_EQ(_llseek(writer, 20, FILE_BEGIN), 20);
  ASSERT_TRUE(Write(writer, "!"));
  EXPECT_EQ(ReadAt(reader, 10, 20), std::string("re\0\0\0\0\0\0\0\0!", 11)) << "the gap reads as zeros";

  // Making the end at a position truncates for every handle.
  ASSERT_EQ(_llseek(writer, 5, FILE_BEGIN), 5);
  ASSERT_EQ(_lwrite(writer, "", 0), 0u);
  EXPECT_EQ(_llseek(reader, 0, FILE_END), 5);
  EXPECT_EQ(ReadAt(reader, 0, 20), "hello");
  _lclose(reader);
  EXPECT_EQ(_lclose(writer), 0);
  EXPECT_EQ(Get("shared.bin"), "hello");
}

TEST_F(FileBuffersTest, HandlesOfCreateFileAndOfTheOldFunctionsShareTheBuffers) {
  HANDLE file =
      CreateFileA(Windows("mixed.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
  HFILE other = _lopen(Windows("mixed.bin").c_str(), OF_READWRITE);
  ASSERT_NE(other, HFILE_ERROR);
  EXPECT_EQ(ReadAt(other, 2, 3), "234");
  ASSERT_TRUE(Write(other, "ab"));  // at 5
  OVERLAPPED at = {};
  at.Offset = 4;
  char bytes[4] = {};
  ASSERT_TRUE(ReadFile(file, bytes, 4, &done, &at));
  EXPECT_EQ(std::string(bytes, done), "4ab7");
  _lclose(other);
  ASSERT_TRUE(CloseHandle(file));
  EXPECT_EQ(Get("mixed.bin"), "01234ab789");
}

TEST_F(FileBuffersTest, OperationsByPathSeeTheWrites) {
  HFILE file = _lcreat(Windows("source.txt").c_str(), 0);
  ASSERT_NE(file, HFILE_ERROR);
  ASSERT_TRUE(Write(file, "copied while open"));
  ASSERT_TRUE(CopyFileA(Windows("source.txt").c_str(), Windows("copy.txt").c_str(), FALSE));
  EXPECT_EQ(Get("copy.txt"), "copied while open");
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA(Windows("source.txt").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  EXPECT_EQ(found.nFileSizeLow, 17u);
  _lclose(file);
}

TEST_F(FileBuffersTest, FlushPutsTheWritesInTheHostFile) {
  HANDLE file = CreateFileA(Windows("flushed.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "durable", 7, &done, nullptr));
  ASSERT_TRUE(FlushFileBuffers(file));
  EXPECT_EQ(Get("flushed.bin"), "durable") << "read by the host, not through the layer";
  CloseHandle(file);
}

// An application that waits for a person leaves its files readable by other programs (a trace
// followed with tail, a document opened elsewhere); a look at the queue that does not wait
// leaves the writes buffered.
TEST_F(FileBuffersTest, WaitingForMessagesPutsTheWritesInTheHostFile) {
  HFILE file = _lcreat(Windows("trace.log").c_str(), 0);
  ASSERT_NE(file, HFILE_ERROR);
  ASSERT_TRUE(Write(file, "ready\r"));
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
  EXPECT_EQ(Get("trace.log"), "") << "still buffered";
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(Get("trace.log"), "ready\r");
  _lclose(file);
}

TEST_F(FileBuffersTest, LongSequentialTransfersKeepEveryByte) {
  // Pieces of odd sizes across many buffer lengths, written and read back through two handles.
  HFILE writer = _lcreat(Windows("long.bin").c_str(), 0);
  ASSERT_NE(writer, HFILE_ERROR);
  std::string expected;
  for (int piece = 0; piece < 20000; piece++) {
    std::string bytes(static_cast<size_t>(1 + piece % 37), static_cast<char>('a' + piece % 26));
    expected += bytes;
    ASSERT_TRUE(Write(writer, bytes));
  }
  ASSERT_TRUE(Write(writer, std::string(200000, 'z')));  // longer than a buffer: straight through
  expected += std::string(200000, 'z');
  HFILE reader = _lopen(Windows("long.bin").c_str(), OF_READ);
  std::string back;
  char bytes[53];
  for (UINT got; (got = _lread(reader, bytes, sizeof bytes)) > 0;) back.append(bytes, got);
  EXPECT_EQ(back.size(), expected.size());
  EXPECT_TRUE(back == expected);
  _lclose(reader);
  _lclose(writer);
  EXPECT_TRUE(Get("long.bin") == expected);
}

TEST_F(FileBuffersTest, AHandleOpenedForReadingRefusesWritesAtOnce) {
  Put("read-only-handle.txt", "kept");
  HFILE file = _lopen(Windows("read-only-handle.txt").c_str(), OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_lwrite(file, "x", 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(Get("read-only-handle.txt"), "kept");
}

}  // namespace
