// Callback services over strings, objects, pictures, application events and interfaces: thin
// layers over the object model, the strings and the picture images.
#include "binding/interface_call.h"
#include "core/class_registry.h"
#include "core/event_lookup.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "core/string_services.h"
#include "graphics/picture.h"
#include "graphics/picture_image.h"
#include "loader/startup.h"
#include "plugins/plugin_memory.h"
#include "plugins/plugin_registry.h"
#include "plugins/plugin_services.h"

extern "C" {

// Returns null for a missing pointer, a length of zero or less, or bytes the plug-in memory check
// cannot read. Otherwise it builds a string of exactly length bytes, so the text needs no ending
// zero.
RuntimeString* TARNBuildString(const char* bytes, int32_t length) {
  if (bytes == nullptr || length <= 0 || !PluginMemoryReadable(bytes, static_cast<size_t>(length))) return nullptr;
  return StringFromBytes(bytes, length);
}

void TARNLockObject(RuntimeObject* object) { RuntimeLockObject(object); }
void TARNUnlockObject(RuntimeObject* object) { RuntimeUnlockObject(object); }
void TARNLockString(RuntimeString* string) { RuntimeLockString(string); }
void TARNUnlockString(RuntimeString* string) { RuntimeUnlockString(string); }

// Constant values are their text.
RuntimeString* PluginInterpretConstantValue(RuntimeString* value) { return StringRetain(value); }

// Each call builds a fresh string from the constant text.
RuntimeString* PluginDefaultControlFont() { return StringFromCString("System"); }
RuntimeString* PluginDefaultControlCaption() { return StringFromCString("Untitled"); }
int32_t PluginDefaultControlFontSize() { return 12; }

// Reports the characterSet field of the application settings unchanged.
int32_t TARNGetWin32Charset() { return TheApplicationSettings().characterSet; }

void lockPictureDescription(RuntimeObject* picture, PictureDescription* description) {
  // Both the image and the description must exist; a picture without an image leaves the
  // description untouched.
  PictureImage* image = PictureImageOf(picture);
  if (image && description) image->Lock(description);
}

void unlockPictureDescription(RuntimeObject* picture) {
  // Unlock mirrors lock and does nothing when the picture has no image.
  if (PictureImage* image = PictureImageOf(picture)) image->Unlock();
}

void drawPicturePrimitive(HDC dc, RuntimeObject* picture, const PortRect* destination, bool transparent) {
  // Draws the whole image into the destination rectangle on the given device context; nothing
  // happens without an image or a rectangle.
  PictureImage* image = PictureImageOf(picture);
  if (image && destination) image->DrawWhole(dc, *destination, transparent);
}

// Pictures keep no cache a plug-in could clear.
void TARNPictureClearCache(RuntimeObject*) {}

// Building pictures from descriptions is not offered.
RuntimeObject* TARNBuildPictureFromPictureDescription(const PictureDescription*) { return nullptr; }

void* GetEventInstance(RuntimeObject* control, const EventDeclarationNode* event) {
  // Returns null unless both are given; otherwise it returns the code address EventHandlerCode
  // finds for that event on that control.
  return control && event ? EventHandlerCode(control, event) : nullptr;
}

// The entry of a code generator for another processor: not offered.
void* GetEventInstancePPC() { return nullptr; }

void* GetInterfaceRoutine(RuntimeObject* object, const char* interfaceName, const char* routineName) {
  // Both names pass through PluginText first, so unreadable plug-in text gives null. The class
  // must be registered and flagged as an interface before the routine is looked up by name on the
  // object.
  const char* interfaceText = PluginText(interfaceName);
  const char* routineText = PluginText(routineName);
  if (object == nullptr || interfaceText == nullptr || routineText == nullptr) return nullptr;
  const ClassRecord* interfaceClass = FindAnyClassNamed(interfaceText);
  if (interfaceClass == nullptr || !interfaceClass->isInterface) return nullptr;
  return FindInterfaceMethod(object, interfaceClass, routineText);
}

}  // extern "C"
