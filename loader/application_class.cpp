/*
 * Registers the built-in Application class with a MouseCursor property stored in the one field
 * after the object header, a ResourceFork property computed on each read, and its event
 * declarations; it also defines SystemClass and a nameless class for resource forks. Registration
 * happens once: a second call finds "Application" and returns. getSystemObject and
 * appResourceForkGetter instantiate the class records set here, so RegisterApplicationClass must
 * run first. The remaining extern "C" functions raise the document events or provide small
 * application-wide services.
 */
#include "loader/application_class.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/object_model.h"
#include "loader/startup.h"
#include "platform/win32.h"

namespace {

// The header and the MouseCursor reference: 28 bytes in the 32-bit engine.
constexpr int32_t MouseCursorField = sizeof(RuntimeObject);
// The object header followed by one object reference, whose offset is MouseCursorField.
constexpr uint32_t ApplicationSize = MouseCursorField + sizeof(RuntimeObject*);
#if defined(__i386__)
static_assert(ApplicationSize == 28);
#endif

ClassRecord* systemClass;
ClassRecord* resourceForkClass;

}  // namespace

void RegisterApplicationClass() {
  if (FindClassByName("Application")) return;
  ClassRecord* application = DefineBuiltInClass("Application", nullptr, ApplicationSize);
  ClassRecord* cursorType = FindClassByName("MouseCursor");
  AddProperty(application, "MouseCursor", reinterpret_cast<TypeDescriptor*>(cursorType),
              reinterpret_cast<void*>(&objGetter), reinterpret_cast<void*>(&appMouseCursorSetter), MouseCursorField);
  // No type, no setter and offset 0: reads go only through the getter.
  AddProperty(application, "ResourceFork", nullptr, reinterpret_cast<void*>(&appResourceForkGetter), nullptr, 0);
  // Each row holds the event name, its parameter list and its return type, empty for none.
  const char* const events[][3] = {
      {"Open", "", ""},
      {"Close", "", ""},
      {"EnableMenuItems", "", ""},
      {"NewDocument", "", ""},
      {"OpenDocument", "item As FolderItem", ""},
      {"HandleAppleEvent", "event As AppleEvent, eventClass As String, eventID As String", "Boolean"},
      {"Activate", "", ""},
      {"Deactivate", "", ""},
  };
  AddEventDeclarations(application, events);
  systemClass = DefineBuiltInClass("SystemClass", nullptr, sizeof(RuntimeObject));
  // The resource fork is an instance of a class without name or members.
  resourceForkClass = NewClassRecord(nullptr, sizeof(RuntimeObject));
  resourceForkClass->builtIn = 1;
}

RuntimeObject* ApplicationMouseCursor() {
  RuntimeObject* application = ApplicationObject();
  if (application == nullptr) return nullptr;
  RuntimeObject* cursor;
  // The field is read without taking a reference, so the caller borrows it.
  memcpy(&cursor, reinterpret_cast<char*>(application) + MouseCursorField, sizeof cursor);
  return cursor;
}

extern "C" {

void appMouseCursorSetter(RuntimeObject* application, int32_t, RuntimeObject* cursor) {
  objSetter(application, MouseCursorField, cursor);
}

// Each read creates a new instance.
RuntimeObject* appResourceForkGetter(RuntimeObject*, int32_t) { return NewInstance(resourceForkClass); }

int32_t ApplicationNewDocument(RuntimeObject* application) { return RaiseObjectEvent(application, "NewDocument"); }

int32_t ApplicationOpenDocument(RuntimeObject* application, RuntimeObject* item) {
  return RaiseObjectEvent(application, "OpenDocument", item);
}

RuntimeObject* getSystemObject() { return NewInstance(systemClass); }

void RuntimeBeep() { MessageBeep(0); }

void RuntimeStackCheck() {}

bool systemGestalt(int32_t, int32_t, int32_t* result) {
  // The result is zeroed when a pointer is given, and the call reports false.
  if (result) *result = 0;
  return false;
}

}  // extern "C"
