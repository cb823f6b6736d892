// The popup menu in data binding: a data notifier whose receivers hear of every pick, a list
// destination filled once from a list data provider, and its "RowTagProvider" part
// ("sys$popupRowTag"), which gives the selected row's tag as text and passes the popup's
// notifications on to receivers of its own.
#pragma once

#include <cstdint>

#include "binding/receiver_list.h"
#include "core/runtime_layout.h"

struct PopupRowTagObject {
  RuntimeObject header;
  RuntimeObject* popup;  // with a reference
  ReceiverList receivers;
};

#if defined(__i386__)
static_assert(sizeof(PopupRowTagObject) == 32);
#endif

void RegisterPopupRowTagClass();

// Empties the popup's data receivers, and those of its row tag parts among them (a binding on a
// part holds the part, whose receivers hold the binding): the popup's finaliser and the close
// of its window call it.
void ReleasePopupReceivers(RuntimeObject* popup);

extern "C" {
void popupAddDataNotificationReceiver(RuntimeObject* popup, RuntimeObject* receiver);
void popupRemoveDataNotificationReceiver(RuntimeObject* popup, RuntimeObject* receiver);
// Empties the popup and adds a row for each tuple of the provider: field 1 as the text, field 2
// (when there is one) as a text Variant tag. Later changes of the provider are not followed.
void popupBindList(RuntimeObject* popup, RuntimeObject* data);
// "RowTagProvider": a new row tag part, already one of the popup's data receivers.
RuntimeObject* popupGetBoundPart(RuntimeObject* popup, RuntimeString* partName);

RuntimeString* popupRowTagGetString(RuntimeObject* part);
bool popupRowTagDataAvailable(RuntimeObject* part);
void popupRowTagDataChanged(RuntimeObject* part);
void popupRowTagAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
void popupRowTagRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
}
