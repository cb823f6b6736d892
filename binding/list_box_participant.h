// The list box in data binding: a list selection notifier whose receivers hear before and after
// each selection change, a list destination whose rows follow a list data provider (their text
// read from it whenever it is needed), and the source of the parts of list_box_parts.h.
#pragma once

#include <cstdint>

#include "binding/receiver_list.h"
#include "core/runtime_layout.h"

// Unbinds the list's provider and empties its receivers: those of focus changes, those of the
// selection, and the data receivers of its own providers among the latter. The list's finaliser
// and the close of its window call it.
void ReleaseListboxReceivers(RuntimeObject* list);

// The list's selection receivers told that the selection is about to change or has changed.
void NotifyListSelectionReceivers(RuntimeObject* list, ReceiverNotification notification);
// The action receivers of the list's "gotFocusAction" or "lostFocusAction" parts.
void NotifyListFocusReceivers(RuntimeObject* list, bool gotFocus);

extern "C" {
// Selection receivers, held by the list and told oldest first.
void listAddLSNR(RuntimeObject* list, RuntimeObject* receiver);
void listRemoveLSNR(RuntimeObject* list, RuntimeObject* receiver);
RuntimeObject* listGetBoundPart(RuntimeObject* list, RuntimeString* partName);

// Leaves the previous provider, removes every row, then binds data (nil: no provider), joins its
// list data receivers and adds a row for each of its rows.
void listBindList(RuntimeObject* list, RuntimeObject* data);
// The bound provider's notifications, in the list's own row numbers (from 0): a row inserted at
// row, row removed, every row read again. A list that is not bound ignores them.
void listDataInsertedRow(RuntimeObject* list, int32_t row);
void listDataRemovedRow(RuntimeObject* list, int32_t row);
void listDataReload(RuntimeObject* list);
}
