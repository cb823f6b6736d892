// The answers the test interface presets for a headless common dialog, and the record of every
// showing. Each showing takes the next answer; an empty answer, or none left, is a cancel.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace kwplatform {

template <typename Answer, typename Record>
class DialogPresets {
 public:
  void Preset(std::optional<Answer> answer) {
    std::lock_guard<std::mutex> guard(lock_);
    answers_.push_back(std::move(answer));
  }

  // Records a showing and takes its answer (none for a cancel).
  std::optional<Answer> Show(Record record) {
    std::lock_guard<std::mutex> guard(lock_);
    shown_.push_back(std::move(record));
    if (answers_.empty()) return std::nullopt;
    std::optional<Answer> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  std::vector<Record> Shown() {
    std::lock_guard<std::mutex> guard(lock_);
    return shown_;
  }

  // Forgets the showings and the answers not yet taken.
  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    shown_.clear();
    answers_.clear();
  }

 private:
  std::mutex lock_;
  std::deque<std::optional<Answer>> answers_;
  std::vector<Record> shown_;
};

}  // namespace kwplatform
