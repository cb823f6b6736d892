#include "controls/shape_pane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/class_registry.h"
#include "graphics/color16.h"
#include "graphics/drawing_port.h"
#include "ui/mirrored_properties.h"

namespace {

constexpr DWORD TransparentExtendedStyle = 0x20;  // WS_EX_TRANSPARENT

RGBColor16 Colour(int32_t value) { return Color16FromLanguage(static_cast<uint32_t>(value)); }

PortRect Inset(PortRect rect, int32_t by) {
  return {static_cast<int16_t>(rect.top + by), static_cast<int16_t>(rect.left + by),
          static_cast<int16_t>(rect.bottom - by), static_cast<int16_t>(rect.right - by)};
}

// A one-pixel line as a filled rectangle, so that both of its end points are drawn.
void FillSpan(DrawingPort* port, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  PortFillRect(port, {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                      static_cast<int16_t>(right)});
}

}  // namespace

ShapePane::ShapePane(Pane* parent, PortRect bounds, ShapeKind kind, const ShapeStyle& style)
    : Pane({parent, bounds, "", "KW_Pane", 0, kind == ShapeKind::Rectangle ? 0 : TransparentExtendedStyle}),
      kind(kind),
      style(style) {}

void ShapePane::Draw(DrawingPort* port) {
  if (!visible) return;
  RGBColor16 saved = port->foreColor;
  switch (kind) {
    case ShapeKind::Line:
      DrawLine(port);
      break;
    case ShapeKind::Rectangle:
      DrawRectangle(port);
      break;
    case ShapeKind::Oval:
    case ShapeKind::RoundRectangle:
      DrawRounded(port);
      break;
  }
  PortSetForeColor(port, saved);
  PortResetPenSize(port);
}

// A pen w wide: the port's pens are centred on the line, so the line through the end points
// covers the pixels of a w x w pen hanging from (x - w/2, y - w/2). A width of 0 or less draws
// nothing.
void ShapePane::DrawLine(DrawingPort* port) {
  int32_t w = style.borderWidth;
  if (w <= 0) return;
  PortSetPenSize(port, w, w);
  if (style.borderColor != 0) PortSetForeColor(port, Colour(style.borderColor));
  PortMoveTo(port, x1, y1);
  PortLineTo(port, x2, y2);
}

// The inside filled, then a bevel |BorderWidth| pixels wide: lit along the top and left edges,
// shaded along the bottom and right.
void ShapePane::DrawRectangle(DrawingPort* port) {
  int32_t w = std::abs(style.borderWidth);
  PortSetForeColor(port, Colour(style.fillColor));
  PortFillRect(port, Inset(bounds, w));
  const int32_t top = bounds.top, left = bounds.left, bottom = bounds.bottom, right = bounds.right;
  for (int32_t i = 0; i < w; i++) {
    PortSetForeColor(port, Colour(style.borderColor));
    FillSpan(port, top + i, left + i, bottom - i, left + i + 1);  // left edge, from the bottom up
    FillSpan(port, top + i, left + i, top + i + 1, right - i);    // top edge
    PortSetForeColor(port, Colour(style.bottomRightColor));
    FillSpan(port, bottom - i - 1, left + i + 1, bottom - i, right - i);  // bottom edge
    FillSpan(port, top + i + 1, right - i - 1, bottom - i, right - i);    // right edge, up
  }
}

// The port frames ovals and round rectangles with one-pixel pens only: a border of any width is
// drawn as a ring, the shape filled in the border colour and then, inset by the border width,
// in the fill colour.
void ShapePane::DrawRounded(DrawingPort* port) {
  int32_t w = std::abs(style.borderWidth);
  bool round = kind == ShapeKind::RoundRectangle;
  auto fill = [&](PortRect rect, int32_t inset) {
    if (round)
      PortFillRoundRect(port, rect, std::max(0, style.ovalWidth - 2 * inset),
                        std::max(0, style.ovalHeight - 2 * inset));
    else
      PortFillOval(port, rect);
  };
  if (w > 0) {
    PortSetForeColor(port, Colour(style.borderColor));
    fill(bounds, 0);
  }
  if (2 * w >= width || 2 * w >= height) return;
  PortSetForeColor(port, Colour(style.fillColor));
  fill(Inset(bounds, w), w);
}

namespace {

// The parameter word of a mirrored property: the object's field and the style's field in the pane.
uint32_t MirroredShapeParameter(size_t objectOffset, size_t styleFieldOffset) {
  // The pane's fields lie at fixed offsets from the pane (single, non-virtual inheritance).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  size_t paneOffset = offsetof(ShapePane, style) + styleFieldOffset;
#pragma GCC diagnostic pop
  return MirroredParameter(static_cast<uint32_t>(objectOffset), static_cast<uint32_t>(paneOffset));
}

}  // namespace

void AddMirroredShapeProperties(ClassRecord* classRecord, const MirroredShapeField* fields, size_t count) {
  for (const MirroredShapeField* field = fields; field < fields + count; field++) {
    void* getter = field->isShort ? CodeAddress(paneShortGetter) : CodeAddress(paneIntGetter);
    void* setter = field->setter    ? field->setter
                   : field->isShort ? CodeAddress(paneShortSetter)
                                    : CodeAddress(paneIntSetter);
    AddProperty(classRecord, field->name, field->type, getter, setter,
                MirroredShapeParameter(field->objectOffset, field->styleOffset));
  }
}

ShapeStyle StyleOfShape(RuntimeObject* shape, const MirroredShapeField* fields, size_t count) {
  ShapeStyle style = {};
  for (const MirroredShapeField* field = fields; field < fields + count; field++)
    memcpy(reinterpret_cast<char*>(&style) + field->styleOffset, reinterpret_cast<char*>(shape) + field->objectOffset,
           field->isShort ? sizeof(int16_t) : sizeof(int32_t));
  return style;
}
