// A heading button of a list box: an engine-drawn "KW_Pane" pane over its column, showing the
// column's heading in the list's font, raised, or pushed in while its column is the sorted one.
// A click tells the list.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "ui/pane.h"

class HeadingOwner {
 public:
  virtual ~HeadingOwner() = default;
  virtual void HeadingClicked(int32_t column) = 0;
};

class HeadingButtonPane : public Pane {
 public:
  HeadingButtonPane(Pane* list, PortRect bounds, int32_t column, HeadingOwner* owner);

  // Each change repaints the button.
  void SetCaption(RuntimeString* text);
  void SetPressed(bool on);
  void SetFont(RuntimeString* name, int32_t size, int32_t style);
  bool Pressed() const { return pressed; }

  void Paint(DrawingPort* port) override { Draw(port); }
  void DrawInto(DrawingPort* port) override { Draw(port); }
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;

  const int32_t column;

 protected:
  ~HeadingButtonPane() override;

 private:
  void Draw(DrawingPort* port);

  HeadingOwner* owner;
  RuntimeString* caption = nullptr;
  bool pressed = false;
};
