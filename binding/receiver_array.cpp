/*
 * Keeps a notifier's receivers in a vector that the first add allocates and that a clear frees,
 * nulling the pointer. Removing the last receiver leaves an allocated, empty vector, and the count
 * reads 0 either way. Notification walks a copy, so receivers may be added or removed while it
 * runs.
 */
#include "binding/receiver_array.h"

#include <algorithm>

#include "core/object_model.h"

void ReceiverArrayAdd(ReceiverArray* array, RuntimeObject* receiver) {
  if (array == nullptr || receiver == nullptr) return;
  // Allocated on first use only.
  if (array->receivers == nullptr) array->receivers = new std::vector<RuntimeObject*>();
  RuntimeLockObject(receiver);
  array->receivers->push_back(receiver);
}

void ReceiverArrayRemove(ReceiverArray* array, RuntimeObject* receiver) {
  if (array == nullptr || array->receivers == nullptr) return;
  std::vector<RuntimeObject*>& receivers = *array->receivers;
  auto found = std::find(receivers.begin(), receivers.end(), receiver);
  // A receiver that is not listed is left alone, and no reference is given back.
  if (found == receivers.end()) return;
  receivers.erase(found);
  // Released once deleted: the receiver's finaliser may reach this array again.
  RuntimeUnlockObject(receiver);
}

void ReceiverArrayClear(ReceiverArray* array) {
  if (array == nullptr || array->receivers == nullptr) return;
  std::vector<RuntimeObject*>* receivers = array->receivers;
  // Detached before any release: a finaliser that reaches this array sees it empty and never walks
  // or changes the vector being freed.
  array->receivers = nullptr;
  for (RuntimeObject* receiver : *receivers) RuntimeUnlockObject(receiver);
  delete receivers;
}

bool ReceiverArrayContains(const ReceiverArray* array, const RuntimeObject* receiver) {
  return array && array->receivers &&
         std::find(array->receivers->begin(), array->receivers->end(), receiver) != array->receivers->end();
}

int32_t ReceiverArrayCount(const ReceiverArray* array) {
  return array && array->receivers ? static_cast<int32_t>(array->receivers->size()) : 0;
}

std::vector<RuntimeObject*> ReceiverArrayElements(const ReceiverArray* array) {
  return array && array->receivers ? *array->receivers : std::vector<RuntimeObject*>();
}

void NotifyReceivers(RuntimeObject* owner, ReceiverArray* array, ReceiverNotification notification) {
  if (ReceiverArrayCount(array) == 0) return;
  // The copy is what gets notified. The check it is given asks whether each receiver is still in
  // the array at its turn.
  NotifyReceiverSnapshot(owner, ReceiverArrayElements(array), notification,
                         [array](const RuntimeObject* receiver) { return ReceiverArrayContains(array, receiver); });
}
