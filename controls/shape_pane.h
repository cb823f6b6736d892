// The pane of the shapes Line, Rectangle, Oval and RoundRectangle: it draws itself while it is
// visible, in language colours, from a style record that the shape's properties are mirrored
// into (the object and the pane each keep the values; the pane's are read while it exists).
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "ui/pane.h"

enum class ShapeKind { Line, Rectangle, Oval, RoundRectangle };

struct ShapeStyle {
  int32_t fillColor;
  int16_t borderWidth;
  int32_t borderColor;  // LineColor of a line, TopLeftColor of a rectangle
  int32_t bottomRightColor;
  int16_t ovalWidth;
  int16_t ovalHeight;
};

class ShapePane : public Pane {
 public:
  ShapePane(Pane* parent, PortRect bounds, ShapeKind kind, const ShapeStyle& style);

  void Paint(DrawingPort* port) override { Draw(port); }
  void DrawInto(DrawingPort* port) override { Draw(port); }

  ShapeKind kind;
  ShapeStyle style;
  // A line's end points, in window coordinates.
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

 private:
  void Draw(DrawingPort* port);
  void DrawLine(DrawingPort* port);
  void DrawRectangle(DrawingPort* port);
  void DrawRounded(DrawingPort* port);
};

// A property of a shape class mirrored from a field of its object into a field of the style.
struct MirroredShapeField {
  const char* name;
  const TypeDescriptor* type;  // Integer or Color
  size_t objectOffset;
  size_t styleOffset;
  bool isShort;  // a 16-bit field, else 32-bit
  void* setter;  // the mirrored setter, unless the class has its own
};

// Declares the properties with the mirrored accessors of the pane framework.
void AddMirroredShapeProperties(ClassRecord* classRecord, const MirroredShapeField* fields, size_t count);
// The style of a new pane: the object's values of the mirrored fields.
ShapeStyle StyleOfShape(RuntimeObject* shape, const MirroredShapeField* fields, size_t count);
