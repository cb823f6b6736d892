// The rows of a popup menu: the combo box's strings, each with a tag object kept in its data
// word and holding a reference of its own until the row goes or the tag is replaced.
#include <vector>

#include "controls/popup_menu.h"
#include "core/object_model.h"
#include "core/runtime_string.h"

namespace {

int32_t RowCount(HWND combo) { return combo ? static_cast<int32_t>(SendMessageA(combo, CB_GETCOUNT, 0, 0)) : 0; }
bool ValidRow(HWND combo, int32_t row) { return row >= 0 && row < RowCount(combo); }

RuntimeObject* TagOf(HWND combo, int32_t row) {
  if (!ValidRow(combo, row)) return nullptr;
  return reinterpret_cast<RuntimeObject*>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
}

// Replaces a row's tag: the new one gains a reference, the old one loses its.
void StoreTag(HWND combo, int32_t row, RuntimeObject* tag) {
  if (!ValidRow(combo, row)) return;
  RuntimeObject* old = TagOf(combo, row);
  RuntimeLockObject(tag);
  SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(tag));
  RuntimeUnlockObject(old);
}

LPARAM TextOf(const RuntimeString* text) { return reinterpret_cast<LPARAM>(StringCText(text)); }

}  // namespace

void ReleasePopupTags(HWND combo) {
  std::vector<RuntimeObject*> tags;
  for (int32_t row = 0; row < RowCount(combo); row++) {
    tags.push_back(TagOf(combo, row));
    SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(row), 0);
  }
  // Released once no row refers to them: a tag's destruction may run application code.
  for (RuntimeObject* tag : tags) RuntimeUnlockObject(tag);
}

extern "C" {

void RuntimePopupAddRow(RuntimeObject* popup, RuntimeString* text) {
  if (HWND combo = PopupComboBox(popup)) SendMessageA(combo, CB_ADDSTRING, 0, TextOf(text));
}

void RuntimePopupAddSeparator(RuntimeObject* popup) {
  if (HWND combo = PopupComboBox(popup)) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("-"));
}

void RuntimePopupInsertRow(RuntimeObject* popup, int32_t row, RuntimeString* text) {
  if (HWND combo = PopupComboBox(popup)) SendMessageA(combo, CB_INSERTSTRING, static_cast<WPARAM>(row), TextOf(text));
}

void RuntimePopupRemoveRow(RuntimeObject* popup, int32_t row) {
  HWND combo = PopupComboBox(popup);
  if (!ValidRow(combo, row)) return;
  RuntimeObject* tag = TagOf(combo, row);
  SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(row), 0);
  RuntimeUnlockObject(tag);
}

void RuntimePopupEmpty(RuntimeObject* popup) {
  HWND combo = PopupComboBox(popup);
  if (combo == nullptr) return;
  ReleasePopupTags(combo);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
}

RuntimeString* RuntimePopupGetRow(RuntimeObject* popup, int32_t row) {
  HWND combo = PopupComboBox(popup);
  if (!ValidRow(combo, row)) return nullptr;
  auto length = static_cast<int32_t>(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0));
  std::vector<char> text(static_cast<size_t>(length) + 1);
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  return StringFromBytes(text.data(), length);
}

// The row's text is replaced in place: its tag stays, and so does the selection when it was on
// that row.
void RuntimePopupSetRow(RuntimeObject* popup, int32_t row, RuntimeString* text) {
  HWND combo = PopupComboBox(popup);
  if (!ValidRow(combo, row)) return;
  LRESULT tag = SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
  bool selected = SendMessageA(combo, CB_GETCURSEL, 0, 0) == row;
  SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(row), 0);
  SendMessageA(combo, CB_INSERTSTRING, static_cast<WPARAM>(row), TextOf(text));
  SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(row), tag);
  if (selected) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

RuntimeObject* RuntimePopupGetRowTag(RuntimeObject* popup, int32_t row) { return TagOf(PopupComboBox(popup), row); }

RuntimeObject* getPopupRowTag(RuntimeObject* popup, int32_t row) {
  RuntimeObject* tag = RuntimePopupGetRowTag(popup, row);
  RuntimeLockObject(tag);
  return tag;
}

void RuntimePopupSetRowTag(RuntimeObject* popup, int32_t row, RuntimeObject* tag) {
  StoreTag(PopupComboBox(popup), row, tag);
}

void setPopupRowTag(RuntimeObject* popup, int32_t row, RuntimeObject* tag) { StoreTag(PopupComboBox(popup), row, tag); }

int32_t RuntimePopupCountGetter(RuntimeObject* popup, int32_t) { return RowCount(PopupComboBox(popup)); }

}  // extern "C"
