/*
 * Builds and runs the binding parts of a list box. NewListboxPart turns a part name into a focus
 * action part, a selection provider or a column value provider. The two providers are put into the
 * list's selection receiver array at once, so the list's selectionChanging and selectionChanged
 * calls reach them. Each provider answers from the list's current selection through
 * listSelectionGetter, and turns selectionChanged into a Data notification for its own receivers.
 * RegisterListboxPartClasses registers the classes by name, which is also how
 * ReleaseListboxPartReceivers finds them again.
 */
#include "binding/list_box_parts.h"

#include "controls/listbox.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"

namespace {

// Compared letter case aside in ColumnOfPartName, so "columnvalueprovider_3" names column 3 too.
constexpr char ColumnPartPrefix[] = "columnValueProvider_";

// These casts rely on the header's static_asserts, which keep list, column and receivers where a
// binding part keeps its control and word.
ListSelectionProviderObject* AsSelectionProvider(RuntimeObject* part) {
  return reinterpret_cast<ListSelectionProviderObject*>(part);
}
ListColumnValueProviderObject* AsColumnProvider(RuntimeObject* part) {
  return reinterpret_cast<ListColumnValueProviderObject*>(part);
}

// Any event other than GotFocusEvent picks the lost-focus list, so which 0 (LostFocusEvent)
// reaches lostFocusReceivers.
ReceiverList* ListFocusReceivers(RuntimeObject* list, int32_t event) {
  return event == GotFocusEvent ? &AsListbox(list)->gotFocusReceivers : &AsListbox(list)->lostFocusReceivers;
}

// The providers leave their list's selection receivers by themselves: the list holds them while
// they are listed, so they are only finalised once it has let them go.
void FinaliseSelectionProvider(RuntimeObject* part, ClassRecord* classRecord) {
  // The selection provider keeps a ReceiverList, the column provider a ReceiverArray; each is
  // emptied before the shared binding part finalisation runs.
  ReceiverListClear(&AsSelectionProvider(part)->receivers);
  FinaliseBindingPart(part, classRecord);
}

void FinaliseColumnProvider(RuntimeObject* part, ClassRecord* classRecord) {
  ReceiverArrayClear(&AsColumnProvider(part)->receivers);
  FinaliseBindingPart(part, classRecord);
}

// The column of "columnValueProvider_" + decimal digits, or -1: another name, no digits, a sign
// or anything after them, or a column beyond the list's 64.
int32_t ColumnOfPartName(const RuntimeString* partName) {
  // The terminating zero is left out, so the prefix is 20 characters long.
  constexpr int32_t prefixLength = sizeof ColumnPartPrefix - 1;
  int32_t length = StringLength(partName);
  const char* text = StringCText(partName);
  // "length <= prefixLength" rejects the bare prefix with no digits after it.
  if (length <= prefixLength || BytesCompareFolded(text, prefixLength, ColumnPartPrefix, prefixLength) != 0) return -1;
  int32_t column = 0;
  // For "columnValueProvider_12", column goes 1 and then 12. Leading zeros pass, so "_007" gives
  // 7.
  for (int32_t index = prefixLength; index < length; index++) {
    if (text[index] < '0' || text[index] > '9') return -1;
    column = column * 10 + (text[index] - '0');
    // Checked after each digit, so a long run of digits is rejected before column can overflow.
    if (column >= ColumnSlots) return -1;
  }
  return column;
}

// A provider of the list, made a selection receiver of it at once.
RuntimeObject* NewSelectionReceiverPart(const char* className, RuntimeObject* list, int32_t which) {
  // The caller keeps the reference from NewBindingPart, and the array adds one of its own.
  RuntimeObject* part = NewBindingPart(className, list, which);
  ReceiverArrayAdd(&AsListbox(list)->selectionReceivers, part);
  return part;
}

// Column providers only. A negative result means no selected row, and the getters test it with >=
// 0.
int32_t SelectedRow(RuntimeObject* part) { return listSelectionGetter(AsColumnProvider(part)->list, 0); }

}  // namespace

void RegisterListboxPartClasses() {
  // Each action part reaches its receivers through ListFocusReceivers, using the event stored as
  // the part's word.
  DefineActionPartClass<ListFocusReceivers>("Sys$ListboxAction");

  ClassRecord* selection = DefineBindingPartClass(
      "listSelectionProvider", sizeof(ListSelectionProviderObject),
      {"BooleanProvider", "dataNotifier", "listSelectionNotificationReceiver"}, FinaliseSelectionProvider);
  // Only the selection provider reads as a Boolean. Both classes share
  // listProviderSelectionChanging, and each relays selectionChanged to its own receivers.
  AddMethod(selection, "getBoolean", CodeAddress(listSelectionProviderGetBoolean));
  AddMethod(selection, "setBoolean", CodeAddress(listSelectionProviderSetBoolean));
  AddMethod(selection, "addDataNotificationReceiver", CodeAddress(listSelectionProviderAddDataNotificationReceiver));
  AddMethod(selection, "removeDataNotificationReceiver",
            CodeAddress(listSelectionProviderRemoveDataNotificationReceiver));
  AddMethod(selection, "selectionChanging", CodeAddress(listProviderSelectionChanging));
  AddMethod(selection, "selectionChanged", CodeAddress(listSelectionProviderSelectionChanged));

  ClassRecord* column = DefineBindingPartClass("listColumnValueProvider", sizeof(ListColumnValueProviderObject),
                                               {"listSelectionNotificationReceiver", "StringProvider",
                                                "StringInterface", "dataNotifier", "DataAvailableProvider"},
                                               FinaliseColumnProvider);
  AddMethod(column, "selectionChanging", CodeAddress(listProviderSelectionChanging));
  AddMethod(column, "selectionChanged", CodeAddress(listColumnValueSelectionChanged));
  AddMethod(column, "getString", CodeAddress(listColumnValueGetString));
  AddMethod(column, "setString", CodeAddress(listColumnValueSetString));
  AddMethod(column, "addDataNotificationReceiver", CodeAddress(listColumnValueAddDataNotificationReceiver));
  AddMethod(column, "removeDataNotificationReceiver", CodeAddress(listColumnValueRemoveDataNotificationReceiver));
  AddMethod(column, "dataAvailable", CodeAddress(listColumnValueDataAvailable));
}

RuntimeObject* NewListboxPart(RuntimeObject* list, const RuntimeString* partName) {
  // The fixed names are tried before the column parse, so none of them can be taken for a column.
  if (list == nullptr) return nullptr;
  if (PartNameIs(partName, "gotFocusAction")) return NewBindingPart("Sys$ListboxAction", list, GotFocusEvent);
  if (PartNameIs(partName, "lostFocusAction")) return NewBindingPart("Sys$ListboxAction", list, LostFocusEvent);
  if (PartNameIs(partName, "getSelectionProvider")) return NewSelectionReceiverPart("listSelectionProvider", list, 0);
  int32_t column = ColumnOfPartName(partName);
  // "columnValueProvider_2" gives a provider whose word, and so its column field, is 2; any name
  // that does not parse gives nil.
  return column >= 0 ? NewSelectionReceiverPart("listColumnValueProvider", list, column) : nullptr;
}

void ReleaseListboxPartReceivers(RuntimeObject* list, const std::vector<RuntimeObject*>& receivers) {
  ClassRecord* selectionClass = FindClassByName("listSelectionProvider");
  ClassRecord* columnClass = FindClassByName("listColumnValueProvider");
  for (RuntimeObject* receiver : receivers) {
    // Only this list's own providers are emptied, so a provider of another list that is listed
    // here keeps its receivers.
    if (AsBindingPart(receiver)->control != list) continue;
    // A class that is not registered gives a null record, and that kind is then never matched.
    if (selectionClass && receiver->classRecord == selectionClass)
      ReceiverListClear(&AsSelectionProvider(receiver)->receivers);
    else if (columnClass && receiver->classRecord == columnClass)
      ReceiverArrayClear(&AsColumnProvider(receiver)->receivers);
  }
}

extern "C" {

bool listSelectionProviderGetBoolean(RuntimeObject* part) {
  // A nil part reads false.
  return part && listSelectionGetter(AsSelectionProvider(part)->list, 0) >= 0;
}

// The selection follows the user alone.
void listSelectionProviderSetBoolean(RuntimeObject*, bool) {}

void listSelectionProviderSelectionChanged(RuntimeObject* part) {
  if (part) NotifyReceivers(part, &AsSelectionProvider(part)->receivers, ReceiverNotification::Data);
}

void listSelectionProviderAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part) ReceiverListAdd(&AsSelectionProvider(part)->receivers, receiver);
}

void listSelectionProviderRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part) ReceiverListRemove(&AsSelectionProvider(part)->receivers, receiver);
}

// The cell of the column in the smallest selected row; nil without a pane or a selected row.
RuntimeString* listColumnValueGetString(RuntimeObject* part) {
  if (part == nullptr) return nullptr;
  int32_t row = SelectedRow(part);
  // The row and column go to listGetCell as they stand.
  return row >= 0 ? listGetCell(AsColumnProvider(part)->list, row, AsColumnProvider(part)->column) : nullptr;
}

// Sets that cell under the same conditions (a list bound to data keeps its provider's text).
void listColumnValueSetString(RuntimeObject* part, RuntimeString* text) {
  if (part == nullptr) return;
  int32_t row = SelectedRow(part);
  if (row >= 0) listSetCell(AsColumnProvider(part)->list, row, AsColumnProvider(part)->column, text);
}

// True exactly when getString and setString would find a row.
bool listColumnValueDataAvailable(RuntimeObject* part) { return part && SelectedRow(part) >= 0; }

void listColumnValueSelectionChanged(RuntimeObject* part) {
  if (part) NotifyReceivers(part, &AsColumnProvider(part)->receivers, ReceiverNotification::Data);
}

void listColumnValueAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  // Kept in the order added. A receiver added twice is told twice.
  if (part) ReceiverArrayAdd(&AsColumnProvider(part)->receivers, receiver);
}

// The element's reference is given back with it: a receiver removed is no longer kept alive by
// the provider.
void listColumnValueRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part) ReceiverArrayRemove(&AsColumnProvider(part)->receivers, receiver);
}

// Both providers read the selection only when asked, so there is nothing to prepare before a
// change.
void listProviderSelectionChanging(RuntimeObject*) {}

}  // extern "C"
