/*
 * Connects a popup menu to data binding. popupBindList copies a list data provider's tuples into
 * the popup once, as row text and optional tags. popupGetBoundPart makes a row tag part and lists
 * it with the popup's data receivers, so each popup notification reaches popupRowTagDataChanged,
 * which passes it on to the part's own receivers. The part reads the selected row's tag each time
 * it is asked. ReleasePopupReceivers empties both levels of receivers.
 */
#include "binding/popup_participant.h"

#include <cstddef>
#include <vector>

#include "binding/binding_parts.h"
#include "binding/interface_call.h"
#include "binding/list_data.h"
#include "controls/popup_menu.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "core/variants.h"

namespace {

// The part's popup and a binding part's control are one field, so the shared binding part code
// sees the popup as the control.
static_assert(offsetof(PopupRowTagObject, popup) == offsetof(BindingPartObject, control));

PopupMenuObject* AsPopup(RuntimeObject* object) { return reinterpret_cast<PopupMenuObject*>(object); }
PopupRowTagObject* AsRowTag(RuntimeObject* object) { return reinterpret_cast<PopupRowTagObject*>(object); }

void FinalisePopupRowTag(RuntimeObject* part, ClassRecord* classRecord) {
  ReceiverListClear(&AsRowTag(part)->receivers);
  FinaliseBindingPart(part, classRecord);
}

// A tag's text: only a Variant of a plain value has one. Any other tag (another object, a
// Variant holding an object or Null) reads as no text rather than raising inside a notification.
RuntimeString* TagText(RuntimeObject* tag) {
  // Found by name on every call; while no Variant class is registered, every tag reads as no text.
  ClassRecord* variantClass = FindClassByName("Variant");
  if (variantClass == nullptr || !ObjectIsKindOf(tag, variantClass)) return nullptr;
  switch (VarType(tag)) {
    case VariantInteger:
    case VariantDouble:
    case VariantString:
    case VariantBoolean:
      return variantToString(tag);
    default:
      return nullptr;
  }
}

// One tuple of the provider becomes a row: field 1 its text, field 2 its tag.
void AddTupleRow(RuntimeObject* popup, RuntimeObject* row) {
  int32_t fields = TupleFieldCount(row);
  // A tuple without text or without fields adds no row, so the popup can end up with fewer rows
  // than the provider.
  if (!TupleHasText(row) || fields <= 0) return;
  // The count before the add is the new row's number: with 3 rows, the text becomes row 3 and the
  // tag is set on row 3.
  int32_t rowNumber = RuntimePopupCountGetter(popup, 0);
  RuntimeString* text = TupleFieldText(row, 1);
  RuntimePopupAddRow(popup, text);
  StringRelease(text);
  if (fields > 1) {
    RuntimeString* tagText = TupleFieldText(row, 2);
    // Field 2's text becomes a Variant tag. The references taken here to the text and the Variant
    // are given back right after it is set.
    RuntimeObject* tag = stringToVariant(tagText);
    setPopupRowTag(popup, rowNumber, tag);
    RuntimeUnlockObject(tag);
    StringRelease(tagText);
  }
}

}  // namespace

// The parts are held while the lists empty: releasing a receiver may run any finaliser.
void ReleasePopupReceivers(RuntimeObject* popup) {
  ReceiverList* receivers = &AsPopup(popup)->dataReceivers;
  ClassRecord* rowTagClass = FindClassByName("sys$popupRowTag");
  std::vector<RuntimeObject*> parts;
  for (ReceiverEntry* entry = receivers->head; entry; entry = entry->next)
    if (rowTagClass && entry->receiver->classRecord == rowTagClass && AsRowTag(entry->receiver)->popup == popup) {
      RuntimeLockObject(entry->receiver);
      parts.push_back(entry->receiver);
    }
  // The clear gives up the popup's hold on each part; the lock taken above keeps every part alive
  // until its own receivers are emptied.
  ReceiverListClear(receivers);
  for (RuntimeObject* part : parts) {
    ReceiverListClear(&AsRowTag(part)->receivers);
    RuntimeUnlockObject(part);
  }
}

void RegisterPopupRowTagClass() {
  ClassRecord* rowTag = DefineBindingPartClass(
      "sys$popupRowTag", sizeof(PopupRowTagObject),
      {"StringProvider", "dataNotifier", "DataAvailableProvider", "dataNotificationReceiver"}, FinalisePopupRowTag);
  AddMethod(rowTag, "getString", CodeAddress(popupRowTagGetString));
  AddMethod(rowTag, "addDataNotificationReceiver", CodeAddress(popupRowTagAddDataNotificationReceiver));
  AddMethod(rowTag, "removeDataNotificationReceiver", CodeAddress(popupRowTagRemoveDataNotificationReceiver));
  AddMethod(rowTag, "dataAvailable", CodeAddress(popupRowTagDataAvailable));
  AddMethod(rowTag, "dataChanged", CodeAddress(popupRowTagDataChanged));
}

extern "C" {

void popupAddDataNotificationReceiver(RuntimeObject* popup, RuntimeObject* receiver) {
  if (popup) ReceiverListAdd(&AsPopup(popup)->dataReceivers, receiver);
}

void popupRemoveDataNotificationReceiver(RuntimeObject* popup, RuntimeObject* receiver) {
  if (popup) ReceiverListRemove(&AsPopup(popup)->dataReceivers, receiver);
}

void popupBindList(RuntimeObject* popup, RuntimeObject* data) {
  if (popup == nullptr) return;
  RuntimeLockObject(popup);
  // Locked before the previous provider is released: rebinding the same provider takes its count
  // up by one and then back down, never through zero.
  RuntimeLockObject(data);
  RuntimeObject* previous = AsPopup(popup)->listProvider;
  AsPopup(popup)->listProvider = data;
  RuntimeUnlockObject(previous);
  // Old rows and tags go before the new ones are added.
  RuntimePopupEmpty(popup);
  int32_t count = ListDataCount(data);
  // Provider rows are numbered from 1.
  for (int32_t index = 1; index <= count; index++) {
    // Looked up for each row: the provider's code may change what the popup holds.
    if (FindInterfaceMethod(data, "listDataProvider", "GetRow") == nullptr) break;
    RuntimeObject* row = ListDataRow(data, index);
    // A missing row is skipped and the loop goes on with the next one.
    if (row == nullptr) continue;
    AddTupleRow(popup, row);
    RuntimeUnlockObject(row);
  }
  RuntimeUnlockObject(popup);
}

RuntimeObject* popupGetBoundPart(RuntimeObject* popup, RuntimeString* partName) {
  if (popup == nullptr || !PartNameIs(partName, "RowTagProvider")) return nullptr;
  RuntimeObject* part = NewBindingPart("sys$popupRowTag", popup, 0);
  // It is listed with the popup at once, so the popup's notifications reach it as dataChanged.
  popupAddDataNotificationReceiver(popup, part);
  return part;
}

// The selected row's tag as text; nil without a selected row or without a tag.
RuntimeString* popupRowTagGetString(RuntimeObject* part) {
  RuntimeObject* popup = part ? AsRowTag(part)->popup : nullptr;
  int32_t row = RuntimePopupSelectionGetter(popup, 0);
  // A negative row means nothing is selected.
  if (row < 0) return nullptr;
  RuntimeObject* tag = getPopupRowTag(popup, row);
  RuntimeString* text = TagText(tag);
  // The tag is released once its text has been read.
  RuntimeUnlockObject(tag);
  return text;
}

bool popupRowTagDataAvailable(RuntimeObject* part) { return part && popupDataAvailable(AsRowTag(part)->popup); }

void popupRowTagDataChanged(RuntimeObject* part) {
  // Passes the popup's notification on to this part's receivers as Data.
  if (part) NotifyReceivers(part, &AsRowTag(part)->receivers, ReceiverNotification::Data);
}

void popupRowTagAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part) ReceiverListAdd(&AsRowTag(part)->receivers, receiver);
}

void popupRowTagRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part) ReceiverListRemove(&AsRowTag(part)->receivers, receiver);
}

}  // extern "C"
