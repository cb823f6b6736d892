// The binding parts of a list box: "Sys$ListboxAction", an action source whose receivers hear
// that the list gained (1) or lost (0) the focus; listSelectionProvider, a Boolean provider that
// is true while a row is selected; and listColumnValueProvider, the text of one column of the
// selected row as a provider and a destination. The last two are selection receivers of their
// list and pass each selection change on to data receivers of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "binding/binding_parts.h"
#include "binding/receiver_array.h"
#include "binding/receiver_list.h"
#include "core/runtime_layout.h"

enum ListFocusEvent : int32_t { LostFocusEvent = 0, GotFocusEvent = 1 };

struct ListSelectionProviderObject {
  RuntimeObject header;
  RuntimeObject* list;  // with a reference
  ReceiverList receivers;
};

struct ListColumnValueProviderObject {
  RuntimeObject header;
  RuntimeObject* list;  // with a reference
  int32_t column;
  ReceiverArray receivers;
};

// Both are binding parts: the list and the column sit where a part keeps its control and word.
static_assert(offsetof(ListSelectionProviderObject, list) == offsetof(BindingPartObject, control));
static_assert(offsetof(ListColumnValueProviderObject, list) == offsetof(BindingPartObject, control));
static_assert(offsetof(ListColumnValueProviderObject, column) == offsetof(BindingPartObject, which));
#if defined(__i386__)
static_assert(sizeof(ListSelectionProviderObject) == 32);
static_assert(sizeof(ListColumnValueProviderObject) == 36);
#endif

void RegisterListboxPartClasses();

// The list's part of that name, with a reference for the caller, or nil: "gotFocusAction",
// "lostFocusAction", "getSelectionProvider" and "columnValueProvider_" with a column number
// (letter case aside). The providers are already selection receivers of the list.
RuntimeObject* NewListboxPart(RuntimeObject* list, const RuntimeString* partName);

// Empties the data receivers of the list's own providers among the receivers given (a binding on
// a provider holds the provider, whose receivers hold the binding).
void ReleaseListboxPartReceivers(RuntimeObject* list, const std::vector<RuntimeObject*>& receivers);

extern "C" {
bool listSelectionProviderGetBoolean(RuntimeObject* part);
void listSelectionProviderSetBoolean(RuntimeObject* part, bool value);
void listSelectionProviderSelectionChanged(RuntimeObject* part);
void listSelectionProviderAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
void listSelectionProviderRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);

RuntimeString* listColumnValueGetString(RuntimeObject* part);
void listColumnValueSetString(RuntimeObject* part, RuntimeString* text);
bool listColumnValueDataAvailable(RuntimeObject* part);
void listColumnValueSelectionChanged(RuntimeObject* part);
void listColumnValueAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
void listColumnValueRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);

// selectionChanging of both providers, and setBoolean of the selection provider: nothing to do.
void listProviderSelectionChanging(RuntimeObject* part);
}
