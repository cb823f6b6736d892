#include "ui/pane_window_link.h"

#include <cstdint>

namespace {
constexpr const char* PaneAddressProperty = "KWPaneAddress";
}  // namespace

void LinkWindowToRecord(HWND window, const char* hostProperty, void* record) {
  // The property marks the window as one the engine linked: any other window's extra bytes are
  // its own class's (a button's state, say), never a record.
  if (record)
    SetPropA(window, hostProperty, record);
  else
    RemovePropA(window, hostProperty);
#if UINTPTR_MAX <= 0xFFFFFFFFu
  SetWindowLongA(window, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(record)));
#endif
}

void* RecordOfWindow(HWND window, const char* hostProperty) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  return GetPropA(window, hostProperty);
#else
  if (GetPropA(window, hostProperty) == nullptr) return nullptr;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(GetWindowLongA(window, 0)));
#endif
}

void LinkWindowToPane(HWND window, Pane* pane) { LinkWindowToRecord(window, PaneAddressProperty, pane); }

Pane* PaneOfWindow(HWND window) { return static_cast<Pane*>(RecordOfWindow(window, PaneAddressProperty)); }
