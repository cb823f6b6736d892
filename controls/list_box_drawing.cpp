// How a list box looks: a framed white content area (light grey in a hierarchical list), rows of
// cells in columns, folders with their disclosure boxes, row pictures and check boxes, selected
// rows inverted (a grey band in a hierarchical list), and the focus frame on the focus row.
#include <algorithm>

#include "controls/list_box_pane.h"
#include "core/runtime_string.h"
#include "graphics/drawing_port.h"
#include "graphics/picture.h"
#include "graphics/picture_image.h"
#include "ui/pane_painting.h"

namespace {

// Grey levels of the 16-bit channels.
constexpr uint16_t White = 0xFFFF;
constexpr uint16_t HierarchySelection = 0xCCCC;
constexpr uint16_t FrameShadow = 0xAAAA;
constexpr uint16_t DisabledFrame = 0x5555;
constexpr uint16_t DisabledText = 0x8888;
constexpr uint16_t DisclosureFrame = 0x8888;

constexpr int32_t MinimumHierarchicalRowHeight = 18;
constexpr int32_t HeadingPadding = 6;  // above and below the heading's text, together
constexpr int32_t CellMargin = 4;      // between a column's left edge and its text
constexpr int32_t DepthIndent = 12;    // per level of the hierarchy
constexpr int32_t CheckBoxSize = 13;

RGBColor16 Grey(uint16_t level) { return {level, level, level}; }

void Fill(DrawingPort* port, PortRect rect, uint16_t level) {
  PortSetForeColor(port, Grey(level));
  PortFillRect(port, rect);
}

// An empty overlap is clamped to zero size instead of an inverted rectangle: {0,0,10,10} with
// {20,20,30,30} gives top 20, left 20, bottom 10 raised to 20, right 10 raised to 20.
PortRect Intersection(PortRect a, PortRect b) {
  PortRect result = {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                     std::min(a.right, b.right)};
  if (result.bottom < result.top) result.bottom = result.top;
  if (result.right < result.left) result.right = result.left;
  return result;
}

// Narrows by plain truncation to the port's 16-bit coordinates, with no range check.
int16_t Coordinate(int32_t value) { return static_cast<int16_t>(value); }

// A rectangle of window coordinates in the logical coordinates of the port's context.
RECT ContextRect(const DrawingPort* port, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Subtracts the port's origin: with origin (100, 50), window point (110, 60) becomes (10, 10).
  return RECT{left - port->originX, top - port->originY, right - port->originX, bottom - port->originY};
}

}  // namespace

// Measures with a temporary port of this pane. A 13-pixel font gives rowHeight 18 in a
// hierarchical list (13 otherwise) and headingHeight 19.
void ListBoxPane::MeasureFont() {
  DrawingPort* port = NewPanePort(this);
  int32_t textHeight = PortTextHeight(port);
  DestroyDrawingPort(port);
  rowHeight = hierarchical ? std::max(textHeight, MinimumHierarchicalRowHeight) : textHeight;
  headingHeight = textHeight + HeadingPadding;
}

// The cell spans its column's computed width from the content's left edge; each -1 marks a part
// the cell lacks. Only column 0 gets the indent, the disclosure box and the row picture; a check
// box may sit in any column and takes the slot after them.
CellLayout ListBoxPane::LayOutCell(int32_t row, int32_t column, PortRect rowRect) const {
  const ListboxObject* fields = Fields();
  int32_t left = ContentRect().left + (fields ? ColumnLeft(fields->computedWidths, column) : 0);
  // Columns at or past ColumnSlots get zero width, and DrawCell skips them.
  int32_t right = left + (fields && column < ColumnSlots ? fields->computedWidths[column] : 0);
  CellLayout layout = {
      {rowRect.top, Coordinate(left), rowRect.bottom, Coordinate(right)}, -1, -1, -1, left + CellMargin};
  if (column == 0 && rows.Valid(row)) {
    const ListRow& cells = rows[row];
    if (hierarchical) {
      // For a folder at depth 2 in a column starting at x 10, the box starts at 10 + 24 + 4 = 38,
      // and the text follows the box after another 4-pixel margin.
      int32_t indent = cells.depth * DepthIndent;
      if (cells.IsFolder()) layout.disclosureLeft = left + indent + CellMargin;
      layout.textLeft = left + indent + CellMargin + DisclosureBoxSize + CellMargin;
    }
    const ListCell* first = cells.Cell(0);
    if (first && first->picture) {
      layout.pictureLeft = layout.textLeft;
      layout.textLeft += CellSlotWidth;
    }
  }
  if (EffectiveCellType(row, column) == CheckBoxCellType) {
    layout.checkLeft = layout.textLeft;
    layout.textLeft += CellSlotWidth;
  }
  return layout;
}

void ListBoxPane::Paint(DrawingPort* port) {
  if (!IsShown()) return;
  DrawFrame(port);
  PaintRows(port);
}

// Unlike Paint, this draws the rows directly and then lets ListPane draw the heading buttons on
// top.
void ListBoxPane::DrawInto(DrawingPort* port) {
  if (!IsShown()) return;
  DrawFrame(port);
  DrawRows(port);
  ListPane::DrawInto(port);  // the heading buttons
}

// The one-pixel bevel around the list, lit from the bottom right, and the content's background.
void ListBoxPane::DrawFrame(DrawingPort* port) {
  // Enabled, the top and left edges are the darker grey and the bottom and right white; disabled,
  // all four edges take one dark grey.
  uint16_t topLeft = enabled ? FrameShadow : DisabledFrame;
  uint16_t bottomRight = enabled ? White : DisabledFrame;
  PortRect frame = bounds;
  Fill(port, {frame.top, frame.left, Coordinate(frame.top + 1), frame.right}, topLeft);
  Fill(port, {frame.top, frame.left, frame.bottom, Coordinate(frame.left + 1)}, topLeft);
  Fill(port, {Coordinate(frame.bottom - 1), Coordinate(frame.left + 1), frame.bottom, frame.right}, bottomRight);
  Fill(port, {Coordinate(frame.top + 1), Coordinate(frame.right - 1), frame.bottom, frame.right}, bottomRight);
  Fill(port, ContentRect(), hierarchical ? HierarchyBackground : White);
}

void ListBoxPane::DrawRow(DrawingPort* port, int32_t row, PortRect rect, uint32_t state) {
  if (!rows.Valid(row)) return;
  bool selected = (state & ODS_SELECTED) != 0;
  // Everything in the row is clipped to the part that lies inside the content area, so a partly
  // scrolled row does not paint over the frame.
  PortRect visible = Intersection(rect, ContentRect());
  PortSetClipRect(port, visible);
  Fill(port, rect, hierarchical ? (selected ? HierarchySelection : HierarchyBackground) : White);
  if (hierarchical && rows[row].IsFolder()) {
    CellLayout layout = LayOutCell(row, 0, rect);
    DrawDisclosureBox(port, layout.disclosureLeft, rect, rows[row].kind == ExpandedFolder);
  }
  for (int32_t column = 0; column < ColumnCount(); column++) DrawCell(port, row, column, rect, state);
  // DrawCell narrowed the clip to each cell; the row's clip is restored so the inversion and focus
  // frame cover the whole row.
  PortSetClipRect(port, visible);
  // Inverting after the cells are drawn inverts their text and pictures as well.
  if (selected && !hierarchical) PortInvertRect(port, rect);
  if ((state & ODS_FOCUS) != 0)
    if (HDC dc = PortDC(port)) {
      RECT frame = ContextRect(port, visible.left, visible.top, visible.right, visible.bottom);
      DrawFocusRect(dc, &frame);
    }
  // Clears the clip so later drawing in the port is not limited to this row.
  PortSetClipRegion(port, nullptr);
}

void ListBoxPane::DrawCell(DrawingPort* port, int32_t row, int32_t column, PortRect rowRect, uint32_t state) {
  // The editor stands over the cell it edits.
  if (Editing() && row == editRow && column == editColumn) return;
  CellLayout layout = LayOutCell(row, column, rowRect);
  if (layout.cell.right <= layout.cell.left) return;
  PortSetClipRect(port, Intersection(layout.cell, ContentRect()));
  // The picture branch below runs only when LayOutCell found a picture in this row's first cell,
  // so cell is set there; elsewhere it may be null and is tested.
  const ListCell* cell = rows[row].Cell(column);
  int32_t middle = (rowRect.top + rowRect.bottom) / 2;
  if (layout.pictureLeft >= 0)
    if (PictureImage* image = PictureImageOf(cell->picture)) {
      int32_t pictureWidth = 0, pictureHeight = 0;
      image->Size(&pictureWidth, &pictureHeight);
      // Centred in its slot: a 16-pixel-high picture in a row from 20 to 40 has middle 30 and top
      // 22.
      int32_t left = layout.pictureLeft + (CellSlotWidth - pictureWidth) / 2;
      int32_t top = middle - pictureHeight / 2;
      if (HDC dc = PortDC(port)) {
        RECT place = ContextRect(port, left, top, left + pictureWidth, top + pictureHeight);
        // The image holds an extra reference for the duration of the draw.
        image->AddReference();
        image->DrawWhole(
            dc, {Coordinate(place.top), Coordinate(place.left), Coordinate(place.bottom), Coordinate(place.right)},
            true);
        image->Release();
      }
    }
  if (layout.checkLeft >= 0)
    if (HDC dc = PortDC(port)) {
      // The 13-pixel box is centred in its slot; in a row from 20 to 40 its top is 30 − 6 = 24.
      int32_t left = layout.checkLeft + (CellSlotWidth - CheckBoxSize) / 2;
      int32_t top = middle - CheckBoxSize / 2;
      RECT box = ContextRect(port, left, top, left + CheckBoxSize, top + CheckBoxSize);
      UINT look =
          DFCS_BUTTONCHECK | (cell && cell->check ? DFCS_CHECKED : 0) | ((state & ODS_DISABLED) ? DFCS_INACTIVE : 0);
      DrawFrameControl(dc, &box, DFC_BUTTON, look);
    }
  RuntimeString* cellText = CellText(row, column);
  int32_t length = StringLength(cellText);
  if (length > 0) {
    // The cell's own style is added to the pane's style, and the font is reset afterwards so the
    // next cell starts from the pane's font.
    PortSetFont(port, textFont, textSize, textStyle | (cell ? cell->style : 0));
    PortSetForeColor(port, (state & ODS_DISABLED) ? Grey(DisabledText) : RGBColor16{0, 0, 0});
    // The line of text is centred vertically: a row from 20 to 40 with text height 14 and ascent
    // 11 puts the baseline at 20 + 3 + 11 = 34.
    int32_t baseline = rowRect.top + (rowRect.bottom - rowRect.top - PortTextHeight(port)) / 2 + PortTextAscent(port);
    const char* text = StringCText(cellText);
    // An editable cell shows its whole text, cut off at the column's edge; others end in "...".
    if (EffectiveCellType(row, column) == EditableCellType)
      PortDrawText(port, text, length, layout.textLeft, baseline);
    else
      PortDrawTextTruncated(port, text, length, layout.textLeft, baseline, layout.cell.right - layout.textLeft);
    PortSetFont(port, textFont, textSize, textStyle);
  }
  // Released whether or not anything was drawn.
  StringRelease(cellText);
}

// A square with a minus, and a plus while the folder is collapsed.
void ListBoxPane::DrawDisclosureBox(DrawingPort* port, int32_t left, PortRect rowRect, bool expanded) {
  // Centred vertically in the row: with a 9-pixel box in a row from 20 to 40, top is 25 and the
  // bar runs along y 29.
  int32_t top = (rowRect.top + rowRect.bottom - DisclosureBoxSize) / 2;
  PortRect box = {Coordinate(top), Coordinate(left), Coordinate(top + DisclosureBoxSize),
                  Coordinate(left + DisclosureBoxSize)};
  Fill(port, box, White);
  PortSetForeColor(port, Grey(DisclosureFrame));
  PortFrameRect(port, box);
  int32_t middle = top + DisclosureBoxSize / 2;
  int32_t centre = left + DisclosureBoxSize / 2;
  // The minus is a one-pixel black bar inset 3 pixels from each side; the plus adds a vertical bar
  // through the centre.
  Fill(port,
       {Coordinate(middle), Coordinate(left + 3), Coordinate(middle + 1), Coordinate(left + DisclosureBoxSize - 3)}, 0);
  if (!expanded)
    Fill(port,
         {Coordinate(top + 3), Coordinate(centre), Coordinate(top + DisclosureBoxSize - 3), Coordinate(centre + 1)}, 0);
}
