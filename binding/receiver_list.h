// The receivers of a notifier: a singly linked list, newest first, each entry holding one
// reference to its receiver. A notification walks the list and calls one method by name on
// every receiver that implements the notification's interface; the others are passed over.
#pragma once

#include <functional>
#include <vector>

#include "core/runtime_layout.h"

struct ReceiverEntry {
  ReceiverEntry* next;
  RuntimeObject* receiver;
};

// One word, so that it sits in an object's field; empty is a null head.
struct ReceiverList {
  ReceiverEntry* head;
};

#if defined(__i386__)
static_assert(sizeof(ReceiverList) == 4);
#endif

enum class ReceiverNotification {
  Data,               // "DataChanged" of dataNotificationReceiver
  Action,             // "PerformAction" of actionNotificationReceiver
  Reload,             // "listDataReload" of listDataNotificationReceiver
  SelectionChanging,  // "selectionChanging" of listSelectionNotificationReceiver
  SelectionChanged,   // "selectionChanged" of listSelectionNotificationReceiver
};

// Links the receiver at the head with a reference of its own; nil is not added. A receiver
// added twice is listed, and notified, twice.
void ReceiverListAdd(ReceiverList* list, RuntimeObject* receiver);
// Unlinks the first entry (from the head) of that receiver and releases its reference.
void ReceiverListRemove(ReceiverList* list, RuntimeObject* receiver);
// Empties the list, giving back every entry's reference.
void ReceiverListClear(ReceiverList* list);
bool ReceiverListContains(const ReceiverList* list, const RuntimeObject* receiver);
int32_t ReceiverListCount(const ReceiverList* list);

// Notifies the receivers of the list that the owner object keeps. The owner and the receivers
// are held for the walk; a receiver removed by an earlier call of the walk is not called, and
// one added during the walk is called from the next notification on.
void NotifyReceivers(RuntimeObject* owner, ReceiverList* list, ReceiverNotification notification);

// The walk behind every notification: the owner and each receiver of the snapshot are held for
// the walk, and a receiver is called only while stillListed finds it, so that a receiver may add
// or remove receivers (itself included) without the walk touching one that went.
void NotifyReceiverSnapshot(RuntimeObject* owner, const std::vector<RuntimeObject*>& receivers,
                            ReceiverNotification notification,
                            const std::function<bool(const RuntimeObject*)>& stillListed);
