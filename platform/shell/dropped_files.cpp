// Dropped files: the drop handle is a global memory block laid out as Windows lays it out, a
// DROPFILES header (offset of the names, the drop point in the window's client coordinates,
// whether it fell on the non-client area, whether the names are wide) followed by the names,
// each ending with a zero byte, and one more zero byte.
#include "platform/shell/dropped_files.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/paths.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/user/window_geometry.h"

namespace kwplatform {

namespace {

struct DropFilesHeader {
  DWORD namesOffset;
  POINT point;
  BOOL nonClient;
  BOOL wide;
};
static_assert(sizeof(DropFilesHeader) == 20, "DROPFILES is 20 bytes");

// The names of a drop handle, and its header; false for a handle that is no drop.
bool ReadDrop(HDROP drop, DropFilesHeader* header, std::vector<std::string>* names) {
  HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
  SIZE_T size = GlobalSize(block);
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes == nullptr) return false;
  bool valid = size >= sizeof(DropFilesHeader);
  if (valid) {
    memcpy(header, bytes, sizeof *header);
    valid = header->namesOffset >= sizeof(DropFilesHeader) && header->namesOffset <= size && !header->wide;
  }
  for (size_t at = valid ? header->namesOffset : size; at < size && bytes[at] != 0;) {
    size_t length = strnlen(bytes + at, size - at);
    names->emplace_back(bytes + at, length);
    at += length + 1;
  }
  GlobalUnlock(block);
  return valid;
}

}  // namespace

bool DropFiles(POINT screenPoint, const std::vector<std::string>& hostPaths) {
  if (hostPaths.empty()) return false;
  std::shared_ptr<Window> target = LookUpWindow(WindowFromPoint(screenPoint));
  while (target && !(target->exStyle & WS_EX_ACCEPTFILES))
    target = target->parent ? LookUpWindow(target->parent) : nullptr;
  if (!target) return false;
  std::string names;
  for (const std::string& path : hostPaths) {
    names += WindowsPathFromHostPath(path);
    names.push_back('\0');
  }
  names.push_back('\0');
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DropFilesHeader) + names.size());
  if (block == nullptr) return false;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  POINT origin = ClientOriginOnScreen(*target);
  RECT client = ClientRectangle(*target);
  POINT point = {screenPoint.x - origin.x, screenPoint.y - origin.y};
  DropFilesHeader header = {sizeof(DropFilesHeader), point,
                            point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom, FALSE};
  memcpy(bytes, &header, sizeof header);
  memcpy(bytes + sizeof header, names.data(), names.size());
  GlobalUnlock(block);
  if (!target->queue->Post(target->handle, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
    GlobalFree(block);
    return false;
  }
  return true;
}

}  // namespace kwplatform

extern "C" {

void WINAPI DragAcceptFiles(HWND handle, BOOL accept) {
  std::shared_ptr<kwplatform::Window> window = kwplatform::LookUpWindow(handle);
  if (!window) return;
  DWORD exStyle = accept ? window->exStyle | WS_EX_ACCEPTFILES : window->exStyle & ~WS_EX_ACCEPTFILES;
  SetWindowLongA(handle, GWL_EXSTYLE, static_cast<LONG>(exStyle));
}

// 0xFFFFFFFF asks for the count; with a buffer, the name (cut to fit) and its length copied;
// without one, the full length.
UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  kwplatform::DropFilesHeader header;
  std::vector<std::string> names;
  if (!kwplatform::ReadDrop(drop, &header, &names)) return 0;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(names.size());
  if (index >= names.size()) return 0;
  const std::string& name = names[index];
  if (buffer == nullptr) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  size_t count = std::min<size_t>(name.size(), size - 1);
  memcpy(buffer, name.data(), count);
  buffer[count] = 0;
  return static_cast<UINT>(count);
}

BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point) {
  kwplatform::DropFilesHeader header;
  std::vector<std::string> names;
  if (!kwplatform::ReadDrop(drop, &header, &names) || point == nullptr) return FALSE;
  *point = header.point;
  return header.nonClient ? FALSE : TRUE;
}

void WINAPI DragFinish(HDROP drop) { GlobalFree(reinterpret_cast<HGLOBAL>(drop)); }

}  // extern "C"
