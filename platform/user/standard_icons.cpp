/*
 * Draws the message-box icons and file-dialog glyphs with GDI, building each from polygons,
 * ellipses and one text character laid back to front. Coordinates are relative to the given left
 * and top, so each helper shifts its points by that offset. Ink selects a pen and brush for a
 * single shape and restores the previous ones afterwards. The 32-pixel icons put a grey copy 3
 * pixels right and down under the main shape.
 */
#include "platform/user/standard_icons.h"

#include <initializer_list>
#include <vector>

namespace kwplatform {

namespace {

constexpr COLORREF Shadow = RGB(128, 128, 128);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

// Selects a pen and a brush for the lifetime of the object.
class Ink {
 public:
  // The pen is solid and 1 pixel wide. The destructor restores the previous objects before
  // deleting, since a pen or brush still selected into a DC must not be deleted; copying is
  // deleted so that nothing is restored or deleted twice.
  Ink(HDC dc, COLORREF outline, COLORREF fill)
      : dc_(dc), pen_(CreatePen(PS_SOLID, 1, outline)), brush_(CreateSolidBrush(fill)) {
    oldPen_ = SelectObject(dc_, pen_);
    oldBrush_ = SelectObject(dc_, brush_);
  }
  ~Ink() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }
  Ink(const Ink&) = delete;
  Ink& operator=(const Ink&) = delete;

 private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_;
  HGDIOBJ oldBrush_;
};

// Example: left 10, top 20 moves {8,10} to {18,30}; ink lives until Polygon has drawn.
void Shape(HDC dc, int left, int top, std::initializer_list<POINT> points, COLORREF outline, COLORREF fill) {
  std::vector<POINT> placed;
  for (POINT point : points) placed.push_back(POINT{left + point.x, top + point.y});
  Ink ink(dc, outline, fill);
  Polygon(dc, placed.data(), static_cast<int>(placed.size()));
}

void Disc(HDC dc, int left, int top, RECT box, COLORREF outline, COLORREF fill) {
  Ink ink(dc, outline, fill);
  Ellipse(dc, left + box.left, top + box.top, left + box.right, top + box.bottom);
}

// A bold character centred in box, in a serif face.
void Symbol(HDC dc, int left, int top, RECT box, const char* text, int height, COLORREF colour) {
  // A negative height asks GDI for that character height rather than cell height; the font,
  // background mode and colour are all restored afterwards.
  HFONT font = CreateFontA(-height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                           "Times New Roman");
  HGDIOBJ previous = SelectObject(dc, font);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, colour);
  RECT area = {left + box.left, top + box.top, left + box.right, top + box.bottom};
  DrawTextA(dc, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, previous);
  DeleteObject(font);
}

void DrawHand(HDC dc, int x, int y) {
  // The red disc is offset by 3 pixels, so the shadow reaches the icon's 32-pixel edge.
  Disc(dc, x, y, RECT{3, 3, 32, 32}, Shadow, Shadow);
  Disc(dc, x, y, RECT{0, 0, 29, 29}, RGB(128, 0, 0), RGB(255, 0, 0));
  // The cross: two bars four pixels thick from corner to corner of the disc's middle.
  Shape(dc, x, y, {{8, 10}, {10, 8}, {20, 18}, {18, 20}}, White, White);
  Shape(dc, x, y, {{18, 8}, {20, 10}, {10, 20}, {8, 18}}, White, White);
}

void DrawBalloon(HDC dc, int x, int y, const char* symbol, int symbolHeight) {
  // The shadow, then the tail and the balloon; the balloon's fill covers the tail's top edge.
  Disc(dc, x, y, RECT{3, 3, 32, 26}, Shadow, Shadow);
  Shape(dc, x, y, {{10, 23}, {8, 31}, {18, 24}}, Shadow, Shadow);
  Shape(dc, x, y, {{7, 19}, {5, 28}, {15, 21}}, Black, White);
  Disc(dc, x, y, RECT{0, 0, 29, 23}, Black, White);
  // White over the join hides the balloon's black outline there, so tail and balloon read as one
  // shape.
  Shape(dc, x, y, {{8, 19}, {7, 25}, {14, 20}}, White, White);
  Symbol(dc, x, y, RECT{0, 0, 29, 23}, symbol, symbolHeight, RGB(0, 0, 255));
}

void DrawExclamation(HDC dc, int x, int y) {
  Shape(dc, x, y, {{17, 3}, {31, 30}, {3, 30}}, Shadow, Shadow);
  Shape(dc, x, y, {{14, 0}, {28, 27}, {0, 27}}, Black, RGB(255, 255, 0));
  // The bar of the "!" narrows downwards; the next shape is its dot.
  Shape(dc, x, y, {{12, 8}, {16, 8}, {15, 19}, {13, 19}}, Black, Black);
  Shape(dc, x, y, {{12, 21}, {16, 21}, {16, 24}, {12, 24}}, Black, Black);
}

void DrawFolder(HDC dc, int x, int y, COLORREF outline, COLORREF fill) {
  // The tab on the top left, then the body.
  Shape(dc, x, y, {{1, 3}, {5, 3}, {6, 4}, {6, 5}, {1, 5}}, outline, fill);
  // Drawn after the tab, so its outline covers the tab's bottom edge at y 5.
  Shape(dc, x, y, {{1, 5}, {14, 5}, {14, 13}, {1, 13}}, outline, fill);
  // A zero-area polygon shows only its outline: a white line along y 6 inside the body.
  Shape(dc, x, y, {{2, 6}, {13, 6}, {13, 6}, {2, 6}}, White, White);
}

void DrawDocument(HDC dc, int x, int y) {
  Shape(dc, x, y, {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}, Black, White);
  Shape(dc, x, y, {{10, 1}, {10, 4}, {13, 4}}, Black, White);
  // Lines of text.
  for (int line = 6; line <= 12; line += 2) Shape(dc, x, y, {{5, line}, {11, line}, {11, line}, {5, line}}, Shadow, Shadow);
}

void DrawUpFolder(HDC dc, int x, int y, bool enabled) {
  COLORREF outline = enabled ? Black : Shadow;
  // The folder sits one pixel lower while the arrow keeps the unshifted coordinates; when disabled
  // it is grey-outlined and light grey.
  DrawFolder(dc, x, y + 1, outline, enabled ? RGB(255, 255, 0) : RGB(192, 192, 192));
  // An arrow pointing up over the folder's body.
  COLORREF arrow = enabled ? Black : Shadow;
  Shape(dc, x, y, {{8, 6}, {11, 9}, {9, 9}, {9, 12}, {7, 12}, {7, 9}, {5, 9}}, arrow, arrow);
}

}  // namespace

void DrawSmallGlyph(HDC dc, int left, int top, SmallGlyph glyph, bool enabled) {
  // No default: a value outside the enum draws nothing.
  switch (glyph) {
    case SmallGlyph::Folder:
      return DrawFolder(dc, left, top, Black, RGB(255, 255, 0));
    case SmallGlyph::Document:
      return DrawDocument(dc, left, top);
    case SmallGlyph::UpFolder:
      return DrawUpFolder(dc, left, top, enabled);
  }
}

void DrawStandardIcon(HDC dc, int left, int top, StandardIcon icon) {
  switch (icon) {
    case StandardIcon::Hand:
      return DrawHand(dc, left, top);
    case StandardIcon::Question:
      // Question and Asterisk share the balloon and differ only in the 20-pixel symbol.
      return DrawBalloon(dc, left, top, "?", 20);
    case StandardIcon::Exclamation:
      return DrawExclamation(dc, left, top);
    case StandardIcon::Asterisk:
      return DrawBalloon(dc, left, top, "i", 20);
  }
}

}  // namespace kwplatform
