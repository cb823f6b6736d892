/*
 * Turns the image's project item table into runtime objects at load time. ProcessProjectItems
 * reads the item count and one address per item, and ProcessItem dispatches on each item's first
 * word. Pictures, media, cursors and database references become objects kept in projectObjects.
 * The menu bar and settings stream update ApplicationSettings, and class instances are written
 * into data block variables. projectObjects and pictureData are indexed by 1-based item position
 * with slot 0 unused, and RuntimeProjectObject hands out locked references from them.
 */
#include "loader/project_items.h"

#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "database/database_objects.h"
#include "loader/application_image.h"
#include "loader/builtin_classes.h"
#include "system/mouse_cursor.h"

namespace {

constexpr int32_t FirstField = sizeof(RuntimeObject);

RuntimeObject** projectObjects;
// Positions 1 to count hold items and slot 0 is never filled, so every valid position is greater
// than 0.
int32_t projectObjectCount;  // item count + 1
const uint8_t** pictureData;

// Writes exactly 4 bytes through memcpy, so the field needs no alignment.
void SetField(RuntimeObject* object, int32_t offset, uint32_t value) {
  memcpy(reinterpret_cast<char*>(object) + offset, &value, 4);
}

// A new object of an item's class with the item's stored word in its first field.
RuntimeObject* ObjectWithWord(ProjectItemClass which, uint32_t word) {
  RuntimeObject* object = NewInstance(ClassOfProjectItem(which));
  SetField(object, FirstField, word);
  return object;
}

RuntimeObject* CursorFromResource(uint32_t resourceNumber) {
  HFILE file;
  uint32_t offset;
  uint8_t resource[68];
  HCURSOR cursor = nullptr;
  // Any failed step leaves cursor null: locating the resource, seeking to it, or reading all of
  // its bytes.
  if (LocateProjectResource(static_cast<int32_t>(resourceNumber), &file, &offset) &&
      _llseek(file, static_cast<LONG>(offset), FILE_BEGIN) == static_cast<LONG>(offset) &&
      _lread(file, resource, sizeof resource) == sizeof resource)
    cursor = CreateCursorFromResource(EngineInstance(), resource);
  // A resource that can't be found gives a MouseCursor without a cursor.
  return NewMouseCursor(cursor);
}

RuntimeString* InvalidItem(const char* what, uint32_t position) {
  char text[200];
  snprintf(text, sizeof text, "The application could not be loaded because its image is invalid: %s (project item %u).",
           what, static_cast<unsigned>(position + 1));
  return StringFromCString(text);
}

// One item; false with the problem named when it is damaged.
bool ProcessItem(const ImageMemory& image, uint32_t address, uint32_t position, ApplicationSettings* settings,
                 const char** problem) {
  ImageReader item(image, address);
  uint32_t kind, word;
  RuntimeObject* created = nullptr;
  // The reader's own problem text takes precedence; a failed read without one is named "damaged
  // item".
  auto failed = [&] {
    *problem = item.Problem() ? item.Problem() : "damaged item";
    return false;
  };
  if (!item.Word(&kind)) return failed();
  switch (kind) {
    case 1: {  // picture: its image is built by the picture code over the data from word 2
      if (!item.Word(&word)) return failed();
      created = ObjectWithWord(ProjectItemClass::Picture, word);
      // The slot holds the address just after the word, wherever it points. available counts from
      // there to the end of the data block, or is 0 when that address lies outside the data.
      pictureData[position + 1] = item.DataAt(item.Address());
      const uint32_t available = item.InData(item.Address(), 0)
                                     ? static_cast<uint32_t>(image.data + image.dataSize - pictureData[position + 1])
                                     : 0;
      if (TheStartupHooks().buildPictureImage)
        TheStartupHooks().buildPictureImage(created, pictureData[position + 1], available);
      break;
    }
    case 2: {  // the menu bar
      uint32_t length;
      if (!item.Word(&length) || !item.InData(item.Address(), length)) return failed();
      // Without a readMenuBar hook the bytes are only bounds-checked, yet the menu bar still
      // counts as installed.
      if (TheStartupHooks().readMenuBar && !TheStartupHooks().readMenuBar(item.DataAt(item.Address()), length)) {
        *problem = "damaged menu bar";
        return false;
      }
      settings->menuBarInstalled = true;
      break;
    }
    case 3:
    case 6:
    case 7:
    case 8: {
      if (!item.Word(&word)) return failed();
      ProjectItemClass which = kind == 3   ? ProjectItemClass::Movie
                               : kind == 6 ? ProjectItemClass::Sound
                               : kind == 7 ? ProjectItemClass::Kind7
                                           : ProjectItemClass::Kind8;
      // The four kinds share one layout, a single word stored in the new object's first field;
      // only the class differs.
      created = ObjectWithWord(which, word);
      break;
    }
    case 4: {  // the settings stream
      uint32_t length;
      if (!item.Word(&word) || !item.Word(&length) || !item.InData(item.Address(), length)) return failed();
      if (!ReadSettingsStream(item.DataAt(item.Address()), length, settings)) {
        *problem = "damaged settings";
        return false;
      }
      break;
    }
    case 5: {  // an instance of a project class, stored in a variable of the data block
      uint32_t classIndex, variable;
      // The variable's 4 bytes must lie in the data block before the new object's address is
      // copied there.
      if (!item.Word(&classIndex) || !item.Word(&variable) || !item.InData(variable, 4)) return failed();
      RuntimeObject* instance = RuntimeNewObject(static_cast<int32_t>(classIndex));
      if (instance == nullptr) {
        *problem = "instance of an unknown class";
        return false;
      }
      // The instance goes only into the variable. created stays null, so this item's
      // projectObjects slot stays empty.
      memcpy(item.DataAt(variable), &instance, 4);
      break;
    }
    case 9: {  // a mouse cursor from the project resources
      if (!item.Word(&word)) return failed();
      created = CursorFromResource(word);
      break;
    }
    case 10: {  // a database reference: engine kind name, reference data and its length
      uint32_t length, referenceLength;
      const uint8_t *name, *referenceData = nullptr;
      if (!item.Word(&length) || !item.DataRange(length, &name) || !item.Word(&referenceLength)) return failed();
      uint32_t dataWord;
      // No data (a null address) leaves the database without a file; data must lie in the image.
      if (referenceLength == 0 ? !item.Word(&dataWord) : !item.DataRange(referenceLength, &referenceData))
        return failed();
      RuntimeString* kindName = StringFromBytes(name, static_cast<int32_t>(length));
      created = NewProjectDatabase(kindName, referenceData, static_cast<int32_t>(referenceLength));
      // The kind name string is released once NewProjectDatabase has returned.
      StringRelease(kindName);
      break;
    }
    default:
      *problem = "unknown item kind";
      return false;
  }
  // Only items that created an object fill their slot. Settings, menu bar and instance items leave
  // it null.
  if (created) projectObjects[position + 1] = created;
  return true;
}

}  // namespace

bool ProcessProjectItems(const ImageMemory& image, uint32_t address, ApplicationSettings* settings,
                         RuntimeString** message) {
  ImageReader table(image, address);
  uint32_t count;
  if (!table.Count(1, &count)) {
    *message = InvalidItem("damaged item table", 0);
    return false;
  }
  // The arrays get one slot more than the count, so table position p sits at p + 1. With 3 items,
  // slots 1 to 3 are used.
  projectObjectCount = static_cast<int32_t>(count) + 1;
  projectObjects = static_cast<RuntimeObject**>(PlatformAlloc(projectObjectCount * sizeof(RuntimeObject*)));
  pictureData = static_cast<const uint8_t**>(PlatformAlloc(projectObjectCount * sizeof(uint8_t*)));
  memset(projectObjects, 0, projectObjectCount * sizeof(RuntimeObject*));
  memset(pictureData, 0, projectObjectCount * sizeof(uint8_t*));
  for (uint32_t position = 0; position < count; position++) {
    uint32_t itemAddress;
    table.Word(&itemAddress);
    // A zero address leaves both slots for that position null.
    if (itemAddress == 0) continue;  // a null item is skipped
    const char* problem = nullptr;
    // The first damaged item stops the whole table. Items before it keep their objects.
    if (!ProcessItem(image, itemAddress, position, settings, &problem)) {
      *message = InvalidItem(problem, position);
      return false;
    }
  }
  return true;
}

void ForgetProjectItemsForTesting() {
  // Unlocks slots 1 to count, any of which may be null for skipped items or items that create no
  // object.
  for (int32_t position = 1; position < projectObjectCount; position++) RuntimeUnlockObject(projectObjects[position]);
  PlatformFree(projectObjects);
  PlatformFree(pictureData);
  projectObjects = nullptr;
  pictureData = nullptr;
  projectObjectCount = 0;
}

const uint8_t* ProjectPictureData(int32_t position) {
  // Position 0 and any position past the count give null, as does an item that is not a picture.
  return position > 0 && position < projectObjectCount ? pictureData[position] : nullptr;
}

extern "C" {

RuntimeObject* RuntimeProjectObject(int32_t position) {
  if (position <= 0 || position >= projectObjectCount) return nullptr;
  // The caller receives a locked reference. Out-of-range positions return null without locking
  // anything.
  RuntimeLockObject(projectObjects[position]);
  return projectObjects[position];
}

// Pictures share the project object table, so this is the same lookup and lock.
RuntimeObject* RuntimePictureReference(int32_t position) { return RuntimeProjectObject(position); }

}  // extern "C"
