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

  // Keys and the mouse become the window's and its controls' events.
  bool KeyDown(int32_t key, int32_t unused, int32_t modifiers) override;
  bool WindowKeyDown(int32_t key) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseEnter() override;
  void MouseExit() override;
  // The backdrop picture, then the Paint event with a new Graphics object.
  void Paint(DrawingPort* port) override;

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
