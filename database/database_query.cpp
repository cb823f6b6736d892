// DatabaseQuery: a SELECT whose text may hold "%1" for a parameter, run on demand into a
// ScrollableCursor whose rows feed list controls. In data binding it is a list data provider
// whose receivers reload after each run, an action receiver that runs it, and a text
// destination that sets the parameter and runs it.
#include "binding/receiver_list.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/database_services.h"
#include "database/object_support.h"
#include "library/string_functions.h"

namespace {

void ReplaceResult(DatabaseQueryObject* query, RuntimeObject* result) {
  RuntimeObject* old = query->result;
  query->result = result;
  RuntimeUnlockObject(old);
}

RuntimeObject* Result(RuntimeObject* query) {
  if (query == nullptr) return nullptr;
  if (!AsQuery(query)->hasRun) {
    // Run for the count alone: the receivers are not told to reload.
    AsQuery(query)->nesting++;
    databaseQueryRunQuery(query);
    AsQuery(query)->nesting--;
  }
  return AsQuery(query)->result;
}

}  // namespace

extern "C" {

void databaseQueryRunQuery(RuntimeObject* object) {
  if (object == nullptr) return;
  RuntimeLockObject(object);
  DatabaseQueryObject* query = AsQuery(object);
  query->hasRun = 1;
  ReplaceResult(query, nullptr);
  // The Database property of a window description is a project object number, which may name
  // an object of another class: such a query runs to no result rather than misreading it.
  if (ObjectIsKindOf(query->database, DatabaseClass()) && query->query) {
    RuntimeString* marker = StringFromCString("%1");
    RuntimeString* text = StringReplaceAll(query->query, marker, query->parameter);
    RuntimeObject* cursor = databaseSQLSelect(query->database, text);
    StringRelease(text);
    StringRelease(marker);
    if (cursor) {
      RuntimeObject* scrollable = NewInstance(ScrollableCursorClass());
      ScrollableCursorConstructor(scrollable, cursor);
      RuntimeUnlockObject(cursor);
      ReplaceResult(query, scrollable);
    }
  }
  if (query->nesting == 0) NotifyReceivers(object, &query->listReceivers, ReceiverNotification::Reload);
  RuntimeUnlockObject(object);
}

void databaseQuerySetParameter(RuntimeObject* query, RuntimeString* parameter) {
  if (query == nullptr) return;
  StringAssign(&AsQuery(query)->parameter, &parameter);
  databaseQueryRunQuery(query);
}

}  // extern "C"

void DatabaseQueryAddListDataReceiver(RuntimeObject* query, RuntimeObject* receiver) {
  if (query) ReceiverListAdd(&AsQuery(query)->listReceivers, receiver);
}

void DatabaseQueryRemoveListDataReceiver(RuntimeObject* query, RuntimeObject* receiver) {
  if (query) ReceiverListRemove(&AsQuery(query)->listReceivers, receiver);
}

void ReleaseDatabaseQueryReceivers(RuntimeObject* query) {
  if (query) ReceiverListClear(&AsQuery(query)->listReceivers);
}

int32_t DatabaseQueryGetCount(RuntimeObject* query) { return ScrollableCursorGetCount(Result(query)); }

RuntimeObject* DatabaseQueryGetRow(RuntimeObject* query, int32_t index) {
  return ScrollableCursorGetRow(Result(query), index);
}
