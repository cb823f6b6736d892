#include "database/journal.h"

#include <algorithm>
#include <cstring>

#include "database/storage_format.h"

using namespace storage_format;

namespace journal {

namespace {

constexpr int32_t kRecordsPerWrite = 32;

// The two sums of the checksum. A step over 8 bytes (words x and y) makes first + x + second
// and second + y + (the new first): (first, second) times [[1, 1], [1, 2]] plus what the words
// add, all modulo 2^32. After n steps the sums are therefore the starting ones times the n-th
// power of that matrix, plus the sums the same steps make from zero.
struct Sums {
  uint32_t first, second;

  // One step over the 8 bytes at word.
  void Step(const uint8_t* word) {
    first += LoadBig32(word) + second;
    second += LoadBig32(word + 4) + first;
  }
};

struct StepMatrix {
  uint32_t a, b, c, d;  // first' = a first + b second, second' = c first + d second

  Sums Apply(Sums sums) const {
    return {a * sums.first + b * sums.second, c * sums.first + d * sums.second};
  }
  StepMatrix Then(const StepMatrix& next) const {
    return {next.a * a + next.b * c, next.a * b + next.b * d, next.c * a + next.d * c, next.c * b + next.d * d};
  }
};

// Steps in each of the parts summed side by side.
constexpr size_t kPartSteps = 256;

StepMatrix PartMatrix() {
  StepMatrix power{1, 1, 1, 2};
  for (size_t steps = 1; steps < kPartSteps; steps *= 2) power = power.Then(power);
  return power;
}

// A 32-bit checksum over whole words and the tail: fast enough to run over every page image.
// Runs of four parts are summed from zero side by side, whose additions do not wait for one
// another, and joined in order: the same checksum as one pass over the words.
uint32_t Checksum(const uint8_t* bytes, size_t count, uint32_t seed = 0) {
  static const StepMatrix partMatrix = PartMatrix();
  Sums sums{0x6A09E667 ^ seed, 0xBB67AE85};
  size_t index = 0;
  constexpr size_t kPartBytes = 8 * kPartSteps;
  for (; index + 4 * kPartBytes <= count; index += 4 * kPartBytes) {
    Sums parts[4] = {};
    const uint8_t* words = bytes + index;
    for (size_t step = 0; step < kPartBytes; step += 8)
      for (size_t part = 0; part < 4; part++) parts[part].Step(words + part * kPartBytes + step);
    for (const Sums& part : parts) {
      Sums moved = partMatrix.Apply(sums);
      sums = {moved.first + part.first, moved.second + part.second};
    }
  }
  for (; index + 8 <= count; index += 8) sums.Step(bytes + index);
  for (; index < count; index++) {
    sums.first += bytes[index] + sums.second;
    sums.second += sums.first;
  }
  return sums.first ^ (sums.second * 0x9E3779B1u);
}

// Reads the header and checks every page record; with a database, then writes the images back.
bool Replay(StorageIoFile& journal, StorageIoFile* database, uint32_t* transaction, bool expected) {
  uint8_t header[kHeaderSize];
  if (!journal.Read(0, header, kHeaderSize)) return false;
  if (LoadBig32(header) != kMagic || LoadBig32(header + 80) != Checksum(header, 80)) return false;
  if (LoadBig32(header + 16) != storage_format::kMagic) return false;
  if (expected && LoadBig32(header + 4) != *transaction) return false;
  *transaction = LoadBig32(header + 4);
  uint32_t originalLength = LoadBig32(header + 8);
  uint32_t count = LoadBig32(header + 12);
  int64_t journalLength = journal.Length();
  if (journalLength < kHeaderSize + static_cast<int64_t>(count) * kPageRecordSize) return false;

  // Every image is checked before the first is written back: a damaged journal changes nothing.
  std::vector<uint8_t> record(kPageRecordSize);
  for (int pass = 0; pass < (database ? 2 : 1); pass++) {
    for (uint32_t index = 0; index < count; index++) {
      if (!journal.Read(kHeaderSize + static_cast<int64_t>(index) * kPageRecordSize, record.data(), kPageRecordSize))
        return false;
      if (LoadBig32(record.data() + 4 + kPageSize) != Checksum(record.data(), 4 + kPageSize, *transaction))
        return false;
      int64_t offset = storage_format::kHeaderSize + static_cast<int64_t>(LoadBig32(record.data())) * kPageSize;
      if (pass == 1 && !database->Write(offset, record.data() + 4, kPageSize)) return false;
    }
  }
  if (!database) return true;
  if (!database->SetLength(originalLength) || !database->Flush()) return false;
  return database->Write(0, header + 16, storage_format::kHeaderSize) && database->Flush();
}

}  // namespace

std::string PathFor(const std::string& databasePath) { return databasePath + "-journal"; }

bool Write(StorageIoFile& journal, uint32_t transaction, int64_t originalLength, const uint8_t* originalHeader,
           const std::vector<PageImage>& pages) {
  uint8_t header[kHeaderSize];
  StoreBig32(header, kMagic);
  StoreBig32(header + 4, transaction);
  StoreBig32(header + 8, static_cast<uint32_t>(originalLength));
  StoreBig32(header + 12, static_cast<uint32_t>(pages.size()));
  memcpy(header + 16, originalHeader, storage_format::kHeaderSize);
  StoreBig32(header + 80, Checksum(header, 80));
  if (!journal.Write(0, header, kHeaderSize)) return false;

  std::vector<uint8_t> buffer;
  int64_t offset = kHeaderSize;
  for (size_t first = 0; first < pages.size(); first += kRecordsPerWrite) {
    size_t last = std::min(pages.size(), first + kRecordsPerWrite);
    buffer.resize((last - first) * kPageRecordSize);
    uint8_t* record = buffer.data();
    for (size_t index = first; index < last; index++, record += kPageRecordSize) {
      StoreBig32(record, pages[index].number);
      memcpy(record + 4, pages[index].bytes, kPageSize);
      StoreBig32(record + 4 + kPageSize, Checksum(record, 4 + kPageSize, transaction));
    }
    if (!journal.Write(offset, buffer.data(), static_cast<int32_t>(buffer.size()))) return false;
    offset += static_cast<int64_t>(buffer.size());
  }
  return journal.Flush();
}

bool Hot(StorageIoFile& journal, uint32_t flag, uint32_t headerTransaction, uint32_t* transaction) {
  if (!Replay(journal, nullptr, transaction, false)) return false;
  return flag ? *transaction == headerTransaction : *transaction > headerTransaction;
}

bool Restore(StorageIoFile& journal, StorageIoFile& database, uint32_t transaction) {
  return Replay(journal, &database, &transaction, true);
}

}  // namespace journal
