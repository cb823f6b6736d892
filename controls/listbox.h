// Listbox: the engine-drawn list control. Rows of cells in columns, optionally with headings
// that sort, a hierarchy of folders that expand and collapse, per-cell styles and types (check
// boxes, cells edited in place), row pictures, single or multiple selection and keyboard
// navigation. The rows live in the pane (list_box_pane.h); without a pane the row services do
// nothing and give 0, -1 or empty. In data binding (binding/list_box_participant.h) the list
// may be bound to a list data provider, whose rows it then shows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "binding/receiver_array.h"
#include "binding/receiver_list.h"
#include "controls/control_font.h"
#include "controls/list_columns.h"
#include "core/runtime_layout.h"
#include "ui/control_object.h"

// Fields after the common control fields; compiled code reads them at fixed offsets.
struct ListboxObject {
  ControlObject control;
  ControlFont font;
  uint8_t hierarchical;
  uint8_t enableDrag;
  uint8_t hasHeading;
  uint8_t useFocusRing;
  int32_t selectionType;  // 0 single, anything else multiple
  int32_t columnCount;
  RuntimeString* columnWidths;
  int16_t computedWidths[ColumnSlots];
  uint8_t columnTypes[ColumnSlots];
  int32_t lastIndex;
  RuntimeString* initialValue;
  RuntimeObject* listProvider;       // the bound list data provider, held; nil when not bound
  ReceiverList gotFocusReceivers;    // action receivers told after GotFocus
  ReceiverList lostFocusReceivers;   // action receivers told after LostFocus
  ReceiverArray selectionReceivers;  // told before and after each selection change
};

#if defined(__i386__)
static_assert(sizeof(ListboxObject) == 332);
static_assert(offsetof(ListboxObject, font) == 88);
#endif

inline ListboxObject* AsListbox(RuntimeObject* object) { return reinterpret_cast<ListboxObject*>(object); }

void RegisterListboxClass();

extern "C" {
// Rows.
void RuntimeListEmpty(RuntimeObject* list);
void RuntimeListAddRow(RuntimeObject* list, RuntimeString* text);
void RuntimeListAddParent(RuntimeObject* list, RuntimeString* text);
void RuntimeListInsertRow(RuntimeObject* list, int32_t row, RuntimeString* text);
void RuntimeRemoveRow(RuntimeObject* list, int32_t row);
RuntimeString* RuntimeGetRow(RuntimeObject* list, int32_t row);
void RuntimeSetRow(RuntimeObject* list, int32_t row, RuntimeString* text);
int32_t listCountGetter(RuntimeObject* list, int32_t parameter);
int32_t listLastIndexGetter(RuntimeObject* list, int32_t parameter);
bool listGetExpanded(RuntimeObject* list, int32_t row);
void listSetExpanded(RuntimeObject* list, int32_t row, bool expanded);
RuntimeObject* listGetRowPicture(RuntimeObject* list, int32_t row);
void listSetRowPicture(RuntimeObject* list, int32_t row, RuntimeObject* picture);

// Cells.
RuntimeString* listGetCell(RuntimeObject* list, int32_t row, int32_t column);
void listSetCell(RuntimeObject* list, int32_t row, int32_t column, RuntimeString* text);
bool listGetCellBold(RuntimeObject* list, int32_t row, int32_t column);
void listSetCellBold(RuntimeObject* list, int32_t row, int32_t column, bool on);
bool listGetCellItalic(RuntimeObject* list, int32_t row, int32_t column);
void listSetCellItalic(RuntimeObject* list, int32_t row, int32_t column, bool on);
bool listGetCellUnderline(RuntimeObject* list, int32_t row, int32_t column);
void listSetCellUnderline(RuntimeObject* list, int32_t row, int32_t column, bool on);
int32_t listCellTypeGetter(RuntimeObject* list, int32_t row, int32_t column);
void listCellTypeSetter(RuntimeObject* list, int32_t row, int32_t column, int32_t type);
bool listCellCheckGetter(RuntimeObject* list, int32_t row, int32_t column);
void listCellCheckSetter(RuntimeObject* list, int32_t row, int32_t column, bool check);

// Columns and headings.
int32_t listColumnCountGetter(RuntimeObject* list, int32_t parameter);
void listColumnCountSetter(RuntimeObject* list, int32_t parameter, int32_t count);
RuntimeString* listColumnWidthsGetter(RuntimeObject* list, int32_t parameter);
void listColumnWidthsSetter(RuntimeObject* list, int32_t parameter, RuntimeString* widths);
int32_t listColumnTypeGetter(RuntimeObject* list, int32_t column);
void listColumnTypeSetter(RuntimeObject* list, int32_t column, int32_t type);
RuntimeString* listGetHeading(RuntimeObject* list, int32_t column);
void listSetHeading(RuntimeObject* list, int32_t column, RuntimeString* text);
int32_t listHeadingIndexGetter(RuntimeObject* list, int32_t parameter);
void listHeadingIndexSetter(RuntimeObject* list, int32_t parameter, int32_t column);

// Selection.
int32_t listSelectionGetter(RuntimeObject* list, int32_t parameter);
void listSelectionSetter(RuntimeObject* list, int32_t parameter, int32_t row);
int32_t listSelCountGetter(RuntimeObject* list, int32_t parameter);
bool listGetSelected(RuntimeObject* list, int32_t row);
void listSetSelected(RuntimeObject* list, int32_t row, bool selected);
RuntimeString* listTextGetter(RuntimeObject* list, int32_t parameter);
void listTextSetter(RuntimeObject* list, int32_t parameter, RuntimeString* text);

// Options and font.
void listEnableDragSetter(RuntimeObject* list, int32_t parameter, bool on);
KW_DECLARE_FONT_SERVICES(list)
}
