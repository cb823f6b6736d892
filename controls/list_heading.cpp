/*
 * Draws and runs one heading button of a list. The setters store the caption, the font and the
 * pressed state and invalidate the button. Draw paints a push-button face and the caption centred
 * and truncated. A click reports the button's column to the owner. The destructor releases the
 * caption.
 */
#include "controls/list_heading.h"

#include <algorithm>

#include "core/runtime_string.h"
#include "graphics/drawing_port.h"

namespace {

// Room between the button's edge and its caption.
constexpr int32_t CaptionMargin = 4;

}  // namespace

HeadingButtonPane::HeadingButtonPane(Pane* list, PortRect bounds, int32_t column, HeadingOwner* owner)
    : Pane({list, bounds, "", "KW_Pane", 0, 0}), column(column), owner(owner) {}

HeadingButtonPane::~HeadingButtonPane() { StringRelease(caption); }

void HeadingButtonPane::SetCaption(RuntimeString* text) {
  StringAssign(&caption, &text);
  Invalidate();
}

void HeadingButtonPane::SetPressed(bool on) {
  // An unchanged state needs no repaint.
  if (pressed == on) return;
  pressed = on;
  Invalidate();
}

void HeadingButtonPane::SetFont(RuntimeString* name, int32_t size, int32_t style) {
  StringAssign(&textFont, &name);
  textSize = size;
  textStyle = style;
  Invalidate();
}

// The button face and edge as the system draws a push button, and the caption centred on it,
// shortened with "..." when the column is narrow.
void HeadingButtonPane::Draw(DrawingPort* port) {
  if (!IsShown()) return;
  PortSetFont(port, textFont, textSize, textStyle);
  if (HDC dc = PortDC(port)) {
    // Shifts the pane's bounds by the port's origin into the device context's coordinates.
    RECT face = {bounds.left - port->originX, bounds.top - port->originY, bounds.right - port->originX,
                 bounds.bottom - port->originY};
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  }
  PortSetForeColor(port, {0, 0, 0});
  const char* text = StringCText(caption);
  int32_t length = StringLength(caption);
  // The caption has the width less a margin on each side, centred in that room and nudged one
  // pixel right and down when pressed: with width 80 and text 40, room is 72 and x is left + 4 +
  // 16.
  int32_t room = width - 2 * CaptionMargin;
  int32_t textWidth = std::min(PortTextWidth(port, text, length), room);
  int32_t x = bounds.left + CaptionMargin + (room - textWidth) / 2 + (pressed ? 1 : 0);
  int32_t y = bounds.top + (height - PortTextHeight(port)) / 2 + PortTextAscent(port) + (pressed ? 1 : 0);
  PortDrawTextTruncated(port, text, length, x, y, room);
}

bool HeadingButtonPane::MouseDown(int32_t, int32_t, int32_t) {
  // A disabled or ownerless button lets the click fall through.
  if (!enabled || owner == nullptr) return false;
  owner->HeadingClicked(column);
  return true;
}
