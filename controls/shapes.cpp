/*
 * Registers the Rectangle, Oval and RoundRectangle classes as built-in subclasses of RectControl
 * and makes each one's pane when its control gets one. Each kind has a static table that pairs a
 * property with its field in the object and its field in ShapeStyle. Registration turns that table
 * into mirrored properties, and the create-pane hook copies the object's current values into the
 * new pane's style. A register call for a class whose name is already known does nothing, so each
 * call may run more than once.
 */
#include "controls/shapes.h"

#include <iterator>

#include "controls/shape_pane.h"
#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

namespace {

// A null setter makes AddMirroredShapeProperties choose the mirrored 16- or 32-bit setter by
// isShort.
#define KW_SHAPE_FIELD(name, type, Object, field, styleField, isShort) \
  { name, type, offsetof(Object, field), offsetof(ShapeStyle, styleField), isShort, nullptr }

// The table goes out through the return value and its length through count; being a function-local
// static, it is built on the first call and the same pointer comes back every time.
const MirroredShapeField* RectangleFields(size_t* count) {
  static const MirroredShapeField fields[] = {
      KW_SHAPE_FIELD("FillColor", ColorType(), RectangleObject, fillColor, fillColor, false),
      KW_SHAPE_FIELD("BorderWidth", IntegerType(), RectangleObject, borderWidth, borderWidth, true),
      KW_SHAPE_FIELD("TopLeftColor", ColorType(), RectangleObject, topLeftColor, borderColor, false),
      KW_SHAPE_FIELD("BottomRightColor", ColorType(), RectangleObject, bottomRightColor, bottomRightColor, false),
  };
  *count = std::size(fields);
  return fields;
}

const MirroredShapeField* OvalFields(size_t* count) {
  static const MirroredShapeField fields[] = {
      KW_SHAPE_FIELD("FillColor", ColorType(), OvalObject, fillColor, fillColor, false),
      KW_SHAPE_FIELD("BorderWidth", IntegerType(), OvalObject, borderWidth, borderWidth, true),
      KW_SHAPE_FIELD("BorderColor", ColorType(), OvalObject, borderColor, borderColor, false),
  };
  *count = std::size(fields);
  return fields;
}

// OvalWidth and OvalHeight are 16-bit like BorderWidth; for the inner fill DrawRounded shrinks
// them by twice the border width, never below 0.
const MirroredShapeField* RoundRectangleFields(size_t* count) {
  static const MirroredShapeField fields[] = {
      KW_SHAPE_FIELD("FillColor", ColorType(), RoundRectangleObject, fillColor, fillColor, false),
      KW_SHAPE_FIELD("BorderWidth", IntegerType(), RoundRectangleObject, borderWidth, borderWidth, true),
      KW_SHAPE_FIELD("BorderColor", ColorType(), RoundRectangleObject, borderColor, borderColor, false),
      KW_SHAPE_FIELD("OvalWidth", IntegerType(), RoundRectangleObject, ovalWidth, ovalWidth, true),
      KW_SHAPE_FIELD("OvalHeight", IntegerType(), RoundRectangleObject, ovalHeight, ovalHeight, true),
  };
  *count = std::size(fields);
  return fields;
}

#undef KW_SHAPE_FIELD

using FieldTable = const MirroredShapeField* (*)(size_t* count);

// The pane is parented to the control's view, takes the control's bounds and starts from a style
// read out of the object's fields as they stand now.
void CreateShapePane(RuntimeObject* control, ShapeKind kind, FieldTable table) {
  size_t count = 0;
  const MirroredShapeField* fields = table(&count);
  ControlObject* object = AsControl(control);
  object->pane = new ShapePane(object->view, object->bounds, kind, StyleOfShape(control, fields, count));
}

// Each create-pane hook here returns 0 once the pane is stored in the control.
int32_t CreateRectanglePane(RuntimeObject* control) {
  CreateShapePane(control, ShapeKind::Rectangle, RectangleFields);
  return 0;
}
int32_t CreateOvalPane(RuntimeObject* control) {
  CreateShapePane(control, ShapeKind::Oval, OvalFields);
  return 0;
}
int32_t CreateRoundRectanglePane(RuntimeObject* control) {
  CreateShapePane(control, ShapeKind::RoundRectangle, RoundRectangleFields);
  return 0;
}

// The window classes are registered before RectControl is looked up as the superclass; the same
// table then both declares the properties and, later, seeds each pane's style.
void RegisterShape(const char* name, uint32_t size, FieldTable table, int32_t (*hook)(RuntimeObject*)) {
  if (FindClassByName(name)) return;
  RegisterWindowClasses();
  ClassRecord* shape = DefineBuiltInClass(name, FindClassByName("RectControl"), size);
  size_t count = 0;
  const MirroredShapeField* fields = table(&count);
  AddMirroredShapeProperties(shape, fields, count);
  AddCreatePaneHook(shape, hook);
}

}  // namespace

void RegisterRectangleClass() {
  RegisterShape("Rectangle", sizeof(RectangleObject), RectangleFields, CreateRectanglePane);
}

void RegisterOvalClass() { RegisterShape("Oval", sizeof(OvalObject), OvalFields, CreateOvalPane); }

void RegisterRoundRectangleClass() {
  RegisterShape("RoundRectangle", sizeof(RoundRectangleObject), RoundRectangleFields, CreateRoundRectanglePane);
}
