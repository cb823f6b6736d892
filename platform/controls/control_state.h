// The per-window state of a control class: made when a window of the class is created, found
// by the window handle, and forgotten when the window goes (WM_NCDESTROY).
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/win32.h"

namespace kwplatform {

template <typename State>
class ControlStates {
 public:
  std::shared_ptr<State> Find(HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = states_.find(window);
    return found == states_.end() ? nullptr : found->second;
  }

  // A window procedure over the state: WM_NCCREATE makes it (State(HWND, const CREATESTRUCTA&)),
  // WM_NCDESTROY forgets it, and every message between goes to handle.
  template <LRESULT (*Handle)(State&, UINT, WPARAM, LPARAM)>
  LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto state = std::make_shared<State>(window, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
      std::lock_guard<std::mutex> guard(lock_);
      states_[window] = state;
    }
    std::shared_ptr<State> state = Find(window);
    if (!state) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      std::lock_guard<std::mutex> guard(lock_);
      states_.erase(window);
      return DefWindowProcA(window, message, wParam, lParam);
    }
    // The state stays alive while its message is handled, even if the window goes meanwhile.
    return Handle(*state, message, wParam, lParam);
  }

 private:
  std::mutex lock_;
  std::map<HWND, std::shared_ptr<State>> states_;
};

}  // namespace kwplatform
