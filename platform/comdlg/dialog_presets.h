// The answers the test interface presets for the common dialogs, and the record of every
// showing. A showing takes the next preset answer (an empty one is a cancel) without showing
// the dialog; with none queued the dialog shows itself.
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

  // Records a showing and takes the next preset answer (empty for a cancel); false, leaving
  // answer as it is, when none is queued and the dialog must show itself.
  bool Show(Record record, std::optional<Answer>* answer) {
    std::lock_guard<std::mutex> guard(lock_);
    shown_.push_back(std::move(record));
    if (answers_.empty()) return false;
    *answer = std::move(answers_.front());
    answers_.pop_front();
    return true;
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
