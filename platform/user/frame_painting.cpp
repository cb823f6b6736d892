/*
 * Draws a window's non-client area into its window DC from the rectangles LayOutFrame computes.
 * The outer frame comes first, then the caption with title and close box, the menu bar with the
 * current menu-loop highlight, the client edge, and last the standard scroll bars, so later parts
 * overdraw earlier ones where they meet. A part is skipped when its layout rectangle is empty or
 * its width is zero.
 */
#include "platform/user/frame_painting.h"

#include "platform/controls/window_scroll_bars.h"
#include "platform/user/classic_look.h"
#include "platform/user/menu.h"
#include "platform/user/menu_loop.h"
#include "platform/user/window_geometry.h"

namespace kwplatform {

namespace {

void PaintOuterFrame(HDC dc, const RECT& whole, int width) {
  if (width == 0) return;
  // A frame exactly BorderWidth wide is only a line in the window-frame colour.
  if (width == BorderWidth) {
    Bevel(dc, whole, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    return;
  }
  // A dialog or sizing frame: button-face band between a raised outer bevel and a shadow line.
  for (int ring = 0; ring < width; ring++) Bevel(dc, Shrink(whole, ring), COLOR_BTNFACE, COLOR_BTNFACE);
  RaisedEdge(dc, whole);
}

void PaintCloseBox(HDC dc, const RECT& box) {
  FillWithSystemColor(dc, box, COLOR_BTNFACE);
  Bevel(dc, box, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
  // The cross: two diagonals, two pixels thick, in the middle of the box.
  int size = 7;
  // Centres the cross: for a box from 0 to 18, left is (0 + 18 - 7) / 2 = 5, and with the
  // thickness pixel the strokes cover x 5 to 12.
  int left = (box.left + box.right - size) / 2;
  int top = (box.top + box.bottom - size) / 2;
  COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  for (int step = 0; step < size; step++)
    for (int thickness = 0; thickness < 2; thickness++) {
      SetPixelV(dc, left + step + thickness, top + step, ink);
      // The second diagonal mirrors the first, starting at left + 6 on the top row.
      SetPixelV(dc, left + size - 1 - step + thickness, top + step, ink);
    }
}

// The caption's font, bold 8-point "MS Sans Serif": made once and kept for the process.
HFONT CaptionFont() {
  // A negative height asks GDI to match the character height, not the cell height, to 11 units.
  static HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  return font;
}

void PaintTitle(HDC dc, const Window& window, const FrameLayout& layout) {
  if (window.text.empty()) return;
  RECT area = layout.caption;
  area.left += 3;
  // The title stops 2 pixels short of the close box; without one it runs to the caption's right
  // edge.
  if (!RectangleIsEmpty(layout.closeBox)) area.right = layout.closeBox.left - 2;
  HGDIOBJ previous = SelectObject(dc, CaptionFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(window.captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawTextA(dc, window.text.c_str(), -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The previous font is selected back so the DC is released as it was received.
  SelectObject(dc, previous);
}

void PaintCaption(HDC dc, const Window& window, const FrameLayout& layout) {
  RECT caption = layout.caption;
  FillWithSystemColor(dc, caption, window.captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  // The line between the caption and what lies beneath.
  FillWithSystemColor(dc, RECT{caption.left, caption.bottom, caption.right, caption.bottom + 1}, COLOR_BTNFACE);
  PaintTitle(dc, window, layout);
  if (!RectangleIsEmpty(layout.closeBox)) PaintCloseBox(dc, layout.closeBox);
}


}  // namespace

void PaintFrame(const std::shared_ptr<Window>& window) {
  HDC dc = GetWindowDC(window->handle);
  // Without a DC nothing is drawn.
  if (dc == nullptr) return;
  FrameLayout layout = LayOutFrame(*window);
  RECT whole = {0, 0, WindowWidth(*window), WindowHeight(*window)};
  PaintOuterFrame(dc, whole, layout.frame);
  if (!RectangleIsEmpty(layout.caption)) PaintCaption(dc, *window, layout);
  if (!RectangleIsEmpty(layout.menuBar)) {
    MenuBarHighlight highlight = MenuBarHighlightOf(window->handle);
    // Uses the menu loop's selection and open state, so a repaint during menu tracking keeps the
    // highlight.
    PaintMenuBar(dc, window->menu, layout.menuBar, highlight.selected, highlight.open);
  }
  // The edge surrounds the client area together with its scroll bars.
  RECT insets = NonClientInsets(window->style, window->exStyle, HasMenuBar(*window));
  // An edge at least ClientEdgeWidth wide is sunken, and one exactly StaticEdgeWidth wide is a
  // one-pixel bevel; any other width draws nothing. Example: insets.left 10 with edge 2 starts the
  // edge at x 8.
  if (layout.edge >= ClientEdgeWidth) {
    SunkenEdge(dc, RECT{insets.left - layout.edge, insets.top - layout.edge, whole.right - insets.right + layout.edge,
                        whole.bottom - insets.bottom + layout.edge});
  } else if (layout.edge == StaticEdgeWidth) {
    Bevel(dc, RECT{insets.left - 1, insets.top - 1, whole.right - insets.right + 1, whole.bottom - insets.bottom + 1},
          COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  }
  PaintStandardScrollBars(dc, *window);
  ReleaseDC(window->handle, dc);
}

}  // namespace kwplatform
