// The clipboard: one for the process, opened by one window (or none) of one thread at a time,
// holding a global block for each format put on it. Blocks belong to the clipboard once given.
#include "platform/user/clipboard.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/display/display_driver.h"

namespace kwplatform {

namespace {

struct ClipboardState {
  bool open = false;
  HWND openWindow = nullptr;
  std::thread::id openThread;
  HWND owner = nullptr;                  // the window open when it was last emptied
  bool emptiedWhileOpen = false;         // the display hears of new data when the clipboard closes
  std::vector<std::pair<UINT, HANDLE>> data;  // in the order the formats were put
  std::vector<std::string> registeredNames;   // format 0xC000 + index
};

std::mutex clipboardLock;
ClipboardState clipboard;

constexpr UINT FirstRegisteredFormat = 0xC000;

bool IsOpen() {
  std::lock_guard<std::mutex> guard(clipboardLock);
  return clipboard.open;
}

bool OpenedByCaller() { return clipboard.open && clipboard.openThread == std::this_thread::get_id(); }

void FreeData() {
  for (const auto& [format, block] : clipboard.data) GlobalFree(block);
  clipboard.data.clear();
}

HANDLE Find(UINT format) {
  for (const auto& [held, block] : clipboard.data)
    if (held == format) return block;
  return nullptr;
}

}  // namespace

bool PutClipboardText(HWND owner, std::string_view text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  bool put = false;
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1)) {
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
      memcpy(bytes, text.data(), text.size());
      bytes[text.size()] = 0;
      GlobalUnlock(block);
      put = SetClipboardData(CF_TEXT, block) != nullptr;
    }
    if (!put) GlobalFree(block);
  }
  CloseClipboard();
  return put;
}

bool ReadClipboardText(HWND owner, std::string* text) {
  if (!OpenClipboard(owner)) return false;
  bool read = false;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
      // Up to the first zero byte, never past the block.
      text->assign(bytes, strnlen(bytes, GlobalSize(block)));
      GlobalUnlock(block);
      read = true;
    }
  }
  CloseClipboard();
  return read;
}

ClipboardItems ClipboardContents() {
  std::lock_guard<std::mutex> guard(clipboardLock);
  ClipboardItems items;
  for (const auto& [format, block] : clipboard.data) {
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    if (bytes == nullptr) continue;
    items.emplace_back(format, std::vector<unsigned char>(bytes, bytes + GlobalSize(block)));
    GlobalUnlock(block);
  }
  return items;
}

bool ReplaceClipboardContents(const ClipboardItems& items) {
  std::lock_guard<std::mutex> guard(clipboardLock);
  if (clipboard.open) return false;
  FreeData();
  clipboard.owner = nullptr;
  for (const auto& [format, bytes] : items) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    if (block == nullptr) continue;
    if (void* target = GlobalLock(block)) {
      memcpy(target, bytes.data(), bytes.size());
      GlobalUnlock(block);
      clipboard.data.emplace_back(format, block);
    } else {
      GlobalFree(block);
    }
  }
  return true;
}

}  // namespace kwplatform

using kwplatform::clipboard;
using kwplatform::clipboardLock;

extern "C" {

// The clipboard opens for a caller when nobody has it open, or when the same window of the
// same thread opened it (opening again is harmless); another holder makes it fail.
BOOL WINAPI OpenClipboard(HWND window) {
  // Another program's data, when it holds the desktop's clipboard, comes over first.
  if (!kwplatform::IsOpen()) kwplatform::Display().fetchClipboard();
  std::lock_guard<std::mutex> guard(clipboardLock);
  if (clipboard.open && (clipboard.openWindow != window || clipboard.openThread != std::this_thread::get_id()))
    return FALSE;
  clipboard.open = true;
  clipboard.openWindow = window;
  clipboard.openThread = std::this_thread::get_id();
  return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
  bool changed;
  {
    std::lock_guard<std::mutex> guard(clipboardLock);
    if (!kwplatform::OpenedByCaller()) return FALSE;
    clipboard.open = false;
    clipboard.openWindow = nullptr;
    changed = clipboard.emptiedWhileOpen;
    clipboard.emptiedWhileOpen = false;
  }
  // What the process put on the clipboard is offered to other programs.
  if (changed) kwplatform::Display().clipboardChanged();
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  std::lock_guard<std::mutex> guard(clipboardLock);
  if (!kwplatform::OpenedByCaller()) return FALSE;
  kwplatform::FreeData();
  clipboard.owner = clipboard.openWindow;
  clipboard.emptiedWhileOpen = true;
  return TRUE;
}

// Delayed rendering (a null block) is not offered: nothing could render the data later.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE block) {
  std::lock_guard<std::mutex> guard(clipboardLock);
  if (!kwplatform::OpenedByCaller() || format == 0 || block == nullptr || GlobalSize(block) == 0) return nullptr;
  for (auto& [held, existing] : clipboard.data)
    if (held == format) {
      if (existing != block) GlobalFree(existing);
      existing = block;
      return block;
    }
  clipboard.data.emplace_back(format, block);
  return block;
}

HANDLE WINAPI GetClipboardData(UINT format) {
  std::lock_guard<std::mutex> guard(clipboardLock);
  if (!kwplatform::OpenedByCaller()) return nullptr;
  return kwplatform::Find(format);
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  if (!kwplatform::IsOpen()) kwplatform::Display().fetchClipboard();
  std::lock_guard<std::mutex> guard(clipboardLock);
  return kwplatform::Find(format) != nullptr ? TRUE : FALSE;
}

int WINAPI CountClipboardFormats(void) {
  if (!kwplatform::IsOpen()) kwplatform::Display().fetchClipboard();
  std::lock_guard<std::mutex> guard(clipboardLock);
  return static_cast<int>(clipboard.data.size());
}

UINT WINAPI EnumClipboardFormats(UINT format) {
  std::lock_guard<std::mutex> guard(clipboardLock);
  if (!kwplatform::OpenedByCaller()) return 0;
  if (format == 0) return clipboard.data.empty() ? 0 : clipboard.data.front().first;
  for (size_t index = 0; index + 1 < clipboard.data.size(); index++)
    if (clipboard.data[index].first == format) return clipboard.data[index + 1].first;
  return 0;
}

UINT WINAPI RegisterClipboardFormatA(LPCSTR name) {
  if (name == nullptr || *name == 0) return 0;
  std::lock_guard<std::mutex> guard(clipboardLock);
  std::vector<std::string>& names = clipboard.registeredNames;
  for (size_t index = 0; index < names.size(); index++)
    if (strcasecmp(names[index].c_str(), name) == 0) return kwplatform::FirstRegisteredFormat + static_cast<UINT>(index);
  if (names.size() >= 0x4000) return 0;  // the range of registered formats is full
  names.emplace_back(name);
  return kwplatform::FirstRegisteredFormat + static_cast<UINT>(names.size() - 1);
}

HWND WINAPI GetClipboardOwner(void) {
  std::lock_guard<std::mutex> guard(clipboardLock);
  return clipboard.owner;
}

HWND WINAPI GetOpenClipboardWindow(void) {
  std::lock_guard<std::mutex> guard(clipboardLock);
  return clipboard.open ? clipboard.openWindow : nullptr;
}

}  // extern "C"
