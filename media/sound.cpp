/*
 * Registers the built-in Sound class with a Play method and a finaliser. Play passes the path of
 * the Sound's folder item to PlaySoundA with SND_ASYNC, so it returns at once; finalising lets go
 * of that folder item.
 */
#include "media/sound.h"

#include <string>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "files/folder_item.h"
#include "platform/win32.h"

namespace {

SoundObject* AsSound(RuntimeObject* object) { return reinterpret_cast<SoundObject*>(object); }

// The field is cleared before the unlock, so the object never holds a folder item that has been
// released.
void FinaliseSound(RuntimeObject* object, ClassRecord*) {
  RuntimeObject* file = AsSound(object)->file;
  AsSound(object)->file = nullptr;
  RuntimeUnlockObject(file);
}

}  // namespace

void RegisterSoundClass() {
  if (FindClassByName("Sound")) return;
  ClassRecord* sound = DefineBuiltInClass("Sound", nullptr, sizeof(SoundObject), nullptr, FinaliseSound);
  AddMethod(sound, "Play", reinterpret_cast<void*>(&soundPlay));
}

extern "C" void soundPlay(RuntimeObject* sound) {
  if (sound == nullptr || AsSound(sound)->file == nullptr) return;
  RuntimeString* path = FolderItemPath(AsSound(sound)->file);  // borrowed
  std::string text(StringCText(path), static_cast<size_t>(StringLength(path)));
  PlaySoundA(text.c_str(), nullptr, SND_ASYNC);
}
