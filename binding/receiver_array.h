// The receivers of a notifier kept in a growable array, oldest first, each holding one
// reference: the list box's selection receivers and a column value part's data receivers are
// notified in the order they were added.
#pragma once

#include <cstdint>
#include <vector>

#include "binding/receiver_list.h"
#include "core/runtime_layout.h"

// One word, so that it sits in an object's field; empty is a null array.
struct ReceiverArray {
  std::vector<RuntimeObject*>* receivers;
};

#if defined(__i386__)
static_assert(sizeof(ReceiverArray) == 4);
#endif

// Appends the receiver with a reference of its own; nil is not added. A receiver added twice is
// listed, and notified, twice.
void ReceiverArrayAdd(ReceiverArray* array, RuntimeObject* receiver);
// Deletes the first element (oldest first) that is the receiver and releases its reference.
void ReceiverArrayRemove(ReceiverArray* array, RuntimeObject* receiver);
// Empties the array, giving back every element's reference, and frees it.
void ReceiverArrayClear(ReceiverArray* array);
bool ReceiverArrayContains(const ReceiverArray* array, const RuntimeObject* receiver);
int32_t ReceiverArrayCount(const ReceiverArray* array);
// The receivers as they are now, oldest first (not held).
std::vector<RuntimeObject*> ReceiverArrayElements(const ReceiverArray* array);

// Notifies the receivers oldest first, with the guarantees of NotifyReceivers.
void NotifyReceivers(RuntimeObject* owner, ReceiverArray* array, ReceiverNotification notification);
