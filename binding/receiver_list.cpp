/*
 * Each entry's reference is paired with its link: an add takes the reference before linking, and a
 * removal or clear frees the entry before giving the reference back. Notification first copies the
 * receivers, then holds every copied receiver and calls only those still found in the live list,
 * so a call may change the list while the walk goes on.
 */
#include "binding/receiver_list.h"

#include <vector>

#include "binding/interface_call.h"
#include "core/memory_manager.h"
#include "core/object_model.h"

namespace {

struct NotificationMethod {
  const char* interfaceName;
  const char* methodName;
};

// Reload has no return of its own in the switch: it falls through to the final return, as would
// any value outside the enum.
NotificationMethod MethodOf(ReceiverNotification notification) {
  switch (notification) {
    case ReceiverNotification::Data:
      return {"dataNotificationReceiver", "DataChanged"};
    case ReceiverNotification::Action:
      return {"actionNotificationReceiver", "PerformAction"};
    case ReceiverNotification::SelectionChanging:
      return {"listSelectionNotificationReceiver", "selectionChanging"};
    case ReceiverNotification::SelectionChanged:
      return {"listSelectionNotificationReceiver", "selectionChanged"};
    case ReceiverNotification::Reload:
      break;
  }
  return {"listDataNotificationReceiver", "listDataReload"};
}

void FreeEntry(ReceiverEntry* entry) { SmallFree(entry, sizeof(ReceiverEntry)); }

}  // namespace

void ReceiverListAdd(ReceiverList* list, RuntimeObject* receiver) {
  if (list == nullptr || receiver == nullptr) return;
  // The receiver is locked before it is linked, so the list's reference exists for as long as the
  // entry does.
  auto* entry = static_cast<ReceiverEntry*>(SmallAlloc(sizeof(ReceiverEntry)));
  RuntimeLockObject(receiver);
  entry->receiver = receiver;
  entry->next = list->head;
  list->head = entry;
}

void ReceiverListRemove(ReceiverList* list, RuntimeObject* receiver) {
  if (list == nullptr) return;
  // Walking the address of each link lets the head and an inner entry be unlinked by the same
  // assignment, with no special case for the first entry.
  for (ReceiverEntry** link = &list->head; *link; link = &(*link)->next) {
    ReceiverEntry* entry = *link;
    if (entry->receiver != receiver) continue;
    *link = entry->next;
    FreeEntry(entry);
    // Released once unlinked: the receiver's finaliser may reach this list again.
    RuntimeUnlockObject(receiver);
    return;
  }
}

void ReceiverListClear(ReceiverList* list) {
  if (list == nullptr) return;
  ReceiverEntry* entry = list->head;
  // The head is emptied before any reference is given back, so code run by an unlock finds an
  // empty list and never an entry already freed.
  list->head = nullptr;
  while (entry) {
    ReceiverEntry* next = entry->next;
    RuntimeObject* receiver = entry->receiver;
    FreeEntry(entry);
    RuntimeUnlockObject(receiver);
    entry = next;
  }
}

bool ReceiverListContains(const ReceiverList* list, const RuntimeObject* receiver) {
  // A null list counts as empty: Contains gives false and Count gives 0.
  for (const ReceiverEntry* entry = list ? list->head : nullptr; entry; entry = entry->next)
    if (entry->receiver == receiver) return true;
  return false;
}

int32_t ReceiverListCount(const ReceiverList* list) {
  int32_t count = 0;
  for (const ReceiverEntry* entry = list ? list->head : nullptr; entry; entry = entry->next) count++;
  return count;
}

// The walk works on a copy of the receivers taken before the first call, so that no entry is
// touched once a call has run.
void NotifyReceivers(RuntimeObject* owner, ReceiverList* list, ReceiverNotification notification) {
  if (list == nullptr || list->head == nullptr) return;
  std::vector<RuntimeObject*> receivers;
  for (const ReceiverEntry* entry = list->head; entry; entry = entry->next) receivers.push_back(entry->receiver);
  NotifyReceiverSnapshot(owner, receivers, notification,
                         [list](const RuntimeObject* receiver) { return ReceiverListContains(list, receiver); });
}

void NotifyReceiverSnapshot(RuntimeObject* owner, const std::vector<RuntimeObject*>& receivers,
                            ReceiverNotification notification,
                            const std::function<bool(const RuntimeObject*)>& stillListed) {
  // All receivers are locked before the first call, so one removed by an earlier call (its list
  // reference released) stays alive until the closing unlock loop. A receiver listed twice is
  // copied, locked and called twice.
  NotificationMethod method = MethodOf(notification);
  RuntimeLockObject(owner);
  for (RuntimeObject* receiver : receivers) RuntimeLockObject(receiver);
  for (RuntimeObject* receiver : receivers) {
    if (!stillListed(receiver)) continue;
    if (auto* call = InterfaceEntry<void(RuntimeObject*)>(receiver, method.interfaceName, method.methodName))
      call(receiver);
  }
  for (RuntimeObject* receiver : receivers) RuntimeUnlockObject(receiver);
  RuntimeUnlockObject(owner);
}
