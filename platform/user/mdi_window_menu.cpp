// The window menu of an MDI client: below a separator at its end, the client lists its
// documents as "&1 Title" to "&9 Title" in the order they were made, the active one checked,
// each with the document's own identifier, so that choosing one (WM_COMMAND to the frame)
// activates it.
#include <algorithm>
#include <string>

#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

constexpr UINT ListedDocuments = 9;

}  // namespace

void RemoveDocumentsFromWindowMenu(HMENU handle, UINT firstChildId) {
  std::shared_ptr<Menu> menu = LookUpMenu(handle);
  if (!menu) return;
  bool removed = false;
  for (int index = static_cast<int>(menu->items.size()) - 1; index >= 0; index--) {
    const MenuItem& item = menu->items[static_cast<size_t>(index)];
    if (item.popup == nullptr && item.type != MFT_SEPARATOR && item.id >= firstChildId &&
        item.id < firstChildId + ListedDocuments) {
      DeleteMenu(handle, static_cast<UINT>(index), MF_BYPOSITION);
      removed = true;
    }
  }
  // The separator the list came with goes with it.
  if (removed && !menu->items.empty() && menu->items.back().type == MFT_SEPARATOR)
    DeleteMenu(handle, static_cast<UINT>(menu->items.size() - 1), MF_BYPOSITION);
}

void ListDocumentsInWindowMenu(HMENU handle, HWND client, UINT firstChildId, HWND active) {
  if (!LookUpMenu(handle)) return;
  RemoveDocumentsFromWindowMenu(handle, firstChildId);
  std::vector<std::pair<LONG, HWND>> documents;
  for (HWND child : ChildrenOf(client))
    if (IsWindowVisible(child)) documents.emplace_back(GetWindowLongA(child, GWL_ID), child);
  if (documents.empty()) return;
  std::sort(documents.begin(), documents.end());
  AppendMenuA(handle, MF_SEPARATOR, 0, nullptr);
  for (size_t place = 0; place < documents.size() && place < ListedDocuments; place++) {
    auto [id, child] = documents[place];
    char title[256] = {};
    GetWindowTextA(child, title, sizeof title);
    std::string text = "&" + std::to_string(place + 1) + " " + title;
    AppendMenuA(handle, MF_STRING | (child == active ? MF_CHECKED : 0), static_cast<UINT_PTR>(id), text.c_str());
  }
}

}  // namespace kwplatform
