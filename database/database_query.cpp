// DatabaseQuery: a SELECT whose text may hold "%1" for a parameter, run on demand into a
// ScrollableCursor whose rows feed list controls.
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
  if (query->database && query->query) {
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
  // The list-data receivers are told to reload here (nesting 0) once data binding keeps them.
  RuntimeUnlockObject(object);
}

void databaseQuerySetParameter(RuntimeObject* query, RuntimeString* parameter) {
  if (query == nullptr) return;
  StringAssign(&AsQuery(query)->parameter, &parameter);
  databaseQueryRunQuery(query);
}

}  // extern "C"

int32_t DatabaseQueryGetCount(RuntimeObject* query) { return ScrollableCursorGetCount(Result(query)); }

RuntimeObject* DatabaseQueryGetRow(RuntimeObject* query, int32_t index) {
  return ScrollableCursorGetRow(Result(query), index);
}
