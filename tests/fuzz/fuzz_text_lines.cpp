// Reads arbitrary files line by line through a TextInputStream and checks every line against a
// plain split of the bytes: a line ends at CR, at LF or at CR LF, also when a buffer refill falls
// between the CR and the LF, and the stream reaches its end after the last line. After some
// lines, ReadAll must give exactly the bytes left.
//
// Input: byte 0 is the number of lines read before ReadAll (0: none, every line is read with
// ReadLine), then the file's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "files/file_stream.h"
#include "files/streams.h"
#include "platform/kernel/paths.h"
#include "tests/fuzz/fuzz_support.h"

using fuzzsupport::Take;

namespace {

struct Line {
  size_t start;
  size_t length;
  size_t next;  // where the line after it starts
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = start;
    while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') stop++;
    size_t next = stop;
    if (next < text.size()) next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
    lines.push_back({start, stop - start, next});
    start = next;
  }
  return lines;
}

// The file the input is written to, removed when the fuzzer ends.
const std::string& HostPath() {
  static const std::string host = "/tmp/kw_fuzz_text_lines_" + std::to_string(getpid()) + ".txt";
  static const int removal = atexit([] { unlink(HostPath().c_str()); });
  (void)removal;
  return host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size < 1) return 0;
  const std::string& host = HostPath();
  static const std::string path = kwplatform::WindowsPathFromHostPath(host);
  const size_t linesBeforeAll = input[0];
  const std::string text(reinterpret_cast<const char*>(input + 1), size - 1);
  FILE* file = fopen(host.c_str(), "wb");
  if (file == nullptr || fwrite(text.data(), 1, text.size(), file) != text.size() || fclose(file) != 0) abort();

  auto stream = std::make_unique<FileStream>();
  if (!stream->Open(path.c_str(), 1)) abort();
  RuntimeObject* reader = NewTextInputStream(std::move(stream));
  const std::vector<Line> lines = SplitLines(text);
  size_t read = 0;
  for (; !TextInputStreamEOF(reader, 0); read++) {
    if (read == lines.size()) abort();  // more lines than the text has
    if (linesBeforeAll != 0 && read == linesBeforeAll) {
      if (Take(TextInputStreamReadAll(reader)) != text.substr(lines[read].start)) abort();
      read = lines.size();
      break;
    }
    if (Take(TextInputStreamReadLine(reader)) != text.substr(lines[read].start, lines[read].length)) abort();
  }
  if (read != lines.size() || !TextInputStreamEOF(reader, 0)) abort();
  // At the end, a line is empty and ReadAll gives nothing.
  if (!Take(TextInputStreamReadLine(reader)).empty() || !Take(TextInputStreamReadAll(reader)).empty()) abort();
  RuntimeUnlockObject(reader);
  return 0;
}
