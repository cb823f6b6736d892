#include "system/clipboard.h"

#include <cstring>
#include <vector>

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/runtime_string.h"
#include "platform/win32.h"
#include "system/clipboard_picture.h"

namespace {

ClipboardObject* AsClipboard(RuntimeObject* object) { return reinterpret_cast<ClipboardObject*>(object); }

// Opens the system clipboard for the object unless it holds it already; false when it cannot.
bool Open(ClipboardObject* clipboard) {
  if (clipboard->open) return true;
  if (!OpenClipboard(nullptr)) return false;
  clipboard->open = 1;
  return true;
}

void Close(ClipboardObject* clipboard) {
  if (!clipboard->open) return;
  CloseClipboard();
  clipboard->open = 0;
}

void FinaliseClipboard(RuntimeObject* object, ClassRecord*) { Close(AsClipboard(object)); }

// The format of a named data type; 0 for a name no format can have (the empty name).
UINT NamedFormat(RuntimeString* macType) { return RegisterClipboardFormatA(StringCText(macType)); }

// Puts a global block of the bytes (and a zero byte after them when asked) on the clipboard.
// The clipboard is emptied by the object's first write, and only once the block exists, so
// that a write that cannot be made leaves what the clipboard holds.
void WriteFormat(RuntimeObject* object, UINT format, const void* bytes, size_t size, bool terminate) {
  ClipboardObject* clipboard = AsClipboard(object);
  if (object == nullptr || format == 0 || !Open(clipboard)) return;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size + (terminate ? 1 : 0));
  if (block == nullptr) return;
  auto* data = static_cast<char*>(GlobalLock(block));
  if (data == nullptr) {
    GlobalFree(block);
    return;
  }
  if (size > 0) memcpy(data, bytes, size);
  if (terminate) data[size] = 0;
  GlobalUnlock(block);
  if (!clipboard->emptied) {
    clipboard->emptied = 1;
    EmptyClipboard();
  }
  // The block belongs to the clipboard once it is taken; a refused one is still the engine's.
  if (SetClipboardData(format, block) == nullptr) GlobalFree(block);
}

void WriteText(RuntimeObject* clipboard, UINT format, RuntimeString* text) {
  WriteFormat(clipboard, format, StringCText(text), static_cast<size_t>(StringLength(text)), true);
}

// The format's bytes up to the first zero byte (and never past the block), or nil.
RuntimeString* ReadText(RuntimeObject* clipboard, UINT format) {
  if (clipboard == nullptr || format == 0 || !Open(AsClipboard(clipboard))) return nullptr;
  HANDLE block = GetClipboardData(format);
  if (block == nullptr) return nullptr;
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes == nullptr) return nullptr;
  RuntimeString* text = StringFromBytes(bytes, static_cast<int32_t>(strnlen(bytes, GlobalSize(block))));
  GlobalUnlock(block);
  return text;
}

bool Available(RuntimeObject* clipboard, UINT format) {
  return clipboard != nullptr && format != 0 && Open(AsClipboard(clipboard)) && IsClipboardFormatAvailable(format);
}

}  // namespace

void RegisterClipboardClass() {
  if (FindClassByName("Clipboard")) return;
  ClassRecord* clipboard =
      DefineBuiltInClass("Clipboard", nullptr, sizeof(ClipboardObject), nullptr, FinaliseClipboard);
  ClassRecord* picture = FindClassByName("Picture");
  const PropertyRow properties[] = {
      {"Text", StringType(), CodeAddress(&clipboardTextGetter), CodeAddress(&clipboardTextSetter), 0},
      {"Picture", reinterpret_cast<const TypeDescriptor*>(picture), CodeAddress(&clipboardPictureGetter),
       CodeAddress(&clipboardPictureSetter), 0},
  };
  AddProperties(clipboard, properties);
  const struct {
    const char* name;
    void* entry;
  } methods[] = {
      {"SetText", CodeAddress(&clipboardSetText)},
      {"Close", CodeAddress(&clipboardClose)},
      {"TextAvailable", CodeAddress(&clipboardTextAvailable)},
      {"PictureAvailable", CodeAddress(&clipboardPictureAvailable)},
      {"MacDataAvailable", CodeAddress(&clipboardMacDataAvailable)},
      {"MacData", CodeAddress(&clipboardMacData)},
      {"AddMacData", CodeAddress(&clipboardAddMacData)},
  };
  for (const auto& method : methods) AddMethod(clipboard, method.name, method.entry);
}

extern "C" {

void clipboardSetText(RuntimeObject* clipboard, RuntimeString* text) { WriteText(clipboard, CF_TEXT, text); }

void clipboardClose(RuntimeObject* clipboard) {
  if (clipboard) Close(AsClipboard(clipboard));
}

RuntimeString* clipboardTextGetter(RuntimeObject* clipboard, int32_t) { return ReadText(clipboard, CF_TEXT); }

void clipboardTextSetter(RuntimeObject* clipboard, int32_t, RuntimeString* text) {
  WriteText(clipboard, CF_TEXT, text);
}

bool clipboardTextAvailable(RuntimeObject* clipboard) { return Available(clipboard, CF_TEXT); }

RuntimeString* clipboardMacData(RuntimeObject* clipboard, RuntimeString* macType) {
  return ReadText(clipboard, NamedFormat(macType));
}

bool clipboardMacDataAvailable(RuntimeObject* clipboard, RuntimeString* macType) {
  return Available(clipboard, NamedFormat(macType));
}

void clipboardAddMacData(RuntimeObject* clipboard, RuntimeString* data, RuntimeString* macType) {
  WriteText(clipboard, NamedFormat(macType), data);
}

bool clipboardPictureAvailable(RuntimeObject* clipboard) { return Available(clipboard, CF_DIB); }

RuntimeObject* clipboardPictureGetter(RuntimeObject* clipboard, int32_t) {
  if (clipboard == nullptr || !Open(AsClipboard(clipboard))) return nullptr;
  HANDLE block = GetClipboardData(CF_DIB);
  if (block == nullptr) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) return nullptr;
  RuntimeObject* picture = PictureFromPackedBitmap(bytes, GlobalSize(block));
  GlobalUnlock(block);
  return picture;
}

// Assigning a picture puts what it shows on the clipboard as a device-independent bitmap, as a
// write of the object (the first one empties the clipboard). Nil, or a picture without pixels,
// writes nothing.
void clipboardPictureSetter(RuntimeObject* clipboard, int32_t, RuntimeObject* picture) {
  std::vector<uint8_t> packed = PackedBitmapOfPicture(picture);
  if (!packed.empty()) WriteFormat(clipboard, CF_DIB, packed.data(), packed.size(), false);
}

}  // extern "C"
