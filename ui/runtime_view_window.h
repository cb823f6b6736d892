// The view of a language window: a WindowView linked to its Window object, which keeps the
// object's bounds in step with the native window, raises the window's events and runs the close
// protocol.
#pragma once

#include "ui/window_view.h"

class RuntimeViewWindow : public WindowView {
 public:
  // Creates the native window (hidden) for the object; the view holds a reference to it.
  RuntimeViewWindow(RuntimeObject* window, const WindowViewCreation& creation);

  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void Activate() override;
  void Deactivate() override;
  PortRect SizeLimits(PortRect given) override;

  // The close protocol: CancelClose decides; true when the window closed.
  bool RequestClose();
  // Closes without asking: the controls' and the window's Close events, the controls released,
  // the panes and the native window destroyed, the object released. Windows that this one owns
  // close first, since the native owner takes its owned windows with it.
  void CloseWithoutAsking();

  // Brings the native window in line with the object: its position and size, and showing it
  // when it should be visible.
  void Synchronise();
  // Lock-edge layout of the controls after a size change, then Resized.
  void RunResized();

  RuntimeObject* window;
  RuntimeViewWindow* nextLanguageWindow = nullptr;  // newest first
  bool created = false;                             // set once the window's controls are being made: events may run

 protected:
  ~RuntimeViewWindow() override;

 private:
  void ReadBoundsFromWindow();
  bool closing = false;
  bool synchronising = false;
};

RuntimeViewWindow* FirstLanguageWindow();
// The language window of a native window, or null.
RuntimeViewWindow* LanguageWindowOf(HWND window);
// The view of a Window object when it is a language window, or null.
RuntimeViewWindow* LanguageViewOf(RuntimeObject* window);
