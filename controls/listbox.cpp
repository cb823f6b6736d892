/*
 * Registers the Listbox class with the runtime and builds a list's pane once its view exists.
 * Registration defines the class under RectControl and adds binding interfaces, properties,
 * methods, event declarations and a pane hook. Properties are served either by list services or by
 * generic field accessors at fixed ListboxObject offsets. The hook makes the pane, then fills it
 * from the bound provider's row count when there is a provider, or else by parsing InitialValue
 * into headings and rows. The finaliser drops the receivers, the font and the two held strings.
 */
#include "controls/listbox.h"

#include "binding/binding_classes.h"
#include "binding/list_box_participant.h"
#include "binding/list_data.h"
#include "binding/window_bindings.h"
#include "controls/list_box_pane.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/runtime_string.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

namespace {

// These are the separators of InitialValue: a carriage return ends a line and a tab ends a cell.
constexpr char LineEnd = '\r';
constexpr char CellEnd = '\t';

// InitialValue: lines end at carriage returns (the text after the last is a line too), cells
// at tabs. With a heading, the first line's cells are the headings; every other line is a row.
void AddInitialRows(RuntimeObject* list, ListBoxPane* pane) {
  RuntimeString* initial = AsListbox(list)->initialValue;
  const char* text = StringCText(initial);
  int32_t length = StringLength(initial);
  // An empty InitialValue adds nothing. Any other value gives at least one line.
  if (length == 0) return;
  // Only the first line can be the heading line, and the flag is cleared once that line is done.
  bool headingLine = AsListbox(list)->hasHeading != 0;
  // Because the loop runs while lineStart <= length, a value that ends in a line end gives one
  // more, empty row. Example: "a" followed by a carriage return has length 2 and gives the rows
  // "a" and "".
  for (int32_t lineStart = 0; lineStart <= length;) {
    int32_t lineEnd = lineStart;
    while (lineEnd < length && text[lineEnd] != LineEnd) lineEnd++;
    // On a heading line row stays -1. On every other line column 0 comes first, so row is set
    // before any listSetCell uses it.
    int32_t row = -1;
    int32_t column = 0;
    // cellStart <= lineEnd lets a trailing tab add an empty cell. Example: a, tab, b, tab gives
    // three cells, the last one empty.
    for (int32_t cellStart = lineStart; cellStart <= lineEnd; column++) {
      int32_t cellEnd = cellStart;
      while (cellEnd < lineEnd && text[cellEnd] != CellEnd) cellEnd++;
      // Each cell string is made from its byte span and released once it has been handed on, which
      // balances its creation here.
      RuntimeString* cell = StringFromBytes(text + cellStart, cellEnd - cellStart);
      if (headingLine) {
        pane->SetHeading(column, cell);  // cells past the last column are dropped
      } else if (column == 0) {
        row = pane->AddRow(cell, PlainRow);
      } else {
        // listSetCell checks the row and column, so cells beyond the last column slot are not
        // stored.
        listSetCell(list, row, column, cell);
      }
      StringRelease(cell);
      // Stepping past the tab ends the loop on the last cell, where cellEnd equals lineEnd.
      cellStart = cellEnd + 1;
    }
    headingLine = false;
    // Skips the carriage return. After the last line lineStart exceeds length, which ends the
    // outer loop.
    lineStart = lineEnd + 1;
  }
}

// Without a view no pane is made. The result is 0 either way.
int32_t CreateListboxPane(RuntimeObject* list) {
  ControlObject* control = AsControl(list);
  if (control->view == nullptr) return 0;
  auto* pane = new ListBoxPane(list);
  control->pane = pane;
  // A list bound before it had a pane shows its provider's rows rather than its initial ones.
  if (RuntimeObject* provider = AsListbox(list)->listProvider)
    pane->MatchBoundRows(ListDataCount(provider));
  else
    AddInitialRows(list, pane);
  return 0;
}

// Releases the receivers first, then the font, then the column widths and initial value strings.
// Each string pointer is nulled after it is released.
void FinaliseListbox(RuntimeObject* object, ClassRecord*) {
  ReleaseListboxReceivers(object);
  ListboxObject* list = AsListbox(object);
  ReleaseControlFont(&list->font);
  for (RuntimeString** text : {&list->columnWidths, &list->initialValue}) {
    StringRelease(*text);
    *text = nullptr;
  }
}

// offsetof yields a size_t, while property rows hold the offset in 32 bits.
uint32_t Offset(size_t offset) { return static_cast<uint32_t>(offset); }

}  // namespace

void RegisterListboxClass() {
  // A class named Listbox that already exists ends the call, so registering twice adds nothing.
  // The window classes are registered before RectControl is looked up as the superclass.
  if (FindClassByName("Listbox")) return;
  RegisterWindowClasses();
  ClassRecord* list =
      DefineBuiltInClass("Listbox", FindClassByName("RectControl"), sizeof(ListboxObject), nullptr, FinaliseListbox);
  AddBindingInterfaces(
      list, {"listSelectionNotifier", "listDataNotificationReceiver", "bindingPartInterface", "ListInterface"});
  RegisterControlReceivers("Listbox", ReleaseListboxReceivers);
  const TypeDescriptor* boolean = BooleanType();
  const TypeDescriptor* integer = IntegerType();
  const TypeDescriptor* string = StringType();
  // Rows with an offset use the generic accessors on that ListboxObject field. Rows with 0 call
  // list services that ignore the integer parameter. ListCount, LastIndex and SelCount have no
  // setter. EnableDrag pairs the generic getter with its own setter, which also updates the pane.
  const PropertyRow properties[] = {
      KW_FONT_PROPERTY_ROWS(list),
      {"ListCount", integer, CodeAddress(listCountGetter), nullptr, 0},
      {"ListIndex", integer, CodeAddress(listSelectionGetter), CodeAddress(listSelectionSetter), 0},
      {"Text", string, CodeAddress(listTextGetter), CodeAddress(listTextSetter), 0},
      {"ColumnCount", integer, CodeAddress(listColumnCountGetter), CodeAddress(listColumnCountSetter), 0},
      {"ColumnWidths", string, CodeAddress(listColumnWidthsGetter), CodeAddress(listColumnWidthsSetter), 0},
      {"Hierarchical", boolean, CodeAddress(ByteFieldGetter), CodeAddress(ByteFieldSetter),
       Offset(offsetof(ListboxObject, hierarchical))},
      {"LastIndex", integer, CodeAddress(listLastIndexGetter), nullptr, 0},
      {"EnableDrag", boolean, CodeAddress(ByteFieldGetter), CodeAddress(listEnableDragSetter),
       Offset(offsetof(ListboxObject, enableDrag))},
      {"SelectionType", integer, CodeAddress(IntFieldGetter), CodeAddress(IntFieldSetter),
       Offset(offsetof(ListboxObject, selectionType))},
      {"SelCount", integer, CodeAddress(listSelCountGetter), nullptr, 0},
      {"InitialValue", string, CodeAddress(stringGetter), CodeAddress(stringSetter),
       Offset(offsetof(ListboxObject, initialValue))},
      {"HasHeading", boolean, CodeAddress(ByteFieldGetter), CodeAddress(ByteFieldSetter),
       Offset(offsetof(ListboxObject, hasHeading))},
      {"UseFocusRing", boolean, CodeAddress(ByteFieldGetter), CodeAddress(ByteFieldSetter),
       Offset(offsetof(ListboxObject, useFocusRing))},
      {"HeadingIndex", integer, CodeAddress(listHeadingIndexGetter), CodeAddress(listHeadingIndexSetter), 0},
  };
  AddProperties(list, properties);
  // Each method name maps to one service entry. For Cell, CellBold, RowPicture, Selected,
  // Expanded, Heading, CellCheck, CellType and ColumnType only the getter service is registered
  // here.
  const struct {
    const char* name;
    void* entry;
  } methods[] = {
      {"DeleteAllRows", CodeAddress(RuntimeListEmpty)},
      {"AddRow", CodeAddress(RuntimeListAddRow)},
      {"AddFolder", CodeAddress(RuntimeListAddParent)},
      {"InsertRow", CodeAddress(RuntimeListInsertRow)},
      {"RemoveRow", CodeAddress(RuntimeRemoveRow)},
      {"List", CodeAddress(RuntimeGetRow)},
      {"Cell", CodeAddress(listGetCell)},
      {"CellBold", CodeAddress(listGetCellBold)},
      {"CellItalic", CodeAddress(listGetCellItalic)},
      {"CellUnderline", CodeAddress(listGetCellUnderline)},
      {"RowPicture", CodeAddress(listGetRowPicture)},
      {"Selected", CodeAddress(listGetSelected)},
      {"Expanded", CodeAddress(listGetExpanded)},
      {"Heading", CodeAddress(listGetHeading)},
      {"addListSelectionNotificationReceiver", CodeAddress(listAddLSNR)},
      {"removeListSelectionNotificationReceiver", CodeAddress(listRemoveLSNR)},
      {"BindList", CodeAddress(listBindList)},
      {"listDataInsertedRow", CodeAddress(listDataInsertedRow)},
      {"listDataRemovedRow", CodeAddress(listDataRemovedRow)},
      {"listDataReload", CodeAddress(listDataReload)},
      {"CellCheck", CodeAddress(listCellCheckGetter)},
      {"CellType", CodeAddress(listCellTypeGetter)},
      {"ColumnType", CodeAddress(listColumnTypeGetter)},
      {"getBoundPart", CodeAddress(listGetBoundPart)},
  };
  for (const auto& method : methods) AddMethod(list, method.name, method.entry);
  // Each row gives an event's name, its parameter list and, where present, a result type. Empty
  // strings mean none.
  const char* const events[][3] = {
      {"Change", "", ""},
      {"DoubleClick", "", ""},
      {"KeyDown", "Key As String", "Boolean"},
      {"EnableMenuItems", "", ""},
      {"ExpandRow", "Row As Integer", ""},
      {"CollapseRow", "Row As Integer", ""},
      {"DragRow", "drag As DragItem, row As Integer", "Boolean"},
      {"SortColumn", "column As Integer", "Boolean"},
      {"CellAction", "Row As Integer, Column As Integer", ""},
      {"GotFocus", "", ""},
      {"LostFocus", "", ""},
  };
  AddEventDeclarations(list, events);
  AddCreatePaneHook(list, CreateListboxPane);
}
