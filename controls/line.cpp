#include "controls/line.h"

#include <algorithm>
#include <iterator>

#include "controls/shape_pane.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "ui/control_services.h"
#include "ui/mirrored_properties.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

namespace {

LineObject* AsLine(RuntimeObject* object) { return reinterpret_cast<LineObject*>(object); }

class LinePane : public ShapePane {
 public:
  LinePane(RuntimeObject* line, PortRect bounds, const ShapeStyle& style)
      : ShapePane(AsControl(line)->view, bounds, ShapeKind::Line, style), line_(AsLine(line)) {
    TakeEndPoints();
  }

  // Moved as a whole (by the lock layout): both end points move with it.
  void SetBounds(PortRect rect, bool redraw) override {
    int32_t dx = rect.left - bounds.left, dy = rect.top - bounds.top;
    line_->x1 += dx;
    line_->x2 += dx;
    line_->y1 += dy;
    line_->y2 += dy;
    TakeEndPoints();
    ShapePane::SetBounds(rect, redraw);
  }

  // The object's end points and width changed: the pane takes them and fits its bounds.
  void Refit() {
    TakeEndPoints();
    PortRect fitted = LineBounds(x1, y1, x2, y2, style.borderWidth);
    line_->control.bounds = fitted;
    ShapePane::SetBounds(fitted, true);
    Invalidate();
  }

 private:
  void TakeEndPoints() {
    x1 = line_->x1;
    y1 = line_->y1;
    x2 = line_->x2;
    y2 = line_->y2;
  }

  LineObject* line_;  // not counted: the control outlives its pane
};

// A new width changes the bounds as well, so that a wider line is not cut off.
void LineBorderWidthSetter(RuntimeObject* line, int32_t parameter, int32_t width);

const MirroredShapeField* LineFields(size_t* count) {
  static const MirroredShapeField fields[] = {
      {"BorderWidth", IntegerType(), offsetof(LineObject, borderWidth), offsetof(ShapeStyle, borderWidth), true,
       CodeAddress(LineBorderWidthSetter)},
      {"LineColor", ColorType(), offsetof(LineObject, lineColor), offsetof(ShapeStyle, borderColor), false, nullptr},
  };
  *count = std::size(fields);
  return fields;
}

void LineBorderWidthSetter(RuntimeObject* line, int32_t parameter, int32_t width) {
  paneShortSetter(line, parameter, width);
  if (auto* pane = line ? dynamic_cast<LinePane*>(AsControl(line)->pane) : nullptr) pane->Refit();
}

// The pane takes the end points and the width as they are: a line drawn with the width of the
// description shows whole from the start.
int32_t CreateLinePane(RuntimeObject* control) {
  LineObject* line = AsLine(control);
  line->control.bounds = LineBounds(line->x1, line->y1, line->x2, line->y2, line->borderWidth);
  size_t count = 0;
  const MirroredShapeField* fields = LineFields(&count);
  line->control.pane = new LinePane(control, line->control.bounds, StyleOfShape(control, fields, count));
  return 0;
}

}  // namespace

PortRect LineBounds(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width) {
  int32_t before = width / 2, after = width - width / 2;
  if (width <= 0) before = 0, after = 1;  // an empty line still has its one-pixel place
  return {static_cast<int16_t>(std::min(y1, y2) - before), static_cast<int16_t>(std::min(x1, x2) - before),
          static_cast<int16_t>(std::max(y1, y2) + after), static_cast<int16_t>(std::max(x1, x2) + after)};
}

void RegisterLineClass() {
  if (FindClassByName("Line")) return;
  RegisterWindowClasses();
  ClassRecord* line = DefineBuiltInClass("Line", FindClassByName("Control"), sizeof(LineObject));
  auto field = [](size_t offset) { return static_cast<uint32_t>(offset); };
  const PropertyRow properties[] = {
      {"Visible", BooleanType(), CodeAddress(controlVisibleGetter), CodeAddress(ControlVisibleSetter), 0},
      {"X1", IntegerType(), CodeAddress(IntFieldGetter), CodeAddress(linePosSetter), field(offsetof(LineObject, x1))},
      {"X2", IntegerType(), CodeAddress(IntFieldGetter), CodeAddress(linePosSetter), field(offsetof(LineObject, x2))},
      {"Y1", IntegerType(), CodeAddress(IntFieldGetter), CodeAddress(linePosSetter), field(offsetof(LineObject, y1))},
      {"Y2", IntegerType(), CodeAddress(IntFieldGetter), CodeAddress(linePosSetter), field(offsetof(LineObject, y2))},
  };
  AddProperties(line, properties);
  size_t count = 0;
  const MirroredShapeField* fields = LineFields(&count);
  AddMirroredShapeProperties(line, fields, count);
  AddCreatePaneHook(line, CreateLinePane);
}

extern "C" {

void linePosSetter(RuntimeObject* line, int32_t offset, int32_t value) {
  if (line == nullptr) return;
  IntFieldSetter(line, offset, value);
  if (auto* pane = dynamic_cast<LinePane*>(AsControl(line)->pane)) pane->Refit();
}

}  // extern "C"
