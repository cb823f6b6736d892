// The pane of a Canvas: a container with a "KW_Pane" window of extended style
// WS_EX_TRANSPARENT, which paints the canvas's backdrop and raises its Paint event, and passes
// the mouse to its MouseDown, MouseDrag and MouseUp events in canvas coordinates.
#pragma once

#include "ui/pane.h"

class CanvasPane : public ContainerPane {
 public:
  CanvasPane(Pane* parent, PortRect bounds);

  void Paint(DrawingPort* port) override;
  void DrawInto(DrawingPort* port) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;

  // The Graphics the canvas's Graphics property gives, held here too: when the pane goes, it is
  // cut off from the pane so that references the application keeps draw nothing.
  RuntimeObject* keptGraphics = nullptr;

 protected:
  ~CanvasPane() override;

 private:
  // The backdrop and the Paint event, drawn through a new Graphics over port.
  void PaintCanvas(DrawingPort* port);
  void RaisePointEvent(const char* name, int32_t x, int32_t y);
};
