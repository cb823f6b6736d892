#include "ui/pane_window_link.h"

#include <cstdint>

namespace {
constexpr const char* PaneAddressProperty = "KWPaneAddress";
}  // namespace

void LinkWindowToRecord(HWND window, [[maybe_unused]] const char* hostProperty, void* record) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  if (record)
    SetPropA(window, hostProperty, record);
  else
    RemovePropA(window, hostProperty);
#else
  SetWindowLongA(window, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(record)));
#endif
}

void* RecordOfWindow(HWND window, [[maybe_unused]] const char* hostProperty) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  return GetPropA(window, hostProperty);
#else
  return reinterpret_cast<void*>(static_cast<uintptr_t>(GetWindowLongA(window, 0)));
#endif
}

void LinkWindowToPane(HWND window, Pane* pane) { LinkWindowToRecord(window, PaneAddressProperty, pane); }

Pane* PaneOfWindow(HWND window) { return static_cast<Pane*>(RecordOfWindow(window, PaneAddressProperty)); }
