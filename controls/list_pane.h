// The generic list pane: rows of one height inside a content rectangle, a selection of row
// ranges, a vertical scroll bar at the right of the content, and selection by mouse and
// keyboard. It is a "KW_Pane" control window that draws its rows as owner-drawn items: each
// visible row goes to its parent window as WM_DRAWITEM, which comes back to the pane through the
// window's "KWInstance" property. What a row is, how high and how it looks, and what a click
// inside it does, the layer above decides; selection changes and double clicks go to a listener.
#pragma once

#include <cstdint>

#include "controls/list_selection.h"
#include "controls/scroll_bar_pane.h"
#include "ui/native_control_pane.h"

class ListPaneListener {
 public:
  virtual ~ListPaneListener() = default;
  // Each returns false when the pane went during the call (a handler closed its window).
  // The selection is about to change by a click, a drag, a key or a selection service; a change
  // that follows from rows being removed or reordered is told only once it is made.
  virtual bool ListSelectionChanging() = 0;
  virtual bool ListSelectionChanged() = 0;
  virtual bool ListDoubleClicked() = 0;
};

// The width of the scroll bar along the content's right edge.
constexpr int16_t ListScrollBarWidth = 15;

// Key codes of the keyboard pass that the list answers.
enum ListKey : int32_t {
  HomeKey = 1,
  EndKey = 4,
  PageUpKey = 11,
  PageDownKey = 12,
  LeftKey = 28,
  RightKey = 29,
  UpKey = 30,
  DownKey = 31
};

class ListPane : public NativeControlPane, public ScrollBarOwner {
 public:
  ListPane(Pane* parent, PortRect bounds, bool multipleSelection);

  // What the layer above provides.
  virtual int32_t RowCount() const = 0;
  virtual int32_t RowHeight() = 0;
  virtual PortRect ContentRect() const = 0;
  // Draws one row in its rectangle; state holds the ODS_ bits of owner drawing.
  virtual void DrawRow(DrawingPort* port, int32_t row, PortRect rect, uint32_t state) = 0;
  // A click on a row or outside the rows (the heading, the frame); true when handled there.
  virtual bool ClickInRow(int32_t, int32_t, int32_t, int32_t) { return false; }
  virtual bool ClickOutsideRows(int32_t, int32_t, int32_t) { return false; }
  // The first visible row changed (after the content was invalidated).
  virtual void TopRowChanged() {}

  // Geometry.
  int32_t VisibleRows();
  int32_t TopRow() const { return topRow; }
  // The row under a point of the content, or -1.
  int32_t RowAt(int32_t y);
  PortRect RowRect(int32_t row);
  // Whether some of the row lies in the content.
  bool RowShown(int32_t row);
  // The first visible row, clamped so that the last rows fill the content.
  void SetTopRow(int32_t row);
  void ScrollIntoView(int32_t row);
  // Places the scroll bar along the content and gives it the range and steps of the rows.
  void LayOutScrollBar();

  // Selection. ChangeSelection tells the listener that the selection is changing, repaints the
  // rows whose state changed and tells the listener that it changed, when the selection differs;
  // false when the pane went during one of the listener's calls.
  const ListSelection& Selection() const { return selection; }
  bool ChangeSelection(const ListSelection& next);
  // ListIndex: select that row alone (none for -1), make it the anchor and the focus row, and
  // scroll it into view.
  bool SelectRow(int32_t row);

  // Rows inserted and removed by the layer above: the selection, the anchor, the focus row and
  // the first visible row follow; the changed part is repainted at the next turn of the main
  // loop. Removed selected rows tell the listener (false when the pane went meanwhile).
  void RowsInserted(int32_t at, int32_t count);
  bool RowsRemoved(int32_t at, int32_t count);
  // The rows were reordered: row r is now newIndex[r]. The selection follows its rows; the
  // listener hears when the selected positions changed.
  bool RowsMoved(const std::vector<int32_t>& newIndex);
  // Everything about the rows is to be drawn again.
  void InvalidateRows();
  void InvalidateRow(int32_t row);

  // Home, End, Page Up, Page Down, Up and Down; true when the key was one of them.
  bool NavigationKey(int32_t key, int32_t modifiers);

  // Pane operations.
  bool AcceptsFocus() override { return enabled && IsShown(); }
  // One stop of the tab order: its scroll bar and the panes on it are parts of the list.
  bool Visit(PaneVisitor visitor, void* data) override { return visitor(this, data); }
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseDrag(int32_t x, int32_t y) override;
  // Scrolls by the system's wheel lines a notch (a page for WHEEL_PAGESCROLL), keeping the
  // selection; parts of a notch add up.
  bool MouseWheel(int32_t delta) override;
  void SetBounds(PortRect rect, bool redraw) override;
  LRESULT ControlDrawItem(LPARAM item) override;
  void ScrollPositionChanged(ScrollBarPane* pane, int32_t oldPosition, int32_t newPosition) override;
  void ScrollBarPaneGone(ScrollBarPane* pane) override;

  ListPaneListener* listener = nullptr;
  bool multipleSelection;
  bool focusRing = false;
  // Raised while the list changes its own selection: the listener hears nothing.
  int32_t guard = 0;

 protected:
  ~ListPane() override;
  // Draws the visible rows that meet the part being painted, each through WM_DRAWITEM.
  void PaintRows(DrawingPort* port);
  // Draws the visible rows directly (a window drawn into a picture).
  void DrawRows(DrawingPort* port);
  // The ODS_ state of a row.
  uint32_t RowState(int32_t row);

  ScrollBarPane* scrollBar = nullptr;
  int32_t focusRow = -1;  // the row carrying the focus frame
  int32_t anchor = -1;    // where Shift and drags extend the selection from

 private:
  int32_t EffectiveRowHeight();
  static void RunDeferredUpdate(void* pane);
  void NoteRowChange(int32_t row, int32_t shift);
  void ApplyPendingRepaint();
  bool ClickRow(int32_t row, int32_t x, int32_t y, int32_t modifiers);

  ListSelection selection;
  int32_t topRow = 0;
  int32_t wheelRemainder = 0;  // wheel turns short of a notch
  // The last click: its time in units of 60 ms, its modifiers and its row, while a second click
  // may still make a double click.
  bool clickRemembered = false;
  uint32_t lastClickTime = 0;
  int32_t lastClickModifiers = 0;
  int32_t lastClickRow = -1;
  // Dragging: whether the mouse reached another row since the last click, the row it is over
  // and the selection the drag started from.
  bool dragged = false;
  int32_t dragRow = -1;
  ListSelection dragStart;
  // Rows changed since the last deferred update: the first changed row (-1 for none), how many
  // changes, and the shift of the rows below the only change.
  int32_t pendingRow = -1;
  int32_t pendingChanges = 0;
  int32_t pendingShift = 0;
  bool deferredRegistered = false;
  DrawingPort* paintingPort = nullptr;
};
