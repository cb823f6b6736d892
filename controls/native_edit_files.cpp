// Loading a text field from a file and saving it to one. A rich edit window streams its plain
// text through the file; an "EDIT" window, which has no streams, takes and gives its text whole.
#include <string>

#include "controls/native_edit_control.h"
#include "core/runtime_string.h"

namespace {

DWORD CALLBACK ReadFromFile(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
  long read = _hread(static_cast<HFILE>(cookie), buffer, size);
  *done = read > 0 ? read : 0;
  return read < 0 ? 1 : 0;
}

DWORD CALLBACK WriteToFile(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
  long written = _hwrite(static_cast<HFILE>(cookie), reinterpret_cast<LPCCH>(buffer), size);
  *done = written > 0 ? written : 0;
  // A short write (a full disk) stops the stream instead of losing the rest silently.
  return written != size ? 1 : 0;
}

}  // namespace

void NativeEditControl::LoadFile(const char* path) {
  if (handle == nullptr) return;
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return;
  if (rich) {
    EDITSTREAM stream = {static_cast<DWORD_PTR>(file), 0, ReadFromFile};
    SendMessageA(handle, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
  } else {
    std::string text;
    char chunk[4096];
    long read;
    bool failed = false;
    while ((read = _hread(file, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(read));
    failed = read < 0;
    // Half a file never replaces the field's text.
    if (!failed) SetWindowTextA(handle, text.c_str());
  }
  _lclose(file);
}

void NativeEditControl::SaveFile(const char* path) {
  if (handle == nullptr) return;
  HFILE file = _lcreat(path, 0);
  if (file == HFILE_ERROR) return;
  if (rich) {
    EDITSTREAM stream = {static_cast<DWORD_PTR>(file), 0, WriteToFile};
    SendMessageA(handle, EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
  } else {
    RuntimeString* text = GetText();
    if (StringLength(text)) _hwrite(file, StringCText(text), static_cast<long>(StringLength(text)));
    StringRelease(text);
  }
  _lclose(file);
}
