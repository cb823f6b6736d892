// A walk through the menu loop toward the item at a path of names, one key at a time, as a
// person would use the keyboard: ChooseMenuItem and scripted runs drive it from the idle handler
// of the menu loop.
#pragma once

#include <string>
#include <vector>

#include "platform/testing/testing.h"

namespace kwtesting {

class MenuWalk {
 public:
  // leaveAtOnce: only open the bar and leave it (Esc).
  MenuWalk(std::vector<std::string> path, bool leaveAtOnce);

  // Presses the next key while the menu loop runs and tells whether it pressed one; once the
  // outcome is known it presses Esc until the loop has closed. False when no loop is running.
  bool Step();

  bool Decided() const { return decided_; }
  MenuChoice Outcome() const { return outcome_; }

 private:
  static constexpr int StepLimit = 1000;

  void Decide(MenuChoice outcome);
  bool Press(int key, MenuChoice outcome);

  std::vector<std::string> path_;
  bool decided_ = false;
  int steps_ = 0;
  MenuChoice outcome_ = MenuChoice::NotFound;
};

}  // namespace kwtesting
