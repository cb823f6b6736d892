// The Clipboard class: the system clipboard for application code, opened by an object on its
// first use and kept open until the object is closed, so that the reads or writes of one object
// happen under one opening. An object's first write empties the clipboard; its later writes add
// formats to what it put there.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

struct ClipboardObject {
  RuntimeObject header;
  uint8_t open;     // the object has the system clipboard open
  uint8_t emptied;  // the object has emptied the clipboard (set by its first write, never cleared)
  uint8_t unused[6];
};

#if defined(__i386__)
static_assert(sizeof(ClipboardObject) == 32);
#endif

// Defines "Clipboard" with its members.
void RegisterClipboardClass();

extern "C" {
void clipboardSetText(RuntimeObject* clipboard, RuntimeString* text);
void clipboardClose(RuntimeObject* clipboard);
RuntimeString* clipboardTextGetter(RuntimeObject* clipboard, int32_t parameter);
void clipboardTextSetter(RuntimeObject* clipboard, int32_t parameter, RuntimeString* text);
bool clipboardTextAvailable(RuntimeObject* clipboard);
RuntimeString* clipboardMacData(RuntimeObject* clipboard, RuntimeString* macType);
bool clipboardMacDataAvailable(RuntimeObject* clipboard, RuntimeString* macType);
void clipboardAddMacData(RuntimeObject* clipboard, RuntimeString* data, RuntimeString* macType);
bool clipboardPictureAvailable(RuntimeObject* clipboard);
RuntimeObject* clipboardPictureGetter(RuntimeObject* clipboard, int32_t parameter);
void clipboardPictureSetter(RuntimeObject* clipboard, int32_t parameter, RuntimeObject* picture);
}
