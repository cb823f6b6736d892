// A first-in first-out run of bytes: appended at the back, taken from the front, without moving
// the rest on every take.
#pragma once

#include <cstddef>
#include <vector>

class ByteQueue {
 public:
  size_t Size() const { return bytes_.size() - head_; }
  bool Empty() const { return Size() == 0; }
  const char* Data() const { return bytes_.data() + head_; }

  void Append(const char* bytes, size_t count) { bytes_.insert(bytes_.end(), bytes, bytes + count); }

  // Removes count bytes (at most all of them) from the front.
  void Discard(size_t count) {
    head_ += count < Size() ? count : Size();
    // The taken front is given back once it is most of the storage.
    if (head_ * 2 >= bytes_.size()) {
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }

  void Clear() {
    bytes_.clear();
    head_ = 0;
  }

 private:
  std::vector<char> bytes_;
  size_t head_ = 0;
};
