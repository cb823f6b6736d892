// The top-level pane: a container over a "KWWindow" window (or an MDI child), holding the
// window's remembered focus, its activity, its kind and the flags the main loop synchronises.
// Language windows extend it with their object and events (RuntimeViewWindow).
#pragma once

#include <map>
#include <string>

#include "ui/pane.h"

// What a window view is made from: the client area (on the screen, or in the MDI client), the
// kind of the frame table and the design flags.
struct WindowViewCreation {
  const char* title;
  PortRect bounds;
  int32_t kind;
  bool closeBox;
  bool growIcon;
  bool zoomIcon;
};

class WindowView : public ContainerPane {
 public:
  // A plain view: the window (hidden) for a client area of width x height at (x, y) on the
  // screen, with the style given; the view's own bounds are its client area, (0, 0) at the top
  // left.
  WindowView(const char* title, DWORD style, DWORD extendedStyle, int32_t x, int32_t y, int32_t width, int32_t height);
  // A view of the frame table: its style comes from the kind; in MDI mode a window without the
  // popup style is an MDI child; a modal kind goes on the modal stack.
  explicit WindowView(const WindowViewCreation& creation);

  // The window procedure's share of each message; true when the view answered it (result).
  virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Activation and deactivation of the window.
  virtual void Activate();
  virtual void Deactivate();

  // Closes the children and the view, and destroys the window.
  void CloseView();

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;

  // The window's share of the input conventions (language windows raise their events): a key
  // the focused pane did not take, true when handled; the cursor entering and leaving the
  // client area.
  virtual bool WindowKeyDown(int32_t) { return false; }
  virtual void MouseEnter() {}
  virtual void MouseExit() {}

  // The back colour the view keeps; changing it or its set flag invalidates the window.
  void SetBackColor(int32_t colour, bool set);
  // The back colour, when one is set.
  bool BackgroundColor(uint32_t* colour) override;

  // The size limits as a rectangle (minimum height, minimum width, maximum height, maximum
  // width); a limit of 0 leaves the value given unchanged. Plain views have none.
  virtual PortRect SizeLimits(PortRect given) { return given; }

  bool IsMdiChild() const { return mdiChild; }
  WindowView* NextView() const { return nextView; }

  Pane* rememberedFocus = nullptr;  // refocused when the window is activated again
  bool active = false;
  uint8_t kind = 8;           // of the frame table; a plain view counts as a document window
  bool windowVisible = true;  // shown by the next synchronisation when its window is hidden
  bool growIcon = false;
  bool hasMenuBar = false;
  int32_t backColor = 0xFFFFFF;
  bool backColorSet = false;
  bool sizeSetByCode = false;  // Width or Height was set by code: synchronising runs Resized
  // Cleared when the view dies: the owner's field that points to this view, and the address of
  // the application variable that holds the window.
  WindowView** ownerViewField = nullptr;
  RuntimeObject** instanceVariable = nullptr;
  std::map<std::string, int32_t> properties;  // name-to-integer property bag
  RuntimeString* title = nullptr;

 protected:
  ~WindowView() override;

 private:
  void LinkView();
  // WM_SETCURSOR over the client area: the capture pane, the application's cursor, the panes
  // under the point, else the arrow.
  void SelectCursor();
  WindowView* nextView = nullptr;  // the list of all views, newest first
  bool mdiChild = false;
};

// The window view at the root of the pane's tree, or null.
WindowView* WindowViewOf(Pane* pane);
// The view of a "KWWindow" window or an MDI child, or null.
WindowView* WindowViewOfWindow(HWND window);
// The view a window belongs to: its own, or that of the nearest ancestor it is a child window
// of. Null for a window outside the engine's views (an owned popup is not part of its owner).
WindowView* ViewContainingWindow(HWND window);
// The newest view; NextView walks the rest.
WindowView* FirstView();

// Registers "KWWindow" and "KW_Pane".
void RegisterPaneWindowClasses();
