/*
 * One global holds the current message; each scope saves the message it replaces and puts it back
 * when destroyed, so nested handling unwinds in order.
 */
#include "ui/current_message.h"

namespace {

CurrentMessage current;

}  // namespace

const CurrentMessage& TheCurrentMessage() { return current; }

CurrentMessageScope::CurrentMessageScope(HWND window, UINT message, WPARAM wParam, LPARAM lParam) : outer_(current) {
  current = {window, message, wParam, lParam, GetMessageTime(), GetMessagePos()};
}

CurrentMessageScope::~CurrentMessageScope() { current = outer_; }
