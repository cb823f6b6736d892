#include "binding/list_box_participant.h"

#include <vector>

#include "binding/binding_parts.h"
#include "binding/interface_call.h"
#include "binding/list_box_parts.h"
#include "binding/list_data.h"
#include "binding/receiver_array.h"
#include "controls/list_box_pane.h"
#include "controls/listbox.h"
#include "core/object_model.h"

namespace {

using ReceiverCall = void(RuntimeObject* notifier, RuntimeObject* receiver);

// The list stops being one of its provider's receivers and lets the provider go.
void LeaveProvider(RuntimeObject* list) {
  RuntimeObject* provider = AsListbox(list)->listProvider;
  if (provider == nullptr) return;
  AsListbox(list)->listProvider = nullptr;
  if (auto* remove = InterfaceEntry<ReceiverCall>(provider, "listDataNotifier", "removeListDataNotificationReceiver"))
    remove(provider, list);
  RuntimeUnlockObject(provider);
}

// As many rows as the provider has, once its count was asked (which may run any code of the
// provider, even close the list's window). A reload that a handler started while rows were being
// removed has already added some: the count is matched, not added to.
void MatchProviderRows(RuntimeObject* list) {
  int32_t count = ListDataCount(AsListbox(list)->listProvider);
  if (ListBoxPane* pane = ListBoxPaneOf(list)) pane->MatchBoundRows(count);
}

}  // namespace

void ReleaseListboxReceivers(RuntimeObject* list) {
  if (list == nullptr) return;
  LeaveProvider(list);
  ListboxObject* fields = AsListbox(list);
  // The receivers are held while the lists empty: releasing one may run any finaliser.
  std::vector<RuntimeObject*> receivers = ReceiverArrayElements(&fields->selectionReceivers);
  for (RuntimeObject* receiver : receivers) RuntimeLockObject(receiver);
  ReceiverArrayClear(&fields->selectionReceivers);
  ReleaseListboxPartReceivers(list, receivers);
  for (RuntimeObject* receiver : receivers) RuntimeUnlockObject(receiver);
  ReceiverListClear(&fields->gotFocusReceivers);
  ReceiverListClear(&fields->lostFocusReceivers);
}

void NotifyListSelectionReceivers(RuntimeObject* list, ReceiverNotification notification) {
  if (list) NotifyReceivers(list, &AsListbox(list)->selectionReceivers, notification);
}

void NotifyListFocusReceivers(RuntimeObject* list, bool gotFocus) {
  if (list == nullptr) return;
  ListboxObject* fields = AsListbox(list);
  NotifyReceivers(list, gotFocus ? &fields->gotFocusReceivers : &fields->lostFocusReceivers,
                  ReceiverNotification::Action);
}

extern "C" {

void listAddLSNR(RuntimeObject* list, RuntimeObject* receiver) {
  if (list) ReceiverArrayAdd(&AsListbox(list)->selectionReceivers, receiver);
}

void listRemoveLSNR(RuntimeObject* list, RuntimeObject* receiver) {
  if (list) ReceiverArrayRemove(&AsListbox(list)->selectionReceivers, receiver);
}

RuntimeObject* listGetBoundPart(RuntimeObject* list, RuntimeString* partName) { return NewListboxPart(list, partName); }

void listBindList(RuntimeObject* list, RuntimeObject* data) {
  if (list == nullptr) return;
  RuntimeLockObject(list);
  // Held first: binding the same provider again must not free it on the way.
  RuntimeLockObject(data);
  LeaveProvider(list);
  if (ListBoxPane* pane = ListBoxPaneOf(list)) pane->RemoveAllRows();
  // A handler of the Change that removing the rows raised may have bound the list meanwhile.
  LeaveProvider(list);
  AsListbox(list)->listProvider = data;
  if (auto* add = InterfaceEntry<ReceiverCall>(data, "listDataNotifier", "addListDataNotificationReceiver"))
    add(data, list);
  MatchProviderRows(list);
  RuntimeUnlockObject(list);
}

void listDataInsertedRow(RuntimeObject* list, int32_t row) {
  ListBoxPane* pane = ListBoxPaneOf(list);
  if (pane && AsListbox(list)->listProvider) pane->InsertRow(row, nullptr);
}

void listDataRemovedRow(RuntimeObject* list, int32_t row) {
  ListBoxPane* pane = ListBoxPaneOf(list);
  if (pane && AsListbox(list)->listProvider) pane->RemoveRow(row);
}

// The selection goes with the old rows (the list tells of that change while it has no rows).
void listDataReload(RuntimeObject* list) {
  ListBoxPane* pane = ListBoxPaneOf(list);
  if (pane == nullptr || AsListbox(list)->listProvider == nullptr) return;
  RuntimeLockObject(list);
  if (pane->RemoveAllRows() && AsListbox(list)->listProvider) MatchProviderRows(list);
  RuntimeUnlockObject(list);
}

}  // extern "C"
